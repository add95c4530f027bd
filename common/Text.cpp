/*
 * Converts text between Windows-1252 bytes, Unicode code points and UTF-8, with the kHigh table as
 * the single mapping for 0x80..0x9F in both directions. DecodeUtf8 validates one sequence at a
 * time, and the converters and the UTF-8 sniffer are built on it. TextFileToCp1252 decides per
 * file whether its bytes are converted or kept.
 */
#include "common/Text.h"

#include <cstdio>

namespace lq {
namespace {
// Code points of 0x80..0x9F; 0 marks the five bytes the code page leaves
// undefined (they map to the C1 control of the same value).
constexpr char32_t kHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

}  // namespace

// The length follows the code point's range; for example U+20AC becomes E2 82 AC: 0x20AC >> 12 =
// 2, (0x20AC >> 6) & 0x3F = 0x02, 0x20AC & 0x3F = 0x2C.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

char32_t DecodeUtf8(std::string_view s, size_t i, size_t& len) {
  const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = b(i);
  len = 1;
  if (c < 0x80) return c;
  int follow = 0;
  char32_t cp = 0;
  char32_t min = 0;
  if ((c & 0xE0) == 0xC0) {
    follow = 1;
    cp = c & 0x1F;
    min = 0x80;
  } else if ((c & 0xF0) == 0xE0) {
    follow = 2;
    cp = c & 0x0F;
    min = 0x800;
  } else if ((c & 0xF8) == 0xF0) {
    follow = 3;
    cp = c & 0x07;
    min = 0x10000;
  } else {
    return 0xFFFD;
  }
  // The last follow byte sits at i + follow, so it must be below the size; for example a
  // three-byte lead at i = 0 needs a size of at least 3.
  if (i + follow >= s.size()) return 0xFFFD;
  for (int k = 1; k <= follow; ++k) {
    if ((b(i + k) & 0xC0) != 0x80) return 0xFFFD;
    cp = (cp << 6) | (b(i + k) & 0x3F);
  }
  // Rejects overlong forms: for example C0 80 yields cp 0, below min 0x80.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0xFFFD;
  len = static_cast<size_t>(follow) + 1;
  return cp;
}

std::string UnicodeName(std::string_view utf8) {
  size_t len = 0;
  // Empty text and a malformed first character both name U+FFFD.
  const char32_t cp = utf8.empty() ? U'\uFFFD' : DecodeUtf8(utf8, 0, len);
  char buf[16];
  std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(cp));
  return buf;
}

char32_t Cp1252ToUnicode(unsigned char b) {
  if (b >= 0x80 && b < 0xA0) {
    char32_t cp = kHigh[b - 0x80];
    // A zero entry returns the byte itself, the C1 control of that value.
    return cp ? cp : b;
  }
  return b;
}

int UnicodeToCp1252(char32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
  for (int i = 0; i < 32; ++i) {
    // Applies the same zero-to-C1 substitution as Cp1252ToUnicode, so U+0081 maps back to 0x81 and
    // every byte survives.
    char32_t m = kHigh[i] ? kHigh[i] : static_cast<char32_t>(0x80 + i);
    if (m == cp) return 0x80 + i;
  }
  return -1;
}

bool Utf8ToCp1252Exact(std::string_view s, std::string& out) {
  out.clear();
  out.reserve(s.size());
  bool exact = true;
  for (size_t i = 0; i < s.size();) {
    size_t len = 1;
    const int b = UnicodeToCp1252(DecodeUtf8(s, i, len));
    if (b < 0) {
      out += '?';
      exact = false;
    } else {
      out += static_cast<char>(b);
    }
    // A malformed sequence advances by one byte, so each bad byte becomes its own '?'.
    i += len;
  }
  return exact;
}

std::string Utf8ToCp1252(std::string_view s) {
  std::string out;
  Utf8ToCp1252Exact(s, out);
  return out;
}

std::string Cp1252ToUtf8(std::string_view s) {
  std::string out;
  out.reserve(s.size() + s.size() / 4);
  for (char ch : s) AppendUtf8(out, Cp1252ToUnicode(static_cast<unsigned char>(ch)));
  return out;
}

namespace {

// Well-formed UTF-8 with at least one multi-byte sequence. U+FFFD takes
// three bytes, so a one-byte U+FFFD marks a malformed sequence.
bool LooksLikeUtf8(std::string_view s) {
  bool multi = false;
  for (size_t i = 0; i < s.size();) {
    size_t len = 1;
    // A real U+FFFD is three bytes long (EF BF BD), so only a length of 1 marks a malformed
    // sequence.
    if (DecodeUtf8(s, i, len) == 0xFFFD && len == 1) return false;
    multi = multi || len > 1;
    i += len;
  }
  // Pure ASCII gives false; TextFileToCp1252 then keeps the bytes, which are the same in both
  // encodings.
  return multi;
}

}  // namespace

std::string TextFileToCp1252(std::string_view bytes) {
  // After the mark the text is converted even if malformed; bad bytes become '?'.
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") return Utf8ToCp1252(bytes.substr(3));
  if (LooksLikeUtf8(bytes)) return Utf8ToCp1252(bytes);
  return std::string(bytes);
}

std::string AsciiUpper(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return r;
}

std::string AsciiLower(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return r;
}

}  // namespace lq
