// The start-up hook for the platform's tracking-consent request.
#pragma once

#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace Vorn {

/// Persistent component on the object "ATTManager", made from the template "ATTManager" of the
/// built-in resource folder. On this platform consent needs no request. Main thread only.
class ATTManager final : public engine::Component {
 public:
  static constexpr const char* TemplateName = "ATTManager";

  std::string TypeName() const override { return "Vorn.ATTManager"; }

  /// The live hook; made from the template on first use, named "ATTManager" and kept across
  /// scene loads. Null, with an error logged, when the template is missing or lacks the component.
  static ATTManager* Instance();

  /// Runs the consent step and then onCompleted; here that is at once, inside this call.
  void Initialize(std::function<void()> onCompleted);
  /// The platform's answer to a consent request: runs the stored completion, if any.
  void OnTrackingAnswered();

 private:
  static inline engine::Ref<ATTManager> instance_;
  // Set only by a platform whose consent request answers later; none does yet.
  std::function<void()> onIOSCompleted_;
};

}  // namespace Vorn
