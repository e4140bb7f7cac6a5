// AES-CBC with PKCS#7 padding, done by OpenSSL (which uses the CPU's AES instructions when present).
#include "framework/crypto/detail/aes_cbc.h"

#include <openssl/err.h>
#include <openssl/evp.h>

#include <algorithm>
#include <memory>

#include "framework/crypto/crypto_errors.h"

namespace KQ::detail {
namespace {

constexpr size_t kAesBlock = 16;
// EVP takes int lengths; larger inputs go through in slices of this many bytes.
constexpr size_t kMaxSlice = size_t{1} << 30;

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

[[noreturn]] void Fail(const char* what) {
  // Leave no stale entries in this thread's OpenSSL error queue for unrelated code to trip over.
  ERR_clear_error();
  throw CryptographicError(what);
}

const EVP_CIPHER* CipherFor(size_t keyBytes) {
  switch (keyBytes) {
    case 16:
      return EVP_aes_128_cbc();
    case 24:
      return EVP_aes_192_cbc();
    case 32:
      return EVP_aes_256_cbc();
    default:
      Fail("AES key must be 16, 24 or 32 bytes");
  }
}

CipherContext NewContext(bool encrypt, std::span<const uint8_t> key, std::span<const uint8_t> iv) {
  CipherContext ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
  if (!ctx) Fail("cannot allocate an OpenSSL cipher context");
  if (iv.size() != kAesBlock) Fail("AES IV must be 16 bytes");
  if (EVP_CipherInit_ex(ctx.get(), CipherFor(key.size()), nullptr, key.data(), iv.data(), encrypt ? 1 : 0) != 1) {
    Fail("cannot set up AES-CBC");
  }
  return ctx;  // PKCS#7 padding is EVP's default
}

// Runs all of `in` and the final block through `ctx` into `out`, which must have room for
// in.size() + 16 bytes; returns the number of bytes written.
size_t Run(EVP_CIPHER_CTX* ctx, std::span<const uint8_t> in, uint8_t* out, const char* finalError) {
  size_t written = 0;
  for (size_t off = 0; off < in.size(); off += kMaxSlice) {
    const int slice = static_cast<int>(std::min(kMaxSlice, in.size() - off));
    int n = 0;
    if (EVP_CipherUpdate(ctx, out + written, &n, in.data() + off, slice) != 1) Fail("AES-CBC update failed");
    written += static_cast<size_t>(n);
  }
  int n = 0;
  if (EVP_CipherFinal_ex(ctx, out + written, &n) != 1) Fail(finalError);
  return written + static_cast<size_t>(n);
}

}  // namespace

std::vector<uint8_t> AesCbcPkcs7Encrypt(std::span<const uint8_t> key, std::span<const uint8_t> iv,
                                        std::span<const uint8_t> plain) {
  CipherContext ctx = NewContext(true, key, iv);
  std::vector<uint8_t> out(plain.size() + kAesBlock);
  out.resize(Run(ctx.get(), plain, out.data(), "AES-CBC encryption failed"));
  return out;
}

std::vector<uint8_t> AesCbcPkcs7Decrypt(std::span<const uint8_t> key, std::span<const uint8_t> iv,
                                        std::span<const uint8_t> cipherText) {
  if (cipherText.size() % kAesBlock != 0) throw CryptographicError("AES cipher text is not a whole number of blocks");
  CipherContext ctx = NewContext(false, key, iv);
  // Room for EVP's worst case, then cut back to the cipher-text length with the padding's place zeroed.
  std::vector<uint8_t> out(cipherText.size() + kAesBlock, 0);
  const size_t plainLength =
      Run(ctx.get(), cipherText, out.data(), "AES-CBC padding is invalid (wrong key or IV, or damaged data)");
  std::fill(out.begin() + static_cast<std::ptrdiff_t>(plainLength), out.end(), uint8_t{0});
  out.resize(cipherText.size());
  return out;
}

}  // namespace KQ::detail
