#pragma once
// One task drawn the way the student sees it: the light-yellow box, the task
// text with the signs of school arithmetic (dot for "*", dash for "-", two
// dots for "/"), " = " and the result field for arithmetic, the question with
// the answer field inside the answer sentence for text tasks, and "Ok".
//
// The student window uses it for the running task; other windows (a preview
// of a task list) can use it read-only:
//
//   auto* bild = new lq::TAufgabenBild(parent);
//   bild->SetNurLesen(true);                      // no Ok, field not editable
//   bild->ZeigeRechenaufgabe("(14*3-63/7)*5-(199-87)");
//   bild->ZeigeAntwort("53");                     // what the field shows
//
// Texts are Windows-1252, as everywhere in the program. Every task the
// editor accepts fits: the font shrinks step by step, the result field moves
// under the task, and a very long arithmetic task wraps onto a second line.
// Nothing is ever drawn right of Breite() (where the student's time meter
// stands) or below Hoehe().
#include <QWidget>
#include <array>
#include <string>

class QLabel;
class QLineEdit;

namespace lq {

class TAOLButton;

// Font of the student window: sizes are points at 96 dots per inch, turned
// into pixels so the layout is the same on every screen.
QFont SchuelerSchrift(int pt, bool fett = false);

class TAufgabenBild : public QWidget {
  Q_OBJECT
 public:
  // Size of the area the task may use; the student window places the view
  // at the top left of its task panel, so child positions are panel
  // positions.
  static constexpr int kBreite = 526;
  static constexpr int kHoehe = 136;

  explicit TAufgabenBild(QWidget* parent = nullptr);
  ~TAufgabenBild() override;

  // Lays out an arithmetic task (the line as evaluated, e.g. "3*29-162/18").
  void ZeigeRechenaufgabe(const std::string& aufgabe);
  // Lays out a text task line "question=left[a|b|c]right".
  void ZeigeTextaufgabe(const std::string& zeile);

  // Shows a text in the answer field with its beginning visible; the field
  // grows to hold it where there is room.
  void ZeigeAntwort(const std::string& text);

  // Read-only use: no Ok button, the field cannot be edited or focused.
  void SetNurLesen(bool nurLesen);
  bool NurLesen() const { return nurLesen_; }

  // Whether "Ok" can be used now (it is hidden while it cannot).
  void SetOkBereit(bool bereit);

  QLineEdit* Ergebnisfeld() const { return EErgebnis; }
  TAOLButton* OkKnopf() const { return BOk; }
  // The point size the task text got after fitting (18 or 14 when the task
  // is short).
  int Schriftgroesse() const { return groesse_; }
  // Number of lines the task text takes (1 or 2).
  int Zeilen() const { return zeilen_; }

  QSize sizeHint() const override { return QSize(kBreite, kHoehe); }

 private:
  struct Rechenform;
  bool VersucheRechenlayout(const std::string& aufgabe, const Rechenform& form);
  void SetzeZeichen(const std::string& aufgabe, int px, int umbruch, const std::array<int, 2>& zeileOben);
  bool VersucheTextlayout(const std::string& zeile, int pt, bool erzwingen);
  void VersteckeZeichen();
  void StelleOkAuf();

  QWidget* SAufgabe = nullptr;
  QLabel* LAufgabe = nullptr;
  QLabel* LAufgabe2 = nullptr;
  QLabel* LIstGleich = nullptr;
  QLabel* LAntwortL = nullptr;
  QLabel* LAntwortR = nullptr;
  QLineEdit* EErgebnis = nullptr;
  TAOLButton* BOk = nullptr;
  std::array<QWidget*, 10> MalPunkte{};
  std::array<QLabel*, 10> MinusStriche{};
  std::array<std::array<QWidget*, 2>, 10> GeteiltPunkte{};

  bool nurLesen_ = false;
  bool okBereit_ = true;
  int groesse_ = 18;
  int zeilen_ = 1;
};

}  // namespace lq
