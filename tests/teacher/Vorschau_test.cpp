// "Vorschau": the tasks a student would get now, built by the student's own
// start-up, in the student's order, with results or accepted answers, drawn
// anew on "Neu würfeln"; opened from the task page.
#include "teacher/Vorschau.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <regex>
#include <set>

#include "common/Settings.h"
#include "common/Text.h"
#include "platform/fake/ScriptedDialogs.h"
#include "student/AufgabenBild.h"
#include "tests/support/TempDir.h"
#include "tests/teacher/LehrerFenster.h"

namespace lq {
namespace {

// Builds the preview input from the lines as typed, with the arithmetic flag set by default and
// typed order unless `zufall` is true; the task file name is the one the preview's line errors
// name.
VorschauDaten Daten(std::vector<std::string> zeilen, bool rechen = true, bool zufall = false) {
  VorschauDaten d;
  d.zeilen = std::move(zeilen);
  d.flags.Rechenaufgaben = rechen;
  d.flags.Zufallsreihenfolge = zufall;
  d.aufgabenDateiName = "Bruch.auf";
  return d;
}

// Collects the task texts in list order, so that two previews can be compared for a new draw or a
// new order.
std::vector<std::string> Texte(const VorschauListe& v) {
  std::vector<std::string> t;
  for (const auto& a : v.aufgaben) t.push_back(a.text);
  return t;
}

TEST(Vorschau, LinesExpandAsTheStudentsStartUpDoes) {
  platform::FakePlatform fake;
  Rng rng;
  rng.state = 4711;
  const VorschauListe v = BaueVorschau(Daten({"12*3-4", "", "#3 [2..9]*[2..9]", "100:4+7"}), rng);
  EXPECT_FALSE(v.abgebrochen);
  EXPECT_TRUE(v.meldungen.empty());
  ASSERT_EQ(v.aufgaben.size(), 5u);
  const int zeilen[] = {1, 3, 3, 3, 4};
  const std::regex vorlage(R"(([2-9]) \* ([2-9]))");
  for (size_t i = 0; i < 5; ++i) {
    const VorschauAufgabe& a = v.aufgaben[i];
    EXPECT_EQ(a.zeile, zeilen[i]) << i;
    EXPECT_EQ(a.nr, static_cast<int>(i) + 1);
    EXPECT_TRUE(a.loesbar);
    if (a.zeile == 3) {
      std::smatch m;
      std::string t = a.text;
      // A drawn task such as "7 * 5" becomes "7*5" once its spaces are gone: three characters with
      // the digits at 0 and 2, whose product must be the result.
      t.erase(std::remove(t.begin(), t.end(), ' '), t.end());
      ASSERT_EQ(t.size(), 3u) << a.text;
      EXPECT_EQ(a.ergebnis, (t[0] - '0') * (t[2] - '0')) << a.text;
    }
  }
  // Both results are 32 only if multiplication and division go first: 12*3-4 is 36-4, and 100:4+7
  // is 25+7.
  EXPECT_EQ(v.aufgaben[0].ergebnis, 32);
  EXPECT_EQ(v.aufgaben[4].ergebnis, 32);
  // The start-up's messages are collected in `meldungen` instead of reaching the dialogs.
  EXPECT_TRUE(fake.dialogs.messages.empty()) << "the start-up's messages are listed, not shown";
}

TEST(Vorschau, RandomOrderIsAPermutationAndRollingDrawsAnew) {
  platform::FakePlatform fake;
  std::vector<std::string> zeilen;
  // Twenty fixed tasks "1+0".."20+0" and five drawn ones from wide ranges give 25 tasks, numbered
  // by `nr` in typed order.
  for (int i = 1; i <= 20; ++i) zeilen.push_back(std::to_string(i) + "+0");
  zeilen.push_back("#5 [1..1000]+[1..1000]");
  Rng rng;
  rng.state = 1;
  const VorschauListe eins = BaueVorschau(Daten(zeilen, true, true), rng);
  const VorschauListe zwei = BaueVorschau(Daten(zeilen, true, true), rng);
  ASSERT_EQ(eins.aufgaben.size(), 25u);
  std::vector<int> nr;
  for (const auto& a : eins.aufgaben) nr.push_back(a.nr);
  // An order that is not sorted shows that the shuffle moved something. The sorted numbers being
  // exactly 1..25 shows that nothing was lost or doubled.
  EXPECT_FALSE(std::is_sorted(nr.begin(), nr.end()));
  std::sort(nr.begin(), nr.end());
  for (int i = 0; i < 25; ++i) EXPECT_EQ(nr[static_cast<size_t>(i)], i + 1);
  // The second build continues the same generator, so its draws differ from the first.
  EXPECT_NE(Texte(eins), Texte(zwei));
  // In the order as typed, the fixed tasks keep their places.
  const VorschauListe fest = BaueVorschau(Daten(zeilen), rng);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(fest.aufgaben[static_cast<size_t>(i)].text, std::to_string(i + 1) + "+0");
}

TEST(Vorschau, TextTasksShowTheirAnswersAndFaultsAreListed) {
  platform::FakePlatform fake;
  Rng rng;
  // With the arithmetic flag off, each line is a question with its accepted answers in brackets,
  // split by '|'.
  const VorschauListe v =
      BaueVorschau(Daten({"Hauptstadt von Italien = [Rom]", W("Plural von Maus = die [Mäuse|Maeuse]"), "Rom",
                          "a=[1|2|3|4]"},
                         false),
                   rng);
  ASSERT_EQ(v.aufgaben.size(), 4u);
  EXPECT_EQ(v.aufgaben[0].loesungen, (std::vector<std::string>{"Rom"}));
  EXPECT_EQ(v.aufgaben[1].loesungen, (std::vector<std::string>{W("Mäuse"), "Maeuse"}));
  EXPECT_EQ(v.meldungen,
            (std::vector<std::string>{
                "Fehler bei Aufgabe Nr. 3:\n\rKein =-Zeichen zur Trennung von Frage und Antwort gefunden!",
                "Fehler bei Aufgabe Nr. 4:\n\r\"1|2|3|4\"\n\r" + W("Es sind nur maximal 3 verschiedene Lösungen erlaubt!")}));

  // A malformed range in a "#" line stops the whole build, and `abgebrochen` reports it with the
  // line error as the only message.
  const VorschauListe r = BaueVorschau(Daten({"1+1", "7:0", "#2 [1..]"}), rng);
  EXPECT_TRUE(r.abgebrochen);
  EXPECT_EQ(r.meldungen, (std::vector<std::string>{W("Fehler in Zeile 4 in Datei \"Bruch.auf\":\n\rSyntaxfehler bei "
                                                     "der 1. Zufallszahl! (Muss z.B. heißen: [1..10])")}));
  // Division by zero leaves the task in the list but marks it not solvable and lists a fatal error
  // for task 2.
  const VorschauListe u = BaueVorschau(Daten({"1+1", "7:0"}), rng);
  EXPECT_FALSE(u.aufgaben[1].loesbar);
  EXPECT_EQ(u.meldungen, (std::vector<std::string>{"Fataler Fehler bei Aufgabe Nr. 2!"}));
  EXPECT_TRUE(fake.dialogs.messages.empty());
}

TEST(Vorschau, OpensFromTheTaskPageWithTheEditorsLines) {
  test::TempDir dir;
  platform::FakePlatform fake;
  Einstellungen ini;
  ini.Lehrerkennwort = "geheim";
  ini.NamenDatei = "7a";
  ini.AufgabenName = "Bruch";
  ASSERT_TRUE(WriteIni(ini, fake.dialogs));
  test::TempDir::Write("7a.txt", "Klasse 7a\r\nanna\r\n");
  test::LehrerFenster w;
  w.show();
  QTest::keyClicks(w.EKennwort, "geheim");
  QTest::keyClick(w.EKennwort, Qt::Key_Return);
  w.PageControl->setCurrentWidget(w.TabSheetAufgaben);
  // The preview reads the editor's lines, not the file: 6*7, two drawn tasks and 9:3 make four
  // tasks.
  w.Editor1->setPlainText("6*7\n#2 [10..20]-[1..9]\n9:3");
  // The second item of the order group selects random order, which the header then names.
  w.RGZufall->Item(1)->click();
  w.C<QPushButton>("BVorschau")->click();
  auto* v = w.fenster->findChild<TVorschau*>();
  ASSERT_NE(v, nullptr);
  EXPECT_TRUE(v->isVisible());
  EXPECT_EQ(v->Liste().aufgaben.size(), 4u);
  EXPECT_EQ(v->findChild<QLabel*>("LVorschauKopf")->text().toStdString(),
            "So bekäme ein Schüler die Aufgaben jetzt: 4 Aufgaben, Reihenfolge zufällig.");
  for (size_t i = 0; i < 4; ++i) {
    const VorschauAufgabe& a = v->Liste().aufgaben[i];
    // The labels Loesung1..Loesung4 follow the shown order, so each one is checked against the
    // task at that position.
    const auto* loesung = v->findChild<QLabel*>(QStringLiteral("Loesung%1").arg(i + 1));
    ASSERT_NE(loesung, nullptr);
    EXPECT_EQ(loesung->text().toInt(), a.ergebnis);
    if (a.zeile == 1) {
      EXPECT_EQ(a.ergebnis, 42);
    }
    if (a.zeile == 2) {
      EXPECT_GT(a.ergebnis, 0);
    }
  }
  // Each task is drawn by the student's own drawing, read-only, the field
  // holding the result.
  const auto bilder = v->findChildren<TAufgabenBild*>();
  ASSERT_EQ(bilder.size(), 4);
  for (const TAufgabenBild* b : bilder) {
    EXPECT_TRUE(b->NurLesen());
    EXPECT_FALSE(b->Ergebnisfeld()->text().isEmpty());
  }
  std::set<std::vector<std::string>> gesehen;
  // Five rolls with at least two different lists show that "Neu würfeln" draws again.
  for (int i = 0; i < 5; ++i) {
    gesehen.insert(Texte(v->Liste()));
    v->findChild<QPushButton*>("BNeuWuerfeln")->click();
  }
  EXPECT_GT(gesehen.size(), 1u);
  EXPECT_TRUE(fake.dialogs.messages.empty());
  v->findChild<QPushButton*>("BSchliessen")->click();
  // Closing only schedules the deletion; flushing the DeferredDelete events removes the dialog, so
  // it can no longer be found.
  QTest::qWait(0);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(w.fenster->findChild<TVorschau*>(), nullptr);
}

}  // namespace
}  // namespace lq
