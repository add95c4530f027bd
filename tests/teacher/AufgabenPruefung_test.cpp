// The task page as a teacher meets it: lines checked while typing (marks,
// hover, status line with the student's exact message), the question before
// saving faulty lines, names the settings cannot hold refused, nothing
// thrown away unasked, and a new set that leaves the class on its file until
// it is saved.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHelpEvent>
#include <QMessageBox>
#include <QTimer>
#include <QTest>
#include <QTextBlock>
#include <QToolTip>
#include <functional>

#include "common/CryptStringGrid.h"
#include "common/FileLayouts.h"
#include "common/SafeFile.h"
#include "common/Settings.h"
#include "common/Text.h"
#include "platform/fake/ScriptedDialogs.h"
#include "platform/qt/QtPlatform.h"
#include "teacher/AufgabenPruefung.h"
#include "teacher/Vorschau.h"
#include "tests/support/Klassendateien.h"
#include "tests/support/Screens.h"
#include "tests/support/TempDir.h"
#include "tests/teacher/LehrerFenster.h"

namespace lq {
namespace {

using platform::Answer;
using platform::MsgKind;

// Paragraph break used to build the expected dialog texts: "\n" then "\r", in that order.
const std::string LB = "\n\r";

// Each test runs in its own temporary folder with scripted dialogs. SetUp stores settings for
// class 7a with the task file Bruch.auf, which holds two arithmetic lines, and Start logs in with
// that password and opens the task page.
class AufgabenPruefungTest : public ::testing::Test {
 protected:
  // Declared first, so it is destroyed after the other members. It is also the current folder that
  // relative names such as "7a.txt" and "Neu.auf" resolve against.
  test::TempDir dir;
  // Records the messages and file dialogs the window raises and hands back the answers queued in
  // answers and fileAnswers.
  platform::FakePlatform fake;
  // Kept as a member so a test can write the original settings again after a save changed the
  // stored task name.
  Einstellungen ini;

  void SetUp() override {
    ini.Lehrerkennwort = "geheim";
    ini.NamenDatei = "7a";
    ini.AufgabenName = "Bruch";
    // ASSERT stops the test at once if the settings could not be written.
    ASSERT_TRUE(WriteIni(ini, fake.dialogs));
    test::TempDir::Write("7a.txt", "Klasse 7a\r\nanna\r\n");
    // The task file the settings point to. Its first task line "1+1" is what later tests check for
    // when nothing may have been saved over it.
    test::SchreibeAufgabendatei("Bruch.auf", {"1+1", "2+2"});
  }

  std::unique_ptr<test::LehrerFenster> Start() {
    auto w = std::make_unique<test::LehrerFenster>();
    w->show();
    QTest::keyClicks(w->EKennwort, "geheim");
    // Password plus Return logs in as teacher before the task page is selected.
    QTest::keyClick(w->EKennwort, Qt::Key_Return);
    w->PageControl->setCurrentWidget(w->TabSheetAufgaben);
    return w;
  }
  // Status line found by object name. It shows the message of the cursor's line, an overview of
  // faulty lines, or nothing for an empty editor.
  static QLabel* Status(test::LehrerFenster& w) { return w.C<QLabel>("LPruefung"); }
  static AufgabenPruefung* Pruefung(test::LehrerFenster& w) {
    // The checker is looked up as a child of the task page, not held by the window fixture.
    return w.TabSheetAufgaben->findChild<AufgabenPruefung*>();
  }
  // Types the text as the teacher's editor content and lets the check run.
  static void Schreibe(test::LehrerFenster& w, const std::string& utf8, int typ = 0) {
    // The type is set before the text, because the same lines check differently as arithmetic
    // tasks (0) and text tasks (1).
    w.RGAufgabentyp->SetItemIndex(typ);
    w.Editor1->setPlainText(QString::fromStdString(utf8));
    // Forces the check now, so the test need not wait for the pause after typing.
    Pruefung(w)->JetztPruefen(true);
  }
  static void CursorInZeile(test::LehrerFenster& w, int zeile) {
    QTextCursor c(w.Editor1->document()->findBlockByNumber(zeile - 1));
    w.Editor1->setTextCursor(c);
  }
  Einstellungen Stored() {
    Einstellungen s;
    // Reads the settings back from disk, so a test sees what a save or close stored rather than
    // the window's copy.
    EXPECT_TRUE(ReadIniTeacher(s, fake.dialogs));
    return s;
  }
  // Message texts shown so far, in UTF-8 so they compare with the literals here.
  std::vector<std::string> Texts() const { return fake.dialogs.TextsUtf8(); }
};

// ------------------------------------------------------------ texts

TEST(Pruefungstexte, NamesTheSettingsCannotHold) {
  // Forty characters is the longest accepted name and forty-one is refused. Empty names and names
  // containing : * ? " < or | are refused as well, while umlauts and spaces pass.
  const struct {
    std::string name;
    bool ok;
  } cases[] = {
      {"Bruch", true}, {std::string(40, 'x'), true}, {W("Übung für Klasse 7a"), true},
      {std::string(41, 'x'), false}, {"", false}, {"a:b", false}, {"a*b", false}, {"a?b", false},
      {"a\"b", false}, {"a<b", false}, {"a|b", false},
  };
  // NamensFehler gives an empty optional for an acceptable name and a message otherwise, so
  // has_value() means refused.
  for (const auto& c : cases) EXPECT_EQ(!pruefung::NamensFehler(c.name).has_value(), c.ok) << c.name;
  // The message comes in Windows-1252 and is converted before comparing with the UTF-8 literal.
  EXPECT_EQ(Cp1252ToUtf8(*pruefung::NamensFehler("")), "Bitte einen Namen für die Aufgaben-Datei angeben!");
}

TEST(Pruefungstexte, TheSaveQuestionSumsUpALongList) {
  std::vector<Befund> befunde;
  for (int z = 1; z <= 30; z += 2) befunde.push_back({z, Befundart::Fehler, "Fataler Fehler bei Aufgabe Nr. 1!", 0});
  // Warnings are left out of the question, and findings made only of warnings give an empty
  // string, meaning no question.
  befunde.push_back({31, Befundart::Warnung, "lang", 0});
  const std::string frage = Cp1252ToUtf8(pruefung::SpeicherFrage(befunde));
  EXPECT_NE(frage.find("Zeile 23: Fataler"), std::string::npos);
  EXPECT_EQ(frage.find("Zeile 25:"), std::string::npos);
  EXPECT_NE(frage.find("… und 3 weitere (im Editor rot markiert)"), std::string::npos);
  EXPECT_EQ(frage.find("lang"), std::string::npos);
  EXPECT_EQ(pruefung::SpeicherFrage({{1, Befundart::Warnung, "lang", 0}}), "");
}

// ------------------------------------------------------------ live check

TEST_F(AufgabenPruefungTest, EachBrokenLineShowsTheStudentsMessage) {
  std::string hundertEins;
  for (int i = 1; i <= 100; ++i) hundertEins += "1+" + std::to_string(i) + "\n";
  hundertEins += "5*5";
  const struct {
    const char* name;
    std::string text;
    int typ;
    int zeile;  // the marked line
    std::string status;
  } cases[] = {
      {"evaluator refuses", "1+1\n5+*3", 0, 2, "Zeile 2: Fehler im Funktionsterm.  •  Fataler Fehler bei Aufgabe Nr. 2!"},
      {"open range", "1+1\n#3 [2..]*5", 0, 2,
       "Zeile 2: Fehler in Zeile 3 in Datei \"Bruch.auf\": Syntaxfehler bei der 1. Zufallszahl! (Muss z.B. heißen: "
       "[1..10])"},
      {"text without =", "Haus=[house]\nHauptstadt von Italien", 1, 2,
       "Zeile 2: Fehler bei Aufgabe Nr. 2: Kein =-Zeichen zur Trennung von Frage und Antwort gefunden!"},
      {"fourth answer", "a=[1|2|3|4]", 1, 1,
       "Zeile 1: Fehler bei Aufgabe Nr. 1: \"1|2|3|4\" Es sind nur maximal 3 verschiedene Lösungen erlaubt!"},
      {"never positive", "#2 [1..1]-[5..5]", 0, 1,
       "Zeile 1: Aufgabendatei-Zeile 1: Auch nach 1000 Versuchen keine positive Lösung gefunden!"},
      {"line beyond the 100th", hundertEins, 0, 101,
       "Zeile 101: Es werden nur 100 Aufgabenzeilen gespeichert: diese Zeile ginge beim Speichern verloren!"},
      {"character Windows-1252 lacks", "Wurzel=[3√9]", 1, 1,
       "Zeile 1: Zeichen Nr. 10 (Unicode U+221A) gibt es im Zeichensatz Windows-1252 nicht; gespeichert würde \"?\"."},
  };
  // One window serves every case, since each call to Schreibe replaces the whole text and checks
  // again.
  auto w = Start();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Schreibe(*w, c.text, c.typ);
    const auto& marken = w->Editor1->Marken();
    ASSERT_EQ(marken.size(), 1u);
    // Marks are keyed by zero-based block number, hence zeile - 1.
    EXPECT_EQ(marken.begin()->first, c.zeile - 1);
    EXPECT_TRUE(marken.begin()->second.fehler);
    // The status line shows a line's own message only while the cursor stands on that line.
    CursorInZeile(*w, c.zeile);
    EXPECT_EQ(Status(*w)->text().toStdString(), c.status);
    // The hover text is the message as the student's box shows it.
    QString hover = marken.begin()->second.text;
    // The mark text separates paragraphs with a blank line and breaks lines inside them. The
    // status line joins these with "  •  " and with spaces, which is rebuilt here to compare the
    // two.
    hover.replace(QStringLiteral("\n\n"), QStringLiteral("  •  ")).replace(QLatin1Char('\n'), QLatin1Char(' '));
    EXPECT_EQ("Zeile " + std::to_string(c.zeile) + ": " + hover.toStdString(), c.status);
  }
}

TEST_F(AufgabenPruefungTest, GoodLinesGiveNoMarkAndTheOverviewNamesBrokenLines) {
  auto w = Start();
  // Plain terms, an empty line and lines with random ranges all pass as arithmetic tasks.
  Schreibe(*w, "12*3-4\n\n#5 [2..9]*[2..9]\n(14*3-63:7)*5-(199-87)\n#3 :[2..9]=[2..9]");
  EXPECT_TRUE(w->Editor1->Marken().empty());
  EXPECT_EQ(Status(*w)->text().toStdString(), "Alle Zeilen in Ordnung.");
  // As text tasks these lines need a question, "=" and bracketed answers. The second line uses
  // three alternatives, the most allowed.
  Schreibe(*w, "Haus=[house]\nGröße=[groß|sehr groß|riesig]", 1);
  EXPECT_TRUE(w->Editor1->Marken().empty());
  // The same text lines as arithmetic tasks are all broken.
  w->RGAufgabentyp->Item(0)->click();
  // The type change keeps the text, and the forced check then marks both text lines as faulty
  // arithmetic.
  Pruefung(*w)->JetztPruefen();
  EXPECT_EQ(w->Editor1->Marken().size(), 2u);
  // A good line under the cursor: the overview.
  Schreibe(*w, "1+1\n5+*3\n2+2\n7:0");
  CursorInZeile(*w, 1);
  EXPECT_EQ(Status(*w)->text().toStdString(),
            "Fehler in den Zeilen 2, 4. Die Meldung zeigt sich in der Zeile des Cursors und beim Zeigen auf die "
            "Nummer.");
  // An empty editor gives an empty status line, not "Alle Zeilen in Ordnung.".
  Schreibe(*w, "");
  EXPECT_EQ(Status(*w)->text(), QString());
}

TEST_F(AufgabenPruefungTest, TypingIsCheckedAfterAShortPauseAndHoverShowsTheMessage) {
  auto w = Start();
  w->Editor1->setFocus();
  w->Editor1->moveCursor(QTextCursor::End);
  // Return after the loaded lines opens a new line for "7:0".
  QTest::keyClick(w->Editor1, Qt::Key_Return);
  QTest::keyClicks(w->Editor1, "7:0");
  // Right after the keys nothing is marked yet, because the check waits for a pause in typing.
  EXPECT_TRUE(w->Editor1->Marken().empty()) << "checked once the typing pauses";
  // Waits up to 2000 ms for the delayed check to set its mark.
  QTRY_COMPARE_WITH_TIMEOUT(w->Editor1->Marken().size(), size_t{1}, 2000);
  // Line 3 is the empty line after the file's last task; it gives no task.
  EXPECT_EQ(w->Editor1->Marken().begin()->first, 3);
  EXPECT_EQ(Status(*w)->text().toStdString(), "Zeile 4: Fataler Fehler bei Aufgabe Nr. 3!");
  const int zeile = 3;
  // Hovering the line number.
  QWidget* gutter = w->Editor1->LineNumberArea();
  const QTextBlock b = w->Editor1->document()->findBlockByNumber(zeile);
  // The centre of the line's cursor rectangle gives the height of that line's number in the
  // gutter; x = 5 lies inside the gutter.
  const int y = w->Editor1->cursorRect(QTextCursor(b)).center().y();
  QHelpEvent hover(QEvent::ToolTip, QPoint(5, y), gutter->mapToGlobal(QPoint(5, y)));
  QApplication::sendEvent(gutter, &hover);
  EXPECT_EQ(QToolTip::text().toStdString(), "Fataler Fehler bei Aufgabe Nr. 3!");
  // Hovering a good line shows nothing.
  QHelpEvent ruhig(QEvent::ToolTip, QPoint(5, 2), gutter->mapToGlobal(QPoint(5, 2)));
  QApplication::sendEvent(gutter, &ruhig);
  // Polls, since a tip from the previous hover can take a moment to hide.
  QTRY_VERIFY_WITH_TIMEOUT(!QToolTip::isVisible(), 2000);
}

// ------------------------------------------------------------ saving

TEST_F(AufgabenPruefungTest, SavingFaultyLinesListsThemAndAsks) {
  std::string lang;
  for (int i = 1; i <= 118; ++i) lang += std::to_string(i) + "+1\n";
  const std::string kopf = "Diese Zeilen würden im Schülerprogramm zu Fehlern führen oder beim Speichern verloren gehen:" +
                           LB + LB;
  const std::string ende = LB + "Trotzdem speichern?";
  const struct {
    const char* name;
    std::string text;
    std::string frage;  // "" = no question
  } cases[] = {
      {"good lines", "1+1\n#2 [1..9]*[1..9]", ""},
      {"warnings alone do not ask", "#1 [100000000..100000000]*[100000000..100000000]+[1..1]*[1..1]", ""},
      {"two faults", "1+1\n5+*3\n7:0",
       kopf + "Zeile 2: Fehler im Funktionsterm." + LB + "Zeile 2: Fataler Fehler bei Aufgabe Nr. 2!" + LB +
           "Zeile 3: Fataler Fehler bei Aufgabe Nr. 3!" + LB + ende},
      {"an import of 118 lines", lang,
       kopf + "Zeilen 101-118: Es werden nur 100 Aufgabenzeilen gespeichert: diese Zeile ginge beim Speichern "
              "verloren!" +
           LB + ende},
      {"character Windows-1252 lacks", "3+4\n3*Ω", kopf + "Zeile 2: Zeichen Nr. 3 (Unicode U+03A9) gibt es im Zeichensatz "
                                                        "Windows-1252 nicht; gespeichert würde \"?\"." +
                                                 LB + "Zeile 2: Fehler im Funktionsterm." + LB +
                                                 "Zeile 2: Fataler Fehler bei Aufgabe Nr. 2!" + LB + ende},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case runs once with No and once with Yes, each time on a fresh window.
    for (const Answer antwort : {Answer::No, Answer::Yes}) {
      auto w = Start();
      w->Editor1->setPlainText(QString::fromStdString(c.text));
      fake.dialogs.Clear();
      fake.dialogs.answers = {antwort};
      // The file answer is used only if saving gets past the question.
      fake.dialogs.fileAnswers = {std::string("Neu.auf")};
      w->BSpeichern->Click();
      const bool gefragt = !c.frage.empty();
      if (gefragt) {
        ASSERT_FALSE(fake.dialogs.messages.empty());
        EXPECT_EQ(fake.dialogs.messages[0].kind, MsgKind::Warning);
        EXPECT_EQ(fake.dialogs.messages[0].buttons, platform::Buttons::YesNo);
        EXPECT_EQ(Texts()[0], c.frage);
      } else {
        // No question was expected, so the unused answer is dropped.
        fake.dialogs.answers.clear();
      }
      // Saved when no question came or when the teacher answered Yes.
      const bool gespeichert = !gefragt || antwort == Answer::Yes;
      EXPECT_EQ(FileExists("Neu.auf"), gespeichert);
      // With No, the file dialog never opened, which shows the question comes before it.
      EXPECT_EQ(fake.dialogs.fileDialogs.size(), gespeichert ? 1u : 0u) << "asked before the save dialog";
      EXPECT_EQ(w->AufgabenGeaendert(), !gespeichert);
      // A save switches the stored task name to the new file's name without ".auf".
      EXPECT_EQ(Stored().AufgabenName, gespeichert ? "Neu" : "Bruch");
      if (gespeichert) std::filesystem::remove("Neu.auf");
      // Removes the new file and restores the settings so the next round starts again from Bruch.
      ASSERT_TRUE(WriteIni(ini, fake.dialogs));
    }
  }
}

TEST_F(AufgabenPruefungTest, NamesTheSettingsCannotHoldAreRefusedNeverCut) {
  const std::string vierzig(40, 'a');
  const std::string einundvierzig = std::string(41, 'b');
  auto w = Start();
  w->Editor1->setPlainText("3+4");
  // Three dialog answers: a name that is too long, one with an illegal character, then exactly 40
  // characters, which is accepted.
  fake.dialogs.fileAnswers = {einundvierzig + ".auf", std::string("Mathe?.auf"), vierzig + ".auf"};
  w->BSpeichern->Click();
  // One error per refused name, each giving its reason; nothing is cut to fit.
  EXPECT_EQ(Texts(), (std::vector<std::string>{
                         "Der Name \"" + einundvierzig + ".auf\" ist zu lang: die Einstellungen speichern höchstens 40 "
                         "Zeichen" + LB + "(ohne \".auf\", dieser Name hat 41), und die Schülerprogramme würden die "
                         "Datei nicht finden." + LB + "Bitte einen kürzeren Namen wählen!",
                         "Der Name \"Mathe?.auf\" enthält das Zeichen \"?\", das in einem Dateinamen nicht stehen "
                         "kann." + LB + "Bitte einen anderen Namen wählen!"}));
  for (const auto& m : fake.dialogs.messages) EXPECT_EQ(m.kind, MsgKind::Error);
  // The dialog comes back with the refused name, for the teacher to shorten.
  ASSERT_EQ(fake.dialogs.fileDialogs.size(), 3u);
  // The second dialog opens with the refused long name filled in.
  EXPECT_EQ(fake.dialogs.fileDialogs[1].request.fileName, einundvierzig + ".auf");
  EXPECT_FALSE(FileExists(einundvierzig + ".auf"));
  // The name was not shortened to 40 characters and saved under that.
  EXPECT_FALSE(FileExists(einundvierzig.substr(0, 40) + ".auf"));
  // Entry 1 is the first task line, as with Bruch.auf in SetUp.
  EXPECT_EQ(test::LeseAufgabendatei(vierzig + ".auf")[1], "3+4");
  EXPECT_EQ(Stored().AufgabenName, vierzig);

  // Cancelling after a refusal saves nothing.
  fake.dialogs.Clear();
  w->Editor1->setPlainText("5+5");
  // nullopt stands for cancelling the file dialog.
  fake.dialogs.fileAnswers = {einundvierzig + ".auf", std::nullopt};
  w->BSpeichern->Click();
  // Only the refusal message appears; the cancel adds none.
  EXPECT_EQ(Texts().size(), 1u);
  EXPECT_EQ(test::LeseAufgabendatei(vierzig + ".auf")[1], "3+4");
  // The unsaved "5+5" still counts as changed.
  EXPECT_TRUE(w->AufgabenGeaendert());

  // A long name cannot be opened either: the settings would cut it.
  test::SchreibeAufgabendatei(einundvierzig + ".auf", {"9*9"});
  fake.dialogs.Clear();
  // Yes answers the question about discarding the unsaved "5+5" that opening asks first.
  fake.dialogs.answers = {Answer::Yes};
  fake.dialogs.fileAnswers = {einundvierzig + ".auf"};
  w->BOeffnen->click();
  // The discard question comes first, then the refusal.
  ASSERT_EQ(Texts().size(), 2u);
  // The first 60 characters cover "Der Name \"", the 41-character name, ".auf\"" and " ist".
  EXPECT_EQ(Texts()[1].substr(0, 60), ("Der Name \"" + einundvierzig + ".auf\" ist zu lang").substr(0, 60));
  // The refused open leaves the stored task name on the 40-character file.
  EXPECT_EQ(Stored().AufgabenName, vierzig);
  EXPECT_EQ(fake.dialogs.unexpected, 0);
}

// ------------------------------------------------------------ nothing lost unasked

TEST_F(AufgabenPruefungTest, CommandsThatReplaceTheLinesAskFirst) {
  test::SchreibeAufgabendatei("Mathe.auf", {"9*9"});
  test::TempDir::Write("liste.txt", "3+4\r\n");
  // The question every replacing command must ask when lines are unsaved.
  const std::string frage =
      "Die Aufgaben wurden geändert und noch nicht gespeichert!" + LB + "Sollen die Änderungen verworfen werden?";
  const struct {
    const char* name;
    std::function<void(test::LehrerFenster&)> act;
    std::optional<std::string> datei;  // file dialog answer
    std::vector<std::string> danach;   // editor lines after "Ja"
  } cases[] = {
      {"Neu", [](auto& w) { w.BNeu->click(); }, std::nullopt, {}},
      {"Öffnen", [](auto& w) { w.BOeffnen->click(); }, std::string("Mathe.auf"), {"9*9"}},
      {".TXT-Datei lesen", [](auto& w) { w.BTxtDatei->click(); }, dir.File("liste.txt"), {"3+4"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const Answer antwort : {Answer::No, Answer::Yes}) {
      auto w = Start();
      // One keystroke makes the lines unsaved, so each command has to ask.
      QTest::keyClicks(w->Editor1, "5");
      const auto vorher = w->Editor1->Lines();
      fake.dialogs.Clear();
      fake.dialogs.answers = {antwort};
      // Neu opens no file dialog, so no file answer is queued for it.
      if (c.datei) fake.dialogs.fileAnswers = {*c.datei};
      c.act(*w);
      ASSERT_FALSE(Texts().empty());
      EXPECT_EQ(Texts()[0], frage);
      EXPECT_EQ(fake.dialogs.messages[0].buttons, platform::Buttons::YesNo);
      if (antwort == Answer::No) {
        EXPECT_EQ(w->Editor1->Lines(), vorher);
        EXPECT_TRUE(fake.dialogs.fileDialogs.empty());
        EXPECT_TRUE(w->AufgabenGeaendert());
        // The file answer was never used, so it is cleared.
        fake.dialogs.fileAnswers.clear();
      } else {
        EXPECT_EQ(w->Editor1->Lines(), c.danach);
      }
    }
  }
  // Without unsaved changes nothing is asked.
  auto w = Start();
  fake.dialogs.Clear();
  fake.dialogs.fileAnswers = {std::string("Mathe.auf")};
  // Open and then Neu right after loading: nothing is unsaved, so neither asks.
  w->BOeffnen->click();
  w->BNeu->click();
  EXPECT_TRUE(Texts().empty());
  EXPECT_EQ(fake.dialogs.unexpected, 0);
}

TEST_F(AufgabenPruefungTest, NeuKeepsTheClassOnItsTaskFileUntilSaved) {
  // Runs once with Neu plus typed text and once with a .txt import. Both must leave the class on
  // Bruch.auf until the new lines are saved.
  for (const bool import : {false, true}) {
    SCOPED_TRACE(import ? "import" : "Neu");
    // Restores the settings the previous round changed by saving.
    ASSERT_TRUE(WriteIni(ini, fake.dialogs));
    auto w = Start();
    fake.dialogs.Clear();
    if (import) {
      test::TempDir::Write("liste.txt", "6*7\r\n");
      fake.dialogs.fileAnswers = {dir.File("liste.txt")};
      w->BTxtDatei->click();
    } else {
      w->BNeu->click();
      w->Editor1->setPlainText("6*7");
    }
    // Unsaved lines show a placeholder file name, while the stored settings, the window's settings
    // and the results file name still point at Bruch.
    EXPECT_EQ(w->LAufgabenDatei->text().toStdString(), "_UNBENANNT_.auf");
    EXPECT_EQ(Stored().AufgabenName, "Bruch");
    EXPECT_EQ(w->Einst().AufgabenName, "Bruch");
    // Results file name: class name, then task name, then ".erg".
    EXPECT_EQ(w->LErgDatei->text().toStdString(), "7aBruch.erg");
    EXPECT_EQ(test::LeseAufgabendatei("Bruch.auf")[1], "1+1");
    // The save dialog starts empty; the class's own file counts as another
    // file and is not overwritten unasked.
    fake.dialogs.Clear();
    fake.dialogs.fileAnswers = {std::string("Bruch.auf")};
    fake.dialogs.answers = {Answer::No};
    w->BSpeichern->Click();
    // The save dialog offers no name, so the class's own file is not suggested.
    EXPECT_EQ(fake.dialogs.fileDialogs.at(0).request.fileName, "");
    // Choosing Bruch.auf counts as overwriting another file and asks first. With No, its content
    // and the stored name stay.
    EXPECT_EQ(Texts(), (std::vector<std::string>{"HINWEIS: Die Datei \"Bruch.auf\" existiert bereits." + LB +
                                                 "Soll diese Datei überschrieben werden?"}));
    EXPECT_EQ(test::LeseAufgabendatei("Bruch.auf")[1], "1+1");
    EXPECT_EQ(Stored().AufgabenName, "Bruch");
    // Saved under its own name: only now the class switches.
    const std::string name = import ? "Import1" : "Neu1";
    fake.dialogs.fileAnswers = {name + ".auf"};
    // A fresh name is not asked about and is saved directly.
    w->BSpeichern->Click();
    EXPECT_EQ(test::LeseAufgabendatei(name + ".auf")[1], "6*7");
    EXPECT_EQ(Stored().AufgabenName, name);
    EXPECT_EQ(w->LAufgabenDatei->text().toStdString(), name + ".auf");
    // Only now do the stored name, the shown file and the results file switch to the new name.
    EXPECT_EQ(w->LErgDatei->text().toStdString(), "7a" + name + ".erg");
  }
  // Closing the program after "Neu" leaves the class where it was.
  ASSERT_TRUE(WriteIni(ini, fake.dialogs));
  auto w = Start();
  w->BNeu->click();
  // Yes is queued for a question the close may ask.
  fake.dialogs.answers = {Answer::Yes};
  w->close();
  EXPECT_EQ(Stored().AufgabenName, "Bruch");
}

TEST_F(AufgabenPruefungTest, BeendenWithUnsavedLinesAsks) {
  auto w = Start();
  QTest::keyClicks(w->Editor1, "9");
  fake.dialogs.answers = {Answer::No};
  // No to the question on leaving keeps the window open.
  w->BLehrerEnde->click();
  EXPECT_TRUE(w->isVisible());
  ASSERT_EQ(fake.dialogs.messages.size(), 1u);
  EXPECT_EQ(fake.dialogs.messages[0].buttons, platform::Buttons::YesNo);
}

// ------------------------------------------------------------ on screen

TEST_F(AufgabenPruefungTest, MarksSaveQuestionAndPreviewOnScreen) {
  auto w = Start();
  Schreibe(*w,
           "12*3-4\n5+*3\n#3 [2..]*5\n(14*3-63:7)*5-(199-87)\n#4 [2..9]*[2..9]\n7:0\n3*Ω\n"
           "(14*3-63:7)*5-(199-87)+(14*3-63:7)*5\n100:4+7");
  CursorInZeile(*w, 3);
  QTest::qWait(1);
  // Marks on lines 2, 3, 6, 7 (faults) and 8 (too long to show well).
  EXPECT_EQ(w->Editor1->Marken().size(), 5u);
  EXPECT_TRUE(w->C<QLabel>("LPruefung")->isVisible());
  test::SaveScreen(*w->fenster, "lehrer_aufgaben_pruefung");
  // Hovering the red number of line 6 shows the student's message.
  {
    QWidget* gutter = w->Editor1->LineNumberArea();
    const int y = w->Editor1->cursorRect(QTextCursor(w->Editor1->document()->findBlockByNumber(5))).center().y();
    QHelpEvent hover(QEvent::ToolTip, QPoint(8, y), gutter->mapToGlobal(QPoint(8, y)));
    QApplication::sendEvent(gutter, &hover);
    QWidget* tip = nullptr;
    // The shown tip is found among the top-level widgets by Qt's internal class name QTipLabel, so
    // its picture can be taken.
    for (QWidget* t : QApplication::topLevelWidgets())
      if (t->inherits("QTipLabel") && t->isVisible()) tip = t;
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(QToolTip::text().toStdString(), "Fataler Fehler bei Aufgabe Nr. 8!");
    test::SaveScreen(*tip, "lehrer_aufgaben_hover");
    // Hides the tip so it does not appear in later pictures.
    QToolTip::hideText();
  }

  // The save question, in the program's real message box.
  fake.dialogs.answers = {Answer::No};
  // With No the save stops at the question. The fake recorded its text, which must equal
  // SpeicherFrage over the checker's current findings.
  w->BSpeichern->Click();
  ASSERT_EQ(fake.dialogs.messages.size(), 1u);
  EXPECT_EQ(fake.dialogs.messages[0].text, pruefung::SpeicherFrage(Pruefung(*w)->Befunde()));
  platform::QtDialogs qt(QStringLiteral("Lernquelle"));
  qt.SetParent(w->fenster.get());
  bool gesehen = false;
  // Message blocks in a modal box, so a timer 50 ms later finds the visible box, saves its picture
  // and clicks "&Nein". That makes Message return Answer::No.
  QTimer::singleShot(50, [&] {
    for (QWidget* t : QApplication::topLevelWidgets()) {
      auto* box = qobject_cast<QMessageBox*>(t);
      if (!box || !box->isVisible()) continue;
      gesehen = true;
      test::SaveScreen(*box, "lehrer_speicherfrage");
      for (QAbstractButton* b : box->buttons())
        if (b->text() == QStringLiteral("&Nein")) b->click();
    }
  });
  EXPECT_EQ(qt.Message(MsgKind::Warning, fake.dialogs.messages[0].text, platform::Buttons::YesNo), Answer::No);
  EXPECT_TRUE(gesehen);
  // Neither No saved, so the lines still count as changed.
  EXPECT_TRUE(w->AufgabenGeaendert());

  Schreibe(*w, "12*3-4\n#4 [2..9]*[2..9]\n(14*3-63:7)*5-(199-87)\n#2 :[20..99]=[2..9]\n7:0\n#2 [50..99]-[10..49]");
  w->C<QPushButton>("BVorschau")->click();
  auto* v = w->fenster->findChild<TVorschau*>();
  ASSERT_NE(v, nullptr);
  QTest::qWait(1);
  test::SaveScreen(*v, "lehrer_vorschau");
  v->close();
  // Runs pending deferred deletions before the next preview is opened and looked up.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

  // Text tasks: the answer field inside the answer sentence.
  Schreibe(*w,
           "Hauptstadt von Italien = [Rom]\n3 m = [300] cm\nPlural von Maus = die [Mäuse|Maeuse]\n"
           "Welche Stadt liegt am Tiber? = Die Stadt [Rom|Roma] ist gemeint.",
           1);
  w->C<QPushButton>("BVorschau")->click();
  v = w->fenster->findChild<TVorschau*>();
  ASSERT_NE(v, nullptr);
  // One task per line of the four text lines.
  EXPECT_EQ(v->Liste().aufgaben.size(), 4u);
  QTest::qWait(1);
  test::SaveScreen(*v, "lehrer_vorschau_text");
  v->close();
}

}  // namespace
}  // namespace lq
