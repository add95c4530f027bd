/*
 * Grabs the widget on every run and fails on an empty or wrongly sized image. It saves a PNG only
 * when LQ_SCREEN_DIR names a folder, creating that folder if needed.
 */
#include "tests/support/Screens.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QWidget>

namespace lq::test {

void SaveScreen(QWidget& w, const QString& name) {
  const QImage bild = w.grab().toImage();
  // ASSERT in a void function returns at once, so a failed grab saves nothing.
  ASSERT_FALSE(bild.isNull());
  EXPECT_EQ(bild.size(), w.size());
  const QByteArray ordner = qgetenv("LQ_SCREEN_DIR");
  if (ordner.isEmpty()) return;
  QDir().mkpath(QString::fromLocal8Bit(ordner));
  EXPECT_TRUE(bild.save(QString::fromLocal8Bit(ordner) + "/" + name + ".png"));
}

}  // namespace lq::test
