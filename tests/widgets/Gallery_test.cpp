// Builds the widget gallery offscreen and writes widget_gallery.png into the
// working folder for a person to look at.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTest>
#include <memory>

#include "widgets/gallery/Gallery.h"

TEST(Gallery, BuildsAndWritesScreenshot) {
  std::unique_ptr<QWidget> w(lq::gallery::BuildGallery());
  w->show();
  QApplication::setActiveWindow(w.get());
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
  QWidget* focused = w->findChild<QWidget*>(QStringLiteral("FocusedGradBtn"));
  ASSERT_NE(focused, nullptr);
  focused->setFocus();
  QApplication::processEvents();

  EXPECT_FALSE(w->findChildren<lq::THeadLabel*>().isEmpty());
  EXPECT_FALSE(w->findChildren<lq::TAOLButton*>().isEmpty());
  EXPECT_GE(w->findChildren<lq::TGradBtn*>().size(), 12);

  const QImage shot = w->grab().toImage();
  ASSERT_FALSE(shot.isNull());
  EXPECT_TRUE(shot.save(QDir::current().filePath(QStringLiteral("widget_gallery.png"))));
  // Doubled, without smoothing, to judge single pixels.
  EXPECT_TRUE(shot.scaled(shot.size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                  .save(QDir::current().filePath(QStringLiteral("widget_gallery_2x.png"))));
}
