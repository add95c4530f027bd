// The rules of one student's run, without a window: answers and points, the
// penalty wait, the time-out, cancelling, the order and the end of the run,
// name selection and re-admission, the close request.
#include "student/Lauf.h"

#include <gtest/gtest.h>

#include "common/CryptStringGrid.h"
#include "common/FileLayouts.h"
#include "common/Settings.h"
#include "common/Text.h"
#include "platform/fake/ScriptedDialogs.h"
#include "student/TaskList.h"
#include "tests/support/TempDir.h"

namespace lq {
namespace {

// 30 s per task, 20 s penalty of which 3 s show the smiley.
Einstellungen Standard() {
  Einstellungen e;
  e.Lehrerkennwort = "lehrer";
  e.NamenDatei = "7a";
  e.AufgabenName = "Bruch";
  e.ZeitProAufgabe = 30;
  // The penalty costs 20 s in all: 17 s go onto the clock at once and the 3 s of the smiley then
  // tick on it, so a wrong answer at 1.0 s puts the clock at 18.0 s and the penalty ends at 21.0
  // s.
  e.Strafzeit = 20;
  e.AnzeigezeitFalsch = 3;
  return e;
}

// A run at its first task (list order), for the student "Ben".
void Beginne(SchuelerLauf& l, const std::vector<std::string>& aufgaben, bool rechnen = true,
             const Einstellungen& e = Standard()) {
  // The calls follow the order a run needs: settings, task list, names, Bereit, then the name
  // choice; "Ben" is index 1 in the names list, and the choice must start the first task.
  l.Uebernimm(e);
  TaskList liste;
  liste.flags.Rechenaufgaben = rechnen;
  liste.Aufgaben = aufgaben;
  liste.Spaltenkoepfe.assign(103, "");
  l.UebernimmAufgaben(liste);
  l.UebernimmNamen("Klasse 7a", {"Anna", "Ben"});
  l.Bereit();
  const LaufFolge f = l.NameGewaehlt("Ben", 1);
  EXPECT_TRUE(f.neueAufgabe);
}

void Ticks(SchuelerLauf& l, int n) {
  for (int i = 0; i < n; ++i) l.Tick();
}

// Whole seconds from tenths, with halves going to the even number in both directions: 5 gives 0,
// 15 and 25 give 2, 35 gives 4, -15 gives -2.
TEST(SchuelerLauf, SekundenRundenHalbeZurGeradenZahl) {
  const std::pair<int, int> faelle[] = {{0, 0},   {4, 0},   {5, 0},   {6, 1},    {15, 2},  {25, 2},
                                        {26, 3},  {35, 4},  {300, 30}, {-5, 0}, {-15, -2}, {-16, -2}};
  for (const auto& [zehntel, sekunden] : faelle) EXPECT_EQ(SekundenAusZehnteln(zehntel), sekunden) << zehntel;
}

// A script of ticks and answers on the task "6*7" and what it ends in.
TEST(SchuelerLauf, AntwortenStrafeUndZeitablauf) {
  struct Schritt {
    int ticks;
    std::string antwort;  // empty: none
  };
  const struct Fall {
    const char* name;
    std::vector<Schritt> schritte;
    AufgabenStand stand;
    int zehntel;
    int punkte;
    int aufAnhieb;
  } faelle[] = {
      {"right after 2.3 s", {{23, "42"}}, AufgabenStand::Richtig, 300, 28, 1},
      {"right after 2.5 s: halves to even", {{25, "42"}}, AufgabenStand::Richtig, 300, 28, 1},
      {"right after 3.5 s", {{35, "42"}}, AufgabenStand::Richtig, 300, 26, 1},
      {"wrong: penalty added at once", {{10, "41"}}, AufgabenStand::Strafe, 180, 0, 0},
      {"smiley still shown just before its end", {{10, "41"}, {29, ""}}, AufgabenStand::Strafe, 209, 0, 0},
      {"smiley gone after its 3 s", {{10, "41"}, {30, ""}}, AufgabenStand::Offen, 210, 0, 0},
      {"right after a penalty", {{10, "41"}, {30, "42"}}, AufgabenStand::Richtig, 300, 9, 0},
      {"an answer during the smiley is ignored", {{10, "41"}, {5, "42"}}, AufgabenStand::Strafe, 185, 0, 0},
      {"time-out", {{299, ""}, {1, ""}}, AufgabenStand::Abgelaufen, 300, 0, 0},
      {"one tenth before the time-out", {{299, ""}}, AufgabenStand::Offen, 299, 0, 0},
      {"penalty runs out behind the smiley", {{120, "41"}, {10, ""}}, AufgabenStand::Abgelaufen, 300, 0, 0},
      {"penalty beyond the time", {{150, "41"}, {1, ""}}, AufgabenStand::Abgelaufen, 300, 0, 0},
      {"no tick after the end", {{23, "42"}, {50, ""}}, AufgabenStand::Richtig, 300, 28, 1},
  };
  // Points are 30 minus the rounded seconds the task stood at: 2.3 s and 2.5 s both round to 2 and
  // give 28, 3.5 s rounds to 4 and gives 26, and after a penalty 1.0 + 17.0 + 3.0 s give 21 s and
  // so 9 points; once a task is decided, Zehntel stands at 300.
  platform::FakePlatform fake;
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    SchuelerLauf l;
    Beginne(l, {"6*7"});
    // The ticks of a step come before its answer; an answer during the smiley is ignored, and a
    // penalty that carries the clock to or past 300 tenths (120 + 170, or 150 + 170) ends the task
    // at 300 on a later tick.
    for (const auto& s : f.schritte) {
      Ticks(l, s.ticks);
      if (!s.antwort.empty()) l.Antwort(s.antwort);
    }
    EXPECT_EQ(l.Stand(), f.stand);
    EXPECT_EQ(l.Zehntel(), f.zehntel);
    EXPECT_EQ(l.AufgabenPunkte()[0], f.punkte);
    EXPECT_EQ(l.Gesamtpunkte(), f.punkte);
    EXPECT_EQ(l.AufAnhiebRichtig(), f.aufAnhieb);
    // The clock runs only while the task is Offen or Strafe; the smiley flag stays set when a
    // wrong answer's penalty ran into the time-out.
    EXPECT_EQ(l.UhrLaeuft(), f.stand == AufgabenStand::Offen || f.stand == AufgabenStand::Strafe);
    EXPECT_EQ(l.FalschGezeigt(), f.stand == AufgabenStand::Strafe ||
                                     (f.stand == AufgabenStand::Abgelaufen && f.schritte[0].antwort == "41"));
  }
}

// After a time-out the field shows the solution: the computed result for arithmetic, otherwise the
// first answer with "(z.B.)" when there are several; a right text answer is replaced by the
// accepted spelling, and a wrong one only loses its edge blanks.
TEST(SchuelerLauf, WasDasErgebnisfeldZeigt) {
  platform::FakePlatform fake;
  const struct {
    std::vector<std::string> aufgabe;
    bool rechnen;
    std::string antwort;  // empty: the time runs out
    std::string feld;     // what the field shows afterwards
    AufgabenStand stand;
  } faelle[] = {
      {{"6*7"}, true, "", "42", AufgabenStand::Abgelaufen},
      {{"2-5"}, true, "", "-3", AufgabenStand::Abgelaufen},
      {{W("Hauptstadt?=Sie heißt [Rom|ROM].")}, false, "", "(z.B.) Rom", AufgabenStand::Abgelaufen},
      {{W("Hauptstadt?=Sie heißt [Rom].")}, false, "", "Rom", AufgabenStand::Abgelaufen},
      {{W("Hauptstadt?=Sie heißt [Rom|ROM].")}, false, "  rom ", "Rom", AufgabenStand::Richtig},
      {{W("Hauptstadt?=Sie heißt [Rom|ROM].")}, false, "  Paris ", "Paris", AufgabenStand::Strafe},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.aufgabe[0] + " / " + f.antwort);
    SchuelerLauf l;
    Beginne(l, f.aufgabe, f.rechnen);
    LaufFolge folge;
    if (f.antwort.empty()) {
      // 299 ticks stop one tenth short; the 300th is the tick that ends the task and brings both
      // the 'Z' sound and the field text.
      Ticks(l, 299);
      folge = l.Tick();
      EXPECT_EQ(folge.klang, 'Z');
    } else {
      folge = l.Antwort(f.antwort);
    }
    EXPECT_TRUE(folge.feldSetzen);
    EXPECT_EQ(folge.feldText, f.feld);
    EXPECT_EQ(l.Stand(), f.stand);
  }
}

// Faults show up when the task is set, as the run's error list: a formula that cannot be worked is
// fatal and leaves no entry, while a text task without "=" or with more than three answers can
// still be answered.
TEST(SchuelerLauf, FehlerhafteAufgabenMelden) {
  platform::FakePlatform fake;
  const struct {
    std::string aufgabe;
    bool rechnen;
    std::string meldung;
    bool loesbar;
  } faelle[] = {
      {"5+*3", true, "Fataler Fehler bei Aufgabe Nr. 1!", false},
      {"Frage ohne Gleichheitszeichen", false,
       "Fehler bei Aufgabe Nr. 1:\n\rKein =-Zeichen zur Trennung von Frage und Antwort gefunden!", true},
      {"Farbe?=[rot|blau|gelb|gruen]", false,
       W("Fehler bei Aufgabe Nr. 1:\n\r\"rot|blau|gelb|gruen\"\n\rEs sind nur maximal 3 verschiedene Lösungen erlaubt!"),
       true},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.aufgabe);
    SchuelerLauf l;
    l.Uebernimm(Standard());
    TaskList liste;
    liste.flags.Rechenaufgaben = f.rechnen;
    liste.Aufgaben = {f.aufgabe};
    l.UebernimmAufgaben(liste);
    l.UebernimmNamen("", {"Ben"});
    l.Bereit();
    const LaufFolge folge = l.NameGewaehlt("Ben", 0);
    EXPECT_EQ(folge.fehler, std::vector<std::string>{f.meldung});
    EXPECT_EQ(l.EingabeMoeglich(), f.loesbar);
    if (!f.loesbar) {
      // Such a task can only run out of time or be cancelled; it shows no solution.
      EXPECT_FALSE(l.Antwort("8").klang);
      Ticks(l, 299);
      EXPECT_EQ(l.Tick().feldText, "");
      EXPECT_EQ(l.Stand(), AufgabenStand::Abgelaufen);
    }
  }
}

// Task 1 is right after 4.0 s and gets 26; task 2 is left by Naechste during its penalty, so it
// keeps 0, and task 3 starts with the clock at zero, no smiley and the state Offen.
TEST(SchuelerLauf, ReihenfolgeAbbrechenUndEnde) {
  platform::FakePlatform fake;
  SchuelerLauf l;
    Beginne(l, {"1+1", "2+2", "3+3"});
  EXPECT_EQ(l.AktuelleAufgabe(), 0);
  EXPECT_EQ(l.AufgabenNummer(), 1);
  EXPECT_FALSE(l.StaendeSichtbar());
  EXPECT_TRUE(l.ErgebnisOffen());
  Ticks(l, 40);
  l.Antwort("2");
  EXPECT_TRUE(l.AufgabeVorbei());
  EXPECT_TRUE(l.StaendeSichtbar());

  // Cancelled during a penalty: no points, the next task starts at zero.
  LaufFolge f = l.Naechste();
  EXPECT_TRUE(f.neueAufgabe);
  EXPECT_EQ(l.AktuelleAufgabe(), 1);
  l.Antwort("5");
  EXPECT_FALSE(l.AufgabeVorbei());
  f = l.Naechste();
  EXPECT_EQ(l.AktuelleAufgabe(), 2);
  EXPECT_EQ(l.AufgabenNummer(), 3);
  EXPECT_EQ(l.Zehntel(), 0);
  EXPECT_EQ(l.Stand(), AufgabenStand::Offen);
  EXPECT_FALSE(l.FalschGezeigt());
  EXPECT_EQ(l.AufgabenPunkte(), (std::vector<int>{26, 0, 0}));
  EXPECT_FALSE(l.SitzungFertig());

  // Right at 0 s gives the full 30, and with the last task over, Naechste asks for the write
  // instead of a new task.
  l.Antwort("6");
  EXPECT_TRUE(l.SitzungFertig());  // the last task is over
  EXPECT_EQ(l.RestAufgaben(), 0);
  f = l.Naechste();
  EXPECT_TRUE(f.schreiben);
  EXPECT_FALSE(f.neueAufgabe);
  EXPECT_EQ(l.Gesamtpunkte(), 26 + 30);
  EXPECT_EQ(l.AufAnhiebRichtig(), 2);

  // Schreibdaten gathers what the results file needs; "7a" and "Bruch" from the settings give its
  // name "7aBruch.erg".
  const ResultsInput in = l.Schreibdaten();
  EXPECT_EQ(in.SchuelerName, "Ben");
  EXPECT_EQ(in.AufgabenPunkte, (std::vector<int>{26, 0, 30}));
  EXPECT_EQ(in.Gesamtpunkte, 56);
  EXPECT_EQ(in.ErgebnisDateiName, "7aBruch.erg");
}

// With Zufallsreihenfolge the tasks come in a shuffled order; collecting each shown index until
// Naechste gives no new task, then sorting, proves that each of the five appears exactly once
// before the write.
TEST(SchuelerLauf, ZufaelligeReihenfolgeZeigtJedeAufgabeEinmal) {
  platform::FakePlatform fake;
  SchuelerLauf l;
  l.Uebernimm(Standard());
  TaskList liste;
  liste.flags.Zufallsreihenfolge = true;
  liste.Aufgaben = {"1+1", "2+2", "3+3", "4+4", "5+5"};
  l.UebernimmAufgaben(liste);
  l.UebernimmNamen("", {"Ben"});
  l.Bereit();
  std::vector<int> gezeigt;
  LaufFolge f = l.NameGewaehlt("Ben", 0);
  while (f.neueAufgabe) {
    gezeigt.push_back(l.AktuelleAufgabe());
    f = l.Naechste();
  }
  EXPECT_TRUE(f.schreiben);
  std::sort(gezeigt.begin(), gezeigt.end());
  EXPECT_EQ(gezeigt, (std::vector<int>{0, 1, 2, 3, 4}));
}

// The answer to a close request follows the phase: with nothing begun it closes, an open task
// asks, and a finished task writes first and stays. SchreibenBeginnt moves to Ende and refuses a
// second start; while writing, the request is held, and SchreibenFertig then reports that it came,
// after which the answer is Schliessen.
TEST(SchuelerLauf, SchliessAnfrage) {
  platform::FakePlatform fake;
  {
    SchuelerLauf l;  // nothing begun
    EXPECT_EQ(l.SchliessAnfrage(), SchliessAntwort::Schliessen);
  }
  SchuelerLauf l;
    Beginne(l, {"1+1"});
  EXPECT_EQ(l.SchliessAnfrage(), SchliessAntwort::Fragen);
  l.Antwort("2");
  EXPECT_EQ(l.SchliessAnfrage(), SchliessAntwort::SchreibenUndBleiben);
  ASSERT_TRUE(l.SchreibenBeginnt());
  EXPECT_EQ(l.Phase(), LaufPhase::Ende);
  EXPECT_FALSE(l.SchreibenBeginnt());  // never twice at once
  EXPECT_EQ(l.SchliessAnfrage(), SchliessAntwort::Bleiben);
  EXPECT_TRUE(l.Geschrieben(true));  // the end gauge follows
  EXPECT_TRUE(l.SchreibenFertig());  // the close request that came meanwhile
  EXPECT_FALSE(l.ErgebnisOffen());
  EXPECT_EQ(l.SchliessAnfrage(), SchliessAntwort::Schliessen);
}

// Confirming the close of an unfinished run asks for a write, but afterwards Geschrieben(true)
// gives no end gauge and SchreibenFertig returns false.
TEST(SchuelerLauf, AbgebrochenerLaufZeigtKeinEndergebnis) {
  platform::FakePlatform fake;
  SchuelerLauf l;
    Beginne(l, {"1+1", "2+2"});
  ASSERT_EQ(l.SchliessAnfrage(), SchliessAntwort::Fragen);
  EXPECT_TRUE(l.SchliessenBestaetigt().schreiben);
  ASSERT_TRUE(l.SchreibenBeginnt());
  EXPECT_FALSE(l.Geschrieben(true));
  EXPECT_FALSE(l.SchreibenFertig());
  // A failed write settles the run too.
  SchuelerLauf m;
    Beginne(m, {"1+1"});
  m.Antwort("2");
  m.Naechste();
  ASSERT_TRUE(m.SchreibenBeginnt());
  // A failed write shows no end gauge either, yet it leaves no open result.
  EXPECT_FALSE(m.Geschrieben(false));
  EXPECT_FALSE(m.ErgebnisOffen());
}

// Starte reads the settings, task, names and results files written below; Ben's row holds "1"
// where Anna's holds "-", and with EinDurchgang set, only Ben needs the teacher password.
TEST(SchuelerLauf, NamenswahlUndWiederzulassung) {
  platform::FakePlatform fake;
  test::TempDir dir;
  Einstellungen e = Standard();
  e.EinDurchgang = true;
  ASSERT_TRUE(WriteIni(e, fake.dialogs));
  {
    TCryptStringGrid g;
    taskfile::ConfigureGrid(g);
    g.SetCell(0, 0, taskfile::kHeader);
    g.SetCell(0, 1, "1+1");
    taskfile::WriteOptions(g, {});
    g.Filename = e.AufgabenDateiName();
    g.SaveToFile();
  }
  test::TempDir::Write(e.NamenDateiName(), "Klasse 7a\r\nAnna\r\nBen\r\n");
  {
    // Ben has worked the exercise already.
    TCryptStringGrid g;
    resultsfile::ConfigureGrid(g);
    g.SetCell(0, 0, "Name");
    g.SetCell(0, 1, "Anna");
    g.SetCell(1, 1, "-");
    g.SetCell(0, 2, "Ben");
    g.SetCell(1, 2, "1");
    g.Filename = e.ErgebnisDateiName();
    g.SaveToFile();
  }
  const struct {
    std::string text;
    int index;
    LaufPhase phase;
    std::string fehler;
  } faelle[] = {
      {"Anna", 0, LaufPhase::Aufgabe, ""},
      {"Anna", -1, LaufPhase::Aufgabe, ""},  // typed, not picked
      {"Ben", 0, LaufPhase::Kennwort, ""},   // the index of another name does not count
      {"ben", -1, LaufPhase::Namenswahl, W("Bitte wähle Deinen Namen aus der Liste aus!")},
      {"Bitte Deinen Namen  auswählen", -1, LaufPhase::Namenswahl, W("Bitte wähle Deinen Namen aus der Liste aus!")},
  };
  // The name counts by its text, exactly and with case: "Anna" typed with index -1 is accepted,
  // while "ben" and the prompt text are refused with the same message and the run stays at the
  // name choice.
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.text);
    SchuelerLauf l;
    ASSERT_TRUE(l.Starte(fake.dialogs, fake.clock)) << fake.dialogs.LastUtf8();
    EXPECT_EQ(l.Titel(), "Klasse 7a");
    const LaufFolge folge = l.NameGewaehlt(W(f.text), f.index);
    EXPECT_EQ(l.Phase(), f.phase);
    EXPECT_EQ(folge.fehler, f.fehler.empty() ? std::vector<std::string>{} : std::vector<std::string>{f.fehler});
  }

  SchuelerLauf l;
  ASSERT_TRUE(l.Starte(fake.dialogs, fake.clock));
  l.NameGewaehlt("Ben", 1);
  ASSERT_EQ(l.Phase(), LaufPhase::Kennwort);
  // A wrong password sends the run back to the name choice, so each new try picks the name again
  // first.
  EXPECT_EQ(l.KennwortEingegeben("falsch").fehler, std::vector<std::string>{"Das Lehrerkennwort ist leider falsch!"});
  EXPECT_EQ(l.Phase(), LaufPhase::Namenswahl);
  // A typed character Windows-1252 cannot hold arrives as "?": never right,
  // even where the rest of the text would match.
  l.NameGewaehlt("Ben", 1);
  EXPECT_EQ(l.KennwortEingegeben("lehrer", false).fehler,
            std::vector<std::string>{"Das Lehrerkennwort ist leider falsch!"});
  l.NameGewaehlt("Ben", 1);
  EXPECT_TRUE(l.KennwortEingegeben("lehrer").neueAufgabe);
  EXPECT_EQ(l.Phase(), LaufPhase::Aufgabe);
  // Row 2 is Ben's row in the results grid, below the header row and Anna.
  EXPECT_EQ(l.SchuelerZeile(), 2);
  // One program run admits one student.
  EXPECT_FALSE(l.NameGewaehlt("Anna", 0).neueAufgabe);
  EXPECT_EQ(l.SchuelerName(), "Ben");
}

}  // namespace
}  // namespace lq
