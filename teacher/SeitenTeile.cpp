#include "teacher/SeitenTeile.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>
#include <QtMath>
#include <QPushButton>
#include <algorithm>
#include <exception>

#include "common/Text_qt.h"

namespace lq::seite {


QLabel* RedLabel(const QString& text, bool bold, QWidget* parent) {
  auto* l = new QLabel(text, parent);
  QPalette p = l->palette();
  p.setColor(QPalette::WindowText, kRed);
  l->setPalette(p);
  if (bold) {
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
  }
  return l;
}

namespace {

class UmbruchLabel : public QLabel {
 public:
  using QLabel::QLabel;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int w) const override { return Noetig(w).height(); }
  // One line when there is room; narrower, it takes more lines.
  QSize sizeHint() const override { return {fontMetrics().horizontalAdvance(text()) + 1, fontMetrics().height()}; }
  QSize minimumSizeHint() const override { return {20, fontMetrics().height()}; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    QTextLayout tl(text(), font());
    Umbrechen(tl, contentsRect().width());
    tl.draw(&p, contentsRect().topLeft());
  }
  void resizeEvent(QResizeEvent* e) override {
    QLabel::resizeEvent(e);
    if (Noetig(width()).height() != height()) updateGeometry();
  }

 private:
  // Lines broken at blanks where possible, else anywhere; returns the size used.
  static QSizeF Umbrechen(QTextLayout& tl, int w) {
    QTextOption o;
    o.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    tl.setTextOption(o);
    tl.beginLayout();
    qreal h = 0, breit = 0;
    for (QTextLine z = tl.createLine(); z.isValid(); z = tl.createLine()) {
      z.setLineWidth(std::max(1, w));
      z.setPosition(QPointF(0, h));
      h += z.height();
      breit = std::max(breit, z.naturalTextWidth());
    }
    tl.endLayout();
    return {breit, h};
  }
  QSize Noetig(int w) const {
    QTextLayout tl(text().isEmpty() ? QStringLiteral(" ") : text(), font());
    const QSizeF s = Umbrechen(tl, w);
    return {qCeil(s.width()), std::max(fontMetrics().height(), qCeil(s.height()))};
  }
};

}  // namespace

QLabel* RedNameLabel(QWidget* parent) {
  auto* l = new UmbruchLabel(parent);
  QPalette p = l->palette();
  p.setColor(QPalette::WindowText, kRed);
  l->setPalette(p);
  QFont f = l->font();
  f.setBold(true);
  l->setFont(f);
  l->setProperty("lqUmbruchUeberall", true);
  return l;
}

QPushButton* HilfeKnopf(const char* objectName, QWidget* parent) {
  auto* b = new QPushButton(QStringLiteral("?"), parent);
  b->setObjectName(QString::fromLatin1(objectName));
  b->setFixedWidth(30);
  QFont f = b->font();
  f.setBold(true);
  b->setFont(f);
  return b;
}

void SetText(QLineEdit* e, const std::string& cp1252) {
  const QString t = ToQ(cp1252);
  if (e->text() != t) e->setText(t);
}

void Handler(platform::Dialogs& d, const std::function<void()>& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    d.General(e.what());
  }
}

}  // namespace lq::seite
