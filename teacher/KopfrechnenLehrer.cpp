#include "teacher/KopfrechnenLehrer.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QStackedLayout>
#include <QTabWidget>
#include <QVBoxLayout>
#include <exception>

#include "common/Errors.h"
#include "common/FileLayouts.h"
#include "common/SafeFile.h"
#include "common/Text.h"
#include "common/Text_qt.h"
#include "platform/Dialogs.h"
#include "teacher/AufgHilfe.h"
#include "teacher/CharCheck.h"
#include "teacher/Editor.h"
#include "teacher/EinstHilfe.h"
#include "teacher/FileNames.h"
#include "teacher/GridModel.h"
#include "teacher/HelpText.h"
#include "teacher/RadioGroup.h"
#include "teacher/TaskImport.h"
#include "teacher/XlsExport.h"
#include "widgets/AOLButton.h"
#include "widgets/GradBtn.h"
#include "widgets/HeadLabel.h"

namespace lq {

namespace {

using platform::dialogs;
using platform::FileDialogRequest;
using platform::MsgKind;

// Line break inside error and information messages.
const std::string kLb = "\n\r";

const QColor kNavy(0, 0, 128);
const QColor kYellow(255, 255, 0);
const QColor kSilver(192, 192, 192);
const QColor kRed(255, 0, 0);

std::string Quoted(const std::string& name) { return "\"" + name + "\""; }

QLabel* RedLabel(const QString& text, bool bold, QWidget* parent) {
  auto* l = new QLabel(text, parent);
  QPalette p = l->palette();
  p.setColor(QPalette::WindowText, kRed);
  l->setPalette(p);
  if (bold) {
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
  }
  return l;
}

void SetText(QLineEdit* e, const std::string& cp1252) {
  const QString t = ToQ(cp1252);
  if (e->text() != t) e->setText(t);  // no change event for the same text
}

FileDialogRequest DialogRequest(const char* titleUtf8, const char* filter, const char* ext, const std::string& file,
                    bool mustExist) {
  FileDialogRequest s;
  s.title = W(titleUtf8);
  s.filter = filter;
  s.defaultExt = ext;
  s.initialDir = ".";
  s.fileName = file;
  s.mustExist = mustExist;
  return s;
}

}  // namespace

// ====================================================================== frame

TFKopfrechnenLehrer::TFKopfrechnenLehrer(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FKopfrechnenLehrer"));
  setWindowTitle(ToQ(W("  Einstellungen für das Programm LERNQUELLE")));
  // Fixed single border, system menu and minimise button only.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  setFixedSize(800, 560);

  taskfile::ConfigureGrid(StringGridAufgaben);
  resultsfile::ConfigureTable(StringGridErgebnisse);

  BuildFrame();
  Connect();
  Handler([this] { FormCreate(); });
}

TFKopfrechnenLehrer::~TFKopfrechnenLehrer() {
  // The table's model reads a grid that is a member of this class, so the
  // controls go before the members do.
  delete PLehrer;
  delete ErgebnisModel;
}

void TFKopfrechnenLehrer::SetHilfeFenster(TAufgHilfeBox* aufgaben, TEinstHilfeBox* einstellungen) {
  aufgHilfe_ = aufgaben;
  einstHilfe_ = einstellungen;
}

void TFKopfrechnenLehrer::Handler(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    dialogs().General(e.what());
  }
}

void TFKopfrechnenLehrer::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  if (centred_) return;
  centred_ = true;
  if (QScreen* s = screen()) {
    const QRect r = s->availableGeometry();
    move(r.center() - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
  }
}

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

  // Header strip.
  PLehrerUeb = new QWidget(PLehrer);
  PLehrerUeb->setObjectName(QStringLiteral("PLehrerUeb"));
  PLehrerUeb->setAutoFillBackground(true);
  {
    QPalette p = PLehrerUeb->palette();
    p.setColor(QPalette::Window, kNavy);
    PLehrerUeb->setPalette(p);
  }
  PLehrerUeb->setFixedHeight(34);
  auto* ueb = new QHBoxLayout(PLehrerUeb);
  ueb->setContentsMargins(0, 0, 6, 0);
  LLehrerBereich = new THeadLabel(PLehrerUeb);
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
  lay->addWidget(PLehrerUeb);

  // Password panel: a framed box centred in the space the pages take later.
  PKennwort = new QWidget(PLehrer);
  PKennwort->setObjectName(QStringLiteral("PKennwort"));
  {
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
  }
  lay->addWidget(PKennwort, 1);

  PageControl = new QTabWidget(PLehrer);
  PageControl->setObjectName(QStringLiteral("PageControl"));
  PageControl->hide();
  TabSheetEinstellungen = BuildEinstellungen();
  TabSheetAufgaben = BuildAufgaben();
  TabSheetErgebnis = BuildErgebnis();
  TabSheetInfo = BuildInfo();
  PageControl->addTab(TabSheetEinstellungen, QStringLiteral("Einstellungen"));
  PageControl->addTab(TabSheetAufgaben, QStringLiteral("Aufgaben"));
  PageControl->addTab(TabSheetErgebnis, QStringLiteral("Ergebnis-Tabelle"));
  PageControl->addTab(TabSheetInfo, QStringLiteral("Info"));
  PageControl->setCurrentIndex(0);
  lay->addWidget(PageControl, 1);
}

// ------------------------------------------------------------ settings page

QWidget* TFKopfrechnenLehrer::BuildEinstellungen() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("TabSheetEinstellungen"));
  auto* grid = new QGridLayout(page);
  grid->setContentsMargins(10, 10, 10, 10);
  grid->setHorizontalSpacing(14);
  grid->setVerticalSpacing(10);

  // Teacher password.
  auto* gKennwort = new QGroupBox(QStringLiteral("Lehrerkennwort:"), page);
  {
    auto* f = new QGridLayout(gKennwort);
    EKennwort1 = new QLineEdit(gKennwort);
    EKennwort1->setObjectName(QStringLiteral("EKennwort1"));
    EKennwort1->setEchoMode(QLineEdit::Password);
    EKennwort1->setMaxLength(15);
    EKennwort2 = new QLineEdit(gKennwort);
    EKennwort2->setObjectName(QStringLiteral("EKennwort2"));
    EKennwort2->setEchoMode(QLineEdit::Password);
    f->addWidget(new QLabel(QStringLiteral("Neues Kennwort:"), gKennwort), 0, 0);
    f->addWidget(EKennwort1, 0, 1);
    f->addWidget(new QLabel(ToQ(W("Bestätigtes neues Kennwort:")), gKennwort), 1, 0);
    f->addWidget(EKennwort2, 1, 1);
  }
  grid->addWidget(gKennwort, 0, 0);

  // Where the students' names come from.
  auto* gNamen = new QGroupBox(ToQ(W("Namen der Benutzer (Schüler):")), page);
  {
    auto* v = new QVBoxLayout(gNamen);
    v->setSpacing(4);
    RBDatei = new QRadioButton(QStringLiteral("aus Namen-Datei:"), gNamen);
    RBDatei->setObjectName(QStringLiteral("RBDatei"));
    v->addWidget(RBDatei);
    PNamenDatei = new QWidget(gNamen);
    PNamenDatei->setObjectName(QStringLiteral("PNamenDatei"));
    auto* pv = new QVBoxLayout(PNamenDatei);
    pv->setContentsMargins(22, 0, 0, 0);
    auto* row = new QHBoxLayout;
    ENamenDatei = new QLineEdit(PNamenDatei);
    ENamenDatei->setObjectName(QStringLiteral("ENamenDatei"));
    ENamenDatei->setMaxLength(39);
    row->addWidget(ENamenDatei, 1);
    row->addWidget(new QLabel(QStringLiteral(".txt"), PNamenDatei));
    pv->addLayout(row);
    CheckBox1 = new QCheckBox(ToQ(W("nur einen Durchgang pro Schüler zulassen")), PNamenDatei);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    pv->addWidget(CheckBox1);
    v->addWidget(PNamenDatei);
    RBGewinnspiel = new QRadioButton(
        ToQ(W("Namen müssen jedes Mal eingegeben werden (Gewinnspiel-Modus)")), gNamen);
    RBGewinnspiel->setObjectName(QStringLiteral("RBGewinnspiel"));
    v->addWidget(RBGewinnspiel);
    v->addSpacing(6);
    v->addWidget(new QLabel(QStringLiteral("Dateiname der Ergebnis-Datei:"), gNamen));
    LErgDatei = RedLabel(QString(), true, gNamen);
    LErgDatei->setObjectName(QStringLiteral("LErgDatei"));
    v->addWidget(LErgDatei);
    v->addStretch(1);
    auto* bg = new QButtonGroup(gNamen);
    bg->addButton(RBDatei);
    bg->addButton(RBGewinnspiel);
  }
  grid->addWidget(gNamen, 1, 0, 2, 1);

  // Times and sound.
  auto* gSonst = new QGroupBox(QStringLiteral("Sonstige Einstellungen:"), page);
  {
    auto* f = new QGridLayout(gSonst);
    auto timeField = [&](QLineEdit*& e, const char* name, const char* caption, int row) {
      e = new QLineEdit(gSonst);
      e->setObjectName(QString::fromLatin1(name));
      e->setMaxLength(4);
      e->setFixedWidth(54);
      e->setAlignment(Qt::AlignRight);
      e->installEventFilter(this);
      f->addWidget(new QLabel(ToQ(W(caption)), gSonst), row, 0);
      f->addWidget(e, row, 1);
      f->addWidget(new QLabel(QStringLiteral("s"), gSonst), row, 2);
    };
    timeField(EErlaubteZeit, "EErlaubteZeit", "Erlaubte Zeit pro Aufgabe:", 0);
    timeField(EStrafZeit, "EStrafZeit", "Strafzeit bei falschem Ergebnis:", 1);
    timeField(EAnzeigeFalsch, "EAnzeigeFalsch", "Anzeigezeit des Falsch-Smilies:", 2);
    f->addWidget(new QLabel(QStringLiteral("Akustische Signale?"), gSonst), 3, 0);
    auto* sound = new QWidget(gSonst);
    auto* sh = new QHBoxLayout(sound);
    sh->setContentsMargins(0, 0, 0, 0);
    RBSoundJa = new QRadioButton(QStringLiteral("Ja"), sound);
    RBSoundJa->setObjectName(QStringLiteral("RBSoundJa"));
    RBSoundNein = new QRadioButton(QStringLiteral("Nein"), sound);
    RBSoundNein->setObjectName(QStringLiteral("RBSoundNein"));
    sh->addWidget(RBSoundJa);
    sh->addWidget(RBSoundNein);
    sh->addStretch(1);
    f->addWidget(sound, 3, 1, 1, 2);
    f->setColumnStretch(3, 1);
    auto* bg = new QButtonGroup(gSonst);
    bg->addButton(RBSoundJa);
    bg->addButton(RBSoundNein);
  }
  gSonst->setMaximumWidth(310);
  grid->addWidget(gSonst, 0, 1, 2, 1);

  // Apply, reload, help.
  auto* buttons = new QWidget(page);
  {
    auto* b = new QHBoxLayout(buttons);
    b->setContentsMargins(0, 0, 0, 0);
    BUebernehmen = new TAOLButton(buttons);
    BUebernehmen->setObjectName(QStringLiteral("BUebernehmen"));
    BUebernehmen->SetCaption(ToQ(W("Übernehmen")));
    BUebernehmen->setFixedSize(110, 27);
    BUebernehmen->SetEnabled(false);
    BUebernehmen->SetFontColor(kNavy);
    BBisherigeWerte = new QPushButton(QStringLiteral("Bisherige Werte"), buttons);
    BBisherigeWerte->setObjectName(QStringLiteral("BBisherigeWerte"));
    BBisherigeWerte->setEnabled(false);
    BEinstHilfe = new QPushButton(QStringLiteral("?"), buttons);
    BEinstHilfe->setObjectName(QStringLiteral("BEinstHilfe"));
    BEinstHilfe->setFixedWidth(30);
    QFont bf = BEinstHilfe->font();
    bf.setBold(true);
    BEinstHilfe->setFont(bf);
    b->addWidget(BUebernehmen);
    b->addWidget(BBisherigeWerte);
    b->addStretch(1);
    b->addWidget(BEinstHilfe);
  }
  buttons->setMaximumWidth(310);
  grid->addWidget(buttons, 2, 1, Qt::AlignBottom);
  grid->setRowStretch(2, 1);
  grid->setColumnStretch(0, 1);
  return page;
}

// ------------------------------------------------------------ task page

QWidget* TFKopfrechnenLehrer::BuildAufgaben() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("TabSheetAufgaben"));
  auto* v = new QVBoxLayout(page);
  v->setContentsMargins(8, 8, 8, 8);

  auto* top = new QHBoxLayout;
  BNeu = new QPushButton(QStringLiteral("Neu"), page);
  BNeu->setObjectName(QStringLiteral("BNeu"));
  BOeffnen = new QPushButton(ToQ(W("Öffnen...")), page);
  BOeffnen->setObjectName(QStringLiteral("BOeffnen"));
  BTxtDatei = new QPushButton(QStringLiteral(".TXT-Datei lesen"), page);
  BTxtDatei->setObjectName(QStringLiteral("BTxtDatei"));
  BAufgHilfe = new QPushButton(QStringLiteral("?"), page);
  BAufgHilfe->setObjectName(QStringLiteral("BAufgHilfe"));
  BAufgHilfe->setFixedWidth(30);
  {
    QFont f = BAufgHilfe->font();
    f.setBold(true);
    BAufgHilfe->setFont(f);
    QPalette p = BAufgHilfe->palette();
    p.setColor(QPalette::ButtonText, kRed);
    BAufgHilfe->setPalette(p);
  }
  BSpeichern = new TAOLButton(page);
  BSpeichern->setObjectName(QStringLiteral("BSpeichern"));
  BSpeichern->SetCaption(QStringLiteral("Speichern..."));
  BSpeichern->setFixedSize(110, 25);
  BSpeichern->SetFontColor(kSilver);
  top->addWidget(BNeu);
  top->addWidget(BOeffnen);
  top->addWidget(BTxtDatei);
  top->addWidget(BAufgHilfe);
  top->addStretch(1);
  top->addWidget(BSpeichern);
  v->addLayout(top);

  auto* body = new QHBoxLayout;
  auto* left = new QWidget(page);
  left->setFixedWidth(250);
  auto* lv = new QVBoxLayout(left);
  lv->setContentsMargins(0, 0, 0, 0);
  lv->addWidget(new QLabel(QStringLiteral("Aufgaben-Datei:"), left));
  LAufgabenDatei = RedLabel(QString(), true, left);
  LAufgabenDatei->setObjectName(QStringLiteral("LAufgabenDatei"));
  lv->addWidget(LAufgabenDatei);
  auto* hint = new QLabel(ToQ(W("Rechts sind die maximal 100 Aufgaben\n"
                                "einzugeben. Eine Aufgaben-Datei sollte\n"
                                "nicht verändert werden, solange noch\n"
                                "Schüler damit arbeiten!")),
                          left);
  lv->addWidget(hint);
  lv->addSpacing(6);
  RGAufgabentyp = new TRadioGroup(ToQ(W(" Aufgabentyp: ")),
                                  {ToQ(W("Rechenausdrücke    (Mathematik)")),
                                   ToQ(W("Text      (z.B. Vokabeln, Fragen, ...)"))},
                                  left);
  RGAufgabentyp->setObjectName(QStringLiteral("RGAufgabentyp"));
  lv->addWidget(RGAufgabentyp);
  // The two middle groups share one place; exactly one is shown.
  auto* middle = new QWidget(left);
  auto* stack = new QStackedLayout(middle);
  stack->setStackingMode(QStackedLayout::StackAll);
  RGNegativ = new TRadioGroup(ToQ(W(" Ergebnisse bei Zufall-Aufgaben ")),
                              {ToQ(W("dürfen negativ sein")), ToQ(W("müssen positiv oder Null sein"))}, middle);
  RGNegativ->setObjectName(QStringLiteral("RGNegativ"));
  RGGrossKlein = new TRadioGroup(ToQ(W(" Groß-/Kleinschreibung ")),
                                 {QStringLiteral("wichtig"), QStringLiteral("egal")}, middle);
  RGGrossKlein->setObjectName(QStringLiteral("RGGrossKlein"));
  stack->addWidget(RGNegativ);
  stack->addWidget(RGGrossKlein);
  lv->addWidget(middle);
  RGZufall = new TRadioGroup(ToQ(W(" Reihenfolge der Aufgaben: ")),
                             {QStringLiteral("wie rechts eingegeben"), ToQ(W("zufällig"))}, left);
  RGZufall->setObjectName(QStringLiteral("RGZufall"));
  lv->addWidget(RGZufall);
  lv->addStretch(1);
  body->addWidget(left);

  Editor1 = new TEditor(page);
  body->addWidget(Editor1, 1);
  v->addLayout(body, 1);

  // Defaults of a new task set until the file is read.
  RGZufall->SetItemIndex(taskfile::kDefaultOrder);
  RGAufgabentyp->SetItemIndex(taskfile::kDefaultType);
  RGNegativ->SetItemIndex(taskfile::kDefaultPositive);
  RGGrossKlein->SetItemIndex(taskfile::kDefaultIgnoreCase);
  RGGrossKlein->hide();
  return page;
}

// ------------------------------------------------------------ results page

QWidget* TFKopfrechnenLehrer::BuildErgebnis() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("TabSheetErgebnis"));
  auto* v = new QVBoxLayout(page);
  v->setContentsMargins(8, 8, 8, 8);

  auto* top = new QHBoxLayout;
  Label27 = new QLabel(QStringLiteral("Ergebnis-Datei:"), page);
  Label26 = RedLabel(QString(), true, page);
  Label26->setObjectName(QStringLiteral("Label26"));
  BErgebnisLoeschen = new QPushButton(ToQ(W("löschen")), page);
  BErgebnisLoeschen->setObjectName(QStringLiteral("BErgebnisLoeschen"));
  BErgebnisUmbenennen = new QPushButton(QStringLiteral("umbenennen..."), page);
  BErgebnisUmbenennen->setObjectName(QStringLiteral("BErgebnisUmbenennen"));
  BErgebnisOeffnen = new QPushButton(ToQ(W("öffnen...")), page);
  BErgebnisOeffnen->setObjectName(QStringLiteral("BErgebnisOeffnen"));
  top->addWidget(Label27);
  top->addWidget(Label26);
  top->addStretch(1);
  top->addWidget(BErgebnisLoeschen);
  top->addWidget(BErgebnisUmbenennen);
  top->addWidget(BErgebnisOeffnen);
  v->addLayout(top);

  // Table, "not yet existing" panel and the "deleted" sentence share one
  // place; the sentence lies beneath the other two.
  auto* place = new QWidget(page);
  auto* pg = new QGridLayout(place);
  pg->setContentsMargins(0, 0, 0, 0);
  Label28 = new QLabel(QStringLiteral("Die Ergebnis-Datei wurde gel\u00F6scht!"), place);
  Label28->setObjectName(QStringLiteral("Label28"));
  Label28->setAlignment(Qt::AlignCenter);
  {
    QFont f = Label28->font();
    f.setPointSize(f.pointSize() + 3);
    f.setBold(true);
    Label28->setFont(f);
  }
  pg->addWidget(Label28, 0, 0);

  PNotExists = new QWidget(place);
  PNotExists->setObjectName(QStringLiteral("PNotExists"));
  PNotExists->setAutoFillBackground(true);
  {
    auto* outer = new QVBoxLayout(PNotExists);
    auto* box = new QFrame(PNotExists);
    box->setFrameShape(QFrame::StyledPanel);
    box->setFrameShadow(QFrame::Raised);
    auto* bl = new QVBoxLayout(box);
    bl->setContentsMargins(30, 20, 30, 20);
    auto* l1 = new QLabel(QStringLiteral("HINWEIS:  Die Ergebnis-Datei"), box);
    Label20 = RedLabel(QString(), true, box);
    Label20->setObjectName(QStringLiteral("Label20"));
    auto* l3 = new QLabel(QStringLiteral("existiert noch nicht!"), box);
    auto* l4 = new QLabel(QStringLiteral("(es haben noch keine Sch\u00FCler damit gearbeitet!)"), box);
    for (QLabel* l : {l1, Label20, l3, l4}) {
      l->setAlignment(Qt::AlignCenter);
      bl->addWidget(l);
    }
    outer->addStretch(1);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(box);
    row->addStretch(1);
    outer->addLayout(row);
    outer->addStretch(2);
  }
  pg->addWidget(PNotExists, 0, 0);

  TabelleErgebnisse = new TGridView(place);
  TabelleErgebnisse->setObjectName(QStringLiteral("StringGridErgebnisse"));
  ErgebnisModel = new TGridModel(StringGridErgebnisse, this);
  TabelleErgebnisse->setModel(ErgebnisModel);
  TabelleErgebnisse->FitFontTo(QStringLiteral("00000"), 35);
  TabelleErgebnisse->horizontalHeader()->setDefaultSectionSize(20);
  TabelleErgebnisse->SetGridColumnWidth(0, 126);
  TabelleErgebnisse->SetGridColumnWidth(1, 20);
  TabelleErgebnisse->SetGridColumnWidth(2, 35);
  TabelleErgebnisse->SetRowHeight(20);
  pg->addWidget(TabelleErgebnisse, 0, 0);
  v->addWidget(place, 1);

  PErgebnisTab = new QFrame(page);
  PErgebnisTab->setObjectName(QStringLiteral("PErgebnisTab"));
  {
    auto* b = new QHBoxLayout(PErgebnisTab);
    b->setContentsMargins(0, 4, 0, 0);
    b->addWidget(new QLabel(QStringLiteral("Sortiert"), PErgebnisTab));
    b->addWidget(new QLabel(QStringLiteral("nach:"), PErgebnisTab));
    auto gradBtn = [&](TGradBtn*& g, const char* name, const char* caption) {
      g = new TGradBtn(PErgebnisTab);
      g->setObjectName(QString::fromLatin1(name));
      g->ApplyScheme(TPresets::BrassedOff);
      g->SetDisabledColor(QColor(128, 128, 0));
      g->SetSwapColors(false);
      g->SetCaption(QString::fromLatin1(caption));
      g->setFixedSize(80, 25);
      b->addWidget(g);
    };
    gradBtn(GradBtn1, "GradBtn1", "Namen");
    gradBtn(GradBtn2, "GradBtn2", "Punkten");
    BErgHilfe = new QPushButton(QStringLiteral("?"), PErgebnisTab);
    BErgHilfe->setObjectName(QStringLiteral("BErgHilfe"));
    BErgHilfe->setFixedWidth(30);
    QFont f = BErgHilfe->font();
    f.setBold(true);
    BErgHilfe->setFont(f);
    b->addWidget(BErgHilfe);
    b->addStretch(1);
    BExcelSave = new QPushButton(QStringLiteral("Als Excel-Datei speichern"), PErgebnisTab);
    BExcelSave->setObjectName(QStringLiteral("BExcelSave"));
    b->addWidget(BExcelSave);
    LExcelDatei = RedLabel(QString(), false, PErgebnisTab);
    LExcelDatei->setObjectName(QStringLiteral("LExcelDatei"));
    b->addWidget(LExcelDatei);
  }
  v->addWidget(PErgebnisTab);
  return page;
}

// ------------------------------------------------------------ info page

QWidget* TFKopfrechnenLehrer::BuildInfo() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("TabSheetInfo"));
  auto* v = new QVBoxLayout(page);
  v->setContentsMargins(0, 0, 0, 0);
  v->addWidget(hilfe::BaueInfoSeite(page));
  return page;
}

// ------------------------------------------------------------ connections

void TFKopfrechnenLehrer::Connect() {
  auto on = [this](auto* sender, auto signal, void (TFKopfrechnenLehrer::*h)()) {
    connect(sender, signal, this, [this, h] { Handler([this, h] { (this->*h)(); }); });
  };
  on(BLehrerEnde, &QPushButton::clicked, &TFKopfrechnenLehrer::BLehrerEndeClick);
  on(BWeiter, &QPushButton::clicked, &TFKopfrechnenLehrer::BWeiterClick);
  EKennwort->installEventFilter(this);

  for (QLineEdit* e : {EKennwort1, EKennwort2, ENamenDatei, EErlaubteZeit, EStrafZeit, EAnzeigeFalsch})
    on(e, &QLineEdit::textChanged, &TFKopfrechnenLehrer::EEinstellungenChange);
  on(RBDatei, &QRadioButton::clicked, &TFKopfrechnenLehrer::RBDateiClick);
  on(RBGewinnspiel, &QRadioButton::clicked, &TFKopfrechnenLehrer::RBGewinnspielClick);
  on(CheckBox1, &QCheckBox::toggled, &TFKopfrechnenLehrer::CheckBox1Click);
  on(RBSoundJa, &QRadioButton::clicked, &TFKopfrechnenLehrer::RBSoundClick);
  on(RBSoundNein, &QRadioButton::clicked, &TFKopfrechnenLehrer::RBSoundClick);
  on(BUebernehmen, &TAOLButton::clicked, &TFKopfrechnenLehrer::BUebernehmenClick);
  on(BBisherigeWerte, &QPushButton::clicked, &TFKopfrechnenLehrer::BBisherigeWerteClick);
  on(BEinstHilfe, &QPushButton::clicked, &TFKopfrechnenLehrer::BEinstHilfeClick);

  on(BNeu, &QPushButton::clicked, &TFKopfrechnenLehrer::BNeuClick);
  on(BOeffnen, &QPushButton::clicked, &TFKopfrechnenLehrer::BOeffnenClick);
  on(BTxtDatei, &QPushButton::clicked, &TFKopfrechnenLehrer::BTxtDateiClick);
  on(BSpeichern, &TAOLButton::clicked, &TFKopfrechnenLehrer::BSpeichernClick);
  on(BAufgHilfe, &QPushButton::clicked, &TFKopfrechnenLehrer::BAufgHilfeClick);
  on(Editor1, &TEditor::Changed, &TFKopfrechnenLehrer::Editor1Change);
  for (TRadioGroup* g : {RGAufgabentyp, RGNegativ, RGGrossKlein, RGZufall})
    on(g, &TRadioGroup::Click, &TFKopfrechnenLehrer::StringGridAufgabenClick);

  on(GradBtn1, &TGradBtn::clicked, &TFKopfrechnenLehrer::GradBtn1Click);
  on(GradBtn2, &TGradBtn::clicked, &TFKopfrechnenLehrer::GradBtn2Click);
  on(BExcelSave, &QPushButton::clicked, &TFKopfrechnenLehrer::BExcelSaveClick);
  on(BErgHilfe, &QPushButton::clicked, &TFKopfrechnenLehrer::BErgHilfeClick);
  on(BErgebnisLoeschen, &QPushButton::clicked, &TFKopfrechnenLehrer::BErgebnisLoeschenClick);
  on(BErgebnisOeffnen, &QPushButton::clicked, &TFKopfrechnenLehrer::BErgebnisOeffnenClick);
  on(BErgebnisUmbenennen, &QPushButton::clicked, &TFKopfrechnenLehrer::BErgebnisUmbenennenClick);

  connect(PageControl, &QTabWidget::currentChanged, this, [this](int index) {
    QWidget* page = PageControl->widget(index);
    if (page == TabSheetErgebnis) Handler([this] { TabSheetErgebnisShow(); });
    else if (page == TabSheetAufgaben) Handler([this] { TabSheetAufgabenEnter(); });
  });
}

bool TFKopfrechnenLehrer::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, e);
  auto* k = static_cast<QKeyEvent*>(e);
  if (watched == EKennwort) {
    const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
    const bool typed = !k->text().isEmpty() || enter || k->key() == Qt::Key_Backspace ||
                       k->key() == Qt::Key_Escape;
    if (typed) BWeiter->setEnabled(true);
    if (enter) {
      if (!EKennwort->text().isEmpty()) Handler([this] { Kennwortpruefung(); });
      return true;
    }
    return false;
  }
  if (watched == EErlaubteZeit || watched == EStrafZeit || watched == EAnzeigeFalsch) {
    const QString t = k->text();
    if (!t.isEmpty() && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
      for (QChar c : t)
        if (!ZeitZeichenErlaubt(c)) return true;  // discarded before it reaches the field
    return false;
  }
  return QWidget::eventFilter(watched, e);
}

// ====================================================================== start and gate

void TFKopfrechnenLehrer::FormCreate() {
  if (!ReadIni()) return;
  Bereit = true;
  // A task file that cannot be read is reported, but must not lock the
  // teacher out: the pages are still opened, so another file can be chosen.
  Handler([this] { ReadAufgabendatei(); });
  PLehrer->show();
  EKennwort->setFocus();
}

void TFKopfrechnenLehrer::BWeiterClick() { Kennwortpruefung(); }

void TFKopfrechnenLehrer::Kennwortpruefung() {
  if (FromQ(EKennwort->text()) == Einst.Lehrerkennwort) {
    PKennwort->hide();
    PageControl->show();
    return;
  }
  dialogs().Error("Das Kennwort ist leider falsch! ==> Ciao");
  close();
}

void TFKopfrechnenLehrer::BLehrerEndeClick() { close(); }

bool TFKopfrechnenLehrer::FormCloseQuery() {
  if (!AufgabenGeaendert && !BUebernehmen->isEnabled()) return true;
  return dialogs().AskYesNo(
      MsgKind::Information,
      W("An den Einstellungen oder Aufgaben wurden Änderungen vorgennommen,") + kLb +
          W("die noch nicht übernommen bzw. gespeichert wurden!") + kLb +
          "Soll das Programm trotzdem beendet werden?");
}

void TFKopfrechnenLehrer::closeEvent(QCloseEvent* e) {
  bool ok = true;
  Handler([&] { ok = FormCloseQuery(); });
  if (ok) e->accept();
  else e->ignore();
}

// ====================================================================== settings

bool TFKopfrechnenLehrer::ReadIni() {
  Einstellungen gelesen = Einst;
  if (!ReadIniTeacher(gelesen)) return false;
  Einst = gelesen;

  (Einst.GewinnspielModus ? RBGewinnspiel : RBDatei)->setChecked(true);
  (Einst.TonAn ? RBSoundJa : RBSoundNein)->setChecked(true);
  {
    // Loading is not an edit.
    QSignalBlocker block(CheckBox1);
    CheckBox1->setChecked(Einst.EinDurchgang);
  }
  SetNamen();
  SetText(EErlaubteZeit, std::to_string(Einst.ZeitProAufgabe));
  SetText(EStrafZeit, std::to_string(Einst.Strafzeit));
  SetText(EAnzeigeFalsch, std::to_string(Einst.AnzeigezeitFalsch));
  EKennwort1->clear();
  EKennwort2->clear();
  // Last, because filling the fields marked them as edited.
  ApplyButtonsOff();
  PNamenDatei->setVisible(RBDatei->isChecked());
  return true;
}

bool TFKopfrechnenLehrer::WriteIni() {
  Einst.GewinnspielModus = !RBDatei->isChecked();
  Einst.TonAn = RBSoundJa->isChecked();
  Einst.EinDurchgang = CheckBox1->isChecked();
  if (!lq::WriteIni(Einst)) return false;
  SetNamen();
  // The task page writes the settings too; edits of the settings page that
  // were not applied stay marked, so they are neither hidden nor lost
  // without the question on closing.
  if (EinstellungenWieGespeichert()) ApplyButtonsOff();
  if (!FileExists(Einst.NamenDateiName()))
    dialogs().Warning("Die Namen-Datei " + Quoted(Einst.NamenDateiName()) +
                      " existiert nicht im aktuellen Ordner!");
  return true;
}

void TFKopfrechnenLehrer::SetNamen() {
  ErgebnisName = Einst.ErgebnisName();
  LErgDatei->setText(ToQ(ErgebnisName + ".erg"));
  LAufgabenDatei->setText(ToQ(Einst.AufgabenDateiName()));
  LExcelDatei->setText(ToQ("(" + ErgebnisName + ".xls)"));
  SetText(ENamenDatei, Einst.NamenDatei);
}

bool TFKopfrechnenLehrer::EinstellungenWieGespeichert() const {
  auto same = [](QLineEdit* e, int value) {
    int v = 0;
    return TryStrToInt(FromQ(e->text()), v) && v == value;
  };
  return EKennwort1->text().isEmpty() && EKennwort2->text().isEmpty() &&
         FromQ(ENamenDatei->text()) == Einst.NamenDatei && same(EErlaubteZeit, Einst.ZeitProAufgabe) &&
         same(EStrafZeit, Einst.Strafzeit) && same(EAnzeigeFalsch, Einst.AnzeigezeitFalsch);
}

void TFKopfrechnenLehrer::MarkEdits() {
  BBisherigeWerte->setEnabled(true);
  BUebernehmen->SetEnabled(true);
  BUebernehmen->SetFontColor(kYellow);
}

void TFKopfrechnenLehrer::ApplyButtonsOff() {
  BBisherigeWerte->setEnabled(false);
  BUebernehmen->SetEnabled(false);
  BUebernehmen->SetFontColor(kNavy);
}

void TFKopfrechnenLehrer::EEinstellungenChange() { MarkEdits(); }

void TFKopfrechnenLehrer::RBDateiClick() {
  MarkEdits();
  RadioButtonClick();
}

void TFKopfrechnenLehrer::RBGewinnspielClick() {
  MarkEdits();
  RadioButtonClick();
}

void TFKopfrechnenLehrer::RadioButtonClick() {
  if (RBDatei->isChecked()) {
    RBGewinnspiel->setChecked(false);
    PNamenDatei->show();
  } else {
    RBDatei->setChecked(false);
    PNamenDatei->hide();
  }
}

void TFKopfrechnenLehrer::CheckBox1Click() { MarkEdits(); }
void TFKopfrechnenLehrer::RBSoundClick() { MarkEdits(); }

bool TFKopfrechnenLehrer::ZeitZeichenErlaubt(QChar c) {
  return c.unicode() <= 32 || (c >= QChar('0') && c <= QChar('9'));
}

void TFKopfrechnenLehrer::BUebernehmenClick() { EinstellungenUebernehmen(); }

void TFKopfrechnenLehrer::EinstellungenUebernehmen() {
  const std::string k1 = FromQ(EKennwort1->text());
  const std::string k2 = FromQ(EKennwort2->text());
  if (k1 != k2) dialogs().Error(W("Fehler: Sie haben das neue Kennwort nicht richtig bestätigt!"));
  else if (!k1.empty()) Einst.Lehrerkennwort = k1;
  Einst.NamenDatei = FromQ(ENamenDatei->text());
  // A field that is not a number ends here: nothing is written, the page
  // keeps its edits.
  const int zeit = StrToInt(FromQ(EErlaubteZeit->text()));
  const int straf = StrToInt(FromQ(EStrafZeit->text()));
  const int anzeige = StrToInt(FromQ(EAnzeigeFalsch->text()));
  Einst.ZeitProAufgabe = zeit;
  Einst.Strafzeit = straf;
  Einst.AnzeigezeitFalsch = anzeige;
  EKennwort1->clear();
  EKennwort2->clear();
  WriteIni();
}

void TFKopfrechnenLehrer::BBisherigeWerteClick() { ReadIni(); }

void TFKopfrechnenLehrer::BEinstHilfeClick() {
  if (einstHilfe_) einstHilfe_->Zeige();
}

// ====================================================================== tasks

void TFKopfrechnenLehrer::SetAufgabenGeaendert(bool on) {
  AufgabenGeaendert = on;
  BSpeichern->SetFontColor(on ? kYellow : kSilver);
}

void TFKopfrechnenLehrer::MittlereBoxAnzeigen() {
  const bool text = RGAufgabentyp->ItemIndex() == 1;
  RGGrossKlein->setVisible(text);
  RGNegativ->setVisible(!text);
}

void TFKopfrechnenLehrer::SetOptionen(int zufall, int typ, int negativ, int grossKlein) {
  RGZufall->SetItemIndex(zufall);
  RGAufgabentyp->SetItemIndex(typ);
  RGGrossKlein->SetItemIndex(grossKlein);
  RGNegativ->SetItemIndex(negativ);
}

bool TFKopfrechnenLehrer::ReadAufgabendatei() {
  WriteIni();
  int n = 0;
  const std::string datei = Einst.AufgabenDateiName();
  if (FileExists(datei)) {
    StringGridAufgaben.Filename = datei;
    StringGridAufgaben.LoadFromFile();
    if (!taskfile::HasHeader(StringGridAufgaben)) {
      dialogs().Error("Fehler: Falsches Format der Datei " + Quoted(datei) + "!");
      return false;
    }
    // All four rows are converted before any option is set, so a row that is
    // no number leaves the page's options as they were.
    const TCryptStringGrid& g = StringGridAufgaben;
    const int zufall = StrToInt(g.Cell(0, taskfile::kRowOrder));
    const int typ = StrToInt(g.Cell(0, taskfile::kRowType));
    const int negativ = StrToInt(g.Cell(0, taskfile::kRowPositive));
    const int grossKlein = StrToInt(g.Cell(0, taskfile::kRowIgnoreCase));
    RGZufall->SetItemIndex(zufall);
    RGAufgabentyp->SetItemIndex(typ);
    RGNegativ->SetItemIndex(negativ);
    RGGrossKlein->SetItemIndex(grossKlein);
    n = taskfile::LastTaskRow(StringGridAufgaben);
  } else {
    SetOptionen(taskfile::kDefaultOrder, taskfile::kDefaultType, taskfile::kDefaultPositive,
                taskfile::kDefaultIgnoreCase);
  }
  std::vector<std::string> zeilen;
  for (int i = 1; i <= n; ++i) zeilen.push_back(StringGridAufgaben.Cell(0, i));
  Editor1->ClearLines();
  Editor1->AppendLines(zeilen);
  SetAufgabenGeaendert(false);
  MittlereBoxAnzeigen();
  return true;
}

void TFKopfrechnenLehrer::WriteAufgabendatei() {
  TCryptStringGrid& g = StringGridAufgaben;
  g.SetCell(0, taskfile::kHeaderRow, taskfile::kHeader);
  const std::vector<std::string> zeilen = Editor1->Lines();
  const int n = std::min<int>(static_cast<int>(zeilen.size()), taskfile::kMaxTasks);
  for (int i = 1; i <= taskfile::kLastTaskRow; ++i)
    g.SetCell(0, i, i <= n ? zeilen[static_cast<size_t>(i - 1)] : std::string());
  taskfile::Options o;
  o.order = RGZufall->ItemIndex();
  o.type = RGAufgabentyp->ItemIndex();
  o.positive = RGNegativ->ItemIndex();
  o.ignoreCase = RGGrossKlein->ItemIndex();
  taskfile::WriteOptions(g, o);
  g.Filename = Einst.AufgabenDateiName();
  g.SaveToFile();  // safe: a failed write keeps the old file and ends here
  SetAufgabenGeaendert(false);
  if (o.type == 0)
    if (auto fehler = teacher::FindForbiddenChar(g)) dialogs().Error(teacher::CharFaultMessage(*fehler));
  WriteIni();
}

void TFKopfrechnenLehrer::BNeuClick() {
  SetOptionen(taskfile::kDefaultOrder, taskfile::kDefaultType, taskfile::kDefaultPositive,
              taskfile::kDefaultIgnoreCase);
  Editor1->ClearLines();
  Einst.AufgabenName = kUnbenannt;
  WriteIni();
}

void TFKopfrechnenLehrer::BOeffnenClick() {
  const std::string preset = Einst.AufgabenName == kUnbenannt ? "" : Einst.AufgabenDateiName();
  const auto pfad = dialogs().OpenFile(
      DialogRequest("vorhandene Aufgaben-Datei öffnen", "Aufgabendatei (*.auf)|*.auf", "auf", preset, true));
  if (!pfad) return;
  if (!teacher::HasExtension(*pfad, ".auf", ".AUF")) {
    dialogs().Error(W("Die Datei-Erweiterung der ausgewählten Datei ist nicht \".auf\"!"));
    return;
  }
  const std::string neu = teacher::Basisname(*pfad);
  if (!FileExists(neu + ".auf")) {
    dialogs().Error("Die Datei mit dem Namen " + Quoted(neu + ".auf") + " kann im aktuellen Verzeichnis" + kLb +
                    W("nicht geöffnet werden!"));
    return;
  }
  // A file that cannot be read does not become the current task file: the
  // page still shows the old set, and the students keep working with it.
  const std::string alt = Einst.AufgabenName;
  auto zurueck = [&] {
    Einst.AufgabenName = alt;
    if (lq::WriteIni(Einst)) SetNamen();
  };
  Einst.AufgabenName = neu;
  try {
    if (!ReadAufgabendatei()) zurueck();
  } catch (...) {
    zurueck();
    throw;
  }
}

void TFKopfrechnenLehrer::BTxtDateiClick() {
  const auto pfad = dialogs().OpenFile(
      DialogRequest("vorhandene Aufgaben-Datei öffnen", "Textdatei (*.txt)|*.txt", "txt", "", true));
  if (!pfad) return;
  const auto inhalt = ReadWholeFile(*pfad);
  if (!inhalt) {
    dialogs().Error("Die Textdatei " + Quoted(*pfad) + " kann nicht gelesen werden!");
    return;
  }
  const teacher::ImportResult r = teacher::ClassifyImport(teacher::SplitTextFile(*inhalt));
  Editor1->ClearLines();
  Editor1->AppendLines(r.lines);
  if (r.kind == teacher::ImportKind::Mixed)
    dialogs().Warning(W("Die einzelnen Zeilen der gelesenen Textdatei entsprechen keinem oder") + kLb +
                      W("nicht alle dem gleichen Aufgabentyp (\"Rechenausdrücke\" oder \"Text\")!"));
  RGAufgabentyp->SetItemIndex(r.kind == teacher::ImportKind::Arithmetic ? 0 : 1);
  RGZufall->SetItemIndex(1);
  RGGrossKlein->SetItemIndex(1);
  RGNegativ->SetItemIndex(1);
  Einst.AufgabenName = kUnbenannt;
  WriteIni();
  if (r.kind != teacher::ImportKind::Mixed)
    dialogs().Information(W("Diese Aufgaben müssen noch als Aufgabendatei gespeichert werden!"));
}

void TFKopfrechnenLehrer::BSpeichernClick() {
  const std::string alt = Einst.AufgabenName;
  const std::string preset = alt == kUnbenannt ? "" : Einst.AufgabenDateiName();
  const auto pfad = dialogs().SaveFile(
      DialogRequest("Abspeichern einer Aufgaben-Datei", "Aufgabendatei (*.auf)|*.auf", "auf", preset, false));
  if (!pfad) return;
  if (!teacher::HasExtension(*pfad, ".auf", ".AUF")) {
    dialogs().Error(W("Die Datei-Erweiterung der ausgewählten Datei ist nicht \".auf\"!"));
    return;
  }
  const std::string neu = teacher::Basisname(*pfad);
  if (neu != alt && FileExists(neu + ".auf") &&
      !dialogs().AskYesNo(MsgKind::Information, "HINWEIS: Die Datei " + Quoted(neu + ".auf") +
                                                    " existiert bereits." + kLb +
                                                    W("Soll diese Datei überschrieben werden?")))
    return;
  Einst.AufgabenName = neu;
  try {
    WriteAufgabendatei();
  } catch (...) {
    // Nothing was written: the current task file stays the old one.
    Einst.AufgabenName = alt;
    throw;
  }
}

void TFKopfrechnenLehrer::Editor1Change() { SetAufgabenGeaendert(true); }

void TFKopfrechnenLehrer::StringGridAufgabenClick() {
  SetAufgabenGeaendert(true);
  MittlereBoxAnzeigen();
}

void TFKopfrechnenLehrer::BAufgHilfeClick() {
  if (aufgHilfe_) aufgHilfe_->ZeigeSeite(RGAufgabentyp->ItemIndex());
}

// ====================================================================== results

void TFKopfrechnenLehrer::SetTabelleSichtbar(bool on) {
  TabelleErgebnisse->setVisible(on);
  PErgebnisTab->setVisible(on);
  Label27->setVisible(on);
  Label26->setVisible(on);
  BErgebnisLoeschen->setVisible(on);
  BErgebnisUmbenennen->setVisible(on);
}

void TFKopfrechnenLehrer::ErgebnisseLaden(const std::string& baseName) {
  // The buttons act on the file whose name the page shows, also when it
  // turns out to be damaged.
  AngezeigteErgebnisse = baseName;
  StringGridErgebnisse.Filename = baseName + ".erg";
  // Start empty, so a short or damaged file never shows rows of the file
  // shown before.
  StringGridErgebnisse.Clear();
  struct Refresh {
    TGridModel* m;
    ~Refresh() { m->Reload(); }
  } refresh{ErgebnisModel};
  StringGridErgebnisse.LoadFromFile();
}

void TFKopfrechnenLehrer::TabSheetErgebnisShow() {
  Label26->setText(ToQ(ErgebnisName + ".erg"));
  LExcelDatei->setText(ToQ("(" + ErgebnisName + ".xls)"));
  if (FileExists(ErgebnisName + ".erg")) {
    SetTabelleSichtbar(true);
    PNotExists->hide();
    ErgebnisseLaden(ErgebnisName);
  } else {
    SetTabelleSichtbar(false);
    Label20->setText(ToQ(ErgebnisName + ".erg"));
    PNotExists->show();
  }
}

void TFKopfrechnenLehrer::GradBtn1Click() {
  StringGridErgebnisse.Sort(resultsfile::kColName, true);
  ErgebnisModel->Reload();
}

void TFKopfrechnenLehrer::GradBtn2Click() {
  StringGridErgebnisse.Sort(resultsfile::kColPunkte, false);
  ErgebnisModel->Reload();
}

void TFKopfrechnenLehrer::BExcelSaveClick() {
  const std::string datei = AngezeigteErgebnisse + ".xls";
  // A failed export throws with "Datei ... kann nicht erstellt werden" and
  // leaves the previous file in place.
  if (WriteXls(StringGridErgebnisse, datei))
    dialogs().Notice("Excel Datei " + Quoted(datei) + " geschrieben!");
  else
    dialogs().Error("Die Excel-Datei " + Quoted(datei) + " konnte nicht geschrieben werden!");
}

void TFKopfrechnenLehrer::BErgHilfeClick() {
  dialogs().Information(W("Die zweite Spalte \"aR\" bedeutet: Auf Anhieb richtige Aufgaben. ") + kLb +
                        "In der dritten Spalte \"Pkte\" stehen die Gesamtpunkte." + kLb +
                        "Die Zahlen in der ersten Zeile geben die Zeilennummern in der Aufgaben-Datei an." +
                        kLb + kLb + "Die Datei wird nach einem Wechsel der Registerkarten neu gelesen." + kLb +
                        kLb + W("Zum Löschen dieser Liste muss die Ergebnis-Datei gelöscht oder umbenannt werden."));
}

void TFKopfrechnenLehrer::BErgebnisLoeschenClick() {
  if (!dialogs().AskYesNo(MsgKind::Warning,
                          W("Nach dem Löschen der Ergebnis-Datei, sind die aktuellen Schüler-Ergebnisse verloren!") +
                              kLb + kLb +
                              W("Wenn Sie die Daten sichern wollen, müssen Sie die Ergebnis-Datei umbenennen.") +
                              kLb + kLb + W("Wollen Sie die Ergebnis-Datei löschen?")))
    return;
  if (!DeleteFile(AngezeigteErgebnisse + ".erg")) {
    dialogs().Notice(W("Die Ergebnis-Datei konnte nicht gelöscht werden!"));
    return;
  }
  TabelleErgebnisse->hide();
  PErgebnisTab->hide();
  Label27->hide();
  Label26->hide();
  BErgebnisLoeschen->hide();
  TabSheetErgebnis->repaint();
  Label20->setText(ToQ(ErgebnisName + ".erg"));
  Label28->setText(ToQ(W("Die Ergebnis-Datei wurde gelöscht!")));
  BErgebnisUmbenennen->hide();
}

void TFKopfrechnenLehrer::BErgebnisOeffnenClick() {
  const auto pfad =
      dialogs().OpenFile(DialogRequest("Ergebnis-Datei öffnen", "Ergebnis-Datei (*.erg)|*.erg", "erg", "", true));
  if (!pfad) return;
  if (!teacher::HasExtension(*pfad, ".erg", ".ERG")) {
    dialogs().Error(W("Die Datei-Erweiterung der ausgewählten Datei ist nicht \".erg\"!"));
    return;
  }
  const std::string neu = teacher::Basisname(*pfad);
  if (!FileExists(neu + ".erg")) {
    dialogs().Error("Die Datei mit dem Namen " + Quoted(neu + ".erg") + " kann im aktuellen Verzeichnis" + kLb +
                    W("nicht geöffnet werden!"));
    return;
  }
  SetTabelleSichtbar(true);
  Label26->setText(ToQ(neu + ".erg"));
  LExcelDatei->setText(ToQ("(" + neu + ".xls)"));
  PNotExists->hide();
  ErgebnisseLaden(neu);
}

void TFKopfrechnenLehrer::BErgebnisUmbenennenClick() {
  const std::string alt = AngezeigteErgebnisse;
  const auto pfad = dialogs().SaveFile(
      DialogRequest("Umbenennen einer Ergebnis-Datei", "Ergebnis-Datei (*.erg)|*.erg", "erg", "", false));
  if (!pfad) return;
  if (!teacher::HasExtension(*pfad, ".erg", ".ERG")) {
    dialogs().Error(W("Die Datei-Erweiterung der ausgewählten Datei ist nicht \".erg\"!"));
    return;
  }
  const std::string neu = teacher::Basisname(*pfad);
  bool ersetzen = false;
  if (neu != alt && FileExists(neu + ".erg")) {
    if (!dialogs().AskYesNo(MsgKind::Information, "HINWEIS: Die Datei " + Quoted(neu + ".erg") +
                                                      " existiert bereits." + kLb +
                                                      W("Soll diese Datei überschrieben werden?")))
      return;
    ersetzen = true;
  }
  if (neu == alt) {
    dialogs().Notice(W("Dateiname wurde nicht geändert!"));
    return;
  }
  // Replace only what the teacher agreed to; a file of the new name that
  // appeared since is never overwritten silently.
  const bool ok = ersetzen ? ReplaceFile(alt + ".erg", neu + ".erg") : RenameFile(alt + ".erg", neu + ".erg");
  if (!ok) {
    dialogs().Notice("Ergebnis-Datei konnte nicht umbenannt werden!");
    return;
  }
  Label26->setText(ToQ(neu + ".erg"));
  LExcelDatei->setText(ToQ("(" + neu + ".xls)"));
  AngezeigteErgebnisse = neu;
}

}  // namespace lq
