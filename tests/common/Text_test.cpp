/*
 * Tests for the shared helpers: Windows-1252 and UTF-8 conversion and the UTF-8 decoder,
 * ASCII-only case changes, the program generator's draw sequences and clock seed, integer and
 * float parsing with their error texts, and file helpers. The file helpers covered are atomic
 * replace, exclusive create, renaming that does not overwrite, path splitting, UTF-8 names on
 * disk, permissions kept on replace, and clean-up of old temporaries. Each file test works in its
 * own TempDir.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include "common/Errors.h"
#include "common/Rng.h"
#include "common/SafeFile.h"
#include "common/Text.h"
#include <filesystem>
#include "platform/fake/ScriptedDialogs.h"
#include "tests/support/TempDir.h"

namespace lq {
namespace {

TEST(Text, EveryByteSurvivesTheRoundTrip) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  // Every byte value from 0 to 255 converts to UTF-8 and back unchanged.
  EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(all)), all);
}

TEST(Text, KnownCharacters) {
  EXPECT_EQ(W("Mäuse"), std::string("M\xE4use"));
  EXPECT_EQ(W("€…ß"), std::string("\x80\x85\xDF"));
  EXPECT_EQ(Cp1252ToUtf8("\x80"), "€");
  // What the code page cannot hold becomes '?'.
  std::string out;
  // Exact reports false when any character had to be replaced, and still gives the replaced text.
  EXPECT_FALSE(Utf8ToCp1252Exact("a→b", out));
  EXPECT_EQ(out, "a?b");
  EXPECT_EQ(Utf8ToCp1252("\xC3"), "?");  // truncated sequence
}

TEST(Text, MalformedUtf8BecomesOneQuestionMarkPerByte) {
  struct Case {
    const char* name;
    std::string utf8;
    char32_t first;    // DecodeUtf8 at 0
    size_t firstLen;
    std::string cp1252;
  };
  const Case cases[] = {
      {"four-byte character", "\xF0\x9F\x98\x80x", 0x1F600, 4, "?x"},
      {"cut off at the end", "a\xE2\x82", 'a', 1, "a??"},
      {"lone continuation byte", "\x80" "a", 0xFFFD, 1, "?a"},
      // A NUL or a '/' must not sneak in through an overlong form.
      {"overlong NUL", "\xC0\x80", 0xFFFD, 1, "??"},
      {"overlong slash", "\xE0\x80\xAF", 0xFFFD, 1, "???"},
      {"surrogate", "\xED\xA0\x80", 0xFFFD, 1, "???"},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", 0xFFFD, 1, "????"},
      {"U+FFFD itself", "\xEF\xBF\xBD", 0xFFFD, 3, "?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    size_t len = 0;
    // A valid four-byte sequence is one character of length 4, while a rejected start is U+FFFD of
    // length 1, so conversion goes on at the next byte and gives one '?' per byte.
    EXPECT_EQ(DecodeUtf8(c.utf8, 0, len), c.first);
    EXPECT_EQ(len, c.firstLen);
    EXPECT_EQ(Utf8ToCp1252(c.utf8), c.cp1252);
    // None of these is taken for UTF-8 when a names file is read.
    if (c.firstLen == 1 && c.first == 0xFFFD) {
      EXPECT_EQ(TextFileToCp1252(c.utf8), c.utf8);
    }
  }
}

TEST(Text, AsciiCaseOnlyTouchesAtoZ) {
  EXPECT_EQ(AsciiUpper(W("mäuse")), W("MäUSE"));
  EXPECT_EQ(AsciiLower(W("ÄB")), W("Äb"));
}

TEST(Rng, Vectors) {
  Rng r;
  r.state = 0;
  std::vector<uint32_t> got;
  // Draw(10) gives values from 0 to 9.
  for (int i = 0; i < 8; ++i) got.push_back(r.Draw(10));
  EXPECT_EQ(got, (std::vector<uint32_t>{0, 0, 8, 2, 2, 6, 3, 1}));

  r.state = 863008363;  // PW("kvp3")
  got.clear();
  for (int i = 0; i < 12; ++i) got.push_back(r.Draw(10));
  EXPECT_EQ(got, (std::vector<uint32_t>{0, 9, 7, 1, 5, 5, 7, 1, 9, 7, 0, 0}));

  platform::FakePlatform fake;
  fake.clock.now = {13, 45, 7, 250};
  // Same clock as the cipher test: seed 49507250, and Draw(256) gives 127, the 0x7F first byte
  // there.
  r.SeedFromClock(fake.clock);
  EXPECT_EQ(r.state, 49507250u);
  EXPECT_EQ(r.Draw(256), 127u);
}

TEST(Convert, StrToInt) {
  struct Case { const char* text; bool ok; int value; };
  // Leading spaces are accepted but trailing ones are not; "$" and "0x" mean hex; "$FFFFFFFF"
  // wraps to -1, while decimal "2147483648" exceeds the int range and fails.
  const Case cases[] = {
      {"42", true, 42},     {"  7", true, 7},     {"-13", true, -13},   {"+5", true, 5},
      {"$1F", true, 31},    {"0x10", true, 16},   {"$FFFFFFFF", true, -1},
      {"2147483647", true, 2147483647},           {"2147483648", false, 0},
      {"", false, 0},       {" ", false, 0},      {"7 ", false, 0},     {"5-", false, 0},
      {"-", false, 0},      {"1a", false, 0},     {"$", false, 0},      {"$G1", false, 0},
  };
  for (const auto& c : cases) {
    int v = 0;
    EXPECT_EQ(TryStrToInt(c.text, v), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
  try {
    StrToInt("x1");
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_EQ(Cp1252ToUtf8(e.what()), "'x1' ist kein gültiger Integerwert");
  }
}

TEST(Convert, StrToFloat) {
  EXPECT_EQ(StrToFloat("12"), 12.0L);
  // The default decimal separator is ',', so "2.5" below fails unless '.' is passed.
  EXPECT_EQ(StrToFloat("-2,5"), -2.5L);
  EXPECT_EQ(StrToFloat("2.5", '.'), 2.5L);
  EXPECT_EQ(StrToFloat(" 3 "), 3.0L);
  for (const char* bad : {"-", " ", "", "1-2", "2.5", "e3"}) {
    long double v;
    EXPECT_FALSE(TryStrToFloat(bad, v)) << bad;
  }
  try {
    StrToFloat("-");
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_EQ(Cp1252ToUtf8(e.what()), "'-' ist kein gültiger Gleitkommawert");
  }
}

TEST(SafeFile, AtomicWriteReplacesAndLeavesNoTemporary) {
  test::TempDir dir;
  WriteFileAtomically("a.bin", "old");
  WriteFileAtomically("a.bin", "new contents");
  EXPECT_EQ(*ReadWholeFile("a.bin"), "new contents");
  int files = 0;
  for (auto& e : std::filesystem::directory_iterator(".")) { (void)e; ++files; }
  EXPECT_EQ(files, 1);
  // A missing directory throws EInOutError instead of returning false.
  EXPECT_THROW(WriteFileAtomically("missing/dir/x", "y"), EInOutError);
}

TEST(SafeFile, CreateExclusiveAndRename) {
  test::TempDir dir;
  EXPECT_TRUE(CreateExclusive("lock"));
  EXPECT_FALSE(CreateExclusive("lock"));
  test::TempDir::Write("b", "b");
  // RenameFile refuses to replace an existing target.
  EXPECT_FALSE(RenameFile("b", "lock"));  // target exists
  EXPECT_TRUE(RenameFile("b", "c"));
  EXPECT_FALSE(FileExists("b"));
  EXPECT_TRUE(FileExists("c"));
  // The directory part keeps its trailing slash and is empty when the path has none.
  EXPECT_EQ(DirectoryPart("x/y/z.auf"), "x/y/");
  EXPECT_EQ(FileNamePart("x/y/z.auf"), "z.auf");
  EXPECT_EQ(DirectoryPart("z.auf"), "");
}

}  // namespace
}  // namespace lq

namespace lq {
namespace {
TEST(SafeFile, UmlautNamesAreUtf8OnDisk) {
  test::TempDir dir;
  const std::string name = W("Klasse 7ä.txt");
  WriteFileAtomically(name, "x");
  // The name is passed in Windows-1252 but exists on disk under its UTF-8 spelling.
  EXPECT_TRUE(std::filesystem::exists("Klasse 7ä.txt"));
  EXPECT_TRUE(FileExists(name));
  EXPECT_EQ(*ReadWholeFile(name), "x");
  EXPECT_TRUE(RenameFile(name, W("Ü.txt")));
  EXPECT_TRUE(std::filesystem::exists("Ü.txt"));
  EXPECT_TRUE(DeleteFile(W("Ü.txt")));
  EXPECT_EQ(OsPath("plain.txt"), "plain.txt");
}
}  // namespace
}  // namespace lq

namespace lq {
namespace {
TEST(SafeFile, ReplacingKeepsThePermissions) {
  test::TempDir dir;
  WriteFileAtomically("shared.erg", "old");
  ::chmod("shared.erg", 0664);
  WriteFileAtomically("shared.erg", "new");
  struct stat st;
  ASSERT_EQ(::stat("shared.erg", &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0664u);
}
}  // namespace
}  // namespace lq

namespace lq {
namespace {
// Temporary files of a program killed while saving are cleared once old.
TEST(SafeFile, AbandonedTemporariesAreRemoved) {
  test::TempDir dir;
  test::TempDir::Write(".~lq999_1.tmp", "old half");
  test::TempDir::Write(".~lq998_1.tmp", "fresh, maybe a live save");
  // UTIME_OMIT leaves the access time alone, and the modification time is set an hour back.
  struct timespec times[2] = {{0, UTIME_OMIT}, {::time(nullptr) - 3600, 0}};
  ::utimensat(AT_FDCWD, ".~lq999_1.tmp", times, 0);
  // The atomic write sweeps temporaries: the hour-old one goes and the one written moments ago
  // stays.
  WriteFileAtomically("a.erg", "x");
  EXPECT_FALSE(std::filesystem::exists(".~lq999_1.tmp"));
  EXPECT_TRUE(std::filesystem::exists(".~lq998_1.tmp"));
}
}  // namespace
}  // namespace lq
