#pragma once
// Window-free rules of the student run: how a task is split and shown, how
// an entry is filtered and checked, rounding, sound file names. The window
// only measures, places and shows what these functions decide.
#include <array>
#include <string>
#include <vector>

namespace lq {

// ---------------------------------------------------------------- text tasks

struct TextAufgabe {
  std::string Frage;        // text before the first "="
  bool OhneGleich = false;  // the line holds no "=" (to be reported)
  std::string AntwortL;     // shown left of the answer field
  std::string AntwortR;     // shown right of the answer field
  std::string Liste;        // the answer list L, as written
  std::array<std::string, 3> Loesungen;
  int LoesungenAnzahl = 0;
  bool ZuVieleLoesungen = false;  // four or more alternatives (to be reported)
};

// Splits "question=left[a|b|c]right". Accepted answers keep their inner
// blanks; blanks at their ends are dropped, since a trimmed entry could
// never match them.
TextAufgabe ZerlegeTextaufgabe(const std::string& zeile);

// Splits an answer list at "|" into at most three slots (see TextAufgabe).
void TeileLoesungen(const std::string& liste, std::array<std::string, 3>& loesungen, int& anzahl,
                    bool& zuViele);

// Blanks at both ends removed.
std::string OhneRandBlanks(const std::string& s);

// Index of the accepted answer that the (trimmed) entry matches, or -1.
// Without grossKleinBeachten only the letters A-Z/a-z fold; umlauts and "ß"
// must match exactly.
int PassendeLoesung(const std::string& eintrag, const std::array<std::string, 3>& loesungen,
                    int anzahl, bool grossKleinBeachten);

// What the answer field shows when the time is over.
std::string Loesungsanzeige(bool rechenaufgabe, int rechenergebnis,
                            const std::array<std::string, 3>& loesungen, int anzahl);

// ---------------------------------------------------------- arithmetic entry

// Key filter of an arithmetic answer field: true when the typed character
// (Windows-1252) is kept. Digits, "-", the blank and control keys pass.
bool RechenzeichenErlaubt(char c);

// A minus anywhere makes the number negative: with two or more characters,
// every "-" after the first position is removed and, when one was removed
// and the text does not begin with "-", one is put in front.
std::string MinusNachVorn(const std::string& s);

// ---------------------------------------------------------- school signs

enum class Schulzeichen { Mal, Minus, Geteilt };

struct Zeichenstelle {
  Schulzeichen art;
  std::string links;  // the text before the sign (after earlier replacements)
  bool amAnfang;      // the sign is the first character
};

struct Zeichenlayout {
  std::string text;  // the task with the drawn signs replaced by blanks
  std::vector<Zeichenstelle> stellen;
};

// Replaces "*", "-" and "/" (at most 10 of each kind) by blanks and says
// where the drawn signs go. The last character of a text of two or more
// characters is never looked at.
Zeichenlayout SchulzeichenSetzen(const std::string& aufgabe);

// ---------------------------------------------------------- sounds

// Path of sound file letter + k + ".WAV" in the current folder. The name is
// matched without regard to case, as on the file systems the teachers copy
// them from; without a match the plain name "./R1.WAV" is returned.
std::string Klangdatei(char buchstabe, int k);
bool KlangdateiVorhanden(char buchstabe, int k);
// How many of letter1.WAV, letter2.WAV, ... exist without a gap.
int ZaehleKlangdateien(char buchstabe);
// End-of-run sounds "E1.WAV" / "E2.WAV".
std::string EndKlang(int k);

}  // namespace lq
