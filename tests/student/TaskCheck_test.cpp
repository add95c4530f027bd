// Window-free rules of the student run: text tasks, answer matching, the
// arithmetic entry filters, the school signs and the sound file names.
#include "student/TaskCheck.h"

#include <gtest/gtest.h>

#include "common/Text.h"
#include "tests/support/TempDir.h"

namespace lq {
namespace {

// One task line and how it must split: the question before "=", the text left and right of the
// bracketed answers, the accepted answers and the two flags; the strings are UTF-8, and the parsed
// Windows-1252 parts are turned back with Cp1252ToUtf8 before they are compared.
struct TextFall {
  const char* zeile;  // UTF-8
  const char* frage;
  const char* links;
  const char* rechts;
  std::vector<std::string> loesungen;
  bool ohneGleich;
  bool zuViele;
};

// The cases pin the edges of the split: more than three alternatives set ZuVieleLoesungen and keep
// three, an empty alternative after "|" stays as an empty answer, a "[" without "]" takes the rest
// of the line, and a line without "=" becomes all question with one empty answer.
TEST(TaskCheck, ZerlegeTextaufgabe) {
  const TextFall faelle[] = {
      {"Hauptstadt von Italien = [Rom]", "Hauptstadt von Italien ", " ", "", {"Rom"}, false, false},
      {"3 m = [300] cm", "3 m ", " ", " cm", {"300"}, false, false},
      {"Plural von Maus = die [Mäuse|Maeuse]", "Plural von Maus ", " die ", "", {"Mäuse", "Maeuse"}, false, false},
      {"a=[1|2|3|4]", "a", "", "", {"1", "2", "3"}, false, true},
      {"a=[1|2|3|4|5]", "a", "", "", {"1", "2", "4"}, false, true},
      {"a=[x|]", "a", "", "", {"x", ""}, false, false},
      {"a=[x", "a", "", "", {"x"}, false, false},
      {"a=x[", "a", "", "", {"x["}, false, false},  // "[" as last character opens nothing
      {"Ohne Gleichheitszeichen", "Ohne Gleichheitszeichen", "", "", {""}, true, false},
      // Blanks around an answer could never be typed: the entry is trimmed.
      {"Haus = house", "Haus ", "", "", {"house"}, false, false},
      {"hören=to [hear|listen]", "hören", "to ", "", {"hear", "listen"}, false, false},
      {"x=[a b]", "x", "", "", {"a b"}, false, false},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.zeile);
    const TextAufgabe t = ZerlegeTextaufgabe(W(f.zeile));
    EXPECT_EQ(Cp1252ToUtf8(t.Frage), f.frage);
    EXPECT_EQ(Cp1252ToUtf8(t.AntwortL), f.links);
    EXPECT_EQ(Cp1252ToUtf8(t.AntwortR), f.rechts);
    // ASSERT rather than EXPECT, so a wrong count stops the case before the loop reads past the
    // expected answers.
    ASSERT_EQ(t.LoesungenAnzahl, static_cast<int>(f.loesungen.size()));
    for (int i = 0; i < t.LoesungenAnzahl; ++i) EXPECT_EQ(Cp1252ToUtf8(t.Loesungen[i]), f.loesungen[i]);
    EXPECT_EQ(t.OhneGleich, f.ohneGleich);
    EXPECT_EQ(t.ZuVieleLoesungen, f.zuViele);
  }
}

// PassendeLoesung gives the index of the first of the first n answers that equals the entry, or
// -1; with gross false only ASCII letters fold, so "rOm" finds "Rom" at 0, "MÄUSE" finds nothing
// and "MäUSE" matches index 0.
TEST(TaskCheck, PassendeLoesung) {
  const std::array<std::string, 3> rom{"Rom", "ROM", "rom"};
  const std::array<std::string, 3> maeuse{W("Mäuse"), "Maeuse", ""};
  struct Fall {
    const char* eintrag;
    const std::array<std::string, 3>* l;
    int n;
    bool gross;
    int erwartet;
  } faelle[] = {
      {"Rom", &rom, 3, true, 0},   {"ROM", &rom, 3, true, 1},   {"rom", &rom, 3, true, 2},
      {"rOm", &rom, 3, true, -1},  {"rOm", &rom, 1, false, 0},  {"Ro", &rom, 3, false, -1},
      {"MÄUSE", &maeuse, 2, false, -1},  // umlauts do not fold
      {"MäUSE", &maeuse, 2, false, 0},   {"maeuse", &maeuse, 2, false, 1},
      {"Rom", &rom, 0, false, -1},       // no accepted answers at all
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.eintrag);
    EXPECT_EQ(PassendeLoesung(W(f.eintrag), *f.l, f.n, f.gross), f.erwartet);
  }
}

// Loesungsanzeige shows the number for an arithmetic task; otherwise it shows the first answer,
// marked "(z.B.) " once more than one answer counts: a count of 1 gives "Rom" and a count of 2
// gives "(z.B.) Rom".
TEST(TaskCheck, OhneRandBlanksUndLoesungsanzeige) {
  EXPECT_EQ(OhneRandBlanks("  Rom  "), "Rom");
  EXPECT_EQ(OhneRandBlanks("   "), "");
  EXPECT_EQ(OhneRandBlanks(" a b "), "a b");
  const std::array<std::string, 3> l{"Rom", "ROM", ""};
  EXPECT_EQ(Loesungsanzeige(true, -5, l, 0), "-5");
  EXPECT_EQ(Loesungsanzeige(false, 7, l, 1), "Rom");
  EXPECT_EQ(Loesungsanzeige(false, 7, l, 2), "(z.B.) Rom");
}

TEST(TaskCheck, RechenEingabe) {
  for (char c : std::string("0123456789- \b\r\x16")) EXPECT_TRUE(RechenzeichenErlaubt(c)) << int(c);
  for (char c : std::string("a,.+*/=\xE4")) EXPECT_FALSE(RechenzeichenErlaubt(c)) << c;

  // MinusNachVorn drops every minus and sets one in front if there was any: "1-2-3" becomes
  // "-123", "--" becomes "-", and an empty entry stays empty.
  const std::pair<const char*, const char*> faelle[] = {
      {"5-", "-5"}, {"-5-", "-5"}, {"12", "12"}, {"-", "-"}, {"", ""},
      {"1-2-3", "-123"}, {"-12", "-12"}, {"--", "-"}, {"5", "5"},
  };
  for (const auto& [ein, aus] : faelle) EXPECT_EQ(MinusNachVorn(ein), aus) << ein;
}

TEST(TaskCheck, SchulzeichenSetzen) {
  using S = Schulzeichen;
  // Each sign found records its kind, the layout text to its left and whether it stands at the
  // very start; in the text the sign itself turns into blanks, while "+" and brackets stay as they
  // are.
  struct Fall {
    const char* aufgabe;
    const char* text;
    std::vector<std::tuple<S, std::string, bool>> stellen;
  } faelle[] = {
      {"12*3-4", "12  3  4", {{S::Mal, "12", false}, {S::Minus, "12  3", false}}},
      {"-5+8", "   5+8", {{S::Minus, "", true}}},
      {"42/6", "42  6", {{S::Geteilt, "42", false}}},
      {"5-", "5-", {}},  // the last character is never looked at
      {"*", "  ", {{S::Mal, "", true}}},
      {"", "", {}},
      {"(3+4)*2", "(3+4)  2", {{S::Mal, "(3+4)", false}}},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.aufgabe);
    const Zeichenlayout z = SchulzeichenSetzen(f.aufgabe);
    EXPECT_EQ(z.text, f.text);
    ASSERT_EQ(z.stellen.size(), f.stellen.size());
    for (size_t i = 0; i < z.stellen.size(); ++i) {
      EXPECT_EQ(z.stellen[i].art, std::get<0>(f.stellen[i]));
      EXPECT_EQ(z.stellen[i].links, std::get<1>(f.stellen[i]));
      EXPECT_EQ(z.stellen[i].amAnfang, std::get<2>(f.stellen[i]));
    }
  }
  // Beyond the tenth sign of a kind the plain character stays.
  const Zeichenlayout z = SchulzeichenSetzen("1*2*3*4*5*6*7*8*9*10*11*12");
  EXPECT_EQ(z.stellen.size(), 10u);
  // Only ten "*" are replaced, so "11*12" keeps its star.
  EXPECT_EQ(z.text, "1  2  3  4  5  6  7  8  9  10  11*12");
}

// ZaehleKlangdateien counts R1, R2 and so on up to the first gap, so R4 is not counted; Klangdatei
// returns the name as it exists on disk, and otherwise the upper-case form, as "./Z1.WAV" shows
// for a missing file.
TEST(TaskCheck, Klangdateien) {
  test::TempDir dir;
  for (const char* n : {"R1.WAV", "R2.WAV", "R4.WAV", "f1.wav", "Z2.WAV"}) test::TempDir::Write(n, "RIFF");
  EXPECT_EQ(ZaehleKlangdateien('R'), 2);
  EXPECT_EQ(ZaehleKlangdateien('F'), 1);  // found whatever the case of its name
  EXPECT_EQ(ZaehleKlangdateien('Z'), 0);  // Z1 is missing
  EXPECT_EQ(Klangdatei('R', 2), "./R2.WAV");
  EXPECT_EQ(Klangdatei('F', 1), "./f1.wav");
  EXPECT_EQ(Klangdatei('Z', 1), "./Z1.WAV");
  EXPECT_FALSE(KlangdateiVorhanden('Z', 1));
  EXPECT_EQ(EndKlang(2), "./E2.WAV");
}

}  // namespace
}  // namespace lq
