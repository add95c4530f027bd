#include "common/StringCipher.h"

#include <array>

#include "common/Errors.h"
#include "common/Rng.h"

namespace lq {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

// Value of a hex digit (either case), -1 for anything else.
constexpr std::array<int8_t, 256> MakeHexValues() {
  std::array<int8_t, 256> t{};
  for (auto& v : t) v = -1;
  for (int c = '0'; c <= '9'; ++c) t[c] = static_cast<int8_t>(c - '0');
  for (int c = 'A'; c <= 'F'; ++c) t[c] = static_cast<int8_t>(c - 'A' + 10);
  for (int c = 'a'; c <= 'f'; ++c) t[c] = static_cast<int8_t>(c - 'a' + 10);
  return t;
}
constexpr std::array<int8_t, 256> kHexValues = MakeHexValues();

std::string_view EffectiveKey(std::string_view key) {
  return key.empty() ? std::string_view(TStringCipher::kDefaultKey) : key;
}

// A pair of (up to) two characters read as "$" + pair by the general integer
// conversion: only hex digits pass, and the error names the pair as that
// conversion would.
int HexPair(std::string_view text, size_t pos) {
  const std::string_view pair = pos < text.size() ? text.substr(pos, 2) : std::string_view();
  int value = 0;
  bool ok = !pair.empty();
  for (char ch : pair) {
    const int d = kHexValues[static_cast<unsigned char>(ch)];
    if (d < 0) {
      ok = false;
      break;
    }
    value = value * 16 + d;
  }
  if (!ok) throw EConvertError(MsgNoInteger("$" + std::string(pair)));
  return value;
}

}  // namespace

void TStringCipher::EncryptAppend(std::string& out, std::string_view plain, std::string_view key,
                                  uint8_t firstByte) {
  const std::string_view k = EffectiveKey(key);
  const size_t start = out.size();
  out.resize(start + 2 + 2 * plain.size());
  char* p = out.data() + start;
  unsigned prev = firstByte;
  *p++ = kHexDigits[prev >> 4];
  *p++ = kHexDigits[prev & 15];
  size_t j = 0;
  for (char ch : plain) {
    // Modulus 255, not 256: stored files depend on it. The sum is at most
    // 510 and is reduced once: 255 + 255 stays 255, since a reduction to 0
    // would decrypt as 0 and lose a plain 255 after a cipher byte 255.
    unsigned sum = prev + static_cast<unsigned char>(ch);
    if (sum >= 255) sum -= 255;
    const unsigned t = sum ^ static_cast<unsigned char>(k[j]);
    if (++j == k.size()) j = 0;
    *p++ = kHexDigits[t >> 4];
    *p++ = kHexDigits[t & 15];
    prev = t;
  }
}

void TStringCipher::DecryptAppend(std::string& out, std::string_view cipher, std::string_view key) {
  const std::string_view k = EffectiveKey(key);
  const size_t size = cipher.size();
  int prev = HexPair(cipher, 0);
  // Pairs start at 2, 4, ... and the loop goes on while two more characters
  // follow; at least one pair is read, so a text of two characters fails and
  // a lone third character is read as a pair of its own.
  const size_t pairs = size >= 4 ? (size - 2) / 2 : 1;
  const size_t start = out.size();
  out.resize(start + pairs);
  char* dst = out.data() + start;
  size_t j = 0;
  for (size_t i = 0, pos = 2; i < pairs; ++i, pos += 2) {
    int c;
    if (pos + 1 < size) {
      const int hi = kHexValues[static_cast<unsigned char>(cipher[pos])];
      const int lo = kHexValues[static_cast<unsigned char>(cipher[pos + 1])];
      c = (hi | lo) < 0 ? HexPair(cipher, pos) : hi * 16 + lo;  // HexPair throws
    } else {
      c = HexPair(cipher, pos);
    }
    const int d = c ^ static_cast<unsigned char>(k[j]);
    if (++j == k.size()) j = 0;
    // Strict comparison: d == prev gives 255, so a plain 0 comes back as 255.
    dst[i] = static_cast<char>(prev < d ? d - prev : d + 255 - prev);
    prev = c;
  }
}

std::string TStringCipher::Encrypt(const std::string& plain, const std::string& key, uint8_t firstByte) {
  std::string out;
  EncryptAppend(out, plain, key, firstByte);
  return out;
}

std::string TStringCipher::Decrypt(const std::string& cipher, const std::string& key) {
  std::string out;
  out.reserve(cipher.size() / 2);
  DecryptAppend(out, cipher, key);
  return out;
}

void TStringCipher::Execute(platform::Clock& clock) {
  if (Input.empty()) {
    Output.clear();
    return;
  }
  if (Action == atEncryption) {
    Rng& rng = ProgramRng();
    rng.SeedFromClock(clock);
    Output = Encrypt(Input, Key, static_cast<uint8_t>(rng.Draw(256)));
  } else {
    Output = Decrypt(Input, Key);  // a conversion error leaves Output as it was
  }
}

}  // namespace lq
