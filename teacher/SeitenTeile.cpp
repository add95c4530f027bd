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
#include <vector>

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

// Lays the lines out at one width; returns the size used.
QSizeF Auslegen(QTextLayout& tl, int breite, std::vector<qreal>* breiten = nullptr) {
  tl.beginLayout();
  qreal h = 0, breit = 0;
  for (QTextLine z = tl.createLine(); z.isValid(); z = tl.createLine()) {
    z.setLineWidth(breite);
    z.setPosition(QPointF(0, h));
    h += z.height();
    breit = std::max(breit, z.naturalTextWidth());
    if (breiten) breiten->push_back(z.naturalTextWidth());
  }
  tl.endLayout();
  return {breit, h};
}

// Lays the lines out for `w` pixels: as many lines as `w` needs, each about
// as long as the others; returns the size used.
QSizeF Umbrechen(QTextLayout& tl, int w, std::vector<qreal>* breiten = nullptr) {
  QTextOption o;
  o.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  tl.setTextOption(o);
  w = std::max(1, w);
  const auto zeilen = [&tl](int b) {
    Auslegen(tl, b);
    return tl.lineCount();
  };
  const int n = zeilen(w);
  int breite = w;
  if (n > 1) {
    // Breaking at blanks can need a little more than the even share.
    const int schritt = std::max(1, QFontMetrics(tl.font()).averageCharWidth());
    const int voll = QFontMetrics(tl.font()).horizontalAdvance(tl.text()) + 1;
    breite = std::min(w, voll / n + schritt);
    while (breite < w && zeilen(breite) > n) breite = std::min(w, breite + schritt);
  }
  return Auslegen(tl, breite, breiten);
}

class UmbruchLabel : public QLabel {
 public:
  using QLabel::QLabel;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int w) const override { return Noetig(w).height(); }
  // One line when there is room; narrower, it takes more lines.
  QSize sizeHint() const override { return {fontMetrics().horizontalAdvance(text()) + 1, fontMetrics().height()}; }
  // A short name is never broken; a long one keeps lines of about 30
  // characters at the least.
  QSize minimumSizeHint() const override {
    const QFontMetrics fm = fontMetrics();
    const int voll = fm.horizontalAdvance(text()) + 1;
    const int breit = std::min(voll, 30 * fm.averageCharWidth());
    return {breit, heightForWidth(breit)};
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    QTextLayout tl(text(), font());
    const QSizeF noetig = Umbrechen(tl, contentsRect().width());
    // Centred in a row that is higher than its lines, like the buttons beside it.
    const qreal frei = std::max<qreal>(0, contentsRect().height() - noetig.height());
    tl.draw(&p, QPointF(contentsRect().left(), contentsRect().top() + frei / 2));
  }
  void resizeEvent(QResizeEvent* e) override {
    QLabel::resizeEvent(e);
    if (Noetig(width()).height() != height()) updateGeometry();
  }

 private:
  QSize Noetig(int w) const {
    QTextLayout tl(text().isEmpty() ? QStringLiteral(" ") : text(), font());
    const QSizeF s = Umbrechen(tl, w);
    return {qCeil(s.width()), std::max(fontMetrics().height(), qCeil(s.height()))};
  }
};

}  // namespace

std::vector<qreal> NamenZeilen(const QString& text, const QFont& f, int breite) {
  QTextLayout tl(text, f);
  std::vector<qreal> breiten;
  Umbrechen(tl, breite, &breiten);
  return breiten;
}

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
