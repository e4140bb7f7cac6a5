// Decoding pictures from bytes: PNG and JPEG, the size cap, and bytes that must not decode.
#include "engine/render/image_bytes.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "tests/support/temp_dir.h"

namespace engine {
namespace {

// Pictures are encoded with SDL, saved to a temporary file and read back as bytes, and those bytes
// go to DecodeImageBytes. Two helpers overwrite the size fields of an encoded PNG or JPEG, so a
// tiny input can claim a huge or zero size. The tests then compare pixels, exactly for PNG and
// loosely for JPEG, and look at the error text when a side is over the cap or the bytes do not
// decode.
enum class Format { kPng, kJpeg, kBmp };

/// Encodes a width x height picture whose pixel (x, y) is (x, y, 200, 255) with SDL_image.
Bytes Encode(int width, int height, Format format) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  EXPECT_NE(s, nullptr);
  // The pitch is in bytes, so it is divided by 4 to step in 32-bit pixels: with a pitch of 12,
  // pixel (2, 1) is at 12 / 4 + 2 = 5. The modulo keeps wide pictures such as 5000 x 1 within one
  // byte per channel.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x] = SDL_MapRGBA(s->format, x % 256, y % 256, 200, 255);
  testing_support::TempDir dir;
  const std::string path = (dir.path() / "picture").string();
  // The result is kept in rc so that the surface can be freed before the check; all three savers
  // return 0 on success.
  const int rc = format == Format::kPng    ? IMG_SavePNG(s, path.c_str())
                 : format == Format::kJpeg ? IMG_SaveJPG(s, path.c_str(), 95)
                                           : SDL_SaveBMP(s, path.c_str());
  SDL_FreeSurface(s);
  EXPECT_EQ(rc, 0) << SDL_GetError();
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Writes the high byte first, as PNG stores its numbers: 100000 becomes 00 01 86 A0.
void PutBe32(Bytes& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
}

/// A PNG whose header claims width x height (its CRC redone, so only the size is a lie).
Bytes WithPngHeaderSize(Bytes png, std::uint32_t width, std::uint32_t height) {
  // An 8-byte signature, a 4-byte length and the 4-byte chunk type put the width at 16 and the
  // height at 20. The CRC at 29 must be computed after both writes, or it would cover the old
  // size.
  PutBe32(png, 16, width);
  PutBe32(png, 20, height);
  PutBe32(png, 29, static_cast<std::uint32_t>(crc32(0, png.data() + 12, 17)));  // over "IHDR" + 13 data bytes
  return png;
}

/// A JPEG whose frame header claims width x height.
Bytes WithJpegFrameSize(Bytes jpeg, unsigned width, unsigned height) {
  // The scan starts after the two-byte start marker, and its bound keeps i + 8 inside the buffer.
  // Marker, segment length and precision take five bytes, so the height comes first at i + 5 and
  // the width at i + 7; 60000 is stored as EA 60.
  for (std::size_t i = 2; i + 9 < jpeg.size(); ++i) {
    if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC2)) {
      jpeg[i + 5] = static_cast<std::uint8_t>(height >> 8);
      jpeg[i + 6] = static_cast<std::uint8_t>(height);
      jpeg[i + 7] = static_cast<std::uint8_t>(width >> 8);
      jpeg[i + 8] = static_cast<std::uint8_t>(width);
      return jpeg;
    }
  }
  ADD_FAILURE() << "no frame header";
  return jpeg;
}

TEST(DecodeImageBytes, PngGivesItsExactPixelsTopRowFirst) {
  auto r = DecodeImageBytes(Encode(3, 2, Format::kPng), "UI/Star");
  ASSERT_TRUE(r) << r.ErrorText();
  const Image& image = **r;
  EXPECT_EQ(image.width, 3);
  EXPECT_EQ(image.height, 2);
  EXPECT_EQ(image.name, "UI/Star");
  ASSERT_EQ(image.rgba.size(), 3u * 2 * 4);
  // Cuts out the four bytes of one pixel: (2, 1) starts at (1 * 3 + 2) * 4 = 20, the last pixel of
  // the 24 bytes.
  auto at = [&](int x, int y) {
    return Bytes(image.rgba.begin() + (y * 3 + x) * 4, image.rgba.begin() + (y * 3 + x) * 4 + 4);
  };
  EXPECT_EQ(at(0, 0), (Bytes{0, 0, 200, 255}));
  EXPECT_EQ(at(2, 1), (Bytes{2, 1, 200, 255}));
}

TEST(DecodeImageBytes, JpegDecodesNearItsColours) {
  auto r = DecodeImageBytes(Encode(16, 8, Format::kJpeg), "photo");
  ASSERT_TRUE(r) << r.ErrorText();
  EXPECT_EQ((*r)->width, 16);
  EXPECT_EQ((*r)->height, 8);
  EXPECT_NEAR((*r)->rgba[2], 200, 12) << "blue of the first pixel, within JPEG's loss";
  EXPECT_EQ((*r)->rgba[3], 255);
}

TEST(DecodeImageBytes, SidesOverTheCapAreRefused) {
  const struct {
    const char* what;
    Bytes bytes;
    int cap;
    bool ok;
  } cases[] = {
      {"5000 x 1 PNG, default cap", Encode(5000, 1, Format::kPng), 4096, false},
      {"1 x 300 PNG, cap 299", Encode(1, 300, Format::kPng), 299, false},
      {"4096 x 1 PNG: exactly the cap", Encode(4096, 1, Format::kPng), 4096, true},
      {"300 x 8 JPEG, cap 256", Encode(300, 8, Format::kJpeg), 256, false},
      // A few dozen bytes that would make the decoder take 40 GB of pixels: refused unallocated.
      {"PNG header claiming 100000 x 100000", WithPngHeaderSize(Encode(1, 1, Format::kPng), 100000, 100000), 4096,
       false},
      {"JPEG frame claiming 60000 x 60000", WithJpegFrameSize(Encode(8, 8, Format::kJpeg), 60000, 60000), 4096, false},
  };
  // The limit holds for either side alone, and a side equal to it passes. The message must name
  // the cap that was passed in, not just the default.
  for (const auto& c : cases) {
    auto r = DecodeImageBytes(c.bytes, "big", c.cap);
    EXPECT_EQ(r.IsOk(), c.ok) << c.what << ": " << r.ErrorText();
    if (!c.ok) {
      EXPECT_NE(r.ErrorText().find("over the limit of " + std::to_string(c.cap)), std::string::npos) << c.what;
    }
  }
}

TEST(DecodeImageBytes, BytesThatDoNotDecodeAreErrors) {
  const Bytes png = Encode(20, 20, Format::kPng);
  const Bytes jpeg = Encode(20, 20, Format::kJpeg);
  Bytes badCrc = png;
  // Byte 29 is the first of the header's CRC; flipping all its bits guarantees a mismatch while
  // the header data stays intact.
  badCrc[29] ^= 0xFF;
  const struct {
    const char* what;
    Bytes bytes;
  } cases[] = {
      {"empty", {}},
      {"text", Bytes{'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'}},
      {"a BMP: neither PNG nor JPEG", Encode(4, 4, Format::kBmp)},
      {"PNG signature only", Bytes(png.begin(), png.begin() + 8)},
      {"PNG cut in half", Bytes(png.begin(), png.begin() + png.size() / 2)},
      {"PNG with a bad header CRC", badCrc},
      {"JPEG markers only", Bytes(jpeg.begin(), jpeg.begin() + 20)},
      {"PNG header claiming 0 x 0", WithPngHeaderSize(Encode(1, 1, Format::kPng), 0, 0)},
  };
  for (const auto& c : cases) {
    auto r = DecodeImageBytes(c.bytes, "bad");
    EXPECT_FALSE(r) << c.what;
    if (!r) {
      // Searching backwards from position 0 can only match at the start, so this is a prefix test:
      // the error has to open with the picture's name.
      EXPECT_EQ(r.ErrorText().rfind("image 'bad': ", 0), 0u) << r.ErrorText();
    }
  }
}

}  // namespace
}  // namespace engine
