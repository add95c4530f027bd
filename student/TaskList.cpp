#include "student/TaskList.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <exception>

#include "calc/CalcExpress.h"
#include "common/CryptStringGrid.h"
#include "common/Errors.h"
#include "common/FileLayouts.h"
#include "common/Rng.h"
#include "common/SafeFile.h"
#include "common/Text.h"
#include "platform/Dialogs.h"

namespace lq {

namespace {

// Line break inside error and information messages: LF, CR.
constexpr char kLineBreak[] = "\n\r";
constexpr int kMaxAttempts = 1000;

std::string RowPrefix(int r, const std::string& file) {
  return "Fehler in Zeile " + std::to_string(r + 1) + " in Datei \"" + file + "\":" + kLineBreak;
}

bool IsNumberChar(char c) { return (c >= '0' && c <= '9') || c == '-'; }

// Longest run of "0123456789-" from i; i ends after the run.
std::string ZahlLesen(const std::string& s, size_t& i) {
  const size_t start = i;
  while (i < s.size() && IsNumberChar(s[i])) ++i;
  return s.substr(start, i - start);
}

// Reads "[a..b]" at i and draws a value between the bounds. The bounds are
// converted as they are read, so "[5-..3]" throws EConvertError. The position
// tests keep the reader's original limits (a bound may not be the last
// character, and so on).
bool ZufallszahlLesen(const std::string& s, size_t& i, int64_t& v) {
  const size_t len = s.size();
  while (i + 1 < len && s[i] == ' ') ++i;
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
  const int64_t lo = b < a ? b : a;
  const int64_t hi = b < a ? a : b;
  int64_t span = hi - lo + 1;
  if (span > 0xFFFFFFFFLL) span = 0xFFFFFFFFLL;
  v = lo + static_cast<int64_t>(ProgramRng().Draw(static_cast<uint32_t>(span)));
  if (!(i < len && s[i] == ']')) return false;
  ++i;
  return true;
}

enum class BuildFault { None, Range, Division };

// One concrete expression from a template (blanks already removed). On a
// range fault `k` is the number of the range that failed.
BuildFault BuildExpression(const std::string& t, std::string& e, int& k) {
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
    if (!ZufallszahlLesen(t, i, v)) return BuildFault::Range;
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
        e += std::to_string(divisor * v);
        e += '/';
        e += std::to_string(divisor);
        d = Div::None;
        break;
    }
    if (i >= len) return BuildFault::None;
    for (int n = 0; n < 2 && i < len && t[i] == ')'; ++n) {
      e += ')';
      ++i;
    }
    if (i < len) {
      const char c = t[i];
      if (c == ')' || c == '+' || c == '-' || c == '*' || c == '/') {
        e += c;
        ++i;
      }
    }
    if (i >= len) return BuildFault::None;
    ++k;
  }
}

// Evaluates; false when the formula is rejected or evaluation fails.
bool Evaluate(TCalcExpress& calc, const std::string& expr, int& result) {
  calc.SetFormula(expr);
  if (!calc.Valid()) return false;
  long double value;
  try {
    value = calc.Evaluate();
  } catch (const std::exception&) {
    return false;
  }
  if (!std::isfinite(value)) return false;
  result = RoundHalfEven(value);
  return true;
}

// One additional-task line. False: fatal syntax error (message shown).
bool AdditionalTasks(const std::string& row, int r, bool NegativErlaubt, const std::string& file,
                     TCalcExpress& calc, TaskList& out) {
  auto& dialogs = platform::dialogs();
  size_t i = 1;
  const std::string countText = ZahlLesen(row, i);
  if (countText.empty() || i >= row.size() || row[i] != ' ') {
    dialogs.Error(RowPrefix(r, file) +
                  W("Eine Zeile für z.B. 5 Zusatzaufgaben muss mit \"#5  [\" beginnen!"));
    return true;
  }
  const int n = StrToInt(countText);
  std::string tpl;
  for (size_t p = i + 1; p < row.size(); ++p)
    if (row[p] != ' ') tpl += row[p];
  std::string expr;
  for (int task = 0; task < n; ++task) {
    // A count beyond the room left ends the list at 100 tasks.
    if (out.AufgabenAnzahl() >= taskfile::kMaxTasks) break;
    int j = 0;
    bool failed = false;
    do {
      int k = 1;
      switch (BuildExpression(tpl, expr, k)) {
        case BuildFault::None:
          break;
        case BuildFault::Range:
          dialogs.Error(RowPrefix(r, file) + "Syntaxfehler bei der " + std::to_string(k) +
                        W(". Zufallszahl! (Muss z.B. heißen: [1..10])"));
          return false;
        case BuildFault::Division:
          dialogs.Error(RowPrefix(r, file) +
                        W("Syntaxfehler bei einer Division! (Muss z.B. heißen: /[1..10]=[3..9])"));
          return false;
      }
      if (!expr.empty()) {
        if (!Evaluate(calc, expr, out.Rechenergebnis)) {
          failed = true;
          break;
        }
      } else {
        out.Rechenergebnis = 0;
      }
      ++j;
    } while (!(j == kMaxAttempts || out.Rechenergebnis >= 0 || NegativErlaubt));
    if (!failed && j == kMaxAttempts && out.Rechenergebnis < 0)
      dialogs.Notice("Aufgabendatei-Zeile " + std::to_string(r) + ":" + kLineBreak +
                     W("Auch nach 1000 Versuchen keine positive Lösung gefunden!"));
    if (!expr.empty()) {
      out.Aufgaben.push_back(expr);
      out.Zeilen.push_back(r);
    }
  }
  return true;
}

void FillHeaders(TaskList& out) {
  out.Spaltenkoepfe = resultsfile::InitialHeaderRow();
  // Only real tasks get a column header: a skipped row leaves nothing behind.
  for (size_t j = 0; j < out.Zeilen.size(); ++j)
    out.Spaltenkoepfe[resultsfile::kFirstTaskCol + j] = std::to_string(out.Zeilen[j]);
}

}  // namespace

int RoundHalfEven(long double v) {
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

bool BuildTaskList(const std::vector<std::string>& rows, bool Rechenaufgaben, bool NegativErlaubt,
                   const std::string& AufgabenDateiName, TCalcExpress& calc, TaskList& out) {
  out.Aufgaben.clear();
  out.Zeilen.clear();
  bool ok = true;
  try {
    for (size_t idx = 0; idx < rows.size(); ++idx) {
      const int r = static_cast<int>(idx) + 1;
      if (out.AufgabenAnzahl() >= taskfile::kMaxTasks) break;
      std::string row = rows[idx];
      for (char& c : row)
        if (c == ':') c = '/';
      if (Rechenaufgaben && !row.empty() && row[0] == '#') {
        if (!AdditionalTasks(row, r, NegativErlaubt, AufgabenDateiName, calc, out)) {
          ok = false;
          break;
        }
        continue;
      }
      if (row.empty() || row == " ") continue;
      out.Aufgaben.push_back(row);
      out.Zeilen.push_back(r);
    }
  } catch (const std::exception& e) {
    // A count or bound that is no integer: the conversion's own text.
    platform::dialogs().General(e.what());
    ok = false;
  }
  FillHeaders(out);
  return ok;
}

bool CheckTaskFileExists(const std::string& AufgabenDateiName) {
  if (FileExists(AufgabenDateiName)) return true;
  platform::dialogs().Error("Fataler Fehler: Aufgaben-Datei \"" + AufgabenDateiName + "\" nicht gefunden!");
  return false;
}

bool LoadTaskList(const std::string& AufgabenDateiName, TCryptStringGrid& StringGridAufgaben,
                  TCalcExpress& calc, TaskList& out) {
  auto& grid = StringGridAufgaben;
  TaskFileFlags flags;
  std::vector<std::string> rows;
  try {
    taskfile::ConfigureGrid(grid);
    grid.Filename = AufgabenDateiName;
    grid.LoadFromFile();
    if (!taskfile::HasHeader(grid)) {
      platform::dialogs().Error("Fehler: Falsches Format der Datei \"" + grid.Filename + "\"!");
      return false;
    }
    flags.Zufallsreihenfolge = StrToInt(grid.Cell(0, taskfile::kRowOrder)) == 1;
    flags.Rechenaufgaben = StrToInt(grid.Cell(0, taskfile::kRowType)) == 0;
    flags.NegativErlaubt = StrToInt(grid.Cell(0, taskfile::kRowPositive)) == 0;
    flags.GrossKleinBeachten = StrToInt(grid.Cell(0, taskfile::kRowIgnoreCase)) == 0;
    const int last = taskfile::LastTaskRow(grid);
    for (int r = taskfile::kFirstTaskRow; r <= last; ++r) rows.push_back(grid.Cell(0, r));
  } catch (const std::exception& e) {
    platform::dialogs().General(e.what());
    return false;
  }
  out.flags = flags;
  return BuildTaskList(rows, flags.Rechenaufgaben, flags.NegativErlaubt, AufgabenDateiName, calc, out);
}

}  // namespace lq
