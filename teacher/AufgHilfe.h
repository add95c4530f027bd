#pragma once
// Help window on task files: how the task page works and how task lines are
// written. Created once at program start; closing only hides it.
#include "teacher/HelpText.h"

class QLabel;
class QPushButton;
class QTabWidget;

namespace lq {

class TAufgHilfeBox : public THilfeFenster {
  Q_OBJECT
 public:
  // Pass the teacher window as parent so that the help window goes away with
  // it; it stays a separate, non-modal window either way.
  explicit TAufgHilfeBox(QWidget* parent = nullptr);
  ~TAufgHilfeBox() override;

  QTabWidget* PageControl1 = nullptr;
  QWidget* TabSheet1 = nullptr;  // "     Allgemein     "
  QWidget* TabSheet2 = nullptr;  // "   Rechenausdrücke   "
  QWidget* TabSheet3 = nullptr;  // "  Aufgaben aus reinem Text  "
  QLabel* LWichtig = nullptr;    // the yellow syntax-check note

  // Task type of the task page: 0 "Rechenausdrücke", 1 "Text". Makes
  // TabSheet2 or TabSheet3 the active page, then shows the window (or brings
  // it to the front when already open). Does not block the caller.
  void ZeigeSeite(int aufgabentyp);
};

}  // namespace lq
