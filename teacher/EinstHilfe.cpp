#include "teacher/EinstHilfe.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>

namespace lq {

TEinstHilfeBox::TEinstHilfeBox(QWidget* parent) : QWidget(parent, Qt::Window) {}
TEinstHilfeBox::~TEinstHilfeBox() = default;

void TEinstHilfeBox::Zeige() { show(); raise(); activateWindow(); }
void TEinstHilfeBox::BSchliessenClick() { close(); }
void TEinstHilfeBox::closeEvent(QCloseEvent* e) { e->accept(); }
void TEinstHilfeBox::showEvent(QShowEvent* e) { QWidget::showEvent(e); }

}  // namespace lq
