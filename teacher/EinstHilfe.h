#pragma once
// Help window on the settings page. Created once at program start; closing
// only hides it.
#include "teacher/HelpText.h"

class QLabel;
class QPushButton;

namespace lq {

class TEinstHilfeBox : public THilfeFenster {
  Q_OBJECT
 public:
  // Pass the teacher window as parent so that the help window goes away with
  // it; it stays a separate, non-modal window either way.
  explicit TEinstHilfeBox(QWidget* parent = nullptr);
  ~TEinstHilfeBox() override;

  QLabel* LNichtVergessen = nullptr;  // the red note at the bottom
};

}  // namespace lq
