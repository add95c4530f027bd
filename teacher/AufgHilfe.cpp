/*
 * Builds the help window on task files: a tab widget with three pages made by the hilfe builders,
 * and below it a navy strip holding a bold yellow note and a close button. The layout's fixed size
 * constraint makes the window as big as its contents. ZeigeSeite chooses the page that matches a
 * task type and then calls Zeige to show the window. The close button is wired to BSchliessenClick
 * in the constructor.
 */
#include "teacher/AufgHilfe.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "teacher/HelpText.h"

namespace lq {

TAufgHilfeBox::TAufgHilfeBox(QWidget* parent) : THilfeFenster(parent) {
  setObjectName(QStringLiteral("AufgHilfeBox"));
  hilfe::RichteHilfeFensterEin(this, hilfe::kAufgHilfeTitel);

  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(8, 8, 8, 8);
  v->setSpacing(8);
  // The window takes the size its texts need and cannot be resized.
  v->setSizeConstraint(QLayout::SetFixedSize);

  PageControl1 = new QTabWidget(this);
  PageControl1->setObjectName(QStringLiteral("PageControl1"));
  // ElideNone keeps every tab caption whole instead of shortening it with an ellipsis when the bar
  // is narrow.
  PageControl1->tabBar()->setElideMode(Qt::ElideNone);
  TabSheet1 = hilfe::BaueSeiteAllgemein();
  TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
  TabSheet2 = hilfe::BaueSeiteRechenausdruecke();
  TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
  TabSheet3 = hilfe::BaueSeiteText();
  TabSheet3->setObjectName(QStringLiteral("TabSheet3"));
  PageControl1->addTab(TabSheet1, QString::fromUtf8(hilfe::kSeiteAllgemein));
  PageControl1->addTab(TabSheet2, QString::fromUtf8(hilfe::kSeiteRechenausdruecke));
  PageControl1->addTab(TabSheet3, QString::fromUtf8(hilfe::kSeiteText));
  v->addWidget(PageControl1);

  // Bottom strip: the yellow note on navy and the close button.
  auto* unten = new QWidget(this);
  unten->setObjectName(QStringLiteral("PUnten"));
  // A plain QWidget paints no background unless this is set, so without it the navy Window colour
  // below would never be drawn.
  unten->setAutoFillBackground(true);
  {
    QPalette p = unten->palette();
    p.setColor(QPalette::Window, QColor(0, 0, 128));
    unten->setPalette(p);
  }
  auto* h = new QHBoxLayout(unten);
  h->setContentsMargins(12, 8, 12, 8);
  LWichtig = new QLabel(unten);
  LWichtig->setObjectName(QStringLiteral("LWichtig"));
  // Plain text makes the note's text show literally, with nothing in it read as rich-text markup.
  LWichtig->setTextFormat(Qt::PlainText);
  LWichtig->setText(QString::fromUtf8(hilfe::kWichtig));
  {
    QFont f = LWichtig->font();
    f.setBold(true);
    LWichtig->setFont(f);
    QPalette p = LWichtig->palette();
    p.setColor(QPalette::WindowText, QColor(255, 255, 0));
    LWichtig->setPalette(p);
  }
  h->addWidget(LWichtig);
  h->addStretch(1);
  BSchliessen = new QPushButton(QString::fromUtf8(hilfe::kSchliessen), unten);
  BSchliessen->setObjectName(QStringLiteral("BSchliessen"));
  BSchliessen->setMinimumWidth(100);
  h->addWidget(BSchliessen, 0, Qt::AlignVCenter);
  v->addWidget(unten);

  connect(BSchliessen, &QPushButton::clicked, this, [this] { BSchliessenClick(); });
}

TAufgHilfeBox::~TAufgHilfeBox() = default;

void TAufgHilfeBox::ZeigeSeite(int aufgabentyp) {
  // Only 1 selects the text page. Every other value, including out-of-range ones, selects
  // TabSheet2, and TabSheet1 is never chosen here: ZeigeSeite(0) and ZeigeSeite(7) both show
  // TabSheet2.
  PageControl1->setCurrentWidget(aufgabentyp == 1 ? TabSheet3 : TabSheet2);
  Zeige();
}

}  // namespace lq
