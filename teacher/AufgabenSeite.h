#pragma once
// The page "Aufgaben": the task lines of the current task file in the editor
// and its four options, and the file commands "Neu", "Öffnen...",
// ".TXT-Datei lesen" and "Speichern...". Opening or saving a task file has
// LehrerEinstellungen write the settings file, so the student program works
// on the set last opened or saved. A set made with "Neu" or imported is
// "_UNBENANNT_" on this page only: the class stays on its task file until
// the new set is saved under a name.
//
// The lines are checked while the teacher types (AufgabenPruefung); saving
// names the faulty lines and asks, and no command drops unsaved lines
// without asking. "Vorschau" shows the tasks a student would get now.
#include <QWidget>
#include <optional>
#include <string>
#include <vector>

#include "common/CryptStringGrid.h"
#include "student/TaskLineCheck.h"

class QLabel;
class QPushButton;
class QHBoxLayout;
class QVBoxLayout;

namespace lq {

namespace platform {
class Dialogs;
}
class AufgabenPruefung;
class LehrerEinstellungen;
class TAOLButton;
class TAufgHilfeBox;
class TEditor;
class TRadioGroup;

class AufgabenSeite : public QWidget {
  Q_OBJECT
 public:
  static constexpr const char* kUnbenannt = "_UNBENANNT_";

  AufgabenSeite(LehrerEinstellungen& einst, platform::Dialogs& dialogs, QWidget* parent = nullptr);

  // The help window of "?"; may be null (the button then does nothing).
  void SetHilfe(TAufgHilfeBox* hilfe) { hilfe_ = hilfe; }

  // Tasks or options edited since the task file was last read or written
  // (AufgabenGeaendert), unless the page holds just the empty set of "Neu",
  // which nothing would lose; the close question reads it.
  bool Geaendert() const;

  // The name of the set on the page: the current task file's, or
  // kUnbenannt for a set made with "Neu" or imported and not yet saved.
  std::string Name() const;

  // Writes the settings, then loads the current task file into the page.
  // False (after the message) when the file's header is wrong; load and
  // conversion errors throw.
  bool ReadAufgabendatei();

 private:
  QHBoxLayout* BaueKnoepfe();
  QWidget* BaueLinkeSpalte();
  QVBoxLayout* BaueEditorSpalte();
  void Verbinden();

  void WriteAufgabendatei();
  void SetAufgabenGeaendert(bool on);
  void MittlereBoxAnzeigen();
  void SetOptionen(int zufall, int typ, int negativ, int grossKlein);
  void SetzeZeilen(const std::vector<std::string>& zeilen);
  void NamenAnzeigen();
  // The preset of the open and save dialogs: the current file, or "" for an
  // unnamed set.
  std::string Vorgabe() const;
  // The line check's view of the page's options.
  PruefEinstellungen PruefEinst() const;
  // Unsaved changes may be dropped: none, or the teacher said so.
  bool VerwerfenErlaubt();
  // The save dialog until it gives a name the settings can hold, or nothing.
  std::optional<std::string> WaehleSpeicherName(const std::string& vorgabe);

  // Handlers.
  void BNeuClick();
  void BOeffnenClick();
  void BTxtDateiClick();
  void BSpeichernClick();
  void Editor1Change();
  void StringGridAufgabenClick();
  void BAufgHilfeClick();
  void BVorschauClick();

  LehrerEinstellungen& einst_;
  platform::Dialogs& dialogs_;
  TAufgHilfeBox* hilfe_ = nullptr;
  bool geaendert_ = false;
  bool unbenannt_ = false;  // the page holds a new set not yet saved
  // The task file's image: filled from the editor and the options just
  // before saving, loaded from the file just before they are refreshed.
  TCryptStringGrid StringGridAufgaben;

  QPushButton* BNeu = nullptr;
  QPushButton* BOeffnen = nullptr;
  QPushButton* BTxtDatei = nullptr;
  QPushButton* BAufgHilfe = nullptr;
  QPushButton* BVorschau = nullptr;
  TAOLButton* BSpeichern = nullptr;
  QLabel* LAufgabenDatei = nullptr;
  TRadioGroup* RGAufgabentyp = nullptr;
  TRadioGroup* RGNegativ = nullptr;
  TRadioGroup* RGGrossKlein = nullptr;
  TRadioGroup* RGZufall = nullptr;
  TEditor* Editor1 = nullptr;
  QLabel* LPruefung = nullptr;  // the status line of the line check
  AufgabenPruefung* pruefung_ = nullptr;
};

}  // namespace lq
