// Puts a looked-up text into the UI text of its object.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/component.h"

namespace KQ::Text {

/// Beside an engine::Text. Field: textName. When the component starts, the text becomes
/// TextManager::Get(textName). A name whose position lies outside the table leaves the text as
/// it is and logs an error naming the object.
class TextHelper final : public engine::Component {
 public:
  static constexpr std::string_view FullTypeName = "KQ.Text.TextHelper";
  std::string TypeName() const override { return std::string(FullTypeName); }

  const std::string& TextName() const { return textName_; }
  void SetTextName(std::string name) { textName_ = std::move(name); }

  void ReadFields(engine::FieldReader& reader) override;

 protected:
  void Start() override;

 private:
  std::string textName_;
};

}  // namespace KQ::Text
