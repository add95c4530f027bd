#pragma once
// Finds the student window's controls by the names of the window description.
#include <gtest/gtest.h>

#include <QList>
#include <QWidget>
#include <cstdlib>

namespace lq {

template <class T = QWidget>
T* K(const QWidget& fenster, const char* name) {
  T* w = fenster.findChild<T*>(QString::fromLatin1(name));
  if (!w) {
    ADD_FAILURE() << "no control " << name;
    std::abort();
  }
  return w;
}

// The controls of one name in the order they were made (the sign arrays;
// GeteiltPunkte in pairs: [2 * i] upper, [2 * i + 1] lower dot).
inline QList<QWidget*> Alle(const QWidget& fenster, const char* name) {
  return fenster.findChildren<QWidget*>(QString::fromLatin1(name));
}

}  // namespace lq
