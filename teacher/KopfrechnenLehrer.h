#pragma once
// The teacher program's one window: a frame with the header "Lehrer-Bereich",
// the password gate, and the pages "Einstellungen", "Aufgaben",
// "Ergebnis-Tabelle", "Auswertung" and "Info". Each page is its own class with its own
// controls and handlers; the frame owns the settings the pages share, opens
// the pages behind the right password, tells the results page when it is
// turned to, and asks before closing with unapplied or unsaved changes.
//
// Controls are private and carry the names of the window description as
// objectName; tests find them with findChild.
#include <QWidget>

#include "platform/Dialogs.h"

class QLineEdit;
class QPushButton;
class QTabWidget;

namespace lq {

struct Einstellungen;
class AufgabenSeite;
class AuswertungSeite;
class EinstellungenSeite;
class ErgebnisSeite;
class LehrerEinstellungen;
class TAufgHilfeBox;
class TEinstHilfeBox;
class THeadLabel;

class TFKopfrechnenLehrer : public QWidget {
  Q_OBJECT
 public:
  // Reads the settings (FormCreate) and builds the frame with the password
  // gate. Messages go to `dialogs`.
  explicit TFKopfrechnenLehrer(QWidget* parent = nullptr, platform::Dialogs& dialogs = platform::dialogs());
  ~TFKopfrechnenLehrer() override;

  // Builds the pages behind the gate and reads the current task file into
  // the task page; once only. The pages are most of the window's cost and
  // none of them is seen before the password, so the program calls this
  // right after the first picture; the gate calls it as well, should the
  // password come first.
  void SeitenBauen();
  bool SeitenGebaut() const { return TabSheetAufgaben != nullptr; }

  // The help windows; created by the program after the main window. Either
  // may be null (the "?" buttons then do nothing).
  void SetHilfeFenster(TAufgHilfeBox* aufgaben, TEinstHilfeBox* einstellungen);

  // The settings were read at start: the window is not empty.
  bool Bereit() const { return bereit_; }
  // The settings as the program holds them.
  const Einstellungen& Einst() const;

 protected:
  void closeEvent(QCloseEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  void showEvent(QShowEvent* e) override;
  bool event(QEvent* e) override;

 private:
  void BuildFrame();
  QWidget* BuildKopf();
  QWidget* BuildKennwort();
  void BuildSeiten();
  // The window grows where the pages need more room (larger fonts).
  void GroesseAnpassen();
  void Connect();

  void FormCreate();
  void BWeiterClick();
  void Kennwortpruefung();
  void BLehrerEndeClick();
  // Whether the window may close (asks when something is unapplied/unsaved).
  bool FormCloseQuery();
  void SeitenWechsel(int index);

  platform::Dialogs& dialogs_;
  LehrerEinstellungen* einst_ = nullptr;
  bool bereit_ = false;
  bool centred_ = false;

  QWidget* PLehrer = nullptr;
  QWidget* PLehrerUeb = nullptr;
  THeadLabel* LLehrerBereich = nullptr;
  QPushButton* BLehrerEnde = nullptr;
  QWidget* PKennwort = nullptr;
  QLineEdit* EKennwort = nullptr;
  QPushButton* BWeiter = nullptr;
  QTabWidget* PageControl = nullptr;
  EinstellungenSeite* TabSheetEinstellungen = nullptr;
  AufgabenSeite* TabSheetAufgaben = nullptr;
  ErgebnisSeite* TabSheetErgebnis = nullptr;
  AuswertungSeite* TabSheetAuswertung = nullptr;
  QWidget* TabSheetInfo = nullptr;
};

}  // namespace lq
