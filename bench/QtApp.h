#pragma once
// The one QApplication of a benchmark program that draws widgets, offscreen
// unless the environment chose a platform.
#include <QApplication>
#include <clocale>

namespace lq::bench {

inline void EnsureApp() {
  static QApplication* app = [] {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "lq_bench";
    static char* argv[] = {name, nullptr};
    auto* a = new QApplication(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    return a;
  }();
  (void)app;
}

}  // namespace lq::bench
