// The drawing of one task: every task the editor accepts stays inside the
// area left of the time meter, nothing overlaps, and the signs sit over the
// blanks left for them.
#include "student/AufgabenBild.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include "common/Text.h"
#include "common/Text_qt.h"
#include "student/TaskCheck.h"
#include "widgets/AOLButton.h"

namespace lq {
namespace {

// An arithmetic line of exactly n characters using all four signs.
std::string Rechenzeile(size_t n) {
  // Repeating the pattern and cutting it to n gives a line of exactly n characters, e.g. n = 10
  // gives "(14*3-63/7".
  static const std::string muster = "(14*3-63/7)*5-(199-87)+";
  std::string s;
  while (s.size() < n) s += muster;
  s.resize(n);
  // A cut that ends on a sign or bracket gets a final digit instead, e.g. n = 23 ends on "+",
  // which becomes "1".
  if (!std::isdigit(static_cast<unsigned char>(s.back()))) s.back() = '1';
  return s;
}

// Maps the widget's origin through its parents, so all parts are compared in the view's own
// coordinates.
QRect In(const QWidget* w, const QWidget* bild) { return QRect(w->mapTo(bild, QPoint(0, 0)), w->size()); }

template <class T>
T* Kind(const TAufgabenBild& b, const char* name) {
  // A missing child is reported with its name, but the function still returns null to the caller.
  auto* w = b.findChild<T*>(QString::fromLatin1(name));
  EXPECT_NE(w, nullptr) << name;
  return w;
}

// Task, field and Ok inside the view (the meter stands right of it), field
// and Ok not over the text or each other.
void PruefeLage(const TAufgabenBild& b, const std::string& wofuer) {
  const QRect flaeche(0, 0, TAufgabenBild::kBreite, TAufgabenBild::kHoehe);
  std::vector<const QWidget*> teile;
  // Hidden parts are left out, so a one-line task without LAufgabe2 or a task without answer
  // labels still passes.
  for (const char* n : {"SAufgabe", "LAufgabe", "LAufgabe2", "LIstGleich", "LAntwortL", "LAntwortR", "EErgebnis", "BOk"}) {
    const QWidget* w = Kind<QWidget>(b, n);
    if (w && !w->isHidden()) teile.push_back(w);
  }
  for (const QWidget* w : teile)
    EXPECT_TRUE(flaeche.contains(In(w, &b))) << wofuer << ": " << w->objectName().toStdString() << " at "
                                             << In(w, &b).x() << "," << In(w, &b).y() << " "
                                             << In(w, &b).width() << "x" << In(w, &b).height();
  const QRect kasten = In(Kind<QWidget>(b, "SAufgabe"), &b);
  // SAufgabe is the box itself; every other shown part must lie inside it, and each pair (j after
  // i) is checked once for overlap.
  for (size_t i = 0; i < teile.size(); ++i) {
    if (teile[i]->objectName() == "SAufgabe") continue;
    EXPECT_TRUE(kasten.contains(In(teile[i], &b))) << wofuer << ": " << teile[i]->objectName().toStdString();
    for (size_t j = i + 1; j < teile.size(); ++j) {
      if (teile[j]->objectName() == "SAufgabe") continue;
      EXPECT_FALSE(In(teile[i], &b).intersects(In(teile[j], &b)))
          << wofuer << ": " << teile[i]->objectName().toStdString() << " / " << teile[j]->objectName().toStdString();
    }
  }
}

TEST(AufgabenBild, RechenaufgabenJederLaengePassen) {
  struct Fall {
    std::string aufgabe;
    int groesse;  // expected point size, 0: any
  } faelle[] = {
      {"3*29-162/18", 18},
      {"(14*3-63:7)*5-(199-87)", 0},  // the help's example
      {Rechenzeile(10), 18},
      {Rechenzeile(25), 0},
      {Rechenzeile(40), 0},
      {Rechenzeile(60), 0},
      {Rechenzeile(100), 0},
  };
  // With LQ_SCREENSHOTS set, each case is also saved as a PNG named by the task's length.
  const QString ordner = qEnvironmentVariable("LQ_SCREENSHOTS");
  for (const auto& f : faelle) {
    TAufgabenBild b;
    b.ZeigeRechenaufgabe(f.aufgabe);
    b.show();
    PruefeLage(b, f.aufgabe);
    if (f.groesse) {
      // Short tasks must keep the full size of 18 points; longer ones may shrink, but never below
      // 8.
      EXPECT_EQ(b.Schriftgroesse(), f.groesse) << f.aufgabe;
    }
    EXPECT_GE(b.Schriftgroesse(), 8) << f.aufgabe;
    // The text shown is the whole task (signs drawn apart).
    QString gezeigt = Kind<QLabel>(b, "LAufgabe")->text();
    // A two-line task splits its text over two labels; joined, they must equal
    // SchulzeichenSetzen's text, so the split neither loses nor adds characters.
    if (b.Zeilen() == 2) gezeigt += Kind<QLabel>(b, "LAufgabe2")->text();
    EXPECT_EQ(gezeigt, ToQ(SchulzeichenSetzen(f.aufgabe).text)) << f.aufgabe;
    if (!ordner.isEmpty())
      b.grab().save(ordner + QStringLiteral("/aufgabe_%1.png").arg(f.aufgabe.size()));
  }
}

TEST(AufgabenBild, KurzeAufgabeWieImEntwurf) {
  TAufgabenBild b;
  b.ZeigeRechenaufgabe("8*7");
  const QLabel* aufgabe = Kind<QLabel>(b, "LAufgabe");
  // The positions of the design for a short task: the text at (24, 72) and the "=" label right
  // after it.
  EXPECT_EQ(aufgabe->pos(), QPoint(24, 72));
  EXPECT_EQ(Kind<QLabel>(b, "LIstGleich")->x(), aufgabe->x() + aufgabe->width());
  const QLineEdit* feld = Kind<QLineEdit>(b, "EErgebnis");
  // QRect::right() is left + width - 1, so the field starts on the first pixel after the "="
  // label; Ok at right() + 11 leaves a gap of 10 pixels.
  EXPECT_EQ(feld->geometry(), QRect(Kind<QLabel>(b, "LIstGleich")->geometry().right() + 1, 68, 110, 37));
  EXPECT_EQ(Kind<QWidget>(b, "BOk")->geometry(), QRect(feld->geometry().right() + 11, 70, 50, 33));
  EXPECT_EQ(Kind<QWidget>(b, "SAufgabe")->geometry().top(), 58);
  EXPECT_EQ(Kind<QWidget>(b, "SAufgabe")->height(), 57);
  // One multiplication dot right of the "8", 12 pixels below the text top.
  const auto punkte = b.findChildren<QWidget*>(QStringLiteral("MalPunkte"));
  // Ten dot widgets always exist; "8*7" has one multiplication sign, so only the first is shown.
  ASSERT_EQ(punkte.size(), 10);
  EXPECT_FALSE(punkte[0]->isHidden());
  EXPECT_TRUE(punkte[1]->isHidden());
  // 84 is the text top of 72 plus the 12 pixels.
  EXPECT_EQ(punkte[0]->y(), 84);
  // The dot sits at the text's left of 24, plus the width of "8", plus 4.
  EXPECT_EQ(punkte[0]->x(), 24 + QFontMetrics(aufgabe->font()).horizontalAdvance(QStringLiteral("8")) + 4);
}

TEST(AufgabenBild, TextaufgabenPassen) {
  const std::string lang(300, 'x');
  // Cases: a short line, questions over two and three lines, a long sentence before the field, and
  // one that fits no font size.
  const char* faelle[] = {
      "Hauptstadt von Italien?=Sie heißt [Rom|ROM].",
      "Eine sehr lange Frage, die über zwei Zeilen läuft, weil sie so viele Wörter hat, dass eine Zeile nicht "
      "reicht=Antwort [ja]",
      "Drei Zeilen Frage: Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod tempor "
      "incididunt ut labore et dolore magna aliqua, ut enim ad minim veniam, quis nostrud exercitation=[a]",
      "Frage=Ein recht langer Satz vor dem Antwortfeld, der viel Platz braucht [x] und ein Rest danach.",
      "Frage=Ein so langer Satz vor dem Antwortfeld, dass er mit keiner Schrift in die Zeile passt, weil er immer weiter geht und nicht aufhört [x] und auch danach noch ein langer Rest, der nicht enden will.",
  };
  for (const char* z : faelle) {
    TAufgabenBild b;
    b.ZeigeTextaufgabe(W(z));
    b.show();
    PruefeLage(b, z);
  }
}

TEST(AufgabenBild, LoesungZeigtIhrenAnfang) {
  TAufgabenBild b;
  b.ZeigeTextaufgabe(W("Hauptstadt von Italien?=Sie heißt [Rom|ROM]."));
  b.show();
  QLineEdit* feld = Kind<QLineEdit>(b, "EErgebnis");
  // The cursor at 0 keeps the start of the solution in view, and the field grows to its text's
  // width plus 8.
  b.ZeigeAntwort("(z.B.) Rom");
  EXPECT_EQ(feld->text(), QStringLiteral("(z.B.) Rom"));
  EXPECT_EQ(feld->cursorPosition(), 0);
  // Wide enough for the whole text, still inside the box.
  EXPECT_GE(feld->width(), QFontMetrics(feld->font()).horizontalAdvance(feld->text()) + 8);
  PruefeLage(b, "Zeitablauf");
}

TEST(AufgabenBild, NurLesenOhneOk) {
  TAufgabenBild b;
  // Read-only is set before the task is shown; Ok is then hidden and the field takes no focus.
  b.SetNurLesen(true);
  b.ZeigeRechenaufgabe("3*29-162/18");
  b.ZeigeAntwort("78");
  EXPECT_TRUE(Kind<QWidget>(b, "BOk")->isHidden());
  EXPECT_TRUE(Kind<QLineEdit>(b, "EErgebnis")->isReadOnly());
  EXPECT_EQ(Kind<QLineEdit>(b, "EErgebnis")->focusPolicy(), Qt::NoFocus);
  EXPECT_EQ(Kind<QLineEdit>(b, "EErgebnis")->text(), QStringLiteral("78"));
}

}  // namespace
}  // namespace lq
