// The student window as a student sees it, at the moments that matter.
// Each picture is checked for the controls that must be seen; with
// LQ_SCREEN_DIR set, the pictures are also saved there as PNG files for a
// person to look at.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFontMetrics>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <memory>

#include "common/CryptStringGrid.h"
#include "common/FileLayouts.h"
#include "common/Settings.h"
#include "common/Text.h"
#include "common/Text_qt.h"
#include "platform/fake/ScriptedDialogs.h"
#include "student/Kopfrechnen.h"
#include "tests/support/Screens.h"
#include "tests/student/SchuelerSteuerelemente.h"
#include "tests/support/TempDir.h"

namespace lq {
namespace {

void Speichere(QWidget& w, const char* name) { test::SaveScreen(w, QString::fromUtf8(name)); }

// Whether the control is shown in the window and takes room.
bool Sichtbar(QWidget* w) { return w->isVisibleTo(w->window()) && w->width() > 0; }

// Writes the settings, a task file with the header in cell (0,0) and one task per row below it,
// and a names file; the tests pass type 0 for arithmetic lines and 1 for text tasks.
void Ordner(Einstellungen ein, const std::vector<std::string>& zeilen, int type) {
  ASSERT_TRUE(WriteIni(ein));
  TCryptStringGrid g;
  taskfile::ConfigureGrid(g);
  g.SetCell(0, 0, taskfile::kHeader);
  for (size_t i = 0; i < zeilen.size(); ++i) g.SetCell(0, static_cast<int>(i) + 1, W(zeilen[i]));
  taskfile::WriteOptions(g, {0, type, 1, 1});
  g.Filename = ein.AufgabenDateiName();
  g.SaveToFile();
  // The first line is the class heading; the three lines after it are the students.
  test::TempDir::Write(ein.NamenDateiName(), W("Klasse 7a  Schuljahr 2026/27\r\nAnna Berger\r\nBen Müller\r\nCem Yilmaz\r\n"));
}

TEST(SchuelerBildschirm, RechenUebung) {
  test::TempDir dir;
  platform::FakePlatform fake;
  fake.clock.autoAdvance = 25;
  Einstellungen ein;
  ein.Lehrerkennwort = "lehrer";
  ein.NamenDatei = "7a";
  ein.AufgabenName = "Bruch";
  ein.ZeitProAufgabe = 30;
  ein.Strafzeit = 10;
  ein.AnzeigezeitFalsch = 3;
  // The first task uses "-", "*" and ":", so the third picture can show minus strokes, a
  // multiplication dot and division dots.
  Ordner(ein, {"-12*3-48:6", "7*8", "(3+4)*2"}, 0);

  auto w = std::make_unique<TFKopfrechnen>();
  w->show();
  ASSERT_TRUE(w->StartKomplett());
  Speichere(*w, "1_namenswahl");
  EXPECT_TRUE(Sichtbar(K<QComboBox>(*w, "CBNamen")));

  K<QComboBox>(*w, "CBNamen")->setCurrentIndex(1);
  w->CBNamenChange();
  Speichere(*w, "2_name_gewaehlt");
  w->BWeiterClick();
  for (int i = 0; i < 64; ++i) w->Timer1Timer();
  // -12*3-48:6 is -36 - 8 = -44, so "-4" is wrong, and the next picture must show ISmile2 and
  // LFalsch.
  K<QLineEdit>(*w, "EErgebnis")->setText("-4");
  Speichere(*w, "3_aufgabe_mit_zeichen");
  EXPECT_TRUE(Sichtbar(Alle(*w, "MalPunkte")[0]));
  EXPECT_TRUE(Sichtbar(Alle(*w, "MinusStriche")[0]));
  EXPECT_TRUE(Sichtbar(Alle(*w, "MinusStriche")[1]));
  EXPECT_TRUE(Sichtbar(Alle(*w, "GeteiltPunkte")[2 * 0 + 0]));
  EXPECT_TRUE(Sichtbar(K<QWidget>(*w, "PZeit")));

  w->BOkClick();
  Speichere(*w, "4_falsche_antwort");
  EXPECT_TRUE(Sichtbar(K<QLabel>(*w, "ISmile2")));
  EXPECT_TRUE(Sichtbar(K<QLabel>(*w, "LFalsch")));

  // 300 more ticks, at 30 seconds per task, until the task's time has run out, as LAbgelaufen
  // shows.
  for (int i = 0; i < 300; ++i) w->Timer1Timer();
  Speichere(*w, "5_zeit_abgelaufen");
  EXPECT_TRUE(Sichtbar(K<QLabel>(*w, "LAbgelaufen")));

  w->BNaechsteClick();
  // 7*8 = 56 is right, so ISmile1 and the standings appear.
  K<QLineEdit>(*w, "EErgebnis")->setText("56");
  for (int i = 0; i < 42; ++i) w->Timer1Timer();
  w->BOkClick();
  Speichere(*w, "6_richtige_antwort");
  EXPECT_TRUE(Sichtbar(K<QLabel>(*w, "ISmile1")));
  EXPECT_TRUE(Sichtbar(K<QWidget>(*w, "PStandings")));

  w->BNaechsteClick();
  // (3+4)*2 = 14; after the last task, Next ends the run with the end gauge, and no message box
  // may have come up on the whole way.
  K<QLineEdit>(*w, "EErgebnis")->setText("14");
  w->BOkClick();
  w->BNaechsteClick();  // "Fertig"
  Speichere(*w, "7_tacho");
  EXPECT_TRUE(Sichtbar(K<QWidget>(*w, "PEndergebnis")));
  EXPECT_TRUE(fake.dialogs.messages.empty()) << fake.dialogs.LastUtf8();
}

TEST(SchuelerBildschirm, TextUndKennwort) {
  test::TempDir dir;
  platform::FakePlatform fake;
  Einstellungen ein;
  ein.Lehrerkennwort = "lehrer";
  ein.NamenDatei = "7a";
  ein.AufgabenName = "Englisch";
  ein.EinDurchgang = true;
  Ordner(ein,
         {"Plural von Maus = die [Mäuse|Maeuse]",
          "Wie heißt die Hauptstadt des Landes, dessen Fahne rot-weiß-rot gestreift ist? = [Wien|Vienna]"},
         1);
  {
    // A results table for this class and task, with a row for Anna and one for Ben; with it
    // present, choosing the first name and Weiter leads to the password panel.
    TCryptStringGrid g;
    resultsfile::ConfigureGrid(g);
    g.SetCell(0, 1, "Anna Berger");
    g.SetCell(1, 1, "2");
    g.SetCell(0, 2, W("Ben Müller"));
    g.SetCell(1, 2, "-");
    g.Filename = "7aEnglisch.erg";
    g.SaveToFile();
  }
  auto w = std::make_unique<TFKopfrechnen>();
  w->show();
  K<QComboBox>(*w, "CBNamen")->setCurrentIndex(0);
  w->CBNamenChange();
  w->BWeiterClick();
  Speichere(*w, "8_kennwort");
  EXPECT_TRUE(Sichtbar(K<QWidget>(*w, "PKennwort")));
  K<QLineEdit>(*w, "EKennwort")->setText("lehrer");
  w->BKennwortWeiterClick();
  // W and ToQ carry the umlaut through to the field unchanged.
  K<QLineEdit>(*w, "EErgebnis")->setText(ToQ(W("Mäuse")));
  Speichere(*w, "9_textaufgabe");
  w->BOkClick();
  w->BNaechsteClick();
  // The second question is long enough to need the second text line.
  Speichere(*w, "10_textaufgabe_zwei_zeilen");
  EXPECT_TRUE(Sichtbar(K<QLabel>(*w, "LAufgabe2")));
}

TEST(SchuelerBildschirm, Gewinnspiel) {
  test::TempDir dir;
  platform::FakePlatform fake;
  Einstellungen ein;
  ein.Lehrerkennwort = "lehrer";
  ein.AufgabenName = "Quiz";
  ein.GewinnspielModus = true;
  // In prize mode no names file is written; the student types a name, and the name-entry panel
  // must be shown.
  Ordner(ein, {"2+2"}, 0);
  auto w = std::make_unique<TFKopfrechnen>();
  w->show();
  K<QLineEdit>(*w, "EName")->setText("Max Mustermann");
  w->ENameChange();
  Speichere(*w, "11_gewinnspiel");
  EXPECT_TRUE(Sichtbar(K<QWidget>(*w, "PNamenEingeben")));
}

// Inside the task panel, left of the time meter: the task's box, its text,
// the answer field and Ok.
void PruefeAufgabenflaeche(const QWidget& w, const std::string& wofuer) {
  const QWidget* panel = K(w, "PAufgabe");
  const QRect meter(K(w, "PZeit")->geometry());
  // Every shown part of the task must lie inside the task panel and clear of the time meter.
  for (const char* n : {"SAufgabe", "LAufgabe", "LAufgabe2", "LIstGleich", "EErgebnis", "BOk", "LAntwortL", "LAntwortR"}) {
    const QWidget* c = K(w, n);
    if (!c->isVisibleTo(panel)) continue;
    const QRect r(c->mapTo(panel, QPoint(0, 0)), c->size());
    EXPECT_TRUE(panel->rect().contains(r)) << wofuer << ": " << n;
    EXPECT_FALSE(r.intersects(meter)) << wofuer << ": " << n;
  }
}

TEST(SchuelerBildschirm, LangeAufgabenPassenInsFenster) {
  test::TempDir dir;
  platform::FakePlatform fake;
  Einstellungen ein;
  ein.Lehrerkennwort = "lehrer";
  ein.NamenDatei = "7a";
  ein.AufgabenName = "Lang";
  fake.clock.autoAdvance = 25;  // the end gauge sweeps against the tick counter
  std::vector<std::string> zeilen = {"(14*3-63:7)*5-(199-87)"};
  // Lines of 10 to 100 characters built from "12*3-48/6+"; the last character is forced to "7",
  // e.g. n = 10 gives "12*3-48/67".
  for (size_t n : {10u, 25u, 40u, 60u, 100u}) {
    std::string z;
    while (z.size() < n) z += "12*3-48/6+";
    z.resize(n);
    z.back() = '7';
    zeilen.push_back(z);
  }
  Ordner(ein, zeilen, 0);
  auto w = std::make_unique<TFKopfrechnen>();
  w->show();
  K<QComboBox>(*w, "CBNamen")->setCurrentIndex(0);
  w->CBNamenChange();
  w->BWeiterClick();
  for (size_t i = 0; i < zeilen.size(); ++i) {
    SCOPED_TRACE(zeilen[i]);
    PruefeAufgabenflaeche(*w, zeilen[i]);
    EXPECT_TRUE(Sichtbar(K(*w, "BOk")));
    Speichere(*w, ("12_lange_aufgabe_" + std::to_string(zeilen[i].size())).c_str());
    // Next asks a question while the task is open; the queued Yes answers it, so the run moves on
    // to the next line.
    fake.dialogs.answers.push_back(platform::Answer::Yes);
    w->BNaechsteClick();  // cancelled
  }
}

TEST(SchuelerBildschirm, ZeitablaufZeigtDenAnfangDerLoesung) {
  test::TempDir dir;
  platform::FakePlatform fake;
  Einstellungen ein;
  ein.Lehrerkennwort = "lehrer";
  ein.NamenDatei = "7a";
  ein.AufgabenName = "Englisch";
  ein.ZeitProAufgabe = 5;
  Ordner(ein, {"Hauptstadt von Italien?=Sie heißt [Rom|ROM]."}, 1);
  auto w = std::make_unique<TFKopfrechnen>();
  w->show();
  K<QComboBox>(*w, "CBNamen")->setCurrentIndex(0);
  w->CBNamenChange();
  w->BWeiterClick();
  // 50 ticks at 5 seconds per task run the time out, after which the field shows the start of the
  // solution.
  for (int i = 0; i < 50; ++i) w->Timer1Timer();
  QLineEdit* feld = K<QLineEdit>(*w, "EErgebnis");
  Speichere(*w, "13_zeitablauf_textaufgabe");
  EXPECT_EQ(feld->text(), QStringLiteral("(z.B.) Rom"));
  EXPECT_EQ(feld->cursorPosition(), 0);
  // The same rule as for the drawing alone: the cursor at 0, and the field at least as wide as its
  // text plus 8.
  EXPECT_GE(feld->width(), QFontMetrics(feld->font()).horizontalAdvance(feld->text()) + 8);
  PruefeAufgabenflaeche(*w, "Zeitablauf");
}

}  // namespace
}  // namespace lq
