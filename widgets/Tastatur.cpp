#include "widgets/Tastatur.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QPointer>
#include <QRadioButton>
#include <QWidget>

namespace lq {

namespace {

class EnterFilter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() != QEvent::KeyPress) return false;
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter) return false;
    if (k->modifiers() & ~Qt::KeypadModifier) return false;
    auto* b = qobject_cast<QAbstractButton*>(watched);
    // Check boxes and radio buttons keep Return for the dialog's default button.
    if (!b || qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b)) return false;
    if (!b->hasFocus() || !b->isEnabled() || !b->isVisible()) return false;
    b->click();
    return true;
  }
};

QPointer<EnterFilter> filter;

}  // namespace

void EnterKlicktKnoepfe() {
  if (filter || !qApp) return;
  filter = new EnterFilter(qApp);
  qApp->installEventFilter(filter);
}

void HelleFokusfarbe(QWidget* w) {
  QPalette p = w->palette();
  // The styles draw the focus frame in the highlight colour.
  p.setColor(QPalette::Highlight, QColor(255, 255, 0));
  w->setPalette(p);
}

}  // namespace lq
