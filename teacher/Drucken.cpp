/*
 * Turns the results table and the evaluation figures into printable pieces. ErgebnisDruck and
 * AuswertungDruck build HTML into a QTextDocument, held by a Druckstueck together with its title
 * and page orientation. Drucken, MitDruckDialog, PdfBytes and PdfSpeichern then send that document
 * to a printer, the print dialog or a PDF file. Cells are built by Kopf, TabelleAnfang and Zelle,
 * and texts are converted and escaped by H. Printing and the dialog go through the zusatz module
 * and give false or a message without it; the PDF is written by Qt directly.
 */
#include "teacher/Drucken.h"

#include <QApplication>
#include <QBuffer>
#include <QDateTime>
#include <QLibraryInfo>
#include <QPdfWriter>
#include <QTextDocument>
#include <QTranslator>
#include <QUrl>

#include "common/CryptStringGrid.h"
#include "common/Errors.h"
#include "common/FileLayouts.h"
#include "common/SafeFile.h"
#include "common/Text.h"
#include "common/Texte.h"
#include "common/Text_qt.h"
#include "teacher/DateiWahl.h"
#include "teacher/TabellenExport.h"
#include "teacher/Zusatz.h"

namespace lq {
namespace {

namespace rf = resultsfile;

constexpr const char* kLb = texte::kZeilenumbruch;
const char* const kSchwerFarbe = "#ffd8a8";  // as on the screen and in the .xlsx
const char* const kKopfFarbe = "#e4e4e4";

// Every grid or figure text passes through here, so characters such as < or & print as they are.
QString H(const std::string& cp1252) { return ToQ(cp1252).toHtmlEscaped(); }

QString Kopf(const QString& titel) {
  // The current time, in German day.month.year order, shows when the paper was made.
  const QString stand = QLocale(QLocale::German).toString(QDateTime::currentDateTime(), QStringLiteral("dd.MM.yyyy, HH:mm"));
  return QStringLiteral("<h2>%1</h2><p style=\"color:#555555\">Stand: %2 Uhr</p>").arg(titel.toHtmlEscaped(), stand);
}

QString TabelleAnfang() {
  return QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\" "
                        "style=\"border-collapse:collapse; border-color:#888888\">");
}

QString Zelle(const QString& text, bool kopf, bool rechts, const char* farbe = nullptr) {
  QString attr;
  if (rechts) attr += QStringLiteral(" align=\"right\"");
  // A header cell always gets the grey header colour, even when farbe was given.
  if (kopf) farbe = kKopfFarbe;
  if (farbe) attr += QStringLiteral(" bgcolor=\"%1\"").arg(QLatin1String(farbe));
  const QString tag = kopf ? QStringLiteral("th") : QStringLiteral("td");
  return QStringLiteral("<%1%2>%3</%1>").arg(tag, attr, text.isEmpty() ? QStringLiteral("&nbsp;") : text);
}

std::unique_ptr<QTextDocument> NeuesDokument() {
  auto doc = std::make_unique<QTextDocument>();
  QFont f(QStringLiteral("DejaVu Sans"));
  f.setPointSizeF(8.5);
  doc->setDefaultFont(f);
  return doc;
}

bool IstZahl(const std::string& s) {
  long long v = 0;
  return ZahlAusZelle(s, v);
}

// Loads Qt's German texts for the print dialog once, if the program has not.
void DeutscheDialogTexte() {
  static bool geladen = false;
  // The flag is set before loading, so a missing translation is tried only once. Without qApp
  // nothing is done, and a later call tries again.
  if (geladen || !qApp) return;
  geladen = true;
  // The translator is parented to qApp so it lives as long as the application; a failed load
  // deletes it.
  auto* t = new QTranslator(qApp);
  if (t->load(QLocale(QLocale::German), QStringLiteral("qtbase"), QStringLiteral("_"),
              QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QCoreApplication::installTranslator(t);
  else
    delete t;
}

}  // namespace

Druckstueck ErgebnisDruck(const TCryptStringGrid& g, const std::string& datei) {
  Druckstueck d;
  d.ausrichtung = QPageLayout::Landscape;
  d.titel = "Ergebnis-Tabelle " + datei;
  d.dokument = NeuesDokument();
  const ExportBereich b = ExportUmfang(g, {});
  QString html = Kopf(ToQ(d.titel));
  const int aufgaben = std::max(0, b.spalten - rf::kFirstTaskCol);
  // Task columns are printed in blocks of kSpaltenJeBlock, using ceiling division, with at least
  // one block so the name and total columns print even without tasks. For example, 25 task columns
  // with a block size of 10 give (25 + 9) / 10 = 3 blocks.
  const int bloecke = std::max(1, (aufgaben + kSpaltenJeBlock - 1) / kSpaltenJeBlock);
  for (int blk = 0; blk < bloecke; ++blk) {
    const int von = rf::kFirstTaskCol + blk * kSpaltenJeBlock;
    const int bis = std::min(b.spalten, von + kSpaltenJeBlock);
    // The heading counts task columns from 1, so with a block size of 10 the second block reads
    // "11 bis 20".
    if (bloecke > 1)
      html += QStringLiteral("<p><b>Aufgaben-Spalten %1 bis %2</b></p>")
                  .arg(von - rf::kFirstTaskCol + 1)
                  .arg(bis - rf::kFirstTaskCol);
    html += TabelleAnfang();
    for (int r : b.zeilen) {
      const bool kopf = r == rf::kHeaderRow;
      html += QStringLiteral("<tr>");
      auto spalte = [&](int c) {
        const std::string& z = g.Cell(c, r);
        // Numbers are right-aligned, except in the name column and the header row.
        html += Zelle(H(z), kopf, !kopf && c != rf::kColName && IstZahl(z));
      };
      // Each block repeats the columns up to the total, so every part can be read on its own.
      for (int c = 0; c <= rf::kColPunkte; ++c) spalte(c);
      for (int c = von; c < bis; ++c) spalte(c);
      html += QStringLiteral("</tr>");
    }
    html += QStringLiteral("</table>");
  }
  html += QStringLiteral("<p>aR: auf Anhieb richtige Aufgaben; Pkte: Gesamtpunkte; die Zahlen der ersten Zeile "
                         "sind die Zeilennummern in der Aufgaben-Datei.</p>");
  d.dokument->setHtml(html);
  return d;
}

Druckstueck AuswertungDruck(const Auswertung& a, const std::string& datei, const QImage& balken,
                            const QImage& verteilung) {
  Druckstueck d;
  d.ausrichtung = QPageLayout::Landscape;  // the charts side by side, the task table on one line a task
  d.titel = "Auswertung " + datei;
  d.dokument = NeuesDokument();
  QString html = Kopf(ToQ(d.titel));

  html += TabelleAnfang();
  for (const auto& k : KlassenTabelle(a)) html += "<tr>" + Zelle(H(k[0]), false, false) + Zelle(H(k[1]), false, true) + "</tr>";
  html += QStringLiteral("</table><p></p>");

  // Images are given at print size in points; the document's own scale puts
  // them on the page at that size.
  auto bild = [&](const QImage& img, const char* name, int breite) {
    // A missing chart leaves its cell empty.
    if (img.isNull()) return QString();
    const QUrl url(QStringLiteral("bild://%1").arg(QLatin1String(name)));
    d.dokument->addResource(QTextDocument::ImageResource, url, img);
    // The height keeps the aspect ratio: an 800 x 400 image at width 380 gets height 190. max(1,
    // ...) guards against a zero width.
    const int hoehe = breite * img.height() / std::max(1, img.width());
    return QStringLiteral("<img src=\"%1\" width=\"%2\" height=\"%3\">").arg(url.toString()).arg(breite).arg(hoehe);
  };
  html += QStringLiteral("<table cellspacing=\"0\" cellpadding=\"4\"><tr><td>%1</td><td>%2</td></tr></table>")
              .arg(bild(balken, "balken", 380), bild(verteilung, "verteilung", 380));

  if (!a.aufgaben.empty()) {
    const auto rows = AufgabenTabelle(a);
    html += QStringLiteral("<p><b>Aufgaben</b></p>") +
            TabelleAnfang().replace(QStringLiteral("<table"), QStringLiteral("<table width=\"100%\""));
    for (size_t i = 0; i < rows.size(); ++i) {
      const bool kopf = i == 0;
      // Row i > 0 belongs to task i - 1, since AufgabenTabelle writes one row per task after the
      // header.
      const bool schwer = !kopf && a.aufgaben[i - 1].schwer;
      html += QStringLiteral("<tr>");
      for (size_t c = 0; c < rows[i].size(); ++c) {
        QString text = H(rows[i][c]);
        // Task text (column 2) and schwer (column 7) are left-aligned, the numbers right-aligned,
        // as on the screen.
        QString z = Zelle(text, kopf, !kopf && c != 2 && c != 7, schwer ? kSchwerFarbe : nullptr);
        // Fixed shares, or Qt spreads the width evenly and wraps the task texts.
        static const int kAnteil[] = {5, 6, 40, 9, 10, 11, 11, 8};
        // The shares add up to 100 %. Only header cells carry a width, and those widths set the
        // columns.
        if (kopf && c < std::size(kAnteil))
          z.replace(QStringLiteral("<th"), QStringLiteral("<th width=\"%1%\"").arg(kAnteil[c]));
        html += z;
      }
      html += QStringLiteral("</tr>");
    }
    html += QStringLiteral("</table>");
    html += ToQ(W("<p>schwer: das Fünftel der Aufgaben mit den wenigsten Durchschnittspunkten, sofern unter dem "
                  "Mittel aller Aufgaben.</p>"));
  }
  // The distribution table appears only when there are results to spread.
  if (!a.verteilung.empty()) {
    html += ToQ(W("<p><b>Verteilung der Gesamtpunkte</b></p>")) + TabelleAnfang();
    html += "<tr>" + Zelle(QStringLiteral("Gesamtpunkte"), true, false) + Zelle(ToQ(W("Schüler")), true, false) + "</tr>";
    for (const auto& v : a.verteilung)
      html += "<tr>" + Zelle(H(BereichText(v)), false, false) + Zelle(QString::number(v.anzahl), false, true) + "</tr>";
    html += QStringLiteral("</table>");
  }
  d.dokument->setHtml(html);
  return d;
}

bool Drucken(Druckstueck& d, QPrinter& printer) {
  const zusatz::Funktionen* z = zusatz::Modul();
  // False without the module, so the caller can report that printing failed.
  if (!z) return false;
  z->drucken(*d.dokument, d.ausrichtung, ToQ(d.titel), printer);
  return true;
}

QByteArray PdfBytes(Druckstueck& d) {
  QByteArray bytes;
  QBuffer puffer(&bytes);
  puffer.open(QIODevice::WriteOnly);
  {
    // The writer lives in its own block, so it is gone, and its output is in bytes, before they
    // are returned. The page is A4 at 300 dpi in the piece's orientation.
    QPdfWriter pdf(&puffer);
    pdf.setResolution(300);
    pdf.setTitle(ToQ(d.titel));
    pdf.setCreator(QStringLiteral("LernquelleLehrer"));
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageOrientation(d.ausrichtung);
    d.dokument->print(&pdf);
  }
  return bytes;
}

void MitDruckDialog(platform::Dialogs& dialogs, Druckstueck& d, QWidget* parent) {
  QString fehler;
  const zusatz::Funktionen* z = zusatz::Modul(&fehler);
  if (!z) {
    dialogs.Error(FromQ(QStringLiteral("Drucken ist nicht möglich: %1").arg(fehler)));
    return;
  }
  // Loaded just before the dialog, so Qt's own dialog texts appear in German.
  DeutscheDialogTexte();
  z->druckdialog(*d.dokument, d.ausrichtung, ToQ(d.titel), parent);
}

void PdfSpeichern(platform::Dialogs& dialogs, Druckstueck& d, const std::string& vorschlag) {
  const auto wahl = dialogs.SaveFile(
      teacher::DateiDialog("Als PDF speichern", "PDF-Datei (*.pdf)|*.pdf", "pdf", vorschlag, false));
  if (!wahl) return;
  std::string datei = *wahl;
  // For example, "Auswertung_7a" becomes "Auswertung_7a.pdf"; a name already ending in .pdf or
  // .PDF is kept.
  if (datei.size() < 4 || (datei.compare(datei.size() - 4, 4, ".pdf") != 0 &&
                           datei.compare(datei.size() - 4, 4, ".PDF") != 0))
    datei += ".pdf";
  if (FileExists(datei) && !teacher::UeberschreibenErlaubt(dialogs, FileNamePart(datei))) return;
  // Noted before writing, so the error message can say that an older file existed.
  const bool gab = FileExists(datei);
  const QByteArray bytes = PdfBytes(d);
  try {
    // An empty PDF counts as a write failure and takes the same error path.
    if (bytes.isEmpty()) throw EInOutError(MsgCannotCreate(datei));
    WriteFileAtomically(datei, bytes.toStdString());
  } catch (const EInOutError&) {
    dialogs.Error("Die PDF-Datei \"" + datei + "\" konnte nicht geschrieben werden!" +
                  (gab ? std::string(kLb) + W("Die bisherige Datei ist unverändert.") : std::string()));
    return;
  }
  dialogs.Notice("PDF-Datei \"" + FileNamePart(datei) + "\" geschrieben!");
}

}  // namespace lq
