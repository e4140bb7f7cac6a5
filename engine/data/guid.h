// Random identifiers for things made on this device (installs, sessions, uploads).
#pragma once

#include <string>

namespace engine {

/// A random UUID version 4 (RFC 4122), lowercase 8-4-4-4-12 hex, e.g.
/// "3f2b8c1e-9a4d-4e6f-b0c2-5d7e8f901a2b", from the secure random source. Any thread.
/// Throws EngineError when the system has no randomness to give (nothing sensible can go on).
std::string NewGuidV4();

}  // namespace engine
