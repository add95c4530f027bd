#pragma once
// Screenshots of windows for a person to look at: grabbed in every run (so a
// window that cannot be drawn fails), saved only when LQ_SCREEN_DIR is set.
#include <QString>

class QWidget;

namespace lq::test {

void SaveScreen(QWidget& w, const QString& name);  // name without ".png"

}  // namespace lq::test
