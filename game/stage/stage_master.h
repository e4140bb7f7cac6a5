// The stage master: the ordered list of stages and the template each one is built from.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class FieldReader;
}

namespace Vorn {

/// The list of stages, as authored in the "MasterDataManager" template. Main thread only.
class StageMaster {
 public:
  /// One stage entry; its template's address is "Stage/" + ResourceName().
  class Param {
   public:
    Param() = default;
    Param(int32_t stageNo, std::string resourceName, std::string comment, bool isRandom)
        : stageNo_(stageNo),
          resourceName_(std::move(resourceName)),
          comment_(std::move(comment)),
          isRandom_(isRandom) {}
    /// Stage number, counted from 1; looked up by equality.
    int32_t StageNo() const { return stageNo_; }
    void SetStageNo(int32_t v) { stageNo_ = v; }
    /// Name of the stage template.
    const std::string& ResourceName() const { return resourceName_; }
    void SetResourceName(std::string v) { resourceName_ = std::move(v); }
    /// Free text for editors; the game never reads it.
    const std::string& Comment() const { return comment_; }
    void SetComment(std::string v) { comment_ = std::move(v); }
    /// May be drawn once the player has gone past the last stage.
    bool IsRandom() const { return isRandom_; }
    void SetIsRandom(bool v) { isRandom_ = v; }
    /// Copies all four fields from another entry.
    virtual void SetData(const Param& param) { *this = param; }
    virtual ~Param() = default;
    Param(const Param&) = default;
    Param& operator=(const Param&) = default;

   private:
    int32_t stageNo_ = 0;
    std::string resourceName_;
    std::string comment_;
    bool isRandom_ = false;
  };

  StageMaster() = default;
  explicit StageMaster(std::vector<Param> param) : param_(std::move(param)) {}
  /// The entries in authored order.
  const std::vector<Param>& param() const { return param_; }

  /// Reads field `name` of a component: {"param": [{"stageNo", "resourceName", "comment",
  /// "isRandom"}, ...]}. A malformed entry is reported on the field and left out.
  static StageMaster Read(engine::FieldReader& reader, const std::string& name);

 private:
  std::vector<Param> param_;
};

}  // namespace Vorn
