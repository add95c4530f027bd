// No clipped text: every visible label, button, radio button, check box and
// group title of every page and state of both windows gets the room its
// text needs, at the default font and at 1.25 times that size.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QRegularExpression>
#include <QtMath>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabWidget>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <functional>
#include <memory>

#include "platform/Dialogs.h"
#include "common/CryptStringGrid.h"
#include "common/FileLayouts.h"
#include "common/SafeFile.h"
#include "common/Settings.h"
#include "common/Text.h"
#include "common/Text_qt.h"
#include "platform/fake/ScriptedDialogs.h"
#include "platform/qt/QtPlatform.h"
#include "student/Kopfrechnen.h"
#include "teacher/RadioGroup.h"
#include "teacher/SeitenTeile.h"
#include "tests/student/SchuelerSteuerelemente.h"
#include "tests/support/Screens.h"
#include "tests/support/TempDir.h"
#include "tests/teacher/LehrerFenster.h"
#include "widgets/AOLButton.h"
#include "widgets/GradBtn.h"

namespace lq {
namespace {

// Removes mnemonic markers the way a button or buddy label displays them: a doubled && first
// becomes a placeholder, lone & signs are dropped, then the placeholder turns back into one &. For
// example, "&Ok && Weiter" becomes "Ok & Weiter".
QString OhneMnemonic(QString s) {
  s.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
  s.remove(QChar('&'));
  s.replace(QChar('\x01'), QChar('&'));
  return s;
}

// The text's rectangle inside the widget must lie inside every ancestor up to
// the window, or the ancestor cuts it off.
bool Sichtbar(const QWidget* w, const QRect& r) {
  // Walks up from the widget, shifting the rectangle by each widget's position into its parent's
  // coordinates. For example, a 95-pixel-wide text at x 0 in a label placed at x 10 spans 10 to
  // 104, which a 100-pixel-wide parent does not contain, so the result is false.
  QRect inWin = r;
  for (const QWidget* c = w; c && !c->isWindow(); c = c->parentWidget()) {
    const QWidget* p = c->parentWidget();
    inWin.translate(c->pos());
    if (!p) break;
    if (!p->rect().contains(inWin)) return false;
  }
  return true;
}

// Widgets inside any scroll area are exempt from the ancestor check, since the scroll area may
// show only part of them.
bool ImScrollbereich(const QWidget* w) {
  for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
    if (qobject_cast<const QAbstractScrollArea*>(p)) return true;
  return false;
}

// What is wrong with one widget's room, or an empty string.
QString Befund(QWidget* w) {
  // Findings name the widget by its object name, or by its class when it has none.
  const auto name = [w] {
    return (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName());
  };
  if (auto* l = qobject_cast<QLabel*>(w)) {
    // Empty labels and pixmap labels have no text to fit.
    if (l->text().isEmpty() || !l->pixmap().isNull()) return {};
    QRect cr = l->contentsRect();
    // The margin applies on all four sides, while the indent is added only horizontally and
    // clamped at zero so a negative indent takes no room.
    const int m = l->margin() + std::max(0, l->indent());
    cr.adjust(m, l->margin(), -m, -l->margin());
    QSize noetig;
    // Rich text is recognised as the label itself would recognise it: by an explicit format, or by
    // Qt's guess under AutoText.
    const bool reich = l->textFormat() == Qt::RichText ||
                       (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text()));
    if (reich) {
      QTextDocument d;
      d.setDefaultFont(l->font());
      // A zero document margin stops the measured size from including padding that the label does
      // not draw.
      d.setDocumentMargin(0);
      d.setHtml(l->text());
      if (l->wordWrap()) d.setTextWidth(cr.width());
      // With word wrap, idealWidth is the widest line after wrapping to the available width;
      // without it, the document's natural width is used.
      noetig = QSize(qCeil(l->wordWrap() ? d.idealWidth() : d.size().width()), qCeil(d.size().height()));
    } else {
      // A label shows & as a mnemonic only when it has a buddy, so only then is the marker
      // stripped before measuring.
      const QString t = l->buddy() ? OhneMnemonic(l->text()) : l->text();
      const QFontMetrics fm(l->font());
      const int wrap = l->wordWrap() ? Qt::TextWordWrap : 0;
      if (l->property("lqUmbruchUeberall").toBool()) {
        // Breaks at blanks, else anywhere: its own measure for the width it has.
        noetig = QSize(std::min(cr.width(), fm.horizontalAdvance(t)), l->heightForWidth(cr.width()));
      } else if (wrap) {
        // The very tall bounding box keeps height from limiting the layout, so the result is the
        // true wrapped height.
        noetig = fm.boundingRect(QRect(0, 0, cr.width(), 100000), wrap | Qt::AlignLeft, t).size();
      } else {
        // What the label lays out: whole-pixel advances, one line height per line.
        const QStringList zeilen = t.split(QChar('\n'));
        int breit = 0;
        for (const QString& z : zeilen) breit = std::max(breit, fm.horizontalAdvance(z));
        // For example, two lines need one font height plus one line spacing.
        noetig = QSize(breit, fm.height() + (zeilen.size() - 1) * fm.lineSpacing());
      }
      // For any word-wrapping label, the wrapped bounding box hides a single word wider than the
      // line, so the need grows to the widest word.
      if (wrap == Qt::TextWordWrap)  // a word longer than the line is cut
        for (const QString& wort : t.split(QRegularExpression(QStringLiteral("\\s+"))))
          noetig.setWidth(std::max(noetig.width(), fm.horizontalAdvance(wort)));
    }
    if (l->property("lqUmbruchUeberall").toBool()) {
      // Broken into lines, the last one must not be a lone scrap (")").
      const std::vector<qreal> zeilen = seite::NamenZeilen(l->text(), l->font(), cr.width());
      // For example, line measures of 120 and 30 fail, because 30 is less than a third of 120,
      // which is 40.
      if (zeilen.size() > 1 && zeilen.back() < zeilen.front() / 3)
        return QStringLiteral("%1 \"%2\": %3 lines, the last one a scrap").arg(name(), l->text()).arg(zeilen.size());
    }
    if (noetig.width() > cr.width() || noetig.height() > cr.height())
      return QStringLiteral("%1 \"%2\": needs %3x%4, has %5x%6")
          .arg(name(), l->text())
          .arg(noetig.width()).arg(noetig.height()).arg(cr.width()).arg(cr.height());
    // Only the rectangle the text actually occupies, placed by the label's alignment inside the
    // contents, is checked against the ancestors.
    const QRect text = QStyle::alignedRect(l->layoutDirection(), l->alignment(), noetig, cr);
    if (!ImScrollbereich(l) && !Sichtbar(l, text))
      return QStringLiteral("%1 \"%2\": cut by its panel").arg(name(), l->text());
    return {};
  }
  // Other widgets compare an estimated need with their whole size; each branch adds a fixed
  // allowance for frame and padding to the text's advance.
  QString text;
  QSize noetig;
  if (auto* b = qobject_cast<QCheckBox*>(w)) {
    text = b->text();
    noetig = b->sizeHint();
  } else if (auto* b = qobject_cast<QRadioButton*>(w)) {
    text = b->text();
    noetig = b->sizeHint();
  } else if (auto* b = qobject_cast<QPushButton*>(w)) {
    text = OhneMnemonic(b->text());
    const QFontMetrics fm(b->font());
    noetig = QSize(fm.horizontalAdvance(text) + 8, fm.height() + 4);
  } else if (auto* b = qobject_cast<TAOLButton*>(w)) {
    text = b->text();
    const QFontMetrics fm(b->font());
    noetig = QSize(fm.horizontalAdvance(text) + 4, fm.height() + 2);
  } else if (auto* b = qobject_cast<TGradBtn*>(w)) {
    text = OhneMnemonic(b->text());
    const QFontMetrics fm(b->font());
    noetig = QSize(fm.horizontalAdvance(text) + 2 * b->BtnFrameSize() + 6, fm.height() + 2);
  } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
    text = g->title();
    QFont f = g->font();
    const QFontMetrics fm(f);
    // A group title needs only width here; a height of 0 never fails.
    noetig = QSize(fm.horizontalAdvance(text) + 16, 0);
  } else {
    // Widgets of any other type produce no finding.
    return {};
  }
  // Widgets without text are skipped even if they are small.
  if (text.isEmpty()) return {};
  if (noetig.width() > w->width() || noetig.height() > w->height())
    return QStringLiteral("%1 \"%2\": needs %3x%4, has %5x%6")
        .arg(name(), text)
        .arg(noetig.width()).arg(noetig.height()).arg(w->width()).arg(w->height());
  if (!ImScrollbereich(w) && !Sichtbar(w, w->rect()))
    return QStringLiteral("%1 \"%2\": cut by its panel").arg(name(), text);
  return {};
}

// Every finding in a window, each with the state it was seen in.
void Pruefe(QWidget& fenster, const QString& zustand, QStringList& befunde) {
  // Pending events are handled first, so layouts and show events settle before anything is
  // measured.
  QApplication::processEvents();
  for (QWidget* w : fenster.findChildren<QWidget*>()) {
    // isVisible is false when any ancestor is hidden, so widgets on other tab pages are not
    // measured.
    if (!w->isVisible()) continue;
    const QString b = Befund(w);
    if (!b.isEmpty()) befunde << zustand + ": " + b;
  }
  // A screenshot is saved for every state checked, named after that state.
  test::SaveScreen(fenster, QStringLiteral("platz_") + zustand);
}

// Runs `fn` at the default font and at 1.25 times that size.
void BeideGroessen(const std::function<void(const QString&)>& fn) {
  // The starting font is kept so it can be restored after both passes.
  const QFont normal = QApplication::font();
  for (const double faktor : {1.0, 1.25}) {
    QFont f = normal;
    // For example, a 9-point font becomes 11.25 points in the second pass.
    f.setPointSizeF(normal.pointSizeF() * faktor);
    QApplication::setFont(f);
    // The tag "100" or "125" prefixes every state name, so each finding shows which size it came
    // from.
    fn(faktor == 1.0 ? QStringLiteral("100") : QStringLiteral("125"));
  }
  // Restoring the font keeps the larger size from leaking into later tests.
  QApplication::setFont(normal);
}

// Long names, task titles and class titles stress the fields and labels that display them.
const std::string kLangerName = "Maximiliane Friederike Schulze";  // 30 characters
const std::string kLangeDatei = "Bruchrechnen mit gemischten Zahlen Klas";  // 39 characters
const std::string kLangeNamen = "Klasse 7a Frau Mustermann Gymnasium Nord";  // 40, the most

// Writes a class folder: settings with a teacher password, a task file of arithmetic (typ 0) or
// question=answer tasks (typ 1), a names file, and a results file where Anna has a result and the
// long name has "-".
void Klassenordner(bool gewinnspiel, int typ) {
  Einstellungen ein;
  ein.Lehrerkennwort = "lehrer";
  ein.NamenDatei = kLangeNamen;
  ein.AufgabenName = kLangeDatei;
  ein.ZeitProAufgabe = 30;
  ein.Strafzeit = 2;
  ein.AnzeigezeitFalsch = 1;
  ein.GewinnspielModus = gewinnspiel;
  ein.EinDurchgang = true;
  ASSERT_TRUE(WriteIni(ein, platform::dialogs()));
  TCryptStringGrid g;
  taskfile::ConfigureGrid(g);
  g.SetCell(0, 0, taskfile::kHeader);
  g.SetCell(0, 1, typ == 0 ? "#2 [2..9]*[2..9]" : "Hauptstadt von Frankreich?=Paris");
  g.SetCell(0, 2, typ == 0 ? "" : "Hauptstadt von Italien?=Rom");
  taskfile::WriteOptions(g, {0, typ, 1, 1});
  g.Filename = ein.AufgabenDateiName();
  g.SaveToFile();
  // The first line of the names file is the class title; the names follow, separated by CRLF.
  test::TempDir::Write(ein.NamenDateiName(), "Klasse 7a\r\nAnna\r\n" + kLangerName + "\r\n");
  TCryptStringGrid r;
  resultsfile::ConfigureGrid(r);
  const auto head = resultsfile::InitialHeaderRow();
  // The results file starts with the initial header row; the cast is needed because head is
  // indexed by size_t.
  for (int c = 0; c < r.ColCount(); ++c) r.SetCell(c, 0, head[static_cast<size_t>(c)]);
  r.SetCell(0, 1, "Anna");
  r.SetCell(1, 1, "1");
  r.SetCell(2, 1, "00027");
  r.SetCell(0, 2, kLangerName);
  r.SetCell(1, 2, "-");
  r.SetCell(2, 2, "-");
  r.Filename = ein.ErgebnisDateiName();
  r.SaveToFile();
}

// For each font size and task type, walks the student window from name choice through wrong,
// timed-out and right answers to the end, then checks the password and prize-game panels.
TEST(Platz, SchuelerfensterAllerZustaende) {
  QStringList befunde;
  BeideGroessen([&](const QString& g) {
    for (const int typ : {0, 1}) {
      test::TempDir dir;
      platform::FakePlatform fake;
      fake.clock.autoAdvance = 25;
      Klassenordner(false, typ);
      auto w = std::make_unique<TFKopfrechnen>();
      w->show();
      const QString t = g + (typ ? QStringLiteral("_text") : QStringLiteral("_rechnen"));
      Pruefe(*w, t + "_namen", befunde);
      auto* namen = K<QComboBox>(*w, "CBNamen");
      // The following checks measure the combo box against the long name.
      namen->setCurrentIndex(1);
      w->CBNamenChange();
      // The long name is shown from its start, not only its end.
      EXPECT_EQ(namen->lineEdit()->cursorPosition(), 0) << t.toStdString();
      EXPECT_GE(namen->view()->minimumWidth(), QFontMetrics(namen->font()).horizontalAdvance(ToQ(kLangerName)));
      EXPECT_GE(namen->lineEdit()->width(), QFontMetrics(namen->font()).horizontalAdvance(ToQ(kLangerName)))
          << t.toStdString();
      Pruefe(*w, t + "_gewaehlt", befunde);
      w->BWeiterClick();
      Pruefe(*w, t + "_aufgabe", befunde);
      // "1" is wrong for both types: the smallest product of [2..9]*[2..9] is 4, and the text
      // answer is Paris.
      K<QLineEdit>(*w, "EErgebnis")->setText(QStringLiteral("1"));
      w->BOkClick();
      Pruefe(*w, t + "_falsch", befunde);
      for (int i = 0; i < 25; ++i) w->Timer1Timer();
      // The timer is driven until the task is over, with a limit of 400 ticks so the loop always
      // ends.
      for (int i = 0; i < 400 && !w->Lauf().AufgabeVorbei(); ++i) w->Timer1Timer();
      Pruefe(*w, t + "_abgelaufen", befunde);
      w->BNaechsteClick();
      w->BOkClick();
      // The correct answer is Rom for the second text task, or the window's own computed result
      // for arithmetic.
      K<QLineEdit>(*w, "EErgebnis")->setText(typ ? QStringLiteral("Rom") : QString::number(w->Lauf().Rechenergebnis()));
      w->BOkClick();
      Pruefe(*w, t + "_richtig", befunde);
      w->BNaechsteClick();
      Pruefe(*w, t + "_ende", befunde);
    }
    {
      test::TempDir dir;
      platform::FakePlatform fake;
      Klassenordner(false, 0);
      // A second run of a name that already worked: the password panel.
      TCryptStringGrid r;
      resultsfile::ConfigureGrid(r);
      r.Filename = kLangeNamen + kLangeDatei + ".erg";
      r.LoadFromFile();
      // Giving the long name a result makes Weiter lead to the password panel instead of a task.
      r.SetCell(1, 2, "1");
      r.SetCell(2, 2, "00020");
      r.SaveToFile();
      auto w = std::make_unique<TFKopfrechnen>();
      w->show();
      K<QComboBox>(*w, "CBNamen")->setCurrentIndex(1);
      w->CBNamenChange();
      w->BWeiterClick();
      Pruefe(*w, g + "_kennwort", befunde);
    }
    {
      test::TempDir dir;
      platform::FakePlatform fake;
      Klassenordner(true, 0);
      auto w = std::make_unique<TFKopfrechnen>();
      w->show();
      Pruefe(*w, g + "_gewinnspiel", befunde);
    }
  });
  // Findings are collected across all states and sizes, and all of them are listed in the failure
  // message.
  EXPECT_TRUE(befunde.isEmpty()) << befunde.join(QChar('\n')).toStdString();
}

// Logs in with the teacher password, visits every tab page, then the results page without results
// files; typ 1 also turns on prize-game mode.
TEST(Platz, LehrerfensterAllerSeiten) {
  QStringList befunde;
  BeideGroessen([&](const QString& g) {
    for (const int typ : {0, 1}) {
      test::TempDir dir;
      platform::FakePlatform fake;
      Klassenordner(typ == 1, typ);
      test::LehrerFenster w;
      w.show();
      const QString t = g + (typ ? QStringLiteral("_text") : QStringLiteral("_rechnen"));
      Pruefe(*w.fenster, t + "_kennwort", befunde);
      QTest::keyClicks(w.EKennwort, QStringLiteral("lehrer"));
      QTest::keyClick(w.EKennwort, Qt::Key_Return);
      ASSERT_TRUE(w.Bereit());
      for (int i = 0; i < w.PageControl->count(); ++i) {
        w.PageControl->setCurrentIndex(i);
        // The short wait lets the newly chosen page lay itself out before it is checked.
        QTest::qWait(20);
        Pruefe(*w.fenster, t + "_seite" + QString::number(i), befunde);
      }
      // The results page without a results file.
      QFile::remove(ToQ(kLangeNamen + kLangeDatei + ".erg"));
      QFile::remove(ToQ("GS_" + kLangeDatei + ".erg"));
      // Switching away first makes selecting the results page a real page change, because
      // setCurrentWidget on the current page does nothing.
      w.PageControl->setCurrentIndex(0);
      w.PageControl->setCurrentWidget(w.TabSheetErgebnis);
      Pruefe(*w.fenster, t + "_keineergebnisse", befunde);
    }
  });
  EXPECT_TRUE(befunde.isEmpty()) << befunde.join(QChar('\n')).toStdString();
}

// A message box keeps each line of its text whole, as far as the screen
// allows; the box stays on the screen.
TEST(Platz, MeldungenBrechenKeinenSatzUm) {
  for (const std::string& text :
       {std::string("Durch vorzeitiges Beenden des Programms verlierst Du Punkte!\r\n"
                    "Willst Du das Programm trotzdem beenden?"),
        W("Die Aufgaben-Datei \"Bruchrechnen mit gemischten Zahlen Klasse 7.auf\" wurde geändert.\r\n"
          "Sollen die Änderungen gespeichert werden?"),
        // A path without blanks, wider than any box may be.
        W("Die Ergebnisse konnten nicht in den Klassenordner geschrieben werden!\r\n"
          "Sie sind sicher aufbewahrt in \"/home/schueler/anna.mueller/.local/share/Lernquelle/Abgaben/"
          "_ABGABE_37428719_pc-raum-204-17_18135_cb04f4c509a782bd.neu\" und werden beim nächsten Start "
          "eingetragen.")})
    BeideGroessen([&](const QString& g) {
      platform::QtDialogs d(QStringLiteral("Lernquelle"));
      int breite = 0, hoehe = 0, noetig = 0, laengste = 0, laengstesWort = 0, box = 0, schirm = 0;
      // The single-shot timer fires inside the modal box's event loop, measures the box's label,
      // and rejects the box so Message returns.
      QTimer::singleShot(50, [&] {
        auto* b = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!b) return;
        auto* l = b->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        const QFontMetrics fm(l->font());
        for (const QString& z : l->text().split(QChar('\n'))) laengste = std::max(laengste, fm.horizontalAdvance(z));
        // Zero-width spaces count as break points as well as whitespace.
        for (const QString& w : l->text().split(QRegularExpression(QStringLiteral("[\\s\u200B]+"))))
          laengstesWort = std::max(laengstesWort, fm.horizontalAdvance(w));
        breite = l->width();
        hoehe = l->height();
        // The height the text needs at the label's actual width is compared with the height it
        // has.
        noetig = l->heightForWidth(breite);
        schirm = b->screen()->availableGeometry().width();
        box = b->width();
        test::SaveScreen(*b, QStringLiteral("platz_meldung_%1_%2").arg(g).arg(text.size()));
        b->reject();
      });
      d.Message(platform::MsgKind::Warning, text, platform::Buttons::YesNo);
      // A width of 0 means the timer found no modal message box.
      ASSERT_GT(breite, 0) << "no message box";
      // Lines stay whole as far as a box may grow (Qt: the screen up to
      // 1024 pixels, less the icon and margins).
      EXPECT_GE(breite, std::min(laengste, std::min(schirm, 1024) - 100)) << g.toStdString() << " " << text;
      // Nothing is cut: every word fits the width, every line the height.
      EXPECT_LE(laengstesWort, breite) << g.toStdString() << " " << text;
      EXPECT_LE(noetig, hoehe) << g.toStdString() << " " << text;
      // The box itself must fit within the available screen width.
      EXPECT_LE(box, schirm);
    });
}

}  // namespace
}  // namespace lq
