// Animator: state switching, transitions on integer parameters and posing of the tracks' targets.
#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/anim_property.h"
#include "engine/anim/detail/animation_fields.h"
#include "engine/core/engine_reset.h"
#include "engine/core/field_reader.h"
#include "engine/core/frame_hooks.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace engine {
namespace {

// After the frame's per-frame streams, so what they start this frame is posed before drawing.

std::vector<Animator*>& Live() {
  static std::vector<Animator*> a;
  return a;
}

// Animators leave the list when disabled; one built without a scene must not outlive the run.
[[maybe_unused]] const bool kResetRegistered =
    (EngineReset::Register("engine.animators", [] { Live().clear(); }), true);

void StepAll() {
  std::vector<Ref<Animator>> all;
  all.reserve(Live().size());
  for (Animator* a : Live()) all.push_back(a->GetRef<Animator>());
  const double dt = Time::DeltaTime();
  for (auto& r : all)
    if (Animator* a = r.Get(); a && a->IsActiveAndEnabled()) a->Advance(dt);
}

void EnsureHook() {
  static bool added = false;
  if (added) return;
  added = true;
  FrameHooks::Add(FramePhase::Update, StepAll, FramePriority::kAnimator);
}

}  // namespace

void Animator::OnEnable() {
  initialized_ = true;
  EnsureHook();
  Live().push_back(this);
  if (states_.empty()) return;
  int start = defaultState_.empty() ? 0 : FindState(defaultState_);
  Enter(start < 0 ? 0 : start, 0);
}

void Animator::OnDisable() { std::erase(Live(), this); }

int Animator::FindState(const std::string& name) const {
  for (size_t i = 0; i < states_.size(); ++i)
    if (states_[i].name == name) return static_cast<int>(i);
  return -1;
}

bool Animator::HasState(int layer, const std::string& stateName) const {
  return layer == 0 && FindState(stateName) >= 0;
}

void Animator::Play(const std::string& stateName, int layer, float normalizedTime) {
  const std::string who = "Animator on '" + GetGameObject().Name() + "': ";
  if (layer != 0) {
    Log::Error(who + "Play('" + stateName + "'): there is no layer " + std::to_string(layer));
    return;
  }
  int s = FindState(stateName);
  if (s < 0) {
    Log::Error(who + "Play('" + stateName + "'): there is no such state");
    return;
  }
  if (!IsActiveAndEnabled()) {
    // Enabling starts the default state, so a state started now would be lost anyway.
    Log::Error(who + "Play('" + stateName + "'): the animator is not active and enabled");
    return;
  }
  Enter(s, std::max(0.0f, normalizedTime) * states_[s].length);
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  AnimatorStateInfo info;
  if (layer != 0 || current_ < 0) return info;
  const AnimState& st = states_[current_];
  info.name = st.name;
  info.length = st.length;
  info.loop = st.loop;
  info.normalizedTime = NormalizedTime();
  return info;
}

float Animator::NormalizedTime() const {
  const AnimState& st = states_[current_];
  if (st.length <= 0) return st.loop ? 0.0f : 1.0f;
  // Divided in float, the precision the length was given in: 18 frames of 1/60 s then read as
  // exactly 1 for a 0.3 s state rather than 0.99999994, which would hold an end-wait a frame.
  return static_cast<float>(elapsed_) / st.length;
}

void Animator::SetInteger(const std::string& name, int value) {
  auto it = parameters_.find(name);
  if (it == parameters_.end()) {
    Log::Warning("Animator on '" + GetGameObject().Name() + "': no integer parameter '" + name + "'");
    return;
  }
  it->second = value;
}

int Animator::GetInteger(const std::string& name) const {
  auto it = parameters_.find(name);
  if (it == parameters_.end()) {
    Log::Warning("Animator on '" + GetGameObject().Name() + "': no integer parameter '" + name + "'");
    return 0;
  }
  return it->second;
}

void Animator::SetStates(std::vector<AnimState> states, std::string defaultState) {
  states_ = std::move(states);
  defaultState_ = std::move(defaultState);
  current_ = -1;
  elapsed_ = 0;
  targets_.clear();
  reported_.clear();
}

void Animator::SetTransitions(std::vector<AnimTransition> transitions) {
  transitions_ = std::move(transitions);
  for (auto& t : transitions_) parameters_.try_emplace(t.parameter, 0);
}

void Animator::Advance(double dt) {
  if (current_ < 0) return;
  elapsed_ += dt * speed_;
  const AnimState& st = states_[current_];
  if (!st.loop && !st.next.empty() && NormalizedTime() >= 1) {
    Enter(FindState(st.next), 0);
    return;
  }
  for (const AnimTransition& t : transitions_) {
    if (t.to == st.name || (!t.from.empty() && t.from != "*" && t.from != st.name)) continue;
    auto it = parameters_.find(t.parameter);
    if (it != parameters_.end() && it->second == t.equals) {
      Enter(FindState(t.to), 0);
      return;
    }
  }
  ApplyPose();
}

void Animator::Enter(int state, float seconds) {
  // States built in code are not checked like file data: a "next" or transition naming no state
  // must not index past the list.
  if (state < 0 || state >= static_cast<int>(states_.size())) {
    Log::Error("Animator on '" + GetGameObject().Name() + "': the state to enter does not exist");
    return;
  }
  current_ = state;
  elapsed_ = seconds;
  const size_t n = states_[state].tracks.size();
  targets_.assign(n, nullptr);
  reported_.assign(n, false);
  RemoveUnanimated();
  ApplyPose();
}

float Animator::StateSeconds() const {
  const AnimState& st = states_[current_];
  if (st.length <= 0) return 0;
  if (st.loop) return static_cast<float>(std::fmod(elapsed_, static_cast<double>(st.length)));
  return static_cast<float>(std::min(elapsed_, static_cast<double>(st.length)));
}

GameObject* Animator::Target(const AnimTrack& track, size_t i) {
  if (track.target.empty()) return &GetGameObject();
  if (GameObject* go = targets_[i].Get()) return go;
  if (Transform* t = GetTransform().Find(track.target)) {
    targets_[i] = t->GetGameObject().GetRef();
    return &t->GetGameObject();
  }
  if (!reported_[i]) {
    reported_[i] = true;
    Log::Error("Animator on '" + GetGameObject().Name() + "': state '" + states_[current_].name + "' animates '" +
               track.target + "', which is not a child path of the object");
  }
  return nullptr;
}

void Animator::ApplyPose() {
  if (current_ < 0) return;
  const int state = current_;
  const float t = StateSeconds();
  const auto& tracks = states_[state].tracks;
  for (size_t i = 0; i < tracks.size(); ++i) {
    const AnimTrack& track = tracks[i];
    GameObject* go = Target(track, i);
    if (!go || track.keys.empty()) continue;
    const AnimPropertyInfo* info = AnimProperties::Find(track.property);
    if (!info) {
      // States built in code are not checked like file data.
      Report(i, "state '" + states_[state].name + "' animates '" + track.property + "', which no module registered");
      continue;
    }
    if (track.property == "offset") {
      ApplyOffset(*go, glm::vec3(track.Sample(t)));
    } else if (track.property == "scale") {
      ApplyScale(*go, glm::vec3(track.Sample(t)));
    } else if (info->apply) {
      bool applied = false;
      if (info->IsStepped()) {
        applied = info->apply(*go, track.StepAt(t));
      } else {
        AnimKey blended{t, track.Sample(t), {}};
        applied = info->apply(*go, blended);
      }
      if (!applied) Report(i, "'" + go->Name() + "' has nothing for '" + track.property + "' to animate");
    }
    // Deactivating an object may have disabled us or started another state.
    if (current_ != state) return;
  }
}

void Animator::Report(size_t track, const std::string& what) {
  if (reported_[track]) return;
  reported_[track] = true;
  Log::Error("Animator on '" + GetGameObject().Name() + "': " + what);
}

void Animator::ApplyOffset(GameObject& go, glm::vec3 offset) {
  auto it = std::find_if(applied_.begin(), applied_.end(),
                         [&](const Applied& a) { return a.object.Get() == &go && !a.scale; });
  if (it == applied_.end()) it = applied_.insert(applied_.end(), Applied{go.GetRef(), false});
  Transform& t = go.GetTransform();
  t.SetLocalPosition(t.LocalPosition() - it->amount + offset);
  it->amount = offset;
}

void Animator::ApplyScale(GameObject& go, glm::vec3 factor) {
  Transform& t = go.GetTransform();
  auto it = std::find_if(applied_.begin(), applied_.end(),
                         [&](const Applied& a) { return a.object.Get() == &go && a.scale; });
  if (it == applied_.end()) {
    it = applied_.insert(applied_.end(), Applied{go.GetRef(), true});
    it->restScale = t.LocalScale();
    it->written = t.LocalScale();
  }
  // Someone else set the scale since we last did: take theirs as the scale to animate around.
  if (t.LocalScale() != it->written) it->restScale = t.LocalScale();
  glm::vec3 s = it->restScale * factor;
  t.SetLocalScale(s);
  it->written = s;
  it->amount = factor;
}

void Animator::RemoveUnanimated() {
  const AnimState& st = states_[current_];
  std::erase_if(applied_, [&](const Applied& a) {
    GameObject* go = a.object.Get();
    if (!go) return true;
    for (const AnimTrack& track : st.tracks) {
      if (track.property != (a.scale ? "scale" : "offset")) continue;
      Transform* t = track.target.empty() ? &GetTransform() : GetTransform().Find(track.target);
      if (t && &t->GetGameObject() == go) return false;
    }
    Transform& t = go->GetTransform();
    if (!a.scale)
      t.SetLocalPosition(t.LocalPosition() - a.amount);
    else if (t.LocalScale() == a.written)
      t.SetLocalScale(a.restScale);
    return true;
  });
}

void Animator::ReadFields(FieldReader& reader) {
  std::vector<AnimState> states = detail::ReadStates(reader);
  std::string def = reader.String("defaultState");
  if (!def.empty() && std::none_of(states.begin(), states.end(), [&](const AnimState& s) { return s.name == def; }))
    reader.Fail("defaultState", "names no state '" + def + "'");
  std::vector<AnimTransition> transitions = detail::ReadTransitions(reader, states);
  std::map<std::string, int> params;
  for (auto& [name, value] : reader.IntMap("parameters")) params[name] = value;
  speed_ = reader.Float("speed", speed_);
  SetStates(std::move(states), std::move(def));
  parameters_ = std::move(params);
  SetTransitions(std::move(transitions));
}

}  // namespace engine
