// StageEditorSession: opening, saving, the play run's scene changes and the checker.
#include "game/editor/stage_editor_session.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/content_paths.h"
#include "engine/core/engine_reset.h"
#include "engine/core/file_io.h"
#include "engine/core/find.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/template.h"
#include "engine/runtime/application.h"
#include "engine/ui/event_system.h"
#include "game/editor/stage_play_session.h"
#include "game/editor/stage_saver.h"
#include "game/flow/scene_name.h"
#include "game/flow/sequence_manager.h"
#include "game/stage/stage_manager.h"

namespace Vorn {

namespace {

// The slot is a function-local static, so it exists from the first call on. The second static
// registers the reset hook once, however often this runs, and the hook empties the slot by calling
// back into this function.
StageEditorRequest& RequestSlot() {
  static StageEditorRequest request;
  static const bool registered = [] {
    engine::EngineReset::Register("Vorn.StageEditorSession.request", [] { RequestSlot() = {}; });
    return true;
  }();
  (void)registered;
  return request;
}

// The highest stage number the master lists (0 when it cannot be read).
int LastStageNo(const std::filesystem::path& contentDir) {
  // Unreadable text becomes a JSON null and malformed text a discarded value, since parsing is
  // told not to throw. Both leave the result at 0, so a new stage then gets number 1.
  const engine::Result<std::string> text = engine::ReadInputFile(StageMasterPath(contentDir));
  const nlohmann::json j = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json(nullptr);
  int best = 0;
  // A lambda cannot name itself, so it is passed in as self. It searches at any depth:
  // {"a":[{"stageNo":3},{"stageNo":7}]} gives 7. Values that are not integers are passed over.
  auto walk = [&](const nlohmann::json& v, auto& self) -> void {
    if (v.is_object()) {
      if (auto it = v.find("stageNo"); it != v.end() && it->is_number_integer()) best = std::max(best, it->get<int>());
      for (const auto& [k, child] : v.items()) self(child, self);
    } else if (v.is_array()) {
      for (const auto& child : v) self(child, self);
    }
  };
  if (!j.is_discarded()) walk(j, walk);
  return best;
}

}  // namespace

StageEditorSession::StageEditorSession()
    : contentDir_(engine::ContentPaths::Root()),
      checker_(std::make_unique<StageCheckRunner>(StageCheckRunner::DefaultProgram())) {}

StageEditorSession::~StageEditorSession() {
  // The id stays zero until the first play run registers the listener.
  if (sceneListener_) engine::SceneManager::RemoveSceneLoadedListener(sceneListener_);
}

void StageEditorSession::SetRequest(StageEditorRequest request) { RequestSlot() = std::move(request); }
const StageEditorRequest& StageEditorSession::Request() { return RequestSlot(); }

bool StageEditorSession::EnsureOpen() {
  if (!opened_) {
    // Set before the attempt, so a failed open is not tried again. Coming back from a play run
    // also finds it set, which keeps the edited document instead of loading it anew.
    opened_ = true;
    const std::string& name = Request().stageName;
    if (name.empty()) {
      NewStage();
    } else if (!Open(name)) {
      // A new stage in its place would look as if the asked-for one were empty: say why and stop.
      engine::Application::Fail("Stage editor: " + status_);
    }
  }
  return HasDocument();
}

bool StageEditorSession::Open(const std::string& name) {
  std::string error;
  // Loads into a local first: on failure the current document, its history and the selection stay
  // as they were, and only the status changes.
  auto doc = StageDocument::Load(contentDir_, name, &error);
  if (!doc) {
    status_ = "Cannot open " + name + ": " + error;
    return false;
  }
  editor_.emplace(std::move(*doc));
  ForgetStage();
  status_ = "Opened " + name;
  return true;
}

void StageEditorSession::NewStage() {
  std::string name;
  // Takes the first free name: with Stage001 and Stage003 on disk it picks Stage002. The stage
  // number is worked out separately, as one above the highest in the master.
  for (int i = 1; i < 1000; ++i) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "Stage%03d", i);
    std::error_code ec;
    if (!std::filesystem::exists(StageTemplatePath(contentDir_, buf), ec)) {
      name = buf;
      break;
    }
  }
  editor_.emplace(StageDocument::New(name, LastStageNo(contentDir_) + 1));
  ForgetStage();
  status_ = "New stage " + name;
}

void StageEditorSession::ForgetStage() {
  // Two documents can have equal revision numbers. The scene compares this serial as well, so
  // raising it forces a rebuild even then.
  ++documentSerial_;
  viewFitted_ = false;
  // The warnings are cached by revision alone, so without this reset the previous stage's list
  // could be shown for the new one.
  warningsRevision_.reset();
  loadErrors_.clear();
  loadErrorsRevision_.reset();
  selection_.reset();
  saveReasons_.clear();
  offered_.reset();
  // The last verdict was about the stage before (and a check still running is stopped).
  checker_ = std::make_unique<StageCheckRunner>(StageCheckRunner::DefaultProgram());
  checkedRevision_ = 0;
}

std::vector<std::string> StageEditorSession::StageNames() const {
  std::vector<std::string> out;
  std::error_code ec;
  // The name "x" only serves to get the folder that holds the templates. If that folder cannot be
  // opened, the error code form gives an empty range and so an empty list.
  for (const auto& e : std::filesystem::directory_iterator(StageTemplatePath(contentDir_, "x").parent_path(), ec))
    if (e.path().extension() == ".json" && IsPlainStageName(e.path().stem().string()))
      out.push_back(e.path().stem().string());
  // Directory iteration has no defined order.
  std::sort(out.begin(), out.end());
  return out;
}

std::optional<StageItem> StageEditorSession::SelectedItem() const {
  if (!selection_ || !editor_) return std::nullopt;
  // The selection is a reference, not the item itself, so it can outlive its item, for instance
  // after an undo. The result is then empty, and the scene's Tick drops the selection.
  return document().Item(*selection_);
}

const std::vector<StageWarning>& StageEditorSession::Warnings() {
  // Undo and redo raise the revision too, and a new document is a new history: both re-run.
  if (editor_ && (!warningsRevision_ || *warningsRevision_ != document().Revision())) {
    warnings_ = StageWarnings(document());
    // Errors from placing an earlier revision are left out: they count only once the scene has
    // placed this very revision.
    if (loadErrorsRevision_ == document().Revision())
      for (const std::string& e : loadErrors_) warnings_.push_back({StageWarning::Kind::LoadError, std::nullopt, e});
    warningsRevision_ = document().Revision();
  }
  return warnings_;
}

void StageEditorSession::SetLoadErrors(uint64_t revision, std::vector<std::string> errors) {
  loadErrors_ = std::move(errors);
  loadErrorsRevision_ = revision;
  // The warnings may already have been computed for this revision before the scene placed it.
  // Without this, the new errors would stay hidden until the next edit.
  warningsRevision_.reset();
}

bool StageEditorSession::Save() {
  if (!editor_) return false;
  const StageSaveResult result = SaveStage(document(), contentDir_);
  if (!result.saved) {
    saveReasons_ = result.reasons;
    status_ = "Not saved: " + std::to_string(result.reasons.size()) + " problem(s)";
    return false;
  }
  saveReasons_.clear();
  // Saving under a new name makes that the name the next save replaces.
  editor_->Edit([](StageDocument& d) { d.SetLoadedName(d.Master().ResourceName()); });
  editor_->MarkSaved();
  status_ = "Saved " + document().Master().ResourceName();
  return true;
}

bool StageEditorSession::StartPlay() {
  if (!editor_ || playing_ || SequenceManager::Instance().IsChanging()) return false;
  // Made once, before any state changes: a failure leaves the editor as it was, and a retry during
  // the run gets the same template again.
  playTemplate_ = document().MakeTemplate();
  if (!playTemplate_) {
    status_ = "The stage cannot be played: its template cannot be made";
    return false;
  }
  // Must be set before the scene change, because the listener below ignores loads while it is
  // false. It also stops the scene's Tick from handling further input.
  playing_ = true;
  won_ = false;
  recorded_.clear();
  offered_.reset();
  if (!sceneListener_) {
    // The main game reads its stage when it opens, a few frames after its objects load: the
    // template goes on as soon as they are there, on every load (the result's retry reloads it).
    sceneListener_ = engine::SceneManager::AddSceneLoadedListener([](engine::Scene& scene, engine::LoadSceneMode) {
      StageEditorSession& s = StageEditorSession::Instance();
      // The listener stays registered after the run, so this test keeps it from touching a main
      // game scene loaded at other times.
      if (!s.playing_ || scene.Name() != ToString(SceneName::MainGame)) return;
      for (StageManager* m : engine::FindObjectsOfType<StageManager>(true)) m->SetStageTemplate(s.playTemplate_);
    });
  }
  engine::GameObject* go = engine::GameObject::Create("StagePlaySession");
  // The object has to survive the change to the main game and any reload there, so StopPlay must
  // destroy it explicitly.
  engine::DontDestroyOnLoad(go);
  go->AddComponent<StagePlaySession>();
  playObject_ = go->GetRef();
  SequenceManager::Instance().ChangeScene(SceneName::MainGame, true).Forget();
  status_ = "Playing " + document().Master().ResourceName();
  return true;
}

bool StageEditorSession::StopPlay() {
  if (!playing_ || SequenceManager::Instance().IsChanging()) return false;
  playing_ = false;
  // Only a won run with at least one recorded rope makes an offer. StartPlay cleared the old one,
  // so after a lost run there is none.
  if (won_ && !recorded_.empty()) offered_ = recorded_;
  playTemplate_.reset();
  if (engine::GameObject* go = playObject_.Get()) engine::Destroy(go);
  playObject_ = {};
  // The play run may have switched the UI's input off over its result.
  engine::EventSystem::SetEnabled(true);
  // The document and its history live in this session, not in the scene, so they outlast the load.
  engine::SceneManager::LoadSceneAsync(kSceneName, engine::LoadSceneMode::Single);
  status_ = won_ ? "Back from a won play" : "Back from play";
  return true;
}

bool StageEditorSession::AcceptOfferedSolution() {
  if (!offered_ || !editor_) return false;
  // Moved out before the reset destroys the stored list. The offer is used up even when the
  // document already held the same ropes and the result is false.
  const std::vector<SolutionRope> ropes = std::move(*offered_);
  offered_.reset();
  const bool changed = editor_->Edit([&](StageDocument& d) { return d.SetSolution(ropes); });
  status_ = "Stored " + std::to_string(ropes.size()) + " rope(s) as the solution";
  return changed;
}

void StageEditorSession::RunCheck() {
  if (!editor_) return;
  // Editing can go on while the check runs, so the revision its text came from is kept. The text
  // is taken from memory, so unsaved edits are checked too.
  checkedRevision_ = document().Revision();
  checker_->Start(document().TemplateText(), contentDir_);
}

}  // namespace Vorn
