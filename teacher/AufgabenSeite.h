#pragma once
// The page "Aufgaben": the task lines of the current task file in the editor
// and its four options, and the file commands "Neu", "Öffnen...",
// ".TXT-Datei lesen" and "Speichern...". Every command that changes the
// current task file has LehrerEinstellungen write the settings file, so the
// student program works on the set last opened, created, imported or saved.
#include <QWidget>
#include <string>
#include <vector>

#include "common/CryptStringGrid.h"

class QLabel;
class QPushButton;
class QHBoxLayout;

namespace lq {

namespace platform {
class Dialogs;
}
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
  // (AufgabenGeaendert); the close question reads it.
  bool Geaendert() const { return geaendert_; }

  // Writes the settings, then loads the current task file into the page.
  // False (after the message) when the file's header is wrong; load and
  // conversion errors throw.
  bool ReadAufgabendatei();

 private:
  QHBoxLayout* BaueKnoepfe();
  QWidget* BaueLinkeSpalte();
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

  // Handlers.
  void BNeuClick();
  void BOeffnenClick();
  void BTxtDateiClick();
  void BSpeichernClick();
  void Editor1Change();
  void StringGridAufgabenClick();
  void BAufgHilfeClick();

  LehrerEinstellungen& einst_;
  platform::Dialogs& dialogs_;
  TAufgHilfeBox* hilfe_ = nullptr;
  bool geaendert_ = false;
  // The task file's image: filled from the editor and the options just
  // before saving, loaded from the file just before they are refreshed.
  TCryptStringGrid StringGridAufgaben;

  QPushButton* BNeu = nullptr;
  QPushButton* BOeffnen = nullptr;
  QPushButton* BTxtDatei = nullptr;
  QPushButton* BAufgHilfe = nullptr;
  TAOLButton* BSpeichern = nullptr;
  QLabel* LAufgabenDatei = nullptr;
  TRadioGroup* RGAufgabentyp = nullptr;
  TRadioGroup* RGNegativ = nullptr;
  TRadioGroup* RGGrossKlein = nullptr;
  TRadioGroup* RGZufall = nullptr;
  TEditor* Editor1 = nullptr;
};

}  // namespace lq
