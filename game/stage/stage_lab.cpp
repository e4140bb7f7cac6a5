// StageLab: choosing the stage, the buttons, the result and the floating rope label.
#include "game/stage/stage_lab.h"

#include <cstdio>
#include <cstdlib>

#include "engine/core/engine_reset.h"
#include "engine/core/field_reader.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/input/input.h"
#include "engine/render/screen.h"
#include "engine/render/shape_renderer.h"
#include "engine/render/text_renderer.h"
#include "engine/rx/message_broker.h"
#include "engine/rx/object_streams.h"
#include "game/model/main_game_model.h"
#include "game/stage/camera_manager.h"
#include "game/stage/master_data_manager.h"
#include "game/stage/result_message_broker_data.h"
#include "game/stage/stage_manager.h"
#include "game/stage/stage_ui.h"

namespace Vorn {

namespace {

std::string& Requested() {
  static std::string requested;
  static const bool registered = [] {
    engine::EngineReset::Register("Vorn.StageLab", [] { Requested().clear(); });
    return true;
  }();
  (void)registered;
  return requested;
}

const engine::Color kInk = engine::Color::Rgb(52, 73, 94);

std::string Metres(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1fm", static_cast<double>(v));
  return buf;
}

/// The floating length label over the dragged rope's end.
class LabUi final : public StageUi {
 public:
  explicit LabUi(engine::Transform* parent) {
    engine::GameObject* go = engine::GameObject::Create("RopeLengthLabel", parent);
    auto* bg = go->AddComponent<engine::ShapeRenderer>();
    bg->SetKind(engine::ShapeKind::RoundedRect);
    bg->SetSize({2.6f, 1.1f});
    bg->SetCornerRadius(0.5f);
    bg->SetColor(engine::Color::Rgb(255, 255, 255, 240));
    bg->SetOutline(kInk, 0.08f);
    bg->SetSortingOrder(40);
    engine::GameObject* t = engine::GameObject::Create("Text", &go->GetTransform());
    auto* text = t->AddComponent<engine::TextRenderer>();
    text->SetFont("DejaVuSans-Bold");
    text->SetFontSize(0.62f);
    text->SetColor(kInk);
    text->SetSortingOrder(41);
    label_ = go->GetRef();
    text_ = text->GetRef<engine::TextRenderer>();
    go->SetActive(false);
  }
  void CreateRopeLengthUi(engine::Transform* handleTr) override {
    handle_ = handleTr ? handleTr->GetRef<engine::Transform>() : engine::Ref<engine::Transform>();
    if (auto* go = label_.Get()) go->SetActive(true);
    Follow();
  }
  void DeleteRopeLengthUi() override {
    handle_ = nullptr;
    if (auto* go = label_.Get()) go->SetActive(false);
  }
  void SetRopeLengthUiAtLimit(bool atLimit) override {
    if (auto* bg = label_.Get() ? label_.Get()->GetComponent<engine::ShapeRenderer>() : nullptr)
      bg->SetColor(atLimit ? engine::Color::Rgb(0xD5, 0x00, 0x00, 240) : engine::Color::Rgb(255, 255, 255, 240));
  }
  void HideTutorial() override {}
  /// Called every late update by the lab.
  void Follow() {
    engine::GameObject* go = label_.Get();
    engine::Transform* h = handle_.Get();
    if (!go || !h) return;
    go->GetTransform().SetPosition(h->Position() + glm::vec3(1.4f, 1.1f, -1.0f));
    if (auto* t = text_.Get()) t->SetText(Metres(MainGameModel::Instance().TempRopeLength()));
  }

 private:
  engine::Ref<engine::GameObject> label_;
  engine::Ref<engine::TextRenderer> text_;
  engine::Ref<engine::Transform> handle_;
};

}  // namespace

struct StageLab::Button {
  engine::Ref<engine::GameObject> object;
  float x = 0, y = 0, w = 0, h = 0;
  std::function<void()> action;
};

void StageLab::ReadFields(engine::FieldReader& reader) {
  if (auto* m = reader.Ref<StageManager>("stageManager")) stageManager_ = m->GetRef<StageManager>();
  if (auto* c = reader.Ref<CameraManager>("cameraManager")) cameraManager_ = c->GetRef<CameraManager>();
  defaultStage_ = reader.String("stage", defaultStage_);
}

void StageLab::SetRequestedStage(std::string resourceName) { Requested() = std::move(resourceName); }

std::string StageLab::ChooseStageName() const {
  if (!Requested().empty()) return Requested();
  if (const char* env = std::getenv("VORN_STAGE"); env && *env) {
    // Only a stage the master lists: the variable must not name arbitrary files.
    if (MasterDataManager* master = MasterDataManager::Instance())
      for (const auto& p : master->GetStageMaster())
        if (p.ResourceName() == env) return env;
    engine::Log::Warning(std::string("StageLab: VORN_STAGE '") + env + "' is not a stage of the master");
  }
  return defaultStage_;
}

void StageLab::Start() {
  AddButton("Start", [this] { PressStart(); });
  AddButton("Reset", [this] { PressReset(); });
  AddButton("Retry", [this] { PressRetry(); });
  AddButton("Next stage", [this] { PressNext(); });
  engine::GameObject* status = engine::GameObject::Create("Status", &GetTransform());
  auto* text = status->AddComponent<engine::TextRenderer>();
  text->SetScreenSpace(true);
  text->SetFont("DejaVuSans-Bold");
  text->SetFontSize(24);
  text->SetAlignment(engine::TextAnchor::UpperLeft);
  text->SetColor(kInk);
  text->SetSortingOrder(100);
  status_ = text->GetRef<engine::TextRenderer>();
  Run().Forget();
}

engine::task::Task<> StageLab::Run() {
  engine::Ref<StageLab> self = GetRef<StageLab>();
  StageManager* manager = stageManager_.Get();
  if (!manager) {
    engine::Log::Error("StageLab: no stage manager");
    co_return;
  }
  MainGameModel::Instance().Initialize();
  if (auto* cm = cameraManager_.Get()) cm->Initialize();
  stageName_ = ChooseStageName();
  manager->SetStageOverride(stageName_);
  auto ui = std::make_shared<LabUi>(&GetTransform());
  manager->SetUi(ui);
  co_await manager->Initialize();
  if (!self) co_return;
  MainGameModel::Instance().SetGameState(GameState::InGame);
  engine::rx::MessageBroker::Default()
      .Receive<ResultMessageBrokerData>()
      .Subscribe([self](const ResultMessageBrokerData& r) {
        StageLab* lab = self.Get();
        MainGameModel& model = MainGameModel::Instance();
        if (!lab || !model.IsInGame()) return;  // the first result decides the stage
        model.SetGameState(r.IsSuccess ? GameState::Success : GameState::Failure);
        lab->result_ = r.IsSuccess ? 1 : -1;
        StageManager* m = lab->stageManager_.Get();
        if (r.IsSuccess) {
          if (auto* cm = lab->cameraManager_.Get(); cm && m && m->GoalTr())
            cm->SetCameraFocus(m->GoalTr()->Position(), 10.0f);
        } else if (m) {
          m->PlayFailedAnimation();
        }
      })
      .AddTo(*this);
  engine::rx::LateUpdateAsObservable(*this)
      .Subscribe([self, ui] {
        ui->Follow();
        if (auto* lab = self.Get()) lab->Tick();
      })
      .AddTo(*this);
  ready_ = true;
}

void StageLab::AddButton(const std::string& label, std::function<void()> action) {
  auto b = std::make_shared<Button>();
  engine::GameObject* bg = engine::GameObject::Create("Button " + label, &GetTransform());
  auto* s = bg->AddComponent<engine::ShapeRenderer>();
  s->SetKind(engine::ShapeKind::RoundedRect);
  s->SetScreenSpace(true);
  s->SetSize({170, 60});
  s->SetCornerRadius(30);
  s->SetColor(label == "Start" ? engine::Color::Rgb(46, 204, 113) : engine::Color::Rgb(255, 255, 255, 235));
  s->SetOutline(label == "Start" ? engine::Color::Rgb(30, 132, 73) : kInk, 4);
  s->SetSortingOrder(100);
  engine::GameObject* t = engine::GameObject::Create("Label", &bg->GetTransform());
  auto* text = t->AddComponent<engine::TextRenderer>();
  text->SetScreenSpace(true);
  text->SetText(label);
  text->SetFont("DejaVuSans-Bold");
  text->SetFontSize(24);
  text->SetColor(label == "Start" ? engine::Color::White() : kInk);
  text->SetSortingOrder(101);
  b->object = bg->GetRef();
  b->w = 170;
  b->h = 60;
  b->action = std::move(action);
  buttons_.push_back(std::move(b));
}

void StageLab::Tick() {
  // A column down the right edge from the top, whatever the window size (screen y is up).
  const float gap = 14;
  float top = static_cast<float>(engine::Screen::Height()) - 20;
  for (auto& b : buttons_) {
    b->x = static_cast<float>(engine::Screen::Width()) - b->w - 24;
    b->y = top - b->h;
    if (auto* go = b->object.Get()) go->GetTransform().SetLocalPosition({b->x + b->w / 2, b->y + b->h / 2, 0});
    top = b->y - gap;
  }
  if (auto* t = status_.Get())
    t->GetTransform().SetLocalPosition({24, static_cast<float>(engine::Screen::Height()) - 20, 0});
  // Keys for the window: space starts, R resets, T retries, N moves on.
  if (engine::Input::GetKeyDown("space") || engine::Input::GetKeyDown("return")) PressStart();
  if (engine::Input::GetKeyDown("r")) PressReset();
  if (engine::Input::GetKeyDown("t")) return PressRetry();
  if (engine::Input::GetKeyDown("n")) return PressNext();
  for (const engine::Touch& t : engine::Input::UnclaimedTouches()) {
    if (t.phase != engine::TouchPhase::Began) continue;
    for (auto& b : buttons_)
      if (t.position.x >= b->x && t.position.x <= b->x + b->w && t.position.y >= b->y && t.position.y <= b->y + b->h) {
        auto action = b->action;
        action();
        return;
      }
  }
  UpdateStatus();
}

void StageLab::UpdateStatus() {
  engine::TextRenderer* t = status_.Get();
  if (!t) return;
  const MainGameModel& m = MainGameModel::Instance();
  std::string text = "StageLab  " + stageName_ + "\nrope left " + Metres(std::max(0.0f, m.RopeRestLength())) +
                     "  (longest " + Metres(m.RopeExpandingMaxLength()) + ")";
  if (result_ > 0)
    text += "\nCleared!";
  else if (result_ < 0)
    text += "\nFailed";
  else if (m.IsPlayerStarted())
    text += "\nwalking...";
  else
    text += "\ndrag from a pin to another pin, then Start (space)";
  t->SetText(text);
}

void StageLab::PressStart() {
  StageManager* m = stageManager_.Get();
  const MainGameModel& model = MainGameModel::Instance();
  if (!m || !ready_ || !model.IsInGame() || model.IsPlayerStarted()) return;
  m->StartPlayer();
}

void StageLab::PressReset() {
  StageManager* m = stageManager_.Get();
  const MainGameModel& model = MainGameModel::Instance();
  if (!m || !ready_ || !model.IsInGame() || model.IsPlayerStarted()) return;
  m->Reset();
}

void StageLab::PressRetry() {
  SetRequestedStage(stageName_);
  engine::SceneManager::LoadSceneAsync(kSceneName);
}

void StageLab::PressNext() {
  std::string next = stageName_;
  if (MasterDataManager* master = MasterDataManager::Instance()) {
    const auto& entries = master->GetStageMaster();
    for (size_t i = 0; i < entries.size(); ++i)
      if (entries[i].ResourceName() == stageName_) {
        next = entries[(i + 1) % entries.size()].ResourceName();
        break;
      }
    if (next == stageName_ && !entries.empty() && entries.front().ResourceName() != stageName_)
      next = entries.front().ResourceName();
  }
  SetRequestedStage(next);
  engine::SceneManager::LoadSceneAsync(kSceneName);
}

}  // namespace Vorn
