#pragma once
// Keyboard help shared by both programs' windows.
class QWidget;

namespace lq {

// Return and Enter click the push button that has the focus, in every
// window of the application (Qt only does this for buttons in dialogs).
// Installing more than once is harmless.
void EnterKlicktKnoepfe();

// Gives a dark surface's focus frame a light colour, so the frame of the
// focused control stays visible there.
void HelleFokusfarbe(QWidget* w);

}  // namespace lq
