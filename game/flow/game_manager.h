// The application root: frame rate, resolution cap, the progress record and the ready event.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/model/user_save_data.h"

namespace Vorn {

/// One live root per run, on its own object "Vorn.GameManager" that survives scene loads. It owns
/// the live progress record. Handlers of the ready event run on the frame after they were added
/// (from the root's first frame on), each once. Main thread only.
class GameManager final : public engine::Component {
 public:
  static constexpr std::string_view FullTypeName = "Vorn.GameManager";
  using Handler = std::function<void()>;

  std::string TypeName() const override { return std::string(FullTypeName); }

  /// The live root; when there is none, makes it and initialises it (60 frames per second, the
  /// resolution cap, the progress record loaded or stored with defaults) before returning.
  static GameManager& Instance();

  /// Adds a handler to the ready event; the same function may be added more than once and then
  /// runs once per addition. Returns an id for RemoveInitializedHandler.
  int AddInitializedHandler(Handler handler);
  /// Removes a handler that has not run yet; unknown ids are ignored.
  void RemoveInitializedHandler(int id);

  /// The live progress record; the same object for the whole run (DeleteUserSaveData refills it).
  Vorn::UserSaveData& GetUserSaveData() { return userSaveData_; }
  const Vorn::UserSaveData& GetUserSaveData() const { return userSaveData_; }

  /// Deletes the stored progress record and starts over as on a first start: defaults stored and
  /// held as the live record.
  void DeleteUserSaveData();

  /// Caps the screen to MaxResolutionSize pixels on its long side (no change when it fits).
  static void CapResolution();

 protected:
  void Start() override;

 private:
  void Initialize();
  void InitializeUserSaveData();
  void RaiseInitialized();

  static inline engine::Ref<GameManager> instance_;
  Vorn::UserSaveData userSaveData_;
  bool hasUserSaveData_ = false;
  std::vector<std::pair<int, Handler>> initializedHandlers_;
  int nextHandlerId_ = 1;
};

}  // namespace Vorn
