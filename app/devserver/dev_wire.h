// The server's side of the game API's wire format: reading a request body, writing an answer.
#pragma once

#include <optional>
#include <string>

#include "engine/core/result.h"
#include "engine/data/bytes.h"

namespace devserver {

/// The largest request body accepted once gunzipped.
inline constexpr size_t kMaxRequestJsonBytes = 1u << 20;

/// True when `hash` is the lowercase hex HMAC-SHA256 of `body` keyed with the whole `key`
/// (compared in constant time).
bool VerifySignature(const std::string& body, const std::string& hash, const std::string& key);

/// The JSON text inside a request body: gunzip, Base64, IV ‖ AES-CBC under the key's first 32
/// characters, padding removed.
engine::Result<std::string> OpenBody(const std::string& body, const std::string& key);

/// An answer body and its signature under `key`.
struct SealedAnswer {
  std::string body;
  std::string hash;
};
engine::Result<SealedAnswer> SealAnswer(const std::string& json, const std::string& key);

}  // namespace devserver
