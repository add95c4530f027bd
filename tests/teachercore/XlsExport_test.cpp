/*
 * Checks the export of a result grid to a spreadsheet file in four ways: the exact bytes of a
 * small table, the size of a full 103×101 table written over an older file, that a write cut short
 * by a file size limit leaves the older file as it was with nothing else beside it, and that a
 * spreadsheet reader finds the same cells. BuildXls returns the bytes in memory and WriteXls
 * writes them under a relative name.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>

#include <cstdio>
#include <filesystem>

#include "common/CryptStringGrid.h"
#include "common/Errors.h"
#include "common/Text.h"
#include "teacher/XlsExport.h"
#include "tests/support/TempDir.h"

namespace lq {
namespace {

// Gives the shape of the results table: 103 columns by 101 rows, 10403 cells.
TCryptStringGrid ResultsGrid() {
  TCryptStringGrid g;
  g.SetColCount(103);
  g.SetRowCount(101);
  return g;
}

// Each byte becomes two lowercase hex digits; buf holds the two digits and the terminating zero.
std::string Hex(const std::string& s) {
  std::string r;
  char buf[4];
  for (unsigned char c : s) {
    std::snprintf(buf, sizeof buf, "%02x", c);
    r += buf;
  }
  return r;
}

TEST(XlsExport, SmallTableBytesAreExact) {
  TCryptStringGrid g;
  g.SetColCount(2);
  g.SetRowCount(2);
  g.SetCell(0, 0, "Name");
  g.SetCell(1, 0, "aR");
  g.SetCell(0, 1, W("Jörg"));
  // cell (1,1) stays empty
  std::string want = Hex(std::string("\x09\x08\x08\x00\x00\x00\x10\x00\x00\x00\x00\x00", 12));
  // rec builds one cell record as six 16-bit little-endian values: the record id, the length 8
  // plus the text size, the row, the column, a zero and the text size, followed by the text bytes.
  auto rec = [](int row, int col, const std::string& t) {
    std::string r;
    auto p = [&r](unsigned v) { r += static_cast<char>(v & 0xFF); r += static_cast<char>(v >> 8); };
    p(0x0204); p(8 + t.size()); p(row); p(col); p(0); p(t.size());
    return r + t;
  };
  // Records go column by column, first column 0 with rows 0 and 1, then column 1. The empty cell
  // still gets a record, with length 8 and no text.
  want += Hex(rec(0, 0, "Name")) + Hex(rec(1, 0, W("Jörg"))) + Hex(rec(0, 1, "aR")) + Hex(rec(1, 1, ""));
  // These are the closing four bytes. With the 12-byte header they make the 16 fixed bytes used in
  // the full-table size.
  want += "0a000000";
  EXPECT_EQ(Hex(BuildXls(g)), want);
  // Spot-check the hand-written layout of one record.
  EXPECT_EQ(Hex(rec(1, 0, W("Jörg"))), "04020c0001000000000004004af67267");
}

TEST(XlsExport, FullTableSizeAndFile) {
  test::TempDir dir;
  TCryptStringGrid g = ResultsGrid();
  size_t text = 0;
  for (int r = 0; r < 101; ++r)
    for (int c = 0; c < 103; ++c)
      if ((r + c) % 3 == 0) {
        std::string t = std::to_string(r * 1000 + c);
        g.SetCell(c, r, t);
        text += t.size();
      }
  test::TempDir::Write("7aBruch.xls", "old");
  EXPECT_TRUE(WriteXls(g, "7aBruch.xls"));
  // Each of the 10403 cells takes a 12-byte record head, so the size is 16 + 124836 + the text
  // bytes. An exact match also shows that the three old bytes are gone.
  EXPECT_EQ(std::filesystem::file_size("7aBruch.xls"), 16 + 12 * 10403 + text);
}

TEST(XlsExport, FailedExportKeepsTheOldFile) {
  test::TempDir dir;
  test::TempDir::Write("a.xls", "good old export");
  TCryptStringGrid g = ResultsGrid();
  // A full disk: the process may write no more than 1000 bytes per file.
  struct rlimit old;
  ::getrlimit(RLIMIT_FSIZE, &old);
  // Ignoring SIGXFSZ makes a write past the limit fail with an error instead of ending the
  // process. The 10403 empty records alone need far more than 1000 bytes.
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old;
  small.rlim_cur = 1000;
  ::setrlimit(RLIMIT_FSIZE, &small);
  std::string message;
  try {
    WriteXls(g, "a.xls");
  } catch (const EInOutError& e) {
    message = e.what();
  }
  ::setrlimit(RLIMIT_FSIZE, &old);
  // The limit and the handler are restored before any check, so later output and files are not
  // capped.
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(message, "Datei a.xls kann nicht erstellt werden");
  EXPECT_EQ(test::TempDir::Read("a.xls"), "good old export");
  int files = 0;
  for (auto& e : std::filesystem::directory_iterator(".")) {
    (void)e;
    ++files;
  }
  EXPECT_EQ(files, 1);  // no temporary file left behind
}

// A real spreadsheet reader finds the same cells.
TEST(XlsExport, ReadsBackWithXlrd) {
  // The test is skipped, not failed, where python3 or its xlrd module is absent.
  if (std::system("/usr/bin/python3 -c 'import xlrd' 2>/dev/null") != 0) GTEST_SKIP() << "python3-xlrd missing";
  test::TempDir dir;
  TCryptStringGrid g = ResultsGrid();
  g.SetCell(0, 0, "Name");
  g.SetCell(1, 0, "aR");
  g.SetCell(2, 0, "Pkte");
  g.SetCell(3, 0, "1");
  g.SetCell(0, 1, W("Jörg Müller"));
  g.SetCell(1, 1, "4");
  // The cell reads back as "00123", so cells are stored as text and leading zeros survive.
  g.SetCell(2, 1, "00123");
  g.SetCell(3, 1, "23");
  // The last cell, column 102 of row 100, makes the reader report the full 101×103 size.
  g.SetCell(102, 100, "Ende");
  ASSERT_TRUE(WriteXls(g, "e.xls"));
  // The script names the code page because the cell bytes are Windows-1252, and it lists only
  // non-empty cells as row,column=value.
  const std::string script =
      "import xlrd\n"
      "b = xlrd.open_workbook('e.xls', encoding_override='cp1252')\n"
      "s = b.sheet_by_index(0)\n"
      "out = open('cells.txt', 'w', encoding='utf-8')\n"
      "for r in range(s.nrows):\n"
      "  for c in range(s.ncols):\n"
      "    v = s.cell_value(r, c)\n"
      "    if v != '': out.write('%d,%d=%s\\n' % (r, c, v))\n"
      "out.write('size=%dx%d\\n' % (s.nrows, s.ncols))\n";
  test::TempDir::Write("read.py", script);
  ASSERT_EQ(std::system("/usr/bin/python3 read.py"), 0);
  EXPECT_EQ(test::TempDir::Read("cells.txt"),
            "0,0=Name\n0,1=aR\n0,2=Pkte\n0,3=1\n1,0=Jörg Müller\n1,1=4\n1,2=00123\n1,3=23\n"
            "100,102=Ende\nsize=101x103\n");
}

}  // namespace
}  // namespace lq
