// A certificate authority made by a test, and a server certificate for 127.0.0.1 signed by it.
#pragma once

#include <filesystem>
#include <string>

#include "tests/support/temp_dir.h"

namespace testing_support {

/// Makes a fresh CA and a server certificate (names 127.0.0.1 and localhost) on construction,
/// written as PEM files into a folder of its own, removed with it. Each instance is a different
/// CA, so a second one stands for "a CA the client does not trust".
class TestCa {
 public:
  TestCa();
  TestCa(const TestCa&) = delete;
  TestCa& operator=(const TestCa&) = delete;

  /// The CA's certificate: what a client adds to trust the server.
  std::filesystem::path CaFile() const { return dir_.path() / "ca.pem"; }
  /// The server's certificate and key, for a TLS listener.
  std::filesystem::path CertFile() const { return dir_.path() / "server.pem"; }
  std::filesystem::path KeyFile() const { return dir_.path() / "server-key.pem"; }

 private:
  TempDir dir_;
};

}  // namespace testing_support
