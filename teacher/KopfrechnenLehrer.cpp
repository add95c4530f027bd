#include "teacher/KopfrechnenLehrer.h"

#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

#include "common/Text.h"
#include "common/Text_qt.h"
#include "teacher/AufgabenSeite.h"
#include "teacher/AuswertungSeite.h"
#include "teacher/EinstellungenEntwurf.h"
#include "teacher/EinstellungenSeite.h"
#include "teacher/ErgebnisSeite.h"
#include "teacher/HelpText.h"
#include "teacher/LehrerEinstellungen.h"
#include "teacher/SeitenTeile.h"
#include "widgets/HeadLabel.h"
#include "widgets/Tastatur.h"

namespace lq {

using seite::kLb;
using seite::kNavy;

TFKopfrechnenLehrer::TFKopfrechnenLehrer(QWidget* parent, platform::Dialogs& dialogs)
    : QWidget(parent), dialogs_(dialogs), einst_(new LehrerEinstellungen(dialogs, this)) {
  setObjectName(QStringLiteral("FKopfrechnenLehrer"));
  setWindowTitle(ToQ(W("  Einstellungen für das Programm LERNQUELLE")));
  // Fixed single border, system menu and minimise button only.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  setFixedSize(800, 560);
  EnterKlicktKnoepfe();
  BuildFrame();
  // The settings page is built at once, the others after the first
  // picture: it is the widest, so the window has its final size from the
  // start, and it costs little.
  TabSheetEinstellungen = new EinstellungenSeite(*einst_, dialogs_);
  PageControl->addTab(TabSheetEinstellungen, QStringLiteral("Einstellungen"));
  GroesseAnpassen();
  Connect();
  seite::Handler(dialogs_, [this] { FormCreate(); });
}

void TFKopfrechnenLehrer::GroesseAnpassen() {
  // A larger system font gets a larger window rather than cut texts; the
  // window only grows, so a page never finds it smaller than before.
  const QSize seiten = PageControl->minimumSizeHint();
  const QSize neu = size().expandedTo(QSize(seiten.width() + 8, seiten.height() + 34 + 12));
  if (neu == size()) return;
  const QPoint mitte = frameGeometry().center();
  setFixedSize(neu);
  if (isVisible()) move(mitte - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
}

void TFKopfrechnenLehrer::SeitenBauen() {
  if (SeitenGebaut()) return;
  BuildSeiten();
  connect(PageControl, &QTabWidget::currentChanged, this, &TFKopfrechnenLehrer::SeitenWechsel);
  GroesseAnpassen();
  // The settings were read before these pages existed; they show them now
  // (the settings page, behind the gate until now, shows them again).
  if (bereit_) emit einst_->Gelesen();
  // A task file that cannot be read is reported, but must not lock the
  // teacher out: the pages are still opened, so another file can be chosen.
  if (bereit_) seite::Handler(dialogs_, [this] { TabSheetAufgaben->ReadAufgabendatei(); });
}

// The pages go before the settings they refer to.
TFKopfrechnenLehrer::~TFKopfrechnenLehrer() { delete PLehrer; }

void TFKopfrechnenLehrer::SetHilfeFenster(TAufgHilfeBox* aufgaben, TEinstHilfeBox* einstellungen) {
  SeitenBauen();
  TabSheetAufgaben->SetHilfe(aufgaben);
  TabSheetEinstellungen->SetHilfe(einstellungen);
}

const Einstellungen& TFKopfrechnenLehrer::Einst() const { return einst_->Aktuell(); }

void TFKopfrechnenLehrer::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  if (centred_) return;
  centred_ = true;
  if (QScreen* s = screen()) {
    const QRect r = s->availableGeometry();
    move(r.center() - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
  }
}

bool TFKopfrechnenLehrer::event(QEvent* e) {
  const bool r = QWidget::event(e);
  // A page whose texts came to need more room (a file name shown after the
  // pages were built) gets it, as at the start.
  if (e->type() == QEvent::LayoutRequest) GroesseAnpassen();
  return r;
}

// ------------------------------------------------------------ layout

void TFKopfrechnenLehrer::BuildFrame() {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  PLehrer = new QWidget(this);
  PLehrer->setObjectName(QStringLiteral("PLehrer"));
  PLehrer->hide();
  outer->addWidget(PLehrer);
  auto* lay = new QVBoxLayout(PLehrer);
  lay->setContentsMargins(4, 4, 4, 4);
  lay->setSpacing(4);
  lay->addWidget(BuildKopf());
  lay->addWidget(BuildKennwort(), 1);
  // The pages go in later (SeitenBauen).
  PageControl = new QTabWidget(PLehrer);
  PageControl->setObjectName(QStringLiteral("PageControl"));
  PageControl->hide();
  lay->addWidget(PageControl, 1);
}

QWidget* TFKopfrechnenLehrer::BuildKopf() {
  PLehrerUeb = new QWidget(PLehrer);
  PLehrerUeb->setObjectName(QStringLiteral("PLehrerUeb"));
  PLehrerUeb->setAutoFillBackground(true);
  QPalette p = PLehrerUeb->palette();
  p.setColor(QPalette::Window, kNavy);
  PLehrerUeb->setPalette(p);
  PLehrerUeb->setFixedHeight(34);
  auto* ueb = new QHBoxLayout(PLehrerUeb);
  ueb->setContentsMargins(0, 0, 6, 0);
  LLehrerBereich = new THeadLabel(PLehrerUeb);
  LLehrerBereich->setObjectName(QStringLiteral("LLehrerBereich"));
  LLehrerBereich->SetAutoBounds(false);
  LLehrerBereich->SetCaption(QStringLiteral("Lehrer-Bereich"));
  QFont hf(QStringLiteral("Arial"), 14);
  hf.setBold(true);
  LLehrerBereich->SetFont(hf);
  LLehrerBereich->SetFontColor(Qt::white);
  LLehrerBereich->Gradient().SetStartColor(kNavy);
  LLehrerBereich->Gradient().SetEndColor(QColor(149, 202, 255));
  LLehrerBereich->Gradient().SetColorSteps(255);
  LLehrerBereich->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  ueb->addWidget(LLehrerBereich, 1);
  BLehrerEnde = new QPushButton(QStringLiteral("Beenden"), PLehrerUeb);
  BLehrerEnde->setObjectName(QStringLiteral("BLehrerEnde"));
  ueb->addWidget(BLehrerEnde);
  return PLehrerUeb;
}

QWidget* TFKopfrechnenLehrer::BuildKennwort() {
  // A framed box centred in the space the pages take later.
  PKennwort = new QWidget(PLehrer);
  PKennwort->setObjectName(QStringLiteral("PKennwort"));
  auto* holder = new QVBoxLayout(PKennwort);
  holder->addStretch(1);
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  auto* box = new QFrame(PKennwort);
  box->setFrameShape(QFrame::StyledPanel);
  box->setFrameShadow(QFrame::Raised);
  auto* pl = new QVBoxLayout(box);
  pl->setContentsMargins(24, 18, 24, 18);
  pl->setSpacing(10);
  pl->addWidget(new QLabel(QStringLiteral("Bitte das Lehrerkennwort eingeben:"), box));
  auto* er = new QHBoxLayout;
  EKennwort = new QLineEdit(box);
  EKennwort->setObjectName(QStringLiteral("EKennwort"));
  EKennwort->setEchoMode(QLineEdit::Password);
  EKennwort->setFixedWidth(180);
  BWeiter = new QPushButton(QStringLiteral("Weiter"), box);
  BWeiter->setObjectName(QStringLiteral("BWeiter"));
  BWeiter->setEnabled(false);
  BWeiter->setAutoDefault(false);
  er->addWidget(EKennwort);
  er->addWidget(BWeiter);
  pl->addLayout(er);
  row->addWidget(box);
  row->addStretch(1);
  holder->addLayout(row);
  holder->addStretch(2);
  return PKennwort;
}

void TFKopfrechnenLehrer::BuildSeiten() {
  TabSheetAufgaben = new AufgabenSeite(*einst_, dialogs_);
  TabSheetErgebnis = new ErgebnisSeite(*einst_, dialogs_);
  // The Auswertung describes the file the results page shows.
  TabSheetAuswertung = new AuswertungSeite(*einst_, dialogs_, [this] {
    const std::string& gezeigt = TabSheetErgebnis->AngezeigteErgebnisse();
    return gezeigt.empty() ? einst_->ErgebnisName() : gezeigt;
  });
  TabSheetInfo = new QWidget;
  TabSheetInfo->setObjectName(QStringLiteral("TabSheetInfo"));
  auto* v = new QVBoxLayout(TabSheetInfo);
  v->setContentsMargins(0, 0, 0, 0);
  v->addWidget(hilfe::BaueInfoSeite(dialogs_, TabSheetInfo));
  PageControl->addTab(TabSheetAufgaben, QStringLiteral("Aufgaben"));
  PageControl->addTab(TabSheetErgebnis, QStringLiteral("Ergebnis-Tabelle"));
  PageControl->addTab(TabSheetAuswertung, QStringLiteral("Auswertung"));
  PageControl->addTab(TabSheetInfo, QStringLiteral("Info"));
  PageControl->setCurrentIndex(0);
}

void TFKopfrechnenLehrer::Connect() {
  const auto on = seite::Verbinder(dialogs_, this);
  on(BLehrerEnde, &QPushButton::clicked, &TFKopfrechnenLehrer::BLehrerEndeClick);
  on(BWeiter, &QPushButton::clicked, &TFKopfrechnenLehrer::BWeiterClick);
  EKennwort->installEventFilter(this);
}

void TFKopfrechnenLehrer::SeitenWechsel(int index) {
  if (PageControl->widget(index) == TabSheetErgebnis)
    seite::Handler(dialogs_, [this] { TabSheetErgebnis->TabSheetErgebnisShow(); });
}

// ------------------------------------------------------------ start and gate

void TFKopfrechnenLehrer::FormCreate() {
  if (!einst_->Lesen()) return;
  bereit_ = true;
  PLehrer->show();
  EKennwort->setFocus();
}

bool TFKopfrechnenLehrer::eventFilter(QObject* watched, QEvent* e) {
  if (watched != EKennwort || e->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, e);
  const auto* k = static_cast<QKeyEvent*>(e);
  const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
  const bool typed =
      !k->text().isEmpty() || enter || k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Escape;
  if (typed) BWeiter->setEnabled(true);
  if (!enter) return false;
  if (!EKennwort->text().isEmpty()) seite::Handler(dialogs_, [this] { Kennwortpruefung(); });
  return true;
}

void TFKopfrechnenLehrer::BWeiterClick() { Kennwortpruefung(); }

void TFKopfrechnenLehrer::Kennwortpruefung() {
  // Such a password can never be right, but read as Windows-1252 it would
  // turn into "?" and could match a stored "?". It is refused without the
  // stored password being looked at, so the gate stays.
  if (const auto fehler = teacher::KennwortEingabeFehler(EKennwort->text().toStdString())) {
    dialogs_.Error(*fehler);
    EKennwort->clear();
    BWeiter->setEnabled(false);
    EKennwort->setFocus();
    return;
  }
  if (FromQ(EKennwort->text()) == einst_->Aktuell().Lehrerkennwort) {
    SeitenBauen();
    PKennwort->hide();
    PageControl->show();
    return;
  }
  dialogs_.Error("Das Kennwort ist leider falsch! ==> Ciao");
  close();
}

void TFKopfrechnenLehrer::BLehrerEndeClick() { close(); }

bool TFKopfrechnenLehrer::FormCloseQuery() {
  if (!SeitenGebaut()) return true;
  if (!TabSheetAufgaben->Geaendert() && !TabSheetEinstellungen->HatUnuebernommeneAenderungen()) return true;
  return dialogs_.AskYesNo(platform::MsgKind::Information,
                           W("An den Einstellungen oder Aufgaben wurden Änderungen vorgennommen,") + kLb +
                               W("die noch nicht übernommen bzw. gespeichert wurden!") + kLb +
                               "Soll das Programm trotzdem beendet werden?");
}

void TFKopfrechnenLehrer::closeEvent(QCloseEvent* e) {
  bool ok = true;
  seite::Handler(dialogs_, [&] { ok = FormCloseQuery(); });
  if (ok) e->accept();
  else e->ignore();
}

}  // namespace lq
