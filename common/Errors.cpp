/*
 * Builds the German runtime messages and converts text to numbers by hand. The Try functions
 * report success and write their output only when the whole text parses. StrToInt and StrToFloat
 * wrap them and throw EConvertError with the matching message.
 */
#include "common/Errors.h"

#include <charconv>
#include <cmath>
#include <cstdint>

#include "common/Text.h"

namespace lq {

std::string MsgNoInteger(const std::string& text) { return "'" + text + W("' ist kein gültiger Integerwert"); }
std::string MsgNoFloat(const std::string& text) { return "'" + text + W("' ist kein gültiger Gleitkommawert"); }
std::string MsgFileNotFound() { return "Datei nicht gefunden"; }
std::string MsgCannotCreate(const std::string& file) { return "Datei " + file + " kann nicht erstellt werden"; }

// Only leading blanks are skipped, so a trailing blank makes the text fail. The sign must come
// before the hex marker: "-$10" parses, but "$-10" does not.
bool TryStrToInt(const std::string& s, int& value) {
  size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  bool neg = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    neg = s[i] == '-';
    ++i;
  }
  int base = 10;
  if (i < s.size() && s[i] == '$') {
    base = 16;
    ++i;
  } else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  // An empty text, or a sign or hex marker with no digit after it, fails here.
  if (i >= s.size()) return false;
  int64_t v = 0;
  for (; i < s.size(); ++i) {
    char c = s[i];
    int d;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F') d = c - 'A' + 10;
    else return false;
    v = v * base + d;
    // Stopping once v passes 2^32 keeps the 64-bit accumulator from overflowing on long digit
    // strings; the exact range checks come after the loop.
    if (v > (int64_t{1} << 32)) return false;
  }
  if (base == 16) {
    // Hex literals give the 32-bit pattern ($FFFFFFFF is -1). A minus negates
    // the pattern with wrap-around, so "-$80000000" is -2147483648 and never
    // an overflow.
    if (v > 0xFFFFFFFFLL) return false;
    const uint32_t bits = static_cast<uint32_t>(v);
    value = static_cast<int32_t>(neg ? 0u - bits : bits);
    return true;
  }
  // "-2147483648" reaches INT32_MIN after negation and passes, while "2147483648" fails the range
  // check.
  if (neg) v = -v;
  if (v < INT32_MIN || v > INT32_MAX) return false;
  value = static_cast<int>(v);
  return true;
}

int StrToInt(const std::string& text) {
  int v = 0;
  if (!TryStrToInt(text, v)) throw EConvertError(MsgNoInteger(text));
  return v;
}

// Trims blanks on both ends, then copies only the accepted syntax into norm, with the separator
// replaced by '.'. For example, " -1,5e3 " becomes "-1.5e3", which is -1500.
bool TryStrToFloat(const std::string& s, long double& value, char sep) {
  size_t b = 0, e = s.size();
  while (b < e && s[b] == ' ') ++b;
  while (e > b && s[e - 1] == ' ') --e;
  if (b == e) return false;
  std::string norm;
  size_t i = b;
  if (s[i] == '+' || s[i] == '-') norm += s[i++];
  size_t digits = 0;
  while (i < e && s[i] >= '0' && s[i] <= '9') { norm += s[i++]; ++digits; }
  if (i < e && s[i] == sep) {
    norm += '.';
    ++i;
    while (i < e && s[i] >= '0' && s[i] <= '9') { norm += s[i++]; ++digits; }
  }
  // Digits on either side of the separator count, so ",5" gives 0.5, while "," or "+" alone fails.
  if (digits == 0) return false;
  if (i < e && (s[i] == 'e' || s[i] == 'E')) {
    norm += 'e';
    ++i;
    if (i < e && (s[i] == '+' || s[i] == '-')) norm += s[i++];
    size_t ed = 0;
    while (i < e && s[i] >= '0' && s[i] <= '9') { norm += s[i++]; ++ed; }
    if (ed == 0) return false;
  }
  if (i != e) return false;
  // from_chars ignores the locale (Qt sets LC_ALL from the environment).
  long double v = 0;
  const char* first = norm.c_str();
  // from_chars does not accept a leading '+', so it is skipped here; a '-' is passed on.
  if (*first == '+') ++first;
  auto [end, ec] = std::from_chars(first, norm.c_str() + norm.size(), v);
  // Values out of range and non-finite results fail, as does any text that from_chars did not
  // consume to its end.
  if (ec != std::errc() || end != norm.c_str() + norm.size() || !std::isfinite(v)) return false;
  value = v;
  return true;
}

long double StrToFloat(const std::string& text, char sep) {
  long double v = 0;
  if (!TryStrToFloat(text, v, sep)) throw EConvertError(MsgNoFloat(text));
  return v;
}

}  // namespace lq
