// The immediate-GUI sandbox: windows, buttons, sliders and a Japanese label over a world scene.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/rx/disposable.h"

namespace engine::samples {

/// The sandbox scene's name (`vorn --scene GuiLab`); content/scenes/GuiLab.json.
inline constexpr char kGuiLabScene[] = "GuiLab";

/// Draws the sandbox's GUI windows while it lives (a GUI pass bound to the component). Fields:
/// `title` (the main window's title), `japaneseLabel` (a line set in IPAGothic). Main thread only.
class GuiLabPanel final : public Component {
 public:
  std::string TypeName() const override { return "GuiLabPanel"; }
  void ReadFields(FieldReader& reader) override;

  /// Presses of the "Press me" button so far.
  int Clicks() const { return clicks_; }
  /// The "Rope length" slider, 0..20.
  float RopeLength() const { return ropeLength_; }
  /// The "Tearing" check box.
  bool IsTearing() const { return tearing_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Draw();
  std::string title_ = "GUI Lab";
  std::string japaneseLabel_ = "日本語のラベル: ロープを引いて";
  int clicks_ = 0;
  float ropeLength_ = 12.5f;
  bool tearing_ = true;
  int volume_ = 70;
  rx::Disposable pass_;
};

/// Registers the GuiLabPanel component type (at every boot). Main thread only.
void RegisterGuiLab();

}  // namespace engine::samples
