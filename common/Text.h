#pragma once
// Texts in the core are Windows-1252 bytes held in std::string. These helpers
// are the only bridge to UTF-8 (source literals, command line) and QString
// (widgets, in Text_qt.h).
#include <string>
#include <string_view>

namespace lq {

// UTF-8 -> Windows-1252. A character the code page cannot hold, or a
// malformed UTF-8 sequence, becomes '?'.
std::string Utf8ToCp1252(std::string_view utf8);

// Same, but reports whether every character fitted.
bool Utf8ToCp1252Exact(std::string_view utf8, std::string& out);

// Windows-1252 -> UTF-8. The five bytes the code page leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 controls of the same value, so
// every byte 0..255 survives a round trip.
std::string Cp1252ToUtf8(std::string_view cp1252);

// One character of UTF-8 text at byte i (i < size): its code point, with
// `len` its length in bytes. A malformed, overlong or cut-off sequence, a
// surrogate or a value beyond U+10FFFF gives U+FFFD with len 1.
char32_t DecodeUtf8(std::string_view utf8, size_t i, size_t& len);
// Appends the UTF-8 form of a code point.
void AppendUtf8(std::string& out, char32_t cp);
// "U+221A": the code point of the first character of `utf8`. Messages
// name a character Windows-1252 cannot hold this way, since their message
// boxes show Windows-1252 only.
std::string UnicodeName(std::string_view utf8);

// Unicode code point of one Windows-1252 byte.
char32_t Cp1252ToUnicode(unsigned char b);
// Windows-1252 byte of a code point, or -1 when the code page has none.
int UnicodeToCp1252(char32_t cp);

// Bytes of a plain text file as Windows-1252. Text editors today often save
// UTF-8: a file that starts with the UTF-8 byte order mark, or that is
// well-formed UTF-8 with at least one multi-byte character, is converted
// (the mark dropped); anything else already is Windows-1252 and stays as it
// is. Windows-1252 text with umlauts is practically never well-formed UTF-8.
std::string TextFileToCp1252(std::string_view bytes);

// Short form for German literals in the source: W("Fehler für Ä") gives the
// Windows-1252 bytes.
inline std::string W(std::string_view utf8) { return Utf8ToCp1252(utf8); }

// ASCII-only case folding (a-z / A-Z); umlauts stay as they are.
std::string AsciiUpper(std::string_view s);
std::string AsciiLower(std::string_view s);

}  // namespace lq
