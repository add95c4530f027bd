// The settings page's draft: checked as a whole, taken in one step, and
// compared with the stored settings for the "unapplied edits" state.
#include <gtest/gtest.h>

#include <functional>

#include "common/Errors.h"
#include "common/Text.h"
#include "teacher/EinstellungenEntwurf.h"

namespace lq::teacher {
namespace {

// Builds the stored settings each case starts from. Every call returns a new value, so edits made
// through one draft never reach the next case, and "geheim" is the password that an unconfirmed or
// empty entry must leave in place.
Einstellungen Gespeichert() {
  Einstellungen e;
  e.Lehrerkennwort = "geheim";
  e.NamenDatei = "7a";
  e.AufgabenName = "Bruch";
  e.ZeitProAufgabe = 30;
  e.Strafzeit = 10;
  e.AnzeigezeitFalsch = 3;
  return e;
}

// EntwurfVon shows the stored time 30 as the text "30" and leaves both password fields empty. An
// untouched draft then counts as stored, and AusEntwurf returns exactly e, so opening the page and
// applying it changes nothing.
TEST(EinstellungenEntwurf, TheStoredSettingsAsDraftChangeNothing) {
  const Einstellungen e = Gespeichert();
  const EinstellungenEntwurf d = EntwurfVon(e);
  EXPECT_TRUE(d.kennwort1.empty() && d.kennwort2.empty());
  EXPECT_EQ(d.erlaubteZeit, "30");
  EXPECT_TRUE(WieGespeichert(e, d));
  EXPECT_EQ(AusEntwurf(e, d), e);
}

TEST(EinstellungenEntwurf, TakesTheDraftWhole) {
  const struct {
    const char* k1;
    const char* k2;
    const char* zeit;
    const char* kennwort;  // afterwards
    int zeitWert;
  } cases[] = {
      {"neu", "neu", "45", "neu", 45},
      {"neu", "nue", "45", "geheim", 45},  // unconfirmed: the rest is still taken
      {"", "", " 12", "geheim", 12},       // blanks before the digits are skipped
      {"", "x", "0", "geheim", 0},
  };
  // Each case makes the same other edits, so the password rule is checked while the name, the
  // flags and the time are taken alongside it.
  for (const auto& c : cases) {
    EinstellungenEntwurf d = EntwurfVon(Gespeichert());
    d.kennwort1 = c.k1;
    d.kennwort2 = c.k2;
    d.erlaubteZeit = c.zeit;
    d.namenDatei = "Klasse5ä";  // as typed (UTF-8), stored as Windows-1252
    d.gewinnspiel = true;
    d.einDurchgang = true;
    d.tonAn = false;
    // Confirmation is plain equality of the two entries. The third case has two empty entries and
    // counts as confirmed, yet the password stays "geheim". The fourth, "" against "x", is
    // unconfirmed and still takes the time 0.
    EXPECT_EQ(KennwortBestaetigt(d), std::string(c.k1) == c.k2) << c.k2;
    const Einstellungen neu = AusEntwurf(Gespeichert(), d);
    EXPECT_EQ(neu.Lehrerkennwort, c.kennwort) << c.k2;
    EXPECT_EQ(neu.ZeitProAufgabe, c.zeitWert) << c.zeit;
    EXPECT_EQ(neu.NamenDatei, W("Klasse5ä"));
    EXPECT_EQ(neu.AufgabenName, "Bruch");  // the task page's
    EXPECT_TRUE(neu.GewinnspielModus && neu.EinDurchgang && !neu.TonAn);
  }
}

// The three number fields are read in the order time, penalty, display, and the last case, with
// all three bad, reports only the empty time. "12 " with a trailing blank is refused, while " 12"
// is taken in the test above, and a lone blank is no number.
TEST(EinstellungenEntwurf, ATimeThatIsNoNumberRefusesTheWholeDraft) {
  const struct {
    const char* zeit;
    const char* straf;
    const char* anzeige;
    const char* meldung;  // the first field that fails
  } cases[] = {
      {"", "10", "3", "'' ist kein gültiger Integerwert"},
      {"30", "12 ", "3", "'12 ' ist kein gültiger Integerwert"},
      {"30", "10", " ", "' ' ist kein gültiger Integerwert"},
      {"", "x", "", "'' ist kein gültiger Integerwert"},
  };
  for (const auto& c : cases) {
    EinstellungenEntwurf d = EntwurfVon(Gespeichert());
    d.kennwort1 = d.kennwort2 = "neu";
    d.namenDatei = "7b";
    d.erlaubteZeit = c.zeit;
    d.strafZeit = c.straf;
    d.anzeigeFalsch = c.anzeige;
    try {
      AusEntwurf(Gespeichert(), d);
      ADD_FAILURE() << "taken: " << c.zeit << "/" << c.straf << "/" << c.anzeige;
    } catch (const EConvertError& e) {
      // The message comes in Windows-1252 and is turned into UTF-8 to match the literal.
      EXPECT_EQ(Cp1252ToUtf8(e.what()), c.meldung);
    }
  }
}

// Positions count characters from 1, not bytes. Where meldung is null, only the field, the
// position and the refusal by AusEntwurf are checked.
TEST(EinstellungenEntwurf, ACharacterWindows1252CannotHoldRefusesTheWholeDraft) {
  const struct {
    Feld feld;
    const char* text;
    int position;
    const char* meldung;  // first line
  } cases[] = {
      {Feld::Kennwort1, "ab√c", 3,
       "Fehler: Das Zeichen Nr. 3 im Feld \"Neues Kennwort\" (Unicode U+221A) gibt es im Zeichensatz Windows-1252 "
       "nicht; gespeichert würde \"?\"."},
      {Feld::Kennwort2, "Ω", 1,
       "Fehler: Das Zeichen Nr. 1 im Feld \"Bestätigtes neues Kennwort\" (Unicode U+03A9) gibt es im Zeichensatz "
       "Windows-1252 nicht; gespeichert würde \"?\"."},
      {Feld::NamenDatei, "Łódź", 1,
       "Fehler: Das Zeichen Nr. 1 im Feld \"aus Namen-Datei\" (Unicode U+0141) gibt es im Zeichensatz Windows-1252 "
       "nicht; gespeichert würde \"?\"."},
      // Counted in characters: the umlaut before it is one.
      {Feld::NamenDatei, "7ä😀", 3,
       "Fehler: Das Zeichen Nr. 3 im Feld \"aus Namen-Datei\" (Unicode U+1F600) gibt es im Zeichensatz "
       "Windows-1252 nicht; gespeichert würde \"?\"."},
      {Feld::ErlaubteZeit, "3√", 2,
       "Fehler: Das Zeichen Nr. 2 im Feld \"Erlaubte Zeit pro Aufgabe\" (Unicode U+221A) gibt es im Zeichensatz "
       "Windows-1252 nicht; gespeichert würde \"?\"."},
      {Feld::StrafZeit, "√", 1, nullptr},
      {Feld::AnzeigeFalsch, "√", 1, nullptr},
  };
  // Every character message ends in this second line, which starts with "\n\r" in that order.
  const std::string zweiteZeile = "\n\rDie Einstellungen wurden nicht übernommen. Bitte dieses Zeichen ersetzen!";
  for (const auto& c : cases) {
    EinstellungenEntwurf d = EntwurfVon(Gespeichert());
    d.kennwort1 = d.kennwort2 = "neu";
    // The array is indexed by static_cast<int>(c.feld), so its entries must keep the order of
    // Feld's values, starting at Kennwort1.
    std::string* feld[] = {&d.kennwort1, &d.kennwort2,   &d.namenDatei,
                           &d.erlaubteZeit, &d.strafZeit, &d.anzeigeFalsch};
    *feld[static_cast<int>(c.feld)] = c.text;
    const auto f = ZeichensatzFehler(d);
    ASSERT_TRUE(f.has_value()) << c.text;
    EXPECT_EQ(f->feld, c.feld) << c.text;
    EXPECT_EQ(f->position, c.position) << c.text;
    if (c.meldung) {
      EXPECT_EQ(Cp1252ToUtf8(f->meldung), c.meldung + zweiteZeile);
    }
    try {
      // AusEntwurf refuses with exactly the message ZeichensatzFehler built, so a draft that the
      // check rejects never yields settings.
      AusEntwurf(Gespeichert(), d);
      ADD_FAILURE() << "taken: " << c.text;
    } catch (const Exception& e) {
      EXPECT_EQ(e.what(), f->meldung);
    }
  }
  // The first field in the page's order is named.
  EinstellungenEntwurf d = EntwurfVon(Gespeichert());
  d.namenDatei = "Ω";
  d.kennwort2 = "x√";
  // namenDatei was set first, but Kennwort2 comes before it in the page's order, and kennwort1 is
  // still empty, so the password field is the one reported.
  EXPECT_EQ(ZeichensatzFehler(d)->feld, Feld::Kennwort2);
}

TEST(EinstellungenEntwurf, WhatWindows1252HoldsIsTakenUnchanged) {
  for (const char* text : {"Größe€", "Grüße 5b", "a?b", "«Æ»", ""}) {
    EinstellungenEntwurf d = EntwurfVon(Gespeichert());
    // The empty text is one of the cases: it leaves the password at "geheim", while the name file
    // becomes W("").
    d.kennwort1 = d.kennwort2 = d.namenDatei = text;
    EXPECT_FALSE(ZeichensatzFehler(d).has_value()) << text;
    const Einstellungen neu = AusEntwurf(Gespeichert(), d);
    EXPECT_EQ(neu.NamenDatei, W(text));
    EXPECT_EQ(neu.Lehrerkennwort, *text ? W(text) : "geheim");
  }
  // "√" and the "?" it would have become are different passwords.
  EinstellungenEntwurf d = EntwurfVon(Gespeichert());
  // Confirmation compares the typed UTF-8 text before any conversion, so "√" never matches the "?"
  // it would be stored as.
  d.kennwort1 = "a√";
  d.kennwort2 = "a?";
  EXPECT_FALSE(KennwortBestaetigt(d));
  // A stored umlaut shows unchanged, so it is no edit.
  Einstellungen e = Gespeichert();
  e.NamenDatei = W("Klasse 5ä");
  // EntwurfVon turns the stored Windows-1252 name back into UTF-8 for display. Converting that
  // again gives the stored bytes, so WieGespeichert sees no edit.
  EXPECT_EQ(EntwurfVon(e).namenDatei, "Klasse 5ä");
  EXPECT_TRUE(WieGespeichert(e, EntwurfVon(e)));
}

// Only the typed gate password is checked. Characters that Windows-1252 holds, "?" and the empty
// text all pass, and the first character it lacks is named by its number from 1, so "ŁΩ" reports
// Nr. 1.
TEST(EinstellungenEntwurf, AGatePasswordWindows1252CannotHoldIsRefused) {
  const struct {
    const char* getippt;
    const char* meldung;  // nothing: compared as usual
  } cases[] = {
      {"geheim", nullptr},
      {"Grüße€", nullptr},
      {"a?", nullptr},
      {"", nullptr},
      {"a√", "Das Zeichen Nr. 2 des eingegebenen Kennworts (Unicode U+221A) gibt es im Zeichensatz Windows-1252 nicht, "
             "also auch in keinem gespeicherten Kennwort.\n\rBitte das Kennwort noch einmal eingeben!"},
      {"ŁΩ", "Das Zeichen Nr. 1 des eingegebenen Kennworts (Unicode U+0141) gibt es im Zeichensatz Windows-1252 nicht, "
             "also auch in keinem gespeicherten Kennwort.\n\rBitte das Kennwort noch einmal eingeben!"},
  };
  for (const auto& c : cases) {
    const auto f = KennwortEingabeFehler(c.getippt);
    EXPECT_EQ(f.has_value(), c.meldung != nullptr) << c.getippt;
    if (f && c.meldung) {
      EXPECT_EQ(Cp1252ToUtf8(*f), c.meldung);
    }
  }
}

// Two of the edits, the empty time and "1 0", would be refused by AusEntwurf, yet they still count
// as unapplied, so the comparison does not need a valid draft.
TEST(EinstellungenEntwurf, EveryEditCountsAsUnapplied) {
  const Einstellungen e = Gespeichert();
  const std::vector<std::function<void(EinstellungenEntwurf&)>> edits = {
      [](auto& d) { d.kennwort1 = "x"; },      [](auto& d) { d.kennwort2 = "x"; },
      [](auto& d) { d.namenDatei = "7b"; },    [](auto& d) { d.erlaubteZeit = "31"; },
      [](auto& d) { d.erlaubteZeit = ""; },    [](auto& d) { d.strafZeit = "1 0"; },
      [](auto& d) { d.anzeigeFalsch = "4"; },  [](auto& d) { d.gewinnspiel = true; },
      [](auto& d) { d.einDurchgang = true; },  [](auto& d) { d.tonAn = false; },
  };
  for (size_t i = 0; i < edits.size(); ++i) {
    EinstellungenEntwurf d = EntwurfVon(e);
    edits[i](d);
    EXPECT_FALSE(WieGespeichert(e, d)) << i;
  }
  // The same numbers written differently are no edit.
  EinstellungenEntwurf d = EntwurfVon(e);
  // " 30" and "010" parse to the stored 30 and 10, so number fields are compared by their parsed
  // value, not by their text.
  d.erlaubteZeit = " 30";
  d.strafZeit = "010";
  EXPECT_TRUE(WieGespeichert(e, d));
}

}  // namespace
}  // namespace lq::teacher
