// The teacher program's way into a class folder: the start choice, the
// dialog that creates a folder, the list of recent folders.
#include "platform/Dialogs.h"
#include "app/Klassenordner.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QTimer>
#include <functional>
#include <sstream>

#include "common/Settings.h"
#include "common/Text.h"
#include "platform/fake/ScriptedDialogs.h"
#include "tests/support/TempDir.h"
#include "tools/Einrichten.h"

namespace lq::app {
namespace {

using test::TempDir;

// Runs `schritt` on the modal dialog `name` as soon as it is open.
void WennOffen(const QString& name, std::function<void(QWidget*)> schritt, int versuche = 200) {
  // Polls with a 10 ms timer instead of waiting directly, because the code under test blocks in
  // the modal dialog's own event loop; the timer fires inside that loop. Each retry schedules a
  // fresh timer, so no call stack builds up. After 200 tries the test fails, and any open modal
  // widget is closed, so the blocking call returns instead of hanging the test run.
  QTimer::singleShot(10, [=] {
    QWidget* w = QApplication::activeModalWidget();
    // Matched by object name, so a dialog opened over another one can be handled by its own step.
    if (w && w->objectName() == name) {
      schritt(w);
    } else if (versuche > 0) {
      WennOffen(name, schritt, versuche - 1);
    } else {
      ADD_FAILURE() << name.toStdString() << " did not open";
      if (w) w->close();
    }
  });
}

template <class T>
T* Kind(QWidget* w, const char* name) {
  // A missing child is reported with its object name, so a broken lookup shows which widget was
  // meant.
  auto* k = w->findChild<T*>(QString::fromLatin1(name));
  EXPECT_TRUE(k) << name;
  return k;
}

class Lehrerstart : public ::testing::Test {
 protected:
  // Both INI scopes point into a temporary folder, so settings written through QSettings in INI
  // format stay out of the real system and home folders.
  void SetUp() override {
    const QString p = QString::fromStdString(konfig.Path());
    QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, p + QStringLiteral("/etc"));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, p + QStringLiteral("/home"));
  }
  QString P(const std::string& name) const { return QString::fromStdString(dir.File(name)); }
  TempDir konfig;
  TempDir dir;
  platform::FakePlatform fake;
  ZuletztGeoeffnet zuletzt;
};

// Fills the new-folder dialog and clicks "Anlegen".
void Ausfuellen(QWidget* d, const QString& ordner, const QString& kw1, const QString& kw2) {
  // Fills every field but the penalty time, so that field keeps the value the dialog starts with.
  Kind<QLineEdit>(d, "EOrdner")->setText(ordner);
  Kind<QLineEdit>(d, "EKennwort1")->setText(kw1);
  Kind<QLineEdit>(d, "EKennwort2")->setText(kw2);
  Kind<QLineEdit>(d, "ENamen")->setText(QStringLiteral("7a"));
  Kind<QLineEdit>(d, "EAufgaben")->setText(QStringLiteral("Brüche"));
  Kind<QLineEdit>(d, "EZeit")->setText(QStringLiteral("45"));
  Kind<QCheckBox>(d, "CBEinDurchgang")->setChecked(true);
  // Clicking runs the dialog's checks at once. On bad input a message is shown and the dialog
  // stays open; otherwise the folder is created and the dialog closes.
  Kind<QPushButton>(d, "BAnlegen")->click();
}

// Creating a class folder from the start choice. Each step that opens a modal dialog blocks until
// that dialog closes, so every WennOffen is scheduled before the click or call that opens its
// dialog.
TEST_F(Lehrerstart, WithoutSettingsFileNewClassFolderCreatesAWorkingFolder) {
  const QString neu = P("klasse7a");
  QStringList knoepfe;
  WennOffen(QStringLiteral("FKlassenordnerWahl"), [&](QWidget* wahl) {
    // Hidden buttons are left out, so the expected list is exactly what the teacher sees.
    for (auto* b : wahl->findChildren<QPushButton*>())
      if (b->isVisible()) knoepfe << b->text();
    WennOffen(QStringLiteral("FNeuerKlassenordner"), [&](QWidget* d) {
      // Passwords that differ are refused; the dialog stays open.
      Ausfuellen(d, neu, QStringLiteral("geheim"), QStringLiteral("geheim2"));
      EXPECT_TRUE(d->isVisible());
      EXPECT_FALSE(QDir(neu).exists());
      Ausfuellen(d, neu, QStringLiteral("geheim"), QStringLiteral("geheim"));
    });
    Kind<QPushButton>(wahl, "BNeu")->click();
  });
  // Blocks until the start choice closes, then returns the folder that was just created.
  const QString ordner = LehrerOrdnerWaehlen({}, zuletzt);

  EXPECT_EQ(knoepfe, (QStringList{QStringLiteral("&Neuen Klassenordner anlegen ..."),
                                  QStringLiteral("Klassenordner ö&ffnen ..."), QStringLiteral("&Beenden")}));
  ASSERT_EQ(fake.dialogs.messages.size(), 1u);
  EXPECT_EQ(fake.dialogs.LastUtf8(), "Die beiden Kennwörter stimmen nicht überein.");
  ASSERT_EQ(ordner, neu);

  // The folder works: the teacher's settings read, the sample task file
  // passes the student program's checks, the names file is there.
  ASSERT_TRUE(QDir::setCurrent(neu));
  Einstellungen e;
  ASSERT_TRUE(ReadIniTeacher(e, platform::dialogs()));
  EXPECT_EQ(e.Lehrerkennwort, "geheim");
  EXPECT_EQ(e.NamenDatei, "7a");
  EXPECT_EQ(e.AufgabenName, W("Brüche"));
  EXPECT_EQ(e.ZeitProAufgabe, 45);
  // Ausfuellen never fills the penalty time, so 10 is the dialog's own starting value written into
  // the folder.
  EXPECT_EQ(e.Strafzeit, 10);
  EXPECT_TRUE(e.EinDurchgang);
  EXPECT_FALSE(e.GewinnspielModus);
  EXPECT_TRUE(QFile::exists(QStringLiteral("7a.txt")));
  std::ostringstream out, err;
  // The setup tool's check mode, run on the new folder, must exit with kExitOk. Its output and
  // errors are shown when it does not.
  EXPECT_EQ(tools::Einrichten({"--pruefen", "--ordner", neu.toStdString()}, out, err), tools::kExitOk)
      << out.str() << err.str();
}

// Started from a desktop menu the current folder is the home folder: it is
// not offered as the new class folder; a folder named for it, or an empty
// current folder, is.
TEST_F(Lehrerstart, NewFolderSuggestsOnlyAFolderMeantForIt) {
  QDir().mkpath(P("voll"));
  TempDir::Write(dir.File("voll/Brief.odt"), "x");
  QDir().mkpath(P("leer"));
  // Suggestion used when the current folder is neither named nor empty: a folder called
  // Klassenordner in the home folder.
  const QString standard = QDir::home().filePath(QStringLiteral("Klassenordner"));
  const struct {
    QString aktuell;
    QStringList args;
    QString vorschlag;
  } faelle[] = {
      {P("voll"), {}, standard},
      {P("leer"), {}, P("leer")},
      {P("leer"), {P("voll")}, P("voll")},
      {P("leer"), {QStringLiteral("--ordner"), P("voll")}, P("voll")},
  };
  // Per case: set the current folder, open the start choice, read the suggested path, then cancel
  // the new-folder dialog and quit the choice. Quitting makes LehrerOrdnerWaehlen return empty.
  // Cases: a non-empty current folder gives the home default, an empty one suggests itself, and a
  // folder named on the command line (argument or --ordner) is suggested even when it is not
  // empty.
  for (const auto& f : faelle) {
    ASSERT_TRUE(QDir::setCurrent(f.aktuell));
    QString vorgeschlagen;
    WennOffen(QStringLiteral("FKlassenordnerWahl"), [&](QWidget* wahl) {
      WennOffen(QStringLiteral("FNeuerKlassenordner"), [&](QWidget* d) {
        vorgeschlagen = Kind<QLineEdit>(d, "EOrdner")->text();
        // The new-folder dialog is closed first, so control goes back to the start choice, whose
        // Beenden button is still reachable.
        Kind<QPushButton>(d, "BAbbrechen")->click();
        Kind<QPushButton>(wahl, "BBeenden")->click();
      });
      Kind<QPushButton>(wahl, "BNeu")->click();
    });
    EXPECT_TRUE(LehrerOrdnerWaehlen(f.args, zuletzt).isEmpty());
    // Both paths are cleaned, so separators or a trailing slash do not decide the comparison.
    EXPECT_EQ(QDir::cleanPath(vorgeschlagen), QDir::cleanPath(f.vorschlag)) << f.aktuell.toStdString();
  }
}

TEST_F(Lehrerstart, NewFolderRefusesBadValuesAndAnExistingClass) {
  // Makes the test folder itself an existing class folder. The case P("") points at it and must be
  // refused without the file being overwritten; P("Lernquelle.ini") names a file and must be
  // refused as no folder.
  TempDir::Write(dir.File("Lernquelle.ini"), "alt");
  struct Fall {
    const char* feld;
    QString wert;
    const char* meldung;
  };
  // Each case makes one field bad and leaves the rest valid: an empty password, a '/' in the
  // names-file name, a '?' in the task-file name, an empty penalty time, and the two target
  // folders above.
  const Fall faelle[] = {
      {"EKennwort1", QString(), "Das Kennwort darf nicht leer sein."},
      {"ENamen", QStringLiteral("a/b"), "Der Name der Namen-Datei enthält das Zeichen \"/\""},
      {"EAufgaben", QStringLiteral("Test?"), "Der Name der Aufgaben-Datei enthält das Zeichen \"?\""},
      {"EStrafzeit", QString(), "Die Strafzeit muss eine ganze Zahl"},
      {"EOrdner", P(""), "wird nicht überschrieben"},
      {"EOrdner", P("Lernquelle.ini"), "ist kein Ordner"},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.feld);
    fake.dialogs.Clear();
    // Built directly, with the target "neu", and never run with exec; the click's checks happen
    // synchronously.
    TNeuerKlassenordner d(P("neu"));
    Kind<QLineEdit>(&d, "EKennwort1")->setText(QStringLiteral("lehrer"));
    Kind<QLineEdit>(&d, "EKennwort2")->setText(QStringLiteral("lehrer"));
    Kind<QLineEdit>(&d, f.feld)->setText(f.wert);
    // Both password fields are emptied, so a password mismatch cannot be what refuses the case.
    if (std::string(f.feld) == "EKennwort1") Kind<QLineEdit>(&d, "EKennwort2")->setText(f.wert);
    Kind<QPushButton>(&d, "BAnlegen")->click();
    // A dialog that was never accepted keeps QDialog's rejected result.
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_TRUE(d.Ordner().isEmpty());
    ASSERT_EQ(fake.dialogs.messages.size(), 1u);
    EXPECT_NE(fake.dialogs.LastUtf8().find(f.meldung), std::string::npos) << fake.dialogs.LastUtf8();
  }
  // After all refusals, the old settings file keeps its content and no "neu" folder exists.
  EXPECT_EQ(TempDir::Read(dir.File("Lernquelle.ini")), "alt");
  EXPECT_FALSE(QDir(P("neu")).exists());
}

// The recent list puts the newest folder first and keeps each folder once. It leaves out folders
// without Lernquelle.ini: k1, kein, k2, k1 give k1, k2. Noting k2 2·kMax times moves it to the
// front without pushing k1 out.
TEST_F(Lehrerstart, RecentFoldersAreOfferedAndOpened) {
  for (const char* k : {"k1", "k2", "kein"}) QDir().mkpath(P(k));
  TempDir::Write(dir.File("k1/Lernquelle.ini"), "x");
  TempDir::Write(dir.File("k2/Lernquelle.ini"), "x");
  zuletzt.Merken(P("k1"));
  zuletzt.Merken(P("kein"));  // no class folder: not offered
  zuletzt.Merken(P("k2"));
  zuletzt.Merken(P("k1"));
  EXPECT_EQ(zuletzt.Liste(), (QStringList{P("k1"), P("k2")}));
  for (int i = 0; i < 2 * ZuletztGeoeffnet::kMax; ++i) zuletzt.Merken(P("k2"));
  EXPECT_EQ(zuletzt.Liste(), (QStringList{P("k2"), P("k1")}));

  QStringList angeboten;
  WennOffen(QStringLiteral("FKlassenordnerWahl"), [&](QWidget* wahl) {
    auto* liste = Kind<QListWidget>(wahl, "LBZuletzt");
    for (int i = 0; i < liste->count(); ++i) angeboten << liste->item(i)->text();
    // Row 1 is k1. Since "kein" on the command line is no class folder, the start choice appears,
    // and the chosen recent folder is returned.
    liste->setCurrentRow(1);
    Kind<QPushButton>(wahl, "BZuletzt")->click();
  });
  EXPECT_EQ(LehrerOrdnerWaehlen({P("kein")}, zuletzt), P("k1"));
  EXPECT_EQ(angeboten, (QStringList{P("k2"), P("k1")}));
}

// The folder picker is replaced by a lambda, so no file dialog opens. A picked folder without
// Lernquelle.ini brings a complaint, and the choice stays open with no folder. Once the file
// exists, the same button accepts the folder.
TEST_F(Lehrerstart, OpenAskedForAFolderWithoutSettingsComplainsAndStays) {
  QDir().mkpath(P("leer"));
  TKlassenordnerWahl wahl(QString(), QStringLiteral("Hinweis"), {});
  int gefragt = 0;
  wahl.OrdnerAuswahl = [&](QWidget*) {
    ++gefragt;
    return P("leer");
  };
  Kind<QPushButton>(&wahl, "BOeffnen")->click();
  EXPECT_EQ(gefragt, 1);
  EXPECT_TRUE(wahl.Ordner().isEmpty());
  ASSERT_EQ(fake.dialogs.messages.size(), 1u);
  EXPECT_NE(fake.dialogs.LastUtf8().find("das ist kein Klassenordner"), std::string::npos);

  TempDir::Write(dir.File("leer/Lernquelle.ini"), "x");
  Kind<QPushButton>(&wahl, "BOeffnen")->click();
  EXPECT_EQ(wahl.Ordner(), P("leer"));
  EXPECT_EQ(wahl.result(), QDialog::Accepted);
}

TEST_F(Lehrerstart, ClassFolderFromCommandLineOpensWithoutAsking) {
  TempDir::Write(dir.File("Lernquelle.ini"), "x");
  // A class folder given with --ordner is returned as a cleaned path and opens without the start
  // choice or any message.
  EXPECT_EQ(LehrerOrdnerWaehlen({QStringLiteral("--ordner"), P("")}, zuletzt), QDir::cleanPath(P("")));
  EXPECT_TRUE(fake.dialogs.messages.empty());
}

}  // namespace
}  // namespace lq::app
