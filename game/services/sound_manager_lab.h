// The sound manager's sandbox: the game's real sounds through SoundManager, and music muting
// under a simulated full-screen ad.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/shape_renderer.h"
#include "engine/render/text_renderer.h"

namespace Vorn {

/// The scene's name (`vorn --scene SoundLabServices`); its file is content/scenes/SoundLabServices.json.
inline constexpr char kSoundLabServicesScene[] = "SoundLabServices";

/// Controller of the scene. Clicks on its buttons (through the camera ray) call PlaySE("ClearSE"),
/// PlaySE("ClickSE"), PlayBGM("MainBGM"), StopBGM, StopSE, fill every effect channel plus one
/// more, and show or close a simulated interstitial (AdNetworkManager's flag); it draws the 32
/// effect channels, the music volume and the cache. Fields: `channels` (object the channel lights
/// are built under), `status` and `musicLabel` (texts), `musicMeter` (a shape whose width is the
/// music volume), `adOverlay` (object shown while the ad is up). Main thread only.
class SoundManagerLab final : public engine::Component {
 public:
  std::string TypeName() const override { return "Vorn.SoundManagerLab"; }
  void ReadFields(engine::FieldReader& reader) override;

 protected:
  void Start() override;

 private:
  void Tick();
  void Act(const std::string& button);
  void Show();

  engine::Ref<engine::Transform> channels_;
  engine::Ref<engine::TextRenderer> status_;
  engine::Ref<engine::TextRenderer> musicLabel_;
  engine::Ref<engine::ShapeRenderer> musicMeter_;
  engine::Ref<engine::GameObject> adOverlay_;
  std::vector<engine::Ref<engine::ShapeRenderer>> lights_;
  int dropped_ = 0;
};

}  // namespace Vorn
