// SoundLab: the controller that turns clicks on the pads and buttons into audio calls and shows
// what plays.
#include "engine/samples/sound_lab.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component_registry.h"
#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/render/shape_renderer.h"
#include "engine/render/text_renderer.h"
#include "engine/runtime/runtime.h"
#include "engine/rx/frame_streams.h"

namespace engine::samples {
namespace {

constexpr float kCameraDepth = 10.0f;  // camera at z = -10, the lab at z = 0
constexpr int kChorusSize = 40;
constexpr float kChorusVolume = 0.12f;  // forty at once still stay under full scale
constexpr std::array<float, 6> kPitches = {0.5f, 0.75f, 1.0f, 1.25f, 1.5f, 2.0f};
// A major pentatonic around the jingle's key, so forty jingles at once still make a chord.
constexpr std::array<int, 8> kChorusSemitones = {-12, -10, -8, -5, -3, 0, 2, 4};

std::string Fixed(double v, int decimals) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

/// Runs the lab. One per SoundLab scene.
class SoundLabController final : public Component {
 public:
  std::string TypeName() const override { return "SoundLabController"; }

  void ReadFields(FieldReader& reader) override {
    jingle_ = Bind(reader.Ref<AudioSource>("jingle"));
    click_ = Bind(reader.Ref<AudioSource>("click"));
    music_ = Bind(reader.Ref<AudioSource>("music"));
    chorusClip_ = reader.String("chorusClip");
    if (GameObject* grid = reader.Object("chorus")) chorus_ = grid->GetTransform().GetRef<Transform>();
    status_ = Bind(reader.Ref<TextRenderer>("status"));
    pitchLabel_ = Bind(reader.Ref<TextRenderer>("pitchLabel"));
    loopLabel_ = Bind(reader.Ref<TextRenderer>("loopLabel"));
  }

 protected:
  void Start() override {
    BuildChorus();
    rx::EveryUpdate().Subscribe([this] { Tick(); }).AddTo(*this);
  }

 private:
  struct Light {
    Ref<AudioSource> source;
    Ref<ShapeRenderer> shape;
  };

  template <class T>
  static Ref<T> Bind(T* t) {
    return t ? t->template GetRef<T>() : Ref<T>();
  }

  void BuildChorus() {
    Transform* grid = chorus_.Get();
    if (!grid) return;
    for (int i = 0; i < kChorusSize; ++i) {
      GameObject* go = GameObject::Create("Light", grid);
      const int col = i % 20, row = i / 20;
      go->GetTransform().SetLocalPosition(
          {-7.6f + 0.8f * static_cast<float>(col), -0.45f + 0.9f * static_cast<float>(row), 0});
      auto* shape = go->AddComponent<ShapeRenderer>();
      shape->SetKind(ShapeKind::Circle);
      shape->SetRadius(0.26f);
      shape->SetColor(Color::Rgb(255, 255, 255, 150));
      shape->SetOutline(Color::Rgb(120, 110, 160), 0.04f);
      shape->SetSortingOrder(5);
      auto* source = go->AddComponent<AudioSource>();
      source->SetVolume(kChorusVolume);
      const int semis = kChorusSemitones[static_cast<size_t>(i) % kChorusSemitones.size()];
      source->SetPitch(std::pow(2.0f, static_cast<float>(semis) / 12.0f));
      lights_.push_back({source->GetRef<AudioSource>(), shape->GetRef<ShapeRenderer>()});
    }
    // One load shared by all forty.
    if (chorusClip_.empty()) return;
    Ref<SoundLabController> self = GetRef<SoundLabController>();
    AudioClip::LoadAsync(chorusClip_).OnCompleted([self](const AssetHandle<AudioClip>& done) {
      SoundLabController* lab = self.Get();
      std::shared_ptr<const AudioClip> clip = done.Result();
      if (!clip) Log::Error("SoundLab: clip '" + done.Address() + "' did not load: " + done.OperationException());
      AssetHandle<AudioClip>(done).Release();
      if (!lab || !clip) return;
      for (auto& l : lab->lights_)
        if (AudioSource* s = l.source.Get()) s->SetClip(clip);
    });
  }

  void Tick() {
    for (const Touch& t : Input::UnclaimedTouches())
      if (t.phase == TouchPhase::Began) Press(t.position);
    // The chorus starts one voice a frame, a quick ripple; all forty overlap once it has passed.
    if (chorusNext_ >= 0 && chorusNext_ < static_cast<int>(lights_.size())) {
      if (AudioSource* s = lights_[static_cast<size_t>(chorusNext_)].source.Get()) s->Play();
      ++chorusNext_;
    }
    Show();
  }

  void Press(glm::vec2 px) {
    Camera* cam = Camera::Main();
    if (!cam) return;
    glm::vec3 origin = cam->GetTransform().Position();
    glm::vec3 through = cam->ScreenToWorldPoint({px.x, px.y, kCameraDepth});
    auto hit = PhysicsWorld::Raycast(origin, through - origin, 100.0f);
    if (!hit) return;
    Act(hit->collider->GetGameObject().Name());
  }

  void Act(const std::string& button) {
    if (button == "JinglePad") {
      if (AudioSource* s = jingle_.Get()) s->Play();
    } else if (button == "ClickPad") {
      if (AudioSource* s = click_.Get()) s->Play();
    } else if (button == "MusicPad") {
      if (AudioSource* s = music_.Get()) s->IsPlaying() ? s->Stop() : s->Play();
    } else if (button == "PitchDown" || button == "PitchUp") {
      pitchIndex_ = std::clamp(pitchIndex_ + (button == "PitchUp" ? 1 : -1), 0, static_cast<int>(kPitches.size()) - 1);
      for (auto* r : {&jingle_, &click_, &music_})
        if (AudioSource* s = r->Get()) s->SetPitch(kPitches[static_cast<size_t>(pitchIndex_)]);
    } else if (button == "LoopToggle") {
      if (AudioSource* s = jingle_.Get()) s->SetLoop(!s->IsLooping());
    } else if (button == "ChorusButton") {
      chorusNext_ = 0;
    } else if (button == "StopAll") {
      chorusNext_ = -1;
      for (AudioSource* s : FindAll()) s->Stop();
    }
  }

  std::vector<AudioSource*> FindAll() {
    std::vector<AudioSource*> all;
    for (auto* r : {&jingle_, &click_, &music_})
      if (AudioSource* s = r->Get()) all.push_back(s);
    for (auto& l : lights_)
      if (AudioSource* s = l.source.Get()) all.push_back(s);
    return all;
  }

  static void ShowPad(AudioSource* s, Color idle, Color lit) {
    if (!s) return;
    GameObject& pad = s->GetGameObject();
    if (auto* shape = pad.GetComponent<ShapeRenderer>()) shape->SetColor(s->IsPlaying() ? lit : idle);
    for (Transform* child : pad.GetTransform().Children()) {
      if (child->GetGameObject().Name() != "Progress") continue;
      auto* bar = child->GetGameObject().GetComponent<ShapeRenderer>();
      if (!bar) continue;
      const float full = 3.8f;
      const double length = s->Clip() ? s->Clip()->Length() : 0.0;
      const float t = length > 0 && s->IsPlaying() ? static_cast<float>(s->GetTime() / length) : 0.0f;
      bar->SetSize({std::max(0.001f, full * t), 0.16f});
      bar->SetAlpha(t > 0 ? 1.0f : 0.0f);
      child->SetLocalPosition({-full / 2 + full * t / 2, -0.78f, 0});
    }
  }

  void Show() {
    ShowPad(jingle_.Get(), Color::Rgb(255, 138, 101), Color::Rgb(255, 183, 77));
    ShowPad(click_.Get(), Color::Rgb(77, 182, 172), Color::Rgb(128, 222, 196));
    ShowPad(music_.Get(), Color::Rgb(121, 134, 203), Color::Rgb(149, 165, 246));
    int lit = 0;
    for (auto& l : lights_) {
      AudioSource* s = l.source.Get();
      ShapeRenderer* shape = l.shape.Get();
      if (!s || !shape) continue;
      const bool on = s->IsPlaying();
      lit += on;
      shape->SetColor(on ? Color::Rgb(255, 213, 79) : Color::Rgb(255, 255, 255, 150));
      shape->SetRadius(on ? 0.3f : 0.22f);
    }
    if (TextRenderer* t = pitchLabel_.Get())
      t->SetText("pitch x" + Fixed(kPitches[static_cast<size_t>(pitchIndex_)], 2));
    if (TextRenderer* t = loopLabel_.Get()) {
      AudioSource* s = jingle_.Get();
      t->SetText(std::string("loop: ") + (s && s->IsLooping() ? "on" : "off"));
    }
    if (TextRenderer* t = status_.Get()) {
      std::string device = AudioDevice::IsOpen() ? AudioDevice::DriverName() : std::string("not open yet");
      if (AudioDevice::IsOpen() && AudioDevice::IsSilent()) device += " (silent)";
      t->SetText("sources playing " + std::to_string(AudioSource::PlayingCount()) + "   lights " + std::to_string(lit) +
                 "/" + std::to_string(kChorusSize) + "   mixer channels " +
                 std::to_string(AudioDevice::PlayingChannelCount()) + "/" +
                 std::to_string(AudioDevice::kMixerChannels) + "   device " + device);
    }
  }

  Ref<AudioSource> jingle_, click_, music_;
  std::string chorusClip_;
  Ref<Transform> chorus_;
  Ref<TextRenderer> status_, pitchLabel_, loopLabel_;
  std::vector<Light> lights_;
  int pitchIndex_ = 2;
  int chorusNext_ = -1;
};

void RegisterComponents() { ComponentRegistry::Register<SoundLabController>("SoundLabController"); }

}  // namespace

void RegisterSoundLab() {
  static bool added = false;
  if (!added) Runtime::AddComponentRegistration(RegisterComponents);
  added = true;
  RegisterComponents();
}

}  // namespace engine::samples
