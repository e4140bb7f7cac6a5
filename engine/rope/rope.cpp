// Rope: the component's settings, its read-outs and its place in the rope simulation.
#include "engine/rope/rope.h"

#include <cmath>

#include "engine/core/errors.h"
#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/rope/detail/rope_state.h"
#include "engine/rope/detail/rope_system.h"
#include "engine/rope/rope_attachment.h"
#include "engine/rx/subject.h"

namespace engine {

struct Rope::Events {
  rx::Subject<RopeTear> tear;
};

namespace {

std::string PathProblem(const std::vector<glm::vec2>& path) {
  if (path.size() < 2) return "needs at least 2 points";
  for (auto& p : path)
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return "every point must be finite";
  return {};
}

}  // namespace

Rope::Rope() : state_(std::make_unique<detail::RopeState>()), events_(std::make_unique<Events>()) {}
Rope::~Rope() { detail::RopeSystem::Get().RemoveRope(this); }

void Rope::ReadFields(FieldReader& reader) {
  settings_.Read(reader);
  auto read = reader.PointList("path");
  if (!read) return;  // not given, or the reader has named the fault
  std::vector<glm::vec2> path = std::move(*read);
  std::string why = PathProblem(path);
  if (!why.empty()) {
    reader.Fail("path", why);
    return;
  }
  path_ = std::move(path);
}

void Rope::SetSettings(const RopeSettings& settings) {
  auto [field, why] = settings.FirstProblem();
  if (!field.empty()) throw ArgumentError("rope setting '" + field + "' " + why, field);
  bool layout = settings.spacing != settings_.spacing || settings.massPerUnit != settings_.massPerUnit;
  settings_ = settings;
  if (layout && state_->built) relayout_ = true;
}

void Rope::SetPath(std::vector<glm::vec2> path) {
  std::string why = PathProblem(path);
  if (!why.empty()) throw ArgumentError("path " + why, "path");
  path_ = std::move(path);
}

float Rope::RestLength() const { return state_->built ? state_->RestLength() : 0.0f; }
float Rope::CurrentLength() const { return state_->built ? state_->CurrentLength() : 0.0f; }

std::vector<glm::vec3> Rope::PathControlPoints() const {
  std::vector<glm::vec3> out;
  out.reserve(state_->x.size());
  for (auto& p : state_->x) out.emplace_back(p.x, p.y, 0.0f);
  return out;
}

int Rope::ParticleCount() const { return state_->Count(); }

std::vector<std::vector<glm::vec3>> Rope::Pieces() const {
  std::vector<std::vector<glm::vec3>> pieces;
  const auto& s = *state_;
  if (s.x.empty()) return pieces;
  pieces.emplace_back();
  for (int i = 0; i < s.Count(); ++i) {
    pieces.back().emplace_back(s.x[i].x, s.x[i].y, 0.0f);
    if (i < s.Segments() && s.broken[i]) pieces.emplace_back();
  }
  return pieces;
}

void Rope::SetTearResistanceMultiplier(float multiplier) {
  if (!(multiplier >= 0.0f) || !std::isfinite(multiplier))
    throw ArgumentError("the tear resistance multiplier must be finite and >= 0", "multiplier");
  settings_.tearResistanceMultiplier = multiplier;
}

bool Rope::IsTorn() const { return state_->torn; }

rx::Observable<RopeTear> Rope::OnTearAsObservable() const { return events_->tear.AsObservable(); }

void Rope::EmitTear(const RopeTear& tear) { events_->tear.OnNext(tear); }

void Rope::SetRestLength(float length) {
  if (!(length > 0.0f) || !std::isfinite(length)) throw ArgumentError("length must be finite and > 0", "length");
  manualLength_ = length;
  settings_.autoLength = false;
}

RopeAttachment* Rope::StartAttachment() const {
  for (auto* a : GetGameObject().GetComponents<RopeAttachment>())
    if (a->IsEnabled() && a->End() == RopeEnd::Start) return a;
  return nullptr;
}

RopeAttachment* Rope::EndAttachment() const {
  for (auto* a : GetGameObject().GetComponents<RopeAttachment>())
    if (a->IsEnabled() && a->End() == RopeEnd::End) return a;
  return nullptr;
}

void Rope::OnEnable() { detail::RopeSystem::Get().AddRope(this); }
void Rope::OnDisable() { detail::RopeSystem::Get().RemoveRope(this); }
void Rope::OnDestroy() {
  detail::RopeSystem::Get().RemoveRope(this);
  events_->tear.OnCompleted();
}

}  // namespace engine
