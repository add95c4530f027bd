// Help windows on task files and settings, and the "Info" page: titles,
// captions, every text block as displayed, highlights, the page chosen per
// task type, hide-on-close, non-modality, and screenshots to look at.
#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QToolButton>
#include <QVBoxLayout>
#include <map>
#include <memory>

#include "common/Text.h"
#include "platform/fake/ScriptedDialogs.h"
#include "teacher/AufgHilfe.h"
#include "teacher/EinstHilfe.h"
#include "teacher/HelpText.h"
#include "widgets/HeadLabel.h"

namespace lq {
namespace {

// Turns a UTF-8 literal of this file into a QString for comparison.
QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// The text a label shows, without its markup.
QString Angezeigt(const QLabel* l) {
  // Plain-text labels are returned as stored. Any other format is parsed as HTML, so the tags drop
  // out, with the label's font as the default so that sizes resolve as they do in the label.
  if (l->textFormat() == Qt::PlainText) return l->text();
  QTextDocument doc;
  doc.setDefaultFont(l->font());
  doc.setHtml(l->text());
  return doc.toPlainText();
}

// Runs of text in the label and their colours (foreground, background).
struct Lauf {
  QString text;
  // This is an invalid QColor where no brush is set, so an unset colour never equals a real one.
  QColor vorne;
  QColor hinten;
  // True from QFont::Bold weight upward.
  bool fett;
};
// Visits every block of the parsed HTML and each fragment in it, in text order. A fragment is a
// maximal stretch of one character format, so a highlighted phrase comes back whole.
std::vector<Lauf> Laeufe(const QLabel* l) {
  QTextDocument doc;
  doc.setHtml(l->text());
  std::vector<Lauf> r;
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextFragment f = it.fragment();
      const QTextCharFormat cf = f.charFormat();
      r.push_back({f.text(), cf.foreground().style() == Qt::NoBrush ? QColor() : cf.foreground().color(),
                   cf.background().style() == Qt::NoBrush ? QColor() : cf.background().color(),
                   cf.fontWeight() >= QFont::Bold});
    }
  return r;
}

// The exact text (joined runs) that carries the given colour or weight.
QStringList Hervorgehoben(const QLabel* l, const std::function<bool(const Lauf&)>& pred) {
  QStringList r;
  // Qt keeps a line break inside a block as QChar::LineSeparator; it is turned into '\n' so
  // expectations can use ordinary newlines.
  for (const Lauf& x : Laeufe(l))
    if (pred(x)) r << QString(x.text).replace(QChar::LineSeparator, QLatin1Char('\n'));
  return r;
}

const std::map<std::string, const char*> kErwartet = {
    {"A1",
     "Die Aufgaben, die die Schüler zu bearbeiten haben, werden aus der\n"
     "sogenannten Aufgaben-Datei gelesen, die nur vom Lehrer verändert\n"
     "werden kann.\n"
     "\n"
     "Der Name der aktuellen Aufgaben-Datei wird rot angezeigt.\n"
     "\n"
     "Mit dem Knopf  Neu  kann eine neue Aufgaben-Datei angelegt werden.\n"
     "\n"
     "Mit dem Knopf  Öffnen... kann eine bestehende Aufgaben-Datei zur ak-\n"
     "tuellen Aufgaben-Datei gemacht und die Aufgaben verändert werden.\n"
     "Die Datei muss sich im gleichen Ordner wie das Programm befinden!\n"
     "\n"
     "\n"
     "Falls Sie aus bestehenden Daten Aufgaben erstellen wollen oder lieber\n"
     "einen Text-Editor zum Bearbeiten verwenden, können Sie mit dem\n"
     "Knopf .TXT-Dateien lesen  Text-Dateien einlesen. Löschen Sie diese\n"
     "aber vor der Benutzung wieder, da Text-Dateien auch von Ihren Schü-\n"
     "lern gelesen werden können. Die Aufgaben-Dateien sind dagegen\n"
     "kryptifiziert (verschlüsselt) gespeichert.\n"
     "\n"
     "Vergessen Sie bitte nicht, Ihre Änderungen an einer Aufgaben-Datei zu\n"
     "Speichern... Dabei kann auch der Dateiname verändert werden.\n"
     "\n"
     "Es gibt zwei verschiedene Aufgabentypen: Rechenausdrücke und\n"
     "Aufgaben, die aus reinem Text bestehen. Wählen Sie bitte den Typ\n"
     "aus, der für alle Aufgaben einer Aufgaben-Datei gilt. Über die Syntax\n"
     "der Aufgaben informieren die beiden anderen Registerkarten (oben).\n"
     "\n"
     "Mit der Auswahlbox unten links können Sie einstellen, ob die einzelnen\n"
     "Aufgaben den Schülern in zufälliger Reihenfolge gestellt werden, oder\n"
     "ob die Aufgaben in der Reihenfolge erscheinen, in der sie in der\n"
     "Aufgaben-Datei stehen."},
    {"B1",
     "Es gibt zwei Arten von Rechenausdrücken:"},
    {"B2",
     "1. Konstante Rechenausdrücke"},
    {"B3",
     "Geben Sie einen beliebigen Rechenasudruck aus natürlichen Zahlen,\n"
     "Klammern und den vier Grundrechenzeichen ein. Als Multiplikations-\n"
     "zeichen verwenden Sie bitte *, als Divisionszeichen sind : und / erlaubt.\n"
     "Beispiel:"},
    {"B4",
     "(14*3-63:7)*5-(199-87)"},
    {"B5",
     "2. Rechenausdrücke mit zufälligen Zahlen"},
    {"B6",
     "Es besteht auch die Möglichkeit, Aufgaben mit lauter  Zufallszahlen\n"
     "generieren zu lassen. Eine solche Aufgabenzeile muss mit dem Aus-\n"
     "druck #<Anzahl> gefolgt von einer Leerstelle beginnen, wobei\n"
     "<Anzahl> angibt, wie viele solcher Aufgaben erzeugt werden sollen.\n"
     "Für jede Zahl in der Aufgabe muss ein Ausdruck der Form\n"
     "[<von>..<bis>] eingegeben werden, der das Intervall für den Zufalls-\n"
     "generator festlegt.\n"
     "Beispiel: Drei Aufgaben zur Punkt- vor Strichrechnung:"},
    {"B8",
     "#3 [50..100]+[2..10]*[11..20]-[10..50]"},
    {"B9",
     "Bei Divisionsaufgaben wird nicht der Dividend festgelegt, sondern der\n"
     "Divisor und das Ergebnis. Die Syntax lautet hierbei\n"
     ":[<vonDivisor>..<bisDivisor>]=[<vonErgebnis>..<bisErgebnis>]\n"
     "Beispiel: Die Zeile"},
    {"B11",
     "#5 [2..9]*[21..29]-:[11..20]=[2..11]"},
    {"B12",
     "liefert 5 Aufgaben, z.B. den Rechenausdruck 3*29-162:18 ."},
    {"B13",
     "In der mittleren Auswahlbox können Sie festlegen, ob dabei negative\n"
     "Ergebnisse erlaubt sind.\n"
     "Beachten Sie, dass es insgesamt nicht mehr als 100 Aufgaben sind!"},
    {"C1",
     "Die Syntax für eine Aufgabe aus reinem Text lautet:\n"
     "<Frage>=<Antwort>   (in einer Zeile!)"},
    {"C3",
     "Dabei gibt es zwei Arten von Antworten:"},
    {"C4",
     "1. Komplette Antwort muss eingegeben werden"},
    {"C5",
     "Beispiel: Abfragen von Englisch-Vokabeln:"},
    {"C6",
     "Haus=house\n"
     "Fahrradsattel=bicycle seat"},
    {"C7",
     "2. Ein Teil der Antwort soll vorgegeben werden"},
    {"C8",
     "Bei der Antwort muss der Teil mit eckigen Klammern eingeklammert\n"
     "sein, der vom Schüler einzugeben ist. Die Syntax ist also:\n"
     "<Frage>=<1. Teil>[<Lösung>]<3. Teil>"},
    {"C8b",
     "Genau an der Stelle von [<Lösung>] erscheint dann das Eingabefeld.\n"
     "Beispiel:"},
    {"C9",
     "hören=to [hear]\n"
     "Die Unterarmknochen?=Elle und [Speiche]"},
    {"C10",
     "Es können auch mehrere Lösungen zugelassen werden:"},
    {"C11",
     "Durch Eingabe von\n"
     "<Lösung1>|<Lösung2>|<Lösung3>\n"
     "können bis zu 3 unterschiedliche Lösungen erlaubt werden. Beispiel:"},
    {"C12",
     "Haus=house|home|domicile\n"
     "hören=to [hear|listen]"},
    {"C13",
     "Mit der mittleren Auswahlbox können Sie einstellen, ob bei der Über-\n"
     "prüfung der Antworten auf Groß- und Kleinschreibung geachtet wird\n"
     "oder nicht."},
    {"E1",
     "Die hier vorgenommenen Einstellungen gelten nur für den aktuellen Ordner. Beachten Sie bitte, dass\n"
     "sich das Lehrer- und das Schüler-Programm, die zu verwendenden Aufgaben-Dateien, eventuell die\n"
     "Namen-Datei und die Datei \"Lernquelle.ini\" im aktuellen Ordner befinden!\n"
     "\n"
     "Falls Sie mehrere Aufgaben-Dateien gleichzeitig zur Verfügung stellen wollen (z.B. Kopfrechnen für\n"
     "Mathematik und Vokabeln für das Fach Englisch), sollten Sie dafür separate Ordner anlegen, in de-\n"
     "nen sich alle Dateien befinden. Am besten erstellen Sie auf dem Desktop je eine Verknüpfung zum\n"
     "Schüler-Programm Lernquelle."},
    {"E2",
     "Ändern des Lehrerkennwortes"},
    {"E3",
     "Das Lehrerkennwort wird zum Starten des Lehrer-Programmes benötigt. Außerdem wird das Lehrer-\n"
     "kennwort verlangt, wenn einem Schüler die nochmalige Durchführung des Programms erlaubt wer-\n"
     "den soll. Um Tippfehler auszuschließen, muss das neue Kennwort im zweiten Eingabefeld noch ein\n"
     "Mal eingegeben werden. Bei den Kennwörtern ist auf korrekte Groß- und Kleinschreibung zu achten!"},
    {"E4",
     "Festlegen der Auswahl der Schülernamen"},
    {"E5",
     "Für eine normale Lernquellesklasse ist es sinnvoll, die Schülernamen aus einer sogenannten Namen-\n"
     "Datei zu lesen. Die Schüler müssen ihren eigenen Namen dann nur aus einer Liste auswählen. Die\n"
     "Namen-Datei muss eine Text-Datei sein, die mit einem beliebigen Editor erstellt werden kann. Die\n"
     "erste Zeile der Namen-Datei enthält die Überschrift, die im Schüler-Programm erscheint.\n"
     "Bei Bedarf (z.B. um alle Schüler zu testen) kann jedem Schüler nur eine einmalige Programm-Durch-\n"
     "führung erlaubt werden. Mit dem Lehrerkennwort kann ein einzelner Schüler trotzdem frei geschaltet\n"
     "werden.\n"
     "Im sogenannten Gewinnspiel-Modus muss jeder Benutzer am Anfang seinen Namen eingeben. Dies\n"
     "kann zur Durchführung eines Gewinnspieles (z.B. am Tag der offenen Tür) oder einfach nur zum\n"
     "freien Üben verwendet werden."},
    {"E6",
     "Sonstige Einstellungen"},
    {"E7",
     "Für jede Aufgabe steht eine gewisse Zeitdauer zur Verfügung. Die Punkte, die ein Schüler für eine\n"
     "Aufgabe erhält, ist die restliche Zeit in Sekunden. Bei einer falschen Antwort erhöht sich das\n"
     "Zeitkonto um die sogenannte Strafzeit.\n"
     "Die maximale Gesamtpunktzahl  ist also das Produkt aus der Anzahl der Aufgaben und der erlaubten\n"
     "Zeit. Diese ist aber nicht zu erreichen, da für jede Aufgabe mindestens eine Sekunde benötigt wird.\n"
     "Außerdem kann eingestellt werden, ob die Ereignisse \"richtig\", \"falsch\" oder \"Zeit abgelaufen\"\n"
     "durch bestimmte Sounds unterstrichen werden sollen."},
    {"I1",
     "Idee und Sinn des Programms LERNQUELLE"},
    {"I2",
     "Bei vielen Lernquelles-Klassen wird den Schülern bereits ein PC zu Verfügung gestellt. Das Prob-\n"
     "lem bei der Verwendung handelsüblicher Übungsprogramme ist aber die fehlende einfache Kont-\n"
     "rolle durch den Lehrer. Das Programm LERNQUELLE besteht daher aus zwei eigenständigen Programmen:"},
    {"I3",
     "1. Das Lehrer-Programm:"},
    {"I4",
     "Hier legt der Lehrer fest, welche Aufgaben die Schüler zu bearbeiten ha-\n"
     "ben. Es können konkrete Rechenausdrücke eingegeben oder Rechen-\n"
     "ausdrücke mit Zufallszahlen definiert werden. Außerdem können Fragen\n"
     "und Antworten aus reinem Text erstellt werden.\n"
     "Außerdem werden hier sämtliche Einstellungen für das Schülerprogramm\n"
     "(z.B. die maximal erlaubte Zeit pro Aufgabe) vorgenommen.\n"
     "Desweiteren können hier alle Schüler-Ergebnisse (sowohl die Gesamt-\n"
     "punkte als auch die Punkte jeder einzelnen Aufgabe) abgerufen werden."},
    {"I5",
     "2. Das Schüler-Programm:"},
    {"I6",
     "Zu Beginn muss der Schüler seinen Namen eingeben oder aus einer vor-\n"
     "gegebenen Namensliste auswählen. Das Programm kann bei Bedarf so\n"
     "eingestellt werden, dass jedem Schüler nur eine Programmdurchführung\n"
     "erlaubt wird.\n"
     "Beim Beenden des Schüler-Programms werden die Ergebnisse (Punkte)\n"
     "in eine Ergebnis-Datei geschrieben, die nur mit dem Lehrer-Programm ge-\n"
     "lesen werden kann."},
};

// Each test gets newly built help windows, so a page chosen or a window hidden in one test does
// not carry into the next.
class HilfeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    aufg = std::make_unique<TAufgHilfeBox>();
    einst = std::make_unique<TEinstHilfeBox>();
  }
  void TearDown() override {
    aufg.reset();
    einst.reset();
  }
  // findChild searches all descendants by object name and returns null when none matches, which
  // the callers assert against.
  QLabel* Block(QWidget* w, const char* nr) { return w->findChild<QLabel*>(QString::fromLatin1(nr)); }

  std::unique_ptr<TAufgHilfeBox> aufg;
  std::unique_ptr<TEinstHilfeBox> einst;
};

TEST_F(HilfeTest, TitlesCaptionsAndFrame) {
  EXPECT_EQ(aufg->windowTitle(), U("  Info über Aufgaben-Dateien"));
  EXPECT_EQ(einst->windowTitle(), U("  Info über Einstellungen für das Programm LERNQUELLE"));
  // The three tabs must be the three named pages in this order, because later tests select pages
  // by index.
  ASSERT_EQ(aufg->PageControl1->count(), 3);
  EXPECT_EQ(aufg->PageControl1->tabText(0), U("     Allgemein     "));
  EXPECT_EQ(aufg->PageControl1->tabText(1), U("   Rechenausdrücke   "));
  EXPECT_EQ(aufg->PageControl1->tabText(2), U("  Aufgaben aus reinem Text  "));
  EXPECT_EQ(aufg->PageControl1->widget(0), aufg->TabSheet1);
  EXPECT_EQ(aufg->PageControl1->widget(1), aufg->TabSheet2);
  EXPECT_EQ(aufg->PageControl1->widget(2), aufg->TabSheet3);
  EXPECT_EQ(aufg->LWichtig->text(), U("WICHTIG: Ein Syntax-Check wird erst im\nSchülerprogramm durchgeführt!"));
  EXPECT_TRUE(aufg->LWichtig->font().bold());
  EXPECT_EQ(aufg->LWichtig->palette().color(QPalette::WindowText), QColor(255, 255, 0));

  for (QWidget* w : std::initializer_list<QWidget*>{aufg.get(), einst.get()}) {
    SCOPED_TRACE(w->objectName().toStdString());
    auto* b = w->findChild<QPushButton*>(QStringLiteral("BSchliessen"));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->text(), U("Schließen"));
    const Qt::WindowFlags f = w->windowFlags();
    EXPECT_TRUE(f & Qt::Window);
    EXPECT_TRUE(f & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(f & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(f & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(f & Qt::WindowContextHelpButtonHint);
    // A non-modal window leaves the rest of the program usable while help is open; the
    // activeModalWidget check below confirms that nothing modal is up.
    EXPECT_EQ(w->windowModality(), Qt::NonModal);
    // Closing a help window must not end the application, even as the last window, and must not
    // delete it, because the same object is shown again later.
    EXPECT_FALSE(w->testAttribute(Qt::WA_QuitOnClose));
    EXPECT_FALSE(w->testAttribute(Qt::WA_DeleteOnClose));
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    // Fixed size frame.
    EXPECT_EQ(w->minimumSize(), w->maximumSize());
    // Equal minimum and maximum sizes fix the size, and the shown size must be that size.
    EXPECT_EQ(w->size(), w->minimumSize());
    // Centred on the desktop when it fits there.
    const QRect desk = w->screen()->availableGeometry();
    // Centring is checked per axis, and only when the frame fits the available area, within 2
    // pixels for rounding. A frame taller than the desktop only has to keep its top on screen.
    if (w->frameGeometry().width() <= desk.width()) {
      EXPECT_NEAR(w->frameGeometry().center().x(), desk.center().x(), 2);
    }
    if (w->frameGeometry().height() <= desk.height()) {
      EXPECT_NEAR(w->frameGeometry().center().y(), desk.center().y(), 2);
    } else {
      EXPECT_GE(w->frameGeometry().top(), desk.top());  // title bar stays reachable
    }
    // Non-modal: nothing blocks the rest of the program.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // The window is hidden again, so the second window is shown and checked without the first
    // still open.
    w->hide();
  }
}

// Every A, B, C and E block is compared with its displayed plain text. A block missing from its
// window fails before its text is read.
TEST_F(HilfeTest, EveryTextBlockAsDisplayed) {
  std::map<std::string, QWidget*> fenster;
  for (const auto& [nr, text] : kErwartet) {
    if (nr[0] == 'I') continue;  // the Info page has its own test
    SCOPED_TRACE(nr);
    // E blocks are looked up in the settings help, all others in the task help.
    QWidget* in = nr[0] == 'E' ? static_cast<QWidget*>(einst.get()) : aufg.get();
    QLabel* l = Block(in, nr.c_str());
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(Angezeigt(l).toStdString(), std::string(text));
    EXPECT_EQ(l->textInteractionFlags(), Qt::NoTextInteraction);  // read-only, not even editable by selection
  }
  // Each block sits on its page.
  EXPECT_NE(aufg->TabSheet1->findChild<QLabel*>(QStringLiteral("A1")), nullptr);
  // findChild on a page sees only that page's descendants, so these checks tie a block to one page
  // and keep C1 off the arithmetic page.
  EXPECT_NE(aufg->TabSheet2->findChild<QLabel*>(QStringLiteral("B13")), nullptr);
  EXPECT_NE(aufg->TabSheet3->findChild<QLabel*>(QStringLiteral("C13")), nullptr);
  EXPECT_EQ(aufg->TabSheet2->findChild<QLabel*>(QStringLiteral("C1")), nullptr);
  // The two rules of the text page: after C9 and after C12.
  auto* v = qobject_cast<QVBoxLayout*>(aufg->TabSheet3->layout());
  ASSERT_NE(v, nullptr);
  std::vector<QString> folge;
  // Walks the top-level items of the page layout. A nested layout stands for the last widget in
  // it, because the inner loop keeps overwriting w, and items with no widget, such as spacing, are
  // left out.
  for (int i = 0; i < v->count(); ++i) {
    QLayoutItem* it = v->itemAt(i);
    QWidget* w = it->widget();
    if (!w && it->layout())
      for (int k = 0; k < it->layout()->count(); ++k)
        if (it->layout()->itemAt(k)->widget()) w = it->layout()->itemAt(k)->widget();
    // A QFrame that is not a QLabel counts as a rule, written "--". The second cast is needed
    // because QLabel itself derives from QFrame.
    if (w) folge.push_back(qobject_cast<QFrame*>(w) && !qobject_cast<QLabel*>(w) ? QStringLiteral("--") : w->objectName());
  }
  const std::vector<QString> soll = {"C1", "C3", "C4", "C5", "C6", "C7", "C8", "C8b", "C9", "--", "C10", "C11", "C12", "--", "C13"};
  EXPECT_EQ(folge, soll);

  // Settings note: bold red, "Übernehmen" yellow.
  EXPECT_EQ(Angezeigt(einst->LNichtVergessen), U("Nicht vergessen geänderte Einstellungen zu Übernehmen !"));
  // Only the yellow run may be exactly "Übernehmen"; the loop below requires every run to be bold
  // and every other run to be red.
  const QStringList gelb = Hervorgehoben(einst->LNichtVergessen, [](const Lauf& x) { return x.vorne == QColor(255, 255, 0); });
  EXPECT_EQ(gelb, QStringList{U("Übernehmen")});
  for (const Lauf& x : Laeufe(einst->LNichtVergessen)) {
    EXPECT_TRUE(x.fett) << x.text.toStdString();
    if (x.text != U("Übernehmen")) {
      EXPECT_EQ(x.vorne, QColor(255, 0, 0)) << x.text.toStdString();
    }
  }
}

TEST_F(HilfeTest, HighlightsHeadingsAndExamples) {
  // Red foreground marks syntax patterns. The lists give the red runs in text order and are empty
  // where a block has none.
  const auto rot = [](const Lauf& x) { return x.vorne == QColor(255, 0, 0); };
  struct Fall {
    const char* nr;
    QStringList rot;
  } faelle[] = {
      {"B6", {U("#<Anzahl>"), U("[<von>..<bis>]")}},  // not the "<Anzahl>" of the fourth line
      {"B9", {U(":[<vonDivisor>..<bisDivisor>]=[<vonErgebnis>..<bisErgebnis>]")}},
      {"C1", {U("<Frage>=<Antwort>")}},
      {"C8", {U("<Frage>=<1. Teil>[<Lösung>]<3. Teil>")}},
      {"C11", {U("<Lösung1>|<Lösung2>|<Lösung3>")}},
      {"A1", {}},
      {"B3", {}},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.nr);
    QLabel* l = Block(aufg.get(), f.nr);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(Hervorgehoben(l, rot), f.rot);
  }

  QLabel* a1 = Block(aufg.get(), "A1");
  // White background marks button names. The runs are trimmed because the blanks around a name may
  // fall inside or outside the highlighted run.
  QStringList boxen = Hervorgehoben(a1, [](const Lauf& x) { return x.hinten == QColor(255, 255, 255); });
  for (QString& s : boxen) s = s.trimmed();
  EXPECT_EQ(boxen, (QStringList{U("Neu"), U("Öffnen..."), U(".TXT-Dateien lesen"), U("Speichern...")}));
  // Only one sentence of A1 may be bold.
  EXPECT_EQ(Hervorgehoben(a1, [](const Lauf& x) { return x.fett; }),
            QStringList{U("Die Datei muss sich im gleichen Ordner wie das Programm befinden!")});

  // The example expression of B12 is set smaller than the rest.
  QLabel* b12 = Block(aufg.get(), "B12");
  // Only the first block is searched. The fragment whose text is exactly the example sets klein,
  // and any other fragment sets normal, the last such fragment winning.
  QTextDocument doc;
  doc.setDefaultFont(b12->font());
  doc.setHtml(b12->text());
  qreal klein = 0, normal = 0;
  for (auto it = doc.begin().begin(); !it.atEnd(); ++it) {
    const QTextFragment fr = it.fragment();
    const qreal pt = fr.charFormat().font().pointSizeF();
    (fr.text() == QStringLiteral("3*29-162:18") ? klein : normal) = pt;
  }
  // klein above 0 shows that the example fragment was found with a point size, and it must be
  // smaller than the text around it.
  EXPECT_GT(klein, 0);
  EXPECT_LT(klein, normal);

  // Headings are bold through the label's own font, not through markup.
  for (const char* nr : {"B2", "B5", "C4", "C7", "C10", "E2", "E4", "E6"}) {
    QWidget* in = nr[0] == 'E' ? static_cast<QWidget*>(einst.get()) : aufg.get();
    QLabel* l = Block(in, nr);
    ASSERT_NE(l, nullptr) << nr;
    EXPECT_TRUE(l->font().bold()) << nr;
  }
  for (const char* nr : {"B4", "B8", "B11", "C6", "C9", "C12"}) {
    QLabel* l = Block(aufg.get(), nr);
    ASSERT_NE(l, nullptr) << nr;
    // Example boxes have a box frame and fill their background, so the palette's Window colour is
    // painted behind the text.
    EXPECT_EQ(l->frameShape(), QFrame::Box) << nr;
    EXPECT_TRUE(l->autoFillBackground()) << nr;
    EXPECT_EQ(l->palette().color(QPalette::Window), QColor(201, 228, 205)) << nr;
  }
}

// The task help follows the task type it is opened with, and both the Schließen button and the
// title bar only hide it, keeping the object, its page and its place.
TEST_F(HilfeTest, PageFollowsTaskTypeAndCloseOnlyHides) {
  QPointer<TAufgHilfeBox> zeiger(aufg.get());
  // ZeigeSeite(1) opens the window on the text-task page and ZeigeSeite(0) on the arithmetic page;
  // the call also shows a hidden window.
  aufg->ZeigeSeite(1);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(aufg.get()));
  EXPECT_EQ(aufg->PageControl1->currentWidget(), aufg->TabSheet3);
  EXPECT_EQ(aufg->PageControl1->tabText(aufg->PageControl1->currentIndex()), U("  Aufgaben aus reinem Text  "));
  // Type switched while the window is still open.
  aufg->ZeigeSeite(0);
  // A second ZeigeSeite while the window is open keeps it visible and only switches the page.
  EXPECT_TRUE(aufg->isVisible());
  EXPECT_EQ(aufg->PageControl1->currentWidget(), aufg->TabSheet2);

  // The page the teacher picks stays until the "?" button sets it again.
  aufg->PageControl1->setCurrentIndex(0);
  QTest::mouseClick(aufg->BSchliessen, Qt::LeftButton);
  EXPECT_FALSE(aufg->isVisible());
  // The guard becomes null if the window is deleted, so closing must only hide it.
  ASSERT_FALSE(zeiger.isNull());
  const QPoint ort = aufg->pos();
  // Zeige shows the window again without choosing a page, keeping the tab picked by hand and the
  // earlier position.
  aufg->Zeige();
  EXPECT_TRUE(aufg->isVisible());
  EXPECT_EQ(aufg->PageControl1->currentWidget(), aufg->TabSheet1);
  EXPECT_EQ(aufg->pos(), ort);
  EXPECT_EQ(Angezeigt(Block(aufg.get(), "B4")), U("(14*3-63:7)*5-(199-87)"));

  // Closing through the title bar also only hides.
  EXPECT_TRUE(aufg->close());
  EXPECT_FALSE(aufg->isVisible());
  // close() reports success, yet the object stays, and ZeigeSeite then reopens it on the text
  // page.
  ASSERT_FALSE(zeiger.isNull());
  aufg->ZeigeSeite(1);
  EXPECT_TRUE(aufg->isVisible());
  EXPECT_EQ(aufg->PageControl1->currentWidget(), aufg->TabSheet3);

  QPointer<TEinstHilfeBox> e(einst.get());
  // The settings help has no pages. After a click on Schließen, Zeige shows the same object with
  // its texts intact.
  einst->Zeige();
  EXPECT_TRUE(einst->isVisible());
  QTest::mouseClick(einst->BSchliessen, Qt::LeftButton);
  EXPECT_FALSE(einst->isVisible());
  ASSERT_FALSE(e.isNull());
  einst->Zeige();
  EXPECT_TRUE(einst->isVisible());
  EXPECT_EQ(Angezeigt(Block(einst.get(), "E6")), U("Sonstige Einstellungen"));
}

// Nothing in a window is cut off: every label gets at least the size its
// text needs, and the tab captions are not shortened.
void ErwarteNichtsAbgeschnitten(QWidget* w) {
  // Labels not visible within w, such as those on other tab pages, are skipped, so only what is on
  // show is measured.
  for (QLabel* l : w->findChildren<QLabel*>()) {
    if (!l->isVisibleTo(w)) continue;
    EXPECT_GE(l->width(), l->sizeHint().width()) << l->objectName().toStdString();
    EXPECT_GE(l->height(), l->sizeHint().height()) << l->objectName().toStdString();
  }
  for (THeadLabel* h : w->findChildren<THeadLabel*>())
    EXPECT_EQ(h->VisibleCaption().toStdString(), h->Caption().toStdString()) << h->objectName().toStdString();
}

// Shows each window, measures every visible label against its size hint, and saves a picture of
// each task-help page and of the settings help.
TEST_F(HilfeTest, WindowsGrabbedWithoutClippedText) {
  aufg->Zeige();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(aufg.get()));
  const char* namen[] = {"hilfe_aufg_allgemein.png", "hilfe_aufg_rechenausdruecke.png", "hilfe_aufg_text.png"};
  for (int i = 0; i < 3; ++i) {
    // Each page is made current and pending events are processed, so its layout is applied before
    // label sizes are measured and the window is captured.
    aufg->PageControl1->setCurrentIndex(i);
    QApplication::processEvents();
    ErwarteNichtsAbgeschnitten(aufg->PageControl1->currentWidget());
    // The pictures go to the working directory for a person to look at; the test checks only that
    // saving works.
    EXPECT_TRUE(aufg->grab().save(QString::fromLatin1(namen[i])));
  }
  QTabBar* leiste = aufg->PageControl1->tabBar();
  // Each tab must be at least as wide as its caption's advance in the tab bar's font.
  for (int i = 0; i < 3; ++i)
    EXPECT_GE(leiste->tabRect(i).width(), leiste->fontMetrics().horizontalAdvance(leiste->tabText(i)));
  // The whole window is checked as well, which covers visible labels outside the pages.
  ErwarteNichtsAbgeschnitten(aufg.get());

  einst->Zeige();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(einst.get()));
  ErwarteNichtsAbgeschnitten(einst.get());
  EXPECT_TRUE(einst->grab().save(QStringLiteral("hilfe_einstellungen.png")));
}

// The Info page in a frame the size of the teacher window's page.
TEST(InfoSeite, TextsPictureButtonAndMessage) {
  // FakePlatform keeps the messages it is asked to show, so the button's message can be read back.
  platform::FakePlatform fake;
  QWidget seite;
  seite.setObjectName(QStringLiteral("TabSheetInfo"));
  auto* v = new QVBoxLayout(&seite);
  // With zero margins the Info page gets the frame's whole 730×450 area, the size of the teacher
  // window's page.
  v->setContentsMargins(0, 0, 0, 0);
  // BaueInfoSeite gets the fake dialogs, so the message from its picture button lands in
  // fake.dialogs.messages.
  v->addWidget(hilfe::BaueInfoSeite(fake.dialogs, &seite));
  seite.resize(730, 450);
  seite.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&seite));
  // It fits into the teacher window's page without being squeezed.
  EXPECT_LE(seite.minimumSizeHint().width(), 700);
  EXPECT_LE(seite.minimumSizeHint().height(), 420);
  // A minimum size hint of at most 700×420 leaves room inside 730×450, and the unchanged frame
  // size shows that the page did not force it larger.
  EXPECT_EQ(seite.size(), QSize(730, 450));

  // The body blocks are plain labels compared as displayed; the headings I3 and I5 are head labels
  // and are checked by caption below.
  for (const char* nr : {"I1", "I2", "I4", "I6"}) {
    auto* l = seite.findChild<QLabel*>(QString::fromLatin1(nr));
    ASSERT_NE(l, nullptr) << nr;
    EXPECT_EQ(Angezeigt(l).toStdString(), std::string(kErwartet.at(nr))) << nr;
    EXPECT_EQ(l->textInteractionFlags(), Qt::NoTextInteraction) << nr;
  }
  for (const char* nr : {"I3", "I5"}) {
    auto* h = seite.findChild<THeadLabel*>(QString::fromLatin1(nr));
    ASSERT_NE(h, nullptr) << nr;
    EXPECT_EQ(h->Caption().toStdString(), std::string(kErwartet.at(nr)));
    EXPECT_EQ(h->FontColor(), QColor(Qt::white));
  }
  // I4 beside I3, I6 beside I5.
  auto mitte = [&](const char* nr) {
    // Returns the top-left corner of the named widget in the frame's coordinates, so an equal y
    // and a larger x mean side by side.
    QWidget* w = seite.findChild<QWidget*>(QString::fromLatin1(nr));
    return w->mapTo(&seite, QPoint(0, 0));
  };
  EXPECT_EQ(mitte("I4").y(), mitte("I3").y());
  EXPECT_GT(mitte("I4").x(), mitte("I3").x());
  EXPECT_EQ(mitte("I6").y(), mitte("I5").y());
  ErwarteNichtsAbgeschnitten(&seite);
  EXPECT_TRUE(seite.grab().save(QStringLiteral("hilfe_info_seite.png")));

  auto* knopf = seite.findChild<QToolButton*>(QStringLiteral("ImageButton1"));
  ASSERT_NE(knopf, nullptr);
  // One click on the picture button must show exactly one information message with only an OK
  // button.
  QTest::mouseClick(knopf, Qt::LeftButton);
  ASSERT_EQ(fake.dialogs.messages.size(), 1u);
  EXPECT_EQ(fake.dialogs.messages[0].kind, platform::MsgKind::Information);
  EXPECT_EQ(fake.dialogs.messages[0].buttons, platform::Buttons::Ok);
  // The message is Windows-1252 text whose lines are joined by "\n\r", ending in a run of blanks
  // and the smiley.
  const std::string erwartet =
      W("Die Lehrerinnen und Schülerinnen mögen mir verzeihen, dass ich der Einfachheit") + "\n\r" +
      W("halber immer nur von Lehrern und Schülern schreibe. Selbstverständlich meine ich") + "\n\r" +
      W("damit auch Sie, liebe Kolleginnen, und Euch, liebe Sch\xc3\xbclerinnen!") +
      "                        ;-)";
  EXPECT_EQ(fake.dialogs.messages[0].text, erwartet);
}

}  // namespace
}  // namespace lq
