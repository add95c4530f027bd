// The task editor: lines as a memo counts them, change notifications, text
// keys, the capped undo history and its look.
#include <gtest/gtest.h>

#include <QHelpEvent>
#include <QImage>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QToolTip>

#include "common/Text.h"
#include "teacher/Editor.h"

namespace lq {
namespace {

// The editor's fixed look: a fixed-pitch font, no wrapping, both scroll bars always on, Tab kept
// as text, a set background colour and a gutter for line numbers.
TEST(TEditor, Look) {
  TEditor e;
  EXPECT_TRUE(e.font().fixedPitch());
  EXPECT_EQ(e.lineWrapMode(), QPlainTextEdit::NoWrap);
  EXPECT_EQ(e.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_EQ(e.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_FALSE(e.tabChangesFocus());
  EXPECT_FALSE(e.isReadOnly());
  EXPECT_EQ(e.palette().color(QPalette::Base), QColor(201, 228, 205));
  EXPECT_GT(e.LineNumberAreaWidth(), 0);
}

// A final line break ends the last line instead of starting a new one, so "a\n" is one line, while
// "a\n\n" and "\n" end with an empty line.
TEST(TEditor, LinesCountLikeAMemo) {
  const struct {
    const char* text;
    std::vector<std::string> lines;
  } cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\n", {"a"}},
      {"a\n\n", {"a", ""}},
      {"3+4\n\n12:4", {"3+4", "", "12:4"}},
      {"\n", {""}},
  };
  for (const auto& c : cases) {
    TEditor e;
    e.setPlainText(QString::fromUtf8(c.text));
    EXPECT_EQ(e.LineCount(), static_cast<int>(c.lines.size())) << c.text;
    EXPECT_EQ(e.Lines(), c.lines) << c.text;
  }
}

TEST(TEditor, ProgramChangesNotifyAndKeepLines) {
  TEditor e;
  QSignalSpy changed(&e, &TEditor::Changed);
  // Each program change emits Changed once; clearing an editor that is already empty emits
  // nothing.
  e.ClearLines();  // already empty: no change
  EXPECT_EQ(changed.count(), 0);
  e.AppendLine("3+4");
  e.AppendLine("");
  e.AppendLine(W("hören=to [hear]"));
  EXPECT_EQ(changed.count(), 3);
  EXPECT_EQ(e.Lines(), (std::vector<std::string>{"3+4", "", W("hören=to [hear]")}));
  e.ClearLines();
  EXPECT_EQ(changed.count(), 4);
  EXPECT_EQ(e.LineCount(), 0);
  // A typed last line without a line break stays a line of its own.
  e.setPlainText("a");
  // AppendLine starts a new line even when the text does not end in a line break.
  e.AppendLine("b");
  EXPECT_EQ(e.Lines(), (std::vector<std::string>{"a", "b"}));
}

TEST(TEditor, ReturnAndTabAreText) {
  TEditor e;
  e.show();
  QSignalSpy changed(&e, &TEditor::Changed);
  // Seven keys in all: three characters, Return, Tab, Shift+Return and "x", each emitting Changed
  // once; Shift+Return breaks the line like Return.
  QTest::keyClicks(&e, "3+4");
  QTest::keyClick(&e, Qt::Key_Return);
  QTest::keyClick(&e, Qt::Key_Tab);
  QTest::keyClick(&e, Qt::Key_Return, Qt::ShiftModifier);
  QTest::keyClicks(&e, "x");
  EXPECT_EQ(e.Lines(), (std::vector<std::string>{"3+4", "\t", "x"}));
  EXPECT_EQ(changed.count(), 7);
}

TEST(TEditor, UndoKeepsAtMost64Steps) {
  TEditor e;
  e.show();
  // Consecutive typing merges into one undo step; Ctrl+Z and Ctrl+Y undo and redo it.
  QTest::keyClicks(&e, "abc");  // one typing run, one step
  EXPECT_EQ(e.UndoSteps(), 1);
  QTest::keyClick(&e, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(e.toPlainText(), "");
  QTest::keyClick(&e, Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(e.toPlainText(), "abc");

  e.ClearLines();  // the program's change starts a new history
  EXPECT_FALSE(e.CanUndo());
  // Each Return is its own step; of the 70, only the newest TEditor::kMaxUndoSteps are kept.
  for (int i = 0; i < 70; ++i) QTest::keyClick(&e, Qt::Key_Return);
  EXPECT_EQ(e.UndoSteps(), TEditor::kMaxUndoSteps);
  QSignalSpy changed(&e, &TEditor::Changed);
  // Undo stops after 64 steps, each emitting Changed, so 70-64 = 6 line breaks remain however
  // often Ctrl+Z is pressed.
  for (int i = 0; i < 100; ++i) QTest::keyClick(&e, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(changed.count(), 64);
  EXPECT_EQ(e.toPlainText(), QString(6, QLatin1Char('\n')));
}

TEST(TEditor, Utf8LinesKeepWhatTheFileCannotHold) {
  TEditor e;
  // LinesUtf8 keeps every character, while Lines gives the Windows-1252 form, with "?" for √ and
  // Ω, which that character set lacks.
  e.setPlainText(QString::fromUtf8("3√9\nΩ=[ohm]\nhören=[hear]"));
  EXPECT_EQ(e.LinesUtf8(), (std::vector<std::string>{"3√9", "Ω=[ohm]", "hören=[hear]"}));
  EXPECT_EQ(e.Lines(), (std::vector<std::string>{"3?9", "?=[ohm]", W("hören=[hear]")}));
}

TEST(TEditor, MarkedLinesAreDrawnAndTellTheirTextOnHover) {
  TEditor e;
  e.resize(300, 200);
  e.show();
  e.setPlainText("1+1\n5+*3\n2+2\n3*Ω");
  e.SetMarken({{1, {true, QStringLiteral("Fehler im Funktionsterm."), 0}},
               {2, {false, QStringLiteral("lang"), 0}},
               {3, {true, QStringLiteral("Zeichen"), 3}}});
  // Faulty lines get a background, the foreign character an underline.
  const auto sel = e.extraSelections();
  ASSERT_EQ(sel.size(), 3);
  EXPECT_EQ(sel[0].cursor.block().blockNumber(), 1);
  EXPECT_EQ(sel[2].cursor.selectedText(), QStringLiteral("Ω"));
  EXPECT_EQ(sel[2].format.underlineStyle(), QTextCharFormat::WaveUnderline);

  // The gutter shows red and orange beside the marked lines only.
  QWidget* gutter = e.LineNumberArea();
  const QImage bild = gutter->grab().toImage();
  auto farbeBei = [&](int line) {
    const int y = e.cursorRect(QTextCursor(e.document()->findBlockByNumber(line))).center().y();
    EXPECT_EQ(e.LineAtY(y), line);
    // The grabbed image may be larger than the widget on high-density screens, so y is scaled by
    // the ratio of image height to gutter height before the pixel near the left edge is read.
    return QColor(bild.pixel(2, y * bild.height() / gutter->height()));
  };
  EXPECT_EQ(farbeBei(1), TEditor::kFehlerFarbe);
  EXPECT_EQ(farbeBei(2), TEditor::kWarnFarbe);
  EXPECT_NE(farbeBei(0), TEditor::kFehlerFarbe);
  // A point below the last line belongs to no line.
  EXPECT_EQ(e.LineAtY(e.viewport()->height() - 2), -1);

  // Hovering the number or the line shows the mark's text.
  for (QWidget* ziel : {gutter, e.viewport()}) {
    const int y = e.cursorRect(QTextCursor(e.document()->findBlockByNumber(1))).center().y();
    QHelpEvent hover(QEvent::ToolTip, QPoint(5, y), ziel->mapToGlobal(QPoint(5, y)));
    QApplication::sendEvent(ziel, &hover);
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Fehler im Funktionsterm."));
    // Hiding the tip makes the second pass read its own text, not the one left from the gutter.
    QToolTip::hideText();
  }
  // An empty set of marks removes every selection.
  e.SetMarken({});
  EXPECT_TRUE(e.extraSelections().isEmpty());
}

}  // namespace
}  // namespace lq
