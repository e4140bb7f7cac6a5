// Byte helpers, gzip and the 128-bit hash over zlib and OpenSSL.
#include <openssl/evp.h>
#include <zlib.h>

#include <cstring>

#include "engine/data/bytes.h"
#include "engine/data/gzip.h"
#include "engine/data/hash128.h"

namespace engine {

ByteView AsBytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

std::string ToLowerHex(ByteView bytes) {
  static const char* kDigits = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (auto b : bytes) {
    out += kDigits[b >> 4];
    out += kDigits[b & 15];
  }
  return out;
}

Result<Bytes> GzipCompress(ByteView data, const GzipOptions& options) {
  z_stream z{};
  if (deflateInit2(&z, options.level, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    return Error{"gzip: cannot start"};
  gz_header header{};
  header.time = options.mtime;
  header.os = options.os;
  deflateSetHeader(&z, &header);
  Bytes out(deflateBound(&z, data.size()) + 32);
  z.next_in = const_cast<Bytef*>(data.data());
  z.avail_in = static_cast<uInt>(data.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  int rc = deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  if (rc != Z_STREAM_END) return Error{"gzip: compression failed"};
  return out;
}

Result<Bytes> GzipDecompress(ByteView data, std::size_t maxOutput) {
  if (data.size() < 18 || data[0] != 0x1f || data[1] != 0x8b) return Error{"not a gzip stream"};
  Bytes out;
  std::size_t pos = 0;
  std::uint8_t buf[16384];
  while (pos < data.size()) {
    z_stream z{};
    if (inflateInit2(&z, 15 + 16) != Z_OK) return Error{"gzip: cannot start"};
    z.next_in = const_cast<Bytef*>(data.data() + pos);
    z.avail_in = static_cast<uInt>(data.size() - pos);
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
      z.next_out = buf;
      z.avail_out = sizeof buf;
      rc = inflate(&z, Z_NO_FLUSH);
      if (rc != Z_OK && rc != Z_STREAM_END) {
        inflateEnd(&z);
        return Error{"gzip: corrupt or cut short"};
      }
      std::size_t got = sizeof buf - z.avail_out;
      if (out.size() + got > maxOutput) {
        inflateEnd(&z);
        return Error{"output larger than " + std::to_string(maxOutput) + " bytes"};
      }
      out.insert(out.end(), buf, buf + got);
      if (rc == Z_OK && got == 0 && z.avail_in == 0) {
        inflateEnd(&z);
        return Error{"gzip: cut short"};
      }
    }
    pos = data.size() - z.avail_in;
    inflateEnd(&z);
  }
  return out;
}

Hash128 Hash128::OfBytes(ByteView bytes) {
  std::array<std::uint8_t, 16> d{};
  unsigned int len = 16;
  EVP_Digest(bytes.data(), bytes.size(), d.data(), &len, EVP_md5(), nullptr);
  return FromBytes(d);
}
Hash128 Hash128::OfText(std::string_view text) { return OfBytes(AsBytes(text)); }

Result<Hash128> Hash128::Parse(std::string_view text) {
  if (text.size() != 32) return Error{"a hash is 32 hex digits"};
  std::array<std::uint8_t, 16> d{};
  for (std::size_t i = 0; i < 32; ++i) {
    char c = text[i];
    int v = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    if (v < 0) return Error{"a hash is 32 hex digits"};
    d[i / 2] = static_cast<std::uint8_t>(d[i / 2] | (i % 2 ? v : v << 4));
  }
  return FromBytes(d);
}
std::string Hash128::ToString() const { return ToLowerHex(bytes_); }
bool Hash128::IsZero() const {
  for (auto b : bytes_)
    if (b) return false;
  return true;
}
Hash128 Hash128::FromBytes(const std::array<std::uint8_t, 16>& bytes) {
  Hash128 h;
  h.bytes_ = bytes;
  return h;
}

}  // namespace engine
