/*
 * Tests TCryptStringGrid, a grid of byte-string cells that saves to a CR LF text file of four
 * header lines followed by one line per cell. Unless Encryption is false, each cell is enciphered
 * by TStringCipher with a fixed key into hex text, seeded from the time of day. Loading accepts
 * LF, CR or CR LF line ends and a missing last line end, and fills cells only as far as the file
 * goes. It throws typed errors for missing, irregular or too short files, for bad cipher lines and
 * for surplus lines. A failed save leaves the old file, and Sort reorders whole rows below the
 * fixed rows.
 */
#include "common/CryptStringGrid.h"
#include "common/SafeFile.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "common/Errors.h"
#include "common/FileLayouts.h"
#include "common/Rng.h"
#include "common/StringCipher.h"
#include "common/Text.h"
#include "platform/fake/ScriptedDialogs.h"
#include "tests/support/TempDir.h"

namespace lq {
namespace {

using test::TempDir;

// The four header lines written ahead of the cells of a one-column grid.
constexpr char kHeader[] =
    "encrypted StringGrid - do not change data!!! (Tilko Marrwede)\r\n"
    "1\r\n"
    "0\r\n"
    "0\r\n";

// One-column grid without fixed cells holding `texts`.
TCryptStringGrid Column(const std::vector<std::string>& texts) {
  TCryptStringGrid g;
  g.FixedCols = 0;
  g.FixedRows = 0;
  g.SetColCount(1);
  g.SetRowCount(static_cast<int>(texts.size()));
  for (size_t r = 0; r < texts.size(); ++r) g.SetCell(0, static_cast<int>(r), texts[r]);
  return g;
}

// Cell texts of one column, top to bottom, fixed rows included.
std::vector<std::string> ColumnTexts(const TCryptStringGrid& g, int col) {
  std::vector<std::string> out;
  for (int r = 0; r < g.RowCount(); ++r) out.push_back(g.Cell(col, r));
  return out;
}

// All cells row by row, so cell (c, r) sits at index r * ColCount() + c.
std::vector<std::string> AllCells(const TCryptStringGrid& g) {
  std::vector<std::string> out;
  for (int r = 0; r < g.RowCount(); ++r)
    for (int c = 0; c < g.ColCount(); ++c) out.push_back(g.Cell(c, r));
  return out;
}

// Counts CR LF pairs; comparing this with the count of LF at the caller proves that every line
// ends in CR LF.
size_t CountCrLfLines(const std::string& bytes) {
  size_t n = 0;
  for (size_t i = 0; i + 1 < bytes.size(); ++i)
    if (bytes[i] == '\r' && bytes[i + 1] == '\n') ++n;
  return n;
}

// Error texts are converted to UTF-8 so they can be compared with the UTF-8 literals here.
std::string Utf8Message(const std::exception& e) { return Cp1252ToUtf8(e.what()); }

// ------------------------------------------------------------- file format

TEST(CryptStringGrid, WritesTheFixedFormat) {
  // Seeded with the time 13:45:07.250, every enciphered cell starts with 0x7F.
  const uint32_t seed = Rng::SeedFor(13, 45, 7, 250);
  // A known state, so the check below can see whether Serialize draws from the program's
  // generator.
  ProgramRng().state = 4711;
  TCryptStringGrid g = Column({"abc", "", W("Mäuse")});
  EXPECT_EQ(g.Serialize(seed), std::string(kHeader) + "7F90A578\r\n\r\n7FBCF61DFC00\r\n");
  // Writing leaves the program's generator alone.
  EXPECT_EQ(ProgramRng().state, 4711u);

  // Plain mode writes the texts unchanged.
  g.Encryption = false;
  EXPECT_EQ(g.Serialize(seed), std::string(kHeader) + "abc\r\n\r\n" + W("Mäuse") + "\r\n");
}

TEST(CryptStringGrid, SaveSeedsFromTheClocksTimeOfDay) {
  TempDir dir;
  platform::ManualClock clock;
  // The time of day alone picks the seed, giving the same bytes as Serialize(SeedFor(13, 45, 7,
  // 250)) above.
  clock.now = {13, 45, 7, 250};
  TCryptStringGrid g = Column({"abc", "", W("Mäuse")});
  g.Filename = "g.txt";
  g.SaveToFile(clock);
  EXPECT_EQ(TempDir::Read("g.txt"), std::string(kHeader) + "7F90A578\r\n\r\n7FBCF61DFC00\r\n");
}

TEST(CryptStringGrid, LineCountsOfTheSystemsGrids) {
  TempDir dir;
  struct Case { int cols, rows; size_t lines; };
  // Four header lines plus one per cell: 4 + 1*105 = 109 and 4 + 103*101 = 10407, each ending in
  // CR LF, the last line included.
  for (const Case& c : {Case{1, 105, 109}, Case{103, 101, 10407}}) {
    TCryptStringGrid g;
    g.SetColCount(c.cols);
    g.SetRowCount(c.rows);
    g.SetCell(0, 0, "x");
    g.Filename = "grid.txt";
    g.SaveToFile();
    const std::string bytes = TempDir::Read("grid.txt");
    EXPECT_EQ(CountCrLfLines(bytes), c.lines);
    // Equal counts mean that no LF stands without its CR.
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), static_cast<long>(c.lines));
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
  }
}

TEST(CryptStringGrid, ResultsGridRoundTripKeepsEveryByte) {
  TempDir dir;
  std::string allBytes;
  // Every byte value except 0, which the round trip does not keep.
  for (int b = 1; b < 256; ++b) allBytes += static_cast<char>(b);
  TCryptStringGrid g;
  resultsfile::ConfigureGrid(g);
  for (int r = 0; r < g.RowCount(); ++r)
    for (int c = 0; c < g.ColCount(); ++c)
      if ((r + c) % 3 != 0) g.SetCell(c, r, W("Schüler ä ö ü ß Ä") + std::to_string(r * 1000 + c));
  g.SetCell(5, 7, allBytes);
  // CR LF and 0x1A inside a cell survive because the cell is written as hex.
  g.SetCell(6, 7, "\r\n\x1A line breaks and end-of-file marks");
  g.SetCell(7, 7, std::string("a\0b", 3));
  g.Filename = "7aBruch.erg";
  // A fixed time, so a fixed first byte: a zero byte after a cipher byte
  // 255 would come back as 0, after any other as 255.
  platform::ManualClock clock;
  clock.now = {13, 45, 7, 250};
  g.SaveToFile(clock);

  TCryptStringGrid back;
  resultsfile::ConfigureGrid(back);
  back.Filename = "7aBruch.erg";
  back.LoadFromFile();
  std::vector<std::string> expected = AllCells(g);
  expected[7 * 103 + 7] = "a\xFF" "b";  // a plain 0 comes back as 255
  EXPECT_EQ(AllCells(back), expected);
  EXPECT_EQ(back.Cell(5, 7), allBytes);
  // Cell (0,0) was never set, since (0+0) % 3 == 0, and it stays empty after loading.
  EXPECT_EQ(back.Cell(0, 0), "");
}

TEST(CryptStringGrid, EncryptionFlagWhenReading) {
  TempDir dir;
  TCryptStringGrid writer = Column({"abc", "", "xyz"});
  writer.Filename = "g.txt";
  writer.SaveToFile();

  // Written enciphered, read plain: the hex texts themselves.
  TCryptStringGrid plainReader = Column({"", "", ""});
  plainReader.Filename = "g.txt";
  plainReader.Encryption = false;
  plainReader.LoadFromFile();
  EXPECT_EQ(plainReader.Cell(0, 0).size(), 8u);
  EXPECT_EQ(TStringCipher::Decrypt(plainReader.Cell(0, 0), "pWqlbzeh"), "abc");
  EXPECT_EQ(plainReader.Cell(0, 1), "");

  // Written plain, read enciphered: "abc" happens to be valid cipher text,
  // "xyz" is not.
  writer.Encryption = false;
  writer.SaveToFile();
  TCryptStringGrid reader = Column({"", "", ""});
  reader.Filename = "g.txt";
  try {
    // Rows load in order: "abc" is stored and "" gives an empty cell, then "xyz" throws on its
    // first pair.
    reader.LoadFromFile();
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_EQ(Utf8Message(e), "'$xy' ist kein gültiger Integerwert");
  }
  // The three characters of "abc" came back as a one-byte text, so the cell was set before the
  // error.
  EXPECT_EQ(reader.Cell(0, 0).size(), 1u);
}

// ------------------------------------------------------------ load failures

TEST(CryptStringGrid, MissingOrUnreadableFile) {
  TempDir dir;
  std::filesystem::create_directory("ordner.auf");
  // A named pipe, which must be reported as not a regular file.
  ASSERT_EQ(::mkfifo("rohr.auf", 0644), 0);
  struct Case {
    const char* name;
    std::string message;
  };
  // A pipe is never opened, so loading cannot hang on it.
  const Case cases[] = {
      {"nichtda.auf", "Datei nicht gefunden"},
      {"fehlt/nichtda.auf", "Datei nicht gefunden"},
      {"ordner.auf", MsgNotRegular("ordner.auf")},
      {"rohr.auf", MsgNotRegular("rohr.auf")},
  };
  // Every failure throws EInOutError and leaves the grid's cell as it was.
  for (const Case& c : cases) {
    TCryptStringGrid g = Column({"bleibt"});
    g.Filename = c.name;
    try {
      g.LoadFromFile();
      ADD_FAILURE() << c.name;
    } catch (const EInOutError& e) {
      EXPECT_EQ(e.what(), c.message);
    }
    EXPECT_EQ(g.Cell(0, 0), "bleibt");
  }
}

TEST(CryptStringGrid, FewerThanFourLinesIsInvalidAndChangesNothing) {
  TempDir dir;
  // Zero, one and three lines (the last case with LF only and no final line end) all fall short of
  // the four header lines.
  for (const char* bytes : {"", "a\r\n", "a\r\nb\r\nc\r\n", "a\nb\nc"}) {
    TempDir::Write("g.txt", bytes);
    TCryptStringGrid g = Column({"keep1", "keep2"});
    g.Filename = "g.txt";
    g.Encryption = false;
    try {
      g.LoadFromFile();
      ADD_FAILURE() << "no error for " << bytes;
    } catch (const EInvalidFile& e) {
      EXPECT_STREQ(e.what(), "Invalid file. Program cannot read data");
    }
    // The line count is checked before any cell is touched, and the file itself is never altered.
    EXPECT_EQ(ColumnTexts(g, 0), (std::vector<std::string>{"keep1", "keep2"}));
    EXPECT_EQ(TempDir::Read("g.txt"), bytes);
  }
}

TEST(CryptStringGrid, ShortFileFillsOnlyWhatItHas) {
  TempDir dir;
  struct Case {
    std::string body;  // after the four header lines
    std::vector<std::string> cells;
  };
  const Case cases[] = {
      {"", {"old0", "old1", "old2"}},
      {"new0\r\n", {"new0", "old1", "old2"}},
      {"new0\r\n\r\n", {"new0", "", "old2"}},
      {"new0\r\nnew1", {"new0", "new1", "old2"}},       // last line without line end
      {"new0\nnew1\nnew2\n", {"new0", "new1", "new2"}},  // LF only, as an editor may leave it
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    // Header lines of any content are accepted when Encryption is false.
    TempDir::Write("g.txt", "h1\nh2\nh3\nh4\n" + c.body);
    TCryptStringGrid g = Column({"old0", "old1", "old2"});
    g.Filename = "g.txt";
    g.Encryption = false;
    g.LoadFromFile();
    EXPECT_EQ(ColumnTexts(g, 0), c.cells);
  }
}

TEST(CryptStringGrid, LfOnlyCopyOfASavedFileReadsTheSame) {
  TempDir dir;
  TCryptStringGrid g = Column({W("Zürich"), "", "7:3"});
  g.Filename = "g.auf";
  g.SaveToFile();
  std::string lf = TempDir::Read("g.auf");
  // Drops every CR and then the final LF, so the copy tests both LF-only lines and a missing last
  // line end.
  lf.erase(std::remove(lf.begin(), lf.end(), '\r'), lf.end());
  lf.pop_back();  // and no line end after the last line
  TempDir::Write("lf.auf", lf);
  TCryptStringGrid back = Column({"x", "x", "x"});
  back.Filename = "lf.auf";
  back.LoadFromFile();
  EXPECT_EQ(ColumnTexts(back, 0), ColumnTexts(g, 0));
  // Loading must not rewrite the file it read.
  EXPECT_EQ(TempDir::Read("lf.auf"), lf);
}

// Every line shape a file may hold reads as the cipher alone reads it: the
// usual whole pairs, lower case, odd lengths, a lone third character, a
// carriage return only at the very end, and a cell longer than any name.
TEST(CryptStringGrid, EveryLineShapeReadsAsTheCipherReadsIt) {
  TempDir dir;
  const std::string longCell = TStringCipher::Encrypt(std::string(300, 'x') + "y", "pWqlbzeh", 0x41);
  const std::vector<std::string> lines = {
      TStringCipher::Encrypt("12", "pWqlbzeh", 0x00), "5acb79adf", "5ACB79ADF", "5ACB7", "5AC", longCell, "",
      TStringCipher::Encrypt(W("Müller"), "pWqlbzeh", 0xFF), "5ACB79AD"};
  for (const char* lastEnd : {"\r\n", "\n", "\r", ""}) {
    std::string file = kHeader;
    // Lines are joined by LF and only the last line end varies, including a lone CR that must not
    // stay in the last cell.
    for (size_t i = 0; i < lines.size(); ++i) file += lines[i] + (i + 1 < lines.size() ? "\n" : lastEnd);
    TempDir::Write("g.txt", file);
    TCryptStringGrid g = Column(std::vector<std::string>(lines.size(), "old"));
    g.Filename = "g.txt";
    g.LoadFromFile();
    // An empty line gives an empty cell; any other line must equal what TStringCipher::Decrypt
    // makes of it, so grid and cipher agree on odd-length and lower-case input.
    for (size_t i = 0; i < lines.size(); ++i)
      EXPECT_EQ(g.Cell(0, static_cast<int>(i)), lines[i].empty() ? "" : TStringCipher::Decrypt(lines[i], "pWqlbzeh"))
          << "line " << i << ", last line end " << ::testing::PrintToString(std::string(lastEnd));
  }
}

TEST(CryptStringGrid, TooManyLinesFillsTheGridThenFails) {
  TempDir dir;
  // Three body lines for a two-row grid.
  TempDir::Write("g.txt", std::string(kHeader) + "a\r\nb\r\nc\r\n");
  TCryptStringGrid g = Column({"", ""});
  g.Filename = "g.txt";
  g.Encryption = false;
  try {
    g.LoadFromFile();
    FAIL();
  } catch (const ETooSmallGrid& e) {
    EXPECT_STREQ(e.what(), "Grid too small. Could not load all data");
  }
  // Cells filled before the overflow keep the new texts.
  EXPECT_EQ(ColumnTexts(g, 0), (std::vector<std::string>{"a", "b"}));
}

TEST(CryptStringGrid, BadCipherLineStopsWithCellsBeforeItStored) {
  TempDir dir;
  const std::string good = TStringCipher::Encrypt("eins", "pWqlbzeh", 0x10);
  // The second pair of "5AXY" is not hex, so the error names "$XY".
  TempDir::Write("g.txt", std::string(kHeader) + good + "\r\n5AXY\r\n" + good + "\r\n");
  TCryptStringGrid g = Column({"old0", "old1", "old2"});
  g.Filename = "g.txt";
  try {
    g.LoadFromFile();
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_EQ(Utf8Message(e), "'$XY' ist kein gültiger Integerwert");
  }
  // Only cells before the bad line change; the third, good line is never read.
  EXPECT_EQ(ColumnTexts(g, 0), (std::vector<std::string>{"eins", "old1", "old2"}));
}

TEST(CryptStringGrid, ResizingKeepsCells) {
  TCryptStringGrid g;  // 5 x 5
  g.SetCell(1, 1, "a");
  g.SetCell(4, 4, "corner");
  // Shrinking to 3 columns drops (4,4); growing again later gives an empty cell there, not the old
  // text.
  g.SetColCount(3);
  g.SetRowCount(7);
  EXPECT_EQ(g.Cell(1, 1), "a");
  EXPECT_EQ(g.Cell(4, 4), "");  // outside now
  g.SetColCount(6);
  EXPECT_EQ(g.Cell(1, 1), "a");
  EXPECT_EQ(g.Cell(4, 4), "");  // cut off, not kept
  EXPECT_EQ(g.Cell(5, 6), "");
  // Writes outside the grid are ignored, and reads outside it give an empty text.
  g.SetCell(9, 9, "ignored");
  EXPECT_EQ(g.Cell(9, 9), "");
  g.Clear();
  EXPECT_EQ(g.Cell(1, 1), "");
}

// ------------------------------------------------------------------- saving

// Temporarily caps the size of files this process may write, so a write
// fails the way it does on a full disk (root ignores read-only folders).
class FileSizeCap {
 public:
  // Ignoring SIGXFSZ makes an over-limit write fail with an error instead of ending the process;
  // only the soft limit is lowered.
  explicit FileSizeCap(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &old_);
    oldHandler_ = signal(SIGXFSZ, SIG_IGN);
    rlimit cap = old_;
    cap.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &cap);
  }
  // Restores the old limit and handler, also when the block is left through a failed assertion.
  ~FileSizeCap() {
    setrlimit(RLIMIT_FSIZE, &old_);
    signal(SIGXFSZ, oldHandler_);
  }

 private:
  rlimit old_{};
  sighandler_t oldHandler_;
};

// Counts every directory entry, files and folders alike.
int FilesIn(const std::string& folder) {
  int n = 0;
  for (auto& e : std::filesystem::directory_iterator(folder)) {
    (void)e;
    ++n;
  }
  return n;
}

TEST(CryptStringGrid, FailedSaveLeavesTheOldFile) {
  TempDir dir;
  TCryptStringGrid g;
  resultsfile::ConfigureGrid(g);
  g.SetCell(0, 0, "Name");
  g.Filename = "7aBruch.erg";
  // The first save, with only one cell set, gives the old file; the grid is then filled so that
  // the next save is larger.
  g.SaveToFile();
  const std::string before = TempDir::Read("7aBruch.erg");
  for (int r = 0; r < g.RowCount(); ++r)
    for (int c = 0; c < g.ColCount(); ++c) g.SetCell(c, r, "0123456789");

  {
    FileSizeCap cap(before.size());  // the new file is larger than the old one
    try {
      g.SaveToFile();
      FAIL();
    } catch (const EInOutError& e) {
      EXPECT_STREQ(e.what(), "Datei 7aBruch.erg kann nicht erstellt werden");
    }
  }
  EXPECT_EQ(TempDir::Read("7aBruch.erg"), before);
  EXPECT_EQ(FilesIn("."), 1);  // no temporary file left behind

  // As root, a read-only folder would not stop the write, so this part runs only for other users;
  // the mode is restored so that the later saves in this folder can work.
  if (geteuid() != 0) {
    chmod(".", 0555);
    EXPECT_THROW(g.SaveToFile(), EInOutError);
    chmod(".", 0755);
    EXPECT_EQ(TempDir::Read("7aBruch.erg"), before);
  }

  // A save into a missing folder fails before any file is created.
  g.Filename = "fehlt/7aBruch.erg";
  try {
    g.SaveToFile();
    FAIL();
  } catch (const EInOutError& e) {
    EXPECT_STREQ(e.what(), "Datei fehlt/7aBruch.erg kann nicht erstellt werden");
  }
  EXPECT_EQ(FilesIn("."), 1);

  // A link that leads nowhere is not replaced by a file.
  ASSERT_EQ(::symlink("/nonexistent/x", "verweis.erg"), 0);
  g.Filename = "verweis.erg";
  EXPECT_THROW(g.SaveToFile(), EInOutError);
  struct stat st;
  ASSERT_EQ(::lstat("verweis.erg", &st), 0);
  // The dangling link itself is left in place.
  EXPECT_TRUE(S_ISLNK(st.st_mode));
}

// ------------------------------------------------------------------ sorting

struct SortCase {
  // name labels the trace; rows holds the single column's texts before sorting and expected holds
  // them after.
  const char* name;
  std::vector<std::string> rows;
  bool ascending;
  bool caseSensitive;
  bool blanksDown;
  std::vector<std::string> expected;
};

TEST(CryptStringGrid, SortOneColumn) {
  const std::string ae = W("ä"), AE = W("Ä");
  // Case-insensitive compares fold only a-z to upper case: z becomes Z (0x5A), which sorts below
  // '_' (0x5F), while Ä and ä keep their byte values above both. Text sorts byte by byte, so "10"
  // precedes "2". Empty sorts first, and with BlanksDown an ascending sort moves the leading blank
  // rows to the bottom.
  const SortCase cases[] = {
      {"case-insensitive, blanks down", {"b", "", "a", "C"}, true, false, true, {"a", "b", "C", ""}},
      {"without blanks down", {"b", "", "a", "C"}, true, false, false, {"", "a", "b", "C"}},
      {"case-sensitive", {"b", "", "a", "C"}, true, true, true, {"C", "a", "b", ""}},
      {"descending, no blank pass", {"b", "", "a", "C"}, false, false, true, {"C", "b", "a", ""}},
      {"numbers as text", {"9", "10", "2", "100"}, true, false, true, {"10", "100", "2", "9"}},
      {"prefix first", {"abc", "a", "ab", "AB"}, true, true, true, {"AB", "a", "ab", "abc"}},
      {"only a-z folded", {ae, "z", AE, "A", "_"}, true, false, true, {"A", "z", "_", AE, ae}},
      // The pass swaps, so the blank rows come out in another order.
      {"blank texts move down", {"b", " ", "a", "\t\x7F"}, true, false, true, {"a", "b", "\t\x7F", " "}},
      {"all empty", {"", "", ""}, true, false, true, {"", "", ""}},
      {"one row", {"x"}, false, false, true, {"x"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TCryptStringGrid g = Column(c.rows);
    g.CaseSensitive = c.caseSensitive;
    g.BlanksDown = c.blanksDown;
    g.Sort(0, c.ascending);
    EXPECT_EQ(ColumnTexts(g, 0), c.expected);
  }
}

TEST(CryptStringGrid, SortMovesWholeRowsBelowTheFixedRows) {
  // Fixed header row and column; the fixed column stays unless SortByFixedCol.
  TCryptStringGrid g;
  g.SetColCount(3);
  g.SetRowCount(4);
  const std::vector<std::vector<std::string>> rows = {
      {"#", "key", "val"}, {"r1", "b", "1"}, {"r2", "c", "2"}, {"r3", "a", "3"}};
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 3; ++c) g.SetCell(c, r, rows[r][c]);
  // The default grid has one fixed row and one fixed column: row 0 stays, and column 0 keeps r1 r2
  // r3 while columns 1 and 2 move together.
  g.Sort(1, true);
  EXPECT_EQ(ColumnTexts(g, 0), (std::vector<std::string>{"#", "r1", "r2", "r3"}));
  EXPECT_EQ(ColumnTexts(g, 1), (std::vector<std::string>{"key", "a", "b", "c"}));
  EXPECT_EQ(ColumnTexts(g, 2), (std::vector<std::string>{"val", "3", "1", "2"}));

  // Now column 0 moves with its row: rows (r1,a,3), (r2,b,1), (r3,c,2) sorted by column 2
  // descending give r1, r3, r2.
  g.SortByFixedCol = true;
  g.Sort(2, false);
  EXPECT_EQ(ColumnTexts(g, 0), (std::vector<std::string>{"#", "r1", "r3", "r2"}));
  EXPECT_EQ(ColumnTexts(g, 2), (std::vector<std::string>{"val", "3", "2", "1"}));
  EXPECT_EQ(ColumnTexts(g, 1), (std::vector<std::string>{"key", "a", "c", "b"}));
}

TEST(CryptStringGrid, SortByFixedColumnNeedsSortByFixedCol) {
  TCryptStringGrid g;  // FixedCols 1
  g.SetCell(0, 1, "b");
  g.SetCell(0, 2, "a");
  const auto before = AllCells(g);
  try {
    // Column 0 is fixed, so without SortByFixedCol the call throws before changing anything.
    g.Sort(0, true);
    FAIL();
  } catch (const EWrongCol& e) {
    EXPECT_STREQ(e.what(),
                 "You cannot sort by one of the fixed columns when the SortByFixedCol property is set to false.");
  }
  EXPECT_EQ(AllCells(g), before);
  g.SortByFixedCol = true;
  // Row 0 is fixed; rows 1 to 4 (b, a, empty, empty) sort to empty, empty, a, b, and the blank
  // pass then moves the two empty rows below a and b.
  g.Sort(0, true);
  EXPECT_EQ(ColumnTexts(g, 0), (std::vector<std::string>{"", "a", "b", "", ""}));
}

TEST(CryptStringGrid, BlankPassOnlyMovesALeadingBlockOfEmptyRows) {
  TCryptStringGrid g;
  g.FixedCols = g.FixedRows = 0;
  g.SetColCount(2);
  g.SetRowCount(5);
  // Sort column 0; row "x" has a blank sort cell but text in column 1.
  const std::vector<std::pair<std::string, std::string>> rows = {
      {"b", "1"}, {"", ""}, {"", "x"}, {"a", "2"}, {" ", ""}};
  for (int r = 0; r < 5; ++r) {
    g.SetCell(0, r, rows[r].first);
    g.SetCell(1, r, rows[r].second);
  }
  // Sorted keys are "", "", " ", "a", "b"; one of the two rows with an empty key carries "x" in
  // column 1.
  g.Sort(0, true);
  // The first sorted row is not empty, so nothing moves.
  EXPECT_EQ(ColumnTexts(g, 0)[2], " ");
  EXPECT_EQ(ColumnTexts(g, 0)[3], "a");
  EXPECT_EQ(ColumnTexts(g, 0)[4], "b");
  EXPECT_TRUE((g.Cell(1, 0) == "x") != (g.Cell(1, 1) == "x"));  // unstable among equal keys

  // Now the three leading rows are all blank and go down.
  g.SetCell(1, 0, "");
  g.SetCell(1, 1, "");
  g.Sort(0, true);
  // Among the moved rows, " " was third and is now first, because the pass swaps rows.
  EXPECT_EQ(ColumnTexts(g, 0), (std::vector<std::string>{"a", "b", " ", "", ""}));
  EXPECT_EQ(ColumnTexts(g, 1), (std::vector<std::string>{"2", "1", "", "", ""}));
}

TEST(CryptStringGrid, SortBothWaysAndOutsideTheGrid) {
  TCryptStringGrid g = Column({"b", "a"});
  g.Sort(0, true);
  EXPECT_EQ(ColumnTexts(g, 0), (std::vector<std::string>{"a", "b"}));
  g.Sort(0, false);
  EXPECT_EQ(ColumnTexts(g, 0), (std::vector<std::string>{"b", "a"}));
  g.Sort(5, true);  // outside the grid: nothing happens
  EXPECT_EQ(ColumnTexts(g, 0), (std::vector<std::string>{"b", "a"}));
}

// The results page: names ascending, points descending.
TEST(CryptStringGrid, ResultsTableSorts) {
  TCryptStringGrid g;
  // ConfigureTable makes sorting case-insensitive with BlanksDown, and header row 0 stays fixed.
  resultsfile::ConfigureTable(g);
  const std::vector<std::string> header = resultsfile::InitialHeaderRow();
  for (int c = 0; c < g.ColCount(); ++c) g.SetCell(c, 0, header[c]);
  struct Row { const char* name; const char* ar; const char* pkte; };
  const Row rows[] = {{"carla", "5", "00120"}, {"", "", ""}, {"Bernd", "-", "-"}, {"anna", "3", "00095"}};
  for (int i = 0; i < 4; ++i) {
    g.SetCell(0, i + 1, rows[i].name);
    g.SetCell(1, i + 1, rows[i].ar);
    g.SetCell(2, i + 1, rows[i].pkte);
  }
  // Zero-padded points sort as text in numeric order; descending puts "-" (0x2D, below '0') and
  // then the empty row last.
  g.Sort(resultsfile::kColPunkte, false);
  EXPECT_EQ(g.Cell(2, 0), "Pkte");
  const std::vector<std::string> points = ColumnTexts(g, 2), byPoints = ColumnTexts(g, 0);
  EXPECT_EQ(std::vector<std::string>(points.begin() + 1, points.begin() + 5),
            (std::vector<std::string>{"00120", "00095", "-", ""}));
  EXPECT_EQ(std::vector<std::string>(byPoints.begin() + 1, byPoints.begin() + 4),
            (std::vector<std::string>{"carla", "anna", "Bernd"}));

  // Ascending by name, folding only a-z, gives anna, Bernd, carla, and the blank pass moves every
  // fully empty row below them.
  g.Sort(resultsfile::kColName, true);
  std::vector<std::string> names = ColumnTexts(g, 0);
  EXPECT_EQ(names[0], "Name");
  EXPECT_EQ(std::vector<std::string>(names.begin() + 1, names.begin() + 4),
            (std::vector<std::string>{"anna", "Bernd", "carla"}));
  // 101 rows minus the header and three names leave 97 empty rows at the bottom.
  EXPECT_EQ(std::count(names.begin() + 4, names.end(), std::string()), 97);
  EXPECT_EQ(g.Cell(2, 1), "00095");  // whole rows moved
  EXPECT_EQ(g.Cell(1, 2), "-");
}

}  // namespace
}  // namespace lq
