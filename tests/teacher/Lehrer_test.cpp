// The teacher window, driven as a teacher would: offscreen, in a temporary
// class folder, with scripted message boxes and file dialogs.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <filesystem>
#include <memory>

#include "common/CryptStringGrid.h"
#include "common/FileLayouts.h"
#include "common/SafeFile.h"
#include "common/Settings.h"
#include "common/Text.h"
#include "common/Text_qt.h"
#include "platform/fake/ScriptedDialogs.h"
#include "platform/qt/QtPlatform.h"
#include "teacher/AufgHilfe.h"
#include "teacher/EinstHilfe.h"
#include "tests/support/Klassendateien.h"
#include "tests/support/Screens.h"
#include "tests/support/TempDir.h"
#include "tests/teacher/LehrerFenster.h"

namespace lq {
namespace {

using platform::Answer;
using platform::MsgKind;

// Font colours of the apply and save buttons: yellow while changes wait, navy when the settings
// hold nothing to apply, silver once the tasks are saved.
const QColor kYellow(255, 255, 0), kNavy(0, 0, 128), kSilver(192, 192, 192);

// Files above this size cannot be written while it holds (writes fail with
// EFBIG), which makes a full disk for the scope even for root.
class FileSizeLimit {
 public:
  // Ignoring SIGXFSZ matters: otherwise a write past the limit would end the whole test process
  // instead of failing with EFBIG. Only the soft limit is lowered, and the old limits are kept for
  // the destructor.
  explicit FileSizeLimit(rlim_t bytes) {
    std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &old_);
    rlimit l = old_;
    l.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &l);
  }
  ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &old_); }

 private:
  rlimit old_{};
};

// Each test gets its own temporary folder, scripted dialogs and a settings file with known values,
// written anew in SetUp.
class Lehrer : public ::testing::Test {
 protected:
  test::TempDir dir;
  platform::FakePlatform fake;
  Einstellungen ini;

  // The stored values tests compare against: password "geheim", class "7a" with its names file,
  // task file "Bruch", and the three times.
  void SetUp() override {
    ini.Lehrerkennwort = "geheim";
    ini.NamenDatei = "7a";
    ini.AufgabenName = "Bruch";
    ini.ZeitProAufgabe = 30;
    ini.Strafzeit = 10;
    ini.AnzeigezeitFalsch = 3;
    ASSERT_TRUE(WriteIni(ini, fake.dialogs));
    test::TempDir::Write("7a.txt", "Klasse 7a\r\nanna\r\n");
  }

  // Starts the program; with a password, unlocks the pages with it.
  std::unique_ptr<test::LehrerFenster> Start(const char* password = "geheim") {
    // With nullptr the window stays at the password gate; otherwise the password and Return open
    // the pages.
    auto w = std::make_unique<test::LehrerFenster>();
    w->show();
    if (password) {
      QTest::keyClicks(w->EKennwort, password);
      QTest::keyClick(w->EKennwort, Qt::Key_Return);
    }
    return w;
  }
  Einstellungen Stored() {
    Einstellungen s;
    // EXPECT instead of ASSERT, so a failed read still returns default settings and the test goes
    // on.
    EXPECT_TRUE(ReadIniTeacher(s, fake.dialogs));
    return s;
  }
  // Message texts come as UTF-8, so tests compare them with UTF-8 literals.
  std::vector<std::string> Texts() const { return fake.dialogs.TextsUtf8(); }
  // Types UTF-8 text key by key; QTest::keyClicks passes Latin-1 only.
  static void Tippe(QWidget* w, const char* utf8) {
    const QString text = QString::fromUtf8(utf8);
    for (qsizetype i = 0; i < text.size(); ++i) {
      // A character outside the basic plane is a surrogate pair and goes out as one event with
      // both units; the extra step skips the low unit.
      const qsizetype n = text.at(i).isHighSurrogate() ? 2 : 1;
      const QString zeichen = text.mid(i, n);
      // Key code 0 with the text makes the field insert the text as typed.
      QKeyEvent druck(QEvent::KeyPress, 0, Qt::NoModifier, zeichen);
      QKeyEvent los(QEvent::KeyRelease, 0, Qt::NoModifier, zeichen);
      QApplication::sendEvent(w, &druck);
      QApplication::sendEvent(w, &los);
      i += n - 1;
    }
  }
  static std::string Utf8(const QString& s) { return s.toStdString(); }
  // Checks the widget's own hidden flag, so it holds even while its page is not the current tab,
  // unlike isVisible.
  static bool Shown(QWidget* w) { return !w->isHidden(); }
  void ShowResultsPage(test::LehrerFenster& w) {
    // Switching away and back fires a tab change even when the results page is already current, so
    // the page reads its file afresh.
    w.PageControl->setCurrentWidget(w.TabSheetEinstellungen);
    w.PageControl->setCurrentWidget(w.TabSheetErgebnis);
  }
};

// ------------------------------------------------------------ start and gate

TEST_F(Lehrer, StartShowsOnlyThePasswordPanel) {
  // Without a password only the gate panel is up: Weiter starts disabled, the field hides its text
  // and the window has a fixed size without a maximize button.
  auto w = Start(nullptr);
  EXPECT_EQ(Utf8(w->fenster->windowTitle()), "  Einstellungen für das Programm LERNQUELLE");
  EXPECT_TRUE(w->PLehrer->isVisible());
  EXPECT_TRUE(w->PKennwort->isVisible());
  EXPECT_FALSE(w->PageControl->isVisible());
  EXPECT_FALSE(w->BWeiter->isEnabled());
  EXPECT_EQ(w->EKennwort->echoMode(), QLineEdit::Password);
  EXPECT_FALSE(w->fenster->windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_EQ(w->fenster->minimumSize(), w->fenster->maximumSize());
  // The streamed text is evaluated only when the check fails, so front() is never called on an
  // empty list.
  EXPECT_TRUE(Texts().empty()) << Texts().front();
  // The settings file was rewritten at start (the task file was read).
  EXPECT_EQ(Stored(), ini);
}

// The program builds the pages right after the first picture; a password
// typed before that builds them at the gate, and the task file is read
// into the editor either way.
TEST_F(Lehrer, PagesAreBuiltAfterTheFirstPictureOrAtTheGate) {
  // The first pass builds the pages before the password, the second lets the gate build them; both
  // must end with one page set, the task lines in the editor and the size of the first picture.
  test::SchreibeAufgabendatei("Bruch.auf", {"1+1", "2+2"});
  for (const bool zuerstDasBild : {true, false}) {
    SCOPED_TRACE(zuerstDasBild);
    TFKopfrechnenLehrer fenster;
    fenster.show();
    const QSize groesse = fenster.size();
    EXPECT_FALSE(fenster.SeitenGebaut());
    // Before building, the task page does not exist at all, only the gate.
    EXPECT_EQ(fenster.findChild<QWidget*>(QStringLiteral("TabSheetAufgaben")), nullptr);
    EXPECT_TRUE(fenster.findChild<QLineEdit*>(QStringLiteral("EKennwort"))->isVisible());
    if (zuerstDasBild) fenster.SeitenBauen();
    auto* kennwort = fenster.findChild<QLineEdit*>(QStringLiteral("EKennwort"));
    QTest::keyClicks(kennwort, "geheim");
    QTest::keyClick(kennwort, Qt::Key_Return);
    ASSERT_TRUE(fenster.SeitenGebaut());
    fenster.SeitenBauen();  // once only
    EXPECT_EQ(fenster.findChildren<AufgabenSeite*>().size(), 1);
    EXPECT_TRUE(fenster.findChild<QTabWidget*>(QStringLiteral("PageControl"))->isVisible());
    EXPECT_EQ(fenster.findChild<TEditor*>()->Lines(), (std::vector<std::string>{"1+1", "2+2"}));
    EXPECT_EQ(fenster.minimumSize(), fenster.maximumSize());
    // The first picture already had the window's final size.
    EXPECT_EQ(fenster.size(), groesse);
    EXPECT_TRUE(Texts().empty()) << Texts().front();
  }
  // Closed before the pages exist: nothing to ask.
  TFKopfrechnenLehrer frueh;
  frueh.show();
  EXPECT_TRUE(frueh.close());
  EXPECT_TRUE(fake.dialogs.messages.empty());
}

TEST_F(Lehrer, WithoutSettingsFileTheWindowStaysEmpty) {
  // Without the settings file only the fatal message appears, the panel stays hidden and closing
  // adds no question.
  std::filesystem::remove("Lernquelle.ini");
  auto w = Start(nullptr);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Fataler Fehler: Einstellungs-Datei \"Lernquelle.ini\" nicht gefunden!"}));
  EXPECT_FALSE(w->PLehrer->isVisible());
  EXPECT_TRUE(w->close());  // nothing to ask
  EXPECT_EQ(fake.dialogs.messages.size(), 1u);
}

TEST_F(Lehrer, PasswordGate) {
  const struct {
    // Each case: the stored password, keys typed into the empty field, the text for key 0, whether
    // Weiter is clicked, and whether the pages open or the window closes.
    const char* stored;
    std::vector<int> keys;  // typed into the empty field (0: the text "typed")
    const char* typed;
    bool clickWeiter;
    bool open, closed;
  } cases[] = {
      // Empty stored password: any key enables "Weiter", which then opens.
      {"", {Qt::Key_Backspace}, "", true, true, false},
      // Enter on an empty field does nothing at all.
      {"", {Qt::Key_Return}, "", false, false, false},
      {"geheim", {0, Qt::Key_Return}, "geheim", false, true, false},
      {"geheim", {0, Qt::Key_Return}, "Geheim", false, false, true},
      {"geheim", {0, Qt::Key_Return}, "geheim ", false, false, true},
      {"geheim", {}, "", true, false, true},  // "Weiter" checks even an empty field
  };
  for (const auto& c : cases) {
    ini.Lehrerkennwort = c.stored;
    ASSERT_TRUE(WriteIni(ini, fake.dialogs));
    fake.dialogs.Clear();
    auto w = Start(nullptr);
    // Weiter starts enabled only in the case without keys; every typed case must enable it through
    // its keys.
    w->BWeiter->setEnabled(c.keys.empty());  // the click case starts from an enabled button
    for (int k : c.keys) {
      if (k == 0) QTest::keyClicks(w->EKennwort, c.typed);
      else QTest::keyClick(w->EKennwort, static_cast<Qt::Key>(k));
    }
    if (!c.keys.empty()) {
      EXPECT_TRUE(w->BWeiter->isEnabled()) << c.typed;
    }
    // A wrong password, a case difference or trailing blank included, closes the window with one
    // message; an empty field is checked against the stored password when Weiter is clicked.
    if (c.clickWeiter) w->BWeiter->click();
    EXPECT_EQ(w->PageControl->isVisible(), c.open) << c.stored << "/" << c.typed;
    // The gate stays up only when the pages neither opened nor the window closed.
    EXPECT_EQ(w->PKennwort->isVisible(), !c.open && !c.closed);
    EXPECT_EQ(!w->isVisible(), c.closed);
    const std::vector<std::string> ciao = {"Das Kennwort ist leider falsch! ==> Ciao"};
    EXPECT_EQ(Texts(), c.closed ? ciao : std::vector<std::string>{});
  }
}

TEST_F(Lehrer, APasswordWindows1252CannotHoldIsRefusedAtTheGate) {
  // Read as Windows-1252 the typed "√" would become "?" and match.
  ini.Lehrerkennwort = "a?";
  ASSERT_TRUE(WriteIni(ini, fake.dialogs));
  auto w = Start(nullptr);
  Tippe(w->EKennwort, "a√");
  ASSERT_EQ(Utf8(w->EKennwort->text()), "a√");
  QTest::keyClick(w->EKennwort, Qt::Key_Return);
  // √ is the second character typed, U+221A; the message names both and is an error.
  EXPECT_EQ(Texts(), (std::vector<std::string>{
                         "Das Zeichen Nr. 2 des eingegebenen Kennworts (Unicode U+221A) gibt es im Zeichensatz "
                         "Windows-1252 nicht, also auch in keinem gespeicherten Kennwort.\n\rBitte das Kennwort noch "
                         "einmal eingeben!"}));
  EXPECT_EQ(fake.dialogs.messages[0].kind, MsgKind::Error);
  // The gate stays, empty, for another try.
  EXPECT_TRUE(w->isVisible());
  EXPECT_TRUE(w->PKennwort->isVisible());
  EXPECT_FALSE(w->PageControl->isVisible());
  // The field is emptied and Weiter disabled again, and the literal "a?" then opens.
  EXPECT_TRUE(w->EKennwort->text().isEmpty());
  EXPECT_FALSE(w->BWeiter->isEnabled());
  fake.dialogs.Clear();
  QTest::keyClicks(w->EKennwort, "a?");
  QTest::keyClick(w->EKennwort, Qt::Key_Return);
  EXPECT_TRUE(w->PageControl->isVisible());
  EXPECT_TRUE(Texts().empty());
}

TEST_F(Lehrer, ClosingAsksOnlyWithUnappliedOrUnsavedChanges) {
  {
    // Without edits the end button closes at once, with no question.
    auto w = Start();
    w->BLehrerEnde->click();
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(fake.dialogs.messages.empty());
  }
  auto w = Start();
  // keyClicks adds to the shown "10", giving "105", an unapplied edit, so closing asks; No keeps
  // the window open.
  QTest::keyClicks(w->EStrafZeit, "5");
  fake.dialogs.answers = {Answer::No};
  w->BLehrerEnde->click();
  ASSERT_EQ(fake.dialogs.messages.size(), 1u);
  EXPECT_EQ(fake.dialogs.messages[0].kind, MsgKind::Information);
  EXPECT_EQ(Texts()[0],
            "An den Einstellungen oder Aufgaben wurden Änderungen vorgennommen,\n\rdie noch nicht übernommen bzw. "
            "gespeichert wurden!\n\rSoll das Programm trotzdem beendet werden?");
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(Utf8(w->EStrafZeit->text()), "105");

  // Unsaved tasks ask as well; "Ja" closes.
  w->BBisherigeWerte->click();
  w->Editor1->setPlainText("3+4");
  fake.dialogs.answers = {Answer::Yes};
  w->close();
  EXPECT_EQ(fake.dialogs.messages.size(), 2u);
  EXPECT_FALSE(w->isVisible());
}

// ------------------------------------------------------------ settings page

TEST_F(Lehrer, SettingsPageShowsStoredValuesWithButtonsOff) {
  // One pass and sound off must show as the checked box and the "no" button; the file names derive
  // from class and task name, e.g. "7a" and "Bruch" give "7aBruch.erg" and "(7aBruch.xls)".
  ini.EinDurchgang = true;
  ini.TonAn = false;
  ASSERT_TRUE(WriteIni(ini, fake.dialogs));
  auto w = Start();
  EXPECT_EQ(Utf8(w->EErlaubteZeit->text()), "30");
  EXPECT_EQ(Utf8(w->EStrafZeit->text()), "10");
  EXPECT_EQ(Utf8(w->EAnzeigeFalsch->text()), "3");
  EXPECT_EQ(Utf8(w->ENamenDatei->text()), "7a");
  EXPECT_TRUE(w->CheckBox1->isChecked());
  EXPECT_TRUE(w->RBDatei->isChecked());
  EXPECT_TRUE(w->RBSoundNein->isChecked());
  EXPECT_EQ(Utf8(w->LErgDatei->text()), "7aBruch.erg");
  EXPECT_EQ(Utf8(w->LAufgabenDatei->text()), "Bruch.auf");
  EXPECT_EQ(Utf8(w->LExcelDatei->text()), "(7aBruch.xls)");
  // Nothing edited: both buttons are off and the apply button's font is navy.
  EXPECT_FALSE(w->BUebernehmen->isEnabled());
  EXPECT_EQ(w->BUebernehmen->FontColor(), kNavy);
  EXPECT_FALSE(w->BBisherigeWerte->isEnabled());
  // Field limits: 15 characters for a new password, 39 for the names file, 4 for each time.
  EXPECT_EQ(w->EKennwort1->maxLength(), 15);
  EXPECT_EQ(w->ENamenDatei->maxLength(), 39);
  for (QLineEdit* e : {w->EErlaubteZeit, w->EStrafZeit, w->EAnzeigeFalsch}) EXPECT_EQ(e->maxLength(), 4);
}

TEST_F(Lehrer, EveryKindOfEditEnablesApplyAndReloadRestores) {
  auto w = Start();
  // Each edit is tried alone, since reloading after it restores the stored values before the next.
  const std::vector<std::function<void()>> edits = {
      [&] { QTest::keyClicks(w->EKennwort1, "x"); },
      [&] { QTest::keyClicks(w->EKennwort2, "x"); },
      [&] { QTest::keyClicks(w->ENamenDatei, "b"); },
      [&] { QTest::keyClicks(w->EErlaubteZeit, "5"); },
      [&] { QTest::keyClicks(w->EStrafZeit, "5"); },
      [&] { QTest::keyClicks(w->EAnzeigeFalsch, "5"); },
      [&] { w->CheckBox1->click(); },
      [&] { w->RBGewinnspiel->click(); },
      [&] { w->RBSoundNein->click(); },
  };
  for (size_t i = 0; i < edits.size(); ++i) {
    edits[i]();
    EXPECT_TRUE(w->BUebernehmen->isEnabled()) << i;
    EXPECT_EQ(w->BUebernehmen->FontColor(), kYellow) << i;
    EXPECT_TRUE(w->BBisherigeWerte->isEnabled()) << i;
    w->BBisherigeWerte->click();
    EXPECT_FALSE(w->BUebernehmen->isEnabled()) << i;
    EXPECT_EQ(w->BUebernehmen->FontColor(), kNavy) << i;
    EXPECT_FALSE(w->BBisherigeWerte->isEnabled()) << i;
    EXPECT_EQ(Utf8(w->ENamenDatei->text()), "7a");
    EXPECT_EQ(Utf8(w->EStrafZeit->text()), "10");
    EXPECT_FALSE(w->CheckBox1->isChecked());
    EXPECT_TRUE(w->RBDatei->isChecked());
    EXPECT_TRUE(w->RBSoundJa->isChecked());
    // Reloading also empties the new-password field.
    EXPECT_TRUE(w->EKennwort1->text().isEmpty());
  }
  EXPECT_TRUE(Texts().empty());
}

TEST_F(Lehrer, TimeFieldsTakeDigitsAndBlanksOnly) {
  auto w = Start();
  w->EErlaubteZeit->clear();
  // Letters and "-" are dropped, so "a1 -b2x" leaves "1 2"; the limit of four then stops "1 " plus
  // "3456" at "1 34".
  QTest::keyClicks(w->EErlaubteZeit, "a1 -b2x");
  EXPECT_EQ(Utf8(w->EErlaubteZeit->text()), "1 2");
  QTest::keyClick(w->EErlaubteZeit, Qt::Key_Backspace);
  EXPECT_EQ(Utf8(w->EErlaubteZeit->text()), "1 ");
  QTest::keyClicks(w->EErlaubteZeit, "3456");
  EXPECT_EQ(Utf8(w->EErlaubteZeit->text()), "1 34");
}

TEST_F(Lehrer, ApplyWritesSettings) {
  // Each case: both password fields, the time text, prize-game mode, the expected messages, and
  // the password and time stored after applying.
  const struct {
    const char* k1;
    const char* k2;
    const char* zeit;
    bool gewinnspiel;
    std::vector<std::string> messages;
    const char* password;  // stored afterwards
    int zeitStored;
  } cases[] = {
      {"neu", "neu", "45", false, {}, "neu", 45},
      // A mismatch keeps the old password but writes everything else.
      {"neu", "nue", "45", false, {"Fehler: Sie haben das neue Kennwort nicht richtig bestätigt!"}, "geheim", 45},
      {"", "", " 12", false, {}, "geheim", 12},
      {"", "", "20", true, {}, "geheim", 20},
  };
  for (const auto& c : cases) {
    // The settings file is written anew each pass, so every case starts from the fixture's values.
    ASSERT_TRUE(WriteIni(ini, fake.dialogs));
    auto w = Start();
    // Cleared after Start, so only the apply's messages are counted.
    fake.dialogs.Clear();
    QTest::keyClicks(w->EKennwort1, c.k1);
    QTest::keyClicks(w->EKennwort2, c.k2);
    w->EErlaubteZeit->setText(QString::fromUtf8(c.zeit));
    if (c.gewinnspiel) w->RBGewinnspiel->click();
    // A leading blank is accepted, " 12" giving 12; in prize-game mode the results file becomes
    // "GS_" plus the task name and the names-file panel is hidden.
    w->BUebernehmen->Click();
    EXPECT_EQ(Texts(), c.messages) << c.k2;
    const Einstellungen s = Stored();
    EXPECT_EQ(s.Lehrerkennwort, c.password);
    EXPECT_EQ(s.ZeitProAufgabe, c.zeitStored);
    EXPECT_EQ(s.GewinnspielModus, c.gewinnspiel);
    // After applying, the settings the window holds equal those in the file, and both buttons are
    // off again.
    EXPECT_EQ(w->Einst(), s);
    EXPECT_FALSE(w->BUebernehmen->isEnabled());
    EXPECT_FALSE(w->BBisherigeWerte->isEnabled());
    EXPECT_TRUE(w->EKennwort1->text().isEmpty() && w->EKennwort2->text().isEmpty());
    EXPECT_EQ(Utf8(w->LErgDatei->text()), c.gewinnspiel ? "GS_Bruch.erg" : "7aBruch.erg");
    EXPECT_EQ(w->PNamenDatei->isHidden(), c.gewinnspiel);
  }
}

TEST_F(Lehrer, ApplyWithATimeThatIsNoNumberWritesNothing) {
  auto w = Start();
  const std::string before = test::TempDir::Read("Lernquelle.ini");
  // A trailing blank makes the text no whole number: the file stays byte for byte as it was and
  // the edit stays pending.
  w->EStrafZeit->setText("12 ");
  w->BUebernehmen->Click();
  EXPECT_EQ(Texts(), (std::vector<std::string>{"'12 ' ist kein gültiger Integerwert"}));
  EXPECT_EQ(fake.dialogs.messages[0].kind, MsgKind::General);
  EXPECT_EQ(test::TempDir::Read("Lernquelle.ini"), before);
  EXPECT_TRUE(w->BUebernehmen->isEnabled());
  EXPECT_TRUE(w->BBisherigeWerte->isEnabled());
  EXPECT_EQ(Utf8(w->EStrafZeit->text()), "12 ");
}

TEST_F(Lehrer, ApplyWithoutNamesFileWarnsAndKeepsSettings) {
  auto w = Start();
  // A names file that does not exist only warns; the name is still stored and the results file
  // name follows it.
  w->ENamenDatei->setText("7b");
  w->BUebernehmen->Click();
  ASSERT_EQ(fake.dialogs.messages.size(), 1u);
  EXPECT_EQ(fake.dialogs.messages[0].kind, MsgKind::Warning);
  EXPECT_EQ(Texts()[0], "Die Namen-Datei \"7b.txt\" existiert nicht im aktuellen Ordner!");
  EXPECT_EQ(Stored().NamenDatei, "7b");
  EXPECT_EQ(Utf8(w->LErgDatei->text()), "7bBruch.erg");
}

TEST_F(Lehrer, TaskPageWritesLeaveUnappliedEditsOnThePage) {
  const struct {
    const char* what;
    std::function<void(test::LehrerFenster&)> edit;
  } edits[] = {
      {"time", [](auto& w) { w.EErlaubteZeit->setText("45"); }},
      {"names file", [](auto& w) { w.ENamenDatei->setText("7b"); }},
      {"password",
       [](auto& w) {
         w.EKennwort1->setText("neu");
         w.EKennwort2->setText("neu");
       }},
      {"prize game", [](auto& w) { w.RBGewinnspiel->click(); }},
      {"one pass", [](auto& w) { w.CheckBox1->click(); }},
      {"sound", [](auto& w) { w.RBSoundNein->click(); }},
  };
  // Each edit alone: a task save writes the stored settings, not the unapplied page values, and
  // the edit stays pending, the names-file field included.
  for (const auto& e : edits) {
    auto w = Start();
    e.edit(*w);
    // Saving writes the settings with the stored values.
    fake.dialogs.fileAnswers = {std::string("Bruch.auf")};
    w->BSpeichern->Click();
    EXPECT_EQ(Stored(), ini) << e.what;
    EXPECT_TRUE(w->BUebernehmen->isEnabled()) << e.what;
    EXPECT_TRUE(w->BBisherigeWerte->isEnabled()) << e.what;
    // An edited names file is not reset to the stored one.
    EXPECT_EQ(Utf8(w->ENamenDatei->text()), std::string(e.what) == "names file" ? "7b" : "7a") << e.what;
    fake.dialogs.Clear();
    // Closing then asks about the pending edit, and No keeps the window open.
    fake.dialogs.answers = {Answer::No};
    w->close();
    EXPECT_TRUE(w->isVisible()) << e.what;
    EXPECT_EQ(fake.dialogs.messages.size(), 1u) << e.what;
    // Rewritten so the next edit starts from the fixture's file.
    ASSERT_TRUE(WriteIni(ini, fake.dialogs));
  }
}

// The field takes 39 characters when typed, but the settings may hold 40
// (set-up tool, older programs): applying another setting must not cut it.
TEST_F(Lehrer, AFortyCharacterNamesFileSurvivesAnApply) {
  // A 40-character names file, one more than the field accepts when typed.
  const std::string vierzig = "Klasse 7a Frau Mustermann Gymnasium Nord";
  ASSERT_EQ(vierzig.size(), 40u);
  ini.NamenDatei = vierzig;
  ASSERT_TRUE(WriteIni(ini, fake.dialogs));
  // The names file exists, so applying gives no warning.
  test::TempDir::Write(vierzig + ".txt", "Klasse 7a\r\nAnna\r\n");
  auto w = Start();
  EXPECT_EQ(Utf8(w->ENamenDatei->text()), vierzig);
  // Applying only the time keeps all 40 characters in the stored settings.
  w->EErlaubteZeit->setText("45");
  w->BUebernehmen->Click();
  EXPECT_TRUE(Texts().empty()) << Texts().front();
  Einstellungen erwartet = ini;
  erwartet.ZeitProAufgabe = 45;
  EXPECT_EQ(Stored(), erwartet);
  // Typed anew, the field keeps its usual limit.
  w->ENamenDatei->clear();
  QTest::keyClicks(w->ENamenDatei, QString(45, QChar('x')));
  EXPECT_LE(w->ENamenDatei->text().size(), 40);
}

TEST_F(Lehrer, ARefusedApplyNeverReachesTheFile) {
  // The empty time field refuses the whole apply, so neither the new password nor the other edits
  // reach the held settings.
  auto w = Start();
  QTest::keyClicks(w->EKennwort1, "neu");
  QTest::keyClicks(w->EKennwort2, "neu");
  w->ENamenDatei->setText("7b");
  w->RBSoundNein->click();
  w->EErlaubteZeit->clear();
  w->BUebernehmen->Click();
  EXPECT_EQ(Texts(), (std::vector<std::string>{"'' ist kein gültiger Integerwert"}));
  EXPECT_EQ(fake.dialogs.messages[0].kind, MsgKind::General);
  EXPECT_EQ(w->Einst(), ini);

  // The task page saves, which writes the settings as well.
  fake.dialogs.Clear();
  // Saving tasks writes the held settings, still the old ones; row 1 of the task file holds the
  // first task line.
  w->PageControl->setCurrentWidget(w->TabSheetAufgaben);
  w->Editor1->setPlainText("3+4");
  fake.dialogs.fileAnswers = {std::string("Bruch.auf")};
  w->BSpeichern->Click();
  EXPECT_TRUE(Texts().empty()) << Texts().front();
  EXPECT_EQ(test::LeseAufgabendatei("Bruch.auf")[1], "3+4");
  EXPECT_EQ(Stored(), ini);
  // The refused edits are still on the page, marked as not applied.
  EXPECT_TRUE(w->BUebernehmen->isEnabled());
  EXPECT_EQ(Utf8(w->EKennwort1->text()), "neu");
  EXPECT_EQ(Utf8(w->ENamenDatei->text()), "7b");
  EXPECT_TRUE(w->RBSoundNein->isChecked());

  // The old password still opens the program.
  w.reset();
  EXPECT_TRUE(Start("geheim")->PageControl->isVisible());

  // Once the field is mended, the same edits are applied together.
  w = Start();
  QTest::keyClicks(w->EKennwort1, "neu");
  QTest::keyClicks(w->EKennwort2, "neu");
  w->ENamenDatei->setText("7b");
  // The first apply is refused for the empty time; once it holds 40, the second apply takes every
  // edit together, warning only about the missing names file.
  w->EErlaubteZeit->clear();
  w->BUebernehmen->Click();
  w->EErlaubteZeit->setText("40");
  fake.dialogs.Clear();
  w->BUebernehmen->Click();
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Die Namen-Datei \"7b.txt\" existiert nicht im aktuellen Ordner!"}));
  EXPECT_EQ(Stored().Lehrerkennwort, "neu");
  EXPECT_EQ(Stored().NamenDatei, "7b");
  EXPECT_EQ(Stored().ZeitProAufgabe, 40);
  EXPECT_FALSE(w->BUebernehmen->isEnabled());
}

TEST_F(Lehrer, ApplyRefusesACharacterWindows1252CannotHold) {
  // Each case: the field with the character, both passwords, the names file, the first line of the
  // message and the character left selected.
  const struct {
    const char* feld;
    const char* k1;
    const char* k2;
    const char* namen;
    const char* meldung;  // first line
    const char* markiert;  // the character selected in its field
  } cases[] = {
      // The mended password then differs from its confirmation: that is
      // reported, and the rest is taken.
      {"EKennwort1", "ab√c", "abc", "7a",
       "Fehler: Das Zeichen Nr. 3 im Feld \"Neues Kennwort\" (Unicode U+221A) gibt es im Zeichensatz Windows-1252 "
       "nicht; gespeichert würde \"?\".",
       "√"},
      // Refused before the confirmation is compared: one message only.
      {"EKennwort2", "neu", "neuΩ", "7a",
       "Fehler: Das Zeichen Nr. 4 im Feld \"Bestätigtes neues Kennwort\" (Unicode U+03A9) gibt es im Zeichensatz "
       "Windows-1252 nicht; gespeichert würde \"?\".",
       "Ω"},
      {"ENamenDatei", "", "", "Klasse 5Ł",
       "Fehler: Das Zeichen Nr. 9 im Feld \"aus Namen-Datei\" (Unicode U+0141) gibt es im Zeichensatz Windows-1252 "
       "nicht; gespeichert würde \"?\".",
       "Ł"},
  };
  const std::string vorher = test::TempDir::Read("Lernquelle.ini");
  for (const auto& c : cases) {
    auto w = Start();
    fake.dialogs.Clear();
    // A time and the sound are edited too, to show that none of it is taken.
    Tippe(w->EKennwort1, c.k1);
    Tippe(w->EKennwort2, c.k2);
    w->ENamenDatei->setText(QString::fromUtf8(c.namen));
    w->EErlaubteZeit->setText("45");
    w->RBSoundNein->click();
    w->BUebernehmen->Click();
    EXPECT_EQ(Texts(), (std::vector<std::string>{
                           std::string(c.meldung) +
                           "\n\rDie Einstellungen wurden nicht übernommen. Bitte dieses Zeichen ersetzen!"}))
        << c.feld;
    EXPECT_EQ(fake.dialogs.messages[0].kind, MsgKind::Error);
    // Nothing taken, nothing written; the edits stay for mending.
    EXPECT_EQ(test::TempDir::Read("Lernquelle.ini"), vorher) << c.feld;
    EXPECT_EQ(w->Einst(), ini) << c.feld;
    EXPECT_TRUE(w->BUebernehmen->isEnabled());
    EXPECT_TRUE(w->BBisherigeWerte->isEnabled());
    EXPECT_EQ(Utf8(w->EErlaubteZeit->text()), "45");
    auto* feld = w->C<QLineEdit>(c.feld);
    EXPECT_EQ(w->fenster->focusWidget(), feld) << c.feld;
    EXPECT_EQ(Utf8(feld->selectedText()), c.markiert) << c.feld;
    if (std::string(c.feld) == "ENamenDatei") {
      // The refusal as the teacher sees it: the real message box over the
      // page, the character selected in its field.
      test::SaveScreen(*w->fenster, "lehrer_zeichen_feld");
      // The real message box is modal; the zero-time timer fires inside its event loop, finds the
      // visible box among the top-level windows, records its text, saves its picture and accepts
      // it, so Message returns.
      platform::QtDialogs echt("LernquelleLehrer");
      echt.SetParent(w->fenster.get());
      QString gezeigt;
      QTimer::singleShot(0, [&] {
        for (QWidget* t : QApplication::topLevelWidgets())
          if (auto* box = qobject_cast<QMessageBox*>(t); box && box->isVisible()) {
            gezeigt = box->text();
            test::SaveScreen(*box, "lehrer_zeichen_meldung");
            box->accept();
          }
      });
      echt.Message(MsgKind::Error, fake.dialogs.messages[0].text);
      EXPECT_TRUE(gezeigt.startsWith(QStringLiteral("Fehler: Das Zeichen Nr. 9"))) << Utf8(gezeigt);
    }
    // Replacing the character lets the same edits through.
    feld->insert("v");
    fake.dialogs.Clear();
    w->BUebernehmen->Click();
    EXPECT_FALSE(w->BUebernehmen->isEnabled()) << c.feld;
    const Einstellungen s = Stored();
    EXPECT_EQ(s.ZeitProAufgabe, 45);
    EXPECT_FALSE(s.TonAn);
    // Reset for the next case.
    ASSERT_TRUE(WriteIni(ini, fake.dialogs));
  }
  // What was stored after mending: the password and the names file as typed.
  auto w = Start();
  // ü, ß, € and ä exist in Windows-1252, so they are stored in that form, and the same password
  // typed at the gate of a new window opens it.
  Tippe(w->EKennwort1, "Grüße€");
  Tippe(w->EKennwort2, "Grüße€");
  w->ENamenDatei->setText(QString::fromUtf8("Klasse 5ä"));
  w->BUebernehmen->Click();
  EXPECT_EQ(Stored().Lehrerkennwort, W("Grüße€"));
  EXPECT_EQ(Stored().NamenDatei, W("Klasse 5ä"));
  EXPECT_FALSE(w->BUebernehmen->isEnabled());
  w.reset();
  w = Start(nullptr);
  Tippe(w->EKennwort, "Grüße€");
  QTest::keyClick(w->EKennwort, Qt::Key_Return);
  EXPECT_TRUE(w->PageControl->isVisible());
}

// ------------------------------------------------------------ task page

TEST_F(Lehrer, OpeningAndSavingRewriteTheSettingsANewSetDoesNot) {
  // The steps run in order on one window, each starting from the state the previous one left.
  test::SchreibeAufgabendatei("Mathe.auf", {"1+1"});
  auto w = Start();
  const struct {
    const char* what;
    std::function<void()> act;
    const char* name;    // the class's task file
    const char* shown;   // the page's set
  } steps[] = {
      {"Neu", [&] { w->BNeu->click(); }, "Bruch", "_UNBENANNT_"},
      {"Speichern",
       [&] {
         fake.dialogs.fileAnswers = {std::string("Neu1.auf")};
         w->BSpeichern->Click();
       },
       "Neu1", "Neu1"},
      {"Öffnen",
       [&] {
         fake.dialogs.fileAnswers = {std::string("Mathe.auf")};
         w->BOeffnen->click();
       },
       "Mathe", "Mathe"},
      {"Import",
       [&] {
         test::TempDir::Write("liste.txt", "3+4\r\n");
         fake.dialogs.fileAnswers = {dir.File("liste.txt")};
         w->BTxtDatei->click();
       },
       "Mathe", "_UNBENANNT_"},
  };
  // Opening and saving make their file the class's task file in the settings; a new set and an
  // import only change the page's set name to "_UNBENANNT_", leaving the stored name.
  for (const auto& s : steps) {
    s.act();
    EXPECT_EQ(Stored().AufgabenName, s.name) << s.what;
    EXPECT_EQ(w->Einst().AufgabenName, s.name) << s.what;
    EXPECT_EQ(Utf8(w->LAufgabenDatei->text()), std::string(s.shown) + ".auf") << s.what;
    EXPECT_EQ(Utf8(w->LErgDatei->text()), "7a" + std::string(s.name) + ".erg") << s.what;
  }
  EXPECT_EQ(fake.dialogs.unexpected, 0);
}

TEST_F(Lehrer, ThreeLinesSavedAndReadBack) {
  auto w = Start();
  w->BNeu->click();
  // A blank middle line is kept as an empty task line.
  w->Editor1->setPlainText("3+4\n\n12:4");
  EXPECT_TRUE(w->AufgabenGeaendert());
  fake.dialogs.fileAnswers = {std::string("Drei.auf")};
  w->BSpeichern->Click();
  EXPECT_TRUE(Texts().empty()) << Texts().front();
  const auto rows = test::LeseAufgabendatei("Drei.auf");
  // 105 rows: the header, 100 task rows with the unused ones empty, and four option rows from row
  // 101, here the defaults.
  ASSERT_EQ(rows.size(), 105u);
  EXPECT_EQ(rows[0], taskfile::kHeader);
  EXPECT_EQ(rows[1], "3+4");
  EXPECT_EQ(rows[2], "");
  EXPECT_EQ(rows[3], "12:4");
  for (int r = 4; r <= 100; ++r) EXPECT_EQ(rows[static_cast<size_t>(r)], "") << r;
  EXPECT_EQ(std::vector<std::string>(rows.begin() + 101, rows.end()),
            (std::vector<std::string>{"1", "0", "1", "1"}));
  // Saving clears the changed state and turns the save button silver; reopening keeps it clear,
  // and one typed key sets it again with a yellow button.
  EXPECT_FALSE(w->AufgabenGeaendert());
  EXPECT_EQ(w->BSpeichern->FontColor(), kSilver);

  w->BNeu->click();
  fake.dialogs.fileAnswers = {std::string("Drei.auf")};
  w->BOeffnen->click();
  EXPECT_EQ(w->Editor1->Lines(), (std::vector<std::string>{"3+4", "", "12:4"}));
  EXPECT_FALSE(w->AufgabenGeaendert());
  QTest::keyClicks(w->Editor1, "5");
  EXPECT_TRUE(w->AufgabenGeaendert());
  EXPECT_EQ(w->BSpeichern->FontColor(), kYellow);
}

TEST_F(Lehrer, OptionsAreReadSavedAndShareTheMiddlePlace) {
  // Options stored in the file are read into the four groups; text tasks show the case group where
  // the negative-numbers group sits, with the same geometry.
  taskfile::Options o;
  o.order = 0;
  o.type = 1;
  o.positive = 0;
  o.ignoreCase = 0;
  test::SchreibeAufgabendatei("Bruch.auf", {"Haus=house"}, o);
  auto w = Start();
  w->PageControl->setCurrentWidget(w->TabSheetAufgaben);
  EXPECT_EQ(w->RGZufall->ItemIndex(), 0);
  EXPECT_EQ(w->RGAufgabentyp->ItemIndex(), 1);
  EXPECT_EQ(w->RGNegativ->ItemIndex(), 0);
  EXPECT_EQ(w->RGGrossKlein->ItemIndex(), 0);
  EXPECT_TRUE(Shown(w->RGGrossKlein));
  EXPECT_FALSE(Shown(w->RGNegativ));
  EXPECT_FALSE(w->AufgabenGeaendert());
  EXPECT_EQ(w->RGGrossKlein->geometry(), w->RGNegativ->geometry());

  // Switching back to calculations swaps the groups and marks the set changed.
  w->RGAufgabentyp->Item(0)->click();
  EXPECT_TRUE(w->AufgabenGeaendert());
  EXPECT_FALSE(Shown(w->RGGrossKlein));
  EXPECT_TRUE(Shown(w->RGNegativ));
  w->RGNegativ->Item(1)->click();
  fake.dialogs.fileAnswers = {std::string("Bruch.auf")};
  // The text line under the calculation type brings a warning question, answered Yes, then a
  // character-check error; the option rows hold the groups' new choices.
  fake.dialogs.answers = {Answer::Yes};  // save the faulty line all the same
  w->BSpeichern->Click();
  const auto rows = test::LeseAufgabendatei("Bruch.auf");
  EXPECT_EQ(std::vector<std::string>(rows.begin() + 101, rows.end()),
            (std::vector<std::string>{"0", "0", "1", "0"}));
  EXPECT_TRUE(fake.dialogs.messages.size() == 2 && fake.dialogs.messages[0].kind == MsgKind::Warning &&
              fake.dialogs.messages[1].kind == MsgKind::Error)
      << "the text line is asked about, then fails the character check of type 0";
}

TEST_F(Lehrer, CharacterCheckAfterSavingOncePerSave) {
  // Each case: the text, the task type and the errors after saving; the task number counts empty
  // lines too, e.g. "7-2a" is task 3 and its "a" character 4.
  const struct {
    const char* text;
    int type;
    std::vector<std::string> messages;
  } cases[] = {
      {"2x3\n5+5\n1,5", 0, {"Aufgabe Nr. 1 Zeichen Nr. 2:\n\rUnerlaubtes Zeichen für einen Rechenausdruck!"}},
      {"1+1\n\n7-2a\nx", 0, {"Aufgabe Nr. 3 Zeichen Nr. 4:\n\rUnerlaubtes Zeichen für einen Rechenausdruck!"}},
      {"#5 [2..9]*[2..9]\n:[2..9]=[1..5]", 0, {}},
      {"Haus=house\nhören=to [hear]", 1, {}},
  };
  auto w = Start();
  for (const auto& c : cases) {
    w->BNeu->click();
    w->Editor1->setPlainText(QString::fromUtf8(c.text));
    w->RGAufgabentyp->SetItemIndex(c.type);
    // Two saves per case: each must report its errors again, once each, the second overwriting the
    // file.
    for (int save = 0; save < 2; ++save) {
      fake.dialogs.Clear();
      fake.dialogs.fileAnswers = {std::string("Pruef.auf")};
      // Faulty lines are saved all the same; the second save of a case overwrites.
      fake.dialogs.answers = {Answer::Yes, Answer::Yes};
      w->BSpeichern->Click();
      std::vector<std::string> texts;
      for (const auto& m : fake.dialogs.messages)
        if (m.kind == MsgKind::Error) texts.push_back(Cp1252ToUtf8(m.text));
      EXPECT_EQ(texts, c.messages) << c.text;
      // Row 1 holds the first line in the file's encoding.
      EXPECT_EQ(test::LeseAufgabendatei("Pruef.auf")[1], FromQ(QString::fromUtf8(c.text).section('\n', 0, 0)));
    }
  }
}

TEST_F(Lehrer, MoreThanHundredLinesStoreTheFirstHundred) {
  auto w = Start();
  QString text;
  for (int i = 1; i <= 103; ++i) text += QString::number(i) + "+1\n";
  w->Editor1->setPlainText(text);
  fake.dialogs.fileAnswers = {std::string("Bruch.auf")};
  fake.dialogs.answers = {Answer::Yes};  // the lost lines are named first
  w->BSpeichern->Click();
  ASSERT_EQ(fake.dialogs.messages.size(), 1u);
  EXPECT_NE(Texts()[0].find("Zeilen 101-103: Es werden nur 100 Aufgabenzeilen gespeichert"), std::string::npos);
  const auto rows = test::LeseAufgabendatei("Bruch.auf");
  // Row 100 holds the hundredth line, and the option rows follow with their defaults.
  EXPECT_EQ(rows[100], "100+1");
  EXPECT_EQ(std::vector<std::string>(rows.begin() + 101, rows.end()),
            (std::vector<std::string>{"1", "0", "1", "1"}));
}

TEST_F(Lehrer, FileDialogsOfTheTaskPage) {
  auto w = Start();
  // Three cancelled dialogs, then Neu, which opens none, then two more: five requests in all.
  fake.dialogs.fileAnswers = {std::nullopt, std::nullopt, std::nullopt};
  w->BOeffnen->click();
  w->BSpeichern->Click();
  w->BTxtDatei->click();
  w->BNeu->click();
  fake.dialogs.fileAnswers = {std::nullopt, std::nullopt};
  w->BOeffnen->click();
  w->BSpeichern->Click();
  const auto& d = fake.dialogs.fileDialogs;
  ASSERT_EQ(d.size(), 5u);
  // Before Neu, open and save both suggest the current "Bruch.auf"; after Neu neither does, and
  // the text import never does. Every dialog starts in the current folder.
  const struct {
    bool save;
    const char* title;
    const char* filter;
    const char* ext;
    const char* file;
    bool mustExist;
  } want[] = {
      {false, "vorhandene Aufgaben-Datei öffnen", "Aufgabendatei (*.auf)|*.auf", "auf", "Bruch.auf", true},
      {true, "Abspeichern einer Aufgaben-Datei", "Aufgabendatei (*.auf)|*.auf", "auf", "Bruch.auf", false},
      {false, "vorhandene Aufgaben-Datei öffnen", "Textdatei (*.txt)|*.txt", "txt", "", true},
      {false, "vorhandene Aufgaben-Datei öffnen", "Aufgabendatei (*.auf)|*.auf", "auf", "", true},
      {true, "Abspeichern einer Aufgaben-Datei", "Aufgabendatei (*.auf)|*.auf", "auf", "", false},
  };
  for (size_t i = 0; i < d.size(); ++i) {
    EXPECT_EQ(d[i].save, want[i].save) << i;
    EXPECT_EQ(Cp1252ToUtf8(d[i].request.title), want[i].title) << i;
    EXPECT_EQ(d[i].request.filter, want[i].filter) << i;
    EXPECT_EQ(d[i].request.defaultExt, want[i].ext) << i;
    EXPECT_EQ(d[i].request.initialDir, ".") << i;
    EXPECT_EQ(d[i].request.fileName, want[i].file) << i;
    EXPECT_EQ(d[i].request.mustExist, want[i].mustExist) << i;
  }
  // Cancelled dialogs change nothing; "Neu" leaves the class on its file.
  EXPECT_EQ(Stored().AufgabenName, "Bruch");
  EXPECT_TRUE(Texts().empty());
}

TEST_F(Lehrer, OpenAndSaveRefuseOtherExtensionsAndUseTheCurrentFolder) {
  test::SchreibeAufgabendatei("Bruch.auf", {"1+1"});
  auto w = Start();
  // Messages for a refused extension and for a file missing in the current folder.
  const std::string m3 = "Die Datei-Erweiterung der ausgewählten Datei ist nicht \".auf\"!";
  const std::string m5 = "Die Datei mit dem Namen \"Fehlt.auf\" kann im aktuellen Verzeichnis\n\rnicht geöffnet werden!";
  // Each case: save or open, the chosen path, the messages and the task name afterwards. A folder
  // in the path is dropped and the name looked up in the current folder, so D:\Andere\Bruch.auf
  // opens the local Bruch.auf; "Mathe.Auf" is refused while "Neu2.AUF" is saved as "Neu2.auf".
  const struct {
    bool save;
    const char* path;
    std::vector<std::string> messages;
    const char* name;  // current task file afterwards
  } cases[] = {
      {false, "Mathe.Auf", {m3}, "Bruch"},
      {true, "Mathe.Auf", {m3}, "Bruch"},
      {false, "D:\\Andere\\Fehlt.auf", {m5}, "Bruch"},
      {false, "D:\\Andere\\Bruch.auf", {}, "Bruch"},
      {true, "/anderswo/Neu2.AUF", {}, "Neu2"},
  };
  for (const auto& c : cases) {
    fake.dialogs.Clear();
    fake.dialogs.fileAnswers = {std::string(c.path)};
    if (c.save) w->BSpeichern->Click();
    else w->BOeffnen->click();
    EXPECT_EQ(Texts(), c.messages) << c.path;
    EXPECT_EQ(w->Einst().AufgabenName, c.name) << c.path;
  }
  EXPECT_TRUE(FileExists("Neu2.auf"));
  // The editor holds the lines of Bruch.auf, the only file opened.
  EXPECT_EQ(w->Editor1->Lines(), (std::vector<std::string>{"1+1"}));
}

TEST_F(Lehrer, SavingUnderAnotherExistingNameAsks) {
  test::SchreibeAufgabendatei("Bruch.auf", {"1+1"});
  test::SchreibeAufgabendatei("Alt.auf", {"9*9"});
  auto w = Start();
  w->Editor1->setPlainText("2+2");
  const std::string m4 = "HINWEIS: Die Datei \"Alt.auf\" existiert bereits.\n\rSoll diese Datei überschrieben werden?";

  // Another existing file asks before overwriting; No leaves it and the task name untouched, and
  // the set stays unsaved.
  fake.dialogs.fileAnswers = {std::string("Alt.auf")};
  fake.dialogs.answers = {Answer::No};
  w->BSpeichern->Click();
  EXPECT_EQ(Texts(), (std::vector<std::string>{m4}));
  EXPECT_EQ(fake.dialogs.messages[0].kind, MsgKind::Information);
  EXPECT_EQ(test::LeseAufgabendatei("Alt.auf")[1], "9*9");
  EXPECT_EQ(w->Einst().AufgabenName, "Bruch");
  EXPECT_TRUE(w->AufgabenGeaendert());

  fake.dialogs.Clear();
  fake.dialogs.fileAnswers = {std::string("Bruch.auf")};  // the current name: no question
  w->BSpeichern->Click();
  EXPECT_TRUE(Texts().empty());
  EXPECT_EQ(test::LeseAufgabendatei("Bruch.auf")[1], "2+2");

  // Yes overwrites Alt.auf, which then becomes the stored task file.
  fake.dialogs.fileAnswers = {std::string("Alt.auf")};
  fake.dialogs.answers = {Answer::Yes};
  w->BSpeichern->Click();
  EXPECT_EQ(test::LeseAufgabendatei("Alt.auf")[1], "2+2");
  EXPECT_EQ(Stored().AufgabenName, "Alt");
}

TEST_F(Lehrer, AFailedSaveKeepsTheOldFileAndTheOldName) {
  test::SchreibeAufgabendatei("Bruch.auf", {"1+1"});
  test::SchreibeAufgabendatei("Alt.auf", {"9*9"});
  auto w = Start();
  w->Editor1->setPlainText("2+2");
  const std::string before = test::TempDir::Read("Alt.auf");
  {
    // A 100-byte limit makes the write fail after the overwrite question is answered Yes.
    FileSizeLimit full(100);
    fake.dialogs.fileAnswers = {std::string("Alt.auf")};
    fake.dialogs.answers = {Answer::Yes};
    w->BSpeichern->Click();
  }
  ASSERT_EQ(fake.dialogs.messages.size(), 2u);
  EXPECT_EQ(fake.dialogs.messages[1].kind, MsgKind::General);
  EXPECT_EQ(Texts()[1], "Datei Alt.auf kann nicht erstellt werden");
  // The old file stays byte for byte, the task name does not change and the set stays unsaved.
  EXPECT_EQ(test::TempDir::Read("Alt.auf"), before);
  EXPECT_EQ(w->Einst().AufgabenName, "Bruch");
  EXPECT_EQ(Stored().AufgabenName, "Bruch");
  EXPECT_EQ(Utf8(w->LAufgabenDatei->text()), "Bruch.auf");
  EXPECT_TRUE(w->AufgabenGeaendert());
  std::vector<std::string> leftovers;
  // Only the four files the test made remain in the folder.
  for (const auto& e : std::filesystem::directory_iterator(".")) leftovers.push_back(e.path().filename());
  EXPECT_EQ(leftovers.size(), 4u);  // Lernquelle.ini, 7a.txt, Bruch.auf, Alt.auf
}

TEST_F(Lehrer, ReadingRefusesAFileWithAnotherHeader) {
  test::SchreibeAufgabendatei("Bruch.auf", {"1+1"});
  TCryptStringGrid g;
  taskfile::ConfigureGrid(g);
  g.SetCell(0, 0, W("aufgaben-Datei für Programm Lernquelle von Tilko Marrwede"));
  g.SetCell(0, 1, "5*5");
  g.Filename = "Falsch.auf";
  g.SaveToFile();
  auto w = Start();
  w->Editor1->setPlainText("1+1\n2+2");
  fake.dialogs.fileAnswers = {std::string("Falsch.auf")};
  // The first message is the question about dropping unsaved lines; the second refuses the file,
  // and the editor keeps its lines.
  fake.dialogs.answers = {Answer::Yes};  // drop the unsaved lines
  w->BOeffnen->click();
  ASSERT_EQ(Texts().size(), 2u);
  EXPECT_EQ(Texts()[1], "Fehler: Falsches Format der Datei \"Falsch.auf\"!");
  EXPECT_EQ(w->Editor1->Lines(), (std::vector<std::string>{"1+1", "2+2"}));
  // The refused file does not become the current task file.
  EXPECT_EQ(Stored().AufgabenName, "Bruch");
}

TEST_F(Lehrer, ADamagedTaskFileAtStartStillOpensThePages) {
  // A file that is no grid at all gives one general message, and the pages still open.
  test::TempDir::Write("Bruch.auf", "kein Gitter\r\n");
  auto w = Start();
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Invalid file. Program cannot read data"}));
  EXPECT_EQ(fake.dialogs.messages[0].kind, MsgKind::General);
  EXPECT_TRUE(w->PageControl->isVisible());
}

TEST_F(Lehrer, ImportClassifiesAndNamesTheSetUnbenannt) {
  const std::string m6 =
      "Die einzelnen Zeilen der gelesenen Textdatei entsprechen keinem oder\n\rnicht alle dem gleichen Aufgabentyp "
      "(\"Rechenausdrücke\" oder \"Text\")!";
  const std::string m7 = "Diese Aufgaben müssen noch als Aufgabendatei gespeichert werden!";
  // Each case: the file's bytes, the lines read, the task type chosen, and the kind and text of
  // the message. Mixed or unmatched lines warn; an empty file counts as calculations.
  const struct {
    const char* file;
    std::vector<std::string> lines;
    int type;
    MsgKind kind;
    std::string message;
  } cases[] = {
      {"Haus=house\r\nh\xF6ren=to [hear]\r\n", {"Haus=house", "h\xF6ren=to [hear]"}, 1, MsgKind::Information, m7},
      {"3+4\r\nHaus=house\r\n", {"3+4", "Haus=house"}, 1, MsgKind::Warning, m6},
      {"Haus", {"Haus"}, 1, MsgKind::Warning, m6},
      {"\r\n #3 [1..9]*[2..5]\r\n   \r\n    \r\n", {" #3 [1..9]*[2..5]", "    "}, 0, MsgKind::Information, m7},
      {"", {}, 0, MsgKind::Information, m7},
  };
  for (const auto& c : cases) {
    auto w = Start();
    // Setting the order option away from its default makes the import ask first, with Yes/No; that
    // question is removed before the rest is compared.
    w->RGZufall->SetItemIndex(0);
    fake.dialogs.Clear();
    test::TempDir::Write("import.txt", c.file);
    fake.dialogs.fileAnswers = {dir.File("import.txt")};
    fake.dialogs.answers = {Answer::Yes};  // the changed option may go
    w->BTxtDatei->click();
    ASSERT_FALSE(fake.dialogs.messages.empty());
    EXPECT_EQ(fake.dialogs.messages[0].buttons, platform::Buttons::YesNo);
    fake.dialogs.messages.erase(fake.dialogs.messages.begin());
    EXPECT_EQ(w->Editor1->Lines(), c.lines) << c.file;
    EXPECT_EQ(w->RGAufgabentyp->ItemIndex(), c.type) << c.file;
    // The import sets the order option back to 1.
    EXPECT_EQ(w->RGZufall->ItemIndex(), 1);
    ASSERT_EQ(fake.dialogs.messages.size(), 1u) << c.file;
    EXPECT_EQ(fake.dialogs.messages[0].kind, c.kind);
    EXPECT_EQ(Texts()[0], c.message);
    // An import names the set "_UNBENANNT_".
    EXPECT_EQ(Utf8(w->LAufgabenDatei->text()), "_UNBENANNT_.auf");
    // Unsaved, except an empty import: an empty set with the default
    // options holds nothing to lose.
    EXPECT_EQ(w->AufgabenGeaendert(), !c.lines.empty()) << c.file;
  }
}

TEST_F(Lehrer, HelpButtonsOpenTheHelpWindowsWithoutBlocking) {
  auto w = Start();
  // Help windows handed to the window, so the test can watch them.
  TAufgHilfeBox aufg(w->fenster.get());
  TEinstHilfeBox einst(w->fenster.get());
  w->fenster->SetHilfeFenster(&aufg, &einst);
  w->BEinstHilfe->click();
  EXPECT_TRUE(einst.isVisible());
  w->RGAufgabentyp->SetItemIndex(1);
  // Text tasks (type 1) open the third help page, calculations the second.
  w->BAufgHilfe->click();
  EXPECT_TRUE(aufg.isVisible());
  EXPECT_EQ(aufg.PageControl1->currentWidget(), aufg.TabSheet3);
  // Still open: switching the type and asking again turns the page.
  w->RGAufgabentyp->SetItemIndex(0);
  w->BAufgHilfe->click();
  EXPECT_EQ(aufg.PageControl1->currentWidget(), aufg.TabSheet2);
  // Not modal, so the window stays usable while help is open.
  EXPECT_FALSE(aufg.isModal());
  EXPECT_TRUE(Texts().empty());
}

// ------------------------------------------------------------ results page

TEST_F(Lehrer, ResultsPageStates) {
  auto w = Start();
  // Before any results file only the open button and the not-found panel are shown; Label20 names
  // the missing file.
  ShowResultsPage(*w);
  // Not yet existing.
  EXPECT_FALSE(Shown(w->TabelleErgebnisse));
  EXPECT_FALSE(Shown(w->PErgebnisTab));
  EXPECT_FALSE(Shown(w->BErgebnisLoeschen));
  EXPECT_FALSE(Shown(w->BErgebnisUmbenennen));
  EXPECT_FALSE(Shown(w->Label26));
  EXPECT_TRUE(Shown(w->BErgebnisOeffnen));
  EXPECT_TRUE(Shown(w->PNotExists));
  EXPECT_EQ(Utf8(w->Label20->text()), "7aBruch.erg");

  // Shown.
  test::SchreibeErgebnisse("7aBruch.erg", {{"anna", "3", "00042"}});
  // After the file is written, showing the page again reads it.
  ShowResultsPage(*w);
  EXPECT_TRUE(Shown(w->TabelleErgebnisse));
  EXPECT_TRUE(Shown(w->PErgebnisTab));
  EXPECT_TRUE(Shown(w->BErgebnisLoeschen));
  EXPECT_TRUE(Shown(w->BErgebnisUmbenennen));
  EXPECT_FALSE(Shown(w->PNotExists));
  EXPECT_EQ(Utf8(w->Label26->text()), "7aBruch.erg");
  EXPECT_EQ(Utf8(w->LExcelDatei->text()), "(7aBruch.xls)");
  EXPECT_EQ(w->AngezeigteErgebnisse(), "7aBruch");
  // The model puts grid column 0, the names, into the vertical header, so model column 1 is grid
  // column 2, the points; cells cannot be edited.
  EXPECT_EQ(w->ErgebnisModel->headerData(0, Qt::Vertical).toString(), "anna");
  EXPECT_EQ(w->ErgebnisModel->headerData(0, Qt::Vertical, Qt::ToolTipRole).toString(), "anna");
  EXPECT_EQ(w->ErgebnisModel->headerData(1, Qt::Horizontal).toString(), "Pkte");
  EXPECT_EQ(w->ErgebnisModel->data(w->ErgebnisModel->index(0, 1)).toString(), "00042");
  EXPECT_EQ(w->ErgebnisModel->CornerText(), "Name");
  EXPECT_FALSE(w->ErgebnisModel->flags(w->ErgebnisModel->index(0, 0)) & Qt::ItemIsEditable);

  // Deleted.
  fake.dialogs.answers = {Answer::No};
  w->BErgebnisLoeschen->click();
  EXPECT_TRUE(FileExists("7aBruch.erg"));
  fake.dialogs.answers = {Answer::Yes};
  w->BErgebnisLoeschen->click();
  ASSERT_EQ(fake.dialogs.messages.size(), 2u);
  EXPECT_EQ(fake.dialogs.messages[1].kind, MsgKind::Warning);
  EXPECT_EQ(Texts()[1],
            "Nach dem Löschen der Ergebnis-Datei, sind die aktuellen Schüler-Ergebnisse verloren!\n\r\n\rWenn Sie "
            "die Daten sichern wollen, müssen Sie die Ergebnis-Datei umbenennen.\n\r\n\rWollen Sie die "
            "Ergebnis-Datei löschen?");
  EXPECT_FALSE(FileExists("7aBruch.erg"));
  EXPECT_FALSE(Shown(w->TabelleErgebnisse));
  EXPECT_FALSE(Shown(w->PNotExists));
  EXPECT_FALSE(Shown(w->PErgebnisTab));
  EXPECT_FALSE(Shown(w->BErgebnisLoeschen));
  EXPECT_FALSE(Shown(w->BErgebnisUmbenennen));
  EXPECT_TRUE(Shown(w->BErgebnisOeffnen));
  // After deleting, the not-found panel stays hidden and the deleted notice shows instead, until
  // the page is shown again.
  EXPECT_TRUE(w->Label28->isVisible());
  EXPECT_EQ(Utf8(w->Label28->text()), "Die Ergebnis-Datei wurde gelöscht!");

  ShowResultsPage(*w);
  EXPECT_TRUE(Shown(w->PNotExists));
}

TEST_F(Lehrer, ResultsTableLayout) {
  test::SchreibeErgebnisse("7aBruch.erg", {{"anna", "3", "00042"}});
  auto w = Start();
  ShowResultsPage(*w);
  const TGridView* v = w->TabelleErgebnisse;
  // The grid has 103 columns and 101 rows; the model has one fewer of each, 102 and 100, since the
  // name column and the header row become its headers.
  EXPECT_EQ(w->StringGridErgebnisse().ColCount(), 103);
  EXPECT_EQ(w->StringGridErgebnisse().RowCount(), 101);
  EXPECT_EQ(w->ErgebnisModel->rowCount(), 100);
  EXPECT_EQ(w->ErgebnisModel->columnCount(), 102);
  const int widths[] = {126, 20, 35, 20, 20};
  for (int c = 0; c < 5; ++c) EXPECT_EQ(v->GridColumnWidth(c), widths[c]) << c;
  EXPECT_EQ(v->rowHeight(0), 20);
  EXPECT_EQ(v->editTriggers(), QAbstractItemView::NoEditTriggers);
}

TEST_F(Lehrer, SortingByPointsAndByNames) {
  // Points hold a number, "-" or nothing.
  test::SchreibeErgebnisse("7aBruch.erg", {{"carla", "2", "00095"}, {"anna", "-", "-"}, {"Bernd", "5", "00120"}, {"dora", "", ""}});
  auto w = Start();
  ShowResultsPage(*w);
  const TCryptStringGrid& g = w->StringGridErgebnisse();
  auto column = [&](int col, int n) {
    std::vector<std::string> r;
    for (int row = 1; row <= n; ++row) r.push_back(g.Cell(col, row));
    return r;
  };
  // By points: highest first, "-" after the numbers, and dora's empty points stay in row 4 with
  // the empty rows.
  w->GradBtn2->Click();
  EXPECT_EQ(column(2, 3), (std::vector<std::string>{"00120", "00095", "-"}));
  EXPECT_EQ(column(0, 3), (std::vector<std::string>{"Bernd", "carla", "anna"}));
  for (int row = 4; row <= 100; ++row) EXPECT_EQ(g.Cell(2, row), "") << row;
  EXPECT_EQ(w->ErgebnisModel->headerData(0, Qt::Vertical).toString(), "Bernd");

  // By names: case is ignored, so "Bernd" falls between "anna" and "carla", and the empty row 5
  // comes last; each row moves whole, so Bernd's points move with him to row 2.
  w->GradBtn1->Click();
  EXPECT_EQ(column(0, 5), (std::vector<std::string>{"anna", "Bernd", "carla", "dora", ""}));
  EXPECT_EQ(g.Cell(0, 0), "Name");
  EXPECT_EQ(g.Cell(2, 2), "00120");  // whole rows move

  // The file itself keeps its order; showing the page again reads it afresh.
  ShowResultsPage(*w);
  EXPECT_EQ(column(0, 4), (std::vector<std::string>{"carla", "anna", "Bernd", "dora"}));
}

TEST_F(Lehrer, RenamingTheShownResultsFile) {
  test::SchreibeErgebnisse("7aBruch.erg", {{"anna", "3", "00042"}});
  test::SchreibeErgebnisse("Alt.erg", {{"zora", "1", "00001"}});
  // The original bytes, to check that renaming moves the file unchanged.
  const std::string bytes = test::TempDir::Read("7aBruch.erg");
  auto w = Start();
  ShowResultsPage(*w);
  const std::string r6 = "HINWEIS: Die Datei \"Alt.erg\" existiert bereits.\n\rSoll diese Datei überschrieben werden?";
  // Each case renames the file the previous case left shown: the same name or an ".Erg" extension
  // is refused; an existing Alt.erg, its folder dropped, asks before overwriting; "Gesichert.ERG"
  // goes through without a message and is shown as "Gesichert".
  const struct {
    const char* path;
    std::vector<Answer> answers;
    std::string message;
    const char* shown;  // AngezeigteErgebnisse afterwards
  } cases[] = {
      {"7aBruch.erg", {}, "Dateiname wurde nicht geändert!", "7aBruch"},
      {"7aBruch.Erg", {}, "Die Datei-Erweiterung der ausgewählten Datei ist nicht \".erg\"!", "7aBruch"},
      {"/woanders/Alt.erg", {Answer::No}, r6, "7aBruch"},
      {"/woanders/Alt.erg", {Answer::Yes}, r6, "Alt"},
      {"Gesichert.ERG", {}, "", "Gesichert"},
  };
  for (const auto& c : cases) {
    fake.dialogs.Clear();
    fake.dialogs.fileAnswers = {std::string(c.path)};
    fake.dialogs.answers = {c.answers.begin(), c.answers.end()};
    w->BErgebnisUmbenennen->click();
    EXPECT_EQ(c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message}, Texts()) << c.path;
    EXPECT_EQ(w->AngezeigteErgebnisse(), c.shown) << c.path;
    EXPECT_EQ(Utf8(w->Label26->text()), std::string(c.shown) + ".erg");
    EXPECT_EQ(Utf8(w->LExcelDatei->text()), "(" + std::string(c.shown) + ".xls)");
    EXPECT_TRUE(FileExists(std::string(c.shown) + ".erg"));
  }
  // Gesichert.erg holds the original bytes, and neither old name remains.
  EXPECT_EQ(test::TempDir::Read("Gesichert.erg"), bytes);
  EXPECT_FALSE(FileExists("Alt.erg"));
  EXPECT_FALSE(FileExists("7aBruch.erg"));
  // The table was not reloaded.
  EXPECT_EQ(w->StringGridErgebnisse().Cell(0, 1), "anna");
  const auto& d = fake.dialogs.fileDialogs.back();
  EXPECT_TRUE(d.save);
  EXPECT_EQ(d.request.title, "Umbenennen einer Ergebnis-Datei");
  EXPECT_EQ(d.request.filter, "Ergebnis-Datei (*.erg)|*.erg");
  EXPECT_EQ(d.request.defaultExt, "erg");
  EXPECT_EQ(d.request.fileName, "");
}

TEST_F(Lehrer, RenameAndDeleteReportWhenTheFileIsGone) {
  test::SchreibeErgebnisse("7aBruch.erg", {{"anna", "3", "00042"}});
  auto w = Start();
  ShowResultsPage(*w);
  // Both actions find the file gone and report it as a notice; the page keeps showing the table.
  std::filesystem::remove("7aBruch.erg");  // gone behind the teacher's back
  fake.dialogs.fileAnswers = {std::string("Neu.erg")};
  w->BErgebnisUmbenennen->click();
  fake.dialogs.answers = {Answer::Yes};
  w->BErgebnisLoeschen->click();
  ASSERT_EQ(Texts().size(), 3u);  // the second is the question before deleting
  EXPECT_EQ(Texts()[0], "Ergebnis-Datei konnte nicht umbenannt werden!");
  EXPECT_EQ(Texts()[2], "Die Ergebnis-Datei konnte nicht gelöscht werden!");
  EXPECT_EQ(fake.dialogs.messages[0].kind, MsgKind::Notice);
  EXPECT_EQ(fake.dialogs.messages[2].kind, MsgKind::Notice);
  EXPECT_EQ(w->AngezeigteErgebnisse(), "7aBruch");
  EXPECT_TRUE(Shown(w->TabelleErgebnisse));
  EXPECT_TRUE(Shown(w->BErgebnisLoeschen));
}

TEST_F(Lehrer, OpeningAnotherResultsFile) {
  test::SchreibeErgebnisse("Alt.erg", {{"zora", "1", "00001"}});
  auto w = Start();
  ShowResultsPage(*w);
  const std::string r5 = "Die Datei mit dem Namen \"Fehlt.erg\" kann im aktuellen Verzeichnis\n\rnicht geöffnet werden!";
  // Three answers for three clicks: an ".Erg" extension is refused, a file missing in the current
  // folder is refused, and Alt.erg is opened from the current folder, its folder dropped.
  fake.dialogs.fileAnswers = {std::string("x.Erg"), std::string("/a/Fehlt.erg"), std::string("/a/Alt.erg")};
  w->BErgebnisOeffnen->click();
  w->BErgebnisOeffnen->click();
  w->BErgebnisOeffnen->click();
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Die Datei-Erweiterung der ausgewählten Datei ist nicht \".erg\"!", r5}));
  EXPECT_EQ(w->AngezeigteErgebnisse(), "Alt");
  EXPECT_TRUE(Shown(w->TabelleErgebnisse));
  EXPECT_FALSE(Shown(w->PNotExists));
  EXPECT_EQ(Utf8(w->Label26->text()), "Alt.erg");
  EXPECT_EQ(Utf8(w->LExcelDatei->text()), "(Alt.xls)");
  EXPECT_EQ(w->StringGridErgebnisse().Cell(0, 1), "zora");
  const auto& d = fake.dialogs.fileDialogs[0];
  EXPECT_FALSE(d.save);
  EXPECT_EQ(Cp1252ToUtf8(d.request.title), "Ergebnis-Datei öffnen");
  EXPECT_TRUE(d.request.mustExist);
  EXPECT_EQ(d.request.fileName, "");
}

TEST_F(Lehrer, ExportWritesTheShownTableAndReportsFailure) {
  test::SchreibeErgebnisse("7aBruch.erg", {{"carla", "2", "00095"}, {"Bernd", "5", "00120"}});
  auto w = Start();
  ShowResultsPage(*w);
  w->GradBtn2->Click();
  w->BExcelSave->click();
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Excel Datei \"7aBruch.xls\" geschrieben!"}));
  EXPECT_EQ(fake.dialogs.messages[0].kind, MsgKind::Notice);
  const std::string xls = test::TempDir::Read("7aBruch.xls");
  // 10403 is 103 columns times 101 rows; the last two sums are the lengths of Bernd, 5, 00120 and
  // of carla, 2, 00095.
  EXPECT_EQ(xls.size(), 16u + 12u * 10403u + (4 + 2 + 4 + 1) + (5 + 1 + 5) + (5 + 1 + 5));
  EXPECT_LT(xls.find("Bernd"), xls.find("carla"));  // exported in the sorted order

  // A failing export says so and leaves the good file in place.
  fake.dialogs.Clear();
  {
    // A 1000-byte limit makes the export fail with a general message, while the file from the
    // first export stays as it was.
    FileSizeLimit full(1000);
    w->BExcelSave->click();
  }
  ASSERT_EQ(fake.dialogs.messages.size(), 1u);
  EXPECT_EQ(fake.dialogs.messages[0].kind, MsgKind::General);
  EXPECT_EQ(Texts()[0], "Datei 7aBruch.xls kann nicht erstellt werden");
  EXPECT_EQ(test::TempDir::Read("7aBruch.xls"), xls);
}

TEST_F(Lehrer, ResultsHelp) {
  // An empty results file is enough to show the table page; its help is one information message.
  test::SchreibeErgebnisse("7aBruch.erg", {});
  auto w = Start();
  ShowResultsPage(*w);
  w->BErgHilfe->click();
  ASSERT_EQ(fake.dialogs.messages.size(), 1u);
  EXPECT_EQ(fake.dialogs.messages[0].kind, MsgKind::Information);
  EXPECT_EQ(Texts()[0],
            "Die zweite Spalte \"aR\" bedeutet: Auf Anhieb richtige Aufgaben. \n\rIn der dritten Spalte \"Pkte\" "
            "stehen die Gesamtpunkte.\n\rDie Zahlen in der ersten Zeile geben die Zeilennummern in der "
            "Aufgaben-Datei an.\n\r\n\rDie Datei wird nach einem Wechsel der Registerkarten neu gelesen.\n\r\n\rZum "
            "Löschen dieser Liste muss die Ergebnis-Datei gelöscht oder umbenannt werden.");
}

}  // namespace
}  // namespace lq
