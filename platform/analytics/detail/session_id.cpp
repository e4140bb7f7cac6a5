// Session ids.
#include "platform/analytics/detail/session_id.h"

#include <cstdio>
#include <random>

namespace platform::detail {

const std::string& RunSessionId() {
  static const std::string id = [] {
    std::random_device random;
    std::string text;
    char hex[9];
    for (int i = 0; i < 4; ++i) {
      std::snprintf(hex, sizeof hex, "%08x", static_cast<unsigned>(random()));
      text += hex;
    }
    return text;
  }();
  return id;
}

}  // namespace platform::detail
