#include "teacher/AuswertungSeite.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QHBoxLayout>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLegendMarker>
#include <QPainter>
#include <QPushButton>
#include <QStackedBarSeries>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QValueAxis>
#include <cmath>

#include "common/FileLayouts.h"
#include "common/SafeFile.h"
#include "common/Settings.h"
#include "common/Text.h"
#include "common/Text_qt.h"
#include "teacher/Drucken.h"
#include "teacher/LehrerEinstellungen.h"
#include "teacher/LiveTabelle.h"
#include "teacher/SeitenTeile.h"

namespace lq {
namespace {

namespace rf = resultsfile;

const QColor kBalken(70, 110, 180);
const QColor kSchwer(230, 115, 0);       // warning colour of the hardest tasks' bars
const QColor kSchwerZeile(255, 216, 168);  // and of their table rows
const QColor kVerteilung(60, 150, 120);

QFont DiagrammSchrift(bool fett = false) {
  QFont f;
  f.setPointSize(9);
  f.setBold(fett);
  return f;
}

QChartView* NeuesDiagramm(const char* name, QWidget* parent) {
  auto* chart = new QChart;
  chart->setMargins(QMargins(2, 2, 2, 2));
  chart->setBackgroundRoundness(0);
  chart->setTitleFont(DiagrammSchrift(true));
  chart->legend()->setFont(DiagrammSchrift());
  auto* v = new QChartView(chart, parent);
  v->setObjectName(QString::fromLatin1(name));
  v->setRenderHint(QPainter::Antialiasing);
  v->setMinimumHeight(160);
  return v;
}

void Leeren(QChart* c) {
  c->removeAllSeries();
  for (QAbstractAxis* ax : c->axes()) {
    c->removeAxis(ax);
    delete ax;
  }
}

QValueAxis* ZahlAchse(const QString& titel, double hoechst, bool ganz) {
  auto* y = new QValueAxis;
  y->setTitleText(titel);
  y->setTitleFont(DiagrammSchrift());
  y->setLabelsFont(DiagrammSchrift());
  // Steps of 1, 2, 5, 10, ... so the labels are whole numbers.
  double schritt = 1;
  for (double stufe = 1; hoechst / schritt > 6; stufe *= 10)
    for (double f : {1.0, 2.0, 5.0}) {
      schritt = stufe * f;
      if (hoechst / schritt <= 6) break;
    }
  const double oben = std::max(schritt, std::ceil(hoechst / schritt) * schritt);
  y->setRange(0, oben);
  y->setTickType(QValueAxis::TicksDynamic);
  y->setTickAnchor(0);
  y->setTickInterval(schritt);
  y->setLabelFormat(ganz || schritt >= 1 ? QStringLiteral("%d") : QStringLiteral("%.1f"));
  return y;
}

// The chart drawn afresh at `faktor` times its size on screen, sharp on paper.
QImage Bild(QChartView* v, int faktor) {
  QImage img(v->size() * faktor, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::white);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(faktor, faktor);
  v->render(&p, QRectF(QPointF(0, 0), QSizeF(v->size())), v->viewport()->rect());
  return img;
}

}  // namespace

Auswertung AuswertenFuerLehrer(const TCryptStringGrid& ergebnisse, const Einstellungen& e) {
  AuswertungsVorgaben v;
  v.maxPunkteProAufgabe = std::max(0, e.ZeitProAufgabe);
  TCryptStringGrid aufgaben;
  taskfile::ConfigureGrid(aufgaben);
  aufgaben.Filename = e.AufgabenDateiName();
  // Without a readable task file the columns are labelled by their rows.
  if (!e.AufgabenName.empty() && FileExists(aufgaben.Filename)) {
    try {
      aufgaben.LoadFromFile();
      if (taskfile::HasHeader(aufgaben)) v.aufgabenDatei = &aufgaben;
    } catch (const std::exception&) {
    }
  }
  return Auswerten(ergebnisse, v);
}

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
  const auto on = seite::Verbinder(dialogs_, this);
  on(BAuswertungDrucken, &QPushButton::clicked, &AuswertungSeite::BDruckenClick);
  on(BAuswertungPdf, &QPushButton::clicked, &AuswertungSeite::BPdfClick);
  connect(beobachter_, &DateiBeobachter::Geaendert, this, [this] { seite::Handler(dialogs_, [this] { Zeigen(); }); });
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
  auto* w = new QWidget(PAuswertung);
  auto* h = new QHBoxLayout(w);
  h->setContentsMargins(0, 0, 0, 0);
  DiagrammAufgaben = NeuesDiagramm("DiagrammAufgaben", w);
  DiagrammVerteilung = NeuesDiagramm("DiagrammVerteilung", w);
  h->addWidget(DiagrammAufgaben, 1);
  h->addWidget(DiagrammVerteilung, 1);
  return w;
}

// ------------------------------------------------------------ reading

void AuswertungSeite::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  seite::Handler(dialogs_, [this] { Zeigen(); });
}

void AuswertungSeite::hideEvent(QHideEvent* e) {
  QWidget::hideEvent(e);
  beobachter_->Anhalten();
}

void AuswertungSeite::Hinweis(const std::string& text) {
  LAuswertungHinweis->setText(ToQ(text));
  LAuswertungHinweis->setVisible(!text.empty());
}

void AuswertungSeite::Zeigen() {
  const std::string name = quelle_ ? quelle_() : einst_.ErgebnisName();
  const bool andereDatei = name != datei_ || !beobachter_->Aktiv();
  datei_ = name;
  const std::string datei = name + ".erg";
  LAuswertungDatei->setText(ToQ(datei));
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
  if (!fehler.empty()) {
    werte_ = Auswertung{};
    Hinweis(fehler);
    PAuswertung->hide();
    BAuswertungDrucken->setEnabled(false);
    BAuswertungPdf->setEnabled(false);
    return;
  }
  grid_ = neu;
  werte_ = AuswertenFuerLehrer(grid_, einst_.Aktuell());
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
  BalkenFuellen();
  VerteilungFuellen();
}

void AuswertungSeite::KlasseFuellen() {
  // Three figures a line, each on one line, so the labels never wrap.
  QString html = QStringLiteral("<table cellspacing=\"0\" cellpadding=\"1\"><tr>");
  int i = 0;
  for (const auto& k : KlassenTabelle(werte_)) {
    if (i > 0 && i % 3 == 0) html += QStringLiteral("</tr><tr>");
    ++i;
    html += QStringLiteral("<td nowrap>%1:&nbsp;</td><td nowrap align=\"right\"><b>%2</b>&nbsp;&nbsp;&nbsp;&nbsp;</td>")
                .arg(ToQ(k[0]).toHtmlEscaped(), ToQ(k[1]).toHtmlEscaped());
  }
  LKlasse->setText(html + QStringLiteral("</tr></table>"));
}

void AuswertungSeite::TabelleFuellen() {
  const auto rows = AufgabenTabelle(werte_);
  const int spalten = static_cast<int>(rows[0].size());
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
      item->setTextAlignment((c == 2 || c == 7 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
      if (t.schwer) item->setBackground(kSchwerZeile);
      if (c == 2 && !t.textAusAufgabenDatei)
        item->setToolTip(QStringLiteral("Die Aufgaben-Datei hat diese Aufgabe nicht mehr; die Zahl ist ihre Zeile."));
      TabelleAufgaben->setItem(r - 1, c, item);
    }
  }
  auto* hh = TabelleAufgaben->horizontalHeader();
  hh->setSectionResizeMode(QHeaderView::ResizeToContents);
  hh->setSectionResizeMode(2, QHeaderView::Stretch);
}

void AuswertungSeite::BalkenFuellen() {
  QChart* c = DiagrammAufgaben->chart();
  Leeren(c);
  c->setTitle(QStringLiteral("Durchschnittliche Punkte je Aufgabe"));
  auto* normal = new QBarSet(QStringLiteral("Durchschnitt"));
  normal->setColor(kBalken);
  normal->setBorderColor(kBalken);
  auto* schwer = new QBarSet(QStringLiteral("schwer"));
  schwer->setColor(kSchwer);
  schwer->setBorderColor(kSchwer);
  double hoechst = std::max(1, werte_.maxPunkteProAufgabe);
  QStringList nummern;
  for (const auto& t : werte_.aufgaben) {
    *normal << (t.schwer ? 0.0 : t.durchschnitt);
    *schwer << (t.schwer ? t.durchschnitt : 0.0);
    hoechst = std::max(hoechst, t.durchschnitt);
    nummern << QString::number(t.nummer);
  }
  // Stacked, so a task's bar is one colour or the other in the same place.
  auto* s = new QStackedBarSeries;
  s->append(normal);
  s->append(schwer);
  s->setBarWidth(0.75);
  c->addSeries(s);

  const int n = static_cast<int>(werte_.aufgaben.size());
  QAbstractAxis* x = nullptr;
  if (n <= 25) {
    auto* kat = new QBarCategoryAxis;
    kat->append(nummern);
    x = kat;
  } else {
    // Too many for a label each: every fifth or tenth task is named.
    auto* kat = new QCategoryAxis;
    kat->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    kat->setRange(-0.5, n - 0.5);
    const int schritt = n <= 50 ? 5 : 10;
    for (int i = schritt; i <= n; i += schritt) kat->append(QString::number(i), i - 1);
    x = kat;
  }
  x->setTitleText(QStringLiteral("Aufgabe Nr."));
  x->setTitleFont(DiagrammSchrift());
  x->setLabelsFont(DiagrammSchrift());
  x->setGridLineVisible(false);
  c->addAxis(x, Qt::AlignBottom);
  s->attachAxis(x);
  QValueAxis* y = ZahlAchse(QStringLiteral("Punkte"), hoechst, false);
  c->addAxis(y, Qt::AlignLeft);
  s->attachAxis(y);
  c->legend()->setVisible(true);
  c->legend()->setAlignment(Qt::AlignTop);
}

void AuswertungSeite::VerteilungFuellen() {
  QChart* c = DiagrammVerteilung->chart();
  Leeren(c);
  c->setTitle(QStringLiteral("Verteilung der Gesamtpunkte"));
  auto* set = new QBarSet(ToQ(W("Schüler")));
  set->setColor(kVerteilung);
  set->setBorderColor(kVerteilung);
  QStringList bereiche;
  int hoechst = 1;
  for (const auto& b : werte_.verteilung) {
    *set << b.anzahl;
    bereiche << ToQ(BereichText(b));
    hoechst = std::max(hoechst, b.anzahl);
  }
  auto* s = new QBarSeries;
  s->append(set);
  s->setBarWidth(0.95);
  c->addSeries(s);
  // A range label that does not fit upright under its bar is shortened to
  // where the range starts; only when even that is too wide do labels turn.
  QFont klein = DiagrammSchrift();
  klein.setPointSize(8);
  const QFontMetrics fm(klein);
  const int platz = std::max(1, DiagrammVerteilung->width() - 90) / std::max<int>(1, static_cast<int>(bereiche.size()));
  auto passt = [&](const QStringList& texte) {
    for (const QString& t : texte)
      if (fm.horizontalAdvance(t) + 6 > platz) return false;
    return true;
  };
  QString titel = QStringLiteral("Gesamtpunkte");
  if (!passt(bereiche)) {
    QStringList ab;
    for (const auto& b : werte_.verteilung) ab << QString::number(b.von);
    bereiche = ab;
    titel = QStringLiteral("Gesamtpunkte (Bereich ab)");
  }
  auto* x = new QBarCategoryAxis;
  x->append(bereiche);
  x->setTitleText(titel);
  x->setTitleFont(DiagrammSchrift());
  x->setLabelsFont(klein);
  x->setLabelsAngle(passt(bereiche) ? 0 : -90);
  x->setGridLineVisible(false);
  c->addAxis(x, Qt::AlignBottom);
  s->attachAxis(x);
  QValueAxis* y = ZahlAchse(ToQ(W("Schüler")), hoechst, true);
  c->addAxis(y, Qt::AlignLeft);
  s->attachAxis(y);
  c->legend()->setVisible(false);
}

QImage AuswertungSeite::BalkenBild(int faktor) const { return Bild(DiagrammAufgaben, faktor); }
QImage AuswertungSeite::VerteilungBild(int faktor) const { return Bild(DiagrammVerteilung, faktor); }

// ------------------------------------------------------------ handlers

void AuswertungSeite::BDruckenClick() {
  Druckstueck d = AuswertungDruck(werte_, datei_ + ".erg", BalkenBild(), VerteilungBild());
  MitDruckDialog(d, this);
}

void AuswertungSeite::BPdfClick() {
  Druckstueck d = AuswertungDruck(werte_, datei_ + ".erg", BalkenBild(), VerteilungBild());
  PdfSpeichern(dialogs_, d, "Auswertung_" + datei_ + ".pdf");
}

}  // namespace lq
