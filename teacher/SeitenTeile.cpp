#include "teacher/SeitenTeile.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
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
