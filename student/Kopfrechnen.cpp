/*
 * Turns the student's clicks, keys and clock ticks into calls on the run `lauf_` and draws what it
 * reports. Every handler goes through `Handler`, which first builds any panels still missing and
 * turns an escaping exception into the general error box. Most run operations return a
 * `LaufFolge`, and `Folge` applies it in a fixed order: task layout, answer field, redraw, clock,
 * focus, sound, messages and finally the results. `ErgebnisseSchreiben` is the only writer; it
 * waits on a foreign lock through `WarteAufSperre`, offers retries for a kept row, shows the end
 * result and may close the window. `eventFilter` feeds key presses to the key handlers as one
 * Windows-1252 character each.
 */
#include "student/Kopfrechnen.h"

#include <QCloseEvent>
#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QCoreApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <algorithm>

#include "common/Errors.h"
#include "common/Text.h"
#include "common/Text_qt.h"
#include "platform/Dialogs.h"
#include "student/TaskLineCheck.h"
#include "student/AufgabenBild.h"
#include "student/Fensterteile.h"
#include "student/Results.h"
#include "student/Smileys.h"
#include "student/Tacho.h"
#include "student/TaskCheck.h"
#include "widgets/AOLButton.h"
#include "widgets/HeadLabel.h"
#include "widgets/LEDDisplay.h"
#include "widgets/LEDMeter.h"
#include "widgets/PlayWav.h"
#include "widgets/Tastatur.h"

namespace lq {

using fenster::Beschrifte;
using fenster::Schrift;
using platform::dialogs;

template <class F>
void TFKopfrechnen::Handler(F&& f) {
  try {
    // `imAufbau_` is true only while the constructor runs, so a handler never builds the rest
    // halfway through construction. Afterwards the first handler builds it, and a second call is
    // harmless.
    if (!imAufbau_) BaueRest();
    f();
  } catch (const std::exception& e) {
    dialogs().General(e.what());
  }
}

// The order matters. Enter handling and the first panels come first, the full build only for
// `Aufbau::Ganz`, and the start of the run last, so that it has controls to draw on.
TFKopfrechnen::TFKopfrechnen(QWidget* parent, Aufbau aufbau) : QWidget(parent) {
  EnterKlicktKnoepfe();
  BaueFenster();
  if (aufbau == Aufbau::Ganz) BaueRest();
  // The start runs inside `Handler`, so a failing read shows the error box instead of leaving the
  // constructor with an exception. Because `imAufbau_` is still true, a `Spaeter` window keeps its
  // rest unbuilt here.
  Handler([this] {
    lauf_.Starte(dialogs(), platform::clock());
    ZeigeStart();
  });
  imAufbau_ = false;
}

TFKopfrechnen::~TFKopfrechnen() = default;

// What the start-up read goes onto the screen, as far as it got.
void TFKopfrechnen::ZeigeStart() {
  // This is set before the early return below, so it holds even when the start stopped part way.
  gestartet_ = true;
  if (restGebaut_) ZeigeStartRest();
  if (!lauf_.AufgabenDateiName().empty())
    LAufgabendatei->SubCaption().SetCaption(ToQ("Aufgaben-Datei: " + lauf_.AufgabenDateiName()));
  LUeberName->SetCaption(ToQ(lauf_.Titel()));
  CBNamen->clear();
  int breitester = 0;
  const QFontMetrics fm(CBNamen->font());
  for (const auto& n : lauf_.Namen()) {
    CBNamen->addItem(ToQ(n));
    breitester = std::max(breitester, fm.horizontalAdvance(ToQ(n)));
  }
  // The list is as wide as its longest name (plus room for the scroll bar).
  CBNamen->view()->setMinimumWidth(breitester + 40);
  // With no current index nothing is preselected, and the edit text shows the request to choose a
  // name.
  CBNamen->setCurrentIndex(-1);
  CBNamen->setEditText(ToQ(W("Bitte Deinen Namen  auswählen")));
  // When the run stopped during the start, the input choice and the focus below are left as they
  // were.
  if (!StartKomplett()) return;
  CBNamen->setVisible(!lauf_.Gewinnspiel());
  PNamenEingeben->setVisible(lauf_.Gewinnspiel());
  // The student starts typing or choosing at once.
  if (lauf_.Gewinnspiel())
    EName->setFocus();
  else
    CBNamen->setFocus();
}

void TFKopfrechnen::ZeigeStartRest() {
  const int zeit = lauf_.ZeitProAufgabe();
  if (zeit > 0) {
    // The meter counts tenths of a second; both thresholds at once, so the
    // meter's ordering rule cannot hold one at an old value.
    LEDMeter->SetMax(zeit * 10);
    // Example: 20 s per task gives a maximum of 200 tenths and zones at 100 and 150 (20*30/4).
    LEDMeter->SetZones(zeit * 10 / 2, zeit * 30 / 4);
  }
  // The cast keeps the product from overflowing `int`. Example: 60 s times 200 tasks is 12000,
  // which is above 10000, so the display gets five digits and a wider box.
  if (static_cast<long long>(zeit) * lauf_.AufgabenAnzahl() > 10000) {
    LEDDisplay1->SetNumDigits(5);
    LEDDisplay1->resize(113, LEDDisplay1->height());
  }
  if (!StartKomplett()) return;
  Beschrifte(LFalsch, ToQ("Leider falsch! Strafzeit: " + std::to_string(lauf_.Strafzeit()) + " s"));
  // `Beschrifte` has just sized the label to its caption; this adds 12 px of width and 6 px of
  // height as padding around the centred text.
  LFalsch->resize(LFalsch->width() + 12, LFalsch->height() + 6);
  LFalsch->setAlignment(Qt::AlignCenter);
}

// ================================================================ drawing

void TFKopfrechnen::Zeichne() {
  const LaufPhase phase = lauf_.Phase();
  // In the name and password phases the name inputs keep the visibility `ZeigeStart` gave them;
  // every other phase hides both.
  const bool namenswahl = phase == LaufPhase::Namenswahl || phase == LaufPhase::Kennwort;
  BWeiter->setVisible(lauf_.WeiterAngeboten());
  // During the password check the name box is disabled, so the chosen name cannot change under the
  // password prompt.
  CBNamen->setEnabled(phase != LaufPhase::Kennwort);
  if (!namenswahl) {
    CBNamen->hide();
    PNamenEingeben->hide();
  }
  PKennwort->setVisible(phase == LaufPhase::Kennwort);
  if (phase == LaufPhase::Kennwort) Beschrifte(Label2, ToQ(lauf_.SchuelerName()));
  PAufgabe->setVisible(phase == LaufPhase::Aufgabe);
  if (phase == LaufPhase::Aufgabe) ZeichneAufgabe();
}

void TFKopfrechnen::ZeichneAufgabe() {
  const AufgabenStand stand = lauf_.Stand();
  const bool vorbei = lauf_.AufgabeVorbei();
  LName->SetCaption(ToQ(lauf_.SchuelerName()));
  Beschrifte(LUeberL, ToQ("Aufgabe " + std::to_string(lauf_.AufgabenNummer()) + " von " +
                          std::to_string(lauf_.AufgabenAnzahl()) + ":"));
  const bool lacht = stand == AufgabenStand::Richtig;
  // A face is chosen from the task state. A penalty and a timed-out task both show the sad face,
  // and a right answer shows the smiling one.
  const bool traurig = stand == AufgabenStand::Strafe || stand == AufgabenStand::Abgelaufen;
  // The faces are drawn with their first showing, not at start.
  if (lacht && ISmile1->pixmap().isNull()) ISmile1->setPixmap(Smile1Pixmap());
  if (traurig && ISmile2->pixmap().isNull()) ISmile2->setPixmap(Smile2Pixmap());
  ISmile1->setVisible(lacht);
  ISmile2->setVisible(traurig);
  LFalsch->setVisible(lauf_.FalschGezeigt());
  LAbgelaufen->setVisible(stand == AufgabenStand::Abgelaufen);
  PZeit->setVisible(stand == AufgabenStand::Offen);
  // The field and Ok both follow `EingabeMoeglich`; Ok is hidden, not only disabled, while input
  // is impossible.
  EErgebnis->setEnabled(lauf_.EingabeMoeglich());
  Aufgabenbild->SetOkBereit(lauf_.EingabeMoeglich());
  Beschrifte(LZeit2, ToQ(std::to_string(lauf_.Sekunden()) + " s"));
  LEDMeter->SetPosition(lauf_.Zehntel());
  // Once the task is over, the button offers the next task, or "Fertig" when no task remains. Its
  // font turns bold, because `Schrift(10, vorbei)` gets the same flag.
  if (vorbei)
    BNaechste->setText(lauf_.RestAufgaben() == 0 ? QStringLiteral("Fertig") : ToQ(W("Nächste Aufgabe")));
  else
    BNaechste->setText(QStringLiteral("Aufgabe Abbrechen"));
  BNaechste->setFont(Schrift(10, vorbei));
  PStandings->setVisible(lauf_.StaendeSichtbar());
  LEDDisplay1->SetValue(lauf_.Gesamtpunkte());
  LEDDisplay2->SetValue(lauf_.AufAnhiebRichtig());
}

void TFKopfrechnen::ZeigeNeueAufgabe() {
  if (lauf_.Rechenaufgaben())
    Aufgabenbild->ZeigeRechenaufgabe(lauf_.AufgabenText());
  else
    Aufgabenbild->ZeigeTextaufgabe(lauf_.AufgabenText());
  EErgebnis->clear();
}

void TFKopfrechnen::Folge(const LaufFolge& f) {
  if (f.neueAufgabe) ZeigeNeueAufgabe();
  // A new task has just cleared the field, so the run's field text is applied only to the current
  // task.
  if (f.feldSetzen && !f.neueAufgabe) Aufgabenbild->ZeigeAntwort(f.feldText);
  Zeichne();
  // The clock restarts with each new task. Otherwise it stops as soon as the run says its clock is
  // no longer running.
  if (f.neueAufgabe) {
    Timer1->start();
    if (lauf_.EingabeMoeglich())
      EErgebnis->setFocus();
    else
      BNaechste->setFocus();
  } else if (!lauf_.UhrLaeuft()) {
    Timer1->stop();
  }
  // A finished task always puts the focus on the next-task button, which overrides the focus set
  // above.
  if (lauf_.Phase() == LaufPhase::Aufgabe && lauf_.AufgabeVorbei()) BNaechste->setFocus();
  if (f.klang) Spiele(f.klang, f.klangNummer);
  // Messages come after the redraw, so the window already shows the state they refer to.
  for (const auto& m : f.hinweise) dialogs().Notice(m);
  for (const auto& m : f.fehler) dialogs().Error(m);
  if (lauf_.Phase() == LaufPhase::Kennwort) {
    EKennwort->clear();
    EKennwort->setFocus();
  }
  // Writing comes last, since it can take long and may close the window.
  if (f.schreiben) ErgebnisseSchreiben();
}

void TFKopfrechnen::Spiele(char buchstabe, int nummer) {
  if (lauf_.TonAn() && KlangdateiVorhanden(buchstabe, nummer)) PlayWav->Play(Klangdatei(buchstabe, nummer));
}

// ================================================================ name selection

void TFKopfrechnen::CBNamenChange() {
  Handler([this] {
    // While the box is disabled (the password phase), a change does not reach the run, but the
    // window is still redrawn.
    if (CBNamen->isEnabled()) lauf_.NameGeaendert();
    Zeichne();
  });
}

void TFKopfrechnen::ENameChange() {
  Handler([this] {
    lauf_.NameGeaendert();
    Zeichne();
  });
}

void TFKopfrechnen::ENameKeyPress(char& Key) {
  Handler([&] {
    if (Key == '\r') {
      // Setting the key to 0 makes `eventFilter` swallow Enter; an empty name does nothing more.
      Key = 0;
      if (!EName->text().isEmpty()) Weiter();
    }
  });
}

void TFKopfrechnen::BWeiterClick() {
  Handler([this] { Weiter(); });
}

void TFKopfrechnen::Weiter() {
  if (lauf_.Gewinnspiel())
    Folge(lauf_.NameEingegeben(FromQ(EName->text())));
  else
    Folge(lauf_.NameGewaehlt(FromQ(CBNamen->currentText()), CBNamen->currentIndex()));
}

void TFKopfrechnen::EKennwortKeyPress(char& Key) {
  Handler([&] {
    // Any key typed in the password field enables its Weiter button.
    BKennwortWeiter->setEnabled(true);
    if (Key == '\r') {
      Key = 0;
      if (!EKennwort->text().isEmpty()) Kennwortpruefung();
    }
  });
}

void TFKopfrechnen::BKennwortWeiterClick() {
  Handler([this] { Kennwortpruefung(); });
}

void TFKopfrechnen::Kennwortpruefung() {
  const QString getippt = EKennwort->text();
  Folge(lauf_.KennwortEingegeben(FromQ(getippt), !ErstesFremdesZeichen(getippt.toStdString())));
}

// ================================================================ answering

void TFKopfrechnen::EErgebnisKeyPress(char& Key) {
  Handler([&] {
    // On a disabled field the key is left untouched and no answer is sent.
    if (!EErgebnis->isEnabled()) return;
    if (Key == '\r') {
      Key = 0;
      Antworten();
      return;
    }
    // Arithmetic answers only let allowed characters through; text answers accept any character.
    if (lauf_.Rechenaufgaben() && !RechenzeichenErlaubt(Key)) Key = 0;
  });
}

void TFKopfrechnen::EErgebnisChange() {
  Handler([this] {
    // `setText` below fires this handler again. The flag stops that nested call from rewriting the
    // text a second time.
    if (!lauf_.Rechenaufgaben() || inEErgebnisChange_) return;
    const std::string s = FromQ(EErgebnis->text());
    const std::string n = MinusNachVorn(s);
    // The text changes only when `MinusNachVorn` actually moved something; the cursor then goes to
    // the end of the new text.
    if (n == s) return;
    inEErgebnisChange_ = true;
    EErgebnis->setText(ToQ(n));
    EErgebnis->setCursorPosition(static_cast<int>(n.size()));
    inEErgebnisChange_ = false;
  });
}

void TFKopfrechnen::BOkClick() {
  Handler([this] {
    if (EErgebnis->isEnabled()) Antworten();
  });
}

void TFKopfrechnen::Antworten() {
  // An empty field is not an answer: nothing is sent and no penalty can follow.
  if (EErgebnis->text().isEmpty()) return;
  LaufFolge f = lauf_.Antwort(FromQ(EErgebnis->text()));
  // The entry stays where it was typed (trimmed, or as the answer it matched).
  if (f.feldSetzen) EErgebnis->setText(ToQ(f.feldText));
  // The field text was set directly above. Clearing the flag keeps `Folge` from also passing it to
  // `ZeigeAntwort`.
  f.feldSetzen = false;
  Folge(f);
  // A wrong entry stays, selected: the next digit typed replaces it.
  if (lauf_.Phase() == LaufPhase::Aufgabe && !lauf_.AufgabeVorbei()) EErgebnis->selectAll();
}

void TFKopfrechnen::Timer1Timer() {
  Handler([this] {
    // A tick that was already queued when the clock stopped is ignored.
    if (!Timer1->isActive()) return;  // no task clock running
    // The state is read before `Tick`, because the tick may end the penalty and change it.
    const bool strafe = lauf_.Stand() == AufgabenStand::Strafe;
    const LaufFolge f = lauf_.Tick();
    Folge(f);
    // The penalty is over: the student may answer again.
    if (strafe && lauf_.Stand() == AufgabenStand::Offen) {
      EErgebnis->setFocus();
      EErgebnis->selectAll();
    }
  });
}

void TFKopfrechnen::BNaechsteClick() {
  Handler([this] {
    // Clicks outside the task phase are ignored.
    if (lauf_.Phase() != LaufPhase::Aufgabe) return;
    if (lauf_.AufgabeVorbei()) {
      Folge(lauf_.Naechste());
      return;
    }
    const bool ja = dialogs().AskYesNo(platform::MsgKind::Warning,
                                       "Durch Abbrechen einer Aufgabe verlierst Du Punkte!\r\n"
                                       "Willst Du die Aufgabe trotzdem abbrechen?");
    // If the student declines, the task stays open and typing goes back to the answer field when
    // it takes input.
    if (ja)
      Folge(lauf_.Naechste());
    else if (EErgebnis->isEnabled())
      EErgebnis->setFocus();
  });
}

// ================================================================ end of the run

void TFKopfrechnen::ErgebnisseSchreiben() {
  // `WarteAufSperre` processes events, so a close request can arrive while a write runs. The run's
  // `SchreibenBeginnt` decides whether a write starts at all.
  if (!lauf_.SchreibenBeginnt()) return;
  // The clock stops and the window is redrawn before the possibly long wait for the file.
  Timer1->stop();
  Bende->setFocus();
  Zeichne();
  ResultsInput in = lauf_.Schreibdaten();
  in.Ausweichordner = eigenerOrdner_;
  // Each lock test keeps waiting until the student cancels the waiting box.
  in.Warten = [this](const LockWait& w) {
    return WarteAufSperre(w.holder, w.elapsedMs) ? WaitAnswer::Continue : WaitAnswer::Cancel;
  };
  WriteReport rep;
  // This stays false when writing throws, so `Geschrieben` is told the run was not saved.
  bool gespeichert = false;
  try {
    rep = WriteResults(lauf_.Ergebnisse(), in, lauf_.SchuelerZeileFuerSchreiben(), lauf_.GewinnspielFuerSchreiben(),
                       dialogs(), platform::clock());
    // The row waits in the user's own folder: the student may try again
    // before leaving (a network drive that came back).
    while (rep.status == WriteStatus::Kept &&
           dialogs().AskYesNo(platform::MsgKind::Warning,
                              W("Erneut versuchen?\n\r(Nein: Die Ergebnisse bleiben aufbewahrt und werden beim "
                                "nächsten Start in diesem Ordner eingetragen.)")))
      rep = RetryKept(lauf_.Ergebnisse(), in, rep.keptPath, lauf_.SchuelerZeileFuerSchreiben(),
                      lauf_.GewinnspielFuerSchreiben(), dialogs(), platform::clock());
    // A delivered row is safe even when the lock kept it out of the file
    // for now: the run counts as written.
    gespeichert = rep.status == WriteStatus::Saved || rep.status == WriteStatus::Delivered;
  } catch (const std::exception& e) {
    dialogs().General(e.what());
  }
  // The waiting box is removed whether writing succeeded or threw.
  delete warteBox_;
  warteBox_ = nullptr;
  const bool tacho = lauf_.Geschrieben(gespeichert);
  // Only a saved row names the result file; a delivered one says it is not entered yet.
  if (rep.status == WriteStatus::Saved && gespeichert)
    LAufgabendatei->SubCaption().SetCaption(ToQ(WrittenCaption(lauf_.ErgebnisDateiName())));
  else if (rep.status == WriteStatus::Delivered)
    LAufgabendatei->SubCaption().SetCaption(ToQ(W("Ergebnisse abgegeben, noch nicht eingetragen")));
  if (tacho) {
    PEndergebnis->show();
    if (lauf_.TonAn() && KlangdateiVorhanden('E', 1)) PlayWav->Play(EndKlang(1));
    TachoAnimation(*ITacho, AufAnhiebProzent(lauf_.AufAnhiebRichtig(), lauf_.AufgabenAnzahl()));
    // The second end sound plays after the speedometer animation has finished.
    if (lauf_.TonAn() && KlangdateiVorhanden('E', 2)) PlayWav->Play(EndKlang(2));
  }
  // The close is queued rather than called, because this can run from `FormCloseQuery` inside
  // `closeEvent`.
  if (lauf_.SchreibenFertig()) QTimer::singleShot(0, this, &QWidget::close);
}

bool TFKopfrechnen::WarteAufSperre(const std::string& holder, uint32_t elapsedMs) {
  constexpr uint32_t kZeigenNachMs = 2000;
  // The box appears only after 2 s. Example: 3500 ms shows "seit 3 s", since integer division
  // drops the rest.
  if (elapsedMs >= kZeigenNachMs) {
    const std::string text = "Die Ergebnisdatei wird gerade von \"" + holder + "\" geschrieben (seit " +
                             std::to_string(elapsedMs / 1000) + " s).\nBitte warten ...";
    LAufgabendatei->SubCaption().SetCaption(ToQ(W("Warte auf die Ergebnisdatei ...")));
    if (!warteBox_) {
      warteBox_ = new QProgressDialog(this);
      warteBox_->setObjectName(QStringLiteral("WarteBox"));
      warteBox_->setWindowTitle(QStringLiteral("Bitte warten"));
      warteBox_->setCancelButtonText(QStringLiteral("Abbrechen"));
      // A range of 0 to 0 makes the dialog a busy indicator without a percentage.
      warteBox_->setRange(0, 0);
      warteBox_->setMinimumDuration(0);
      warteBox_->setWindowModality(Qt::WindowModal);
      warteBox_->show();
    }
    warteBox_->setLabelText(ToQ(text));
  }
  // Events are processed on every test, even before the box shows, so the window keeps redrawing
  // and the Cancel click can register.
  QCoreApplication::processEvents();
  // Only a cancelled box ends the wait; before the box exists the answer is always to continue.
  return !(warteBox_ && warteBox_->wasCanceled());
}

void TFKopfrechnen::FormCloseQuery(bool& CanClose) {
  // Every case starts from allowing the close and withdraws it where the run says so.
  CanClose = true;
  switch (lauf_.SchliessAnfrage()) {
    case SchliessAntwort::Schliessen:
      return;
    case SchliessAntwort::Bleiben:
      CanClose = false;
      return;
    case SchliessAntwort::SchreibenUndBleiben:
      ErgebnisseSchreiben();
      CanClose = false;
      return;
    case SchliessAntwort::Fragen:
      if (!dialogs().AskYesNo(platform::MsgKind::Warning, CloseQuestionText())) {
        CanClose = false;
        // The task stays open: typing goes on in the answer field.
        if (EErgebnis->isVisible() && EErgebnis->isEnabled()) EErgebnis->setFocus();
        return;
      }
      // After confirmation the run's follow-up is applied and `CanClose` stays true.
      Folge(lauf_.SchliessenBestaetigt());
      return;
  }
}

void TFKopfrechnen::BendeClick() {
  Handler([this] { close(); });
}

void TFKopfrechnen::closeEvent(QCloseEvent* e) {
  // If `FormCloseQuery` throws, this stays false and the window stays open.
  bool canClose = false;
  Handler([&] { FormCloseQuery(canClose); });
  if (canClose) {
    Timer1->stop();
    e->accept();
  } else {
    e->ignore();
  }
}

bool TFKopfrechnen::eventFilter(QObject* watched, QEvent* e) {
  // Only key presses are looked at; every other event takes the normal path.
  if (e->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, e);
  auto* k = static_cast<QKeyEvent*>(e);
  if (watched == CBNamen->lineEdit() || watched == CBNamen) {
    // Return in the names box acts as "Weiter" once a name is offered.
    if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && !CBNamen->view()->isVisible()) {
      const int i = CBNamen->findText(CBNamen->currentText());
      if (i >= 0 && i != CBNamen->currentIndex()) {
        CBNamen->setCurrentIndex(i);
        CBNamenChange();
      }
      if (BWeiter->isVisible() && BWeiter->isEnabled()) BWeiterClick();
      return true;
    }
    return QWidget::eventFilter(watched, e);
  }
  if (watched != EErgebnis && watched != EName && watched != EKennwort) return QWidget::eventFilter(watched, e);
  char key = 0;
  if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
    key = '\r';
  } else if (k->key() == Qt::Key_Backspace) {
    key = '\b';
  } else if (!k->text().isEmpty()) {
    const std::string b = FromQ(k->text().left(1));
    // A first character that `FromQ` cannot convert becomes '?', so the handlers still see one
    // character.
    key = b.empty() ? '?' : b[0];
  } else {
    return QWidget::eventFilter(watched, e);  // cursor and function keys pass
  }
  if (watched == EErgebnis) EErgebnisKeyPress(key);
  else if (watched == EName) ENameKeyPress(key);
  else EKennwortKeyPress(key);
  // The event is consumed only when the handler set the key to 0; otherwise the edit receives it
  // as usual.
  return key == 0;
}

}  // namespace lq
