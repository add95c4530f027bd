#pragma once
// Keyed text-to-hex cipher used for every cell of a grid file.
#include <cstdint>
#include <string>
#include <string_view>

namespace lq {

namespace platform {
class Clock;
}

enum TAction { atEncryption = 0, atDecryption = 1 };

class TStringCipher {
 public:
  // Texts are Windows-1252 bytes.
  std::string Key;
  std::string Input;
  std::string Output;
  TAction Action = atEncryption;

  // Output := transformation of Input (empty Input gives empty Output).
  // Encryption re-seeds the program generator from `clock` and draws the
  // first byte. Decryption of a text that is not hex (or shorter than 3
  // characters) throws EConvertError and leaves Output unchanged.
  void Execute(platform::Clock& clock);

  // The deterministic cores, for callers that pick the first byte themselves.
  // An empty key means the default key.
  static std::string Encrypt(const std::string& plain, const std::string& key, uint8_t firstByte);
  static std::string Decrypt(const std::string& cipher, const std::string& key);  // throws EConvertError

  // Same, appending to `out` without temporaries (grid files run these once
  // per cell). On a conversion error `out` may hold part of the text.
  static void EncryptAppend(std::string& out, std::string_view plain, std::string_view key,
                            uint8_t firstByte);
  static void DecryptAppend(std::string& out, std::string_view cipher, std::string_view key);

  // The same into a buffer the caller sized: EncryptTo writes
  // 2 + 2 * plain.size() characters and returns the end, DecryptTo writes
  // DecryptedSize(cipher.size()) characters and returns their count.
  static char* EncryptTo(char* dst, std::string_view plain, std::string_view key, uint8_t firstByte);
  static size_t DecryptTo(char* dst, std::string_view cipher, std::string_view key);
  // A grid file's usual line, at `p` (data up to `end`): four or more hex
  // digits in whole pairs, then CR LF, LF or the end of the data. Writes the
  // plain text (at most `cap` characters) to `dst`, its size to `n`, and
  // returns where the next line starts; nullptr for any other line, which
  // the general path then reads (and rejects where it must).
  static const char* DecryptLine(const char* p, const char* end, std::string_view key, char* dst, size_t cap,
                                 size_t& n);
  static constexpr size_t DecryptedSize(size_t cipherSize) { return cipherSize >= 4 ? (cipherSize - 2) / 2 : 1; }

  static constexpr const char* kDefaultKey = "Vod Hum";
};

}  // namespace lq
