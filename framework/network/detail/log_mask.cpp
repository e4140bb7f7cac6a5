// Masking of secrets in the client's log text.
#include "framework/network/detail/log_mask.h"

#include <nlohmann/json.hpp>

namespace KQ::Network::detail {
namespace {

bool IsSecretKey(std::string_view key) {
  return key == "uid" || key == "pwd" || key == "sessionid" || key == "shared_key";
}

void Mask(nlohmann::ordered_json& json) {
  if (json.is_object()) {
    for (auto it = json.begin(); it != json.end(); ++it) {
      if (IsSecretKey(it.key()))
        it.value() = std::string(kMasked);
      else
        Mask(it.value());
    }
  } else if (json.is_array()) {
    for (auto& element : json) Mask(element);
  }
}

}  // namespace

std::string MaskJsonSecrets(std::string_view json) {
  auto parsed = nlohmann::ordered_json::parse(json.begin(), json.end(), nullptr, false);
  if (parsed.is_discarded()) return "[unreadable request]";
  Mask(parsed);
  return parsed.dump();
}

std::string MaskHeaderValue(std::string_view name, std::string_view value) {
  if (name == "sid" || name == "hash") return std::string(kMasked);
  return std::string(value);
}

}  // namespace KQ::Network::detail
