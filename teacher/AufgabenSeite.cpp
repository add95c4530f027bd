/*
 * Builds the "Aufgaben" page and moves a task set between three places: the editor lines, the four
 * option groups and the task-file grid `StringGridAufgaben`. Reading goes from file to grid, then
 * to options, then to lines. Writing goes from lines and options to grid, then to file, then to
 * the settings. Opening and saving first set the new name in `einst_`, because reading and writing
 * both take the file name from there, and they put the old name back when reading fails or writing
 * throws. Each edit or option click marks the set changed and schedules the live check, and saving
 * forces a check before it asks.
 */
#include "teacher/AufgabenSeite.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QStackedLayout>
#include <QVBoxLayout>
#include <algorithm>

#include "common/Errors.h"
#include "common/FileLayouts.h"
#include "common/SafeFile.h"
#include "common/Text.h"
#include "common/Text_qt.h"
#include "teacher/AufgHilfe.h"
#include "teacher/AufgabenPruefung.h"
#include "teacher/CharCheck.h"
#include "teacher/DateiWahl.h"
#include "teacher/Editor.h"
#include "teacher/LehrerEinstellungen.h"
#include "teacher/RadioGroup.h"
#include "teacher/SeitenTeile.h"
#include "teacher/TaskImport.h"
#include "teacher/Vorschau.h"
#include "widgets/AOLButton.h"

namespace lq {

using seite::kLb;
using seite::Quoted;

AufgabenSeite::AufgabenSeite(LehrerEinstellungen& einst, platform::Dialogs& dialogs, QWidget* parent)
    : QWidget(parent), einst_(einst), dialogs_(dialogs) {
  setObjectName(QStringLiteral("TabSheetAufgaben"));
  taskfile::ConfigureGrid(StringGridAufgaben);
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(8, 8, 8, 8);
  v->addLayout(BaueKnoepfe());
  auto* body = new QHBoxLayout;
  body->addWidget(BaueLinkeSpalte());
  body->addLayout(BaueEditorSpalte(), 1);
  v->addLayout(body, 1);
  // Created only after both columns exist, because it needs `Editor1` and `LPruefung`. The lambda
  // makes each check read the options as they are at that moment, not as they were at
  // construction.
  pruefung_ = new AufgabenPruefung(*Editor1, *LPruefung, [this] { return PruefEinst(); }, this);
  // Called last, after every widget it connects has been created.
  Verbinden();
}

// ------------------------------------------------------------ layout

QHBoxLayout* AufgabenSeite::BaueKnoepfe() {
  auto* top = new QHBoxLayout;
  BNeu = new QPushButton(QStringLiteral("&Neu"), this);
  BNeu->setObjectName(QStringLiteral("BNeu"));
  BOeffnen = new QPushButton(ToQ(W("Ö&ffnen...")), this);
  BOeffnen->setObjectName(QStringLiteral("BOeffnen"));
  BTxtDatei = new QPushButton(QStringLiteral(".&TXT-Datei lesen"), this);
  BTxtDatei->setObjectName(QStringLiteral("BTxtDatei"));
  BAufgHilfe = seite::HilfeKnopf("BAufgHilfe", this);
  QPalette p = BAufgHilfe->palette();
  p.setColor(QPalette::ButtonText, seite::kRed);
  BAufgHilfe->setPalette(p);
  BSpeichern = new TAOLButton(this);
  BSpeichern->setObjectName(QStringLiteral("BSpeichern"));
  BSpeichern->SetCaption(QStringLiteral("Speichern..."));
  BSpeichern->setFixedSize(110, 25);
  BSpeichern->SetFontColor(seite::kSilver);
  BSpeichern->SetTastatur(true);
  BSpeichern->setToolTip(QStringLiteral("Speichern (Strg+S)"));
  // Both Save (Ctrl+S) and Alt+S press the save button, so the keyboard takes the same path as a
  // click. `WidgetWithChildrenShortcut` limits them to the time when focus is inside this page.
  for (const QKeySequence& k : {QKeySequence(QKeySequence::Save), QKeySequence(Qt::ALT | Qt::Key_S)}) {
    auto* s = new QShortcut(k, this);
    s->setContext(Qt::WidgetWithChildrenShortcut);
    connect(s, &QShortcut::activated, BSpeichern, &TAOLButton::Click);
  }
  top->addWidget(BNeu);
  top->addWidget(BOeffnen);
  top->addWidget(BTxtDatei);
  top->addWidget(BAufgHilfe);
  BVorschau = new QPushButton(QStringLiteral("&Vorschau..."), this);
  BVorschau->setObjectName(QStringLiteral("BVorschau"));
  BVorschau->setToolTip(ToQ(W("Zeigt die Aufgaben, wie ein Schüler sie jetzt bekäme")));
  top->addWidget(BVorschau);
  top->addStretch(1);
  top->addWidget(BSpeichern);
  return top;
}

QWidget* AufgabenSeite::BaueLinkeSpalte() {
  auto* left = new QWidget(this);
  auto* lv = new QVBoxLayout(left);
  lv->setContentsMargins(0, 0, 0, 0);
  lv->addWidget(new QLabel(QStringLiteral("Aufgaben-Datei:"), left));
  LAufgabenDatei = seite::RedNameLabel(left);
  LAufgabenDatei->setObjectName(QStringLiteral("LAufgabenDatei"));
  lv->addWidget(LAufgabenDatei);
  lv->addWidget(new QLabel(ToQ(W("Rechts sind die maximal 100 Aufgaben\n"
                                 "einzugeben. Eine Aufgaben-Datei sollte\n"
                                 "nicht verändert werden, solange noch\n"
                                 "Schüler damit arbeiten!")),
                           left));
  lv->addSpacing(6);
  RGAufgabentyp = new TRadioGroup(
      ToQ(W(" Aufgabentyp: ")),
      {ToQ(W("Rechenausdrücke    (Mathematik)")), ToQ(W("Text      (z.B. Vokabeln, Fragen, ...)"))}, left);
  RGAufgabentyp->setObjectName(QStringLiteral("RGAufgabentyp"));
  lv->addWidget(RGAufgabentyp);
  // The two middle groups share one place; exactly one is shown.
  auto* middle = new QWidget(left);
  auto* stack = new QStackedLayout(middle);
  // With StackAll, both groups can be visible in the same spot at once. Hiding one below, and
  // `MittlereBoxAnzeigen` after every change, keeps only one of them showing.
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
  // Defaults of a new task set until the file is read.
  SetOptionen(taskfile::kDefaultOrder, taskfile::kDefaultType, taskfile::kDefaultPositive,
              taskfile::kDefaultIgnoreCase);
  // Without this, both stacked groups would show until the first call of `MittlereBoxAnzeigen`.
  RGGrossKlein->hide();
  // 250 px, or what a larger font needs.
  left->setFixedWidth(std::max(250, lv->minimumSize().width()));
  return left;
}

QVBoxLayout* AufgabenSeite::BaueEditorSpalte() {
  auto* col = new QVBoxLayout;
  col->setSpacing(2);
  Editor1 = new TEditor(this);
  Editor1->setObjectName(QStringLiteral("Editor1"));
  col->addWidget(Editor1, 1);
  LPruefung = new QLabel(this);
  LPruefung->setObjectName(QStringLiteral("LPruefung"));
  LPruefung->setWordWrap(true);
  LPruefung->setTextFormat(Qt::PlainText);
  // Room for two lines of text plus 4 px, so a two-line message does not resize the editor above
  // it.
  LPruefung->setMinimumHeight(2 * LPruefung->fontMetrics().lineSpacing() + 4);
  LPruefung->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  col->addWidget(LPruefung);
  return col;
}

void AufgabenSeite::Verbinden() {
  const auto on = seite::Verbinder(dialogs_, this);
  on(BNeu, &QPushButton::clicked, &AufgabenSeite::BNeuClick);
  on(BOeffnen, &QPushButton::clicked, &AufgabenSeite::BOeffnenClick);
  on(BTxtDatei, &QPushButton::clicked, &AufgabenSeite::BTxtDateiClick);
  on(BSpeichern, &TAOLButton::clicked, &AufgabenSeite::BSpeichernClick);
  on(BAufgHilfe, &QPushButton::clicked, &AufgabenSeite::BAufgHilfeClick);
  on(BVorschau, &QPushButton::clicked, &AufgabenSeite::BVorschauClick);
  on(Editor1, &TEditor::Changed, &AufgabenSeite::Editor1Change);
  for (TRadioGroup* g : {RGAufgabentyp, RGNegativ, RGGrossKlein, RGZufall})
    on(g, &TRadioGroup::Click, &AufgabenSeite::StringGridAufgabenClick);
  // Reading or writing the settings can change the current task name, so the label and the check
  // must follow it.
  connect(&einst_, &LehrerEinstellungen::Gelesen, this, &AufgabenSeite::NamenAnzeigen);
  connect(&einst_, &LehrerEinstellungen::Geschrieben, this, &AufgabenSeite::NamenAnzeigen);
}

// ------------------------------------------------------------ state

std::string AufgabenSeite::Name() const { return unbenannt_ ? kUnbenannt : einst_.Aktuell().AufgabenName; }

void AufgabenSeite::NamenAnzeigen() {
  LAufgabenDatei->setText(ToQ(Name() + ".auf"));
  // The students' messages name the file.
  pruefung_->Anstossen();
}

std::string AufgabenSeite::Vorgabe() const { return Name() == kUnbenannt ? "" : Name() + ".auf"; }

// Only the task type, the sign option and the file name reach the check; order and case are not
// passed. The name is held in Windows-1252 and converted to UTF-8 for the check.
PruefEinstellungen AufgabenSeite::PruefEinst() const {
  PruefEinstellungen p;
  p.Rechenaufgaben = RGAufgabentyp->ItemIndex() == 0;
  p.NegativErlaubt = RGNegativ->ItemIndex() == 0;
  p.AufgabenDateiName = Cp1252ToUtf8(Name() + ".auf");
  return p;
}

// A changed set still counts as unchanged when it is unnamed, has no text and has all four options
// at their defaults. Example: "Neu", type a line, delete it again: `geaendert_` is true, but
// nothing would be lost.
bool AufgabenSeite::Geaendert() const {
  if (!geaendert_) return false;
  const bool leererNeuerSatz = unbenannt_ && Editor1->document()->isEmpty() &&
                               RGZufall->ItemIndex() == taskfile::kDefaultOrder &&
                               RGAufgabentyp->ItemIndex() == taskfile::kDefaultType &&
                               RGNegativ->ItemIndex() == taskfile::kDefaultPositive &&
                               RGGrossKlein->ItemIndex() == taskfile::kDefaultIgnoreCase;
  return !leererNeuerSatz;
}

bool AufgabenSeite::VerwerfenErlaubt() {
  if (!Geaendert()) return true;
  return dialogs_.AskYesNo(platform::MsgKind::Warning,
                           W("Die Aufgaben wurden geändert und noch nicht gespeichert!") + kLb +
                               W("Sollen die Änderungen verworfen werden?"));
}

void AufgabenSeite::SetAufgabenGeaendert(bool on) {
  geaendert_ = on;
  // A yellow caption on the save button shows unsaved changes, and silver shows none.
  BSpeichern->SetFontColor(on ? seite::kYellow : seite::kSilver);
}

void AufgabenSeite::MittlereBoxAnzeigen() {
  // Index 1 of the type group is "Text", which uses the case option; index 0 is arithmetic, which
  // uses the sign option.
  const bool text = RGAufgabentyp->ItemIndex() == 1;
  RGGrossKlein->setVisible(text);
  RGNegativ->setVisible(!text);
}

void AufgabenSeite::SetOptionen(int zufall, int typ, int negativ, int grossKlein) {
  RGZufall->SetItemIndex(zufall);
  RGAufgabentyp->SetItemIndex(typ);
  RGGrossKlein->SetItemIndex(grossKlein);
  RGNegativ->SetItemIndex(negativ);
}

void AufgabenSeite::SetzeZeilen(const std::vector<std::string>& zeilen) {
  Editor1->ClearLines();
  Editor1->AppendLines(zeilen);
}

// ------------------------------------------------------------ task file

bool AufgabenSeite::ReadAufgabendatei() {
  // The settings are written before anything is loaded, so the current name is on disk even when
  // the header check fails afterwards.
  einst_.Schreiben();
  int n = 0;
  const std::string datei = einst_.Aktuell().AufgabenDateiName();
  if (FileExists(datei)) {
    TCryptStringGrid& g = StringGridAufgaben;
    g.Filename = datei;
    g.LoadFromFile();
    // On a bad header the editor, the options and `unbenannt_` stay as they were.
    if (!taskfile::HasHeader(g)) {
      dialogs_.Error("Fehler: Falsches Format der Datei " + Quoted(datei) + "!");
      return false;
    }
    // All four rows are converted before any option is set, so a row that is
    // no number leaves the page's options as they were.
    const int zufall = StrToInt(g.Cell(0, taskfile::kRowOrder));
    const int typ = StrToInt(g.Cell(0, taskfile::kRowType));
    const int negativ = StrToInt(g.Cell(0, taskfile::kRowPositive));
    const int grossKlein = StrToInt(g.Cell(0, taskfile::kRowIgnoreCase));
    RGZufall->SetItemIndex(zufall);
    RGAufgabentyp->SetItemIndex(typ);
    RGNegativ->SetItemIndex(negativ);
    RGGrossKlein->SetItemIndex(grossKlein);
    // Rows 1..n become editor lines, empty rows between them included.
    n = taskfile::LastTaskRow(g);
  } else {
    // A missing file is not an error: it gives an empty set with default options, and the name
    // still counts as read.
    SetOptionen(taskfile::kDefaultOrder, taskfile::kDefaultType, taskfile::kDefaultPositive,
                taskfile::kDefaultIgnoreCase);
  }
  std::vector<std::string> zeilen;
  for (int i = 1; i <= n; ++i) zeilen.push_back(StringGridAufgaben.Cell(0, i));
  SetzeZeilen(zeilen);
  SetAufgabenGeaendert(false);
  MittlereBoxAnzeigen();
  unbenannt_ = false;
  NamenAnzeigen();
  return true;
}

void AufgabenSeite::WriteAufgabendatei() {
  TCryptStringGrid& g = StringGridAufgaben;
  // Every task row from 1 to `kLastTaskRow` is rewritten. Rows after the last editor line are
  // emptied, so a shorter set leaves no old lines. Example: with 3 editor lines, rows 1..3 get
  // them and rows 4..`kLastTaskRow` become empty.
  g.SetCell(0, taskfile::kHeaderRow, taskfile::kHeader);
  const std::vector<std::string> zeilen = Editor1->Lines();
  // Lines beyond the last row were named in the save question.
  const int n = std::min<int>(static_cast<int>(zeilen.size()), taskfile::kLastTaskRow);
  for (int i = 1; i <= taskfile::kLastTaskRow; ++i)
    g.SetCell(0, i, i <= n ? zeilen[static_cast<size_t>(i - 1)] : std::string());
  taskfile::Options o;
  o.order = RGZufall->ItemIndex();
  o.type = RGAufgabentyp->ItemIndex();
  o.positive = RGNegativ->ItemIndex();
  o.ignoreCase = RGGrossKlein->ItemIndex();
  taskfile::WriteOptions(g, o);
  g.Filename = einst_.Aktuell().AufgabenDateiName();
  g.SaveToFile();  // safe: a failed write keeps the old file and ends here
  SetAufgabenGeaendert(false);
  unbenannt_ = false;
  // The forbidden-character check runs only for arithmetic sets (type 0), and only after the file
  // is written. It shows a message but does not undo the save.
  if (o.type == 0)
    if (auto fehler = teacher::FindForbiddenChar(g)) dialogs_.Error(teacher::CharFaultMessage(*fehler));
  // The settings are written last, so the new name reaches the settings file only after the task
  // file with that name has been saved.
  einst_.Schreiben();
}

// ------------------------------------------------------------ handlers

void AufgabenSeite::BNeuClick() {
  if (!VerwerfenErlaubt()) return;
  SetOptionen(taskfile::kDefaultOrder, taskfile::kDefaultType, taskfile::kDefaultPositive,
              taskfile::kDefaultIgnoreCase);
  Editor1->ClearLines();
  // The class keeps working on its task file until this set is saved.
  unbenannt_ = true;
  NamenAnzeigen();
}

void AufgabenSeite::BOeffnenClick() {
  if (!VerwerfenErlaubt()) return;
  const auto neu = teacher::WaehleDatei(dialogs_, teacher::Dialog::Oeffnen, teacher::kAufgabenDatei,
                                        "vorhandene Aufgaben-Datei öffnen", Vorgabe());
  if (!neu) return;
  // The name is checked before it is set in `einst_`, so a name the settings cannot hold never
  // becomes current.
  if (const auto fehler = pruefung::NamensFehler(*neu)) {
    dialogs_.Error(*fehler);
    return;
  }
  // A file that cannot be read does not become the current task file: the
  // page still shows the old set, and the students keep working with it.
  const std::string alt = einst_.Aktuell().AufgabenName;
  // Set before reading, because `ReadAufgabendatei` takes the file name from `einst_`.
  einst_.SetzeAufgabenName(*neu);
  try {
    if (!ReadAufgabendatei()) einst_.AufgabenNameZuruecksetzen(alt);
  } catch (...) {
    einst_.AufgabenNameZuruecksetzen(alt);
    throw;
  }
}

void AufgabenSeite::BTxtDateiClick() {
  if (!VerwerfenErlaubt()) return;
  // Any folder: the text file is read from its full path.
  const auto pfad = dialogs_.OpenFile(
      teacher::DateiDialog("vorhandene Aufgaben-Datei öffnen", "Textdatei (*.txt)|*.txt", "txt", "", true));
  if (!pfad) return;
  const auto inhalt = ReadWholeFile(*pfad);
  if (!inhalt) {
    dialogs_.Error("Die Textdatei " + Quoted(*pfad) + " kann nicht gelesen werden!");
    return;
  }
  // The lines replace the editor content whatever their kind. A mixed file is still loaded, and
  // only a warning is shown.
  const teacher::ImportResult r = teacher::ClassifyImport(teacher::SplitTextFile(*inhalt));
  SetzeZeilen(r.lines);
  if (r.kind == teacher::ImportKind::Mixed)
    dialogs_.Warning(W("Die einzelnen Zeilen der gelesenen Textdatei entsprechen keinem oder") + kLb +
                     W("nicht alle dem gleichen Aufgabentyp (\"Rechenausdrücke\" oder \"Text\")!"));
  // Only a purely arithmetic file selects arithmetic; mixed and text files both select "Text".
  RGAufgabentyp->SetItemIndex(r.kind == teacher::ImportKind::Arithmetic ? 0 : 1);
  // An imported set gets random order, case ignored and no negative results (index 1 of each
  // group), not the defaults of "Neu".
  RGZufall->SetItemIndex(1);
  RGGrossKlein->SetItemIndex(1);
  RGNegativ->SetItemIndex(1);
  unbenannt_ = true;
  NamenAnzeigen();
  // The reminder to save is shown only when no warning has already been shown.
  if (r.kind != teacher::ImportKind::Mixed)
    dialogs_.Information(W("Diese Aufgaben müssen noch als Aufgabendatei gespeichert werden!"));
}

std::optional<std::string> AufgabenSeite::WaehleSpeicherName(const std::string& vorgabe) {
  std::string preset = vorgabe;
  // Loops until a name is accepted or the dialog is cancelled. Each refused name comes back as the
  // preset, with ".auf" added, so the teacher can edit it instead of retyping.
  for (;;) {
    const auto neu = teacher::WaehleDatei(dialogs_, teacher::Dialog::Speichern, teacher::kAufgabenDatei,
                                          "Abspeichern einer Aufgaben-Datei", preset);
    if (!neu) return std::nullopt;
    const auto fehler = pruefung::NamensFehler(*neu);
    if (!fehler) return neu;
    // Never cut: the teacher picks a name that fits.
    dialogs_.Error(*fehler);
    preset = *neu + ".auf";
  }
}

void AufgabenSeite::BSpeichernClick() {
  // Forced, so the findings match the current text even when no check is pending or the timer has
  // not fired yet.
  pruefung_->JetztPruefen(true);
  const std::string frage = pruefung::SpeicherFrage(pruefung_->Befunde());
  // An empty question means there are no faults, so saving goes on without asking.
  if (!frage.empty() && !dialogs_.AskYesNo(platform::MsgKind::Warning, frage)) return;
  const std::string alt = Name();
  const std::string altEinst = einst_.Aktuell().AufgabenName;
  const auto neu = WaehleSpeicherName(Vorgabe());
  if (!neu) return;
  const std::string datei = *neu + ".auf";
  // Overwriting is asked only for another file than the page's own set. An unnamed set has the
  // name `kUnbenannt`, so saving it onto an existing file always asks.
  if (*neu != alt && FileExists(datei) && !teacher::UeberschreibenErlaubt(dialogs_, datei)) return;
  einst_.SetzeAufgabenName(*neu);
  try {
    WriteAufgabendatei();
  } catch (...) {
    // Nothing was written: the current task file stays the old one.
    einst_.SetzeAufgabenName(altEinst);
    throw;
  }
}

void AufgabenSeite::Editor1Change() {
  SetAufgabenGeaendert(true);
  pruefung_->Anstossen();
}

// The handler of all four option groups: an option click counts as an edit and may switch the
// middle group.
void AufgabenSeite::StringGridAufgabenClick() {
  SetAufgabenGeaendert(true);
  MittlereBoxAnzeigen();
  pruefung_->Anstossen();
}

void AufgabenSeite::BAufgHilfeClick() {
  // The help page is chosen by the task type index.
  if (hilfe_) hilfe_->ZeigeSeite(RGAufgabentyp->ItemIndex());
}

void AufgabenSeite::BVorschauClick() {
  VorschauDaten d;
  d.zeilen = Editor1->Lines();
  // Cut to the rows a save would keep, so the preview shows what a student would get after saving.
  if (d.zeilen.size() > static_cast<size_t>(taskfile::kLastTaskRow)) d.zeilen.resize(taskfile::kLastTaskRow);
  d.flags.Zufallsreihenfolge = RGZufall->ItemIndex() == 1;
  d.flags.Rechenaufgaben = RGAufgabentyp->ItemIndex() == 0;
  d.flags.NegativErlaubt = RGNegativ->ItemIndex() == 0;
  d.flags.GrossKleinBeachten = RGGrossKlein->ItemIndex() == 0;
  d.aufgabenDateiName = Name() + ".auf";
  // Not blocking, so the teacher can look at the editor beside it.
  auto* v = new TVorschau(std::move(d), this);
  v->setAttribute(Qt::WA_DeleteOnClose);
  v->show();
}

}  // namespace lq
