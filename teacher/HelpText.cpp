/*
 * Builds the help and info pages of the teacher program and sets up the windows that show them.
 * Each text page comes from a static table of blocks: BaueSeite turns every block into a widget
 * according to its kind, and body texts pass through MarkupZuHtml, which turns highlight marks
 * into rich text. The Info page is a painted notebook panel holding a heading, two gradient strips
 * and a button that shows InfoMeldung through the Dialogs object. RichteHilfeFensterEin,
 * ZentriereAufDesktop and THilfeFenster together make a help window that hides instead of closing,
 * is centred on its first show and does not keep the program running.
 */
#include "teacher/HelpText.h"

#include <QShowEvent>

#include <QCloseEvent>

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>
#include <initializer_list>

#include "common/Text.h"
#include "common/Texte.h"
#include "platform/Dialogs.h"
#include "widgets/HeadLabel.h"

namespace lq::hilfe {

// Window titles, tab captions and notes of the help windows. The leading and trailing blanks are
// shown as part of each caption.
const char* const kAufgHilfeTitel = "  Info über Aufgaben-Dateien";
const char* const kEinstHilfeTitel = "  Info über Einstellungen für das Programm LERNQUELLE";
const char* const kSeiteAllgemein = "     Allgemein     ";
const char* const kSeiteRechenausdruecke = "   Rechenausdrücke   ";
const char* const kSeiteText = "  Aufgaben aus reinem Text  ";
const char* const kSchliessen = "Schließen";
const char* const kWichtig = "WICHTIG: Ein Syntax-Check wird erst im\nSchülerprogramm durchgeführt!";
const char* const kNichtVergessen = "Nicht vergessen geänderte Einstellungen zu Übernehmen !";

// Background of the boxed examples made by BeispielLabel. SeitenFarbe below fills every text page
// built by BaueSeite.
QColor BeispielFarbe() { return QColor(201, 228, 205); }
QColor SeitenFarbe() { return QColor(232, 232, 226); }

namespace {

// Kinds of text blocks. Body texts may carry highlights written as
// {r:...} red, {w:...} small white box, {b:...} bold, {s:...} smaller font;
// the braces never occur in the texts themselves.
enum class Art { Text, Ueberschrift, Beispiel, Linie };

// One block of a help page. nr becomes the object name of the widget made for it, art chooses how
// BaueSeite builds it, and text is UTF-8. A Linie block ignores its text.
struct Block {
  const char* nr;
  Art art;
  const char* text;
};

// ------------------------------------------------------------------ texts

const Block kAllgemein[] = {
    {"A1", Art::Text,
     "Die Aufgaben, die die Schüler zu bearbeiten haben, werden aus der\n"
     "sogenannten Aufgaben-Datei gelesen, die nur vom Lehrer verändert\n"
     "werden kann.\n"
     "\n"
     "Der Name der aktuellen Aufgaben-Datei wird rot angezeigt.\n"
     "\n"
     "Mit dem Knopf {w: Neu } kann eine neue Aufgaben-Datei angelegt werden.\n"
     "\n"
     "Mit dem Knopf {w: Öffnen...} kann eine bestehende Aufgaben-Datei zur ak-\n"
     "tuellen Aufgaben-Datei gemacht und die Aufgaben verändert werden.\n"
     "{b:Die Datei muss sich im gleichen Ordner wie das Programm befinden!}\n"
     "\n"
     "\n"
     "Falls Sie aus bestehenden Daten Aufgaben erstellen wollen oder lieber\n"
     "einen Text-Editor zum Bearbeiten verwenden, können Sie mit dem\n"
     "Knopf {w:.TXT-Dateien lesen } Text-Dateien einlesen. Löschen Sie diese\n"
     "aber vor der Benutzung wieder, da Text-Dateien auch von Ihren Schü-\n"
     "lern gelesen werden können. Die Aufgaben-Dateien sind dagegen\n"
     "kryptifiziert (verschlüsselt) gespeichert.\n"
     "\n"
     "Vergessen Sie bitte nicht, Ihre Änderungen an einer Aufgaben-Datei zu\n"
     "{w:Speichern...} Dabei kann auch der Dateiname verändert werden.\n"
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
};

// The red mark in B9 starts with a colon: after "{r:" the next ':' belongs to the shown text, so
// the page shows ":[<vonDivisor>..." in red.
const Block kRechenausdruecke[] = {
    {"B1", Art::Text, "Es gibt zwei Arten von Rechenausdrücken:"},
    {"B2", Art::Ueberschrift, "1. Konstante Rechenausdrücke"},
    {"B3", Art::Text,
     "Geben Sie einen beliebigen Rechenasudruck aus natürlichen Zahlen,\n"
     "Klammern und den vier Grundrechenzeichen ein. Als Multiplikations-\n"
     "zeichen verwenden Sie bitte *, als Divisionszeichen sind : und / erlaubt.\n"
     "Beispiel:"},
    {"B4", Art::Beispiel, "(14*3-63:7)*5-(199-87)"},
    {"B5", Art::Ueberschrift, "2. Rechenausdrücke mit zufälligen Zahlen"},
    {"B6", Art::Text,
     "Es besteht auch die Möglichkeit, Aufgaben mit lauter  Zufallszahlen\n"
     "generieren zu lassen. Eine solche Aufgabenzeile muss mit dem Aus-\n"
     "druck {r:#<Anzahl>} gefolgt von einer Leerstelle beginnen, wobei\n"
     "<Anzahl> angibt, wie viele solcher Aufgaben erzeugt werden sollen.\n"
     "Für jede Zahl in der Aufgabe muss ein Ausdruck der Form\n"
     "{r:[<von>..<bis>]} eingegeben werden, der das Intervall für den Zufalls-\n"
     "generator festlegt.\n"
     "Beispiel: Drei Aufgaben zur Punkt- vor Strichrechnung:"},
    {"B8", Art::Beispiel, "#3 [50..100]+[2..10]*[11..20]-[10..50]"},
    {"B9", Art::Text,
     "Bei Divisionsaufgaben wird nicht der Dividend festgelegt, sondern der\n"
     "Divisor und das Ergebnis. Die Syntax lautet hierbei\n"
     "{r::[<vonDivisor>..<bisDivisor>]=[<vonErgebnis>..<bisErgebnis>]}\n"
     "Beispiel: Die Zeile"},
    {"B11", Art::Beispiel, "#5 [2..9]*[21..29]-:[11..20]=[2..11]"},
    {"B12", Art::Text, "liefert 5 Aufgaben, z.B. den Rechenausdruck {s:3*29-162:18} ."},
    {"B13", Art::Text,
     "In der mittleren Auswahlbox können Sie festlegen, ob dabei negative\n"
     "Ergebnisse erlaubt sind.\n"
     "Beachten Sie, dass es insgesamt nicht mehr als 100 Aufgaben sind!"},
};

// Line breaks inside a Beispiel text become separate lines of one box, because BeispielLabel shows
// plain text without wrapping.
const Block kText[] = {
    {"C1", Art::Text,
     "Die Syntax für eine Aufgabe aus reinem Text lautet:\n"
     "{r:<Frage>=<Antwort>}   (in einer Zeile!)"},
    {"C3", Art::Text, "Dabei gibt es zwei Arten von Antworten:"},
    {"C4", Art::Ueberschrift, "1. Komplette Antwort muss eingegeben werden"},
    {"C5", Art::Text, "Beispiel: Abfragen von Englisch-Vokabeln:"},
    {"C6", Art::Beispiel,
     "Haus=house\n"
     "Fahrradsattel=bicycle seat"},
    {"C7", Art::Ueberschrift, "2. Ein Teil der Antwort soll vorgegeben werden"},
    {"C8", Art::Text,
     "Bei der Antwort muss der Teil mit eckigen Klammern eingeklammert\n"
     "sein, der vom Schüler einzugeben ist. Die Syntax ist also:\n"
     "{r:<Frage>=<1. Teil>[<Lösung>]<3. Teil>}"},
    {"C8b", Art::Text,
     "Genau an der Stelle von [<Lösung>] erscheint dann das Eingabefeld.\n"
     "Beispiel:"},
    {"C9", Art::Beispiel,
     "hören=to [hear]\n"
     "Die Unterarmknochen?=Elle und [Speiche]"},
    {"Linie1", Art::Linie, ""},
    {"C10", Art::Ueberschrift, "Es können auch mehrere Lösungen zugelassen werden:"},
    {"C11", Art::Text,
     "Durch Eingabe von\n"
     "{r:<Lösung1>|<Lösung2>|<Lösung3>}\n"
     "können bis zu 3 unterschiedliche Lösungen erlaubt werden. Beispiel:"},
    {"C12", Art::Beispiel,
     "Haus=house|home|domicile\n"
     "hören=to [hear|listen]"},
    {"Linie2", Art::Linie, ""},
    {"C13", Art::Text,
     "Mit der mittleren Auswahlbox können Sie einstellen, ob bei der Über-\n"
     "prüfung der Antworten auf Groß- und Kleinschreibung geachtet wird\n"
     "oder nicht."},
};

// Its lines are broken with '\n' by hand, since no page label wraps, and are longer than those of
// the task pages.
const Block kEinstellungen[] = {
    {"E1", Art::Text,
     "Die hier vorgenommenen Einstellungen gelten nur für den aktuellen Ordner. Beachten Sie bitte, dass\n"
     "sich das Lehrer- und das Schüler-Programm, die zu verwendenden Aufgaben-Dateien, eventuell die\n"
     "Namen-Datei und die Datei \"Lernquelle.ini\" im aktuellen Ordner befinden!\n"
     "\n"
     "Falls Sie mehrere Aufgaben-Dateien gleichzeitig zur Verfügung stellen wollen (z.B. Kopfrechnen für\n"
     "Mathematik und Vokabeln für das Fach Englisch), sollten Sie dafür separate Ordner anlegen, in de-\n"
     "nen sich alle Dateien befinden. Am besten erstellen Sie auf dem Desktop je eine Verknüpfung zum\n"
     "Schüler-Programm Lernquelle."},
    {"E2", Art::Ueberschrift, "Ändern des Lehrerkennwortes"},
    {"E3", Art::Text,
     "Das Lehrerkennwort wird zum Starten des Lehrer-Programmes benötigt. Außerdem wird das Lehrer-\n"
     "kennwort verlangt, wenn einem Schüler die nochmalige Durchführung des Programms erlaubt wer-\n"
     "den soll. Um Tippfehler auszuschließen, muss das neue Kennwort im zweiten Eingabefeld noch ein\n"
     "Mal eingegeben werden. Bei den Kennwörtern ist auf korrekte Groß- und Kleinschreibung zu achten!"},
    {"E4", Art::Ueberschrift, "Festlegen der Auswahl der Schülernamen"},
    {"E5", Art::Text,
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
    {"E6", Art::Ueberschrift, "Sonstige Einstellungen"},
    {"E7", Art::Text,
     "Für jede Aufgabe steht eine gewisse Zeitdauer zur Verfügung. Die Punkte, die ein Schüler für eine\n"
     "Aufgabe erhält, ist die restliche Zeit in Sekunden. Bei einer falschen Antwort erhöht sich das\n"
     "Zeitkonto um die sogenannte Strafzeit.\n"
     "Die maximale Gesamtpunktzahl  ist also das Produkt aus der Anzahl der Aufgaben und der erlaubten\n"
     "Zeit. Diese ist aber nicht zu erreichen, da für jede Aufgabe mindestens eine Sekunde benötigt wird.\n"
     "Außerdem kann eingestellt werden, ob die Ereignisse \"richtig\", \"falsch\" oder \"Zeit abgelaufen\"\n"
     "durch bestimmte Sounds unterstrichen werden sollen."},
};

// Texts of the Info page as BaueInfoSeite places them: kI1 is the heading, kI2 the intro, kI3 and
// kI5 the strip captions, and kI4 and kI6 the texts beside them.
const char* const kI1 = "Idee und Sinn des Programms LERNQUELLE";
const char* const kI2 =
    "Bei vielen Lernquelles-Klassen wird den Schülern bereits ein PC zu Verfügung gestellt. Das Prob-\n"
    "lem bei der Verwendung handelsüblicher Übungsprogramme ist aber die fehlende einfache Kont-\n"
    "rolle durch den Lehrer. Das Programm LERNQUELLE besteht daher aus zwei eigenständigen Programmen:";
const char* const kI3 = "1. Das Lehrer-Programm:";
const char* const kI4 =
    "Hier legt der Lehrer fest, welche Aufgaben die Schüler zu bearbeiten ha-\n"
    "ben. Es können konkrete Rechenausdrücke eingegeben oder Rechen-\n"
    "ausdrücke mit Zufallszahlen definiert werden. Außerdem können Fragen\n"
    "und Antworten aus reinem Text erstellt werden.\n"
    "Außerdem werden hier sämtliche Einstellungen für das Schülerprogramm\n"
    "(z.B. die maximal erlaubte Zeit pro Aufgabe) vorgenommen.\n"
    "Desweiteren können hier alle Schüler-Ergebnisse (sowohl die Gesamt-\n"
    "punkte als auch die Punkte jeder einzelnen Aufgabe) abgerufen werden.";
const char* const kI5 = "2. Das Schüler-Programm:";
const char* const kI6 =
    "Zu Beginn muss der Schüler seinen Namen eingeben oder aus einer vor-\n"
    "gegebenen Namensliste auswählen. Das Programm kann bei Bedarf so\n"
    "eingestellt werden, dass jedem Schüler nur eine Programmdurchführung\n"
    "erlaubt wird.\n"
    "Beim Beenden des Schüler-Programms werden die Ergebnisse (Punkte)\n"
    "in eine Ergebnis-Datei geschrieben, die nur mit dem Lehrer-Programm ge-\n"
    "lesen werden kann.";

// Dark blue shared by the Info heading, the end of the symbol's gradient, the symbol's "LQ" text
// and the start of the heading strips.
const QColor kNavy(0, 0, 128);

// ------------------------------------------------------------------ blocks

QString Escaped(const QString& s) {
  // Escapes HTML first and only then turns '\n' into <br>, so the inserted tags are not escaped
  // themselves.
  QString r = s.toHtmlEscaped();
  r.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
  return r;
}

// Turns a body text with highlight marks into rich text. Blanks are kept as
// they stand (white-space: pre), so the displayed text is exactly the text.
QString MarkupZuHtml(const QString& text, int punktgroesse) {
  QString html = QStringLiteral("<p style=\"white-space:pre; margin:0;\">");
  qsizetype i = 0;
  // Each pass escapes and copies the text up to the next '{', handles one mark and moves i past
  // its '}'. Example: "A {b:B} C" becomes "A <b>B</b> C" inside the paragraph.
  while (i < text.size()) {
    const qsizetype auf = text.indexOf(QLatin1Char('{'), i);
    if (auf < 0) {
      html += Escaped(text.mid(i));
      break;
    }
    // A mark needs a letter and then ':' right after the '{'. Otherwise only the text up to and
    // including the '{' is copied and scanning resumes after it, so "{x}" stays literal.
    if (auf + 2 >= text.size() || text[auf + 2] != QLatin1Char(':')) {  // a plain brace
      html += Escaped(text.mid(i, auf + 1 - i));
      i = auf + 1;
      continue;
    }
    html += Escaped(text.mid(i, auf - i));
    // The mark ends at the first '}' after it, so marks cannot nest; with no '}' it runs to the
    // end of the text. Starting at auf + 3 drops '{', the letter and ':'.
    const qsizetype zu = text.indexOf(QLatin1Char('}'), auf);
    const QString innen = Escaped(text.mid(auf + 3, (zu < 0 ? text.size() : zu) - auf - 3));
    // An unknown letter keeps the inner text without styling. For B9's "{r::[...]=[...]}" the
    // inner text starts with the second ':', which is therefore shown in red.
    switch (text[auf + 1].unicode()) {
      case 'r': html += QStringLiteral("<span style=\"color:#ff0000;\">") + innen + QStringLiteral("</span>"); break;
      case 'w':
        html += QStringLiteral("<span style=\"background-color:#ffffff; color:#000000;\">") + innen +
                QStringLiteral("</span>");
        break;
      case 'b': html += QStringLiteral("<b>") + innen + QStringLiteral("</b>"); break;
      // An {s:...} mark is one point below the label's size: size 9 gives 8pt. Sizes of 7 and
      // below are kept as they are.
      case 's':
        html += QStringLiteral("<span style=\"font-size:%1pt;\">").arg(punktgroesse > 7 ? punktgroesse - 1 : punktgroesse) +
                innen + QStringLiteral("</span>");
        break;
      default: html += innen; break;
    }
    // Continues after the closing '}', or ends the loop when the mark had no closing brace.
    i = zu < 0 ? text.size() : zu + 1;
  }
  html += QStringLiteral("</p>");
  return html;
}

// Common base of all page labels: the object name is the block's nr, there is no text interaction,
// and word wrap is off because every text carries its own line breaks.
QLabel* NeuesLabel(const char* nr, QWidget* parent) {
  auto* l = new QLabel(parent);
  l->setObjectName(QString::fromUtf8(nr));
  l->setTextInteractionFlags(Qt::NoTextInteraction);
  l->setWordWrap(false);
  l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  return l;
}

QLabel* TextLabel(const char* nr, const char* text, QWidget* parent) {
  QLabel* l = NeuesLabel(nr, parent);
  l->setTextFormat(Qt::RichText);
  // The label's point size is passed along so that {s:...} marks can be set one point smaller.
  l->setText(MarkupZuHtml(QString::fromUtf8(text), l->font().pointSize()));
  return l;
}

QLabel* UeberschriftLabel(const char* nr, const char* text, QWidget* parent) {
  QLabel* l = NeuesLabel(nr, parent);
  l->setTextFormat(Qt::PlainText);
  QFont f = l->font();
  f.setBold(true);
  l->setFont(f);
  l->setText(QString::fromUtf8(text));
  return l;
}

// Examples are plain text, so brackets, '#', '|' and braces in them are never read as marks.
QLabel* BeispielLabel(const char* nr, const char* text, QWidget* parent) {
  QLabel* l = NeuesLabel(nr, parent);
  l->setTextFormat(Qt::PlainText);
  l->setFrameShape(QFrame::Box);
  l->setFrameShadow(QFrame::Plain);
  l->setLineWidth(1);
  l->setMargin(4);
  l->setAutoFillBackground(true);
  QPalette p = l->palette();
  p.setColor(QPalette::Window, BeispielFarbe());
  p.setColor(QPalette::WindowText, Qt::black);
  l->setPalette(p);
  // The same face as the task editor, so the example looks like a typed line.
  QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  // The fixed-pitch system font takes the label's point size, so the example matches the size of
  // the text around it.
  f.setPointSize(l->font().pointSize());
  l->setFont(f);
  l->setText(QString::fromUtf8(text));
  return l;
}

// Taking the table by array reference lets N be deduced, so the loop covers every block of the
// table.
template <size_t N>
QWidget* BaueSeite(const Block (&bloecke)[N], QWidget* parent) {
  auto* seite = new QWidget(parent);
  // A light grey page, so the white boxes of button names stand out.
  seite->setAutoFillBackground(true);
  QPalette pal = seite->palette();
  pal.setColor(QPalette::Window, SeitenFarbe());
  seite->setPalette(pal);
  auto* v = new QVBoxLayout(seite);
  v->setContentsMargins(14, 12, 14, 12);
  v->setSpacing(6);
  // Each block adds one row in table order. An Ueberschrift gets 6 px above it, a Beispiel is
  // indented 20 px on both sides and stretched across, and a Linie is a sunken line with 4 px
  // above it.
  for (const Block& b : bloecke) {
    switch (b.art) {
      case Art::Text: v->addWidget(TextLabel(b.nr, b.text, seite)); break;
      case Art::Ueberschrift:
        v->addSpacing(6);
        v->addWidget(UeberschriftLabel(b.nr, b.text, seite));
        break;
      case Art::Beispiel: {
        auto* zeile = new QHBoxLayout;
        zeile->addSpacing(20);
        zeile->addWidget(BeispielLabel(b.nr, b.text, seite), 1);
        zeile->addSpacing(20);
        v->addLayout(zeile);
        break;
      }
      case Art::Linie: {
        auto* linie = new QFrame(seite);
        linie->setObjectName(QString::fromUtf8(b.nr));
        linie->setFrameShape(QFrame::HLine);
        linie->setFrameShadow(QFrame::Sunken);
        v->addSpacing(4);
        v->addWidget(linie);
        break;
      }
    }
  }
  // The final stretch takes up the spare height, so the blocks stay at the top of a taller page.
  v->addStretch(1);
  return seite;
}

// ------------------------------------------------------------------ Info page

// Panel that looks like a page of a spiral notebook.
class TNotizblock : public QWidget {
 public:
  // Width of the ring margin: the red line is drawn at kRand - 4, and BaueInfoSeite starts its
  // content at kRand + 12.
  static constexpr int kRand = 40;  // room for the rings at the left

  explicit TNotizblock(QWidget* parent) : QWidget(parent) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The sheet is inset 4 px at the top left and 8 px at the bottom right. The shadow, drawn
    // first, is the same sheet moved 4 px right and down, so it shows only along those two edges.
    const QRectF blatt = QRectF(rect()).adjusted(4, 4, -8, -8);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 60));
    p.drawRoundedRect(blatt.translated(4, 4), 6, 6);
    p.setBrush(QColor(255, 253, 236));
    p.setPen(QPen(QColor(160, 150, 120), 1));
    p.drawRoundedRect(blatt, 6, 6);
    // Margin line.
    p.setPen(QPen(QColor(230, 120, 120), 1.5));
    p.drawLine(QPointF(blatt.left() + kRand - 4, blatt.top() + 1),
               QPointF(blatt.left() + kRand - 4, blatt.bottom() - 1));
    // Punched holes with the wire rings.
    for (qreal y = blatt.top() + 18; y < blatt.bottom() - 10; y += 26) {
      const QPointF loch(blatt.left() + 16, y);
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(90, 90, 90));
      p.drawEllipse(loch, 4.5, 4.5);
      p.setPen(QPen(QColor(120, 120, 130), 3, Qt::SolidLine, Qt::RoundCap));
      p.setBrush(Qt::NoBrush);
      // Qt arc angles are in 1/16 degree, so the ring runs from 30 to 230 degrees around a box
      // reaching from 14 px left of the hole to 4 px right of it.
      p.drawArc(QRectF(loch.x() - 14, y - 7, 18, 12), 30 * 16, 200 * 16);
    }
  }
};

// Draws the program symbol at any pixel size. Every coordinate is a fraction of groesse, so the 16
// to 64 px icons of ProgrammSymbol and the 48 px Info symbol show the same picture.
QPixmap SymbolBild(int groesse) {
  QPixmap pm(groesse, groesse);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  const qreal s = groesse;
  QLinearGradient g(0, 0, 0, s);
  g.setColorAt(0, QColor(149, 202, 255));
  g.setColorAt(1, kNavy);
  p.setBrush(g);
  p.setPen(QPen(QColor(0, 0, 80), s / 32));
  p.drawRoundedRect(QRectF(s * 0.04, s * 0.04, s * 0.92, s * 0.92), s * 0.18, s * 0.18);
  // A drop from a source: "Lernquelle".
  QPainterPath tropfen;
  tropfen.moveTo(s * 0.5, s * 0.14);
  tropfen.cubicTo(s * 0.62, s * 0.34, s * 0.76, s * 0.48, s * 0.76, s * 0.62);
  // From angle 0, a sweep of -180 degrees runs clockwise through the bottom, which forms the
  // drop's round lower half. It starts at (0.76 s, 0.62 s), where the first curve ended.
  tropfen.arcTo(QRectF(s * 0.24, s * 0.36, s * 0.52, s * 0.52), 0, -180);
  tropfen.cubicTo(s * 0.24, s * 0.48, s * 0.38, s * 0.34, s * 0.5, s * 0.14);
  p.setBrush(QColor(255, 255, 255));
  p.setPen(Qt::NoPen);
  p.drawPath(tropfen);
  QFont f(QStringLiteral("Arial"));
  f.setBold(true);
  // The text size follows the symbol's size but is at least 6 px: a 16 px symbol gives 6 px text
  // and a 48 px symbol gives 12 px.
  f.setPixelSize(qMax(6, int(s * 0.26)));
  p.setFont(f);
  p.setPen(kNavy);
  p.drawText(QRectF(s * 0.24, s * 0.46, s * 0.52, s * 0.34), Qt::AlignCenter, QStringLiteral("LQ"));
  return pm;
}

// The winking face of the Info button, also scaled entirely by groesse: one eye is an ellipse, the
// other a short line, and the smile is an arc from 200 degrees spanning 140.
QPixmap ZwinkerBild(int groesse) {
  QPixmap pm(groesse, groesse);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  const qreal s = groesse;
  p.setPen(QPen(QColor(120, 90, 0), s / 24));
  p.setBrush(QColor(255, 220, 40));
  p.drawEllipse(QRectF(s * 0.06, s * 0.06, s * 0.88, s * 0.88));
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::black);
  p.drawEllipse(QPointF(s * 0.36, s * 0.38), s * 0.06, s * 0.09);
  p.setPen(QPen(Qt::black, s / 16, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(s * 0.56, s * 0.40), QPointF(s * 0.72, s * 0.36));  // the winking eye
  p.setBrush(Qt::NoBrush);
  p.drawArc(QRectF(s * 0.26, s * 0.36, s * 0.48, s * 0.38), 200 * 16, 140 * 16);
  return pm;
}

// Heading strip of the Info page, shading from navy to light blue, with bold white Arial text.
// stil is passed to the gradient: I3 uses gsTop and I5 uses gsBottom.
THeadLabel* WeisseUeberschrift(const char* nr, const char* text, TGradientStyle stil, QWidget* parent) {
  auto* l = new THeadLabel(parent);
  l->setObjectName(QString::fromUtf8(nr));
  l->SetAutoBounds(false);
  l->Gradient().SetStartColor(kNavy);
  l->Gradient().SetEndColor(QColor(149, 202, 255));
  l->Gradient().SetColorSteps(255);
  l->Gradient().SetStyle(stil);
  l->SetFontColor(Qt::white);
  QFont f(QStringLiteral("Arial"), 9);
  f.setBold(true);
  l->SetFont(f);
  l->SubCaption().SetMargin(0);  // no sub-caption here
  l->SetCaption(QString::fromUtf8(text));
  return l;
}

QLabel* KlarText(const char* nr, const char* text, QWidget* parent) {
  QLabel* l = NeuesLabel(nr, parent);
  l->setTextFormat(Qt::PlainText);
  l->setText(QString::fromUtf8(text));
  return l;
}

}  // namespace

QWidget* BaueSeiteAllgemein(QWidget* parent) { return BaueSeite(kAllgemein, parent); }
QWidget* BaueSeiteRechenausdruecke(QWidget* parent) { return BaueSeite(kRechenausdruecke, parent); }
QWidget* BaueSeiteText(QWidget* parent) { return BaueSeite(kText, parent); }
QWidget* BaueSeiteEinstellungen(QWidget* parent) { return BaueSeite(kEinstellungen, parent); }

// Makes w a separate, non-modal window with a title bar, system menu, minimize and close buttons,
// and the program symbol. Because CustomizeWindowHint is set, only these buttons appear, so there
// is no maximize button.
void RichteHilfeFensterEin(QWidget* w, const char* titelUtf8) {
  w->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                    Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  w->setWindowModality(Qt::NonModal);
  // A help window left open must not keep the program running after the
  // teacher window has closed.
  w->setAttribute(Qt::WA_QuitOnClose, false);
  // Closing must not delete the window: THilfeFenster::closeEvent just accepts, which hides the
  // window, and Zeige can show the same object again.
  w->setAttribute(Qt::WA_DeleteOnClose, false);
  w->setWindowTitle(QString::fromUtf8(titelUtf8));
  w->setWindowIcon(ProgrammSymbol());
}

void ZentriereAufDesktop(QWidget* w) {
  // Falls back to the primary screen when w has none; with no screen at all, the window is left
  // where it is.
  QScreen* screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect desk = screen->availableGeometry();
  QRect r = w->frameGeometry();
  // Example: on a desktop 1024 px wide starting at x 0, a window 1200 px wide would get a left
  // edge of about -88. The clamp below moves it to 0, so the left end of the title bar stays on
  // screen.
  r.moveCenter(desk.center());
  // Keep the title bar reachable on a small desktop.
  w->move(qMax(desk.left(), r.left()), qMax(desk.top(), r.top()));
}

QIcon ProgrammSymbol() {
  QIcon icon;
  // Puts four drawn sizes into one icon, so wherever it is shown the closest size can be used
  // instead of one picture being scaled.
  for (int s : {16, 32, 48, 64}) icon.addPixmap(SymbolBild(s));
  return icon;
}

// Three lines joined by texte::kZeilenumbruch; the last one ends with 24 blanks and a winking
// smiley.
std::string InfoMeldung() {
  const std::string lb = texte::kZeilenumbruch;
  return W("Die Lehrerinnen und Schülerinnen mögen mir verzeihen, dass ich der Einfachheit") + lb +
         W("halber immer nur von Lehrern und Schülern schreibe. Selbstverständlich meine ich") + lb +
         W("damit auch Sie, liebe Kolleginnen, und Euch, liebe Schülerinnen!") + std::string(24, ' ') + ";-)";
}

void ImageButton1Click(platform::Dialogs& dialogs) { dialogs.Information(InfoMeldung()); }

// Notebook panel of the Info page. It holds the symbol and heading at the top, then the intro,
// then a grid that pairs each gradient strip with its text, and the wink button at the bottom
// right.
QWidget* BaueInfoSeite(platform::Dialogs& dialogs, QWidget* parent) {
  auto* block = new TNotizblock(parent);
  block->setObjectName(QStringLiteral("PInfoBlock"));
  {
    // A point smaller than the window's font, so the long lines fit the page.
    QFont f = block->font();
    // A font set in pixels reports a pointSizeF of -1 and is kept as it is; so is any font of 8
    // points or less.
    if (f.pointSizeF() > 8) f.setPointSizeF(f.pointSizeF() - 1);
    block->setFont(f);
  }
  auto* v = new QVBoxLayout(block);
  // The left margin clears the ring area of TNotizblock plus 12 px.
  v->setContentsMargins(TNotizblock::kRand + 12, 14, 18, 16);
  v->setSpacing(8);

  auto* kopf = new QHBoxLayout;
  auto* symbol = new QLabel(block);
  symbol->setObjectName(QStringLiteral("ISymbol"));
  symbol->setPixmap(SymbolBild(48));
  symbol->setFixedSize(48, 48);
  kopf->addWidget(symbol);
  kopf->addSpacing(12);
  QLabel* i1 = KlarText("I1", kI1, block);
  {
    QFont f = i1->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 3);
    i1->setFont(f);
    QPalette p = i1->palette();
    p.setColor(QPalette::WindowText, kNavy);
    i1->setPalette(p);
    i1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  }
  kopf->addWidget(i1, 1);
  v->addLayout(kopf);

  v->addWidget(KlarText("I2", kI2, block));
  v->addSpacing(4);

  auto* g = new QGridLayout;
  g->setHorizontalSpacing(12);
  g->setVerticalSpacing(12);
  THeadLabel* i3 = WeisseUeberschrift("I3", kI3, TGradientStyle::gsTop, block);
  THeadLabel* i5 = WeisseUeberschrift("I5", kI5, TGradientStyle::gsBottom, block);
  // Both strips as wide as the longer heading needs, so neither is shortened.
  const QSize strip(qMax(i3->AutoSize().width(), i5->AutoSize().width()),
                    QFontMetrics(i3->Font()).height() + 10);
  // The strip height is the strip font's line height plus 10 px. AlignTop keeps each strip level
  // with the first line of its text.
  i3->setFixedSize(strip);
  i5->setFixedSize(strip);
  g->addWidget(i3, 0, 0, Qt::AlignTop);
  g->addWidget(KlarText("I4", kI4, block), 0, 1);
  g->addWidget(i5, 1, 0, Qt::AlignTop);
  g->addWidget(KlarText("I6", kI6, block), 1, 1);
  g->setColumnStretch(1, 1);
  v->addLayout(g);
  v->addStretch(1);

  auto* knopf = new QToolButton(block);
  knopf->setObjectName(QStringLiteral("ImageButton1"));
  knopf->setAutoRaise(true);
  knopf->setFocusPolicy(Qt::NoFocus);
  knopf->setIcon(QIcon(ZwinkerBild(36)));
  knopf->setIconSize(QSize(36, 36));
  knopf->setCursor(Qt::PointingHandCursor);
  // dialogs is captured by reference, so the Dialogs object must outlive the Info page. The
  // connection ends when the button is destroyed.
  QObject::connect(knopf, &QToolButton::clicked, knopf, [&dialogs] { ImageButton1Click(dialogs); });
  auto* unten = new QHBoxLayout;
  unten->addStretch(1);
  unten->addWidget(knopf);
  v->addLayout(unten);
  return block;
}

}  // namespace lq::hilfe

namespace lq {

// Restores a minimized window first, then shows, raises and activates it, so calling it for an
// open window brings that window to the front.
void THilfeFenster::Zeige() {
  if (isMinimized()) showNormal();
  show();
  raise();
  activateWindow();
}

void THilfeFenster::BSchliessenClick() { close(); }

void THilfeFenster::closeEvent(QCloseEvent* e) {
  // Accepting hides the window; it is never deleted on close and does not
  // count for ending the program.
  e->accept();
}

// Only the first show sizes the window to its contents and centres it; later shows keep the place
// and size the teacher left. adjustSize must come before centring, because ZentriereAufDesktop
// works from the frame geometry.
void THilfeFenster::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  if (!centred_) {
    centred_ = true;
    adjustSize();
    hilfe::ZentriereAufDesktop(this);
  }
}

}  // namespace lq
