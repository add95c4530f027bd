#include "common/StringCipher.h"

#include <array>
#include <cstring>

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

// Walks the key byte by byte, from its start again after its end.
class KeyWalk {
 public:
  explicit KeyWalk(std::string_view key)
      : b_(reinterpret_cast<const unsigned char*>(key.data())), n_(key.size()) {}
  unsigned Next() {
    const unsigned v = b_[j_];
    if (++j_ == n_) j_ = 0;
    return v;
  }

 private:
  const unsigned char* b_;
  size_t n_;
  size_t j_ = 0;
};

// The plain byte of cipher value `c` under key byte `k`, after cipher value
// `prev`. Strict comparison: d == prev gives 255, so a plain 0 comes back as
// 255.
char PlainByte(int c, unsigned k, int prev) {
  int plain = (c ^ static_cast<int>(k)) - prev;
  if (plain <= 0) plain += 255;
  return static_cast<char>(plain);
}

// "00" .. "FF": one table look-up per enciphered byte.
struct HexPairs {
  char pair[256][2];
};
constexpr HexPairs MakeHexPairs() {
  HexPairs t{};
  for (int v = 0; v < 256; ++v) {
    t.pair[v][0] = kHexDigits[v >> 4];
    t.pair[v][1] = kHexDigits[v & 15];
  }
  return t;
}
constexpr HexPairs kHexPairs = MakeHexPairs();

}  // namespace

char* TStringCipher::EncryptTo(char* dst, std::string_view plain, std::string_view key, uint8_t firstByte) {
  KeyWalk k(EffectiveKey(key));
  unsigned prev = firstByte;
  std::memcpy(dst, kHexPairs.pair[prev], 2);
  dst += 2;
  for (char ch : plain) {
    // Modulus 255, not 256: stored files depend on it. The sum is at most
    // 510 and is reduced once: 255 + 255 stays 255, since a reduction to 0
    // would decrypt as 0 and lose a plain 255 after a cipher byte 255.
    unsigned sum = prev + static_cast<unsigned char>(ch);
    if (sum >= 255) sum -= 255;
    const unsigned t = sum ^ k.Next();
    std::memcpy(dst, kHexPairs.pair[t], 2);
    dst += 2;
    prev = t;
  }
  return dst;
}

void TStringCipher::EncryptAppend(std::string& out, std::string_view plain, std::string_view key,
                                  uint8_t firstByte) {
  const size_t start = out.size();
  out.resize(start + 2 + 2 * plain.size());
  EncryptTo(out.data() + start, plain, key, firstByte);
}

size_t TStringCipher::DecryptTo(char* dst, std::string_view cipher, std::string_view key) {
  const std::string_view k = EffectiveKey(key);
  const size_t size = cipher.size();
  int prev;
  if (size >= 2 && (kHexValues[static_cast<unsigned char>(cipher[0])] |
                    kHexValues[static_cast<unsigned char>(cipher[1])]) >= 0)
    prev = kHexValues[static_cast<unsigned char>(cipher[0])] * 16 + kHexValues[static_cast<unsigned char>(cipher[1])];
  else
    prev = HexPair(cipher, 0);  // throws, or reads a pair of one character
  // Pairs start at 2, 4, ... and the loop goes on while two more characters
  // follow; at least one pair is read, so a text of two characters fails and
  // a lone third character is read as a pair of its own. From four
  // characters on every pair read is whole.
  const size_t pairs = DecryptedSize(size);
  const auto* src = reinterpret_cast<const unsigned char*>(cipher.data());
  KeyWalk walk(k);
  if (size >= 4) {
    // A bad digit anywhere makes `bad` negative; the slow loop below then
    // finds the first one and throws with its pair.
    int bad = 0;
    for (size_t i = 0; i < pairs; ++i) {
      const int hi = kHexValues[src[2 + 2 * i]];
      const int lo = kHexValues[src[3 + 2 * i]];
      bad |= hi | lo;
      const int c = hi * 16 + lo;
      dst[i] = PlainByte(c, walk.Next(), prev);
      prev = c;
    }
    if (bad >= 0) return pairs;
    for (size_t pos = 2; pos < 2 + 2 * pairs; pos += 2) HexPair(cipher, pos);  // throws
    return pairs;
  }
  for (size_t i = 0, pos = 2; i < pairs; ++i, pos += 2) {
    const int c = HexPair(cipher, pos);  // a pair of one character, or throws
    dst[i] = PlainByte(c, walk.Next(), prev);
    prev = c;
  }
  return pairs;
}

const char* TStringCipher::DecryptLine(const char* p, const char* end, std::string_view key, char* dst, size_t cap,
                                       size_t& n) {
  const auto* src = reinterpret_cast<const unsigned char*>(p);
  const auto* stop = reinterpret_cast<const unsigned char*>(end);
  if (stop - src < 4) return nullptr;
  const int h0 = kHexValues[src[0]], l0 = kHexValues[src[1]];
  if ((h0 | l0) < 0) return nullptr;
  int prev = h0 * 16 + l0;
  src += 2;
  KeyWalk k(EffectiveKey(key));
  size_t i = 0;
  while (stop - src >= 2) {
    const int hi = kHexValues[src[0]], lo = kHexValues[src[1]];
    if ((hi | lo) < 0) break;
    if (i == cap) return nullptr;
    const int c = hi * 16 + lo;
    dst[i++] = PlainByte(c, k.Next(), prev);
    prev = c;
    src += 2;
  }
  if (i == 0) return nullptr;
  // The line must end right here: CR LF, LF, a CR at the very end, or the end.
  if (src != stop && *src == '\r') ++src;
  if (src != stop) {
    if (*src != '\n') return nullptr;
    ++src;
  }
  n = i;
  return reinterpret_cast<const char*>(src);
}

void TStringCipher::DecryptAppend(std::string& out, std::string_view cipher, std::string_view key) {
  const size_t start = out.size();
  out.resize(start + DecryptedSize(cipher.size()));
  try {
    DecryptTo(out.data() + start, cipher, key);
  } catch (...) {
    out.resize(start);
    throw;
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
