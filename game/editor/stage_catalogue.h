// The stages the editor's Open list shows: each stage file's number and comment from the master,
// and a thumbnail of its layout, kept between refreshes for the files that did not change.
#pragma once

#include <cstdint>
#include <filesystem>
#include <glm/glm.hpp>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/editor/stage_item.h"

namespace Vorn {

class StageDocument;

/// A stage's layout drawn small: its shapes in stage units, as the editor outlines them.
struct StageThumbnail {
  struct Box {
    glm::vec2 min{0.0f}, max{0.0f};
    SceneryShape shape = SceneryShape::Ground;
  };
  std::vector<Box> boxes;
  std::vector<std::vector<glm::vec2>> slopes;  ///< world points
  std::vector<glm::vec2> pins;
  std::vector<glm::vec2> ironBalls;
  std::optional<glm::vec2> start;
  std::optional<glm::vec2> goal;
  /// What the game's camera shows first (StageView), the frame a thumbnail is drawn in.
  glm::vec2 viewMin{0.0f}, viewMax{0.0f};
};

/// One line of the Open list.
struct StageListEntry {
  std::string name;                ///< the resource name (the file's stem)
  std::optional<int32_t> stageNo;  ///< from the master; nullopt when it does not list the stage
  std::string comment;
};

/// The content folder's stage files, listed by stage number (stages the master does not list come
/// last, by name), and their thumbnails, made when first asked for (the list asks for the rows it
/// shows) and kept while the file's size and modification time stay as they were, so opening
/// the list, even of many stages, reads only what it shows and what changed. Main thread only.
class StageCatalogue {
 public:
  /// Lists the stage folder and reads the master again; reads no stage file.
  void Refresh(const std::filesystem::path& contentDir);
  const std::vector<StageListEntry>& Entries() const { return entries_; }
  /// The thumbnail of Entries()[index], read from its file now unless it is cached for the file
  /// as it is; nullopt when the file cannot be read as a stage (the list still offers it) or the
  /// index is out of range.
  const std::optional<StageThumbnail>& Thumbnail(size_t index);
  /// How many stage files were read for thumbnails since this catalogue was made.
  int FilesRead() const { return filesRead_; }

 private:
  struct FileStamp {
    std::uintmax_t size = 0;
    std::filesystem::file_time_type modified;
    bool operator==(const FileStamp&) const = default;
  };
  struct Cached {
    FileStamp stamp;
    bool made = false;
    std::optional<StageThumbnail> thumbnail;
  };
  std::vector<StageListEntry> entries_;
  std::vector<FileStamp> stamps_;  // per entry, as listed by the last Refresh
  std::map<std::string, Cached> cache_;
  std::filesystem::path contentDir_;
  int filesRead_ = 0;
};

/// The thumbnail of a document's layout.
StageThumbnail ThumbnailOf(const StageDocument& document);

}  // namespace Vorn
