/*
 * Builds the evaluation page and keeps it up to date. Zeigen reads the .erg file named by the
 * source callback (or by the settings), AuswertenFuerLehrer turns it into the figures in werte_,
 * and Fuellen draws the class line, the task table and, when the chart module loads, the bar and
 * distribution charts. A DateiBeobachter follows the file while the page is visible: showEvent and
 * its Geaendert signal both run Zeigen, and hideEvent stops it. The charts are created on the
 * first drawing, and a missing module is remembered, so only a notice is shown. Printing and PDF
 * export reuse werte_ and the chart images.
 */
#include "teacher/AuswertungSeite.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "common/FileLayouts.h"
#include "common/SafeFile.h"
#include "common/Settings.h"
#include "common/Text.h"
#include "common/Text_qt.h"
#include "teacher/Drucken.h"
#include "teacher/LehrerEinstellungen.h"
#include "teacher/LiveTabelle.h"
#include "teacher/SeitenTeile.h"
#include "teacher/Zusatz.h"

namespace lq {
namespace {

namespace rf = resultsfile;

const QColor kSchwerZeile(255, 216, 168);  // warning colour of the hardest tasks' table rows

}  // namespace

Auswertung AuswertenFuerLehrer(const TCryptStringGrid& ergebnisse, const Einstellungen& e) {
  AuswertungsVorgaben v;
  // A negative time per task is clamped to 0, which Auswerten takes as an unknown maximum.
  v.maxPunkteProAufgabe = std::max(0, e.ZeitProAufgabe);
  TCryptStringGrid aufgaben;
  taskfile::ConfigureGrid(aufgaben);
  aufgaben.Filename = e.AufgabenDateiName();
  // Without a readable task file the columns are labelled by their rows.
  if (!e.AufgabenName.empty() && FileExists(aufgaben.Filename)) {
    // A task file that fails to load, or has no header, is ignored without a message:
    // v.aufgabenDatei stays nullptr and every column is labelled "Zeile <n>".
    try {
      aufgaben.LoadFromFile();
      if (taskfile::HasHeader(aufgaben)) v.aufgabenDatei = &aufgaben;
    } catch (const std::exception&) {
    }
  }
  // v.aufgabenDatei points at the local grid, which stays alive until Auswerten has returned.
  return Auswerten(ergebnisse, v);
}

// Builds the widgets from the top down: the head line, the bold notice, then PAuswertung with the
// tables (stretch 2) and the charts (stretch 3). The buttons must exist before they are connected
// below.
AuswertungSeite::AuswertungSeite(LehrerEinstellungen& einst, platform::Dialogs& dialogs,
                                 std::function<std::string()> datei, QWidget* parent)
    : QWidget(parent), einst_(einst), dialogs_(dialogs), quelle_(std::move(datei)),
      beobachter_(new DateiBeobachter(this)) {
  setObjectName(QStringLiteral("TabSheetAuswertung"));
  rf::ConfigureTable(grid_);
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(8, 8, 8, 8);
  v->setSpacing(6);
  v->addWidget(BaueKopfzeile());
  LAuswertungHinweis = new QLabel(this);
  LAuswertungHinweis->setObjectName(QStringLiteral("LAuswertungHinweis"));
  LAuswertungHinweis->setAlignment(Qt::AlignCenter);
  QFont hf = LAuswertungHinweis->font();
  hf.setBold(true);
  LAuswertungHinweis->setFont(hf);
  LAuswertungHinweis->setWordWrap(true);
  v->addWidget(LAuswertungHinweis);
  PAuswertung = new QWidget(this);
  PAuswertung->setObjectName(QStringLiteral("PAuswertung"));
  auto* pv = new QVBoxLayout(PAuswertung);
  pv->setContentsMargins(0, 0, 0, 0);
  pv->setSpacing(6);
  pv->addWidget(BaueTabellen(), 2);
  pv->addWidget(BaueDiagramme(), 3);
  v->addWidget(PAuswertung, 1);
  // Without figures (no file yet) the heading and the notice stay at the top.
  v->addStretch(0);
  const auto on = seite::Verbinder(dialogs_, this);
  on(BAuswertungDrucken, &QPushButton::clicked, &AuswertungSeite::BDruckenClick);
  on(BAuswertungPdf, &QPushButton::clicked, &AuswertungSeite::BPdfClick);
  // File changes run Zeigen through the same seite::Handler as the show event.
  connect(beobachter_, &DateiBeobachter::Geaendert, this, [this] { seite::Handler(dialogs_, [this] { Zeigen(); }); });
  // The notice starts hidden; Zeigen sets it on the first show.
  Hinweis("");
}

AuswertungSeite::~AuswertungSeite() = default;

QWidget* AuswertungSeite::BaueKopfzeile() {
  auto* w = new QWidget(this);
  auto* h = new QHBoxLayout(w);
  h->setContentsMargins(0, 0, 0, 0);
  h->addWidget(new QLabel(QStringLiteral("Auswertung der Ergebnis-Datei:"), w));
  LAuswertungDatei = seite::RedNameLabel(w);
  LAuswertungDatei->setObjectName(QStringLiteral("LAuswertungDatei"));
  h->addWidget(LAuswertungDatei, 1);
  BAuswertungDrucken = new QPushButton(QStringLiteral("Drucken..."), w);
  BAuswertungDrucken->setObjectName(QStringLiteral("BAuswertungDrucken"));
  BAuswertungPdf = new QPushButton(QStringLiteral("Als PDF speichern..."), w);
  BAuswertungPdf->setObjectName(QStringLiteral("BAuswertungPdf"));
  h->addWidget(BAuswertungDrucken);
  h->addWidget(BAuswertungPdf);
  return w;
}

QWidget* AuswertungSeite::BaueTabellen() {
  auto* w = new QWidget(PAuswertung);
  auto* v = new QVBoxLayout(w);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(4);
  LKlasse = new QLabel(w);
  LKlasse->setObjectName(QStringLiteral("LKlasse"));
  LKlasse->setWordWrap(true);
  LKlasse->setTextFormat(Qt::RichText);
  v->addWidget(LKlasse);
  TabelleAufgaben = new QTableWidget(w);
  TabelleAufgaben->setObjectName(QStringLiteral("TabelleAufgaben"));
  TabelleAufgaben->setEditTriggers(QAbstractItemView::NoEditTriggers);
  TabelleAufgaben->setSelectionBehavior(QAbstractItemView::SelectRows);
  TabelleAufgaben->verticalHeader()->hide();
  TabelleAufgaben->verticalHeader()->setDefaultSectionSize(20);
  TabelleAufgaben->setWordWrap(false);
  v->addWidget(TabelleAufgaben, 1);
  return w;
}

QWidget* AuswertungSeite::BaueDiagramme() {
  // The charts themselves come with the first figures (DiagrammeAnlegen).
  PDiagramme = new QWidget(PAuswertung);
  PDiagramme->setObjectName(QStringLiteral("PDiagramme"));
  PDiagramme->setMinimumHeight(160);
  auto* h = new QHBoxLayout(PDiagramme);
  h->setContentsMargins(0, 0, 0, 0);
  return PDiagramme;
}

bool AuswertungSeite::DiagrammeAnlegen() {
  if (DiagrammAufgaben) return true;
  // A missing module is remembered, so the notice label is added only once, however often Fuellen
  // runs.
  if (diagrammeFehlen_) return false;
  QString fehler;
  const zusatz::Funktionen* z = zusatz::Modul(&fehler);
  if (!z) {
    // The page still shows its table and figures.
    diagrammeFehlen_ = true;
    auto* l = new QLabel(QStringLiteral("Die Diagramme können nicht gezeigt werden: %1").arg(fehler), PDiagramme);
    l->setObjectName(QStringLiteral("LDiagrammeFehlen"));
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignCenter);
    PDiagramme->layout()->addWidget(l);
    return false;
  }
  DiagrammAufgaben = z->diagramm("DiagrammAufgaben", PDiagramme);
  DiagrammVerteilung = z->diagramm("DiagrammVerteilung", PDiagramme);
  // The cast holds because BaueDiagramme gave PDiagramme a QHBoxLayout.
  auto* h = static_cast<QHBoxLayout*>(PDiagramme->layout());
  h->addWidget(DiagrammAufgaben, 1);
  h->addWidget(DiagrammVerteilung, 1);
  // The distribution's labels are chosen by its width, which it gets only
  // once laid out: it is drawn again whenever that changes.
  DiagrammVerteilung->installEventFilter(this);
  return true;
}

// ------------------------------------------------------------ reading

void AuswertungSeite::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  // Every show reloads the file, so the page never keeps figures from before it was last hidden.
  seite::Handler(dialogs_, [this] { Zeigen(); });
}

bool AuswertungSeite::eventFilter(QObject* o, QEvent* e) {
  // Resizes while PAuswertung is hidden (no file or a read error) are ignored. The event is passed
  // on, not consumed.
  if (o == DiagrammVerteilung && e->type() == QEvent::Resize && PAuswertung->isVisible()) VerteilungFuellen();
  return QWidget::eventFilter(o, e);
}

void AuswertungSeite::hideEvent(QHideEvent* e) {
  QWidget::hideEvent(e);
  // Stopping makes Aktiv() false, so the next Zeigen starts watching again even when the name is
  // unchanged.
  beobachter_->Anhalten();
}

void AuswertungSeite::Hinweis(const std::string& text) {
  LAuswertungHinweis->setText(ToQ(text));
  // An empty text hides the label, so it takes no space.
  LAuswertungHinweis->setVisible(!text.empty());
}

void AuswertungSeite::Zeigen() {
  // Without a source callback, the name comes from the settings.
  const std::string name = quelle_ ? quelle_() : einst_.ErgebnisName();
  // Example: the name "klasse7" is unchanged, but hideEvent stopped the watcher, so andereDatei is
  // true and watching resumes.
  const bool andereDatei = name != datei_ || !beobachter_->Aktiv();
  datei_ = name;
  const std::string datei = name + ".erg";
  LAuswertungDatei->setText(ToQ(datei));
  // Watching starts only while the page is visible; a Zeigen run on a hidden page does not start
  // it.
  if (andereDatei && isVisible()) beobachter_->Beobachten(datei);

  TCryptStringGrid neu;
  rf::ConfigureTable(neu);
  neu.Filename = datei;
  std::string fehler;
  if (!FileExists(datei)) {
    fehler = W("Die Ergebnis-Datei \"") + datei + "\" existiert noch nicht!";
  } else {
    try {
      neu.LoadFromFile();
    } catch (const std::exception& e) {
      fehler = "Die Ergebnis-Datei \"" + datei + "\" kann nicht gelesen werden: " + e.what();
    }
  }
  // On a missing or unreadable file the figures are reset and both print buttons are disabled, so
  // paper output never shows figures of another file. grid_ keeps its last content.
  if (!fehler.empty()) {
    werte_ = Auswertung{};
    Hinweis(fehler);
    PAuswertung->hide();
    BAuswertungDrucken->setEnabled(false);
    BAuswertungPdf->setEnabled(false);
    return;
  }
  // Only a successful load replaces grid_.
  grid_ = neu;
  werte_ = AuswertenFuerLehrer(grid_, einst_.Aktuell());
  // These notices still let the empty figures show: the table has no task columns, or it has
  // columns but no student result.
  if (werte_.aufgaben.empty())
    Hinweis(W("Die Tabelle enthält keine Aufgaben-Spalten."));
  else if (werte_.schuelerMitErgebnis == 0)
    Hinweis(W("Noch hat kein Schüler ein Ergebnis."));
  else
    Hinweis("");
  PAuswertung->show();
  BAuswertungDrucken->setEnabled(true);
  BAuswertungPdf->setEnabled(true);
  Fuellen();
}

// ------------------------------------------------------------ drawing

void AuswertungSeite::Fuellen() {
  KlasseFuellen();
  TabelleFuellen();
  // Without the chart module the class line and the table still show; the two chart fillers need
  // the charts to exist.
  if (!DiagrammeAnlegen()) return;
  BalkenFuellen();
  VerteilungFuellen();
}

void AuswertungSeite::KlasseFuellen() {
  // Three figures a line, each on one line, so the labels never wrap.
  QString html = QStringLiteral("<table cellspacing=\"0\" cellpadding=\"1\"><tr>");
  // The counter breaks the rows: seven figures give rows of 3, 3 and 1.
  int i = 0;
  for (const auto& k : KlassenTabelle(werte_)) {
    if (i > 0 && i % 3 == 0) html += QStringLiteral("</tr><tr>");
    ++i;
    // Labels and values are HTML-escaped because the label renders rich text.
    html += QStringLiteral("<td nowrap>%1:&nbsp;</td><td nowrap align=\"right\"><b>%2</b>&nbsp;&nbsp;&nbsp;&nbsp;</td>")
                .arg(ToQ(k[0]).toHtmlEscaped(), ToQ(k[1]).toHtmlEscaped());
  }
  LKlasse->setText(html + QStringLiteral("</tr></table>"));
}

void AuswertungSeite::TabelleFuellen() {
  // rows[0] is the header that AufgabenTabelle puts first; each later row r belongs to
  // werte_.aufgaben[r - 1].
  const auto rows = AufgabenTabelle(werte_);
  const int spalten = static_cast<int>(rows[0].size());
  // clear() drops the old items and header labels before the sizes change.
  TabelleAufgaben->clear();
  TabelleAufgaben->setColumnCount(spalten);
  TabelleAufgaben->setRowCount(static_cast<int>(rows.size()) - 1);
  QStringList kopf;
  for (const auto& k : rows[0]) kopf << ToQ(k);
  TabelleAufgaben->setHorizontalHeaderLabels(kopf);
  for (int r = 1; r < static_cast<int>(rows.size()); ++r) {
    const auto& t = werte_.aufgaben[static_cast<size_t>(r - 1)];
    for (int c = 0; c < spalten; ++c) {
      auto* item = new QTableWidgetItem(ToQ(rows[static_cast<size_t>(r)][static_cast<size_t>(c)]));
      // Columns 2 ("Aufgabe") and 7 ("schwer") hold text and are left-aligned; the others hold
      // numbers.
      item->setTextAlignment((c == 2 || c == 7 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
      if (t.schwer) item->setBackground(kSchwerZeile);
      // When a label did not come from the task file, the tooltip explains the row number shown
      // instead.
      if (c == 2 && !t.textAusAufgabenDatei)
        item->setToolTip(QStringLiteral("Die Aufgaben-Datei hat diese Aufgabe nicht mehr; die Zahl ist ihre Zeile."));
      TabelleAufgaben->setItem(r - 1, c, item);
    }
  }
  auto* hh = TabelleAufgaben->horizontalHeader();
  hh->setSectionResizeMode(QHeaderView::ResizeToContents);
  // Only the task text column takes the spare width; the other columns fit their contents.
  hh->setSectionResizeMode(2, QHeaderView::Stretch);
}

void AuswertungSeite::BalkenFuellen() {
  zusatz::Balken b;
  // The axis top starts at the task maximum, at least 1 so an all-zero table still has a range,
  // and rises to the highest average.
  b.hoechst = std::max(1, werte_.maxPunkteProAufgabe);
  for (const auto& t : werte_.aufgaben) {
    // Each task puts its average in exactly one of the two series and 0 in the other, so each bar
    // has one colour. Averages 30 (normal) and 5 (schwer) give normal {30, 0} and schwer {0, 5}.
    b.normal << (t.schwer ? 0.0 : t.durchschnitt);
    b.schwer << (t.schwer ? t.durchschnitt : 0.0);
    b.hoechst = std::max(b.hoechst, t.durchschnitt);
    b.nummern << QString::number(t.nummer);
  }
  // Modul() is available here because BalkenFuellen runs only after DiagrammeAnlegen returned
  // true.
  zusatz::Modul()->balken(DiagrammAufgaben, b);
}

void AuswertungSeite::VerteilungFuellen() {
  zusatz::Verteilung v;
  for (const auto& b : werte_.verteilung) {
    v.anzahl << b.anzahl;
    v.bereiche << ToQ(BereichText(b));
    v.ab << QString::number(b.von);
    // v.hoechst ends as the largest count, the height of the tallest bar.
    v.hoechst = std::max(v.hoechst, b.anzahl);
  }
  zusatz::Modul()->verteilung(DiagrammVerteilung, v);
}

// Without charts the paper lists have the figures only.
QImage AuswertungSeite::BalkenBild(int faktor) const {
  // A null image makes AuswertungDruck leave that chart out.
  return DiagrammAufgaben ? zusatz::Modul()->bild(DiagrammAufgaben, faktor) : QImage();
}
QImage AuswertungSeite::VerteilungBild(int faktor) const {
  return DiagrammVerteilung ? zusatz::Modul()->bild(DiagrammVerteilung, faktor) : QImage();
}

// ------------------------------------------------------------ handlers

void AuswertungSeite::BDruckenClick() {
  // Printing and PDF both use the figures of the last successful Zeigen; the buttons are disabled
  // otherwise.
  Druckstueck d = AuswertungDruck(werte_, datei_ + ".erg", BalkenBild(), VerteilungBild());
  MitDruckDialog(dialogs_, d, this);
}

void AuswertungSeite::BPdfClick() {
  Druckstueck d = AuswertungDruck(werte_, datei_ + ".erg", BalkenBild(), VerteilungBild());
  // For the base name "klasse7" the suggested file is "Auswertung_klasse7.pdf".
  PdfSpeichern(dialogs_, d, "Auswertung_" + datei_ + ".pdf");
}

}  // namespace lq
