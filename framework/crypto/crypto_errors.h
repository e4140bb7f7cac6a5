// The failure kinds of the encryption helper, kept free of the engine's error types so the crypto
// library depends on OpenSSL alone.
#pragma once

#include <stdexcept>
#include <string>
#include <utility>

namespace KQ {

/// A caller-supplied value the cipher cannot take (key or IV length, block or key size, salt).
/// ParamName() names the offending parameter; the message never carries its content.
class CryptoArgumentError : public std::invalid_argument {
 public:
  CryptoArgumentError(std::string paramName, const std::string& message)
      : std::invalid_argument(message + " (parameter '" + paramName + "')"), paramName_(std::move(paramName)) {}

  /// Name of the parameter that was rejected, as the operation spells it.
  const std::string& ParamName() const noexcept { return paramName_; }

 private:
  std::string paramName_;
};

/// Text given to a string overload that is not standard Base64.
class CryptoFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// A cipher text that cannot be decrypted (partial block, bad PKCS#7 padding) or a failure inside
/// the crypto library itself (random source, PBKDF2, cipher set-up).
class CryptographicError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace KQ
