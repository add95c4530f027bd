/*
 * Turns a task file into the student's task list. ReadTaskFile loads the grid, checks its header,
 * reads the four flag cells and collects the task rows. BuildTaskList then walks those rows: it
 * copies plain rows and lets AufgabenErzeuger expand "#n" template rows into concrete expressions,
 * recording for each task the row it came from. One generator serves all rows of a build, so its
 * budget and Rechenergebnis carry from row to row. Give-up reports are gathered and shown as one
 * notice, either before a fatal row error or at the end.
 */
#include "student/TaskList.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <exception>

#include "calc/CalcExpress.h"
#include "common/CryptStringGrid.h"
#include "common/Errors.h"
#include "common/FileLayouts.h"
#include "common/SafeFile.h"
#include "common/Text.h"
#include "common/Texte.h"
#include "platform/Dialogs.h"

namespace lq {

namespace {

using texte::kZeilenumbruch;

std::string RowPrefix(int r, const std::string& file) {
  // The number shown is r + 1: r = 3 gives "Zeile 4".
  return "Fehler in Zeile " + std::to_string(r + 1) + " in Datei \"" + file + "\":" + kZeilenumbruch;
}

bool IsNumberChar(char c) { return (c >= '0' && c <= '9') || c == '-'; }

// Longest run of "0123456789-" from i; i ends after the run.
std::string ZahlLesen(const std::string& s, size_t& i) {
  // "-" is accepted anywhere in the run, so "5-" is read as one number text and fails only at
  // conversion.
  const size_t start = i;
  while (i < s.size() && IsNumberChar(s[i])) ++i;
  return s.substr(start, i - start);
}

// How a range's value is chosen: drawn, or the bound with the longer text
// (to measure the longest task a template can give).
enum class Wahl { Zufall, Breitest };

// Reads "[a..b]" at i and chooses a value between the bounds. The bounds are
// converted as they are read, so "[5-..3]" throws EConvertError. The position
// tests keep the reader's original limits (a bound may not be the last
// character, and so on).
bool ZufallszahlLesen(const std::string& s, size_t& i, int64_t& v, Rng& rng, Wahl wahl) {
  const size_t len = s.size();
  while (i + 1 < len && s[i] == ' ') ++i;
  // Blanks before "[" are skipped only while another character follows. Each "i + 1 < len" test
  // refuses a "[" or a bound that would be the last character.
  if (!(i + 1 < len && s[i] == '[')) return false;
  ++i;
  if (!(i + 1 < len)) return false;
  const std::string aText = ZahlLesen(s, i);
  if (aText.empty()) return false;
  const int a = StrToInt(aText);
  if (!(i + 2 < len && s[i] == '.' && s[i + 1] == '.')) return false;
  i += 2;
  if (!(i + 1 < len)) return false;
  const std::string bText = ZahlLesen(s, i);
  if (bText.empty()) return false;
  const int b = StrToInt(bText);
  if (wahl == Wahl::Breitest) {
    const size_t la = std::to_string(a).size(), lb = std::to_string(b).size();
    // The bound with more decimal characters wins, a minus sign counting. On equal length, the
    // larger absolute value wins, and then a. [5..-3] gives -3, [-9..10] gives 10. No draw is made
    // on this path.
    v = la > lb || (la == lb && std::llabs(a) >= std::llabs(b)) ? a : b;
  } else {
    // Reversed bounds are accepted. The span is computed in 64 bits because hi - lo + 1 of two
    // ints can exceed 32 bits, and it is capped to fit Draw's argument.
    const int64_t lo = b < a ? b : a;
    const int64_t hi = b < a ? a : b;
    int64_t span = hi - lo + 1;
    if (span > 0xFFFFFFFFLL) span = 0xFFFFFFFFLL;
    v = lo + static_cast<int64_t>(rng.Draw(static_cast<uint32_t>(span)));
  }
  // The value is chosen before "]" is tested, so a missing "]" still costs a draw.
  if (!(i < len && s[i] == ']')) return false;
  ++i;
  return true;
}

enum class BuildFault { None, Range, Division };

// One concrete expression from a template (blanks already removed). On a
// range fault `k` is the number of the range that failed.
BuildFault BuildExpression(const std::string& t, std::string& e, int& k, Rng& rng, Wahl wahl) {
  // d tracks a "/divisor=quotient" pair. A "/" before a range opens it, and only one pair can be
  // open at a time.
  enum class Div { None, Divisor, Quotient } d = Div::None;
  const size_t len = t.size();
  size_t i = 0;
  int64_t divisor = 0;
  e.clear();
  k = 1;
  for (;;) {
    if (i < len && t[i] == '(') {
      e += '(';
      ++i;
    }
    if (i < len && t[i] == '/' && d == Div::None) {
      ++i;
      d = Div::Divisor;
    }
    int64_t v = 0;
    if (!ZufallszahlLesen(t, i, v, rng, wahl)) return BuildFault::Range;
    switch (d) {
      case Div::None:
        e += std::to_string(v);
        break;
      case Div::Divisor:
        divisor = v;
        if (!(i < len && t[i] == '=')) return BuildFault::Division;
        ++i;
        d = Div::Quotient;
        break;
      case Div::Quotient:
        // The division is written as product/divisor, so it divides evenly: divisor 2 and quotient
        // 3 give "6/2".
        e += std::to_string(divisor * v);
        e += '/';
        e += std::to_string(divisor);
        d = Div::None;
        break;
    }
    // Ending right after a range is normal completion. k counts ranges so a failure can name, for
    // example, the 3rd one.
    if (i >= len) return BuildFault::None;
    for (int n = 0; n < 2 && i < len && t[i] == ')'; ++n) {
      e += ')';
      ++i;
    }
    if (i < len) {
      const char c = t[i];
      // An operator is copied as it stands. If the text ends right after it, e keeps that trailing
      // operator and the evaluator judges it.
      if (c == ')' || c == '+' || c == '-' || c == '*' || c == '/') {
        e += c;
        ++i;
      }
    }
    if (i >= len) return BuildFault::None;
    ++k;
  }
}

// "#n " and the template with its blanks removed. False: the count is
// missing or not followed by a blank.
bool KopfLesen(const std::string& row, int& n, std::string& tpl) {
  // i starts at 1 to step over the "#". "#5  [1..10]*[2..3]" gives n = 5 and tpl "[1..10]*[2..3]".
  // A count such as "5-" throws in StrToInt, which the callers catch.
  size_t i = 1;
  const std::string countText = ZahlLesen(row, i);
  if (countText.empty() || i >= row.size() || row[i] != ' ') return false;
  n = StrToInt(countText);
  tpl.clear();
  for (size_t p = i + 1; p < row.size(); ++p)
    if (row[p] != ' ') tpl += row[p];
  return true;
}

void FillHeaders(TaskList& out) {
  out.Spaltenkoepfe = resultsfile::InitialHeaderRow();
  // Only real tasks get a column header: a skipped row leaves nothing behind.
  for (size_t j = 0; j < out.Zeilen.size(); ++j)
    out.Spaltenkoepfe[resultsfile::kFirstTaskCol + j] = std::to_string(out.Zeilen[j]);
}

// "3", "3, 5", "3-6, 9".
std::string ZeilenListe(const std::vector<int>& zeilen) {
  std::string s;
  // Runs of three or more consecutive numbers collapse to "first-last"; runs of two are listed.
  // [3,4,5,6,9] gives "3-6, 9", and [3,4] gives "3, 4".
  for (size_t i = 0; i < zeilen.size();) {
    size_t j = i;
    while (j + 1 < zeilen.size() && zeilen[j + 1] == zeilen[j] + 1) ++j;
    if (!s.empty()) s += ", ";
    s += std::to_string(zeilen[i]);
    if (j > i + 1) s += "-" + std::to_string(zeilen[j]);
    else if (j == i + 1) s += ", " + std::to_string(zeilen[j]);
    i = j + 1;
  }
  return s;
}

}  // namespace

int RoundHalfEven(long double v) {
  // NaN gives 0, and values beyond int are clamped. Ties go to the even neighbour: 2.5 gives 2 and
  // 3.5 gives 4. For -2.5 the floor is -3 and the fraction 0.5; since -3 is odd, the result is -2.
  if (std::isnan(v)) return 0;
  if (v >= static_cast<long double>(INT_MAX)) return INT_MAX;
  if (v <= static_cast<long double>(INT_MIN)) return INT_MIN;
  const long double fl = std::floor(v);
  const long double diff = v - fl;
  long double r = fl;
  if (diff > 0.5L) {
    r = fl + 1;
  } else if (diff == 0.5L) {
    if (std::fmod(fl, 2.0L) != 0) r = fl + 1;
  }
  if (r >= static_cast<long double>(INT_MAX)) return INT_MAX;
  return static_cast<int>(r);
}

// ------------------------------------------------------------ generation

bool AufgabenErzeuger::Auswerten(const std::string& aufgabe, int& ergebnis, std::string* meldung) {
  // Only a formula the evaluator rejects gets the syntax message. An exception during evaluation,
  // or an infinite or NaN value, fails without one.
  if (!calc_.SetFormula(aufgabe)) {
    if (meldung) *meldung = TCalcExpress::kSyntaxFehler;
    return false;
  }
  long double value;
  try {
    value = calc_.Evaluate();
  } catch (const std::exception&) {
    return false;
  }
  if (!std::isfinite(value)) return false;
  ergebnis = RoundHalfEven(value);
  return true;
}

ZeilenErgebnis AufgabenErzeuger::Zusatzaufgaben(const std::string& row, int platz) {
  ZeilenErgebnis e;
  try {
    int n = 0;
    std::string tpl;
    if (!KopfLesen(row, n, tpl)) {
      e.fehler = ZeilenFehler::Kopf;
      return e;
    }
    // A count below 1 gives an empty result without error.
    if (n < 1) return e;
    if (tpl.size() > kMaxVorlagenLaenge) {
      e.aufgegeben |= kZuLang;
      return e;
    }
    // A line that found nothing in 1000 attempts is not searched again for
    // each further task: one attempt each.
    bool zeileAufgegeben = false;
    std::string expr;
    for (int task = 0; task < n; ++task) {
      // A count beyond the room left ends the list at 100 tasks.
      if (task >= platz) {
        e.nichtUntergebracht = n - task;
        break;
      }
      // A task gets a single attempt once the line has given up or the budget shared by all lines
      // of this generator is spent. Otherwise it may use kMaxVersuche attempts to find a result
      // that is not negative.
      const int versuche = zeileAufgegeben || budget <= 0 ? 1 : kMaxVersuche;
      int j = 0;
      bool failed = false;
      // Attempts repeat only while the result is negative, negatives are not allowed, attempts
      // remain and budget remains.
      do {
        int k = 1;
        switch (BuildExpression(tpl, expr, k, rng_, Wahl::Zufall)) {
          case BuildFault::None:
            break;
          case BuildFault::Range:
            e.fehler = ZeilenFehler::Zufallszahl;
            e.k = k;
            // A range or division fault ends the whole line with its error.
            return e;
          case BuildFault::Division:
            e.fehler = ZeilenFehler::Division;
            return e;
        }
        // Every attempt costs its expression length plus a fixed amount.
        budget -= static_cast<long>(expr.size()) + kVersuchsKosten;
        if (!expr.empty()) {
          std::string meldung;
          // Rechenergebnis is a member, so the last result stays visible afterwards. A failure
          // that brings a message marks the line kFunktionsterm and keeps the first message; any
          // failure stops this task's retries.
          if (!Auswerten(expr, Rechenergebnis, &meldung)) {
            if (!meldung.empty()) {
              e.aufgegeben |= kFunktionsterm;
              if (e.funktionstermMeldung.empty()) e.funktionstermMeldung = meldung;
            }
            failed = true;
            break;
          }
        } else {
          Rechenergebnis = 0;
        }
        ++j;
      } while (!(j == versuche || Rechenergebnis >= 0 || negativErlaubt_ || budget <= 0));
      if (!failed && Rechenergebnis < 0 && !negativErlaubt_) {
        // A result still negative after all kMaxVersuche attempts, or on a line that had already
        // given up, means no positive solution was found, and later tasks of the line get one
        // attempt each. Stopping earlier means the budget ran out.
        if (j == kMaxVersuche || zeileAufgegeben) {
          e.aufgegeben |= kVersuche;
          zeileAufgegeben = true;
        } else {
          e.aufgegeben |= kAufwand;
        }
      }
      // The last expression is kept even when it is negative or failed. The index of the first
      // failed one lets callers name its task number.
      if (!expr.empty()) {
        if (failed && e.ersteUnloesbare < 0) e.ersteUnloesbare = static_cast<int>(e.aufgaben.size());
        e.aufgaben.push_back(expr);
      }
    }
  } catch (const std::exception& ex) {
    // A count or bound that is no integer: the conversion's own text.
    e.fehler = ZeilenFehler::Zahl;
    e.zahlMeldung = ex.what();
    e.aufgaben.clear();
  }
  return e;
}

std::size_t AufgabenErzeuger::LaengsteAufgabe(const std::string& row) {
  try {
    int n = 0;
    std::string tpl, expr;
    // Every range takes its widest bound, so the generator is not drawn from. Any read fault or
    // exception gives 0.
    if (!KopfLesen(row, n, tpl) || tpl.size() > kMaxVorlagenLaenge) return 0;
    int k = 1;
    if (BuildExpression(tpl, expr, k, rng_, Wahl::Breitest) != BuildFault::None) return 0;
    return expr.size();
  } catch (const std::exception&) {
    return 0;
  }
}

std::string ZeilenFehlerMeldung(const ZeilenErgebnis& e, int r, const std::string& datei) {
  switch (e.fehler) {
    case ZeilenFehler::Keiner:
      return {};
    case ZeilenFehler::Kopf:
      return RowPrefix(r, datei) + W("Eine Zeile für z.B. 5 Zusatzaufgaben muss mit \"#5  [\" beginnen!");
    case ZeilenFehler::Zufallszahl:
      return RowPrefix(r, datei) + "Syntaxfehler bei der " + std::to_string(e.k) +
             W(". Zufallszahl! (Muss z.B. heißen: [1..10])");
    case ZeilenFehler::Division:
      return RowPrefix(r, datei) + W("Syntaxfehler bei einer Division! (Muss z.B. heißen: /[1..10]=[3..9])");
    case ZeilenFehler::Zahl:
      return e.zahlMeldung;
  }
  return {};
}

std::string AufgegebenText(Aufgegeben grund, const std::string& funktionstermMeldung) {
  switch (grund) {
    case kVersuche:
      return W("Auch nach 1000 Versuchen keine positive Lösung gefunden!");
    case kFunktionsterm:
      return funktionstermMeldung.empty() ? std::string(TCalcExpress::kSyntaxFehler) : funktionstermMeldung;
    case kAufwand:
      return W("Zu aufwendig: die Suche nach einer positiven Lösung wurde abgebrochen!");
    case kZuLang:
      return W("Die Zeile ist zu lang (höchstens ") + std::to_string(kMaxVorlagenLaenge) +
             W(" Zeichen ohne Leerzeichen), es wurden keine Aufgaben erzeugt!");
  }
  return {};
}

void AufgegebeneZeilen::Merken(int r, const ZeilenErgebnis& e) {
  if (e.aufgegeben & kVersuche) versuche.push_back(r);
  if (e.aufgegeben & kFunktionsterm) {
    funktionsterm.push_back(r);
    if (funktionstermMeldung.empty()) funktionstermMeldung = e.funktionstermMeldung;
  }
  if (e.aufgegeben & kAufwand) aufwand.push_back(r);
  if (e.aufgegeben & kZuLang) zuLang.push_back(r);
}

std::string AufgegebeneZeilen::Meldung() const {
  std::string m;
  // Paragraphs come in the fixed order attempts, syntax, effort, length, each headed by its rows,
  // for example "Aufgabendatei-Zeilen 3-5:".
  auto absatz = [&](const std::vector<int>& zeilen, Aufgegeben grund) {
    if (zeilen.empty()) return;
    if (!m.empty()) m += kZeilenumbruch;
    m += zeilen.size() == 1 ? "Aufgabendatei-Zeile " : "Aufgabendatei-Zeilen ";
    m += ZeilenListe(zeilen) + ":" + kZeilenumbruch + AufgegebenText(grund, funktionstermMeldung);
  };
  absatz(versuche, kVersuche);
  absatz(funktionsterm, kFunktionsterm);
  absatz(aufwand, kAufwand);
  absatz(zuLang, kZuLang);
  return m;
}

// ------------------------------------------------------------ start-up

bool BuildTaskList(const std::vector<std::string>& rows, bool Rechenaufgaben, bool NegativErlaubt,
                   const std::string& AufgabenDateiName, TCalcExpress& calc, TaskList& out,
                   platform::Dialogs& dialogs) {
  out.Aufgaben.clear();
  out.Zeilen.clear();
  AufgabenErzeuger erzeuger(calc, ProgramRng(), NegativErlaubt);
  // The last result is carried in and written back at the end, so it survives from one build to
  // the next.
  erzeuger.Rechenergebnis = out.Rechenergebnis;
  AufgegebeneZeilen aufgegeben;
  auto meldeAufgegebene = [&] {
    if (!aufgegeben.Leer()) dialogs.Notice(aufgegeben.Meldung());
    aufgegeben = {};
  };
  bool ok = true;
  for (size_t idx = 0; idx < rows.size(); ++idx) {
    const int r = static_cast<int>(idx) + 1;
    // Once 100 tasks exist, later rows are not read at all.
    if (out.AufgabenAnzahl() >= taskfile::kMaxTasks) break;
    std::string row = rows[idx];
    for (char& c : row)
      if (c == ':') c = '/';
    if (Rechenaufgaben && !row.empty() && row[0] == '#') {
      const ZeilenErgebnis e = erzeuger.Zusatzaufgaben(row, taskfile::kMaxTasks - out.AufgabenAnzahl());
      aufgegeben.Merken(r, e);
      // A malformed header is reported but is not fatal: the row adds no tasks and reading goes
      // on. Any other fault first shows the notices gathered so far, then its own message, and
      // ends the build with false.
      if (e.fehler == ZeilenFehler::Kopf) {
        dialogs.Error(ZeilenFehlerMeldung(e, r, AufgabenDateiName));
      } else if (e.fehler != ZeilenFehler::Keiner) {
        meldeAufgegebene();
        if (e.fehler == ZeilenFehler::Zahl) dialogs.General(e.zahlMeldung);
        else dialogs.Error(ZeilenFehlerMeldung(e, r, AufgabenDateiName));
        ok = false;
        break;
      }
      for (const auto& a : e.aufgaben) {
        out.Aufgaben.push_back(a);
        out.Zeilen.push_back(r);
      }
      continue;
    }
    // Plain rows are copied without being evaluated here. In text mode a leading "#" is ordinary
    // text.
    if (row.empty() || row == " ") continue;
    out.Aufgaben.push_back(row);
    out.Zeilen.push_back(r);
  }
  meldeAufgegebene();
  out.Rechenergebnis = erzeuger.Rechenergebnis;
  FillHeaders(out);
  return ok;
}

bool CheckTaskFileExists(const std::string& AufgabenDateiName, platform::Dialogs& dialogs) {
  if (FileExists(AufgabenDateiName)) return true;
  dialogs.Error("Fataler Fehler: Aufgaben-Datei \"" + AufgabenDateiName + "\" nicht gefunden!");
  return false;
}

bool ReadTaskFile(const std::string& AufgabenDateiName, TCryptStringGrid& grid, TaskFileFlags& flags,
                  std::vector<std::string>& rows, std::string& meldung, bool& allgemein) {
  rows.clear();
  meldung.clear();
  allgemein = false;
  try {
    taskfile::ConfigureGrid(grid);
    grid.Filename = AufgabenDateiName;
    grid.LoadFromFile();
    if (!taskfile::HasHeader(grid)) {
      meldung = "Fehler: Falsches Format der Datei \"" + grid.Filename + "\"!";
      return false;
    }
    // Each flag is a number in column 0. The order is random when it is 1, tasks are arithmetic
    // when the type is 0, and negatives are allowed and case is respected when their rows hold 0.
    flags.Zufallsreihenfolge = StrToInt(grid.Cell(0, taskfile::kRowOrder)) == 1;
    flags.Rechenaufgaben = StrToInt(grid.Cell(0, taskfile::kRowType)) == 0;
    flags.NegativErlaubt = StrToInt(grid.Cell(0, taskfile::kRowPositive)) == 0;
    flags.GrossKleinBeachten = StrToInt(grid.Cell(0, taskfile::kRowIgnoreCase)) == 0;
    const int last = taskfile::LastTaskRow(grid);
    for (int r = taskfile::kFirstTaskRow; r <= last; ++r) rows.push_back(grid.Cell(0, r));
  } catch (const std::exception& e) {
    // Failures to load or convert set allgemein, so the caller shows them as general messages
    // rather than as errors.
    meldung = e.what();
    allgemein = true;
    return false;
  }
  return true;
}

bool LoadTaskList(const std::string& AufgabenDateiName, TCryptStringGrid& StringGridAufgaben,
                  TCalcExpress& calc, TaskList& out, platform::Dialogs& dialogs) {
  TaskFileFlags flags;
  std::vector<std::string> rows;
  std::string meldung;
  bool allgemein = false;
  if (!ReadTaskFile(AufgabenDateiName, StringGridAufgaben, flags, rows, meldung, allgemein)) {
    if (allgemein) dialogs.General(meldung);
    else dialogs.Error(meldung);
    return false;
  }
  out.flags = flags;
  return BuildTaskList(rows, flags.Rechenaufgaben, flags.NegativErlaubt, AufgabenDateiName, calc, out, dialogs);
}

}  // namespace lq
