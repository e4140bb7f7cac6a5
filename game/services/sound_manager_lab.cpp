// SoundManagerLab: buttons to SoundManager calls, and the channels and music volume drawn.
#include "game/services/sound_manager_lab.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/rx/frame_streams.h"
#include "game/ads/ad_network_manager.h"
#include "game/services/sound_effect.h"
#include "game/services/sound_manager.h"

namespace Vorn {
namespace {

constexpr float kCameraDepth = 10.0f;
constexpr float kMeterWidth = 5.0f;

std::string Fixed(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  return buf;
}

}  // namespace

void SoundManagerLab::ReadFields(engine::FieldReader& reader) {
  if (engine::GameObject* go = reader.Object("channels")) channels_ = go->GetTransform().GetRef<engine::Transform>();
  if (auto* t = reader.Ref<engine::TextRenderer>("status")) status_ = t->GetRef<engine::TextRenderer>();
  if (auto* t = reader.Ref<engine::TextRenderer>("musicLabel")) musicLabel_ = t->GetRef<engine::TextRenderer>();
  if (auto* s = reader.Ref<engine::ShapeRenderer>("musicMeter")) musicMeter_ = s->GetRef<engine::ShapeRenderer>();
  if (engine::GameObject* go = reader.Object("adOverlay")) adOverlay_ = go->GetRef();
}

void SoundManagerLab::Start() {
  SoundManager::CreateInstance();
  if (engine::Transform* grid = channels_.Get()) {
    for (int i = 0; i < SoundManager::maxSourceCount; ++i) {
      engine::GameObject* go = engine::GameObject::Create("Channel", grid);
      go->GetTransform().SetLocalPosition({-7.44f + 0.48f * static_cast<float>(i), 0, 0});
      auto* s = go->AddComponent<engine::ShapeRenderer>();
      s->SetKind(engine::ShapeKind::RoundedRect);
      s->SetSize({0.38f, 0.7f});
      s->SetCornerRadius(0.1f);
      s->SetOutline(engine::Color::Rgb(120, 110, 160), 0.03f);
      s->SetSortingOrder(5);
      lights_.push_back(s->GetRef<engine::ShapeRenderer>());
    }
  }
  if (engine::GameObject* overlay = adOverlay_.Get()) overlay->SetActive(false);
  engine::rx::EveryUpdate().Subscribe([this] { Tick(); }).AddTo(*this);
}

void SoundManagerLab::Tick() {
  for (const engine::Touch& t : engine::Input::UnclaimedTouches()) {
    if (t.phase != engine::TouchPhase::Began) continue;
    auto& ads = AdNetworkManager::Instance();
    if (ads.IsFullScreenAdShowing()) {
      // The ad covers the screen: any click closes it, as its close button would.
      ads.SetInterstitialShowing(false);
      continue;
    }
    engine::Camera* cam = engine::Camera::Main();
    if (!cam) continue;
    glm::vec3 origin = cam->GetTransform().Position();
    glm::vec3 through = cam->ScreenToWorldPoint({t.position.x, t.position.y, kCameraDepth});
    if (auto hit = engine::PhysicsWorld::Raycast(origin, through - origin, 100.0f))
      Act(hit->collider->GetGameObject().Name());
  }
  Show();
}

void SoundManagerLab::Act(const std::string& button) {
  SoundManager* sound = SoundManager::Instance();
  if (!sound) return;
  if (button == "JingleButton") {
    sound->PlaySE(std::string(ToString(SoundEffect::ClearSE)), false, 0.5f, 1.0f, false);
  } else if (button == "ClickButton") {
    sound->PlaySE("ClickSE", false, 0.8f, 1.0f, true);
  } else if (button == "MusicButton") {
    sound->PlayBGM("MainBGM", 0.5f);
  } else if (button == "StopMusicButton") {
    sound->StopBGM();
  } else if (button == "AdButton") {
    AdNetworkManager::Instance().SetInterstitialShowing(true);
  } else if (button == "FillButton") {
    // Every channel plus one: the thirty-third finds none free and is dropped.
    const int asked = SoundManager::maxSourceCount + 1;
    dropped_ = std::max(0, sound->PlayingSECount() + asked - SoundManager::maxSourceCount);
    for (int i = 0; i < asked; ++i)
      sound->PlaySE("ClearSE", false, 0.06f, 0.5f + 0.05f * static_cast<float>(i % 16), true);
  } else if (button == "StopSEButton") {
    sound->StopSE();
    dropped_ = 0;
  }
}

void SoundManagerLab::Show() {
  SoundManager* sound = SoundManager::Instance();
  if (!sound) return;
  const bool ad = AdNetworkManager::Instance().IsFullScreenAdShowing();
  if (engine::GameObject* overlay = adOverlay_.Get(); overlay && overlay->IsActiveSelf() != ad) overlay->SetActive(ad);
  for (size_t i = 0; i < lights_.size() && i < sound->seSourceList().size(); ++i) {
    engine::ShapeRenderer* light = lights_[i].Get();
    engine::AudioSource* se = sound->seSourceList()[i].Get();
    if (!light || !se) continue;
    const bool jingle = se->IsPlaying() && se->Clip() && se->Clip()->Name() == "ClearSE";
    light->SetColor(!se->IsPlaying() ? engine::Color::Rgb(255, 255, 255, 150)
                    : jingle         ? engine::Color::Rgb(255, 138, 101)
                                     : engine::Color::Rgb(77, 182, 172));
  }
  engine::AudioSource* bgm = sound->bgmSource();
  const float volume = bgm && bgm->IsPlaying() ? bgm->Volume() : 0.0f;
  if (engine::ShapeRenderer* meter = musicMeter_.Get()) {
    meter->SetSize({std::max(0.001f, kMeterWidth * volume), 0.3f});
    meter->SetAlpha(volume > 0 ? 1.0f : 0.0f);
    meter->GetTransform().SetLocalPosition({-kMeterWidth / 2 + kMeterWidth * volume / 2, 0, 0});
  }
  if (engine::TextRenderer* t = musicLabel_.Get()) {
    std::string state =
        !bgm || !bgm->IsPlaying() ? "stopped" : (bgm->Clip()->Name() + (volume == 0.0f ? "  muted" : "  playing"));
    t->SetText("music: " + state + "   volume " + Fixed(bgm ? bgm->Volume() : 0.0) + "   bgmOrgVolume " +
               Fixed(sound->bgmOrgVolume()));
  }
  if (engine::TextRenderer* t = status_.Get()) {
    std::string cache;
    for (const char* name : {"ClearSE", "ClickSE", "MainBGM"})
      if (sound->CachedClip(name)) cache += std::string(cache.empty() ? "" : ", ") + name;
    t->SetText("effect channels " + std::to_string(sound->PlayingSECount()) + "/" +
               std::to_string(SoundManager::maxSourceCount) +
               (dropped_ ? "   dropped " + std::to_string(dropped_) : "") + "   IsFullScreenAdShowing " +
               (ad ? "true" : "false") + "   cache: " + (cache.empty() ? "-" : cache));
  }
}

}  // namespace Vorn
