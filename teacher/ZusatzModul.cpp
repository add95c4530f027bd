// The module liblq_lehrerzusatz.so: the Auswertung's charts on Qt Charts and
// printing on Qt Print Support, loaded by the teacher program when first
// needed (see teacher/Zusatz.h). Qt alone; no code of the program's own
// libraries is linked in.
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QFontMetrics>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QStackedBarSeries>
#include <QTextDocument>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

#include "teacher/Zusatz.h"

namespace {

using lq::zusatz::Balken;
using lq::zusatz::Verteilung;

const QColor kBalken(70, 110, 180);
const QColor kSchwer(230, 115, 0);  // warning colour of the hardest tasks' bars
const QColor kVerteilungFarbe(60, 150, 120);

QFont DiagrammSchrift(bool fett = false) {
  QFont f;
  f.setPointSize(9);
  f.setBold(fett);
  return f;
}

QWidget* NeuesDiagramm(const char* name, QWidget* parent) {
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

void BalkenFuellen(QWidget* w, const Balken& b) {
  QChart* c = static_cast<QChartView*>(w)->chart();
  Leeren(c);
  c->setTitle(QStringLiteral("Durchschnittliche Punkte je Aufgabe"));
  auto* normal = new QBarSet(QStringLiteral("Durchschnitt"));
  normal->setColor(kBalken);
  normal->setBorderColor(kBalken);
  auto* schwer = new QBarSet(QStringLiteral("schwer"));
  schwer->setColor(kSchwer);
  schwer->setBorderColor(kSchwer);
  normal->append(b.normal);
  schwer->append(b.schwer);
  // Stacked, so a task's bar is one colour or the other in the same place.
  auto* s = new QStackedBarSeries;
  s->append(normal);
  s->append(schwer);
  s->setBarWidth(0.75);
  c->addSeries(s);

  const int n = static_cast<int>(b.nummern.size());
  QAbstractAxis* x = nullptr;
  if (n <= 25) {
    auto* kat = new QBarCategoryAxis;
    kat->append(b.nummern);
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
  QValueAxis* y = ZahlAchse(QStringLiteral("Punkte"), b.hoechst, false);
  c->addAxis(y, Qt::AlignLeft);
  s->attachAxis(y);
  c->legend()->setVisible(true);
  c->legend()->setAlignment(Qt::AlignTop);
}

void VerteilungFuellen(QWidget* w, const Verteilung& v) {
  QChart* c = static_cast<QChartView*>(w)->chart();
  Leeren(c);
  c->setTitle(QStringLiteral("Verteilung der Gesamtpunkte"));
  auto* set = new QBarSet(QStringLiteral("Schüler"));
  set->setColor(kVerteilungFarbe);
  set->setBorderColor(kVerteilungFarbe);
  for (int a : v.anzahl) *set << a;
  auto* s = new QBarSeries;
  s->append(set);
  s->setBarWidth(0.95);
  c->addSeries(s);
  // A range label that does not fit upright under its bar is shortened to
  // where the range starts; only when even that is too wide do labels turn.
  QFont klein = DiagrammSchrift();
  klein.setPointSize(8);
  const QFontMetrics fm(klein);
  const int platz = std::max(1, w->width() - 90) / std::max<int>(1, static_cast<int>(v.bereiche.size()));
  // Qt Charts shortens a label with "..." well before it fills its bar's
  // width, hence the allowance.
  auto passt = [&](const QStringList& texte) {
    for (const QString& t : texte)
      if (fm.horizontalAdvance(t) * 3 / 2 + 6 > platz) return false;
    return true;
  };
  QStringList bereiche = v.bereiche;
  QString titel = QStringLiteral("Gesamtpunkte");
  if (!passt(bereiche)) {
    bereiche = v.ab;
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
  QValueAxis* y = ZahlAchse(QStringLiteral("Schüler"), v.hoechst, true);
  c->addAxis(y, Qt::AlignLeft);
  s->attachAxis(y);
  c->legend()->setVisible(false);
}

QImage Bild(QWidget* w, int faktor) {
  auto* v = static_cast<QChartView*>(w);
  QImage img(v->size() * faktor, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::white);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(faktor, faktor);
  v->render(&p, QRectF(QPointF(0, 0), QSizeF(v->size())), v->viewport()->rect());
  return img;
}

void Drucken(QTextDocument& doc, QPageLayout::Orientation o, const QString& titel, QPrinter& printer) {
  printer.setPageOrientation(o);
  printer.setDocName(titel);
  doc.print(&printer);
}

bool Druckdialog(QTextDocument& doc, QPageLayout::Orientation o, const QString& titel, QWidget* parent) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setPageOrientation(o);
  QPrintDialog dlg(&printer, parent);
  dlg.setWindowTitle(QStringLiteral("Drucken"));
  if (dlg.exec() != QDialog::Accepted) return false;
  Drucken(doc, o, titel, printer);
  return true;
}

const lq::zusatz::Funktionen kFunktionen = {NeuesDiagramm, BalkenFuellen, VerteilungFuellen, Bild, Drucken, Druckdialog};

}  // namespace

extern "C" Q_DECL_EXPORT const lq::zusatz::Funktionen* lq_lehrerzusatz() { return &kFunktionen; }
