// One exercise from end to end, through both programs' windows in one class
// folder: the teacher writes the settings and a task file, a student works
// through the tasks, and the teacher reads and exports the result.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "common/CryptStringGrid.h"
#include "common/FileLayouts.h"
#include "common/SafeFile.h"
#include "common/Settings.h"
#include "common/Text.h"
#include "common/Text_qt.h"
#include "platform/fake/ScriptedDialogs.h"
#include "student/Kopfrechnen.h"
#include "teacher/Editor.h"
#include "teacher/GridModel.h"
#include "tests/teacher/LehrerFenster.h"
#include "teacher/RadioGroup.h"
#include "teacher/XlsExport.h"
#include "tests/student/SchuelerSteuerelemente.h"
#include "tests/support/TempDir.h"
#include "widgets/AOLButton.h"
#include "widgets/GradBtn.h"

namespace lq {
namespace {

TEST(Uebung, TeacherSetsUpStudentWorksTeacherReadsAndExports) {
  test::TempDir dir;
  platform::FakePlatform fake;
  fake.clock.autoAdvance = 25;  // the student's gauge sweeps against the ticks

  // A fresh class folder: settings with the teacher password only.
  Einstellungen anfang;
  anfang.Lehrerkennwort = "lehrer";
  anfang.AufgabenName = "_UNBENANNT_";
  ASSERT_TRUE(WriteIni(anfang));
  test::TempDir::Write("7a.txt", "Klasse 7a\r\nAnna\r\nBen\r\n");

  // ---- The teacher: names file 7a, 30 s per task, three tasks in order.
  auto lehrer = std::make_unique<test::LehrerFenster>();
  lehrer->show();
  QTest::keyClicks(lehrer->EKennwort, "lehrer");
  QTest::keyClick(lehrer->EKennwort, Qt::Key_Return);
  ASSERT_TRUE(lehrer->PageControl->isVisible());
  // Until a names file is chosen, start-up warns that ".txt" is missing.
  EXPECT_EQ(fake.dialogs.TextsUtf8(),
            (std::vector<std::string>{"Die Namen-Datei \".txt\" existiert nicht im aktuellen Ordner!"}));
  fake.dialogs.Clear();
  lehrer->ENamenDatei->setText("7a");
  lehrer->EErlaubteZeit->setText("30");
  lehrer->BUebernehmen->Click();

  lehrer->PageControl->setCurrentWidget(lehrer->TabSheetAufgaben);
  lehrer->BNeu->click();
  for (const char* zeile : {"3+4", "12:4", "6*7"}) {
    QTest::keyClicks(lehrer->Editor1, zeile);
    QTest::keyClick(lehrer->Editor1, Qt::Key_Return);
  }
  lehrer->RGZufall->Item(0)->click();  // as entered
  fake.dialogs.fileAnswers = {std::string("Bruch.auf")};
  lehrer->BSpeichern->Click();
  ASSERT_TRUE(fake.dialogs.messages.empty()) << fake.dialogs.LastUtf8();
  Einstellungen gespeichert;
  ASSERT_TRUE(ReadIniTeacher(gespeichert));
  EXPECT_EQ(gespeichert.AufgabenName, "Bruch");
  EXPECT_EQ(gespeichert.NamenDatei, "7a");
  EXPECT_EQ(gespeichert.ZeitProAufgabe, 30);

  // Before any student: the results page says the file does not exist yet.
  lehrer->PageControl->setCurrentWidget(lehrer->TabSheetErgebnis);
  EXPECT_FALSE(lehrer->PNotExists->isHidden());
  EXPECT_EQ(lehrer->Label20->text(), "7aBruch.erg");

  // ---- The student program: Ben answers each task right after 1.0 s.
  {
    TFKopfrechnen schueler;
    schueler.show();
    ASSERT_TRUE(schueler.StartKomplett()) << fake.dialogs.LastUtf8();
    ASSERT_EQ(schueler.Lauf().AufgabenAnzahl(), 3);
    EXPECT_EQ(schueler.Lauf().ErgebnisDateiName(), "7aBruch.erg");
    K<QComboBox>(schueler, "CBNamen")->setCurrentIndex(1);
    schueler.CBNamenChange();
    schueler.BWeiterClick();
    ASSERT_EQ(schueler.Lauf().SchuelerName(), "Ben");
    const int erwartet[] = {7, 3, 42};
    for (int i = 0; i < 3; ++i) {
      if (i > 0) schueler.BNaechsteClick();
      EXPECT_EQ(schueler.Lauf().Rechenergebnis(), erwartet[i]);
      for (int t = 0; t < 10; ++t) schueler.Timer1Timer();
      K<QLineEdit>(schueler, "EErgebnis")->setText(QString::number(schueler.Lauf().Rechenergebnis()));
      schueler.BOkClick();
    }
    ASSERT_TRUE(schueler.Lauf().SitzungFertig());
    schueler.BNaechsteClick();  // "Fertig": writes the results
    EXPECT_TRUE(fake.dialogs.messages.empty()) << fake.dialogs.LastUtf8();
  }
  ASSERT_TRUE(FileExists("7aBruch.erg"));

  // ---- The teacher sees Ben's row when the page is shown again.
  lehrer->PageControl->setCurrentWidget(lehrer->TabSheetAufgaben);
  lehrer->PageControl->setCurrentWidget(lehrer->TabSheetErgebnis);
  ASSERT_FALSE(lehrer->TabelleErgebnisse->isHidden());
  const TCryptStringGrid& g = lehrer->StringGridErgebnisse();
  std::vector<std::string> kopf, anna, ben;
  for (int c = 0; c < 7; ++c) {
    kopf.push_back(g.Cell(c, 0));
    anna.push_back(g.Cell(c, 1));
    ben.push_back(g.Cell(c, 2));
  }
  EXPECT_EQ(kopf, (std::vector<std::string>{"Name", "aR", "Pkte", "1", "2", "3", ""}));
  EXPECT_EQ(anna, (std::vector<std::string>{"Anna", "-", "-", "", "", "", ""}));
  EXPECT_EQ(ben, (std::vector<std::string>{"Ben", "3", "00087", "29", "29", "29", ""}));
  EXPECT_EQ(lehrer->ErgebnisModel->headerData(1, Qt::Vertical).toString(), "Ben");

  // Sorted by points Ben comes first; the export holds that order.
  lehrer->GradBtn2->Click();
  EXPECT_EQ(g.Cell(0, 1), "Ben");
  lehrer->BExcelSave->click();
  EXPECT_EQ(fake.dialogs.LastUtf8(), "Excel Datei \"7aBruch.xls\" geschrieben!");
  const std::string xls = test::TempDir::Read("7aBruch.xls");
  EXPECT_EQ(xls, BuildXls(g));
  std::string benZelle;
  WriteXlsCell(benZelle, 2, 1, "00087");
  EXPECT_NE(xls.find(benZelle), std::string::npos);
}

}  // namespace
}  // namespace lq
