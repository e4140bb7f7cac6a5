// Throughput of the encryption helper on 1 MiB: our Rijndael at each block size against OpenSSL's AES-CBC.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <cstdint>
#include <vector>

#include "framework/crypto/encrypter.h"

namespace {

constexpr size_t kMiB = size_t{1} << 20;
const std::string kKey128 = "0123456789abcdef";

std::vector<uint8_t> Payload() {
  std::vector<uint8_t> bytes(kMiB);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 31 + 7);
  return bytes;
}

// Arg: block size in bits. Goes through Encrypter so the cost callers see (copy, key schedule) counts.
void BM_RijndaelEncrypt(benchmark::State& state) {
  const int32_t blockSize = static_cast<int32_t>(state.range(0));
  const std::vector<uint8_t> plain = Payload();
  const std::vector<uint8_t> iv = KQ::Encrypter::GetIV(blockSize);
  for (auto _ : state) benchmark::DoNotOptimize(KQ::Encrypter::Encrypt(plain, kKey128, iv, blockSize));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kMiB));
}
BENCHMARK(BM_RijndaelEncrypt)->Arg(128)->Arg(192)->Arg(256)->Unit(benchmark::kMicrosecond);

void BM_RijndaelDecrypt(benchmark::State& state) {
  const int32_t blockSize = static_cast<int32_t>(state.range(0));
  const std::vector<uint8_t> iv = KQ::Encrypter::GetIV(blockSize);
  const std::vector<uint8_t> cipher = KQ::Encrypter::Encrypt(Payload(), kKey128, iv, blockSize);
  for (auto _ : state) benchmark::DoNotOptimize(KQ::Encrypter::Decrypt(cipher, kKey128, iv, blockSize));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kMiB));
}
BENCHMARK(BM_RijndaelDecrypt)->Arg(128)->Arg(256)->Unit(benchmark::kMicrosecond);

// Raw OpenSSL AES-128-CBC without padding, the yardstick for our 128-bit block. Run with
// OPENSSL_ia32cap="~0x200000200000000" to measure its software path instead of AES-NI.
void BM_OpenSslAes128Cbc(benchmark::State& state) {
  const bool encrypt = state.range(0) != 0;
  const std::vector<uint8_t> in = Payload();
  std::vector<uint8_t> out(kMiB + 16);
  const std::vector<uint8_t> iv = KQ::Encrypter::GetIVForAES();
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  for (auto _ : state) {
    int n = 0;
    EVP_CipherInit_ex(ctx, EVP_aes_128_cbc(), nullptr, reinterpret_cast<const uint8_t*>(kKey128.data()), iv.data(),
                      encrypt ? 1 : 0);
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    EVP_CipherUpdate(ctx, out.data(), &n, in.data(), static_cast<int>(in.size()));
    benchmark::DoNotOptimize(out.data());
  }
  EVP_CIPHER_CTX_free(ctx);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kMiB));
  state.SetLabel(encrypt ? "encrypt" : "decrypt");
}
BENCHMARK(BM_OpenSslAes128Cbc)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// The AES flavour as callers use it (PKCS#7, result buffer of cipher-text length).
void BM_EncryptByAES(benchmark::State& state) {
  const std::vector<uint8_t> plain = Payload();
  const std::vector<uint8_t> iv = KQ::Encrypter::GetIVForAES();
  for (auto _ : state) benchmark::DoNotOptimize(KQ::Encrypter::EncryptByAES(plain, kKey128, iv));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kMiB));
}
BENCHMARK(BM_EncryptByAES)->Unit(benchmark::kMicrosecond);

}  // namespace
