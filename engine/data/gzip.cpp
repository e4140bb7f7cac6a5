// gzip over zlib's deflate/inflate with the gzip wrapper (window bits 15 + 16).
#include "engine/data/gzip.h"

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <string>

namespace engine {
namespace {

constexpr int kGzipWindowBits = 15 + 16;  // 32 KiB window, gzip header and trailer only (no zlib, no raw)
constexpr std::size_t kChunk = 64 * 1024;

// zlib counts in uInt; buffers over 4 GiB are fed in slices.
uInt Slice(std::size_t n) { return static_cast<uInt>(std::min<std::size_t>(n, UINT_MAX)); }

struct Deflater {
  z_stream s{};
  bool open = false;
  ~Deflater() {
    if (open) deflateEnd(&s);
  }
};

struct Inflater {
  z_stream s{};
  bool open = false;
  ~Inflater() {
    if (open) inflateEnd(&s);
  }
};

std::string ZlibText(const z_stream& s, int code) {
  if (s.msg) return s.msg;
  if (code == Z_MEM_ERROR) return "out of memory";
  return "zlib error " + std::to_string(code);
}

}  // namespace

Result<Bytes> GzipCompress(ByteView data, const GzipOptions& options) {
  if (options.level < -1 || options.level > 9)
    return Error{"gzip level " + std::to_string(options.level) + " is outside -1..9"};
  Deflater d;
  int rc = deflateInit2(&d.s, options.level, Z_DEFLATED, kGzipWindowBits, 8, Z_DEFAULT_STRATEGY);
  if (rc != Z_OK) return Error{"gzip: " + ZlibText(d.s, rc)};
  d.open = true;
  // zlib keeps a pointer to the header until it is written, which the first deflate call does.
  gz_header header{};
  header.time = options.mtime;
  header.os = options.os;
  rc = deflateSetHeader(&d.s, &header);
  if (rc != Z_OK) return Error{"gzip: " + ZlibText(d.s, rc)};

  Bytes out(deflateBound(&d.s, data.size()));
  std::size_t inUsed = 0;
  std::size_t outUsed = 0;
  for (;;) {
    d.s.next_in = const_cast<Bytef*>(data.data() + inUsed);
    d.s.avail_in = Slice(data.size() - inUsed);
    if (outUsed == out.size()) out.resize(out.size() + kChunk);
    d.s.next_out = out.data() + outUsed;
    d.s.avail_out = Slice(out.size() - outUsed);
    const uInt inBefore = d.s.avail_in;
    const uInt outBefore = d.s.avail_out;
    const bool last = inUsed + inBefore == data.size();
    rc = deflate(&d.s, last ? Z_FINISH : Z_NO_FLUSH);
    inUsed += inBefore - d.s.avail_in;
    outUsed += outBefore - d.s.avail_out;
    if (rc == Z_STREAM_END) break;
    if (rc != Z_OK && rc != Z_BUF_ERROR) return Error{"gzip: " + ZlibText(d.s, rc)};
  }
  out.resize(outUsed);
  return out;
}

Result<Bytes> GzipDecompress(ByteView data, std::size_t maxOutput) {
  Inflater f;
  int rc = inflateInit2(&f.s, kGzipWindowBits);
  if (rc != Z_OK) return Error{"gunzip: " + ZlibText(f.s, rc)};
  f.open = true;

  // Inflate into a small buffer and append, so a bomb costs at most maxOutput plus one chunk.
  Bytes out;
  Bytef buffer[kChunk];
  std::size_t inUsed = 0;
  for (;;) {
    f.s.next_in = const_cast<Bytef*>(data.data() + inUsed);
    f.s.avail_in = Slice(data.size() - inUsed);
    f.s.next_out = buffer;
    f.s.avail_out = sizeof buffer;
    const uInt inBefore = f.s.avail_in;
    rc = inflate(&f.s, Z_NO_FLUSH);
    inUsed += inBefore - f.s.avail_in;
    if (rc == Z_NEED_DICT) return Error{"not valid gzip data: a preset dictionary is required"};
    if (rc == Z_DATA_ERROR || rc == Z_MEM_ERROR || rc == Z_STREAM_ERROR)
      return Error{"not valid gzip data: " + ZlibText(f.s, rc)};
    const std::size_t produced = sizeof buffer - f.s.avail_out;
    if (produced > maxOutput - out.size()) return Error{"output larger than " + std::to_string(maxOutput) + " bytes"};
    out.insert(out.end(), buffer, buffer + produced);
    if (rc == Z_STREAM_END) {
      if (inUsed == data.size()) return out;
      // Another member follows (`cat a.gz b.gz`); whatever follows must itself be gzip.
      inflateReset(&f.s);
      continue;
    }
    // Room left for output yet all input used and no end: the stream stops before its trailer
    // (an empty input stops before its header).
    if (inUsed == data.size() && f.s.avail_out != 0) return Error{"gzip data cut short"};
  }
}

}  // namespace engine
