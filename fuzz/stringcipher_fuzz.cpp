// String cipher: decryption of any text with any key, and the round trip.
//
// Input: byte 0 is the key length (mod 17, 0 = default key), byte 1 the first
// cipher byte for the round trip, then the key, then the text.
//
// Properties: Decrypt either gives one plain byte per hex pair or throws
// EConvertError; Encrypt gives 2 + 2n upper-case hex digits; every plain byte
// 1..255 comes back unchanged through Encrypt and Decrypt (0 comes back as
// 255, or as 0 after a cipher byte 255); lower-case hex reads as upper case;
// Execute keeps Output on a failed decryption.
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/Errors.h"
#include "common/StringCipher.h"
#include "fuzz/FuzzSupport.h"

using lq::TStringCipher;
using lq::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto& fake = lq::fuzz::BeginInput();
  lq::fuzz::Reader in(data, size);
  const size_t keyLength = in.Byte() % 17;
  const uint8_t firstByte = in.Byte();
  const std::string key(in.Take(keyLength));
  const std::string text(in.Rest());

  // Any text as cipher text.
  try {
    const std::string plain = TStringCipher::Decrypt(text, key);
    const size_t pairs = text.size() >= 4 ? (text.size() - 2) / 2 : 1;
    Check(plain.size() == pairs, "decrypted length");
  } catch (const lq::EConvertError&) {
  }

  // Execute: a failed decryption leaves Output as it was.
  TStringCipher cipher;
  cipher.Key = key;
  cipher.Action = lq::atDecryption;
  cipher.Input = text;
  cipher.Output = "old";
  try {
    cipher.Execute(fake.clock);
  } catch (const lq::EConvertError&) {
    Check(cipher.Output == "old", "Output changed by a failed decryption");
  }

  // Any text as plain text.
  const std::string hex = TStringCipher::Encrypt(text, key, firstByte);
  Check(hex.size() == 2 + 2 * text.size(), "encrypted length");
  Check(hex.find_first_not_of("0123456789ABCDEF") == std::string::npos, "encrypted text is not hex");
  if (!text.empty()) {
    Check(lq::fuzz::CipherRoundTripMatches(text, TStringCipher::Decrypt(hex, key)), "round trip changed the text");
    // Stored files may carry lower-case hex.
    std::string lower = hex;
    for (char& c : lower)
      if (c >= 'A' && c <= 'F') c = static_cast<char>(c + 32);
    Check(TStringCipher::Decrypt(lower, key) == TStringCipher::Decrypt(hex, key), "lower-case hex reads differently");
  }

  // Execute both ways, with the generator's first byte.
  cipher.Action = lq::atEncryption;
  cipher.Input = text;
  cipher.Execute(fake.clock);
  if (text.empty()) {
    Check(cipher.Output.empty(), "empty input gives output");
  } else {
    cipher.Action = lq::atDecryption;
    cipher.Input = cipher.Output;
    cipher.Execute(fake.clock);
    Check(lq::fuzz::CipherRoundTripMatches(text, cipher.Output), "Execute round trip changed the text");
  }
  return 0;
}
