// WidgetGallery: shows the widgets of widgets/ in their main states.
#include <QApplication>
#include <QWidget>
#include <memory>

#include "widgets/gallery/Gallery.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  std::unique_ptr<QWidget> w(lq::gallery::BuildGallery());
  w->show();
  if (QWidget* focused = w->findChild<QWidget*>(QStringLiteral("FocusedGradBtn"))) focused->setFocus();
  return app.exec();
}
