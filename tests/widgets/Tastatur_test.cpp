// Return and Enter click the focused button; the drawn button takes the
// focus only where it is asked to.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include "widgets/AOLButton.h"
#include "widgets/Tastatur.h"

namespace lq {
namespace {

TEST(Tastatur, EnterUndLeertasteKlickenDenFokussiertenKnopf) {
  EnterKlicktKnoepfe();
  EnterKlicktKnoepfe();  // a second install adds no second click
  QWidget w;
  auto* v = new QVBoxLayout(&w);
  auto* knopf = new QPushButton(QStringLiteral("Weiter"), &w);
  auto* aol = new TAOLButton(&w);
  auto* box = new QCheckBox(QStringLiteral("an"), &w);
  v->addWidget(knopf);
  v->addWidget(aol);
  v->addWidget(box);
  EXPECT_EQ(aol->focusPolicy(), Qt::NoFocus);
  aol->SetTastatur(true);
  EXPECT_EQ(aol->focusPolicy(), Qt::StrongFocus);
  w.show();
  w.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));

  QSignalSpy knopfKlicks(knopf, &QPushButton::clicked), aolKlicks(aol, &TAOLButton::clicked);
  const struct {
    QWidget* ziel;
    Qt::Key taste;
    Qt::KeyboardModifiers mod;
    int knopf, aol;
  } faelle[] = {
      {knopf, Qt::Key_Return, Qt::NoModifier, 1, 0},
      {knopf, Qt::Key_Enter, Qt::KeypadModifier, 2, 0},
      {knopf, Qt::Key_Return, Qt::ControlModifier, 2, 0},  // not a plain Return
      {aol, Qt::Key_Return, Qt::NoModifier, 2, 1},
      {aol, Qt::Key_Space, Qt::NoModifier, 2, 2},
      {box, Qt::Key_Return, Qt::NoModifier, 2, 2},  // a check box is not clicked by Return
  };
  for (const auto& f : faelle) {
    f.ziel->setFocus();
    ASSERT_TRUE(f.ziel->hasFocus());
    QTest::keyClick(f.ziel, f.taste, f.mod);
    EXPECT_EQ(knopfKlicks.count(), f.knopf) << f.ziel->metaObject()->className() << " " << f.taste;
    EXPECT_EQ(aolKlicks.count(), f.aol) << f.ziel->metaObject()->className() << " " << f.taste;
  }
  EXPECT_FALSE(box->isChecked());
  knopf->setEnabled(false);
  aol->setFocus();
  aol->SetEnabled(false);
  QTest::keyClick(aol, Qt::Key_Return);
  EXPECT_EQ(aolKlicks.count(), 2);
}

}  // namespace
}  // namespace lq
