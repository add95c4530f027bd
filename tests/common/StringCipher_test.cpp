/*
 * Tests for TStringCipher, which turns a Windows-1252 text into upper-case hex. The hex starts
 * with a first byte, followed by one enciphered byte per plain byte, with the key repeating.
 * Decrypt reverses this with the same key. Execute reads Input, Key and Action and reseeds the
 * program generator from the clock for the first byte. It draws nothing on empty input and leaves
 * Output unchanged when a hex pair fails to convert.
 */
#include "common/StringCipher.h"

#include <gtest/gtest.h>

#include "common/Errors.h"
#include "common/Rng.h"
#include "common/Text.h"
#include "platform/fake/ScriptedDialogs.h"

namespace lq {
namespace {

// Bytes 1 to 255; 0 is left out because it comes back as 255.
std::string AllBytesFrom1() {
  std::string s;
  for (int b = 1; b < 256; ++b) s += static_cast<char>(b);
  return s;
}

// Lowers only A to F, which is enough to turn the expected hex into lowercase for Decrypt.
std::string ToLower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'F') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// first leads the cipher text as two hex digits, for example 0x5A gives "5A...".
struct Vector {
  std::string plain;  // Windows-1252
  std::string key;
  uint8_t first;
  std::string cipher;
};

const Vector kVectors[] = {
    {"abc", "pWqlbzeh", 0x5A, "5ACB79AD"},
    // Empty key: the built-in key; 0xF0 + 'a' passes 255, so decryption takes
    // the branch that adds 255.
    {"abc", "", 0xF0, "F0040908"},
    {W("Mäuse"), "pWqlbzeh", 0x7F, "7FBCF61DFC00"},
    // Row 0 of a task file as stored; longer than the key, which wraps.
    {W("Aufgaben-Datei für Programm Lernquelle von Tilko Marrwede"), "pWqlbzeh", 0x00,
     "0031F129FC3CE42FF553C053AB73A6A3622FF666DA2FE429F325C5420E38E73FC547EB20E02FEE6A8887A2B364AF66B4"
     "4C1C3EEE0D1DEE31FD13"},
};

TEST(StringCipher, FixedVectorsBothWays) {
  for (const auto& v : kVectors) {
    SCOPED_TRACE(Cp1252ToUtf8(v.plain));
    EXPECT_EQ(TStringCipher::Encrypt(v.plain, v.key, v.first), v.cipher);
    EXPECT_EQ(TStringCipher::Decrypt(v.cipher, v.key), v.plain);
    EXPECT_EQ(TStringCipher::Decrypt(ToLower(v.cipher), v.key), v.plain);  // lower-case hex too
  }
  // The default key is "Vod Hum", not the grid key.
  EXPECT_EQ(TStringCipher::Encrypt("abc", "Vod Hum", 0xF0), "F0040908");
}

TEST(StringCipher, ExecuteDrawsTheFirstByteFromTheReseededGenerator) {
  platform::FakePlatform fake;
  // 13·3600000 + 45·60000 + 7·1000 + 250 = 49507250, the time as milliseconds since midnight.
  fake.clock.now = {13, 45, 7, 250};  // seed 49507250, first draw 0x7F
  // Overwritten by the reseed, so the state check below shows that Execute reseeds and then draws
  // exactly once.
  ProgramRng().state = 12345;
  TStringCipher c;
  c.Key = "pWqlbzeh";
  c.Input = W("Mäuse");
  c.Execute(fake.clock);
  EXPECT_EQ(c.Output, "7FBCF61DFC00");
  Rng expected;
  expected.state = Rng::SeedFor(13, 45, 7, 250);
  expected.Step();
  EXPECT_EQ(ProgramRng().state, expected.state);

  // Decryption takes the first byte from the text itself, so the same key gives back the plain
  // text.
  c.Action = atDecryption;
  c.Input = c.Output;
  c.Execute(fake.clock);
  EXPECT_EQ(c.Output, W("Mäuse"));
}

TEST(StringCipher, EmptyInputGivesEmptyOutputAndDrawsNothing) {
  platform::FakePlatform fake;
  for (TAction a : {atEncryption, atDecryption}) {
    ProgramRng().state = 777;
    TStringCipher c;
    c.Action = a;
    // Output is set to "" even though it held text before.
    c.Output = "old";
    c.Execute(fake.clock);
    EXPECT_EQ(c.Output, "");
    EXPECT_EQ(ProgramRng().state, 777u);
  }
}

TEST(StringCipher, EveryByteSurvivesExceptZero) {
  const std::string all = AllBytesFrom1();
  for (const char* key : {"pWqlbzeh", "", "K", "\xFF\x01"}) {
    for (int first : {0, 1, 0x7F, 0xF0, 0xFF}) {
      const std::string c = TStringCipher::Encrypt(all, key, static_cast<uint8_t>(first));
      // One hex pair for the first byte and one per plain byte: 2 + 2·255 = 512 characters.
      ASSERT_EQ(c.size(), 2 + 2 * all.size());
      EXPECT_EQ(c.find_first_not_of("0123456789ABCDEF"), std::string::npos);
      EXPECT_EQ(TStringCipher::Decrypt(c, key), all) << key << " " << first;
    }
  }
  // A plain 0 comes back as 255: the decryption compares strictly.
  EXPECT_EQ(TStringCipher::Decrypt(TStringCipher::Encrypt(std::string("a\0b", 3), "pWqlbzeh", 9), "pWqlbzeh"),
            "a\xFF" "b");
}

TEST(StringCipher, WrongKeyGivesOtherTextWithoutError) {
  const std::string c = TStringCipher::Encrypt("x", "pWqlbzeh", 0x33);
  ASSERT_EQ(c.size(), 4u);
  EXPECT_EQ(c.substr(0, 2), "33");
  // The keys differ in their first byte, the only one a one-byte text uses.
  EXPECT_NE(TStringCipher::Decrypt(c, "qWqlbzeh"), "x");
  EXPECT_EQ(TStringCipher::Decrypt(c, "pXXXXXXX"), "x");  // only the first key byte was used
}

TEST(StringCipher, ReadsPairsAsTheLoopDoes) {
  // A third character alone is read as the first pair; later a single
  // trailing character is never read.
  EXPECT_EQ(TStringCipher::Decrypt("5AC", "pWqlbzeh").size(), 1u);
  EXPECT_EQ(TStringCipher::Decrypt("5ACB7", "pWqlbzeh"), "a");
  EXPECT_EQ(TStringCipher::Decrypt("5ACB79ADF", "pWqlbzeh"), "abc");
}

TEST(StringCipher, BadCipherTextThrowsTheIntegerErrorAndKeepsOutput) {
  platform::ManualClock clock;
  struct Case {
    std::string cipher;
    std::string message;  // UTF-8
  };
  // Each message shows '$' followed by the characters taken as a pair, so each pair goes through
  // integer conversion as '$' hex; "5A" leaves an empty pair after the first byte.
  const Case cases[] = {
      {"5A", "'$' ist kein gültiger Integerwert"},  // fewer than 3 characters
      {"5", "'$' ist kein gültiger Integerwert"},
      {"ZZ00", "'$ZZ' ist kein gültiger Integerwert"},
      {"5ACB7G", "'$7G' ist kein gültiger Integerwert"},
      {"5A 1", "'$ 1' ist kein gültiger Integerwert"},
      {"5A-1", "'$-1' ist kein gültiger Integerwert"},
      {"0x12", "'$0x' ist kein gültiger Integerwert"},
      {"5A\xE4" "1", "'$\xC3\xA4" "1' ist kein gültiger Integerwert"},
  };
  for (const auto& tc : cases) {
    TStringCipher c;
    c.Key = "pWqlbzeh";
    c.Action = atDecryption;
    c.Input = tc.cipher;
    c.Output = "previous";
    try {
      c.Execute(clock);
      ADD_FAILURE() << tc.cipher << " did not fail";
    } catch (const EConvertError& e) {
      EXPECT_EQ(Cp1252ToUtf8(e.what()), tc.message);
    }
    // The throw comes before Output is assigned, so the old value stays.
    EXPECT_EQ(c.Output, "previous");
  }
}

}  // namespace
}  // namespace lq
