#include "teacher/SeitenTeile.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <algorithm>
#include <exception>

#include "common/Text_qt.h"

namespace lq::seite {

std::string Quoted(const std::string& name) { return "\"" + name + "\""; }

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
    p.setFont(font());
    p.drawText(contentsRect(), Flags(), text());
  }
  void resizeEvent(QResizeEvent* e) override {
    QLabel::resizeEvent(e);
    if (Noetig(width()).height() != height()) updateGeometry();
  }

 private:
  static int Flags() { return Qt::AlignLeft | Qt::AlignTop | Qt::TextWrapAnywhere; }
  QSize Noetig(int w) const {
    return fontMetrics().boundingRect(QRect(0, 0, std::max(1, w), 100000), Flags(), text().isEmpty() ? QStringLiteral(" ") : text()).size();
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
