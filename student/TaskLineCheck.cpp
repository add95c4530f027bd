/*
 * Checks task lines the way the student's start-up reads them, collecting findings instead of
 * showing dialogs. Each entry point builds a Pruefer with the number of tasks before its first row
 * and feeds it rows in order. For every row the Pruefer repeats the start-up decisions: row limit,
 * colon to slash, full list, then template, arithmetic or text task. Task numbers in messages come
 * from its running count, so rows must be fed in editor order. Messages are assembled in
 * Windows-1252 and converted to UTF-8 when stored.
 */
#include "student/TaskLineCheck.h"

#include <cstdint>

#include "calc/CalcExpress.h"
#include "common/FileLayouts.h"
#include "common/Rng.h"
#include "common/Text.h"
#include "common/Texte.h"
#include "student/TaskCheck.h"
#include "student/TaskList.h"

namespace lq {

namespace {

using texte::kZeilenumbruch;

// Seed of a line's own generator (FNV-1a), so the verdict depends on the
// line's text alone.
uint32_t Saat(const std::string& zeile) {
  uint32_t h = 2166136261u;
  for (unsigned char c : zeile) h = (h ^ c) * 16777619u;
  return h;
}

bool NurLeerzeichen(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }

// Checks rows one after the other as the student's start-up reads them:
// one evaluator, one budget, the task count carried from row to row.
class Pruefer {
 public:
  // calc_ and rng_ are declared before erzeuger_, so they exist when it is constructed from them;
  // keep that member order. e_ is a reference, so the settings must outlive the Pruefer.
  Pruefer(const PruefEinstellungen& e, int aufgabenDavor)
      : e_(e), datei_(Utf8ToCp1252(e.AufgabenDateiName)), erzeuger_(calc_, rng_, e.NegativErlaubt),
        aufgaben_(aufgabenDavor) {}

  // A row of Windows-1252 text.
  void Zeile(int r, std::string row) {
    if (r > taskfile::kLastTaskRow) {
      if (!NurLeerzeichen(row))
        Melde(r, Befundart::Fehler,
              W("Es werden nur 100 Aufgabenzeilen gespeichert: diese Zeile ginge beim Speichern verloren!"));
      return;
    }
    // Colons become slashes and blank rows are recognised the same way BuildTaskList does, so the
    // check and the start-up agree on what counts as a task.
    for (char& c : row)
      if (c == ':') c = '/';
    const bool leer = row.empty() || row == " ";
    // The full-list test comes before the template test, matching the start-up, which stops
    // reading rows once 100 tasks exist.
    if (aufgaben_ >= taskfile::kMaxTasks) {
      if (!leer)
        Melde(r, Befundart::Warnung,
              W("Die Aufgabenliste ist schon voll (100 Aufgaben): diese Zeile wird nicht verwendet."));
      return;
    }
    if (e_.Rechenaufgaben && !row.empty() && row[0] == '#') {
      Zusatzaufgaben(r, row);
    } else if (leer) {
      return;
    } else if (e_.Rechenaufgaben) {
      Rechenaufgabe(r, row);
    } else {
      Textaufgabe(r, row);
    }
  }

  // UTF-8 input: first the characters the file cannot hold, then the row as
  // it would be saved.
  void ZeileUtf8(int r, std::string_view zeile) {
    if (const auto f = ErstesFremdesZeichen(zeile)) {
      Befund b;
      b.zeile = r;
      b.art = Befundart::Fehler;
      b.zeichen = f->position;
      // Named by its code point: the save question shows Windows-1252 only.
      b.meldung = "Zeichen Nr. " + std::to_string(f->position) + " (Unicode " + UnicodeName(f->zeichen) +
                  ") gibt es im Zeichensatz Windows-1252 nicht; gespeichert würde \"?\".";
      // The finding is pushed directly because its text is already UTF-8; Melde would convert it a
      // second time.
      befunde.push_back(std::move(b));
    }
    Zeile(r, Utf8ToCp1252(zeile));
  }

  std::vector<Befund> befunde;

 private:
  void Melde(int r, Befundart art, const std::string& cp1252, int zeichen = 0) {
    befunde.push_back(Befund{r, art, Cp1252ToUtf8(cp1252), zeichen});
  }

  void Laenge(int r, size_t laenge) {
    if (laenge <= static_cast<size_t>(kLesbareAufgabenLaenge)) return;
    Melde(r, Befundart::Warnung,
          "Die Aufgabe ist bis zu " + std::to_string(laenge) + W(" Zeichen lang: im Schülerprogramm wird sie ") +
              W("kleiner oder umbrochen gezeigt (gut lesbar bis ") + std::to_string(kLesbareAufgabenLaenge) +
              " Zeichen).");
  }

  void Zusatzaufgaben(int r, const std::string& row) {
    // Reseeding from the row's text makes the draws, and so any failure that depends on chance,
    // the same at every check of this row.
    rng_.state = Saat(row);
    const ZeilenErgebnis z = erzeuger_.Zusatzaufgaben(row, taskfile::kMaxTasks - aufgaben_);
    if (z.fehler != ZeilenFehler::Keiner) {
      Melde(r, Befundart::Fehler, ZeilenFehlerMeldung(z, r, datei_));
      return;
    }
    // A fresh collector per row makes the give-up message name only row r.
    AufgegebeneZeilen aufgegeben;
    aufgegeben.Merken(r, z);
    if (!aufgegeben.Leer()) Melde(r, Befundart::Fehler, aufgegeben.Meldung());
    // The number is built from aufgaben_ before this row's tasks are added. With 4 earlier tasks
    // and ersteUnloesbare 2, it names task 7.
    if (z.ersteUnloesbare >= 0) Melde(r, Befundart::Fehler, MeldungUnloesbareAufgabe(aufgaben_ + z.ersteUnloesbare + 1));
    if (z.nichtUntergebracht > 0) {
      const int erzeugt = static_cast<int>(z.aufgaben.size());
      // For example, "#10" with 3 places left gives "Nur 3 der 10 Aufgaben ...".
      Melde(r, Befundart::Warnung,
            "Nur " + std::to_string(erzeugt) + " der " + std::to_string(erzeugt + z.nichtUntergebracht) +
                W(" Aufgaben dieser Zeile passen noch in die Aufgabenliste (höchstens 100 Aufgaben)."));
    }
    aufgaben_ += static_cast<int>(z.aufgaben.size());
    // A template over the length limit produced no tasks, so no length is measured.
    // LaengsteAufgabe gives 0 for a template it cannot read, which raises no warning.
    if (!(z.aufgegeben & kZuLang)) Laenge(r, erzeuger_.LaengsteAufgabe(row));
  }

  void Rechenaufgabe(int r, const std::string& row) {
    // The task number is taken before evaluating, so a failing task still takes its place in the
    // count.
    const int nr = ++aufgaben_;
    std::string meldung;
    int ergebnis = 0;
    if (!erzeuger_.Auswerten(row, ergebnis, &meldung)) {
      if (!meldung.empty()) Melde(r, Befundart::Fehler, meldung);
      Melde(r, Befundart::Fehler, MeldungUnloesbareAufgabe(nr));
    }
    Laenge(r, row.size());
  }

  void Textaufgabe(int r, const std::string& row) {
    const int nr = ++aufgaben_;
    const TextAufgabe t = ZerlegeTextaufgabe(row);
    // Text tasks are checked only for the two split faults; the answers themselves are not
    // examined.
    if (t.OhneGleich) Melde(r, Befundart::Fehler, MeldungOhneGleichzeichen(nr));
    if (t.ZuVieleLoesungen) Melde(r, Befundart::Fehler, MeldungZuVieleLoesungen(nr, t.Liste));
  }

  const PruefEinstellungen& e_;
  const std::string datei_;
  TCalcExpress calc_;
  Rng rng_;
  AufgabenErzeuger erzeuger_;
  int aufgaben_;
};

}  // namespace

std::vector<Befund> PruefeAufgabenzeilen(const std::vector<std::string>& zeilenUtf8,
                                         const PruefEinstellungen& e) {
  Pruefer p(e, 0);
  for (size_t i = 0; i < zeilenUtf8.size(); ++i) p.ZeileUtf8(static_cast<int>(i) + 1, zeilenUtf8[i]);
  return std::move(p.befunde);
}

std::vector<Befund> PruefeAufgabentext(std::string_view textUtf8, const PruefEinstellungen& e) {
  Pruefer p(e, 0);
  int r = 0;
  size_t start = 0;
  while (start <= textUtf8.size()) {
    size_t ende = textUtf8.find('\n', start);
    if (ende == std::string_view::npos) ende = textUtf8.size();
    std::string_view zeile = textUtf8.substr(start, ende - start);
    if (!zeile.empty() && zeile.back() == '\r') zeile.remove_suffix(1);
    // The empty rest after a final line break is no line.
    if (ende == textUtf8.size() && zeile.empty() && r > 0) break;
    p.ZeileUtf8(++r, zeile);
    start = ende + 1;
  }
  return std::move(p.befunde);
}

std::vector<Befund> PruefeAufgabenzeile(std::string_view zeileUtf8, int zeile, const PruefEinstellungen& e,
                                        int aufgabenDavor) {
  Pruefer p(e, aufgabenDavor);
  p.ZeileUtf8(zeile, zeileUtf8);
  return std::move(p.befunde);
}

std::vector<Befund> PruefeAufgabenzeilenCp1252(const std::vector<std::string>& zeilen,
                                               const PruefEinstellungen& e) {
  Pruefer p(e, 0);
  // Rows already in Windows-1252 skip the character check that ZeileUtf8 does.
  for (size_t i = 0; i < zeilen.size(); ++i) p.Zeile(static_cast<int>(i) + 1, zeilen[i]);
  return std::move(p.befunde);
}

std::optional<FremdesZeichen> ErstesFremdesZeichen(std::string_view utf8) {
  int position = 0;
  for (size_t i = 0; i < utf8.size();) {
    size_t len = 1;
    // position counts decoded characters, not bytes. A correctly encoded U+FFFD is reported too,
    // since the test is on the decoded value.
    const char32_t cp = DecodeUtf8(utf8, i, len);
    ++position;
    if (cp == 0xFFFD || UnicodeToCp1252(cp) < 0) {
      std::string zeichen;
      AppendUtf8(zeichen, cp);
      return FremdesZeichen{position, zeichen};
    }
    i += len;
  }
  return std::nullopt;
}

std::string EinZeilig(std::string_view meldung) {
  std::string s;
  // Two different break characters in a row merge into one blank, while two equal ones give two:
  // "a\n\rb" gives "a b", "a\n\nb" gives "a  b".
  for (size_t i = 0; i < meldung.size(); ++i) {
    const char c = meldung[i];
    if (c != '\n' && c != '\r') {
      s += c;
      continue;
    }
    // LF CR, CR LF, LF, CR: one break each.
    if (i + 1 < meldung.size() && (meldung[i + 1] == '\n' || meldung[i + 1] == '\r') && meldung[i + 1] != c) ++i;
    s += ' ';
  }
  return s;
}

std::string MeldungUnloesbareAufgabe(int nr) { return "Fataler Fehler bei Aufgabe Nr. " + std::to_string(nr) + "!"; }

std::string MeldungOhneGleichzeichen(int nr) {
  return "Fehler bei Aufgabe Nr. " + std::to_string(nr) + ":" + kZeilenumbruch +
         "Kein =-Zeichen zur Trennung von Frage und Antwort gefunden!";
}

std::string MeldungZuVieleLoesungen(int nr, const std::string& liste) {
  return "Fehler bei Aufgabe Nr. " + std::to_string(nr) + ":" + kZeilenumbruch + "\"" + liste + "\"" + kZeilenumbruch +
         W("Es sind nur maximal 3 verschiedene Lösungen erlaubt!");
}

}  // namespace lq
