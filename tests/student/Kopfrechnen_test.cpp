// The student window end to end: a class folder in a temporary directory,
// scripted dialogs, a manual clock and a recording sound; the handlers are
// called as the message loop would call them.
#include "student/Kopfrechnen.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>
#include <memory>
#include <set>

#include "common/CryptStringGrid.h"
#include "common/FileLayouts.h"
#include "common/SafeFile.h"
#include "common/Settings.h"
#include "common/Text.h"
#include "common/Text_qt.h"
#include "platform/fake/ScriptedDialogs.h"
#include "student/Results.h"
#include "student/Tacho.h"
#include "widgets/AOLButton.h"
#include "widgets/HeadLabel.h"
#include "widgets/LEDDisplay.h"
#include "widgets/LEDMeter.h"
#include "tests/support/TempDir.h"

namespace lq {
namespace {

using platform::Answer;
using platform::MsgKind;

// Turns a widget text into UTF-8: FromQ's result is converted from CP-1252, so expectations can be
// written as UTF-8 literals with umlauts such as "auswählen" or "Schüler".
std::string U(const QString& s) { return Cp1252ToUtf8(FromQ(s)); }

// Each test gets a fresh temporary class folder, the fake platform with scripted dialogs, a manual
// clock and a recording sound, and a settings record; tests change fields of ein before calling
// Ordner, which writes them out.
class SchuelerFenster : public ::testing::Test {
 public:
  test::TempDir dir;
  platform::FakePlatform fake;
  Einstellungen ein;

  // Defaults used throughout: 30 s per task gives a meter maximum of 300 ticks at 100 ms, a wrong
  // answer costs 20 s, and the smiley for a wrong answer shows for 3 s. The teacher password is
  // "lehrer", all lower case.
  SchuelerFenster() {
    ein.Lehrerkennwort = "lehrer";
    ein.NamenDatei = "7a";
    ein.AufgabenName = "Bruch";
    ein.ZeitProAufgabe = 30;
    ein.Strafzeit = 20;
    ein.AnzeigezeitFalsch = 3;
    ein.TonAn = true;
    // The gauge sweeps against the tick counter.
    fake.clock.autoAdvance = 25;
  }

  // order 0: as listed, 1: random; type 0: arithmetic, 1: text;
  // ignoreCase 0: case matters.
  void Ordner(const std::vector<std::string>& zeilen, int order = 0, int type = 0, int ignoreCase = 1,
              const std::string& namen = "Klasse 7a\r\nAnna\r\nBen\r\nCem\r\n") {
    // The settings are written first, then the task file named by ein.AufgabenDateiName(): the
    // header in cell (0,0), task i in row i+1 of column 0, then the options order, type, a fixed 1
    // and ignoreCase. The name file, whose first line is the class title, is written only outside
    // the prize-game mode, where names are typed in instead.
    ASSERT_TRUE(WriteIni(ein));
    TCryptStringGrid g;
    taskfile::ConfigureGrid(g);
    g.SetCell(0, 0, taskfile::kHeader);
    for (size_t i = 0; i < zeilen.size(); ++i) g.SetCell(0, static_cast<int>(i) + 1, W(zeilen[i]));
    taskfile::WriteOptions(g, {order, type, 1, ignoreCase});
    g.Filename = ein.AufgabenDateiName();
    g.SaveToFile();
    if (!ein.GewinnspielModus) test::TempDir::Write(ein.NamenDateiName(), W(namen));
  }

  // Writes a results file as an earlier run would have left it: "Name" in cell (0,0) and each
  // given row from row 1 on, column c taking zeilen[r][c]; cells are addressed column first.
  static void Ergebnisdatei(const std::string& name, const std::vector<std::vector<std::string>>& zeilen) {
    TCryptStringGrid g;
    resultsfile::ConfigureGrid(g);
    g.SetCell(0, 0, "Name");
    for (size_t r = 0; r < zeilen.size(); ++r)
      for (size_t c = 0; c < zeilen[r].size(); ++c) g.SetCell(static_cast<int>(c), static_cast<int>(r) + 1, zeilen[r][c]);
    g.Filename = name;
    g.SaveToFile();
  }

  // Loads a results file by name so a test can read back the cells the window wrote.
  static TCryptStringGrid Ergebnisse(const std::string& name) {
    TCryptStringGrid g;
    resultsfile::ConfigureGrid(g);
    g.Filename = name;
    g.LoadFromFile();
    return g;
  }

  // Returns the first spalten cells of row r; Cell takes the column before the row.
  static std::vector<std::string> Zeile(const TCryptStringGrid& g, int r, int spalten) {
    std::vector<std::string> z;
    for (int c = 0; c < spalten; ++c) z.push_back(g.Cell(c, r));
    return z;
  }

  // Creates and shows the window; tests check StartKomplett and the start-up messages right after
  // this returns.
  std::unique_ptr<TFKopfrechnen> Starte() {
    auto w = std::make_unique<TFKopfrechnen>();
    w->show();
    return w;
  }

  // Picks a name as a user would: the list index (0 Anna, 1 Ben, 2 Cem with the default names),
  // then the change handler, then Weiter.
  static void Waehle(TFKopfrechnen& w, int idx) {
    w.CBNamen->setCurrentIndex(idx);
    w.CBNamenChange();
    w.BWeiterClick();
  }

  // Each call stands for one 100 ms timer tick, so ten ticks make one second of task time.
  static void Ticks(TFKopfrechnen& w, int n) {
    for (int i = 0; i < n; ++i) w.Timer1Timer();
  }

  // Types the answer, converted with W for the line edit, and presses OK.
  static void Antworte(TFKopfrechnen& w, const std::string& s) {
    w.EErgebnis->setText(ToQ(W(s)));
    w.BOkClick();
  }

  // Answers with the value the window computed, so it fits arithmetic tasks, where Rechenergebnis
  // holds the result.
  static void AntworteRichtig(TFKopfrechnen& w) { Antworte(w, std::to_string(w.Rechenergebnis)); }

  // All dialog texts shown so far, in order, as UTF-8.
  std::vector<std::string> Meldungen() const { return fake.dialogs.TextsUtf8(); }
};

// ---------------------------------------------------------------- the worked exercise

TEST_F(SchuelerFenster, DurchgerechneteUebung) {
  // This one line yields five tasks: AufgabenAnzahl is 5 and each task is a single digit times a
  // single digit, as checked below.
  Ordner({"#5 [2..9]*[2..9]"});
  auto w = Starte();
  ASSERT_TRUE(w->StartKomplett) << fake.dialogs.LastUtf8();
  EXPECT_TRUE(fake.dialogs.messages.empty());
  EXPECT_EQ(w->windowTitle(), " Programm LERNQUELLE");
  EXPECT_EQ(w->ErgebnisDateiName, "7aBruch.erg");
  EXPECT_EQ(w->AufgabenAnzahl, 5);
  EXPECT_EQ(U(w->LUeberName->Caption()), "Klasse 7a");
  EXPECT_EQ(U(w->LAufgabendatei->SubCaption().Caption()), "Aufgaben-Datei: Bruch.auf");
  EXPECT_FALSE(w->CBNamen->isHidden());
  // Three entries for Anna, Ben and Cem; the title line of the name file goes to LUeberName and
  // not into the list.
  EXPECT_EQ(w->CBNamen->count(), 3);
  EXPECT_EQ(U(w->CBNamen->currentText()), "Bitte Deinen Namen  auswählen");
  EXPECT_TRUE(w->BWeiter->isHidden());
  // 30 s at ten ticks a second.
  EXPECT_EQ(w->LEDMeter->Max(), 300);
  // The penalty text is built from Strafzeit 20.
  EXPECT_EQ(U(w->LFalsch->text()), "Leider falsch! Strafzeit: 20 s");

  Waehle(*w, 1);  // Ben
  EXPECT_EQ(w->SchuelerName, "Ben");
  // Ben sits in row 2 of the results table: the header is row 0 and Anna row 1.
  EXPECT_EQ(w->SchuelerZeile, 2);
  EXPECT_FALSE(w->PAufgabe->isHidden());
  EXPECT_TRUE(w->CBNamen->isHidden());
  EXPECT_EQ(U(w->LName->Caption()), "Ben");
  EXPECT_EQ(U(w->LUeberL->text()), "Aufgabe 1 von 5:");
  EXPECT_TRUE(w->Timer1->isActive());
  EXPECT_EQ(w->Timer1->interval(), 100);
  EXPECT_EQ(w->Timer1->timerType(), Qt::PreciseTimer);
  EXPECT_TRUE(w->PStandings->isHidden());

  // The product is shown with a raised dot in place of "*".
  const std::string a = w->Aufgaben[w->AktuelleAufgabe];
  // A task is stored as written, e.g. "7*4", so a[0] and a[2] are the factors; LAufgabe shows "7
  // 4", the two blanks leaving room for the raised dot MalPunkte[0].
  ASSERT_EQ(a.size(), 3u);
  const int erwartet = (a[0] - '0') * (a[2] - '0');
  EXPECT_EQ(w->Rechenergebnis, erwartet);
  EXPECT_EQ(U(w->LAufgabe->text()), std::string(1, a[0]) + "  " + a[2]);
  EXPECT_FALSE(w->MalPunkte[0]->isHidden());
  EXPECT_TRUE(w->MalPunkte[1]->isHidden());

  // 7.3 s used: 30 − 7.3 = 22.7, which is expected to show as 23 points.
  Ticks(*w, 73);  // 7.3 s
  Antworte(*w, std::to_string(erwartet));
  EXPECT_EQ(w->AufgabenPunkte[w->AktuelleAufgabe], 23);
  EXPECT_EQ(w->Gesamtpunkte, 23);
  EXPECT_EQ(w->AufAnhiebRichtig, 1);
  EXPECT_EQ(w->LEDDisplay1->Value(), 23);
  // LEDDisplay2 counts tasks answered right at the first attempt.
  EXPECT_EQ(w->LEDDisplay2->Value(), 1);
  EXPECT_FALSE(w->ISmile1->isHidden());
  EXPECT_TRUE(w->PZeit->isHidden());
  EXPECT_FALSE(w->PStandings->isHidden());
  // A right answer stops the clock and locks the entry until the next task is called.
  EXPECT_FALSE(w->Timer1->isActive());
  EXPECT_FALSE(w->EErgebnis->isEnabled());
  EXPECT_TRUE(w->BOk->isHidden());
  EXPECT_EQ(U(w->BNaechste->text()), "Nächste Aufgabe");
  EXPECT_TRUE(w->BNaechste->font().bold());

  // Tasks 2 to 5 take 2, 3, 4 and 5 s, giving 28, 27, 26 and 25 points; the bold caption seen
  // after the first answer is gone once a later task is shown.
  for (int i = 2; i <= 5; ++i) {
    w->BNaechsteClick();
    EXPECT_EQ(U(w->LUeberL->text()), "Aufgabe " + std::to_string(i) + " von 5:");
    EXPECT_FALSE(w->BNaechste->font().bold());
    Ticks(*w, 10 * i);
    AntworteRichtig(*w);
  }
  // After the last task the button reads Fertig and the session counts as done; the following
  // click writes the results.
  EXPECT_EQ(U(w->BNaechste->text()), "Fertig");
  EXPECT_TRUE(w->SitzungFertig);
  EXPECT_EQ(w->Gesamtpunkte, 23 + 28 + 27 + 26 + 25);
  // Fertig writes the results file, removes the lock file and shows the end panel.
  w->BNaechsteClick();

  EXPECT_TRUE(fake.dialogs.messages.empty()) << fake.dialogs.LastUtf8();
  EXPECT_FALSE(FileExists(kLockFileName));
  const auto g = Ergebnisse("7aBruch.erg");
  // The header row: the columns aR and Pkte, then a 1 for each of the five tasks; the cell after
  // the last task stays empty.
  EXPECT_EQ(Zeile(g, 0, 9), (std::vector<std::string>{"Name", "aR", "Pkte", "1", "1", "1", "1", "1", ""}));
  EXPECT_EQ(Zeile(g, 1, 3), (std::vector<std::string>{"Anna", "-", "-"}));
  // Ben's row: aR 5 for five first-attempt answers, the total 129 written with five digits, then
  // the points per task; Anna and Cem, who did not take part, get "-".
  EXPECT_EQ(Zeile(g, 2, 8), (std::vector<std::string>{"Ben", "5", "00129", "23", "28", "27", "26", "25"}));
  EXPECT_EQ(Zeile(g, 3, 3), (std::vector<std::string>{"Cem", "-", "-"}));
  EXPECT_FALSE(w->PEndergebnis->isHidden());
  EXPECT_TRUE(w->PAufgabe->isHidden());
  EXPECT_EQ(U(w->LAufgabendatei->SubCaption().Caption()), "Ergebnisdatei \"7aBruch.erg\" geschrieben!");
  EXPECT_FALSE(w->ErgebnisOffen);
  // The gauge ends on 100 %, highlighted.
  QImage erwartetesBild(TachoBreite, TachoHoehe, w->ITacho->Canvas().format());
  // The expected gauge is drawn with the same routine and compared image to image.
  ZeichneTacho(erwartetesBild, 100, true);
  EXPECT_EQ(w->ITacho->Canvas(), erwartetesBild);
  // With the end panel shown, the next close request closes.
  EXPECT_TRUE(w->close());
}

// ---------------------------------------------------------------- penalty, smiley, time-out

TEST_F(SchuelerFenster, StrafzeitUndSmiley) {
  Ordner({"3+4", "5+5"});
  auto w = Starte();
  Waehle(*w, 0);
  // 5.0 s used before the wrong answer.
  Ticks(*w, 50);
  // 8 is wrong: 5 s + 20 s penalty − 3 s smiley time = 22 s now; the 3 s the smiley stays then
  // bring the clock to 25 s.
  Antworte(*w, "8");
  EXPECT_NEAR(w->VerstricheneZeit, 22.0, 1e-9);
  EXPECT_FALSE(w->ISmile2->isHidden());
  EXPECT_FALSE(w->LFalsch->isHidden());
  EXPECT_TRUE(w->PZeit->isHidden());
  EXPECT_FALSE(w->EErgebnis->isEnabled());
  EXPECT_TRUE(w->BOk->isHidden());
  EXPECT_TRUE(w->Timer1->isActive());  // the clock keeps running
  EXPECT_EQ(U(w->EErgebnis->text()), "8");

  Ticks(*w, 29);  // 24.9 s: the smiley still shows
  EXPECT_FALSE(w->ISmile2->isHidden());
  Ticks(*w, 1);  // 25.0 s
  EXPECT_TRUE(w->ISmile2->isHidden());
  EXPECT_TRUE(w->LFalsch->isHidden());
  EXPECT_FALSE(w->PZeit->isHidden());
  EXPECT_TRUE(w->EErgebnis->isEnabled());
  EXPECT_FALSE(w->BOk->isHidden());
  EXPECT_EQ(U(w->EErgebnis->text()), "8");  // the wrong entry stays for the next attempt
  EXPECT_EQ(U(w->LZeit2->text()), "25 s");

  // 25 + 2.4 = 27.4 s, and 30 − 27.4 = 2.6 shows as 3 points; the first attempt was wrong, so
  // AufAnhiebRichtig stays 0.
  Ticks(*w, 24);  // 27.4 s
  Antworte(*w, "7");
  EXPECT_EQ(w->AufgabenPunkte[0], 3);
  EXPECT_EQ(w->AufAnhiebRichtig, 0);
  EXPECT_EQ(w->LEDDisplay2->Value(), 0);
}

TEST_F(SchuelerFenster, ZeitAblaufWaehrendDesSmileys) {
  // With smiley time 3 the clock stands at 29 s after the penalty and runs
  // out behind the smiley; with smiley time 0 it stands at 32 s.
  const struct {
    int anzeige;
    int ticksBisAblauf;
  } faelle[] = {{3, 11}, {0, 1}};
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.anzeige);
    fake.dialogs.Clear();
    ein.AnzeigezeitFalsch = f.anzeige;
    Ordner({"6*7", "1+1"});
    // With Z1.WAV and F1.WAV in the folder, the wrong-answer and time-out sounds are recorded in
    // played.
    test::TempDir::Write("Z1.WAV", "RIFF");
    test::TempDir::Write("F1.WAV", "RIFF");
    fake.sound.played.clear();
    auto w = Starte();
    Waehle(*w, 0);
    // 12 s are used before the wrong answer, hence 12 + 20 − 3 = 29 s and 12 + 20 = 32 s; the
    // first needs 11 more ticks to reach 30 s, the second ends on the next tick.
    Ticks(*w, 120);
    Antworte(*w, "41");
    EXPECT_EQ(fake.sound.played, std::vector<std::string>{"./F1.WAV"});
    Ticks(*w, f.ticksBisAblauf - 1);
    EXPECT_TRUE(w->Timer1->isActive());
    EXPECT_TRUE(w->LAbgelaufen->isHidden());
    Ticks(*w, 1);
    EXPECT_FALSE(w->Timer1->isActive());
    EXPECT_FALSE(w->LAbgelaufen->isHidden());
    EXPECT_FALSE(w->LFalsch->isHidden());  // both stay until the next task
    EXPECT_FALSE(w->ISmile2->isHidden());
    // On time-out the right result replaces the entry, the time is capped at exactly 30 s and the
    // meter at its maximum 300, and the task scores nothing.
    EXPECT_EQ(U(w->EErgebnis->text()), "42");
    EXPECT_FALSE(w->EErgebnis->isEnabled());
    EXPECT_EQ(w->VerstricheneZeit, 30.0);
    EXPECT_EQ(w->LEDMeter->Position(), 300);
    EXPECT_EQ(U(w->LZeit2->text()), "30 s");
    EXPECT_EQ(U(w->BNaechste->text()), "Nächste Aufgabe");
    EXPECT_EQ(w->AufgabenPunkte[0], 0);
    EXPECT_EQ(fake.sound.played.back(), "./Z1.WAV");

    // The task already ended by time-out, so no cancel question is asked; the next task resets
    // meter and time display.
    w->BNaechsteClick();  // no question: the task is over
    EXPECT_TRUE(fake.dialogs.messages.empty());
    EXPECT_TRUE(w->LAbgelaufen->isHidden());
    EXPECT_TRUE(w->LFalsch->isHidden());
    EXPECT_EQ(w->LEDMeter->Position(), 0);
    EXPECT_EQ(U(w->LZeit2->text()), "0 s");
    EXPECT_FALSE(w->PStandings->isHidden());  // from the second task on
  }
}

TEST_F(SchuelerFenster, ZeitAblaufOhneAntwortUndMessgeraet) {
  // "-5+2" gives −3, which the entry shows once the time is out.
  Ordner({"-5+2"});
  auto w = Starte();
  Waehle(*w, 0);
  // The meter position follows the tick count: 150 ticks are 15 s.
  Ticks(*w, 150);
  EXPECT_EQ(w->LEDMeter->Position(), 150);
  EXPECT_EQ(U(w->LZeit2->text()), "15 s");
  Ticks(*w, 149);
  EXPECT_TRUE(w->Timer1->isActive());
  EXPECT_LT(w->LEDMeter->Position(), 300);
  Ticks(*w, 1);
  EXPECT_FALSE(w->Timer1->isActive());
  EXPECT_EQ(w->LEDMeter->Position(), w->LEDMeter->Max());
  EXPECT_EQ(U(w->EErgebnis->text()), "-3");
  EXPECT_EQ(U(w->BNaechste->text()), "Fertig");
  EXPECT_TRUE(w->SitzungFertig);
  w->BNaechsteClick();
  const auto g = Ergebnisse("7aBruch.erg");
  // No answer at all: aR 0, total "00000" and 0 for the task.
  EXPECT_EQ(Zeile(g, 1, 4), (std::vector<std::string>{"Anna", "0", "00000", "0"}));
}

// ---------------------------------------------------------------- cancelling a task

TEST_F(SchuelerFenster, AbbrechenFrage) {
  Ordner({"2+2", "3+3"});
  auto w = Starte();
  Waehle(*w, 0);
  // 4 s used; a typed but unsent "1" still leaves the task open.
  Ticks(*w, 40);
  w->EErgebnis->setText("1");
  // Answering No leaves time, entry, task and clock as they were.
  fake.dialogs.answers = {Answer::No};
  w->BNaechsteClick();
  ASSERT_EQ(fake.dialogs.messages.size(), 1u);
  EXPECT_EQ(fake.dialogs.messages[0].kind, MsgKind::Warning);
  EXPECT_EQ(fake.dialogs.messages[0].buttons, platform::Buttons::YesNo);
  EXPECT_EQ(fake.dialogs.messages[0].text,
            "Durch Abbrechen einer Aufgabe verlierst Du Punkte!\r\nWillst Du die Aufgabe trotzdem abbrechen?");
  EXPECT_NEAR(w->VerstricheneZeit, 4.0, 1e-9);  // untouched
  EXPECT_EQ(U(w->EErgebnis->text()), "1");
  EXPECT_EQ(w->AktuelleAufgabe, 0);
  EXPECT_TRUE(w->Timer1->isActive());

  // Also during the smiley wait the task is still open.
  Antworte(*w, "5");
  // After the wrong 5 the smiley shows; Yes still cancels, giving 0 points for task 1 and a reset
  // clock for task 2.
  fake.dialogs.answers = {Answer::Yes};
  w->BNaechsteClick();
  EXPECT_EQ(w->AktuelleAufgabe, 1);
  EXPECT_EQ(w->AufgabenPunkte[0], 0);
  EXPECT_EQ(w->VerstricheneZeit, 0.0);
  EXPECT_TRUE(w->ISmile2->isHidden());
  EXPECT_TRUE(w->EErgebnis->isEnabled());

  // Cancelling the last task ends the run with the end panel.
  fake.dialogs.answers = {Answer::Yes};
  // Cancelling the second task with Yes ends the run; Anna's row then holds aR 0, total 0 and 0
  // for both cancelled tasks.
  w->BNaechsteClick();
  EXPECT_FALSE(w->PEndergebnis->isHidden());
  EXPECT_EQ(Zeile(Ergebnisse("7aBruch.erg"), 1, 5), (std::vector<std::string>{"Anna", "0", "00000", "0", "0"}));
  EXPECT_EQ(fake.dialogs.unexpected, 0);
}

// Dialogs during which the task clock goes on ticking, as it does behind a
// modal question.
class TickendeDialoge : public platform::ScriptedDialogs {
 public:
  // The window whose Timer1Timer is driven while a message is up; it must be set before any
  // message is shown.
  TFKopfrechnen* fenster = nullptr;
  int ticks = 0;
  // Runs the given number of ticks before the scripted answer, as if time passed while the
  // question waited.
  Answer Message(MsgKind kind, const std::string& text, platform::Buttons buttons) override {
    for (int i = 0; i < ticks; ++i) fenster->Timer1Timer();
    return ScriptedDialogs::Message(kind, text, buttons);
  }
};

TEST_F(SchuelerFenster, ZeitAblaufHinterDerAbbrechenFrage) {
  Ordner({"2+2", "3+3"});
  auto w = Starte();
  Waehle(*w, 0);
  TickendeDialoge dlg;
  dlg.fenster = w.get();
  // 300 ticks cover the whole 30 s, so the time runs out while the cancel question is open.
  dlg.ticks = 300;
  // The dialogs are swapped for this one click and restored right after, so later messages reach
  // the fake again.
  platform::setDialogs(&dlg);
  dlg.answers = {Answer::Yes};
  w->BNaechsteClick();
  platform::setDialogs(&fake.dialogs);
  // The time ran out behind the question; "Ja" still moves on, and the next
  // task does not show the time-out text of the previous one.
  EXPECT_EQ(w->AktuelleAufgabe, 1);
  EXPECT_TRUE(w->LAbgelaufen->isHidden());
  EXPECT_TRUE(w->ISmile2->isHidden());
  EXPECT_TRUE(w->Timer1->isActive());
  EXPECT_EQ(w->AufgabenPunkte[0], 0);
}

// ---------------------------------------------------------------- order of the tasks

TEST_F(SchuelerFenster, ReihenfolgeListeUndZufall) {
  const std::vector<std::string> aufgaben{"1+1", "2+2", "3+3", "4+4", "5+5"};
  // zufall 0 keeps the listed order, 1 asks for random order.
  for (int zufall : {0, 1}) {
    SCOPED_TRACE(zufall);
    Ordner(aufgaben, zufall);
    auto w = Starte();
    Waehle(*w, 2);
    std::vector<int> gezeigt;
    for (int i = 0; i < 5; ++i) {
      if (i > 0) w->BNaechsteClick();
      gezeigt.push_back(w->AktuelleAufgabe);
      // Aufgaben keeps file order whatever order is shown; AktuelleAufgabe indexes into it.
      EXPECT_EQ(w->Aufgaben[w->AktuelleAufgabe], aufgaben[w->AktuelleAufgabe]);
      AntworteRichtig(*w);
    }
    // Five distinct indices over five tasks means each task was shown exactly once.
    EXPECT_EQ(std::set<int>(gezeigt.begin(), gezeigt.end()).size(), 5u);  // none repeats
    if (zufall == 0) {
      EXPECT_EQ(gezeigt, (std::vector<int>{0, 1, 2, 3, 4}));
    }
    EXPECT_EQ(U(w->BNaechste->text()), "Fertig");
    w->BNaechsteClick();
    EXPECT_FALSE(w->PEndergebnis->isHidden());
  }
}

// ---------------------------------------------------------------- name selection

TEST_F(SchuelerFenster, WiederzulassungMitLehrerkennwort) {
  // With EinDurchgang set and a results file present, only Anna's row, marked "-", lets a student
  // in without the password; Ben's results and Cem's empty cell both ask for it.
  ein.EinDurchgang = true;
  Ordner({"1+1"});
  Ergebnisdatei("7aBruch.erg", {{"Anna", "-", "-"}, {"Ben", "0", "00000"}, {"Cem", ""}});

  const struct {
    int idx;
    bool kennwort;
  } faelle[] = {{0, false}, {1, true}, {2, true}};
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.idx);
    auto w = Starte();
    Waehle(*w, f.idx);
    EXPECT_EQ(w->PKennwort->isHidden(), !f.kennwort);
    EXPECT_EQ(w->PAufgabe->isHidden(), f.kennwort);
  }

  auto w = Starte();
  Waehle(*w, 1);
  EXPECT_FALSE(w->CBNamen->isEnabled());
  EXPECT_TRUE(w->BWeiter->isHidden());
  EXPECT_EQ(U(w->Label2->text()), "Ben");
  EXPECT_FALSE(w->BKennwortWeiter->isEnabled());
  // Enter in the empty field does nothing.
  QTest::keyClick(w->EKennwort, Qt::Key_Return);
  EXPECT_TRUE(fake.dialogs.messages.empty());
  EXPECT_TRUE(w->BKennwortWeiter->isEnabled());  // every key enables it
  // "Lehrer" differs in case from the stored "lehrer" and is refused.
  QTest::keyClicks(w->EKennwort, "Lehrer");
  QTest::keyClick(w->EKennwort, Qt::Key_Return);
  EXPECT_EQ(fake.dialogs.LastUtf8(), "Das Lehrerkennwort ist leider falsch!");
  EXPECT_EQ(fake.dialogs.messages.back().kind, MsgKind::Error);
  // The refusal leads back to the name list with the list enabled again.
  EXPECT_TRUE(w->PKennwort->isHidden());
  EXPECT_TRUE(w->CBNamen->isEnabled());
  EXPECT_TRUE(w->BWeiter->isHidden());
  EXPECT_TRUE(w->PAufgabe->isHidden());

  Waehle(*w, 1);  // the same student again: the panel again, empty
  EXPECT_FALSE(w->PKennwort->isHidden());
  EXPECT_TRUE(w->EKennwort->text().isEmpty());
  QTest::keyClicks(w->EKennwort, "lehrer");
  QTest::keyClick(w->EKennwort, Qt::Key_Return);
  EXPECT_TRUE(w->PKennwort->isHidden());
  EXPECT_FALSE(w->PAufgabe->isHidden());
  EXPECT_EQ(w->SchuelerName, "Ben");
}

// The password panel appears in neither case: without EinDurchgang even though Anna has a result,
// and with EinDurchgang when no results file exists yet.
TEST_F(SchuelerFenster, OhneEinDurchgangOderNeueDateiKeinKennwort) {
  for (bool einDurchgang : {false, true}) {
    ein.EinDurchgang = einDurchgang;
    Ordner({"1+1"});
    DeleteFile("7aBruch.erg");
    if (!einDurchgang) Ergebnisdatei("7aBruch.erg", {{"Anna", "3", "00012"}});
    auto w = Starte();
    Waehle(*w, 0);
    EXPECT_TRUE(w->PKennwort->isHidden());
    EXPECT_FALSE(w->PAufgabe->isHidden());
  }
}

TEST_F(SchuelerFenster, NameMussAusDerListeSein) {
  Ordner({"1+1"});
  auto w = Starte();
  // "Dora" is not in the list, so Weiter refuses with a message.
  w->CBNamen->setEditText("Dora");
  w->CBNamenChange();
  w->BWeiterClick();
  EXPECT_TRUE(w->PAufgabe->isHidden());
  EXPECT_EQ(fake.dialogs.LastUtf8(), "Bitte wähle Deinen Namen aus der Liste aus!");
  // A typed text equal to a name chooses it.
  w->CBNamen->setEditText("Cem");
  w->BWeiterClick();
  EXPECT_EQ(w->SchuelerZeile, 3);
  EXPECT_FALSE(w->PAufgabe->isHidden());
}

TEST_F(SchuelerFenster, Gewinnspielmodus) {
  ein.GewinnspielModus = true;
  Ordner({"2*3"});
  // Seven rows already present: SchuelerAnzahl counts them and the typed name gets row 8.
  Ergebnisdatei("GS_Bruch.erg", {{"A"}, {"B"}, {"C"}, {"D"}, {"E"}, {"F"}, {"G"}});
  auto w = Starte();
  ASSERT_TRUE(w->StartKomplett);
  EXPECT_EQ(w->SchuelerAnzahl, 7);
  EXPECT_EQ(U(w->LUeberName->Caption()), "Gewinnspielmodus");
  EXPECT_TRUE(w->CBNamen->isHidden());
  EXPECT_FALSE(w->PNamenEingeben->isHidden());
  QTest::keyClicks(w->EName, "Max");
  // Weiter appears once a name is typed; Enter in the name field acts as Weiter.
  EXPECT_FALSE(w->BWeiter->isHidden());
  QTest::keyClick(w->EName, Qt::Key_Return);
  EXPECT_EQ(w->SchuelerZeile, 8);
  EXPECT_EQ(w->SchuelerName, "Max");
  EXPECT_TRUE(w->PNamenEingeben->isHidden());
  AntworteRichtig(*w);
  w->BNaechsteClick();
  const auto g = Ergebnisse("GS_Bruch.erg");
  // One first-attempt answer with no ticks: 30 points, written as "00030".
  EXPECT_EQ(Zeile(g, 8, 4), (std::vector<std::string>{"Max", "1", "00030", "30"}));
}

// ---------------------------------------------------------------- entry and checking

TEST_F(SchuelerFenster, RechenfeldFilter) {
  // "2-7" gives −5.
  Ordner({"2-7", "1+1"});
  auto w = Starte();
  Waehle(*w, 0);
  QTest::keyClick(w->EErgebnis, Qt::Key_Return);  // empty: nothing
  EXPECT_TRUE(w->ISmile1->isHidden() && w->ISmile2->isHidden());
  // The arithmetic field keeps digits only: the letter, the comma and the plus are dropped.
  QTest::keyClicks(w->EErgebnis, "5a,+");
  EXPECT_EQ(U(w->EErgebnis->text()), "5");
  // A minus typed after the digits is placed in front, and a second one changes nothing.
  QTest::keyClicks(w->EErgebnis, "-");
  EXPECT_EQ(U(w->EErgebnis->text()), "-5");
  QTest::keyClicks(w->EErgebnis, "-");
  EXPECT_EQ(U(w->EErgebnis->text()), "-5");

  // A lone blank is no number: the conversion's message, nothing else.
  w->EErgebnis->setText(" ");
  QTest::keyClick(w->EErgebnis, Qt::Key_Return);
  EXPECT_EQ(fake.dialogs.LastUtf8(), "' ' ist kein gültiger Gleitkommawert");
  EXPECT_EQ(fake.dialogs.messages.back().kind, MsgKind::General);
  // The conversion error keeps the first attempt open and the entry enabled.
  EXPECT_TRUE(w->ErsterVersuch);
  EXPECT_TRUE(w->EErgebnis->isEnabled());

  w->EErgebnis->setText("-5");
  QTest::keyClick(w->EErgebnis, Qt::Key_Return);
  EXPECT_FALSE(w->ISmile1->isHidden());
  EXPECT_EQ(w->AufAnhiebRichtig, 1);
}

TEST_F(SchuelerFenster, Textaufgaben) {
  // Smiley time 0: a wrong answer gives the entry back on the next tick.
  ein.AnzeigezeitFalsch = 0;
  // Type 1 makes these text tasks: the text before "=" is the question, the bracketed alternatives
  // split by | are the answers, and text after the bracket such as " cm" is shown right of the
  // entry.
  Ordner({"Hauptstadt von Italien = [Rom|ROM]", "a=[1|2|3|4]", "Frage ohne Antwort", "3 m = [300] cm"}, 0, 1);
  auto w = Starte();
  Waehle(*w, 0);
  EXPECT_TRUE(w->LIstGleich->isHidden());
  // Fixed positions for a one-line text task, whose layout has no equals label.
  EXPECT_EQ(w->SAufgabe->y(), 46);
  EXPECT_EQ(w->SAufgabe->height(), 82);
  EXPECT_EQ(U(w->LAufgabe->text()), "Hauptstadt von Italien ");
  EXPECT_EQ(w->LAufgabe->y(), 55);
  EXPECT_EQ(w->BOk->y(), 93);
  EXPECT_EQ(w->EErgebnis->y(), 91);
  EXPECT_EQ(w->EErgebnis->x(), w->LAntwortL->x() + w->LAntwortL->width());
  EXPECT_EQ(w->LAntwortR->x(), w->EErgebnis->x() + w->EErgebnis->width());
  EXPECT_EQ(w->BOk->x(), w->LAntwortR->x() + w->LAntwortR->width() + 10);
  // Text lists take every character; the entry is trimmed and, case not
  // mattering, shows the accepted spelling.
  QTest::keyClicks(w->EErgebnis, "  rOm  ");
  // Nothing is filtered in a text field.
  EXPECT_EQ(U(w->EErgebnis->text()), "  rOm  ");
  QTest::keyClick(w->EErgebnis, Qt::Key_Return);
  EXPECT_FALSE(w->ISmile1->isHidden());
  EXPECT_EQ(U(w->EErgebnis->text()), "Rom");

  // Four alternatives exceed the limit of three; the message names the task and its list.
  w->BNaechsteClick();
  EXPECT_EQ(fake.dialogs.LastUtf8(), "Fehler bei Aufgabe Nr. 2:\n\r\"1|2|3|4\"\n\rEs sind nur maximal 3 verschiedene Lösungen erlaubt!");
  // In this task 4 counts as wrong and 3 as right.
  Antworte(*w, "4");
  EXPECT_FALSE(w->ISmile2->isHidden());
  Ticks(*w, 1);  // smiley time 0: back at once
  Antworte(*w, "3");
  EXPECT_FALSE(w->ISmile1->isHidden());

  // A line without "=" is shown whole as the question, after a message; its one answer is empty,
  // and the trimmed "   " matches it.
  w->BNaechsteClick();
  EXPECT_EQ(fake.dialogs.LastUtf8(),
            "Fehler bei Aufgabe Nr. 3:\n\rKein =-Zeichen zur Trennung von Frage und Antwort gefunden!");
  EXPECT_EQ(U(w->LAufgabe->text()), "Frage ohne Antwort");
  Antworte(*w, "   ");  // only blanks match the one empty answer
  EXPECT_FALSE(w->ISmile1->isHidden());

  w->BNaechsteClick();
  EXPECT_EQ(U(w->LAntwortR->text()), " cm");
  // Time-out fills in the answer 300.
  Ticks(*w, 300);
  EXPECT_EQ(U(w->EErgebnis->text()), "300");
}

TEST_F(SchuelerFenster, TextaufgabeZeitAblaufZeigtBeispiel) {
  Ordner({"Hauptstadt von Italien = [Rom|ROM]", "Eine sehr lange Frage, die ganz bestimmt nicht in eine einzige "
                                                "Zeile passt, weil sie so lang ist = [ja]"},
         0, 1, 0);
  auto w = Starte();
  Waehle(*w, 0);
  Antworte(*w, "rOm");  // case matters here
  EXPECT_FALSE(w->ISmile2->isHidden());
  // With several alternatives the time-out shows the first one after the "(z.B.)" prefix; a single
  // answer, as in the next task, shows bare.
  Ticks(*w, 300);
  EXPECT_EQ(U(w->EErgebnis->text()), "(z.B.) Rom");
  // The long question is split over LAufgabe and LAufgabe2, which moves the labels and the OK
  // button down.
  w->BNaechsteClick();
  EXPECT_FALSE(w->LAufgabe2->isHidden());
  EXPECT_EQ(w->LAufgabe->y(), 49);
  EXPECT_EQ(w->LAufgabe2->y(), 73);
  EXPECT_EQ(w->BOk->y(), 99);
  EXPECT_LE(w->LAufgabe->width(), 466);
  Ticks(*w, 300);
  EXPECT_EQ(U(w->EErgebnis->text()), "ja");
}

TEST_F(SchuelerFenster, SchulzeichenLayout) {
  // 12*3−4 gives 32; each sign is replaced by two blanks and drawn by a widget placed from the
  // font metrics: the dot 4 px right of "12" and 12 px lower, the minus stroke 2 px right of "12
  // 3" and 3 px higher.
  Ordner({"12*3-4", "-5+8", "42/6"});
  auto w = Starte();
  Waehle(*w, 0);
  const QFontMetrics fm(w->LAufgabe->font());
  const int links = w->LAufgabe->x();
  const int oben = w->LIstGleich->y();
  EXPECT_EQ(w->LAufgabe->y(), oben);
  EXPECT_EQ(w->EErgebnis->y(), oben - 4);
  EXPECT_EQ(w->BOk->y(), oben - 2);
  EXPECT_EQ(w->SAufgabe->y(), 58);
  EXPECT_EQ(w->SAufgabe->height(), 57);
  EXPECT_EQ(w->Rechenergebnis, 32);
  EXPECT_EQ(U(w->LAufgabe->text()), "12  3  4");
  EXPECT_EQ(w->MalPunkte[0]->pos(), QPoint(links + fm.horizontalAdvance("12") + 4, oben + 12));
  EXPECT_EQ(w->MinusStriche[0]->pos(), QPoint(links + fm.horizontalAdvance("12  3") + 2, oben - 3));
  EXPECT_FALSE(w->MinusStriche[0]->isHidden());
  EXPECT_EQ(w->LIstGleich->x(), links + fm.horizontalAdvance("12  3  4"));
  EXPECT_EQ(w->EErgebnis->x(), w->LIstGleich->x() + w->LIstGleich->width());
  EXPECT_EQ(w->BOk->x(), w->EErgebnis->x() + w->EErgebnis->width() + 10);
  // The frame ends 12 px right of the OK button.
  EXPECT_EQ(w->SAufgabe->x() + w->SAufgabe->width(), w->BOk->x() + w->BOk->width() + 12);
  AntworteRichtig(*w);

  // For "-5+8" the leading minus becomes three blanks with its stroke at the left edge, while the
  // plus stays in the text.
  w->BNaechsteClick();
  EXPECT_TRUE(w->MalPunkte[0]->isHidden());
  EXPECT_EQ(w->MinusStriche[0]->x(), links);  // a leading minus: no shift
  EXPECT_EQ(U(w->LAufgabe->text()), "   5+8");
  AntworteRichtig(*w);

  // 42/6 gives 7: two dots 8 and 16 px below the top, placed 4 px right of "42", form the division
  // sign.
  w->BNaechsteClick();
  const int x = links + fm.horizontalAdvance("42") + 4;
  EXPECT_EQ(w->GeteiltPunkte[0][0]->pos(), QPoint(x, oben + 8));
  EXPECT_EQ(w->GeteiltPunkte[0][1]->pos(), QPoint(x, oben + 16));
  EXPECT_EQ(w->Rechenergebnis, 7);
}

TEST_F(SchuelerFenster, Klaenge) {
  // All five sound files exist for both runs.
  for (const char* n : {"R1.WAV", "F1.WAV", "Z1.WAV", "E1.WAV", "E2.WAV"}) test::TempDir::Write(n, "RIFF");
  for (bool ton : {true, false}) {
    ein.TonAn = ton;
    Ordner({"1+1", "2+2"});
    fake.sound.played.clear();
    auto w = Starte();
    // With R1.WAV as the only R file, AnzahlR is 1.
    EXPECT_EQ(w->AnzahlR, 1);
    Waehle(*w, 0);
    Antworte(*w, "3");
    Ticks(*w, 30);
    AntworteRichtig(*w);
    w->BNaechsteClick();
    Ticks(*w, 300);
    w->BNaechsteClick();
    // Order: F1 for the wrong 3, R1 for the right answer, Z1 for the time-out on task 2, then E1
    // and E2 at the end; with TonAn false nothing plays.
    if (ton)
      EXPECT_EQ(fake.sound.played,
                (std::vector<std::string>{"./F1.WAV", "./R1.WAV", "./Z1.WAV", "./E1.WAV", "./E2.WAV"}));
    else
      EXPECT_TRUE(fake.sound.played.empty());
  }
}

// ---------------------------------------------------------------- start-up

TEST_F(SchuelerFenster, StartFehlerHalten) {
  // Each case starts from a folder without the three files and adds only what vorbereiten writes;
  // every failure must leave the name panel and the end button, no way into a run and no results
  // file.
  const struct {
    const char* name;
    std::function<void(SchuelerFenster&)> vorbereiten;
    const char* meldung;
  } faelle[] = {
      {"ohne Einstellungen", [](SchuelerFenster&) {}, "Fataler Fehler: Einstellungs-Datei \"Lernquelle.ini\" nicht gefunden!"},
      {"ohne Aufgabendatei",
       [](SchuelerFenster& f) {
         f.Ordner({"1+1"});
         DeleteFile("Bruch.auf");
       },
       "Fataler Fehler: Aufgaben-Datei \"Bruch.auf\" nicht gefunden!"},
      {"ohne Namendatei",
       [](SchuelerFenster& f) {
         f.Ordner({"1+1"});
         DeleteFile("7a.txt");
       },
       "Fataler Fehler: Namen-Datei \"7a.txt\" nicht gefunden!"},
      {"zu viele Namen",
       [](SchuelerFenster& f) {
         std::string namen = "Titel\r\n";
         for (int i = 1; i <= 101; ++i) namen += "N" + std::to_string(i) + "\r\n";
         // A title line plus 101 names, one more than the 100 allowed.
         f.Ordner({"1+1"}, 0, 0, 1, namen);
       },
       "Fataler Fehler: Zu viele Schüler in der Datei! (max. 100)"},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    for (const char* n : {"Lernquelle.ini", "Bruch.auf", "7a.txt"}) DeleteFile(n);
    f.vorbereiten(*this);
    fake.dialogs.Clear();
    auto w = Starte();
    EXPECT_FALSE(w->StartKomplett);
    EXPECT_EQ(fake.dialogs.LastUtf8(), f.meldung);
    EXPECT_FALSE(w->PName->isHidden());
    EXPECT_FALSE(w->Bende->isHidden());
    EXPECT_TRUE(w->CBNamen->isHidden());
    EXPECT_TRUE(w->PNamenEingeben->isHidden());
    EXPECT_TRUE(w->PAufgabe->isHidden());
    w->BWeiterClick();  // no way into a run
    EXPECT_TRUE(w->PAufgabe->isHidden());
    EXPECT_TRUE(w->close());
    EXPECT_FALSE(FileExists("7aBruch.erg"));
  }
}

TEST_F(SchuelerFenster, FuenfStellenAbZehntausendPunkten) {
  // 100 tasks at 100 s stay at four digits, 101 s switches to five; the display grows by 16 px,
  // from 97 to 113.
  for (int zeit : {100, 101}) {
    ein.ZeitProAufgabe = zeit;
    std::vector<std::string> aufgaben(100, "1+1");
    Ordner(aufgaben);
    auto w = Starte();
    EXPECT_EQ(w->LEDDisplay1->NumDigits(), zeit == 100 ? 4 : 5);
    EXPECT_EQ(w->LEDDisplay1->width(), zeit == 100 ? 97 : 113);
  }
}

// ---------------------------------------------------------------- close requests

TEST_F(SchuelerFenster, SchliessenVorDemStartSchreibtNichts) {
  Ordner({"1+1"});
  auto w = Starte();
  EXPECT_TRUE(w->close());
  EXPECT_FALSE(FileExists("7aBruch.erg"));
  EXPECT_TRUE(fake.dialogs.messages.empty());
}

TEST_F(SchuelerFenster, SchliessenWaehrendEinerAufgabe) {
  Ordner({"1+1", "2+2", "3+3"});
  auto w = Starte();
  Waehle(*w, 1);
  Ticks(*w, 130);
  // 13 s used: 30 − 13 = 17 points.
  AntworteRichtig(*w);  // 17 points at the first attempt
  w->BNaechsteClick();

  // No keeps the window open and the clock running, and nothing is written.
  fake.dialogs.answers = {Answer::No};
  EXPECT_FALSE(w->close());
  EXPECT_EQ(fake.dialogs.messages.back().text,
            "Durch vorzeitiges Beenden des Programms verlierst Du Punkte!\r\nWillst Du das Programm trotzdem beenden?");
  EXPECT_EQ(fake.dialogs.messages.back().kind, MsgKind::Warning);
  EXPECT_TRUE(w->Timer1->isActive());
  EXPECT_FALSE(FileExists("7aBruch.erg"));

  // Yes writes what was earned, 0 for the open tasks, and closes without the end panel.
  fake.dialogs.answers = {Answer::Yes};
  EXPECT_TRUE(w->close());
  EXPECT_TRUE(w->PEndergebnis->isHidden());
  EXPECT_EQ(Zeile(Ergebnisse("7aBruch.erg"), 2, 6),
            (std::vector<std::string>{"Ben", "1", "00017", "17", "0", "0"}));
}

TEST_F(SchuelerFenster, SchliessenNachDerLetztenAufgabe) {
  Ordner({"1+1"});
  auto w = Starte();
  Waehle(*w, 0);
  AntworteRichtig(*w);
  EXPECT_EQ(U(w->BNaechste->text()), "Fertig");
  // First request: write, show the end panel, stay open.
  EXPECT_FALSE(w->close());
  EXPECT_TRUE(fake.dialogs.messages.empty());
  EXPECT_FALSE(w->PEndergebnis->isHidden());
  // Column 1 of Anna's row holds her one first-attempt answer.
  EXPECT_EQ(Ergebnisse("7aBruch.erg").Cell(1, 1), "1");
  EXPECT_FALSE(w->ErgebnisOffen);
  // Second request: closes.
  EXPECT_TRUE(w->close());
}

// ---------------------------------------------------------------- mended faults

// A clock whose event processing asks the window to close, as a click on the
// close box during the gauge animation would.
class SchliessendeUhr : public platform::ManualClock {
 public:
  // While null, ProcessEvents asks for no close.
  TFKopfrechnen* fenster = nullptr;
  int anfragen = 0;
  // After normal event processing, asks the window to close while the end panel is visible, at
  // most twice per run; the test resets anfragen before each run.
  void ProcessEvents() override {
    ManualClock::ProcessEvents();
    if (fenster && anfragen < 2 && !fenster->PEndergebnis->isHidden()) {
      ++anfragen;
      fenster->close();
    }
  }
};

TEST_F(SchuelerFenster, SchliessenWaehrendDerAnimationSchreibtNichtNochmal) {
  ein.GewinnspielModus = true;  // a second write would add a second row
  Ordner({"1+1"});
  SchliessendeUhr uhr;
  uhr.autoAdvance = 25;
  // The window's clock is replaced for the whole test and restored at its end.
  platform::setClock(&uhr);
  for (bool ueberSchliessen : {false, true}) {
    SCOPED_TRACE(ueberSchliessen);
    DeleteFile("GS_Bruch.erg");
    auto w = Starte();
    w->EName->setText("Max");
    w->BWeiterClick();
    AntworteRichtig(*w);
    uhr.fenster = w.get();
    uhr.anfragen = 0;
    if (ueberSchliessen) EXPECT_FALSE(w->close());  // the close request that writes
    else w->BNaechsteClick();                       // "Fertig"
    // Both close requests arrived during the animation.
    EXPECT_EQ(uhr.anfragen, 2);
    EXPECT_FALSE(w->PEndergebnis->isHidden());
    EXPECT_TRUE(w->isVisible());  // the animation ran to its end
    const auto g = Ergebnisse("GS_Bruch.erg");
    EXPECT_EQ(g.Cell(0, 1), "Max");
    // Row 2 stays empty: the requests during the animation wrote no second Max row.
    EXPECT_EQ(g.Cell(0, 2), "");
    // Lets a deferred close request run.
    QCoreApplication::processEvents();
    if (ueberSchliessen) {
      // A close request while the window is already closing is dropped;
      // the end panel stays and the next request closes.
      EXPECT_TRUE(w->isVisible());
      EXPECT_TRUE(w->close());
    } else {
      // The close asked for during the animation follows it.
      EXPECT_FALSE(w->isVisible());
    }
    uhr.fenster = nullptr;
  }
  platform::setClock(&fake.clock);
}

TEST_F(SchuelerFenster, VolleTabelleFaengtNicht) {
  ein.GewinnspielModus = true;
  Ordner({"1+1"});
  std::vector<std::vector<std::string>> zeilen;
  // 99 rows, one short of the 100-row limit, so the start succeeds.
  for (int i = 1; i <= 99; ++i) zeilen.push_back({"S" + std::to_string(i)});
  const std::string voll =
      "Fehler: Die maximale Anzahl der Schüler (100) ist erreicht.\n\rBitte Ergebnisdatei \"GS_Bruch.erg\" "
      "löschen oder umbenennen!\n\rDie Ergebnisse konnten leider nicht gespeichert werden!";
  for (bool ueberFertig : {true, false}) {
    SCOPED_TRACE(ueberFertig);
    Ergebnisdatei("GS_Bruch.erg", zeilen);
    fake.dialogs.Clear();
    auto w = Starte();
    ASSERT_TRUE(w->StartKomplett);
    w->EName->setText("Max");
    w->BWeiterClick();
    AntworteRichtig(*w);
    // Meanwhile another program takes the last row.
    auto mitHundert = zeilen;
    mitHundert.push_back({"S100"});
    // Adding S100 between answer and write fills the table.
    Ergebnisdatei("GS_Bruch.erg", mitHundert);
    if (ueberFertig) w->BNaechsteClick();
    else EXPECT_FALSE(w->close());
    EXPECT_EQ(fake.dialogs.LastUtf8(), voll);
    EXPECT_TRUE(w->PEndergebnis->isHidden());
    EXPECT_FALSE(FileExists(kLockFileName));
    // The other program's row stays and the lock file is gone.
    EXPECT_EQ(Ergebnisse("GS_Bruch.erg").Cell(0, 100), "S100");
    // The student is not trapped: the next request closes without a new try.
    const size_t vorher = fake.dialogs.messages.size();
    EXPECT_TRUE(w->close());
    EXPECT_EQ(fake.dialogs.messages.size(), vorher);
  }
}

TEST_F(SchuelerFenster, LeereAufgabenlisteZeigtNullProzent) {
  // No tasks: choosing a name ends the run at once, with the gauge at 0 % and Anna's row holding
  // aR 0, "00000" and no task cells.
  Ordner({});
  auto w = Starte();
  ASSERT_TRUE(w->StartKomplett);
  EXPECT_EQ(w->AufgabenAnzahl, 0);
  Waehle(*w, 0);
  EXPECT_TRUE(fake.dialogs.messages.empty()) << fake.dialogs.LastUtf8();
  EXPECT_FALSE(w->PEndergebnis->isHidden());
  QImage erwartet(TachoBreite, TachoHoehe, w->ITacho->Canvas().format());
  ZeichneTacho(erwartet, 0, true);
  EXPECT_EQ(w->ITacho->Canvas(), erwartet);
  EXPECT_EQ(Zeile(Ergebnisse("7aBruch.erg"), 1, 4), (std::vector<std::string>{"Anna", "0", "00000", ""}));
  EXPECT_TRUE(w->close());
}

TEST_F(SchuelerFenster, UnberechenbareAufgabeLaeuftNurAb) {
  const struct {
    const char* aufgabe;
    std::vector<std::string> meldungen;
  } faelle[] = {
      {"2+", {"Fehler im Funktionsterm.", "Fataler Fehler bei Aufgabe Nr. 1!"}},  // rejected by the parser
      {"4/0", {"Fataler Fehler bei Aufgabe Nr. 1!"}},                            // fails to evaluate
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.aufgabe);
    Ordner({f.aufgabe, "3+4"});
    fake.dialogs.Clear();
    auto w = Starte();
    Waehle(*w, 0);
    EXPECT_EQ(Meldungen(), f.meldungen);
    EXPECT_EQ(fake.dialogs.messages.back().kind, MsgKind::Error);
    // Shown, clock running, but nothing can be answered.
    EXPECT_FALSE(w->PAufgabe->isHidden());
    EXPECT_TRUE(w->Timer1->isActive());
    EXPECT_FALSE(w->EErgebnis->isEnabled());
    EXPECT_TRUE(w->BOk->isHidden());
    EXPECT_EQ(w->AufgabenNummer, 1);
    EXPECT_FALSE(w->SitzungFertig);
    EXPECT_TRUE(w->ErgebnisOffen);
    // OK on the disabled field changes nothing.
    w->EErgebnis->setText("0");
    w->BOkClick();
    EXPECT_TRUE(w->ISmile1->isHidden() && w->ISmile2->isHidden());

    Ticks(*w, 300);
    EXPECT_FALSE(w->Timer1->isActive());
    // Time-out shows no result, as none was computed.
    EXPECT_TRUE(w->EErgebnis->text().isEmpty());
    w->BNaechsteClick();
    EXPECT_EQ(U(w->LUeberL->text()), "Aufgabe 2 von 2:");
    EXPECT_FALSE(w->PStandings->isHidden());
    EXPECT_TRUE(w->EErgebnis->isEnabled());
    Ticks(*w, 20);
    Antworte(*w, "7");
    EXPECT_TRUE(w->SitzungFertig);
    EXPECT_EQ(U(w->BNaechste->text()), "Fertig");
    w->BNaechsteClick();
    EXPECT_FALSE(w->PEndergebnis->isHidden());
    // Task 1 scores 0; task 2, answered after 2 s, gives 28, which is also the total, with one
    // first-attempt answer.
    EXPECT_EQ(Zeile(Ergebnisse("7aBruch.erg"), 1, 5),
              (std::vector<std::string>{"Anna", "1", "00028", "0", "28"}));
  }
}

TEST_F(SchuelerFenster, AbbrechenOderSchliessenBeiUnberechenbarerAufgabe) {
  Ordner({"[1..2]+3"});
  auto w = Starte();
  Waehle(*w, 0);
  fake.dialogs.answers = {Answer::Yes};
  w->BNaechsteClick();  // cancel question, then the run ends
  EXPECT_FALSE(w->PEndergebnis->isHidden());
  EXPECT_EQ(fake.dialogs.unexpected, 0);
  // Column 3, the points of the only task, holds 0.
  EXPECT_EQ(Ergebnisse("7aBruch.erg").Cell(3, 1), "0");
}

}  // namespace
}  // namespace lq

namespace lq {
namespace {
// Short allowed times still get their zones at half and three quarters.
TEST_F(SchuelerFenster, MeterZonesFollowTheAllowedTime) {
  // z = 8 gives Max 80 with zones from 40 and from 60 (8·30/4); z = 30 gives 300, 150 and 225.
  for (int z : {8, 30}) {
    ein.ZeitProAufgabe = z;
    Ordner({"1+1"});
    auto w = Starte();
    EXPECT_EQ(w->LEDMeter->Max(), z * 10) << z;
    EXPECT_EQ(w->LEDMeter->StartColor2(), z * 10 / 2) << z;
    EXPECT_EQ(w->LEDMeter->StartColor3(), z * 30 / 4) << z;
  }
}
}  // namespace
}  // namespace lq
