#pragma once
// The task editor: a plain-text editor in a fixed-pitch font without word
// wrap, with line numbers from 1 in a left margin (the number beside a line
// is the task's row in the task file) and an undo history of at most 64
// steps. Texts cross this class as Windows-1252 bytes, except LinesUtf8(),
// which keeps what Windows-1252 cannot hold so it can be reported.
//
// Lines can carry a mark (a fault or a warning found by the task check): the
// line number is drawn on red or orange, a faulty line gets a pale red
// background, and hovering the number or the line shows the mark's text.
#include <QPlainTextEdit>
#include <deque>
#include <map>
#include <string>
#include <vector>

namespace lq {

class TEditor : public QPlainTextEdit {
  Q_OBJECT
 public:
  static constexpr int kMaxUndoSteps = 64;
  static inline const QColor kBackground{201, 228, 205};

  explicit TEditor(QWidget* parent = nullptr);
  ~TEditor() override;

  // The text as a list of lines, counted like a memo: a final line break
  // does not start another line, so "" has 0 lines and "a\n" has 1.
  int LineCount() const;
  std::string Line(int index) const;  // 0-based
  std::vector<std::string> Lines() const;
  // The same lines as UTF-8, characters outside Windows-1252 kept.
  std::vector<std::string> LinesUtf8() const;
  // Appends one line (program change: notifies, clears the undo history).
  void AppendLine(const std::string& line);
  // Appends several lines in one change.
  void AppendLines(const std::vector<std::string>& lines);
  // Removes all lines (program change: notifies when there was text, clears
  // the undo history).
  void ClearLines();

  // Own undo history (the document's is off so the depth can be capped).
  bool CanUndo() const { return !undo_.empty(); }
  bool CanRedo() const { return !redo_.empty(); }
  int UndoSteps() const { return static_cast<int>(undo_.size()); }
  void Undo();
  void Redo();

  int LineNumberAreaWidth() const;
  QWidget* LineNumberArea() const { return lineNumbers_; }

  struct Marke {
    bool fehler = true;  // a fault (red); else a warning (orange)
    QString text;        // shown on hover
    int zeichen = 0;     // character of the line to underline, from 1; 0: none

    bool operator==(const Marke&) const = default;
  };
  static inline const QColor kFehlerFarbe{200, 0, 0};
  static inline const QColor kWarnFarbe{230, 140, 0};
  static inline const QColor kFehlerGrund{255, 205, 205};
  // Marks by line (0-based); replaces the previous ones.
  void SetMarken(std::map<int, Marke> marken);
  const std::map<int, Marke>& Marken() const { return marken_; }
  // The 0-based line at a height of the viewport, or -1.
  int LineAtY(int y) const;
  // The 0-based line of the cursor.
  int CursorLine() const { return textCursor().blockNumber(); }

 signals:
  // Any change of the text: typing, pasting, deleting, undoing, and the
  // program's ClearLines / AppendLine.
  void Changed();

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;
  bool viewportEvent(QEvent* e) override;

 private:
  friend class TEditorLineNumbers;
  struct State {
    QString text;
    int cursor = 0;
  };
  State Snapshot() const;
  void Restore(const State& s);
  void OnContentsChange(int pos, int removed, int added);
  void ResetHistory();
  void PaintLineNumbers(QPaintEvent* e);
  void UpdateMargin();
  void UpdateSelections();
  bool ShowMarkTip(QEvent* e, int y);

  QWidget* lineNumbers_ = nullptr;
  std::deque<State> undo_, redo_;
  State last_;            // text after the last recorded change
  bool programChange_ = false;
  // Runs of typed or deleted single characters form one undo step.
  enum class Run { None, Typing, Deleting } run_ = Run::None;
  int runPos_ = -1;
  std::map<int, Marke> marken_;
};

}  // namespace lq
