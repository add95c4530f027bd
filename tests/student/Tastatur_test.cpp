// A whole exercise worked from the keyboard only: every key goes to the
// widget that has the focus, nothing is clicked.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QTest>
#include <memory>

#include "platform/Dialogs.h"
#include "common/CryptStringGrid.h"
#include "common/FileLayouts.h"
#include "common/SafeFile.h"
#include "common/Settings.h"
#include "common/Text.h"
#include "common/Text_qt.h"
#include "platform/fake/ScriptedDialogs.h"
#include "student/Kopfrechnen.h"
#include "tests/student/SchuelerSteuerelemente.h"
#include "tests/support/Klassendateien.h"
#include "tests/support/Screens.h"
#include "tests/support/TempDir.h"

namespace lq {
namespace {

using platform::Answer;

class Tastatur : public ::testing::Test {
 public:
  test::TempDir dir;
  platform::FakePlatform fake;

  void SetUp() override {
    fake.clock.autoAdvance = 25;  // the end gauge sweeps against the ticks
    Einstellungen ein;
    ein.Lehrerkennwort = "lehrer";
    ein.NamenDatei = "7a";
    ein.AufgabenName = "Mal";
    ein.ZeitProAufgabe = 30;
    ein.Strafzeit = 2;
    ein.AnzeigezeitFalsch = 1;
    ASSERT_TRUE(WriteIni(ein, platform::dialogs()));
    test::SchreibeAufgabendatei(ein.AufgabenDateiName(), {"#3 [2..9]*[2..9]"}, {0, 0, 1, 1});
    test::TempDir::Write(ein.NamenDateiName(), "Klasse 7a\r\nAnna\r\nBen\r\n");
  }

  static QWidget* Fokus(const QWidget& w) { return w.focusWidget(); }
  static void Taste(const QWidget& w, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
    ASSERT_NE(Fokus(w), nullptr);
    QTest::keyClick(Fokus(w), k, m);
  }
  static void Tippe(const QWidget& w, const std::string& s) {
    ASSERT_NE(Fokus(w), nullptr);
    QTest::keyClicks(Fokus(w), QString::fromStdString(s));
  }
  // The clock ticks on its own in the real program.
  static void Ticks(TFKopfrechnen& w, int n) {
    for (int i = 0; i < n; ++i) w.Timer1Timer();
  }
};

TEST_F(Tastatur, NameWaehlenRichtigUndFalschAntwortenBeenden) {
  auto w = std::make_unique<TFKopfrechnen>();
  w->show();
  w->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
  ASSERT_TRUE(w->StartKomplett()) << fake.dialogs.LastUtf8();
  auto* namen = K<QComboBox>(*w, "CBNamen");
  auto* feld = K<QLineEdit>(*w, "EErgebnis");
  auto* naechste = K<QPushButton>(*w, "BNaechste");

  // The names box has the focus; Down picks the first name, Return goes on.
  ASSERT_TRUE(namen->isAncestorOf(Fokus(*w)) || Fokus(*w) == namen);
  Taste(*w, Qt::Key_Down);
  EXPECT_EQ(namen->currentText(), QStringLiteral("Anna"));
  // "Weiter" is next in the Tab order, with a focus frame to be seen on the
  // dark header; back in the names box, Return acts as "Weiter".
  Taste(*w, Qt::Key_Tab);
  ASSERT_EQ(Fokus(*w), K<QPushButton>(*w, "BWeiter"));
  test::SaveScreen(*w, QStringLiteral("tastatur_weiter"));
  Taste(*w, Qt::Key_Backtab, Qt::ShiftModifier);
  Taste(*w, Qt::Key_Return);
  ASSERT_EQ(w->Lauf().SchuelerName(), "Anna");
  ASSERT_EQ(Fokus(*w), feld);

  // Task 1: wrong, then right after the penalty; the wrong entry is selected
  // so the digits typed replace it.
  const std::string falsch = std::to_string(w->Lauf().Rechenergebnis() + 1);
  Tippe(*w, falsch);
  Taste(*w, Qt::Key_Return);
  EXPECT_EQ(feld->text().toStdString(), falsch);
  Ticks(*w, 25);
  ASSERT_TRUE(feld->isEnabled());
  ASSERT_EQ(Fokus(*w), feld);
  EXPECT_EQ(feld->selectedText().toStdString(), falsch);
  Tippe(*w, std::to_string(w->Lauf().Rechenergebnis()));
  EXPECT_EQ(feld->text().toStdString(), std::to_string(w->Lauf().Rechenergebnis()));
  Taste(*w, Qt::Key_Return);
  EXPECT_TRUE(w->Lauf().AufgabeVorbei());
  // Return on the focused "Nächste Aufgabe".
  ASSERT_EQ(Fokus(*w), naechste);
  Taste(*w, Qt::Key_Return);
  EXPECT_EQ(w->Lauf().AufgabenNummer(), 2);
  ASSERT_EQ(Fokus(*w), feld);

  // Task 2: "Programm Beenden" reached with Tab; "Nein" keeps the task open
  // and the focus in the answer field.
  Tippe(*w, "1");
  for (int i = 0; i < 10 && Fokus(*w) != K<QPushButton>(*w, "Bende"); ++i) Taste(*w, Qt::Key_Tab);
  ASSERT_EQ(Fokus(*w), K<QPushButton>(*w, "Bende"));
  fake.dialogs.answers = {Answer::No};
  Taste(*w, Qt::Key_Return);
  ASSERT_EQ(fake.dialogs.messages.size(), 1u);
  EXPECT_EQ(fake.dialogs.LastUtf8(),
            "Durch vorzeitiges Beenden des Programms verlierst Du Punkte!\r\nWillst Du das Programm trotzdem beenden?");
  EXPECT_TRUE(w->isVisible());
  ASSERT_EQ(Fokus(*w), feld);
  Taste(*w, Qt::Key_Home, Qt::ShiftModifier);
  Tippe(*w, std::to_string(w->Lauf().Rechenergebnis()));
  EXPECT_EQ(feld->text().toStdString(), std::to_string(w->Lauf().Rechenergebnis()));
  Taste(*w, Qt::Key_Enter, Qt::KeypadModifier);
  ASSERT_EQ(Fokus(*w), naechste);
  Taste(*w, Qt::Key_N, Qt::AltModifier);  // "Nächste Aufgabe" by its accelerator

  // Task 3 right, then "Fertig" ends the run and writes the results.
  ASSERT_EQ(w->Lauf().AufgabenNummer(), 3);
  Tippe(*w, std::to_string(w->Lauf().Rechenergebnis()));
  Taste(*w, Qt::Key_Return);
  ASSERT_EQ(Fokus(*w), naechste);
  EXPECT_EQ(naechste->text(), QStringLiteral("Fertig"));
  Taste(*w, Qt::Key_Return);
  EXPECT_EQ(w->Lauf().AufAnhiebRichtig(), 2);
  TCryptStringGrid g;
  resultsfile::ConfigureGrid(g);
  g.Filename = "7aMal.erg";
  g.LoadFromFile();
  EXPECT_EQ(g.Cell(0, 1), "Anna");
  EXPECT_EQ(g.Cell(1, 1), "2");
  EXPECT_EQ(fake.dialogs.unexpected, 0);
}

// The program builds the panels of the run right after the first picture.
// Built that way the window must be the one built at once: the same
// controls, stacked and in Tab order as the window description has them,
// with what the start read shown on them; and a handler that comes first
// builds them itself.
TEST_F(Tastatur, SpaeterGebautGleichtDemGanzGebautenFenster) {
  TFKopfrechnen ganz;
  TFKopfrechnen spaeter(nullptr, TFKopfrechnen::Aufbau::Spaeter);
  ASSERT_TRUE(spaeter.StartKomplett()) << fake.dialogs.LastUtf8();
  EXPECT_EQ(spaeter.findChild<QWidget*>(QStringLiteral("PAufgabe")), nullptr);
  spaeter.show();
  spaeter.BaueRest();

  auto stapel = [](const QWidget& w) {
    QStringList namen;
    for (QObject* o : w.children())
      if (o->isWidgetType()) namen << o->objectName();
    return namen;
  };
  auto tabFolge = [](QWidget& w) {
    QStringList namen;
    QWidget* x = &w;
    for (int i = 0; i < 5000; ++i) {
      x = x->nextInFocusChain();
      if (x == &w) break;
      if (!x->objectName().isEmpty() && (x->focusPolicy() & Qt::TabFocus)) namen << x->objectName();
    }
    return namen;
  };
  auto alleNamen = [](const QWidget& w) {
    QStringList namen;
    for (QObject* o : w.findChildren<QObject*>())
      if (!o->objectName().isEmpty() && !o->objectName().startsWith(QLatin1String("qt_"))) namen << o->objectName();
    namen.sort();
    return namen;
  };
  // As the window description lists them: later panels above earlier ones,
  // "Programm Beenden" on top and last in the Tab order.
  const QStringList panels = {QStringLiteral("PName"),          QStringLiteral("PAufgabe"),
                              QStringLiteral("PStandings"),     QStringLiteral("PKennwort"),
                              QStringLiteral("PNamenEingeben"), QStringLiteral("PEndergebnis"),
                              QStringLiteral("Bende")};
  const QStringList tab = {QStringLiteral("CBNamen"),   QStringLiteral("BWeiter"),
                           QStringLiteral("EErgebnis"), QStringLiteral("BNaechste"),
                           QStringLiteral("EKennwort"), QStringLiteral("BKennwortWeiter"),
                           QStringLiteral("EName"),     QStringLiteral("Bende")};
  for (QWidget* w : {static_cast<QWidget*>(&ganz), static_cast<QWidget*>(&spaeter)}) {
    EXPECT_EQ(stapel(*w), panels);
    EXPECT_EQ(tabFolge(*w), tab);
  }
  EXPECT_EQ(alleNamen(spaeter), alleNamen(ganz));
  EXPECT_EQ(K<QLabel>(spaeter, "LFalsch")->text(), K<QLabel>(ganz, "LFalsch")->text());
  EXPECT_FALSE(K<QLabel>(spaeter, "LFalsch")->text().isEmpty());

  TFKopfrechnen zuerstEinHandler(nullptr, TFKopfrechnen::Aufbau::Spaeter);
  zuerstEinHandler.CBNamenChange();
  EXPECT_NE(zuerstEinHandler.findChild<QWidget*>(QStringLiteral("PAufgabe")), nullptr);
}

}  // namespace
}  // namespace lq
