#pragma once
// What the teacher window's pages share: colours, the red file-name label,
// the "?" button, and the one error boundary around every event handler.
#include <QColor>
#include <QObject>
#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "common/Texte.h"
#include "platform/Dialogs.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace lq::seite {

inline const QColor kNavy(0, 0, 128);
inline const QColor kYellow(255, 255, 0);
inline const QColor kSilver(192, 192, 192);
inline const QColor kRed(255, 0, 0);

// The messages' line break, under the pages' short name.
inline constexpr const char* kLb = texte::kZeilenumbruch;

using texte::Quoted;

// Red text, bold or not: the labels that show file names.
QLabel* RedLabel(const QString& text, bool bold, QWidget* parent);
// RedLabel for a file name in a narrow column: a name longer than the line
// continues on the next one (file names have no blanks to break at).
QLabel* RedNameLabel(QWidget* parent);
// How RedNameLabel breaks `text` for `breite` pixels: at blanks where
// possible, else anywhere, in lines of even length, so that no line is a
// lone scrap such as ")". The widths of the lines.
std::vector<qreal> NamenZeilen(const QString& text, const QFont& f, int breite);
// A narrow bold "?" button.
QPushButton* HilfeKnopf(const char* objectName, QWidget* parent);
// Sets the field's text, without a change event when it is the same.
void SetText(QLineEdit* e, const std::string& cp1252);

// Runs fn as an event handler: an error it does not catch ends it and is
// shown in the general error box.
void Handler(platform::Dialogs& d, const std::function<void()>& fn);

// Binds a signal to a handler method of a page, inside Handler.
template <class Sender, class Signal, class Page>
void Verbinde(platform::Dialogs& d, Sender* sender, Signal signal, Page* page, void (Page::*handler)()) {
  QObject::connect(sender, signal, page, [&d, page, handler] { Handler(d, [page, handler] { (page->*handler)(); }); });
}

// Verbinde for one page: on(sender, signal, &Page::Handler).
template <class Page>
auto Verbinder(platform::Dialogs& d, Page* page) {
  return [&d, page](auto* sender, auto signal, void (Page::*handler)()) {
    Verbinde(d, sender, signal, page, handler);
  };
}

}  // namespace lq::seite
