#pragma once
// The one QString bridge for widgets and windows (header-only so that the
// core library stays free of Qt).
#include <QString>
#include <string>

#include "common/Text.h"

namespace lq {

inline QString ToQ(const std::string& cp1252) {
  QString r;
  r.reserve(static_cast<qsizetype>(cp1252.size()));
  for (unsigned char b : cp1252) r.append(QChar(static_cast<char16_t>(Cp1252ToUnicode(b))));
  return r;
}

// A character Windows-1252 cannot hold becomes '?'.
inline std::string FromQ(const QString& s) {
  std::string r;
  r.reserve(static_cast<size_t>(s.size()));
  const auto ucs = s.toUcs4();
  for (char32_t cp : ucs) {
    int b = UnicodeToCp1252(cp);
    r += b < 0 ? '?' : static_cast<char>(b);
  }
  return r;
}

}  // namespace lq
