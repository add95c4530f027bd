/*
 * Builds the settings help window: the settings help page sits above a row holding a red reminder
 * and a close button, all laid out at a fixed size. The close button calls BSchliessenClick.
 */
#include "teacher/EinstHilfe.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "teacher/HelpText.h"

namespace lq {

TEinstHilfeBox::TEinstHilfeBox(QWidget* parent) : THilfeFenster(parent) {
  setObjectName(QStringLiteral("EinstHilfeBox"));
  hilfe::RichteHilfeFensterEin(this, hilfe::kEinstHilfeTitel);

  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(8, 8, 8, 8);
  v->setSpacing(8);
  // SetFixedSize gives the window its layout's size hint, so the user cannot resize it and it
  // grows or shrinks with the page's content.
  v->setSizeConstraint(QLayout::SetFixedSize);

  QWidget* seite = hilfe::BaueSeiteEinstellungen(this);
  seite->setObjectName(QStringLiteral("PText"));
  v->addWidget(seite);

  auto* h = new QHBoxLayout;
  h->setContentsMargins(14, 0, 6, 0);
  LNichtVergessen = new QLabel(this);
  LNichtVergessen->setObjectName(QStringLiteral("E8"));
  // "Übernehmen" stands in yellow on the blue of the settings page's button.
  LNichtVergessen->setTextFormat(Qt::RichText);
  // white-space:pre keeps the reminder on one line, so the fixed-size window widens to fit it.
  LNichtVergessen->setText(QString::fromUtf8(
      "<p style=\"white-space:pre; margin:0;\"><b><span style=\"color:#ff0000;\">Nicht vergessen "
      "geänderte Einstellungen zu </span><span style=\"color:#ffff00; background-color:#3469a5;\">"
      "Übernehmen</span><span style=\"color:#ff0000;\"> !</span></b></p>"));
  {
    QFont f = LNichtVergessen->font();
    // One point larger than the label's default font, so the reminder stands out from the page
    // text.
    f.setPointSize(f.pointSize() + 1);
    LNichtVergessen->setFont(f);
  }
  // The label only shows its text; it offers no selection and no links.
  LNichtVergessen->setTextInteractionFlags(Qt::NoTextInteraction);
  h->addWidget(LNichtVergessen, 0, Qt::AlignVCenter);
  h->addStretch(1);
  BSchliessen = new QPushButton(QString::fromUtf8(hilfe::kSchliessen), this);
  BSchliessen->setObjectName(QStringLiteral("BSchliessen"));
  BSchliessen->setMinimumWidth(100);
  h->addWidget(BSchliessen, 0, Qt::AlignVCenter);
  v->addLayout(h);

  connect(BSchliessen, &QPushButton::clicked, this, [this] { BSchliessenClick(); });
}

TEinstHilfeBox::~TEinstHilfeBox() = default;

}  // namespace lq
