// Rijndael key schedule and rounds. The state is held as columns packed into 32-bit words with row 0
// in the top byte, and each full round uses one table that folds SubBytes and MixColumns together.
#include "framework/crypto/detail/rijndael.h"

#include <openssl/crypto.h>

#include <algorithm>
#include <bit>

#include "framework/crypto/crypto_errors.h"

namespace KQ::detail {
namespace {

// --- GF(2^8) with the Rijndael polynomial x^8 + x^4 + x^3 + x + 1 -------------------------------

constexpr uint8_t XTime(uint8_t x) { return static_cast<uint8_t>((x << 1) ^ ((x & 0x80) ? 0x1B : 0x00)); }

constexpr uint8_t Mul(uint8_t a, uint8_t b) {
  uint8_t product = 0;
  for (; b != 0; b >>= 1, a = XTime(a)) {
    if (b & 1) product ^= a;
  }
  return product;
}

// x^254 is the multiplicative inverse of x (and maps 0 to 0, as the S-box wants).
constexpr uint8_t Inverse(uint8_t x) {
  uint8_t result = 1;
  uint8_t square = x;
  for (unsigned e = 254; e != 0; e >>= 1, square = Mul(square, square)) {
    if (e & 1) result = Mul(result, square);
  }
  return result;
}

// --- Tables, built at compile time from the definitions rather than typed in ---------------------

struct Tables {
  std::array<uint8_t, 256> sbox{};
  std::array<uint8_t, 256> invSbox{};
  // enc[x] is MixColumns applied to a column holding S(x) in row 0: (2, 1, 1, 3) * S(x).
  // Rows 1..3 use the same word rotated right by 8, 16, 24 bits.
  std::array<uint32_t, 256> enc{};
  // dec[x] is InvMixColumns of a column holding S^-1(x) in row 0: (14, 9, 13, 11) * S^-1(x).
  std::array<uint32_t, 256> dec{};
};

constexpr uint32_t Word(uint8_t r0, uint8_t r1, uint8_t r2, uint8_t r3) {
  return (uint32_t{r0} << 24) | (uint32_t{r1} << 16) | (uint32_t{r2} << 8) | uint32_t{r3};
}

constexpr Tables MakeTables() {
  Tables t;
  for (unsigned x = 0; x < 256; ++x) {
    const uint8_t b = Inverse(static_cast<uint8_t>(x));
    // The affine step of the S-box: b ^ rotl(b,1) ^ rotl(b,2) ^ rotl(b,3) ^ rotl(b,4) ^ 0x63.
    const uint8_t s =
        static_cast<uint8_t>(b ^ std::rotl(b, 1) ^ std::rotl(b, 2) ^ std::rotl(b, 3) ^ std::rotl(b, 4) ^ 0x63);
    t.sbox[x] = s;
    t.invSbox[s] = static_cast<uint8_t>(x);
  }
  for (unsigned x = 0; x < 256; ++x) {
    const uint8_t s = t.sbox[x];
    t.enc[x] = Word(Mul(s, 2), s, s, Mul(s, 3));
    const uint8_t i = t.invSbox[x];
    t.dec[x] = Word(Mul(i, 14), Mul(i, 9), Mul(i, 13), Mul(i, 11));
  }
  return t;
}

constexpr Tables kTables = MakeTables();
static_assert(kTables.sbox[0x00] == 0x63 && kTables.sbox[0x53] == 0xED, "S-box disagrees with FIPS-197");

constexpr uint8_t Row(uint32_t column, unsigned row) { return static_cast<uint8_t>(column >> (24 - 8 * row)); }

uint32_t LoadColumn(const uint8_t* p) { return Word(p[0], p[1], p[2], p[3]); }

void StoreColumn(uint32_t w, uint8_t* p) {
  p[0] = Row(w, 0);
  p[1] = Row(w, 1);
  p[2] = Row(w, 2);
  p[3] = Row(w, 3);
}

uint32_t SubWord(uint32_t w) {
  return Word(kTables.sbox[Row(w, 0)], kTables.sbox[Row(w, 1)], kTables.sbox[Row(w, 2)], kTables.sbox[Row(w, 3)]);
}

uint32_t InvMixColumn(uint32_t w) {
  const uint8_t a0 = Row(w, 0), a1 = Row(w, 1), a2 = Row(w, 2), a3 = Row(w, 3);
  return Word(
      Mul(a0, 14) ^ Mul(a1, 11) ^ Mul(a2, 13) ^ Mul(a3, 9), Mul(a0, 9) ^ Mul(a1, 14) ^ Mul(a2, 11) ^ Mul(a3, 13),
      Mul(a0, 13) ^ Mul(a1, 9) ^ Mul(a2, 14) ^ Mul(a3, 11), Mul(a0, 11) ^ Mul(a1, 13) ^ Mul(a2, 9) ^ Mul(a3, 14));
}

// ShiftRows moves row r left by Shift(Nb, r) columns; only the 256-bit block differs from AES.
constexpr size_t Shift(size_t nb, unsigned row) {
  constexpr size_t small[4] = {0, 1, 2, 3};
  constexpr size_t wide[4] = {0, 1, 3, 4};
  return nb == 8 ? wide[row] : small[row];
}

// --- Rounds, one instantiation per block length so the column loops unroll ----------------------

template <size_t Nb>
void EncryptWith(const uint32_t* rk, size_t rounds, const uint8_t* in, uint8_t* out) {
  constexpr size_t s1 = Shift(Nb, 1), s2 = Shift(Nb, 2), s3 = Shift(Nb, 3);
  std::array<uint32_t, Nb> s;
  std::array<uint32_t, Nb> t;
  for (size_t c = 0; c < Nb; ++c) s[c] = LoadColumn(in + 4 * c) ^ rk[c];

  for (size_t round = 1; round < rounds; ++round) {
    rk += Nb;
    // SubBytes, ShiftRows and MixColumns in one go: output column c gathers row r from column c + s_r.
    for (size_t c = 0; c < Nb; ++c) {
      t[c] = kTables.enc[Row(s[c], 0)] ^ std::rotr(kTables.enc[Row(s[(c + s1) % Nb], 1)], 8) ^
             std::rotr(kTables.enc[Row(s[(c + s2) % Nb], 2)], 16) ^
             std::rotr(kTables.enc[Row(s[(c + s3) % Nb], 3)], 24) ^ rk[c];
    }
    s = t;
  }

  // The last round has no MixColumns.
  rk += Nb;
  for (size_t c = 0; c < Nb; ++c) {
    const uint32_t w = Word(kTables.sbox[Row(s[c], 0)], kTables.sbox[Row(s[(c + s1) % Nb], 1)],
                            kTables.sbox[Row(s[(c + s2) % Nb], 2)], kTables.sbox[Row(s[(c + s3) % Nb], 3)]);
    StoreColumn(w ^ rk[c], out + 4 * c);
  }
}

// The equivalent inverse cipher (FIPS-197 5.3.5): same shape as encryption, with InvShiftRows
// taking row r from column c - s_r and round keys prepared by SetDecryptionKeys.
template <size_t Nb>
void DecryptWith(const uint32_t* rk, size_t rounds, const uint8_t* in, uint8_t* out) {
  constexpr size_t s1 = Nb - Shift(Nb, 1), s2 = Nb - Shift(Nb, 2), s3 = Nb - Shift(Nb, 3);
  std::array<uint32_t, Nb> s;
  std::array<uint32_t, Nb> t;
  for (size_t c = 0; c < Nb; ++c) s[c] = LoadColumn(in + 4 * c) ^ rk[c];

  for (size_t round = 1; round < rounds; ++round) {
    rk += Nb;
    for (size_t c = 0; c < Nb; ++c) {
      t[c] = kTables.dec[Row(s[c], 0)] ^ std::rotr(kTables.dec[Row(s[(c + s1) % Nb], 1)], 8) ^
             std::rotr(kTables.dec[Row(s[(c + s2) % Nb], 2)], 16) ^
             std::rotr(kTables.dec[Row(s[(c + s3) % Nb], 3)], 24) ^ rk[c];
    }
    s = t;
  }

  rk += Nb;
  for (size_t c = 0; c < Nb; ++c) {
    const uint32_t w = Word(kTables.invSbox[Row(s[c], 0)], kTables.invSbox[Row(s[(c + s1) % Nb], 1)],
                            kTables.invSbox[Row(s[(c + s2) % Nb], 2)], kTables.invSbox[Row(s[(c + s3) % Nb], 3)]);
    StoreColumn(w ^ rk[c], out + 4 * c);
  }
}

}  // namespace

Rijndael::Rijndael(std::span<const uint8_t> key, size_t blockBytes) {
  if (!IsValidLength(key.size())) throw CryptoArgumentError("key", "Rijndael key must be 16, 24 or 32 bytes");
  if (!IsValidLength(blockBytes)) throw CryptoArgumentError("blockBytes", "Rijndael block must be 16, 24 or 32 bytes");

  const size_t nk = key.size() / 4;
  nb_ = blockBytes / 4;
  nr_ = std::max(nk, nb_) + 6;
  const size_t words = nb_ * (nr_ + 1);

  // Key expansion: the first Nk words are the key; every later word is the word Nk back XOR the
  // previous word, which at each multiple of Nk is rotated, substituted and mixed with a round
  // constant. Keys longer than six words get an extra substitution half-way.
  for (size_t i = 0; i < nk; ++i) encKeys_[i] = LoadColumn(key.data() + 4 * i);
  uint8_t rcon = 0x01;  // x^(i/Nk - 1); small keys with wide blocks need more than AES's ten
  for (size_t i = nk; i < words; ++i) {
    uint32_t temp = encKeys_[i - 1];
    if (i % nk == 0) {
      temp = SubWord(std::rotl(temp, 8)) ^ (uint32_t{rcon} << 24);
      rcon = XTime(rcon);
    } else if (nk > 6 && i % nk == 4) {
      temp = SubWord(temp);
    }
    encKeys_[i] = encKeys_[i - nk] ^ temp;
  }

  // Decryption walks the round keys backwards; the inner ones pass through InvMixColumns so that
  // the decryption rounds can use the combined table like encryption does.
  for (size_t round = 0; round <= nr_; ++round) {
    for (size_t c = 0; c < nb_; ++c) {
      const uint32_t w = encKeys_[(nr_ - round) * nb_ + c];
      decKeys_[round * nb_ + c] = (round == 0 || round == nr_) ? w : InvMixColumn(w);
    }
  }
}

Rijndael::~Rijndael() {
  OPENSSL_cleanse(encKeys_.data(), sizeof(encKeys_));
  OPENSSL_cleanse(decKeys_.data(), sizeof(decKeys_));
}

void Rijndael::EncryptBlock(const uint8_t* in, uint8_t* out) const noexcept {
  switch (nb_) {
    case 4:
      EncryptWith<4>(encKeys_.data(), nr_, in, out);
      break;
    case 6:
      EncryptWith<6>(encKeys_.data(), nr_, in, out);
      break;
    default:
      EncryptWith<8>(encKeys_.data(), nr_, in, out);
      break;
  }
}

void Rijndael::DecryptBlock(const uint8_t* in, uint8_t* out) const noexcept {
  switch (nb_) {
    case 4:
      DecryptWith<4>(decKeys_.data(), nr_, in, out);
      break;
    case 6:
      DecryptWith<6>(decKeys_.data(), nr_, in, out);
      break;
    default:
      DecryptWith<8>(decKeys_.data(), nr_, in, out);
      break;
  }
}

}  // namespace KQ::detail
