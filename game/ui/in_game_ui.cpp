// InGameUi: the gauge follows the model, the label follows the rope's free end.
#include "game/ui/in_game_ui.h"

#include <algorithm>
#include <cmath>

#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/template.h"
#include "engine/render/camera.h"
#include "engine/rx/object_streams.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/model/progress_record.h"
#include "game/model/main_game_model.h"
#include "game/stage/stage_ui.h"
#include "game/ui/expanding_rope_length_ui.h"
#include "game/ui/title_ui.h"

namespace Vorn {

namespace {

/// Forwards the stage manager's calls to the screen for as long as the screen lives.
class InGameStageHooks final : public StageUi {
 public:
  explicit InGameStageHooks(engine::Ref<InGameUi> ui) : ui_(std::move(ui)) {}
  void CreateRopeLengthUi(engine::Transform* handleTr) override {
    if (InGameUi* ui = ui_.Get()) ui->CreateRopeLengthUi(handleTr);
  }
  void DeleteRopeLengthUi() override {
    if (InGameUi* ui = ui_.Get()) ui->DeleteRopeLengthUi();
  }
  void SetRopeLengthUiAtLimit(bool atLimit) override {
    if (InGameUi* ui = ui_.Get())
      if (ExpandingRopeLengthUi* label = ui->ropeLengthUi()) label->SetAtLimit(atLimit);
  }
  void HideTutorial() override {
    if (InGameUi* ui = ui_.Get()) ui->HideTutorial();
  }

 private:
  engine::Ref<InGameUi> ui_;
};

}  // namespace

void InGameUi::ReadFields(engine::FieldReader& reader) {
  laneTr_ = reader.Handle<engine::RectTransform>("ropeLengthBalloonLaneTr");
  balloonTr_ = reader.Handle<engine::RectTransform>("ropeLengthBalloonBaseTr");
  gaugeImage_ = reader.Handle<engine::UiImage>("ropeLengthGaugeImage");
  ropeLengthText_ = reader.Handle<engine::Text>("ropeLengthText");
  ropeLengthUiTemplate_ = reader.TemplateRef("ropeLengthUiTemplate");
  uiHolderTr_ = reader.Handle<engine::RectTransform>("uiHolderTr");
  levelText_ = reader.Handle<engine::Text>("levelText");
  if (engine::GameObject* t = reader.Object("tutorialTr")) tutorialTr_ = t->GetTransform().GetRef<engine::Transform>();
  startButton_ = reader.Handle<engine::Button>("startButton");
  resetButton_ = reader.Handle<engine::Button>("resetButton");
}

engine::GameObject* InGameUi::tutorial() const {
  engine::Transform* t = tutorialTr_.Get();
  return t ? &t->GetGameObject() : nullptr;
}

void InGameUi::Initialize() {
  engine::Ref<InGameUi> self = GetRef<InGameUi>();
  engine::rx::EveryValueChanged(*this, [] { return ProgressRecord::Live().StageNo(); })
      .Subscribe([self](int stageNo) {
        if (InGameUi* ui = self.Get())
          if (engine::Text* t = ui->levelText_.Get()) t->SetText(LevelLabel(stageNo));
      })
      .AddTo(*this);
  // The lane's width is the stretch of the balloon; its layout size is known once laid out, the
  // authored size before that.
  if (engine::RectTransform* lane = laneTr_.Get()) {
    laneLength_ = lane->LocalRect().Size().x;
    if (laneLength_ <= 0.0f) laneLength_ = lane->SizeDelta().x;
  }
  engine::rx::EveryValueChanged(*this,
                                [] {
                                  const float r = MainGameModel::Instance().RopeLengthRate();
                                  // A stage without a budget has no share to show.
                                  return std::isfinite(r) ? r : 0.0f;
                                })
      .Subscribe([self](float rate) {
        if (InGameUi* ui = self.Get()) ui->ShowRate(rate);
      })
      .AddTo(*this);
  if (engine::GameObject* hint = tutorial())
    hint->SetActive(ProgressRecord::Live().IsTutorialStage());
}

void InGameUi::ShowRate(float rate) {
  if (engine::UiImage* gauge = gaugeImage_.Get()) gauge->SetFillAmount(std::clamp(rate, 0.0f, 1.0f));
  if (engine::Text* t = ropeLengthText_.Get()) t->SetText(MetresLabel(MainGameModel::Instance().RopeRestLength()));
  if (engine::RectTransform* balloon = balloonTr_.Get()) balloon->SetAnchoredPosition({-laneLength_ * rate, 0.0f});
}

void InGameUi::CreateRopeLengthUi(engine::Transform* handleTr) {
  DeleteRopeLengthUi();
  engine::RectTransform* holder = uiHolderTr_.Get();
  if (!handleTr || !holder || !ropeLengthUiTemplate_) return;
  engine::GameObject* go = engine::Instantiate(*ropeLengthUiTemplate_, &holder->GetTransform(), false);
  auto* label = go ? go->GetComponent<ExpandingRopeLengthUi>() : nullptr;
  if (!label) {
    engine::Log::Error("InGameUi: the rope length label template has no Vorn.ExpandingRopeLengthUi");
    if (go) engine::Destroy(go);
    return;
  }
  ropeLengthUi_ = label->GetRef<ExpandingRopeLengthUi>();
  handleTr_ = handleTr->GetRef<engine::Transform>();
  label->Initialize();
  PlaceLabel();
  engine::Ref<InGameUi> self = GetRef<InGameUi>();
  engine::rx::LateUpdateAsObservable(*go)
      .Subscribe([self] {
        if (InGameUi* ui = self.Get()) ui->PlaceLabel();
      })
      .AddTo(*go);
}

bool InGameUi::PlaceLabel() {
  ExpandingRopeLengthUi* label = ropeLengthUi_.Get();
  engine::Transform* handle = handleTr_.Get();
  engine::RectTransform* holder = uiHolderTr_.Get();
  if (!label || !handle || !holder) return false;
  const glm::vec2 screen = engine::RectTransformUtility::WorldToScreenPoint(mainCamera(), handle->Position());
  glm::vec2 local;
  if (!engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(*holder, screen, uiCamera(), &local))
    return false;
  if (auto* rect = label->GetGameObject().GetComponent<engine::RectTransform>())
    rect->SetAnchoredPosition(local + glm::vec2(0.0f, kLabelOffsetY));
  return true;
}

void InGameUi::DeleteRopeLengthUi() {
  if (ExpandingRopeLengthUi* label = ropeLengthUi_.Get()) engine::Destroy(&label->GetGameObject());
  ropeLengthUi_ = nullptr;
  handleTr_ = nullptr;
}

void InGameUi::HideTutorial() {
  if (engine::GameObject* hint = tutorial()) hint->SetActive(false);
}

void InGameUi::HideStartButton() {
  if (engine::Button* b = startButton_.Get()) b->GetGameObject().SetActive(false);
  if (engine::Button* b = resetButton_.Get()) b->GetGameObject().SetActive(false);
}

std::shared_ptr<StageUi> InGameUi::StageHooks() { return std::make_shared<InGameStageHooks>(GetRef<InGameUi>()); }

}  // namespace Vorn
