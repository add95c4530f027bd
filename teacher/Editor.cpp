/*
 * The task editor widget, a QPlainTextEdit with its own undo history, a painted line-number margin
 * and highlighted marks. Every content change reaches OnContentsChange, which compares a fresh
 * snapshot with last_ and pushes last_ onto undo_ unless the change continues a run of typing or
 * deleting. Program changes set programChange_, so they only refresh last_, and ResetHistory then
 * drops both stacks. Undo and Redo swap whole-text snapshots through Restore. The margin widget
 * hands its painting and tooltips back to the editor, which draws numbers for the visible blocks
 * and colours those that have an entry in marken_.
 */
#include "teacher/Editor.h"

#include <algorithm>

#include <QAction>
#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QMenu>
#include <QHelpEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QToolTip>

#include "common/Text_qt.h"

namespace lq {

// The strip beside the text holds no state of its own: its width, its painting and its tooltips
// all come from the editor, which is why it is a friend of TEditor.
class TEditorLineNumbers : public QWidget {
 public:
  explicit TEditorLineNumbers(TEditor* editor) : QWidget(editor), editor_(editor) {}
  QSize sizeHint() const override { return {editor_->LineNumberAreaWidth(), 0}; }

 protected:
  void paintEvent(QPaintEvent* e) override { editor_->PaintLineNumbers(e); }
  bool event(QEvent* e) override {
    // The strip sits at the contents rect's top and the viewport has no top margin, so a y here is
    // the same height as a y in the viewport.
    if (e->type() == QEvent::ToolTip) return editor_->ShowMarkTip(e, static_cast<QHelpEvent*>(e)->pos().y());
    return QWidget::event(e);
  }

 private:
  TEditor* editor_;
};

TEditor::TEditor(QWidget* parent) : QPlainTextEdit(parent) {
  setObjectName(QStringLiteral("Editor1"));
  QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  f.setStyleHint(QFont::Monospace);
  f.setFixedPitch(true);
  setFont(f);
  setLineWrapMode(QPlainTextEdit::NoWrap);
  setWordWrapMode(QTextOption::NoWrap);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setTabChangesFocus(false);
  setReadOnly(false);
  // Ctrl+Z, Ctrl+Y and the context menu are routed to Undo and Redo below instead of the
  // document's history.
  setUndoRedoEnabled(false);
  QPalette pal = palette();
  pal.setColor(QPalette::Base, kBackground);
  pal.setColor(QPalette::Text, Qt::black);
  setPalette(pal);

  lineNumbers_ = new TEditorLineNumbers(this);
  // A new block can add a digit to the highest number, so the margin is recomputed.
  connect(this, &QPlainTextEdit::blockCountChanged, this, [this] { UpdateMargin(); });
  // When the text scrolls (dy non-zero), the number strip scrolls with it; otherwise only the
  // requested band is repainted.
  connect(this, &QPlainTextEdit::updateRequest, this, [this](const QRect& r, int dy) {
    if (dy) lineNumbers_->scroll(0, dy);
    else lineNumbers_->update(0, r.y(), lineNumbers_->width(), r.height());
  });
  // contentsChange passes the position and the removed and added counts that OnContentsChange
  // needs to recognise single-character edits.
  connect(document(), &QTextDocument::contentsChange, this, &TEditor::OnContentsChange);
  connect(this, &QPlainTextEdit::textChanged, this, &TEditor::Changed);
  UpdateMargin();
}

TEditor::~TEditor() = default;

int TEditor::LineCount() const {
  const QTextDocument* d = document();
  int n = d->blockCount();
  // Qt always keeps at least one block, and a final line break leaves an empty last block, which
  // is not counted; "a\nb" has 2 blocks and 2 lines, while "a\n\n" has 3 blocks and 2 lines.
  if (d->lastBlock().text().isEmpty()) --n;
  return n;
}

std::string TEditor::Line(int index) const {
  // An index out of range gives an empty string, the same as an empty line.
  if (index < 0 || index >= LineCount()) return {};
  return FromQ(document()->findBlockByNumber(index).text());
}

std::vector<std::string> TEditor::Lines() const {
  std::vector<std::string> r;
  const int n = LineCount();
  r.reserve(static_cast<size_t>(n));
  QTextBlock b = document()->firstBlock();
  for (int i = 0; i < n && b.isValid(); ++i, b = b.next()) r.push_back(FromQ(b.text()));
  return r;
}

std::vector<std::string> TEditor::LinesUtf8() const {
  std::vector<std::string> r;
  const int n = LineCount();
  r.reserve(static_cast<size_t>(n));
  QTextBlock b = document()->firstBlock();
  for (int i = 0; i < n && b.isValid(); ++i, b = b.next()) r.push_back(b.text().toStdString());
  return r;
}

void TEditor::AppendLine(const std::string& line) { AppendLines({line}); }

void TEditor::AppendLines(const std::vector<std::string>& lines) {
  if (lines.empty()) return;
  QString text;
  // A last line without its line break gets one first.
  if (!document()->lastBlock().text().isEmpty()) text += QLatin1Char('\n');
  // Every appended line ends in '\n', so afterwards the last block is empty and the next append
  // needs no leading break; appending "x" to "a" inserts "\nx\n".
  for (const std::string& l : lines) text += ToQ(l) + QLatin1Char('\n');
  // While programChange_ is set, OnContentsChange only updates last_; textChanged still fires, so
  // Changed is emitted.
  programChange_ = true;
  QTextCursor c(document());
  c.movePosition(QTextCursor::End);
  c.insertText(text);
  programChange_ = false;
  ResetHistory();
}

void TEditor::ClearLines() {
  // The guard keeps clear() from running on an already empty document.
  if (!document()->isEmpty()) {
    programChange_ = true;
    clear();
    programChange_ = false;
  }
  ResetHistory();
}

// The cursor position is kept with the text so that Restore can put the cursor back.
TEditor::State TEditor::Snapshot() const { return State{toPlainText(), textCursor().position()}; }

void TEditor::ResetHistory() {
  undo_.clear();
  redo_.clear();
  // last_ is the text before the next recorded change, so each undo step holds the text as it was
  // before its change.
  last_ = Snapshot();
  run_ = Run::None;
}

void TEditor::OnContentsChange(int pos, int removed, int added) {
  State now = Snapshot();
  // Program changes, and signals that leave the plain text as it was, only move last_ forward and
  // record no step.
  if (programChange_ || now.text == last_.text) {
    last_ = std::move(now);
    return;
  }
  // A typed character extends the run of typing before it, a Backspace or
  // Delete the run of deleting; everything else is a step of its own.
  Run kind = Run::None;
  // merge means the change continues the current run: no step is pushed, so the step pushed at the
  // run's start still holds the text from before the whole run.
  bool merge = false;
  if (removed == 0 && added == 1) {
    const QChar ch = document()->characterAt(pos);
    // A typed line break is never part of a typing run; it becomes a step of its own.
    if (ch != QChar::ParagraphSeparator && ch != QChar('\n')) {
      kind = Run::Typing;
      // A character merges only when it lands right after the previous one. After typing at 5,
      // runPos_ is 6: a character at 6 merges, while one at 9 after a click starts a new step.
      merge = run_ == Run::Typing && pos == runPos_;
      runPos_ = pos + 1;
    }
  } else if (removed == 1 && added == 0 && last_.text.size() == now.text.size() + 1) {
    const QChar gone = last_.text.at(pos);
    if (gone != QChar('\n')) {
      kind = Run::Deleting;
      // Backspace removes the character before the last removal (runPos_ - 1), and Delete removes
      // the one at the same place (runPos_). Backspace at 7 then at 6 merges, and so does Delete
      // at 4 then at 4.
      merge = run_ == Run::Deleting && (pos == runPos_ || pos == runPos_ - 1);
      runPos_ = pos;
    }
  }
  if (!merge) {
    // The text from before this change becomes the new step, and any redo history is dropped;
    // beyond kMaxUndoSteps the oldest steps are removed from the front.
    undo_.push_back(last_);
    while (undo_.size() > static_cast<size_t>(kMaxUndoSteps)) undo_.pop_front();
    redo_.clear();
  }
  // For any other change kind stays None, so the next single-character edit starts its own step.
  run_ = kind;
  last_ = std::move(now);
}

void TEditor::Restore(const State& s) {
  // The whole text is replaced in one edit block; programChange_ keeps the replacement from being
  // recorded as a new step.
  programChange_ = true;
  QTextCursor c(document());
  c.beginEditBlock();
  c.select(QTextCursor::Document);
  c.insertText(s.text);
  c.endEditBlock();
  programChange_ = false;
  QTextCursor at(document());
  // characterCount is one more than the text's length, so the saved cursor is clamped to the end.
  // Restoring a 10-character text with cursor 15 puts the cursor at 10.
  at.setPosition(std::min(s.cursor, static_cast<int>(document()->characterCount()) - 1));
  setTextCursor(at);
  // The run is reset, so typing after an undo starts a fresh step instead of merging with a run
  // from before the restore.
  last_ = Snapshot();
  run_ = Run::None;
}

void TEditor::Undo() {
  if (undo_.empty()) return;
  // The current text goes onto the redo stack before the older state comes back; Redo mirrors this
  // with the undo stack.
  redo_.push_back(Snapshot());
  State s = undo_.back();
  undo_.pop_back();
  Restore(s);
}

void TEditor::Redo() {
  if (redo_.empty()) return;
  undo_.push_back(Snapshot());
  State s = redo_.back();
  redo_.pop_back();
  Restore(s);
}

void TEditor::keyPressEvent(QKeyEvent* e) {
  // Undo and redo keys go to TEditor's own history and never reach QPlainTextEdit.
  if (e->matches(QKeySequence::Undo)) {
    Undo();
    e->accept();
    return;
  }
  if (e->matches(QKeySequence::Redo)) {
    Redo();
    e->accept();
    return;
  }
  // Shift+Return would insert a line separator inside the line; a task line
  // break is always a plain one.
  if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && e->modifiers() != Qt::NoModifier) {
    // The key is sent again without modifiers and with the text "\r", so the base class inserts a
    // plain block break.
    QKeyEvent plain(e->type(), e->key(), Qt::NoModifier, QStringLiteral("\r"));
    QPlainTextEdit::keyPressEvent(&plain);
    e->accept();
    return;
  }
  QPlainTextEdit::keyPressEvent(e);
}

void TEditor::contextMenuEvent(QContextMenuEvent* e) {
  // The standard menu's undo and redo actions are found by their object names. disconnect cuts
  // their link to the document's history; they are then enabled from CanUndo/CanRedo and rewired
  // to Undo/Redo.
  QMenu* menu = createStandardContextMenu(e->pos());
  for (QAction* a : menu->actions()) {
    if (a->objectName() == QLatin1String("edit-undo")) {
      a->disconnect();
      a->setEnabled(CanUndo());
      connect(a, &QAction::triggered, this, &TEditor::Undo);
    } else if (a->objectName() == QLatin1String("edit-redo")) {
      a->disconnect();
      a->setEnabled(CanRedo());
      connect(a, &QAction::triggered, this, &TEditor::Redo);
    }
  }
  menu->exec(e->globalPos());
  // A menu is built for each event and deleted once exec returns.
  delete menu;
}

int TEditor::LineNumberAreaWidth() const {
  int digits = 1;
  // The margin is sized for the digits of the block count, at least 3, so its width stays the same
  // up to 999 lines. 1234 blocks give 4 digits: 8 pixels plus four widths of '9'.
  for (int n = std::max(1, document()->blockCount()); n >= 10; n /= 10) ++digits;
  digits = std::max(digits, 3);
  return 8 + fontMetrics().horizontalAdvance(QLatin1Char('9')) * digits;
}

// This reserves the strip left of the viewport; resizeEvent places the number widget into it.
void TEditor::UpdateMargin() { setViewportMargins(LineNumberAreaWidth(), 0, 0, 0); }

void TEditor::resizeEvent(QResizeEvent* e) {
  QPlainTextEdit::resizeEvent(e);
  const QRect cr = contentsRect();
  lineNumbers_->setGeometry(QRect(cr.left(), cr.top(), LineNumberAreaWidth(), cr.height()));
}

void TEditor::SetMarken(std::map<int, Marke> marken) {
  // Marks equal to the current ones are skipped, so a repeated check with the same result causes
  // no repaint.
  if (marken == marken_) return;
  marken_ = std::move(marken);
  UpdateSelections();
  lineNumbers_->update();
}

void TEditor::UpdateSelections() {
  QList<QTextEdit::ExtraSelection> sel;
  // A marked line can give two extra selections: a full-width pale red background for a fault, and
  // a wavy underline under character `zeichen`. Lines past the document's end are skipped.
  for (const auto& [line, m] : marken_) {
    const QTextBlock b = document()->findBlockByNumber(line);
    if (!b.isValid()) continue;
    if (m.fehler) {
      QTextEdit::ExtraSelection s;
      s.format.setBackground(kFehlerGrund);
      s.format.setProperty(QTextFormat::FullWidthSelection, true);
      s.cursor = QTextCursor(b);
      sel.push_back(s);
    }
    if (m.zeichen > 0) {
      // Columns count characters; one outside the BMP takes two code units.
      const QString t = b.text();
      int pos = 0;
      // This walks from character 1 to character zeichen, stepping over both units of a surrogate
      // pair. With zeichen 3 in "a", pair, "b", pos ends at 3, the "b".
      for (int c = 1; c < m.zeichen && pos < t.size(); ++c) pos += t.at(pos).isHighSurrogate() ? 2 : 1;
      // A column past the line's end gets no underline, though the background and the number are
      // still marked.
      if (pos >= t.size()) continue;
      QTextEdit::ExtraSelection s;
      s.format.setUnderlineStyle(QTextCharFormat::WaveUnderline);
      s.format.setUnderlineColor(m.fehler ? kFehlerFarbe : kWarnFarbe);
      s.format.setForeground(m.fehler ? kFehlerFarbe : kWarnFarbe);
      s.cursor = QTextCursor(b);
      s.cursor.setPosition(b.position() + pos);
      // The selection covers one character: one code unit, or both units of a surrogate pair.
      s.cursor.setPosition(b.position() + pos + (t.at(pos).isHighSurrogate() ? 2 : 1), QTextCursor::KeepAnchor);
      sel.push_back(s);
    }
  }
  // setExtraSelections replaces all earlier highlights, so marks that were removed disappear.
  setExtraSelections(sel);
}

int TEditor::LineAtY(int y) const {
  // The search starts at the first visible block, in viewport coordinates, and stops at the first
  // block that starts below y. A y below the last block, or in no block, gives -1.
  for (QTextBlock b = firstVisibleBlock(); b.isValid(); b = b.next()) {
    const QRectF r = blockBoundingGeometry(b).translated(contentOffset());
    if (r.top() > y) break;
    if (y < r.bottom()) return b.blockNumber();
  }
  return -1;
}

// The result is always true, so the tooltip event counts as handled; when no mark is at that
// height, the tip is hidden and the event is ignored.
bool TEditor::ShowMarkTip(QEvent* e, int y) {
  const auto* h = static_cast<QHelpEvent*>(e);
  const auto it = marken_.find(LineAtY(y));
  if (it == marken_.end()) {
    QToolTip::hideText();
    e->ignore();
    return true;
  }
  QToolTip::showText(h->globalPos(), it->second.text, this);
  return true;
}

bool TEditor::viewportEvent(QEvent* e) {
  // Tooltips over the text area use the same lookup, so hovering a marked line or its number shows
  // the same text.
  if (e->type() == QEvent::ToolTip) return ShowMarkTip(e, static_cast<QHelpEvent*>(e)->pos().y());
  return QPlainTextEdit::viewportEvent(e);
}

void TEditor::PaintLineNumbers(QPaintEvent* e) {
  QPainter p(lineNumbers_);
  // The strip's grey background with a 1-pixel separator at its right edge.
  p.fillRect(e->rect(), QColor(230, 230, 230));
  p.setPen(QColor(128, 128, 128));
  p.drawLine(lineNumbers_->width() - 1, e->rect().top(), lineNumbers_->width() - 1, e->rect().bottom());
  p.setFont(font());
  QTextBlock block = firstVisibleBlock();
  int number = block.blockNumber();
  // top and bottom bound the current block in viewport coordinates. The loop moves block by block,
  // each bottom becoming the next top, until it is below the rect being repainted.
  int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
  int bottom = top + qRound(blockBoundingRect(block).height());
  const int h = fontMetrics().height();
  while (block.isValid() && top <= e->rect().bottom()) {
    // Only blocks that overlap the repaint rect are drawn; hidden blocks are skipped but still
    // counted in number.
    if (block.isVisible() && bottom >= e->rect().top()) {
      const auto m = marken_.find(number);
      if (m != marken_.end()) {
        // The number of a marked line gets a red or orange fill across the strip, except the
        // separator column, and white digits.
        p.fillRect(0, top, lineNumbers_->width() - 1, bottom - top, m->second.fehler ? kFehlerFarbe : kWarnFarbe);
        p.setPen(Qt::white);
      } else {
        p.setPen(QColor(128, 128, 128));
      }
      p.drawText(0, top, lineNumbers_->width() - 5, h, Qt::AlignRight, QString::number(number + 1));
    }
    block = block.next();
    top = bottom;
    bottom = top + qRound(blockBoundingRect(block).height());
    ++number;
  }
}

}  // namespace lq
