// RopeController: attachments, length and tear resistance.
#include "game/stage/rope_controller.h"

#include <cmath>
#include <cstdio>
#include <memory>

#include "engine/core/field_reader.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/rope/rope.h"
#include "engine/rope/rope_attachment.h"
#include "engine/rope/rope_renderer.h"
#include "engine/rx/object_streams.h"

namespace Vorn {

void RopeController::ReadFields(engine::FieldReader& reader) {
  if (auto* go = reader.Object("handleTr")) handleTr_ = go->GetTransform().GetRef<engine::Transform>();
  if (auto* r = reader.Ref<engine::Rope>("rope")) rope_ = r->GetRef<engine::Rope>();
  for (const std::string& hex : reader.StringList("palette")) {
    if (auto c = engine::Color::FromHex(hex))
      palette_.push_back(*c);
    else
      reader.Fail("palette", "'" + hex + "' is not a colour");
  }
  limitColor_ = reader.Color("limitColor", engine::Color::Rgb(0xD5, 0x00, 0x00));
  notTiedColor_ = reader.Color("notTiedColor", engine::Color::Rgb(0xA7, 0xAF, 0xB8));
}

engine::Rope* RopeController::rope() const {
  if (auto* r = rope_.Get()) return r;
  return GetGameObject().GetComponent<engine::Rope>();
}

engine::RopeAttachment* RopeController::startAttachment() const {
  engine::Rope* r = rope();
  return r ? r->StartAttachment() : nullptr;
}

engine::RopeAttachment* RopeController::endAttachment() const {
  engine::Rope* r = rope();
  return r ? r->EndAttachment() : nullptr;
}

void RopeController::Initialize(engine::Transform* startTargetTr) {
  if (!startTargetTr) return;
  startPos_ = startTargetTr->Position();
  if (auto* a = startAttachment()) a->SetTarget(startTargetTr);
  if (auto* h = HandleTr()) h->SetPosition({startPos_.x, startPos_.y, 0.0f});
  if (engine::Rope* r = rope()) {
    auto points = r->PathControlPoints();
    lastPathPoint_ = points.empty() ? startPos_ : points.back();
  }
}

void RopeController::SetEndAttachment(engine::Transform* endTargetTr) {
  if (auto* a = endAttachment()) a->SetTarget(endTargetTr);
}

void RopeController::SetTearEnabled(float tearResistanceBase) {
  engine::Rope* r = rope();
  if (!r) return;
  const float m = Length() * tearResistanceBase;
  // The engine refuses a negative or non-finite multiplier; a broken table must not throw here.
  r->SetTearResistanceMultiplier(std::isfinite(m) && m >= 0.0f ? m : 0.0f);
  armWhenCalm_.Dispose();
  if (r->MaxTension() <= r->TearThreshold()) {
    r->SetTearingEnabled(true);
    return;
  }
  // A rope flicked onto its pin a moment before the start still rings with that jump; tearing it
  // for the strain of being laid would lose the stage for nothing. Tearing starts with the first
  // fixed step the rope is within its strength again (a few frames), and at the latest after
  // kTearCalmWait: a weak rope may never get within its strength, and must still tear.
  engine::Ref<engine::Rope> target = r->GetRef<engine::Rope>();
  auto waited = std::make_shared<double>(0.0);
  armWhenCalm_ = engine::rx::FixedUpdateAsObservable(*this).Subscribe([target, waited, this] {
    engine::Rope* live = target.Get();
    if (!live) return;
    *waited += engine::Time::FixedDeltaTime();
    if (live->MaxTension() > live->TearThreshold() && *waited < kTearCalmWait) return;
    live->SetTearingEnabled(true);
    armWhenCalm_.Dispose();
  });
  armWhenCalm_.AddTo(*this);
}

void RopeController::EditPath(const glm::vec3& position) {
  lastPathPoint_ = position;
  engine::Rope* r = rope();
  char buf[64];
  std::snprintf(buf, sizeof buf, "Length: %g", r ? static_cast<double>(r->RestLength()) : 0.0);
  engine::Log::Info(buf);
}

float RopeController::Length() const {
  engine::Transform* h = HandleTr();
  if (!h) return 0.0f;
  // In the stage plane: a pin drawn in front of the scenery (smaller z) adds no length.
  return glm::distance(glm::vec2(startPos_), glm::vec2(h->Position()));
}

void RopeController::SetColorIndex(int index) {
  if (palette_.empty()) return;
  const auto n = static_cast<int>(palette_.size());
  const engine::Color c = palette_[((index % n) + n) % n];
  normalColor_ = c;
  look_ = RopeLook::Normal;
  for (auto* draw : GetGameObject().GetComponentsInChildren<engine::RopeRenderer>(true)) draw->SetColor(c);
}

void RopeController::SetLook(RopeLook look) {
  if (look == look_) return;
  auto renderers = GetGameObject().GetComponentsInChildren<engine::RopeRenderer>(true);
  // Without a palette the template's own colour is the normal one.
  if (!normalColor_ && !renderers.empty()) normalColor_ = renderers.front()->GetColor();
  look_ = look;
  const engine::Color c = look == RopeLook::AtLimit   ? limitColor_
                          : look == RopeLook::NotTied ? notTiedColor_
                                                      : normalColor_.value_or(engine::Color::White());
  for (auto* draw : renderers) draw->SetColor(c);
}

}  // namespace Vorn
