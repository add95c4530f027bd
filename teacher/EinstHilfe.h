#pragma once
// Help window on the settings page. Created once at program start; closing
// only hides it.
#include <QWidget>

class QLabel;
class QPushButton;

namespace lq {

class TEinstHilfeBox : public QWidget {
  Q_OBJECT
 public:
  // Pass the teacher window as parent so that the help window goes away with
  // it; it stays a separate, non-modal window either way.
  explicit TEinstHilfeBox(QWidget* parent = nullptr);
  ~TEinstHilfeBox() override;

  QLabel* LNichtVergessen = nullptr;  // the red note at the bottom
  QPushButton* BSchliessen = nullptr;

  // Shows the window (or brings it to the front when already open). Does not
  // block the caller.
  void Zeige();
  // Closes (hides) the window.
  void BSchliessenClick();

 protected:
  void closeEvent(QCloseEvent* e) override;
  void showEvent(QShowEvent* e) override;

 private:
  bool centred_ = false;
};

}  // namespace lq
