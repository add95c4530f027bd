// The teacher's work done from the keyboard only: every key goes to the
// widget that has the focus, nothing is clicked.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <filesystem>
#include <memory>

#include "platform/Dialogs.h"
#include "common/CryptStringGrid.h"
#include "common/FileLayouts.h"
#include "common/SafeFile.h"
#include "common/Settings.h"
#include "common/Text.h"
#include "platform/fake/ScriptedDialogs.h"
#include "tests/support/Klassendateien.h"
#include "tests/support/Screens.h"
#include "tests/support/TempDir.h"
#include "tests/teacher/LehrerFenster.h"

namespace lq {
namespace {

class Tastatur : public ::testing::Test {
 protected:
  test::TempDir dir;
  platform::FakePlatform fake;

  void SetUp() override {
    Einstellungen ini;
    ini.Lehrerkennwort = "geheim";
    ini.NamenDatei = "7a";
    ini.AufgabenName = "Bruch";
    ini.ZeitProAufgabe = 30;
    ini.Strafzeit = 10;
    ini.AnzeigezeitFalsch = 3;
    ASSERT_TRUE(WriteIni(ini, platform::dialogs()));
    test::TempDir::Write("7a.txt", "Klasse 7a\r\nanna\r\n");
    test::SchreibeAufgabendatei("Bruch.auf", {"3+4"});
    test::SchreibeErgebnisse("7aBruch.erg", {{"anna", "1", "00027"}});
  }

  static QWidget* Fokus(const test::LehrerFenster& w) { return w.fenster->focusWidget(); }
  static void Taste(const test::LehrerFenster& w, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
    ASSERT_NE(Fokus(w), nullptr);
    QTest::keyClick(Fokus(w), k, m);
  }
  static void Tippe(const test::LehrerFenster& w, const char* s) {
    ASSERT_NE(Fokus(w), nullptr);
    QTest::keyClicks(Fokus(w), QString::fromUtf8(s));
  }
  // Tab until `ziel` has the focus; fails when it is never reached.
  static void TabBis(const test::LehrerFenster& w, QWidget* ziel, bool zurueck = false) {
    for (int i = 0; i < 60 && Fokus(w) != ziel; ++i) {
      Taste(w, zurueck ? Qt::Key_Backtab : Qt::Key_Tab, zurueck ? Qt::ShiftModifier : Qt::NoModifier);
      if (qEnvironmentVariableIsSet("LQ_TAB_SPUR")) qInfo() << Fokus(w);
    }
    ASSERT_EQ(Fokus(w), ziel) << ziel->objectName().toStdString() << " not reached with Tab";
  }
};

TEST_F(Tastatur, KennwortEinstellungAufgabendateiExport) {
  test::LehrerFenster w;
  w.show();
  w.fenster->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(w.fenster.get()));

  // The gate: the password field has the focus, Return opens the pages.
  ASSERT_EQ(Fokus(w), w.EKennwort);
  Tippe(w, "geheim");
  Taste(w, Qt::Key_Return);
  ASSERT_TRUE(w.Bereit());
  ASSERT_FALSE(w.PageControl->isHidden());

  // A setting changed and applied: "Übernehmen" is reached with Tab and
  // clicked with Return.
  TabBis(w, w.EErlaubteZeit);
  Taste(w, Qt::Key_A, Qt::ControlModifier);
  Tippe(w, "45");
  TabBis(w, w.BUebernehmen);
  test::SaveScreen(*w.fenster, QStringLiteral("tastatur_uebernehmen"));
  Taste(w, Qt::Key_Return);
  Einstellungen s;
  ASSERT_TRUE(ReadIniTeacher(s, platform::dialogs()));
  EXPECT_EQ(s.ZeitProAufgabe, 45);
  EXPECT_FALSE(w.BUebernehmen->isEnabled());
  // Alt+Ü applies as well.
  TabBis(w, w.EStrafZeit);
  Taste(w, Qt::Key_A, Qt::ControlModifier);
  Tippe(w, "12");
  QTest::keyClick(Fokus(w), Qt::Key_Udiaeresis, Qt::AltModifier);
  ASSERT_TRUE(ReadIniTeacher(s, platform::dialogs()));
  EXPECT_EQ(s.Strafzeit, 12);

  // The task page (Ctrl+Tab): a line typed, saved with Ctrl+S, and once more
  // with "Speichern..." reached by Tab.
  Taste(w, Qt::Key_Tab, Qt::ControlModifier);
  ASSERT_EQ(w.PageControl->currentWidget(), w.TabSheetAufgaben);
  TabBis(w, w.Editor1);
  Taste(w, Qt::Key_End, Qt::ControlModifier);
  Taste(w, Qt::Key_Backspace);  // the text ends with a line break
  Taste(w, Qt::Key_Return);
  Tippe(w, "12:4");
  ASSERT_EQ(w.Editor1->Lines(), (std::vector<std::string>{"3+4", "12:4"}));
  fake.dialogs.fileAnswers = {std::string("Bruch.auf")};
  Taste(w, Qt::Key_S, Qt::ControlModifier);
  EXPECT_TRUE(fake.dialogs.messages.empty()) << fake.dialogs.LastUtf8();
  EXPECT_FALSE(w.AufgabenGeaendert());
  {
    TCryptStringGrid g;
    taskfile::ConfigureGrid(g);
    g.Filename = "Bruch.auf";
    g.LoadFromFile();
    EXPECT_EQ(g.Cell(0, 1), "3+4");
    EXPECT_EQ(g.Cell(0, 2), "12:4");
  }
  Taste(w, Qt::Key_Return);
  Tippe(w, "7-2");
  ASSERT_TRUE(w.AufgabenGeaendert());
  // The editor keeps Tab for itself; Shift+Tab leaves it.
  TabBis(w, w.BSpeichern, true);
  fake.dialogs.fileAnswers = {std::string("Bruch.auf")};
  Taste(w, Qt::Key_Space);
  EXPECT_FALSE(w.AufgabenGeaendert());
  {
    TCryptStringGrid g;
    taskfile::ConfigureGrid(g);
    g.Filename = "Bruch.auf";
    g.LoadFromFile();
    EXPECT_EQ(g.Cell(0, 3), "7-2");
  }

  // The results page: the table exported with the focused button.
  Taste(w, Qt::Key_Tab, Qt::ControlModifier);
  ASSERT_EQ(w.PageControl->currentWidget(), w.TabSheetErgebnis);
  ASSERT_FALSE(w.PErgebnisTab->isHidden()) << fake.dialogs.LastUtf8();
  TabBis(w, w.BExcelSave);
  fake.dialogs.Clear();
  Taste(w, Qt::Key_Return);
  EXPECT_TRUE(std::filesystem::exists("7aBruch.xls")) << fake.dialogs.LastUtf8();
  EXPECT_EQ(fake.dialogs.LastUtf8(), "Excel Datei \"7aBruch.xls\" geschrieben!");
  EXPECT_EQ(fake.dialogs.unexpected, 0) << fake.dialogs.LastUtf8();
}

}  // namespace
}  // namespace lq
