/*
 * Wraps the real teacher window for tests: it builds a TFKopfrechnenLehrer with its pages already
 * built, then looks up each control by its object name into a typed pointer field. The lookups run
 * as default member initializers in declaration order, so `fenster` must stay declared before
 * every field that calls C, and TabelleErgebnisse before ErgebnisModel. A control that is missing
 * or of another type throws while the fixture is built, failing the test at once. The accessors at
 * the end forward to the window and its pages, so tests read state without knowing which page
 * holds it.
 */
#pragma once
// The teacher window for tests: the real window, and its controls found by
// their names as a teacher sees them on the screen.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <memory>
#include <stdexcept>
#include <string>

#include "teacher/AufgabenSeite.h"
#include "teacher/Editor.h"
#include "teacher/ErgebnisSeite.h"
#include "teacher/GridModel.h"
#include "teacher/KopfrechnenLehrer.h"
#include "teacher/RadioGroup.h"
#include "widgets/AOLButton.h"
#include "widgets/GradBtn.h"

namespace lq::test {

// The child of `root` named `name`; a missing control fails the test.
template <class T>
T* Control(const QObject& root, const char* name) {
  // findChild searches all descendants, and a child with the name but of another type also yields
  // null.
  T* c = root.findChild<T*>(QString::fromLatin1(name));
  // A throw works inside member initializers, where gtest's ASSERT macros, which return from a
  // void function, cannot be used.
  if (!c) throw std::runtime_error(std::string("no control named ") + name);
  return c;
}

struct LehrerFenster {
  LehrerFenster() : fenster(MitSeiten()) {}

  // The window with its pages built at once, as the program has them right
  // after its first picture.
  static std::unique_ptr<TFKopfrechnenLehrer> MitSeiten() {
    auto f = std::make_unique<TFKopfrechnenLehrer>();
    // Builds the pages the program otherwise builds after its first picture; calling it again
    // builds nothing more.
    f->SeitenBauen();
    return f;
  }

  std::unique_ptr<TFKopfrechnenLehrer> fenster;
  template <class T>
  T* C(const char* name) const {
    // Searches below the window itself, so the controls of every page are found.
    return Control<T>(*fenster, name);
  }

  // Frame.
  QWidget* PLehrer = C<QWidget>("PLehrer");
  QWidget* PKennwort = C<QWidget>("PKennwort");
  QLineEdit* EKennwort = C<QLineEdit>("EKennwort");
  QPushButton* BWeiter = C<QPushButton>("BWeiter");
  QPushButton* BLehrerEnde = C<QPushButton>("BLehrerEnde");
  QTabWidget* PageControl = C<QTabWidget>("PageControl");
  QWidget* TabSheetEinstellungen = C<QWidget>("TabSheetEinstellungen");
  AufgabenSeite* TabSheetAufgaben = C<AufgabenSeite>("TabSheetAufgaben");
  ErgebnisSeite* TabSheetErgebnis = C<ErgebnisSeite>("TabSheetErgebnis");
  QWidget* TabSheetInfo = C<QWidget>("TabSheetInfo");
  // Settings page.
  QLineEdit* EKennwort1 = C<QLineEdit>("EKennwort1");
  QLineEdit* EKennwort2 = C<QLineEdit>("EKennwort2");
  QRadioButton* RBDatei = C<QRadioButton>("RBDatei");
  QWidget* PNamenDatei = C<QWidget>("PNamenDatei");
  QLineEdit* ENamenDatei = C<QLineEdit>("ENamenDatei");
  QCheckBox* CheckBox1 = C<QCheckBox>("CheckBox1");
  QRadioButton* RBGewinnspiel = C<QRadioButton>("RBGewinnspiel");
  QLabel* LErgDatei = C<QLabel>("LErgDatei");
  QLineEdit* EErlaubteZeit = C<QLineEdit>("EErlaubteZeit");
  QLineEdit* EStrafZeit = C<QLineEdit>("EStrafZeit");
  QLineEdit* EAnzeigeFalsch = C<QLineEdit>("EAnzeigeFalsch");
  QRadioButton* RBSoundJa = C<QRadioButton>("RBSoundJa");
  QRadioButton* RBSoundNein = C<QRadioButton>("RBSoundNein");
  TAOLButton* BUebernehmen = C<TAOLButton>("BUebernehmen");
  QPushButton* BBisherigeWerte = C<QPushButton>("BBisherigeWerte");
  QPushButton* BEinstHilfe = C<QPushButton>("BEinstHilfe");
  // Task page.
  QPushButton* BNeu = C<QPushButton>("BNeu");
  QPushButton* BOeffnen = C<QPushButton>("BOeffnen");
  QPushButton* BTxtDatei = C<QPushButton>("BTxtDatei");
  QPushButton* BAufgHilfe = C<QPushButton>("BAufgHilfe");
  TAOLButton* BSpeichern = C<TAOLButton>("BSpeichern");
  QLabel* LAufgabenDatei = C<QLabel>("LAufgabenDatei");
  TRadioGroup* RGAufgabentyp = C<TRadioGroup>("RGAufgabentyp");
  TRadioGroup* RGNegativ = C<TRadioGroup>("RGNegativ");
  TRadioGroup* RGGrossKlein = C<TRadioGroup>("RGGrossKlein");
  TRadioGroup* RGZufall = C<TRadioGroup>("RGZufall");
  TEditor* Editor1 = C<TEditor>("Editor1");
  // Results page.
  QLabel* Label27 = C<QLabel>("Label27");
  QLabel* Label26 = C<QLabel>("Label26");
  QPushButton* BErgebnisLoeschen = C<QPushButton>("BErgebnisLoeschen");
  QPushButton* BErgebnisUmbenennen = C<QPushButton>("BErgebnisUmbenennen");
  QPushButton* BErgebnisOeffnen = C<QPushButton>("BErgebnisOeffnen");
  // The grid view's object name differs from the field's name.
  TGridView* TabelleErgebnisse = C<TGridView>("StringGridErgebnisse");
  // Null if the view's model is not a TGridModel; nothing checks it here.
  TGridModel* ErgebnisModel = qobject_cast<TGridModel*>(TabelleErgebnisse->model());
  QWidget* PNotExists = C<QWidget>("PNotExists");
  QLabel* Label20 = C<QLabel>("Label20");
  QLabel* Label28 = C<QLabel>("Label28");
  QWidget* PErgebnisTab = C<QWidget>("PErgebnisTab");
  TGradBtn* GradBtn1 = C<TGradBtn>("GradBtn1");
  TGradBtn* GradBtn2 = C<TGradBtn>("GradBtn2");
  QPushButton* BErgHilfe = C<QPushButton>("BErgHilfe");
  QPushButton* BExcelSave = C<QPushButton>("BExcelSave");
  QLabel* LExcelDatei = C<QLabel>("LExcelDatei");

  // State the pages show.
  const Einstellungen& Einst() const { return fenster->Einst(); }
  bool Bereit() const { return fenster->Bereit(); }
  // True while the task page holds lines or options not yet saved.
  bool AufgabenGeaendert() const { return TabSheetAufgaben->Geaendert(); }
  // The base name of the results file the page shows, without ".erg", e.g. "7aBruch".
  const std::string& AngezeigteErgebnisse() const { return TabSheetErgebnis->AngezeigteErgebnisse(); }
  // The grid behind the results table, header row and name column included; sorting reorders it,
  // the file keeps its order.
  const TCryptStringGrid& StringGridErgebnisse() const { return TabSheetErgebnis->Tabelle(); }

  void show() { fenster->show(); }
  // Returns false when the window refuses to close, e.g. when the question about unsaved changes
  // is answered No.
  bool close() { return fenster->close(); }
  bool isVisible() const { return fenster->isVisible(); }
};

}  // namespace lq::test
