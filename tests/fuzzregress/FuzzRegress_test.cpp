// Inputs the fuzz targets (fuzz/) found, kept as fixed cases.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "calc/CalcExpress.h"
#include "common/CryptStringGrid.h"
#include "common/Errors.h"
#include "common/FileLayouts.h"
#include "common/StringCipher.h"
#include "platform/fake/ScriptedDialogs.h"
#include "student/TaskList.h"
#include "tests/support/TempDir.h"

namespace lq {
namespace {

// stringcipher_fuzz: a plain 255 right after a cipher byte 255 came back as 0,
// because 255 + 255 was reduced twice. It is now enciphered so that it
// decrypts to 255; the decryption, and so every stored file, is unchanged.
TEST(FuzzRegress, CipherKeepsPlain255AfterCipherByte255) {
  // Key byte 'p' = 0x70: 255 XOR 0x70 = 0x8F.
  EXPECT_EQ(TStringCipher::Encrypt("\xFF", "pWqlbzeh", 0xFF), "FF8F");
  EXPECT_EQ(TStringCipher::Decrypt("FF8F", "pWqlbzeh"), "\xFF");
  // What the double reduction wrote still reads as it always did.
  EXPECT_EQ(TStringCipher::Decrypt("FF70", "pWqlbzeh"), std::string(1, '\0'));
  // Every previous cipher byte with every plain byte 1..255; the key byte 0
  // makes the cipher byte the reduced sum itself.
  const std::string key("\0", 1);
  for (int first = 0; first < 256; ++first) {
    for (int ch = 1; ch < 256; ++ch) {
      const std::string plain{static_cast<char>(ch), static_cast<char>(ch)};
      ASSERT_EQ(TStringCipher::Decrypt(TStringCipher::Encrypt(plain, key, static_cast<uint8_t>(first)), key), plain)
          << first << " " << ch;
    }
  }
}

// A hex number with a minus whose pattern is the lowest integer: negating it
// overflowed (undefined behaviour, caught by UBSan). It wraps to itself now,
// as every other hex pattern negates with wrap-around.
TEST(FuzzRegress, NegatedHexOfLowestIntegerDoesNotOverflow) {
  struct Case {
    const char* text;
    int value;
  } cases[] = {{"-$80000000", INT_MIN}, {"-0x80000000", INT_MIN}, {"$80000000", INT_MIN},
               {"-$7FFFFFFF", -INT_MAX}, {"-$FFFFFFFF", 1}, {"-$1", -1}};
  for (const Case& c : cases) {
    int v = 0;
    EXPECT_TRUE(TryStrToInt(c.text, v)) << c.text;
    EXPECT_EQ(v, c.value) << c.text;
    EXPECT_EQ(StrToInt(c.text), c.value) << c.text;
  }
  EXPECT_THROW(StrToInt("-$100000000"), EConvertError);
}

// The same text in an option row of a task file, where the student program
// reads it at start-up.
TEST(FuzzRegress, TaskFileOptionRowWithLowestHexInteger) {
  platform::FakePlatform fake;
  test::TempDir dir;
  TCryptStringGrid file;
  taskfile::ConfigureGrid(file);
  file.Filename = "F.auf";
  file.SetCell(0, taskfile::kHeaderRow, taskfile::kHeader);
  file.SetCell(0, 1, "3+4");
  taskfile::WriteOptions(file, {});
  file.SetCell(0, taskfile::kRowPositive, "-$80000000");
  file.SaveToFile();

  TCryptStringGrid grid;
  TCalcExpress calc;
  TaskList list;
  ASSERT_TRUE(LoadTaskList("F.auf", grid, calc, list, fake.dialogs));
  EXPECT_FALSE(list.flags.NegativErlaubt);  // only 0 allows negative results
  EXPECT_EQ(list.Aufgaben, std::vector<std::string>{"3+4"});
  EXPECT_TRUE(fake.dialogs.messages.empty());
}

}  // namespace
}  // namespace lq
