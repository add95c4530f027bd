// Start-up of both programs: Qt's German texts, password echo, the class
// folder and what the student program says without one.
#include "app/AppStart.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QStyle>
#include <QTranslator>
#include <memory>
#include <string>
#include <vector>

#include "platform/fake/ScriptedDialogs.h"
#include "tests/support/TempDir.h"

namespace lq::app {
namespace {

using test::TempDir;

// Removes each QTranslator found among the application object's children from the application and
// deletes it. Without this, the catalogue loaded by the first parameter would still translate the
// second case's widgets, and that case would pass even if its own load did nothing.
void TranslatorsEntfernen() {
  for (auto* t : qApp->findChildren<QTranslator*>()) {
    QApplication::removeTranslator(t);
    delete t;
  }
}

// One parameter of the translation test. The name becomes the test-name suffix through the lambda
// at the instantiation.
struct UebersetzungFall {
  const char* name;
  bool ersatz;  // load from an empty folder, so the built-in catalogue is used
};

class QtTexte : public ::testing::TestWithParam<UebersetzungFall> {
 protected:
  // Runs after every parameter, so the two loads never overlap in the same application.
  void TearDown() override { TranslatorsEntfernen(); }
};

// Loads the Qt translations and checks texts Qt itself draws: the text field's context menu and
// the labels and buttons of Qt's own file dialog. The returned path must not be empty. It must
// start with ":/" exactly in the fallback case, since the empty folder offers no catalogue and the
// built-in resource is used instead.
TEST_P(QtTexte, FileDialogAndTextFieldMenuAreGerman) {
  TempDir leer;
  const QString datei = GetParam().ersatz
                            ? QtUebersetzungLaden(*qApp, QString::fromStdString(leer.Path()))
                            : QtUebersetzungLaden(*qApp);
  ASSERT_FALSE(datei.isEmpty());
  EXPECT_EQ(datei.startsWith(QLatin1String(":/")), GetParam().ersatz) << datei.toStdString();

  QLineEdit feld;
  std::unique_ptr<QMenu> menu(feld.createStandardContextMenu());
  QStringList texte;
  for (auto* a : menu->actions()) texte << a->text();
  // The menu texts are joined with "|" and searched as one string, so the order of the actions
  // does not matter. The '&' marks the mnemonic letter and must match exactly.
  for (const char* erwartet : {"&Rückgängig", "Wieder&herstellen", "&Ausschneiden", "&Kopieren", "Einf&ügen",
                               "Alles auswählen"})
    EXPECT_TRUE(texte.join(QLatin1Char('|')).contains(QString::fromUtf8(erwartet)))
        << erwartet << " not in " << texte.join(QLatin1Char('|')).toStdString();

  QFileDialog dlg(nullptr, QStringLiteral("Öffnen"), QString::fromStdString(leer.Path()));
  // Only the non-native dialog is built from Qt widgets with these object names; a native dialog
  // would have no such children to look up.
  dlg.setOption(QFileDialog::DontUseNativeDialog, true);
  dlg.setAcceptMode(QFileDialog::AcceptOpen);
  auto* dateiname = dlg.findChild<QLabel*>(QStringLiteral("fileNameLabel"));
  auto* typ = dlg.findChild<QLabel*>(QStringLiteral("fileTypeLabel"));
  auto* suchen = dlg.findChild<QLabel*>(QStringLiteral("lookInLabel"));
  ASSERT_TRUE(dateiname && typ && suchen);
  EXPECT_EQ(dateiname->text(), QStringLiteral("Datei&name:"));
  EXPECT_EQ(typ->text(), QStringLiteral("Dateien des Typs:"));
  EXPECT_EQ(suchen->text(), QStringLiteral("Suchen in:"));
  QStringList knoepfe;
  for (auto* b : dlg.findChildren<QPushButton*>()) knoepfe << b->text();
  EXPECT_TRUE(knoepfe.contains(QStringLiteral("&Öffnen"))) << knoepfe.join(QLatin1Char('|')).toStdString();
  EXPECT_TRUE(knoepfe.contains(QStringLiteral("Abbrechen"))) << knoepfe.join(QLatin1Char('|')).toStdString();
}

// Two instances: once from Qt's installed translations and once from the built-in catalogue, named
// by each case's name field.
INSTANTIATE_TEST_SUITE_P(Quellen, QtTexte,
                         ::testing::Values(UebersetzungFall{"QtsTranslations", false},
                                           UebersetzungFall{"BuiltInCatalogue", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Kennwortfeld, EchoesAsterisks) {
  // "geheim" has six characters, so six asterisks are expected. The echo character must replace
  // the style's default for every password field made after this call.
  KennwortSternchen(*qApp);
  QLineEdit feld;
  feld.setEchoMode(QLineEdit::Password);
  feld.setText(QStringLiteral("geheim"));
  EXPECT_EQ(feld.displayText(), QStringLiteral("******"));
  // Also for a field with a style sheet of its own, as the windows use.
  QLineEdit bunt;
  // A widget with its own style sheet is drawn through a style-sheet style. The second field
  // checks that the asterisk still applies there.
  bunt.setStyleSheet(QStringLiteral("QLineEdit { background: navy; color: white; }"));
  bunt.setEchoMode(QLineEdit::Password);
  bunt.setText(QStringLiteral("abc"));
  EXPECT_EQ(bunt.displayText(), QStringLiteral("***"));
}

// The administrator's default lives in a folder of the test.
class Klassenordner : public ::testing::Test {
 protected:
  // Points the system-scope INI path into the test's own folder, so the administrator default is
  // read from there. Creates the folders a and b and the file "datei", which the resolution cases
  // use as a valid folder and as a file that is not a folder.
  void SetUp() override {
    QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, QString::fromStdString(etc.Path()));
    QDir(QString::fromStdString(dir.Path())).mkpath(QStringLiteral("a"));
    QDir(QString::fromStdString(dir.Path())).mkpath(QStringLiteral("b"));
    TempDir::Write(dir.File("datei"), "x");
  }
  // Absolute path of a name inside the test's current folder; P("") is that folder itself.
  QString P(const std::string& name) const { return QString::fromStdString(dir.File(name)); }
  TempDir etc;
  TempDir dir;  // the current folder
};

TEST_F(Klassenordner, SystemDefaultIsReadFromTheSystemScopeIni) {
  EXPECT_TRUE(SystemvorgabeOrdner().isEmpty());
  EXPECT_EQ(SystemvorgabeDatei(), QString::fromStdString(etc.File("Lernquelle/Klassenordner.ini")));
  {
    QSettings s(QSettings::IniFormat, QSettings::SystemScope, QStringLiteral("Lernquelle"),
                QStringLiteral("Klassenordner"));
    s.setValue(QStringLiteral("Ordner"), P("a"));
  }
  EXPECT_EQ(SystemvorgabeOrdner(), P("a"));
}

// Table of command lines and administrator defaults. An argument beats the default, the default
// beats the current folder, and a relative argument is resolved against the current folder. The
// same folder given twice (once with a trailing slash) is accepted as one. Conflicting, missing,
// repeated or unknown options, a folder that does not exist, a plain file and a default that does
// not exist are refused, each with a message.
TEST_F(Klassenordner, ResolutionOrder) {
  struct Fall {
    QStringList args;
    QString systemvorgabe;
    QString ordner;  // expected; empty when refused
    Quelle quelle;
    const char* fehler;  // part of the message
  };
  const QString cwd = QDir::currentPath();
  const Fall faelle[] = {
      {{}, {}, cwd, Quelle::AktuellerOrdner, ""},
      {{}, P("b"), P("b"), Quelle::Systemvorgabe, ""},
      {{P("a")}, P("b"), P("a"), Quelle::Argument, ""},
      {{QStringLiteral("--ordner"), P("a")}, P("b"), P("a"), Quelle::OptionOrdner, ""},
      {{QStringLiteral("--ordner=") + P("a")}, {}, P("a"), Quelle::OptionOrdner, ""},
      {{QStringLiteral("a")}, {}, P("a"), Quelle::Argument, ""},  // relative to the current folder
      {{P("a"), QStringLiteral("--ordner"), P("a/")}, {}, P("a"), Quelle::Argument, ""},
      {{P("a"), QStringLiteral("--ordner"), P("b")}, {}, {}, Quelle::AktuellerOrdner, "nur ein Klassenordner"},
      {{P("a"), P("b")}, {}, {}, Quelle::AktuellerOrdner, "nur ein Klassenordner"},
      {{QStringLiteral("--ordner")}, {}, {}, Quelle::AktuellerOrdner, "fehlt der Ordner"},
      {{QStringLiteral("--ordner=")}, {}, {}, Quelle::AktuellerOrdner, "fehlt der Ordner"},
      {{QStringLiteral("--ordner"), P("a"), QStringLiteral("--ordner"), P("a")}, {}, {}, Quelle::AktuellerOrdner,
       "mehrfach"},
      {{QStringLiteral("-x")}, {}, {}, Quelle::AktuellerOrdner, "Unbekannte Option: -x"},
      {{P("fehlt")}, P("b"), {}, Quelle::Argument, "existiert nicht"},
      {{P("datei")}, {}, {}, Quelle::Argument, "kein Ordner, sondern eine Datei"},
      {{}, P("fehlt"), {}, Quelle::Systemvorgabe, "Vorgabe des Administrators"},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.args.join(QLatin1Char(' ')).toStdString() + " / " + f.systemvorgabe.toStdString());
    const OrdnerWahl w = KlassenordnerBestimmen(f.args, f.systemvorgabe);
    EXPECT_EQ(w.ordner, f.ordner);
    EXPECT_TRUE(w.fehler.contains(QString::fromUtf8(f.fehler))) << w.fehler.toStdString();
    // A folder and an error message exclude each other: exactly one of them is set in every case.
    EXPECT_EQ(w.fehler.isEmpty(), f.ordner.size() > 0) << w.fehler.toStdString();
    // For refused command lines the table's source is only a placeholder, so the source is
    // compared only when a folder results or the case names a real source.
    if (!f.ordner.isEmpty() || f.quelle != Quelle::AktuellerOrdner) {
      EXPECT_EQ(w.quelle, f.quelle);
    }
  }
}

// With no folder given, the student program refuses to start and shows one message. That message
// names the missing settings file, both command-line forms, the administrator's file under the
// redirected path with its key line, and the teacher program's button for a new folder.
TEST_F(Klassenordner, StudentWithoutClassFolderExplainsHowToGiveOne) {
  platform::FakePlatform fake;
  EXPECT_FALSE(SchuelerOrdnerWaehlen({}));
  ASSERT_EQ(fake.dialogs.messages.size(), 1u);
  const std::string text = fake.dialogs.LastUtf8();
  for (const std::string& teil : std::vector<std::string>{
           "keine Einstellungs-Datei \"Lernquelle.ini\"", "Lernquelle /pfad/zum/Klassenordner",
        "Lernquelle --ordner /pfad/zum/Klassenordner", etc.File("Lernquelle/Klassenordner.ini"),
        "Ordner=/pfad/zum/Klassenordner", "Neuen Klassenordner anlegen ..."})
    EXPECT_NE(text.find(teil), std::string::npos) << teil << " not in:\n" << text;

  // A refused command line says what is wrong and how it is done right.
  fake.dialogs.Clear();
  // A refused argument adds to the reason the same explanation of how a class folder is given.
  EXPECT_FALSE(SchuelerOrdnerWaehlen({P("fehlt")}));
  ASSERT_EQ(fake.dialogs.messages.size(), 1u);
  EXPECT_NE(fake.dialogs.LastUtf8().find("existiert nicht"), std::string::npos);
  EXPECT_NE(fake.dialogs.LastUtf8().find("So wird der Klassenordner angegeben"), std::string::npos);

  // A class folder given as argument becomes the current folder.
  fake.dialogs.Clear();
  // A folder holding Lernquelle.ini counts as a class folder. Giving it as the argument makes it
  // the current folder, without any message.
  TempDir::Write(dir.File("a/Lernquelle.ini"), "x");
  EXPECT_TRUE(SchuelerOrdnerWaehlen({P("a")}));
  EXPECT_TRUE(fake.dialogs.messages.empty());
  EXPECT_EQ(QDir::currentPath(), P("a"));
}

}  // namespace
}  // namespace lq::app
