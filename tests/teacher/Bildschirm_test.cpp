// The teacher window as a teacher sees it, page by page. Each picture is
// checked for the controls that must be seen; with LQ_SCREEN_DIR set, the
// pictures are also saved there as PNG files for a person to look at.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include "common/CryptStringGrid.h"
#include "common/FileLayouts.h"
#include "common/Settings.h"
#include "common/Text.h"
#include "platform/fake/ScriptedDialogs.h"
#include "tests/support/Screens.h"
#include "tests/support/TempDir.h"
#include "tests/teacher/LehrerFenster.h"

namespace lq {
namespace {

// Waits a millisecond so queued layout and paint events run before the picture is taken; every
// picture name gets the prefix "lehrer_".
void Speichere(QWidget& w, const char* name) {
  QTest::qWait(1);
  test::SaveScreen(w, "lehrer_" + QString::fromUtf8(name));
}

// Shown in the window and inside it, with room to be seen.
bool Sichtbar(QWidget* w) {
  // A hidden ancestor, or a width or height of zero, makes the control count as not seen, even
  // when its own flag says shown.
  if (!w->isVisibleTo(w->window()) || w->width() <= 0 || w->height() <= 0) return false;
  // The control's rectangle in window coordinates must lie wholly inside the window, so a control
  // cut off by the window's edge fails too.
  const QRect r(w->mapTo(w->window(), QPoint(0, 0)), w->size());
  return w->window()->rect().contains(r);
}

// Walks the pages in the order a teacher meets them; the number in each picture name gives its
// place among the pages, so "9_info" is taken before "7_ergebnis_tabelle".
TEST(Bildschirm, AlleSeiten) {
  test::TempDir dir;
  platform::FakePlatform fake;
  Einstellungen ein;
  ein.Lehrerkennwort = "lehrer";
  ein.NamenDatei = "7a";
  ein.AufgabenName = "Bruch";
  // The settings, the names file, the task file and the later results file share the names "7a"
  // and "Bruch", so each page finds its file.
  ASSERT_TRUE(WriteIni(ein, fake.dialogs));
  test::TempDir::Write("7a.txt", "Klasse 7a\r\nAnna\r\n");
  {
    TCryptStringGrid g;
    taskfile::ConfigureGrid(g);
    // Row 0 of column 0 holds the header; the task lines follow from row 1, one of them empty, and
    // the options are written with their defaults.
    g.SetCell(0, 0, taskfile::kHeader);
    const char* zeilen[] = {"#5 [2..9]*[2..9]", "(14*3-63:7)*5-(199-87)", "", "#3 [50..100]+[2..10]*[11..20]-[10..50]",
                            "12:4"};
    for (int i = 0; i < 5; ++i) g.SetCell(0, i + 1, zeilen[i]);
    taskfile::WriteOptions(g, {});
    g.Filename = "Bruch.auf";
    g.SaveToFile();
  }

  test::LehrerFenster w;
  w.show();
  Speichere(*w.fenster, "1_kennwort");
  EXPECT_TRUE(Sichtbar(w.EKennwort));
  EXPECT_TRUE(Sichtbar(w.BWeiter));
  EXPECT_TRUE(Sichtbar(w.BLehrerEnde));

  // Typing the stored password and Return opens the pages, which the ASSERT requires before any
  // page is checked.
  QTest::keyClicks(w.EKennwort, "lehrer");
  QTest::keyClick(w.EKennwort, Qt::Key_Return);
  ASSERT_TRUE(w.PageControl->isVisible());
  Speichere(*w.fenster, "2_einstellungen");
  for (QWidget* c : std::initializer_list<QWidget*>{
           w.EKennwort1, w.EKennwort2, w.RBDatei, w.ENamenDatei, w.CheckBox1, w.RBGewinnspiel, w.LErgDatei,
           w.EErlaubteZeit, w.EStrafZeit, w.EAnzeigeFalsch, w.RBSoundJa, w.RBSoundNein, w.BUebernehmen,
           w.BBisherigeWerte, w.BEinstHilfe})
    EXPECT_TRUE(Sichtbar(c)) << c->objectName().toStdString();

  // In prize-game mode the names-file field is hidden, so it must not count as seen; reloading the
  // stored values then undoes both edits.
  w.RBGewinnspiel->click();
  w.EErlaubteZeit->setText("45");
  Speichere(*w.fenster, "3_einstellungen_geaendert");
  EXPECT_FALSE(Sichtbar(w.ENamenDatei));
  w.BBisherigeWerte->click();

  w.PageControl->setCurrentWidget(w.TabSheetAufgaben);
  Speichere(*w.fenster, "4_aufgaben");
  for (QWidget* c : std::initializer_list<QWidget*>{w.BNeu, w.BOeffnen, w.BTxtDatei, w.BAufgHilfe, w.BSpeichern,
                                                   w.LAufgabenDatei, w.RGAufgabentyp, w.RGNegativ, w.RGZufall,
                                                   w.Editor1, w.Editor1->LineNumberArea()})
    EXPECT_TRUE(Sichtbar(c)) << c->objectName().toStdString();
  // Item 1 of the task type makes text tasks: the upper/lower-case group then takes the place of
  // the negative-numbers group.
  w.RGAufgabentyp->Item(1)->click();
  w.Editor1->setPlainText(QString::fromUtf8("Haus=house|home\nhören=to [hear|listen]\n"));
  Speichere(*w.fenster, "5_aufgaben_text");
  EXPECT_TRUE(Sichtbar(w.RGGrossKlein));
  EXPECT_FALSE(Sichtbar(w.RGNegativ));

  // No results file exists yet, so the page shows its "not found" panel and the button to open
  // another file.
  w.PageControl->setCurrentWidget(w.TabSheetErgebnis);
  Speichere(*w.fenster, "6_ergebnis_fehlt");
  EXPECT_TRUE(Sichtbar(w.PNotExists));
  EXPECT_TRUE(Sichtbar(w.BErgebnisOeffnen));

  {
    TCryptStringGrid g;
    resultsfile::ConfigureGrid(g);
    // Row 0 gets the header cells, then columns 3 to 10 get the numbers 1,1,1,1,1,2,3,4 (j below 5
    // gives 1, else j-3).
    const auto kopf = resultsfile::InitialHeaderRow();
    for (int c = 0; c < g.ColCount(); ++c) g.SetCell(c, 0, kopf[static_cast<size_t>(c)]);
    for (int j = 0; j < 8; ++j) g.SetCell(3 + j, 0, std::to_string(j < 5 ? 1 : j - 3));
    const char* namen[] = {"Anna", "Ben", "carla", "", "Emil"};
    const char* punkte[] = {"00095", "00120", "-", "00007", "00142"};
    for (int r = 0; r < 5; ++r) {
      // Row 4 takes its name through W() instead of the empty entry; carla's row gets "-" in
      // column 1 and no per-task cells, the others r+2 and scores 10 plus (r*7+j*3) mod 20, e.g.
      // Ben (r=1) at j=2 gets 10+13=23.
      g.SetCell(0, r + 1, r == 3 ? W("Jörg") : namen[r]);
      g.SetCell(1, r + 1, std::string(punkte[r]) == "-" ? "-" : std::to_string(r + 2));
      g.SetCell(2, r + 1, punkte[r]);
      if (std::string(punkte[r]) != "-")
        for (int j = 0; j < 8; ++j) g.SetCell(3 + j, r + 1, std::to_string(10 + (r * 7 + j * 3) % 20));
    }
    g.Filename = "7aBruch.erg";
    g.SaveToFile();
  }
  // Leaving the results page for the info page and coming back makes the results page read the
  // file written just above.
  w.PageControl->setCurrentWidget(w.TabSheetInfo);
  Speichere(*w.fenster, "9_info");
  w.PageControl->setCurrentWidget(w.TabSheetErgebnis);
  // Sorts the table by points before the picture.
  w.GradBtn2->Click();
  Speichere(*w.fenster, "7_ergebnis_tabelle");
  for (QWidget* c : std::initializer_list<QWidget*>{w.Label27, w.Label26, w.BErgebnisLoeschen, w.BErgebnisUmbenennen,
                                                   w.BErgebnisOeffnen, w.TabelleErgebnisse, w.GradBtn1, w.GradBtn2,
                                                   w.BErgHilfe, w.BExcelSave, w.LExcelDatei})
    EXPECT_TRUE(Sichtbar(c)) << c->objectName().toStdString();

  // The scripted Yes answers the question before deleting, and the page then shows its deleted
  // notice.
  fake.dialogs.answers = {platform::Answer::Yes};
  w.BErgebnisLoeschen->click();
  Speichere(*w.fenster, "8_ergebnis_geloescht");
  EXPECT_TRUE(Sichtbar(w.Label28));
}

}  // namespace
}  // namespace lq
