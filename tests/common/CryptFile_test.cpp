/*
 * Tests TCryptFile, which enciphers Infile into Outfile under a password of at most four bytes and
 * an integer key, and reports problems through the Dialogs object it is given. The static
 * EncryptBytes and DecryptBytes give the same bytes in memory, and the file tests compare against
 * them. The output is a four-byte check word followed by one enciphered byte per input byte. The
 * check word is the password's bytes read low byte first, plus the key, modulo 2^32, stored low
 * byte first. Encrypt and Decrypt reseed the generator behind ProgramRng(), ask before overwriting
 * an existing target other than Infile, and work through a temporary file when Outfile equals
 * Infile.
 */
#include "common/CryptFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/Rng.h"
#include "common/SafeFile.h"
#include "platform/fake/ScriptedDialogs.h"
#include "tests/support/TempDir.h"

namespace lq {
namespace {

using platform::Answer;
using platform::Buttons;
using platform::MsgKind;
using test::TempDir;

// Renders bytes as lowercase hex, two digits per byte in input order, so a check word 0x36E8BA8A
// stored low byte first reads "8abae836".
std::string Hex(const std::string& bytes) {
  static const char* d = "0123456789abcdef";
  std::string h;
  for (unsigned char c : bytes) {
    h += d[c >> 4];
    h += d[c & 15];
  }
  return h;
}

// Deterministic filler of n bytes: byte i is (i*7+3) mod 256, e.g. 3, 10, 17 for i = 0, 1, 2,
// repeating every 256 bytes.
std::string Pattern(size_t n) {
  std::string s(n, '\0');
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 7 + 3) & 255);
  return s;
}

// The settings-file instance of both programs.
TCryptFile SettingsCipher(platform::Dialogs& d, const std::string& in, const std::string& out = "TMP.TMP") {
  // Returned by value; Outfile defaults to TMP.TMP, the name the overwrite question test expects.
  TCryptFile c(d);
  c.SetPassword("kvp3");
  c.SetIntKey(58213407);
  c.Infile = in;
  c.Outfile = out;
  return c;
}

// Each test hands fake.dialogs to the ciphers it builds and afterwards inspects the recorded
// messages or feeds scripted answers.
class CryptFileTest : public ::testing::Test {
 protected:
  // Handed over, never installed: nothing may reach the program-wide dialogs.
  struct { platform::ScriptedDialogs dialogs; } fake;
  TempDir dir;
};

TEST_F(CryptFileTest, PropertiesRefuseWithANoticeAndKeepTheOldValue) {
  TCryptFile c(fake.dialogs);
  // Defaults: key 47290615 and an empty password.
  EXPECT_EQ(c.IntKey(), 47290615);
  EXPECT_EQ(c.Password(), "");
  c.SetPassword("kvp3");
  // Five bytes exceed the four-byte limit, so the set is refused with a notice and the earlier
  // password stays.
  c.SetPassword("abcde");
  EXPECT_EQ(c.Password(), "kvp3");
  // 0 and -1 are both refused with one notice each; -2 then shows that other negative keys are
  // accepted.
  c.SetIntKey(0);
  c.SetIntKey(-1);
  EXPECT_EQ(c.IntKey(), 47290615);
  c.SetIntKey(-2);
  EXPECT_EQ(c.IntKey(), -2);
  // Exactly three notices: one for the password, two for the keys, none for the accepted values.
  ASSERT_EQ(fake.dialogs.messages.size(), 3u);
  EXPECT_EQ(fake.dialogs.messages[0].kind, MsgKind::Notice);
  EXPECT_EQ(fake.dialogs.messages[0].text, "Max. length 4 characters");
  for (int i = 1; i < 3; ++i) {
    EXPECT_EQ(fake.dialogs.messages[i].kind, MsgKind::Notice);
    EXPECT_EQ(fake.dialogs.messages[i].text, "Value not allowed");
  }
}

TEST(CryptFileBytes, PasswordWordIsLittleEndianAndZeroFilled) {
  // Bytes are packed low byte first and missing bytes count as zero: "A" gives 0x41, "\xFF\x01"
  // gives 0x01FF, and the empty password gives 0.
  EXPECT_EQ(TCryptFile::PasswordWord("kvp3"), 0x3370766Bu);
  EXPECT_EQ(TCryptFile::PasswordWord("A"), 0x41u);
  EXPECT_EQ(TCryptFile::PasswordWord(""), 0u);
  EXPECT_EQ(TCryptFile::PasswordWord("\xFF\x01"), 0x01FFu);
}

TEST(CryptFileBytes, FixedVectors) {
  // Check word 0x3370766B + 58213407 = 0x36E8BA8A, then one draw 0..9 per byte.
  EXPECT_EQ(Hex(TCryptFile::EncryptBytes("", "kvp3", 58213407)), "8abae836");
  // Ten input bytes give 4 + 10 = 14 bytes, i.e. 28 hex digits, starting with the same check word
  // as the empty input.
  EXPECT_EQ(Hex(TCryptFile::EncryptBytes("Hallo Welt", "kvp3", 58213407)), "8abae836486a736d74255e66757b");
  // One-character password, negative key: 0x41 - 5.
  EXPECT_EQ(Hex(TCryptFile::EncryptBytes("Hallo Welt", "A", -5)), "3c000000486a6c737027586d7474");
  // The check word wraps modulo 2^32 both ways.
  const std::string wrapped = TCryptFile::EncryptBytes("xy", "\xFF\xFF\xFF\xFF", 2);
  // 0xFFFFFFFF + 2 = 2^32 + 1, so the stored word is 1; decryption must wrap the same way to
  // accept it.
  EXPECT_EQ(Hex(wrapped.substr(0, 4)), "01000000");
  EXPECT_EQ(TCryptFile::DecryptBytes(wrapped, "\xFF\xFF\xFF\xFF", 2), std::optional<std::string>("xy"));
}

TEST(CryptFileBytes, DecryptRefusesWrongKeysAndShortInput) {
  const std::string enc = TCryptFile::EncryptBytes("Hallo Welt", "kvp3", 58213407);
  EXPECT_EQ(TCryptFile::DecryptBytes(enc, "kvp3", 58213407), std::optional<std::string>("Hallo Welt"));
  // Any mismatch in password or key, or fewer than four bytes, gives no value; exactly four
  // matching bytes decrypt to an empty text.
  EXPECT_FALSE(TCryptFile::DecryptBytes(enc, "kvp4", 58213407));
  EXPECT_FALSE(TCryptFile::DecryptBytes(enc, "kvp3", 58213408));
  EXPECT_FALSE(TCryptFile::DecryptBytes("", "kvp3", 58213407));
  EXPECT_FALSE(TCryptFile::DecryptBytes(enc.substr(0, 3), "kvp3", 58213407));
  EXPECT_EQ(TCryptFile::DecryptBytes(enc.substr(0, 4), "kvp3", 58213407), std::optional<std::string>(""));
}

TEST_F(CryptFileTest, EmptyFileGivesTheCheckWordAndBack) {
  // An empty input still yields the four-byte check word, and decrypting it creates an empty
  // output file rather than none.
  TempDir::Write("plain.bin", "");
  auto c = SettingsCipher(fake.dialogs, "plain.bin", "enc.bin");
  c.Encrypt();
  EXPECT_EQ(Hex(TempDir::Read("enc.bin")), "8abae836");
  auto d = SettingsCipher(fake.dialogs, "enc.bin", "back.bin");
  d.Decrypt();
  EXPECT_TRUE(FileExists("back.bin"));
  EXPECT_EQ(TempDir::Read("back.bin"), "");
  EXPECT_TRUE(fake.dialogs.messages.empty());
}

TEST_F(CryptFileTest, LongFileRunsTheGeneratorOnAcrossBlocks) {
  // 40000 bytes: two full blocks and a part; the file form must equal the
  // in-memory form, which has no blocks at all.
  const std::string plain = Pattern(40000);
  TempDir::Write("big.bin", plain);
  auto c = SettingsCipher(fake.dialogs, "big.bin", "big.enc");
  c.Encrypt();
  // Read right after Encrypt, before Decrypt touches the generator again.
  const uint32_t stateAfterFile = ProgramRng().state;
  const std::string enc = TempDir::Read("big.enc");
  // 40000 input bytes plus the four-byte check word.
  ASSERT_EQ(enc.size(), 40004u);
  EXPECT_EQ(enc, TCryptFile::EncryptBytes(plain, "kvp3", 58213407));
  // The generator ends in a state fixed by password and length alone.
  EXPECT_EQ(stateAfterFile, 0x7288872Bu);
  EXPECT_EQ(ProgramRng().state, 0x7288872Bu);

  // Scrambling the state shows that Decrypt reseeds the generator instead of carrying on from
  // where it stood.
  ProgramRng().state = 12345;
  auto d = SettingsCipher(fake.dialogs, "big.enc", "big.out");
  d.Decrypt();
  EXPECT_EQ(TempDir::Read("big.out"), plain);
  EXPECT_EQ(ProgramRng().state, 0x7288872Bu);
  EXPECT_TRUE(fake.dialogs.messages.empty());
}

TEST_F(CryptFileTest, WrongKeyOrForeignFileSaysBadPassword) {
  TempDir::Write("plain.bin", "Hallo");
  auto c = SettingsCipher(fake.dialogs, "plain.bin", "enc.bin");
  c.Encrypt();

  struct Case {
    const char* name;
    std::string file;
    std::string password;
    int32_t key;
  };
  // Kept to prove that no failed decryption below writes to the enciphered source.
  const std::string good = TempDir::Read("enc.bin");
  // Two bytes cannot hold the check word; garbage.bin is long enough but was not made by Encrypt.
  TempDir::Write("short.bin", "ab");
  TempDir::Write("garbage.bin", "this is no enciphered file at all");
  const Case cases[] = {
      {"wrong IntKey", "enc.bin", "kvp3", 58213406},
      {"wrong password", "enc.bin", "kvp", 58213407},
      {"file shorter than the check word", "short.bin", "kvp3", 58213407},
      {"not made by Encrypt", "garbage.bin", "kvp3", 58213407},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    // Each case starts with no messages and no output file, so the FileExists check below proves
    // that Decrypt itself created the file.
    fake.dialogs.Clear();
    TCryptFile d(fake.dialogs);
    d.SetPassword(k.password);
    d.SetIntKey(k.key);
    d.Infile = k.file;
    d.Outfile = "out.bin";
    std::filesystem::remove("out.bin");
    d.Decrypt();
    ASSERT_EQ(fake.dialogs.messages.size(), 1u);
    EXPECT_EQ(fake.dialogs.messages[0].kind, MsgKind::Notice);
    EXPECT_EQ(fake.dialogs.messages[0].text, "Bad password !");
    // Not in place the output has been created and stays empty.
    EXPECT_TRUE(FileExists("out.bin"));
    EXPECT_EQ(TempDir::Read("out.bin"), "");
  }
  EXPECT_EQ(TempDir::Read("enc.bin"), good);
}

TEST_F(CryptFileTest, OverwriteQuestion) {
  TempDir::Write("plain.bin", "Hallo");
  TempDir::Write("TMP.TMP", "old contents");
  // Lines are separated by bare CR, and the name shown is only the file-name part of Outfile.
  const std::string question =
      "The target file : TMP.TMP\ralready exists.\rAny data will be lost.\r\rProceed ?";

  // The scripted No answers the Warning/YesNo question, and the old target must survive untouched.
  fake.dialogs.answers.push_back(Answer::No);
  auto c = SettingsCipher(fake.dialogs, "plain.bin");
  c.Encrypt();
  ASSERT_EQ(fake.dialogs.messages.size(), 1u);
  EXPECT_EQ(fake.dialogs.messages[0].kind, MsgKind::Warning);
  EXPECT_EQ(fake.dialogs.messages[0].buttons, Buttons::YesNo);
  EXPECT_EQ(fake.dialogs.messages[0].text, question);
  EXPECT_EQ(TempDir::Read("TMP.TMP"), "old contents");

  fake.dialogs.Clear();
  fake.dialogs.answers.push_back(Answer::Yes);
  // Same object again: this time the answer is Yes and the target is overwritten, with the
  // question still the only message.
  c.Encrypt();
  ASSERT_EQ(fake.dialogs.messages.size(), 1u);
  EXPECT_EQ(TempDir::Read("TMP.TMP"), TCryptFile::EncryptBytes("Hallo", "kvp3", 58213407));

  // Only the file-name part is named, also for an output in another folder.
  std::filesystem::create_directory("sub");
  TempDir::Write("sub/out.bin", "x");
  fake.dialogs.Clear();
  fake.dialogs.answers.push_back(Answer::No);
  c.Outfile = "sub/out.bin";
  c.Decrypt();
  ASSERT_EQ(fake.dialogs.messages.size(), 1u);
  EXPECT_EQ(fake.dialogs.messages[0].text,
            "The target file : out.bin\ralready exists.\rAny data will be lost.\r\rProceed ?");
  EXPECT_EQ(TempDir::Read("sub/out.bin"), "x");
}

TEST_F(CryptFileTest, InPlaceWorksThroughTheTemporaryFileWithoutAsking) {
  std::filesystem::create_directory("sub");
  const std::string plain = Pattern(20000);
  TempDir::Write("sub/data.bin", plain);
  // A leftover temporary file with the fixed name is overwritten without any question.
  TempDir::Write("sub/___.~--", "leftover of an old run");

  auto c = SettingsCipher(fake.dialogs, "sub/data.bin", "sub/data.bin");
  // With Outfile equal to Infile, the cipher writes to ___.~-- in Infile's folder, then puts the
  // result in Infile's place and removes the temporary file.
  c.Encrypt();
  EXPECT_EQ(c.Outfile, "sub/___.~--");  // the property keeps the new value
  EXPECT_EQ(TempDir::Read("sub/data.bin"), TCryptFile::EncryptBytes(plain, "kvp3", 58213407));
  EXPECT_FALSE(FileExists("sub/___.~--"));

  // Encrypt left Outfile pointing at the temporary name, so it must be reset to Infile to run in
  // place again.
  c.Outfile = c.Infile;
  c.Decrypt();
  EXPECT_EQ(TempDir::Read("sub/data.bin"), plain);
  EXPECT_FALSE(FileExists("sub/___.~--"));
  EXPECT_TRUE(fake.dialogs.messages.empty());

  // In place with a wrong key: the file stays as it was, no temporary file.
  TempDir::Write("x.bin", TCryptFile::EncryptBytes("abc", "kvp3", 1));
  auto d = SettingsCipher(fake.dialogs, "x.bin", "x.bin");
  d.Decrypt();
  EXPECT_EQ(fake.dialogs.LastUtf8(), "Bad password !");
  EXPECT_EQ(TempDir::Read("x.bin"), TCryptFile::EncryptBytes("abc", "kvp3", 1));
  EXPECT_FALSE(FileExists("___.~--"));
}

TEST_F(CryptFileTest, MissingInfileReportsAndWritesNothing) {
  // Both the plain path and the in-place path must check the input before creating any output,
  // temporary file included.
  for (bool inPlace : {false, true}) {
    SCOPED_TRACE(inPlace ? "in place" : "to TMP.TMP");
    fake.dialogs.Clear();
    auto c = SettingsCipher(fake.dialogs, "fehlt.ini", inPlace ? "fehlt.ini" : "TMP.TMP");
    c.Decrypt();
    ASSERT_EQ(fake.dialogs.messages.size(), 1u);
    EXPECT_EQ(fake.dialogs.messages[0].kind, MsgKind::Notice);
    EXPECT_EQ(fake.dialogs.LastUtf8(), "Fehler: Die Datei \"fehlt.ini\" kann nicht gelesen werden!");
    // Encrypt of the same missing file adds a second notice.
    c.Encrypt();
    EXPECT_EQ(fake.dialogs.messages.size(), 2u);
    EXPECT_FALSE(FileExists("TMP.TMP"));
    EXPECT_FALSE(FileExists("___.~--"));
    EXPECT_FALSE(FileExists("fehlt.ini"));
  }
}

}  // namespace
}  // namespace lq
