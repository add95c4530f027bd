// What the teacher takes away from the results: the Auswertung page with
// its charts, the results table and the Auswertung on paper and as PDF
// (read back with pdftotext), and the .xlsx export in the table's order on
// screen (read back with openpyxl).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QBarSet>
#include <QChart>
#include <QCategoryAxis>
#include <QApplication>
#include <QChartView>
#include <QDialog>
#include <QTimer>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QDir>
#include <QPrinter>
#include <QStackedBarSeries>
#include <QBarSeries>
#include <QTableWidget>
#include <QTest>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "common/CryptStringGrid.h"
#include "common/FileLayouts.h"
#include "common/SafeFile.h"
#include "common/Settings.h"
#include "common/Text.h"
#include "platform/fake/ScriptedDialogs.h"
#include "teacher/AuswertungSeite.h"
#include "teacher/Drucken.h"
#include "teacher/Zusatz.h"
#include "tests/support/Klassendateien.h"
#include "tests/support/Screens.h"
#include "tests/support/TempDir.h"
#include "tests/teacher/LehrerFenster.h"

namespace lq {
namespace {

namespace rf = resultsfile;
using test::TempDir;

// Runs a shell command and returns its standard output. A nonzero exit status fails the check, and
// if popen fails the result is empty.
std::string Ausgabe(const std::string& cmd) {
  std::string out;
  if (FILE* p = ::popen(cmd.c_str(), "r")) {
    char buf[4096];
    while (size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    EXPECT_EQ(::pclose(p), 0) << cmd;
  }
  return out;
}

// 2>&1 adds pdftotext's error text to the output, so it appears in the failure message when an
// expected phrase is missing.
std::string PdfText(const std::string& datei) { return Ausgabe("pdftotext -layout '" + datei + "' - 2>&1"); }

// First PDF page as a picture for a person to look at, when screens are kept.
void PdfSeiteAlsBild(const std::string& datei, const std::string& name) {
  const QByteArray ordner = qgetenv("LQ_SCREEN_DIR");
  if (ordner.isEmpty()) return;
  // Page 1 only, at 60 dpi, written as name.png into LQ_SCREEN_DIR.
  Ausgabe("pdftoppm -png -r 60 -f 1 -l 1 -singlefile '" + datei + "' '" + ordner.toStdString() + "/" + name + "'");
}

QJsonObject XlsxLesen(const std::string& datei) {
  // Uses /usr/bin/python3 when it exists, else python3 from PATH.
  const std::string python = std::filesystem::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
  // LQ_TABELLE_LESEN is a string literal joined at compile time with its neighbours. The script's
  // output is parsed as JSON, and output that does not parse gives an empty object.
  return QJsonDocument::fromJson(
             QByteArray::fromStdString(Ausgabe(python + " '" LQ_TABELLE_LESEN "' '" + datei + "'")))
      .object();
}

QString ZelleXlsx(const QJsonObject& mappe, int blatt, int zeile, int spalte) {
  // Looks up sheets[blatt].rows[zeile][spalte], a pair of type and value.
  const QJsonValue v =
      mappe["sheets"].toArray()[blatt].toObject()["rows"].toArray()[zeile].toArray()[spalte];
  // A null cell gives an empty string.
  if (v.isNull()) return {};
  const QJsonArray a = v.toArray();
  // Numbers ("n") go through QString::number, so 63.0 reads "n:63"; strings keep their text, as in
  // "s:carla".
  return a[0].toString() + ":" + (a[0].toString() == "n" ? QString::number(a[1].toDouble()) : a[1].toString());
}

void Aufgaben(const std::vector<std::string>& zeilen) {
  taskfile::Options o;
  o.type = 1;  // text tasks
  // Written under the task name the settings in SetUp point to.
  test::SchreibeAufgabendatei("Erdkunde.auf", zeilen, o);
}

// Rows: name, aR, Pkte, task points...; header tasks 1..n from task-file rows 1..n.
void Ergebnisse(const std::string& datei, int aufgaben, const std::vector<std::vector<std::string>>& zeilen) {
  test::SchreibeErgebnisse(datei, zeilen, aufgaben);
}

// SetUp stores class 7a with the task file Erdkunde.auf of three text tasks, plus a results file
// in which three students have results and dora has none.
class Ausgaben : public ::testing::Test {
 protected:
  TempDir dir;
  platform::FakePlatform fake;

  void SetUp() override {
    Einstellungen ini;
    ini.Lehrerkennwort = "geheim";
    ini.NamenDatei = "7a";
    ini.AufgabenName = "Erdkunde";
    ini.ZeitProAufgabe = 30;
    ASSERT_TRUE(WriteIni(ini, fake.dialogs));
    test::TempDir::Write("7a.txt", "Klasse 7a\r\nanna\r\n");
    Aufgaben({"Hauptstadt von Österreich = Wien", "Größte einstellige Zahl = 9", "Farbe des Himmels = blau"});
    // File order anna, bernd, carla, dora; by points carla, anna, bernd, dora.
    Ergebnisse("7aErdkunde.erg", 3,
               {{"anna", "2", "00054", "28", "25", "1"},
                {"bernd", "1", "00020", "20", "0", "0"},
                {"carla", "3", "00063", "30", "30", "3"},
                {"dora", "-", "-"}});
  }

  std::unique_ptr<test::LehrerFenster> Start() {
    auto w = std::make_unique<test::LehrerFenster>();
    w->show();
    QTest::keyClicks(w->EKennwort, "geheim");
    // Logs in with the password from SetUp.
    QTest::keyClick(w->EKennwort, Qt::Key_Return);
    return w;
  }
  static void ErgebnisseZeigen(test::LehrerFenster& w) {
    w.PageControl->setCurrentWidget(w.TabSheetEinstellungen);
    // Going to another page first makes the switch to the results page a real page change even
    // when it was already shown.
    w.PageControl->setCurrentWidget(w.TabSheetErgebnis);
  }
  static AuswertungSeite* AuswertungZeigen(test::LehrerFenster& w) {
    auto* s = w.C<AuswertungSeite>("TabSheetAuswertung");
    w.PageControl->setCurrentWidget(s);
    // Gives the page 50 ms to load the results and draw its charts.
    QTest::qWait(50);
    return s;
  }
};

TEST_F(Ausgaben, AuswertungPageShowsTasksClassAndCharts) {
  auto w = Start();
  AuswertungSeite* s = AuswertungZeigen(*w);
  EXPECT_EQ(w->PageControl->tabText(w->PageControl->indexOf(s)), "Auswertung");
  EXPECT_EQ(w->C<QLabel>("LAuswertungDatei")->text(), "7aErdkunde.erg");

  auto* t = w->C<QTableWidget>("TabelleAufgaben");
  ASSERT_EQ(t->rowCount(), 3);
  // Task text as the student saw it; averages in German form; task 3 hardest.
  EXPECT_EQ(t->item(0, 2)->text(), QString::fromUtf8("Hauptstadt von Österreich"));
  EXPECT_EQ(t->item(1, 2)->text(), QString::fromUtf8("Größte einstellige Zahl"));
  EXPECT_EQ(t->item(0, 3)->text(), "3");     // with points
  // Task 2 has points from anna and carla only.
  EXPECT_EQ(t->item(1, 3)->text(), "2");
  EXPECT_EQ(t->item(0, 5)->text(), "26,0");  // (28 + 20 + 30) / 3
  // Task 3: (1 + 0 + 3) / 3 = 1.33, shown as "1,3".
  EXPECT_EQ(t->item(2, 5)->text(), "1,3");
  EXPECT_EQ(t->item(2, 6)->text(), "4 %");
  EXPECT_EQ(t->item(2, 7)->text(), "ja");
  EXPECT_EQ(t->item(0, 7)->text(), "");
  // Task 3 is marked as hard ("ja"), and only its row is tinted.
  EXPECT_EQ(t->item(2, 2)->background().color(), QColor(255, 216, 168));
  EXPECT_EQ(t->item(0, 2)->background().style(), Qt::NoBrush);

  const QString klasse = w->C<QLabel>("LKlasse")->text();
  EXPECT_TRUE(klasse.contains(QString::fromUtf8("Schüler mit Ergebnis:&nbsp;</td><td nowrap align=\"right\"><b>3</b>")))
      << klasse.toStdString();
  // (54 + 20 + 63) / 3 = 45.67, shown as "45,7"; dora, with no result, is not counted.
  EXPECT_TRUE(klasse.contains(QString::fromUtf8("Durchschnitt Gesamtpunkte:&nbsp;</td><td nowrap align=\"right\"><b>45,7</b>")));

  // Bars: task 3 in the warning colour, the others in the normal one.
  QChart* balken = w->C<QChartView>("DiagrammAufgaben")->chart();
  ASSERT_EQ(balken->series().size(), 1);
  auto* stapel = qobject_cast<QStackedBarSeries*>(balken->series()[0]);
  ASSERT_TRUE(stapel);
  ASSERT_EQ(stapel->count(), 2);
  QBarSet* normal = stapel->barSets()[0];
  QBarSet* schwer = stapel->barSets()[1];
  EXPECT_EQ(schwer->label(), "schwer");
  EXPECT_EQ(schwer->color(), QColor(230, 115, 0));
  EXPECT_NE(normal->color(), schwer->color());
  // Task 1's average appears in the normal set, while task 3's appears in the hard set and is 0 in
  // the normal one.
  EXPECT_DOUBLE_EQ(normal->at(0), 26.0);
  EXPECT_DOUBLE_EQ(normal->at(2), 0.0);
  EXPECT_NEAR(schwer->at(2), 4.0 / 3, 1e-9);
  // Histogram: the three totals, 0..90 in steps of 10.
  QChart* verteilung = w->C<QChartView>("DiagrammVerteilung")->chart();
  ASSERT_EQ(verteilung->series().size(), 1);
  QBarSet* anzahl = qobject_cast<QBarSeries*>(verteilung->series()[0])->barSets()[0];
  double summe = 0;
  for (int i = 0; i < anzahl->count(); ++i) summe += anzahl->at(i);
  // The bins hold exactly the three students with a result.
  EXPECT_EQ(summe, 3);
  EXPECT_EQ(anzahl->at(2), 1);  // bernd, 20..29
  test::SaveScreen(*w->fenster, "auswertung");

  // A student finishing while the page is shown changes the figures.
  Ergebnisse("7aErdkunde.erg", 3,
             {{"anna", "2", "00054", "28", "25", "1"},
              {"bernd", "1", "00020", "20", "0", "0"},
              {"carla", "3", "00063", "30", "30", "3"},
              {"dora", "3", "00090", "30", "30", "30"}});
  QElapsedTimer uhr;
  uhr.start();
  while (s->Werte().schuelerMitErgebnis != 4 && uhr.elapsed() < 2000) QTest::qWait(20);
  EXPECT_EQ(s->Werte().schuelerMitErgebnis, 4);
  EXPECT_LE(uhr.elapsed(), 1500);
  // Task 3: (1 + 0 + 3 + 30) / 4 = 8.5, shown as "8,5".
  EXPECT_EQ(t->item(2, 5)->text(), "8,5");
}

// Forty tasks: every fifth is named on the axis instead of a crowd of labels,
// and tasks the task file no longer has are named by their row.
TEST_F(Ausgaben, ManyTasksKeepTheChartReadable) {
  std::vector<std::vector<std::string>> zeilen;
  for (int s = 0; s < 12; ++s) {
    std::vector<std::string> z = {"S" + std::to_string(s + 1), "1", "00100"};
    // (s*7 + j*13) % 31 spreads the points between 0 and 30 across students and tasks.
    for (int j = 0; j < 40; ++j) z.push_back(std::to_string((s * 7 + j * 13) % 31));
    zeilen.push_back(z);
  }
  Ergebnisse("7aErdkunde.erg", 40, zeilen);
  auto w = Start();
  AuswertungSeite* s = AuswertungZeigen(*w);
  ASSERT_EQ(s->Werte().aufgaben.size(), 40u);
  auto* t = w->C<QTableWidget>("TabelleAufgaben");
  // The task file has only three rows, so task 40 is named by its row.
  EXPECT_EQ(t->item(39, 2)->text(), "Zeile 40");
  QChart* balken = w->C<QChartView>("DiagrammAufgaben")->chart();
  auto* x = qobject_cast<QCategoryAxis*>(balken->axes(Qt::Horizontal).value(0));
  ASSERT_TRUE(x);
  EXPECT_EQ(x->categoriesLabels(), QStringList({"5", "10", "15", "20", "25", "30", "35", "40"}));
  test::SaveScreen(*w->fenster, "auswertung_40_aufgaben");
}

TEST_F(Ausgaben, AuswertungPageSaysWhenThereIsNothingToShow) {
  // No results file at all.
  DeleteFile("7aErdkunde.erg");
  auto w = Start();
  AuswertungZeigen(*w);
  EXPECT_EQ(w->C<QLabel>("LAuswertungHinweis")->text().toStdString(),
            "Die Ergebnis-Datei \"7aErdkunde.erg\" existiert noch nicht!");
  // With nothing to show, the charts panel is hidden and the PDF button is disabled.
  EXPECT_TRUE(w->C<QWidget>("PAuswertung")->isHidden());
  EXPECT_FALSE(w->C<QPushButton>("BAuswertungPdf")->isEnabled());

  w->PageControl->setCurrentWidget(w->TabSheetInfo);
  TempDir::Write("7aErdkunde.erg", "kein Gitter");
  // Entering the page again reloads it; a file that is no grid gives a note instead of figures.
  AuswertungZeigen(*w);
  EXPECT_TRUE(w->C<QLabel>("LAuswertungHinweis")
                  ->text()
                  .startsWith(QStringLiteral("Die Ergebnis-Datei \"7aErdkunde.erg\" kann nicht gelesen werden")));
  // Both problems are shown only on the page, not as a message box.
  EXPECT_TRUE(fake.dialogs.messages.empty()) << fake.dialogs.LastUtf8();
}

TEST_F(Ausgaben, AuswertungAsPdf) {
  auto w = Start();
  AuswertungZeigen(*w);
  fake.dialogs.fileAnswers.push_back("auswertung.pdf");
  w->C<QPushButton>("BAuswertungPdf")->click();
  ASSERT_EQ(fake.dialogs.fileDialogs.size(), 1u);
  // The proposed name is made from the results file name.
  EXPECT_EQ(fake.dialogs.fileDialogs[0].request.fileName, "Auswertung_7aErdkunde.pdf");
  EXPECT_EQ(fake.dialogs.LastUtf8(), "PDF-Datei \"auswertung.pdf\" geschrieben!");
  const std::string text = PdfText("auswertung.pdf");
  for (const char* soll : {"Auswertung 7aErdkunde.erg", "Hauptstadt von Österreich", "Durchschnitt Gesamtpunkte",
                           "Verteilung der Gesamtpunkte", "Maximum"})
    EXPECT_NE(text.find(soll), std::string::npos) << soll << "\n" << text;
  PdfSeiteAlsBild("auswertung.pdf", "auswertung_pdf_seite1");

  // An existing PDF that cannot be replaced stays as it was, and the teacher is told.
  TempDir::Write("alt.pdf", "alt");
  ::chmod("alt.pdf", 0444);
  fake.dialogs.fileAnswers.push_back("alt.pdf");
  // Overwriting is confirmed, but the read-only file cannot be written.
  fake.dialogs.answers.push_back(platform::Answer::Yes);  // overwrite?
  w->C<QPushButton>("BAuswertungPdf")->click();
  EXPECT_EQ(fake.dialogs.LastUtf8(),
            "Die PDF-Datei \"alt.pdf\" konnte nicht geschrieben werden!\n\rDie bisherige Datei ist unverändert.");
  EXPECT_EQ(TempDir::Read("alt.pdf"), "alt");
}

TEST_F(Ausgaben, ResultsTableOnPaperAndAsPdfInItsOrderOnScreen) {
  auto w = Start();
  ErgebnisseZeigen(*w);
  // Sorts by points, so the PDF must list carla, anna, bernd as the screen does.
  w->GradBtn2->click();
  fake.dialogs.fileAnswers.push_back("tabelle");  // the extension is added
  w->C<QPushButton>("BTabellePdf")->click();
  EXPECT_EQ(fake.dialogs.LastUtf8(), "PDF-Datei \"tabelle.pdf\" geschrieben!");
  std::string text = PdfText("tabelle.pdf");
  EXPECT_NE(text.find("Ergebnis-Tabelle 7aErdkunde.erg"), std::string::npos) << text;
  const auto carla = text.find("carla"), anna = text.find("anna"), bernd = text.find("bernd");
  ASSERT_NE(carla, std::string::npos) << text;
  EXPECT_LT(carla, anna);
  EXPECT_LT(anna, bernd);
  // Pkte appear as stored, with leading zeros.
  EXPECT_NE(text.find("00063"), std::string::npos);
  PdfSeiteAlsBild("tabelle.pdf", "tabelle_pdf_seite1");

  // A full-width table is printed in blocks of task columns, through the
  // same path the print dialog's printer takes.
  std::vector<std::string> zeile = {"emil", "5", "00500"};
  // One student with kMaxTasks task columns, points cycling 0 to 9.
  for (int j = 0; j < rf::kMaxTasks; ++j) zeile.push_back(std::to_string(j % 10));
  Ergebnisse("breit.erg", rf::kMaxTasks, {zeile});
  TCryptStringGrid g;
  rf::ConfigureTable(g);
  g.Filename = "breit.erg";
  g.LoadFromFile();
  Druckstueck d = ErgebnisDruck(g, "breit.erg");
  QPrinter drucker(QPrinter::HighResolution);
  drucker.setOutputFormat(QPrinter::PdfFormat);
  drucker.setOutputFileName(QString::fromStdString(dir.File("breit.pdf")));
  // Drucken gets a PDF printer directly instead of the one from the dialog, writing into the
  // temporary folder.
  ASSERT_TRUE(Drucken(d, drucker));
  text = PdfText("breit.pdf");
  // The headings of the first and last column blocks are checked.
  EXPECT_NE(text.find("Aufgaben-Spalten 1 bis 20"), std::string::npos) << text;
  EXPECT_NE(text.find("Aufgaben-Spalten 81 bis 100"), std::string::npos) << text;
  // A table this wide is printed in landscape.
  EXPECT_EQ(drucker.pageLayout().orientation(), QPageLayout::Landscape);
}

// "Drucken..." opens Qt's print dialog in German over the window; cancelling
// prints nothing.
TEST_F(Ausgaben, PrintButtonsOpenTheGermanPrintDialog) {
  auto w = Start();
  ErgebnisseZeigen(*w);
  for (const char* knopf : {"BTabelleDrucken", "BAuswertungDrucken"}) {
    SCOPED_TRACE(knopf);
    // The Auswertung button sits on its own page, which is shown first.
    if (std::string(knopf) == "BAuswertungDrucken") AuswertungZeigen(*w);
    QString titel;
    QStringList knoepfe;
    // The dialog is modal and blocks click() below. A timer 300 ms later reads its title and
    // buttons, saves its picture and rejects it; if no modal widget is up yet, nothing is read and
    // the checks fail.
    QTimer::singleShot(300, [&] {
      QWidget* dlg = QApplication::activeModalWidget();
      if (!dlg) return;
      titel = dlg->windowTitle();
      for (auto* b : dlg->findChildren<QPushButton*>()) knoepfe << b->text();
      test::SaveScreen(*dlg, QStringLiteral("druckdialog"));
      if (auto* d = qobject_cast<QDialog*>(dlg)) d->reject();
    });
    w->C<QPushButton>(knopf)->click();
    EXPECT_EQ(titel, "Drucken");
    EXPECT_TRUE(knoepfe.contains(QStringLiteral("Abbrechen"))) << knoepfe.join("|").toStdString();
  }
  // Cancelling either dialog raised no message.
  EXPECT_TRUE(fake.dialogs.messages.empty()) << fake.dialogs.LastUtf8();
}

TEST_F(Ausgaben, XlsxButtonWritesNumbersInTheTableOrderAndKeepsAFileItCannotReplace) {
  auto w = Start();
  ErgebnisseZeigen(*w);
  auto* knopf = w->C<QPushButton>("BXlsxSave");
  EXPECT_EQ(knopf->text(), "Als Excel-Datei (.xlsx) speichern");
  // The button sits next to the classic Excel button.
  EXPECT_EQ(knopf->parentWidget(), w->BExcelSave->parentWidget());
  // Sorts by points so the sheet's row order can be checked against the screen.
  w->GradBtn2->click();
  knopf->click();
  EXPECT_EQ(fake.dialogs.LastUtf8(), "Excel-Datei \"7aErdkunde.xlsx\" geschrieben!");
  const QJsonObject mappe = XlsxLesen("7aErdkunde.xlsx");
  // Row 0 is the header. Row 1 is carla, whose Pkte are written as a number, and row 4 is dora,
  // whose "-" is written as text.
  EXPECT_EQ(ZelleXlsx(mappe, 0, 1, 0), "s:carla");
  EXPECT_EQ(ZelleXlsx(mappe, 0, 1, 2), "n:63");
  EXPECT_EQ(ZelleXlsx(mappe, 0, 2, 0), "s:anna");
  EXPECT_EQ(ZelleXlsx(mappe, 0, 4, 2), "s:-");
  // The second sheet holds the Auswertung, with the task texts in column 2.
  EXPECT_EQ(mappe["sheets"].toArray()[1].toObject()["name"].toString(), "Auswertung");
  EXPECT_EQ(ZelleXlsx(mappe, 1, 1, 2), QString::fromUtf8("s:Hauptstadt von Österreich"));
  EXPECT_FALSE(std::filesystem::exists("7aErdkunde.xls"));  // the classic export is its own button

  TempDir::Write("7aErdkunde.xlsx", "alt");
  ::chmod("7aErdkunde.xlsx", 0444);
  knopf->click();
  EXPECT_EQ(fake.dialogs.LastUtf8(), "Die Excel-Datei \"7aErdkunde.xlsx\" konnte nicht geschrieben werden!\n\r"
                                     "Die bisherige Datei ist unverändert.");
  EXPECT_EQ(fake.dialogs.messages.back().kind, platform::MsgKind::Error);
  EXPECT_EQ(TempDir::Read("7aErdkunde.xlsx"), "alt");
}

// The charts and printing come from a module loaded when first needed; one
// that is missing or damaged is named in German.
TEST(Zusatzmodul, LoadsAndNamesWhatIsMissing) {
  QString fehler;
  // The module must load in the test build; if it does not, its German message is printed.
  EXPECT_NE(zusatz::Modul(&fehler), nullptr) << fehler.toStdString();
  test::TempDir dir;
  // A file with text instead of a library, to be refused as damaged.
  test::TempDir::Write("kaputt.so", "keine Programmdatei");
  const QString kaputt = QDir::current().absoluteFilePath(QStringLiteral("kaputt.so"));
  const struct {
    QStringList orte;
    const char* anfang;
  } faelle[] = {
      {{QStringLiteral("/gibt/es/nicht/liblq_lehrerzusatz.so")}, "Die Programmdatei liblq_lehrerzusatz.so ist nicht installiert."},
      {{kaputt}, "Die Programmdatei "},
  };
  for (const auto& f : faelle) {
    fehler.clear();
    // A missing path and the damaged file both give nullptr and a message with the expected
    // beginning.
    EXPECT_EQ(zusatz::Laden(f.orte, &fehler), nullptr);
    EXPECT_TRUE(fehler.startsWith(QString::fromUtf8(f.anfang))) << fehler.toStdString();
  }
  // After the loop, fehler holds the damaged file's message, which also says it cannot be loaded.
  EXPECT_TRUE(fehler.contains(QStringLiteral("kann nicht geladen werden"))) << fehler.toStdString();
}

}  // namespace
}  // namespace lq
