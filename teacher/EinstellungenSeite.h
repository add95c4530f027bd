#pragma once
// The page "Einstellungen": a new teacher password, where the students'
// names come from, the one-pass rule, the three times and the sound switch.
//
// The fields are a draft of the settings. "Übernehmen" checks the draft as a
// whole and hands the new settings to LehrerEinstellungen, which writes them;
// a refused draft changes nothing, neither in memory nor in the file.
// "Bisherige Werte" reads the file again. "Übernehmen" is enabled exactly
// while the page holds unapplied edits; the close question reads that.
#include <QWidget>

#include "teacher/EinstellungenEntwurf.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace lq {

namespace platform {
class Dialogs;
}
class LehrerEinstellungen;
class TAOLButton;
class TEinstHilfeBox;

class EinstellungenSeite : public QWidget {
  Q_OBJECT
 public:
  EinstellungenSeite(LehrerEinstellungen& einst, platform::Dialogs& dialogs, QWidget* parent = nullptr);

  // The help window of "?"; may be null (the button then does nothing).
  void SetHilfe(TEinstHilfeBox* hilfe) { hilfe_ = hilfe; }
  // Edits that were neither applied nor thrown away ("Übernehmen" enabled).
  bool HatUnuebernommeneAenderungen() const;

 protected:
  // The digit filter of the three time fields.
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  QGroupBox* BaueKennwort();
  QGroupBox* BaueNamen();
  QGroupBox* BaueSonstige();
  QWidget* BaueKnoepfe();
  void Verbinden();

  // The fields as they stand, and the fields set to stored settings.
  teacher::EinstellungenEntwurf Entwurf() const;
  void Zeige(const Einstellungen& e);
  void Gelesen();
  void Geschrieben();

  // Selects the refused character in its field, so it can be replaced.
  void ZeigeZeichen(const teacher::Zeichenfehler& f);

  void MarkEdits();
  void ApplyButtonsOff();

  // Handlers.
  void EEinstellungenChange();
  void RBDateiClick();
  void RBGewinnspielClick();
  void RadioButtonClick();
  void CheckBox1Click();
  void RBSoundClick();
  void BUebernehmenClick();
  void EinstellungenUebernehmen();
  void BBisherigeWerteClick();
  void BEinstHilfeClick();

  LehrerEinstellungen& einst_;
  platform::Dialogs& dialogs_;
  TEinstHilfeBox* hilfe_ = nullptr;

  QLineEdit* EKennwort1 = nullptr;
  QLineEdit* EKennwort2 = nullptr;
  QRadioButton* RBDatei = nullptr;
  QWidget* PNamenDatei = nullptr;
  QLineEdit* ENamenDatei = nullptr;
  QCheckBox* CheckBox1 = nullptr;
  QRadioButton* RBGewinnspiel = nullptr;
  QLabel* LErgDatei = nullptr;
  QLineEdit* EErlaubteZeit = nullptr;
  QLineEdit* EStrafZeit = nullptr;
  QLineEdit* EAnzeigeFalsch = nullptr;
  QRadioButton* RBSoundJa = nullptr;
  QRadioButton* RBSoundNein = nullptr;
  TAOLButton* BUebernehmen = nullptr;
  QPushButton* BBisherigeWerte = nullptr;
  QPushButton* BEinstHilfe = nullptr;
};

}  // namespace lq
