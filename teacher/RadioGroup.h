#pragma once
// A framed group of radio buttons whose value is the index of the chosen
// item. Changing the value, by a click or by the program, emits Click().
#include <QGroupBox>
#include <QStringList>

class QAbstractButton;
class QButtonGroup;

namespace lq {

class TRadioGroup : public QGroupBox {
  Q_OBJECT
 public:
  TRadioGroup(const QString& caption, const QStringList& items, QWidget* parent = nullptr);

  int ItemIndex() const;
  // Values outside the items are clamped to the first or last item. Emits
  // Click() when the value changes.
  void SetItemIndex(int i);
  QAbstractButton* Item(int i) const;

 signals:
  void Click();

 private:
  QButtonGroup* buttons_;
};

}  // namespace lq
