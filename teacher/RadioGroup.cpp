/*
 * A group box of radio buttons in one QButtonGroup, where each button's id is its position, so the
 * checked id is the value.
 */
#include "teacher/RadioGroup.h"

#include <algorithm>

#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

namespace lq {

TRadioGroup::TRadioGroup(const QString& caption, const QStringList& items, QWidget* parent)
    : QGroupBox(caption, parent), buttons_(new QButtonGroup(this)) {
  auto* lay = new QVBoxLayout(this);
  lay->setContentsMargins(8, 4, 8, 4);
  lay->setSpacing(2);
  for (int i = 0; i < items.size(); ++i) {
    auto* rb = new QRadioButton(items[i], this);
    buttons_->addButton(rb, i);
    lay->addWidget(rb);
  }
  // Checked before the toggle connection exists, so construction emits no Click.
  if (!items.isEmpty()) buttons_->button(0)->setChecked(true);
  // idToggled also fires for the button being unchecked; reacting only to on gives one Click per
  // change.
  connect(buttons_, &QButtonGroup::idToggled, this, [this](int, bool on) {
    if (on) emit Click();
  });
}

int TRadioGroup::ItemIndex() const { return buttons_->checkedId(); }

void TRadioGroup::SetItemIndex(int i) {
  const int n = static_cast<int>(buttons_->buttons().size());
  if (n == 0) return;
  // With three items, 7 becomes 2 and -1 becomes 0.
  i = std::clamp(i, 0, n - 1);
  buttons_->button(i)->setChecked(true);  // toggles, and so clicks, only on a change
}

QAbstractButton* TRadioGroup::Item(int i) const { return buttons_->button(i); }

}  // namespace lq
