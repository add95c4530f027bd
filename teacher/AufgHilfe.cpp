#include "teacher/AufgHilfe.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

namespace lq {

TAufgHilfeBox::TAufgHilfeBox(QWidget* parent) : QWidget(parent, Qt::Window) {}
TAufgHilfeBox::~TAufgHilfeBox() = default;

void TAufgHilfeBox::ZeigeSeite(int) { Zeige(); }
void TAufgHilfeBox::Zeige() { show(); raise(); activateWindow(); }
void TAufgHilfeBox::BSchliessenClick() { close(); }
void TAufgHilfeBox::closeEvent(QCloseEvent* e) { e->accept(); }
void TAufgHilfeBox::showEvent(QShowEvent* e) { QWidget::showEvent(e); }

}  // namespace lq
