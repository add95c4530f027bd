/*
 * Implements the window-free rules of the student run. A text task line is cut at its first "="
 * and an optional "[...]" into question, side texts and an answer list; TeileLoesungen splits that
 * list at "|" and each answer is trimmed before PassendeLoesung compares an entry with it.
 * Arithmetic entries are filtered key by key and normalised by MinusNachVorn, and
 * SchulzeichenSetzen turns operator signs into blanks while recording where each drawn sign goes.
 * The sound helpers resolve "letter + number + .WAV" in the current folder regardless of letter
 * case.
 */
#include "student/TaskCheck.h"

#include <filesystem>

#include "common/SafeFile.h"
#include "common/Text.h"

namespace lq {

// ---------------------------------------------------------------- text tasks

void TeileLoesungen(const std::string& liste, std::array<std::string, 3>& loesungen, int& anzahl,
                    bool& zuViele) {
  // The outputs are reset first. Examples: "a|b" gives a, b (count 2); "a|b|c|d" gives a, b, c
  // with zuViele; "a|b|c|d|e" gives a, b, d. An empty list still yields one empty answer, count 1.
  loesungen = {};
  anzahl = 0;
  zuViele = false;
  int geschlossen = 0;  // segments closed by "|"
  size_t start = 0;
  for (size_t i = 0; i < liste.size(); ++i) {
    if (liste[i] != '|') continue;
    std::string segment = liste.substr(start, i - start);
    start = i + 1;
    ++geschlossen;
    if (anzahl < 3) loesungen[anzahl++] = segment;
    else loesungen[2] = segment;  // more than three: the last closed one wins the third slot
  }
  // Three closed segments already fill all three slots. Below three, the rest after the last "|"
  // takes slot anzahl, which is at most 2 here.
  if (geschlossen >= 3) {
    zuViele = true;  // the final segment is dropped
  } else {
    loesungen[anzahl++] = liste.substr(start);
  }
}

std::string OhneRandBlanks(const std::string& s) {
  size_t a = 0, b = s.size();
  while (a < b && s[a] == ' ') ++a;
  while (b > a && s[b - 1] == ' ') --b;
  return s.substr(a, b - a);
}

TextAufgabe ZerlegeTextaufgabe(const std::string& zeile) {
  TextAufgabe t;
  std::string a;
  const size_t gleich = zeile.find('=');
  // Without "=", the answer text stays empty, so the list is empty and TeileLoesungen yields one
  // empty accepted answer.
  if (gleich == std::string::npos) {
    t.Frage = zeile;
    t.OhneGleich = true;
  } else {
    t.Frage = zeile.substr(0, gleich);
    a = zeile.substr(gleich + 1);
  }
  const size_t klammer = a.find('[');
  // The "[" counts only when something follows it.
  if (klammer != std::string::npos && klammer + 1 < a.size()) {
    // "x=Die [Paris|Rom] liegt" gives AntwortL "Die ", Liste "Paris|Rom" and AntwortR " liegt".
    // Without a "]", everything after "[" is the list.
    t.AntwortL = a.substr(0, klammer);
    const std::string rest = a.substr(klammer + 1);
    const size_t zu = rest.find(']');
    if (zu == std::string::npos) {
      t.Liste = rest;
    } else {
      t.Liste = rest.substr(0, zu);
      t.AntwortR = rest.substr(zu + 1);
    }
  } else {
    t.Liste = a;
  }
  TeileLoesungen(t.Liste, t.Loesungen, t.LoesungenAnzahl, t.ZuVieleLoesungen);
  // Trimming runs after the split, so blanks around each "|" are dropped too: "a | b" gives "a"
  // and "b".
  for (int i = 0; i < t.LoesungenAnzahl; ++i) t.Loesungen[i] = OhneRandBlanks(t.Loesungen[i]);
  return t;
}

int PassendeLoesung(const std::string& eintrag, const std::array<std::string, 3>& loesungen,
                    int anzahl, bool grossKleinBeachten) {
  // The i < 3 bound keeps the index inside the array whatever anzahl says. The first matching slot
  // wins, and the entry itself is not trimmed here.
  for (int i = 0; i < anzahl && i < 3; ++i) {
    if (grossKleinBeachten ? eintrag == loesungen[i]
                           : AsciiUpper(eintrag) == AsciiUpper(loesungen[i]))
      return i;
  }
  return -1;
}

std::string Loesungsanzeige(bool rechenaufgabe, int rechenergebnis,
                            const std::array<std::string, 3>& loesungen, int anzahl) {
  if (rechenaufgabe) return std::to_string(rechenergebnis);
  if (anzahl <= 0) return {};
  if (anzahl == 1) return loesungen[0];
  return "(z.B.) " + loesungen[0];
}

// ---------------------------------------------------------- arithmetic entry

bool RechenzeichenErlaubt(char c) {
  // The unsigned cast makes bytes from 0x80 upwards compare as large values. Windows-1252 letters
  // are therefore rejected, where a negative signed char would pass the "<= blank" test.
  const auto u = static_cast<unsigned char>(c);
  if (u <= ' ') return true;
  return (c >= '0' && c <= '9') || c == '-';
}

std::string MinusNachVorn(const std::string& s) {
  // The first character is always kept as it is. "12-" gives "-12", "5--3" gives "-53", "-5-"
  // gives "-5".
  if (s.size() < 2) return s;
  std::string r;
  r.reserve(s.size() + 1);
  r += s[0];
  bool entfernt = false;
  for (size_t i = 1; i < s.size(); ++i) {
    if (s[i] == '-') entfernt = true;
    else r += s[i];
  }
  if (entfernt && r[0] != '-') r.insert(r.begin(), '-');
  return r;
}

// ---------------------------------------------------------- school signs

Zeichenlayout SchulzeichenSetzen(const std::string& aufgabe) {
  Zeichenlayout z;
  std::string t = aufgabe;
  int mal = 0, minus = 0, geteilt = 0;
  // p is the 1-based position being examined. Each replacement lengthens t, and p still advances
  // by one, so the following rounds look at the inserted blanks before the next original
  // character. The test p < t.size() is what leaves the last character unexamined.
  size_t p = 1;
  do {
    // An empty text is read as a blank, so the first round never indexes past its end.
    const char c = t.empty() ? ' ' : t[p - 1];
    if (c == '*' && mal < 10) {
      ++mal;
      // links is taken before the sign is replaced, so it ends just before the sign and includes
      // blanks from earlier replacements.
      z.stellen.push_back({Schulzeichen::Mal, t.substr(0, p - 1), p == 1});
      t.replace(p - 1, 1, "  ");
    } else if (c == '-' && minus < 10) {
      ++minus;
      z.stellen.push_back({Schulzeichen::Minus, t.substr(0, p - 1), p == 1});
      // A leading minus becomes three blanks; every other sign becomes two.
      t.replace(p - 1, 1, p == 1 ? "   " : "  ");
    } else if (c == '/' && geteilt < 10) {
      ++geteilt;
      z.stellen.push_back({Schulzeichen::Geteilt, t.substr(0, p - 1), p == 1});
      t.replace(p - 1, 1, "  ");
    }
    ++p;
  } while (p < t.size());
  z.text = t;
  return z;
}

// ---------------------------------------------------------- sounds

namespace {

std::string KlangName(char buchstabe, int k) {
  return std::string(1, buchstabe) + std::to_string(k) + ".WAV";
}

// Name of a file in the current folder equal to `name` but for ASCII case.
std::string FindeOhneGrossKlein(const std::string& name) {
  if (FileExists(name)) return name;
  std::error_code ec;
  const std::string gesucht = AsciiUpper(name);
  // Because of the error_code overloads, a folder that cannot be read yields no entries instead of
  // throwing. The result is then empty. The returned name is the Windows-1252 form of the found
  // file's name.
  for (const auto& e : std::filesystem::directory_iterator(".", ec)) {
    const std::string n = Utf8ToCp1252(e.path().filename().string());
    // A folder with a matching name does not count.
    if (AsciiUpper(n) == gesucht && e.is_regular_file(ec)) return n;
  }
  return {};
}

}  // namespace

std::string Klangdatei(char buchstabe, int k) {
  const std::string name = KlangName(buchstabe, k);
  const std::string gefunden = FindeOhneGrossKlein(name);
  // With no match, the plain built name is still returned, so callers always get a path.
  return "./" + (gefunden.empty() ? name : gefunden);
}

bool KlangdateiVorhanden(char buchstabe, int k) {
  return !FindeOhneGrossKlein(KlangName(buchstabe, k)).empty();
}

int ZaehleKlangdateien(char buchstabe) {
  // Counting stops at the first gap: with R1, R2 and R4 present, the result is 2.
  int n = 0;
  while (KlangdateiVorhanden(buchstabe, n + 1)) ++n;
  return n;
}

std::string EndKlang(int k) { return Klangdatei('E', k); }

}  // namespace lq
