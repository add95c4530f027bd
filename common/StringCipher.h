#pragma once
// Keyed text-to-hex cipher used for every cell of a grid file.
#include <cstdint>
#include <string>

namespace lq {

enum TAction { atEncryption = 0, atDecryption = 1 };

class TStringCipher {
 public:
  // Texts are Windows-1252 bytes.
  std::string Key;
  std::string Input;
  std::string Output;
  TAction Action = atEncryption;

  // Output := transformation of Input (empty Input gives empty Output).
  // Encryption re-seeds the program generator from the clock and draws the
  // first byte. Decryption of a text that is not hex (or shorter than 3
  // characters) throws EConvertError and leaves Output unchanged.
  void Execute();

  // The deterministic cores, for callers that pick the first byte themselves.
  static std::string Encrypt(const std::string& plain, const std::string& key, uint8_t firstByte);
  static std::string Decrypt(const std::string& cipher, const std::string& key);  // throws EConvertError

  static constexpr const char* kDefaultKey = "Vod Hum";
};

}  // namespace lq
