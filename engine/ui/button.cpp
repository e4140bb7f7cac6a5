// Button: the streams end with the button.
#include "engine/ui/button.h"

namespace engine {

void Button::OnDestroy() {
  Selectable::OnDestroy();
  onClick_.OnCompleted();
  onDown_.OnCompleted();
  onUp_.OnCompleted();
}

}  // namespace engine
