/*
 * Exports the results grid as an .xlsx workbook or as semicolon-separated text. Both exports first
 * choose rows and columns with ExportUmfang: the header row, the non-empty rows in the given
 * order, and columns through kColPunkte or the last column with content beyond it. The workbook is
 * built by libxlsxwriter, loaded at run time on first use, inside a private temporary folder, with
 * a results sheet and an evaluation sheet. Its bytes then go to the target through
 * WriteFileAtomically, as the CSV text does. Library and draft failures become EInOutError.
 */
#include "teacher/TabellenExport.h"

#include <dlfcn.h>
#include <stdlib.h>
#include <unistd.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <filesystem>
#include <type_traits>

#include "common/CryptStringGrid.h"
#include "common/Errors.h"
#include "common/FileLayouts.h"
#include "common/SafeFile.h"
#include "common/Text.h"

namespace lq {
namespace {

namespace rf = resultsfile;

// libxlsxwriter brings OpenSSL's libcrypto along, whose loading alone was a
// good part of the teacher program's start; it is loaded with the first
// .xlsx export instead of at start.
#define LQ_XLSX_FUNKTIONEN(X)                                                                             \
  X(workbook_new_opt) X(workbook_close) X(workbook_add_format) X(workbook_add_worksheet) X(format_set_bold) \
  X(format_set_num_format) X(format_set_pattern) X(format_set_bg_color) X(worksheet_write_string)           \
  X(worksheet_write_number) X(worksheet_set_column) X(worksheet_freeze_panes)

// One function pointer per name in LQ_XLSX_FUNKTIONEN, typed from the library's own declaration,
// null until Laden fills it.
struct XlsxBibliothek {
#define LQ_FELD(f) decltype(&::f) f = nullptr;
  LQ_XLSX_FUNKTIONEN(LQ_FELD)
#undef LQ_FELD
};

// Binds all symbols at once and keeps them out of the global namespace; null when the library or
// any listed function is missing.
const XlsxBibliothek* Laden() {
  void* h = dlopen(LQ_XLSXWRITER_SONAME, RTLD_NOW | RTLD_LOCAL);
  if (!h) return nullptr;
  static XlsxBibliothek b;
  bool ok = true;
  // Casts each symbol to the field's own pointer type; ok stays true only while every lookup found
  // something.
  const auto hole = [&](auto& f, const char* name) {
    f = reinterpret_cast<std::remove_reference_t<decltype(f)>>(dlsym(h, name));
    ok = ok && f;
  };
#define LQ_HOLE(f) hole(b.f, #f);
  LQ_XLSX_FUNKTIONEN(LQ_HOLE)
#undef LQ_HOLE
  return ok ? &b : nullptr;
}

// The loaded library; EInOutError when it is missing.
const XlsxBibliothek& Xl() {
  // A static local: loading is tried once, on the first call, and not retried; after a failed load
  // every call throws.
  static const XlsxBibliothek* b = Laden();
  if (!b)
    throw EInOutError("Die Bibliothek " LQ_XLSXWRITER_SONAME
                      " (Paket libxlsxwriter4) fehlt, darum kann keine .xlsx-Datei geschrieben werden.");
  return *b;
}

// Header row and name column are text; elsewhere a whole number is a number.
bool AlsZahl(const TCryptStringGrid& g, int col, int row, long long& wert) {
  // The header row and name column stay text even when they look like numbers.
  return row != rf::kHeaderRow && col != rf::kColName && ZahlAusZelle(g.Cell(col, row), wert);
}

// Counts code points by skipping UTF-8 continuation bytes (10xxxxxx): "Schüler" has 8 bytes and 7
// characters.
size_t Zeichen(const std::string& utf8) {
  size_t n = 0;
  for (unsigned char c : utf8)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

// A private folder for libxlsxwriter's output and its scratch files; the
// finished workbook is then saved through the same safe path as every
// other file, so the target is replaced in one step.
class Arbeitsordner {
 public:
  // Falls back to /tmp when no temporary folder is known; if mkdtemp fails the path stays empty,
  // which WriteXlsx turns into an error.
  Arbeitsordner() {
    std::error_code ec;
    std::string base = std::filesystem::temp_directory_path(ec).string();
    if (ec || base.empty()) base = "/tmp";
    std::string muster = base + "/lq-xlsx-XXXXXX";
    if (::mkdtemp(muster.data())) pfad_ = muster;
  }
  ~Arbeitsordner() {
    std::error_code ec;
    if (!pfad_.empty()) std::filesystem::remove_all(pfad_, ec);
  }
  const std::string& Pfad() const { return pfad_; }

 private:
  std::string pfad_;
};

// Owns a workbook until it is closed (closing also frees it).
class Mappe {
 public:
  // tmpdir keeps the library's scratch files in the private folder; wb_ stays null if the workbook
  // cannot be created.
  Mappe(const std::string& datei, const std::string& tmpdir) {
    lxw_workbook_options opt{};
    opt.constant_memory = LXW_FALSE;
    opt.tmpdir = const_cast<char*>(tmpdir.c_str());
    wb_ = Xl().workbook_new_opt(datei.c_str(), &opt);
  }
  // Closes a workbook that Schliessen did not close, for example after an exception while writing.
  ~Mappe() {
    if (wb_) Xl().workbook_close(wb_);
  }
  lxw_workbook* wb() const { return wb_; }
  // workbook_close is where the file gets written, so its result decides whether the draft is
  // usable; clearing wb_ keeps the destructor from closing twice.
  bool Schliessen() {
    const lxw_error e = Xl().workbook_close(wb_);
    wb_ = nullptr;
    return e == LXW_NO_ERROR;
  }

 private:
  lxw_workbook* wb_ = nullptr;
};

struct Formate {
  lxw_format* fett;
  lxw_format* eineStelle;
  lxw_format* prozent;
  lxw_format* schwer;
  lxw_format* schwerZahl;
  lxw_format* schwerEineStelle;
  lxw_format* schwerProzent;
};

Formate FormateAnlegen(lxw_workbook* wb) {
  auto neu = [wb](bool fett, const char* zahl, bool schwer) {
    lxw_format* f = Xl().workbook_add_format(wb);
    if (fett) Xl().format_set_bold(f);
    if (zahl) Xl().format_set_num_format(f, zahl);
    if (schwer) {
      Xl().format_set_pattern(f, LXW_PATTERN_SOLID);
      Xl().format_set_bg_color(f, 0xFFD8A8);  // warning orange, light enough to print
    }
    return f;
  };
  // The order of the seven calls must match Formate's field order, since the struct is filled by
  // aggregate initialization.
  return {neu(true, nullptr, false), neu(false, "0.0", false), neu(false, "0%", false), neu(false, nullptr, true),
          neu(false, "0", true),     neu(false, "0.0", true),  neu(false, "0%", true)};
}

// A cell holds at most 32767 characters; a longer text (only a damaged
// file has one) is cut rather than failing the whole export.
std::string ZellText(const std::string& cp1252) {
  constexpr size_t kMax = 32767;
  std::string t = Cp1252ToUtf8(cp1252);
  // Steps back from the cut to the start of a UTF-8 sequence so no character is split; t[kMax]
  // exists because the text is longer.
  if (t.size() > kMax) {
    size_t n = kMax;
    while (n > 0 && (static_cast<unsigned char>(t[n]) & 0xC0) == 0x80) --n;
    t.resize(n);
  }
  return t;
}

class Schreiber {
 public:
  explicit Schreiber(lxw_worksheet* ws) : ws_(ws) {}
  // An empty text without a format leaves the cell blank; with a format an empty string is written
  // so the cell still gets its fill.
  void Text(int row, int col, const std::string& cp1252, lxw_format* f = nullptr) {
    if (cp1252.empty() && !f) return;
    Pruefe(Xl().worksheet_write_string(ws_, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(col),
                                  ZellText(cp1252).c_str(), f));
  }
  void Zahl(int row, int col, double v, lxw_format* f = nullptr) {
    Pruefe(Xl().worksheet_write_number(ws_, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(col), v, f));
  }
  bool ok() const { return ok_; }

 private:
  // ok_ stays false after the first failed write, so one check at the end covers all cells.
  void Pruefe(lxw_error e) { ok_ = ok_ && e == LXW_NO_ERROR; }
  lxw_worksheet* ws_;
  bool ok_ = true;
};

// Sheet row i holds grid row b.zeilen[i], so skipped empty rows leave no gaps.
bool ErgebnisseSchreiben(lxw_workbook* wb, const Formate& fm, const TCryptStringGrid& g, const ExportBereich& b) {
  lxw_worksheet* ws = Xl().workbook_add_worksheet(wb, "Ergebnisse");
  if (!ws) return false;
  Schreiber s(ws);
  std::vector<size_t> breite(static_cast<size_t>(b.spalten), 0);
  for (size_t i = 0; i < b.zeilen.size(); ++i) {
    const int r = b.zeilen[i];
    for (int c = 0; c < b.spalten; ++c) {
      long long wert = 0;
      const std::string& zelle = g.Cell(c, r);
      if (AlsZahl(g, c, r, wert)) {
        s.Zahl(static_cast<int>(i), c, static_cast<double>(wert));
        breite[c] = std::max(breite[c], std::to_string(wert).size());
      } else {
        s.Text(static_cast<int>(i), c, zelle, r == rf::kHeaderRow ? fm.fett : nullptr);
        breite[c] = std::max(breite[c], Zeichen(Cp1252ToUtf8(zelle)));
      }
    }
  }
  for (int c = 0; c < b.spalten; ++c) {
    // Two characters of margin, clamped to 12..40 for the name column and 4..40 elsewhere: a
    // longest value of 3 digits gives 5, a 4-character longest name gives 12.
    const double w = std::clamp<double>(static_cast<double>(breite[c]) + 2, c == rf::kColName ? 12 : 4, 40);
    if (Xl().worksheet_set_column(ws, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c), w, nullptr) != LXW_NO_ERROR)
      return false;
  }
  Xl().worksheet_freeze_panes(ws, 1, 1);
  return s.ok();
}

bool AuswertungSchreiben(lxw_workbook* wb, const Formate& fm, const Auswertung& a) {
  lxw_worksheet* ws = Xl().workbook_add_worksheet(wb, "Auswertung");
  if (!ws) return false;
  Schreiber s(ws);
  // Only the header row of AufgabenTabelle is used; its third entry sets the starting width of the
  // task text column.
  const auto kopf = AufgabenTabelle(a)[0];
  for (size_t c = 0; c < kopf.size(); ++c) s.Text(0, static_cast<int>(c), kopf[c], fm.fett);
  size_t textBreite = Zeichen(kopf[2]);
  int r = 1;
  for (const auto& t : a.aufgaben) {
    const bool x = t.schwer;
    s.Zahl(r, 0, t.nummer, x ? fm.schwerZahl : nullptr);
    // A task with zeile 0 gets an empty cell, still written with the fill when the task is schwer.
    if (t.zeile) s.Zahl(r, 1, t.zeile, x ? fm.schwerZahl : nullptr);
    else s.Text(r, 1, "", x ? fm.schwer : nullptr);
    s.Text(r, 2, t.text, x ? fm.schwer : nullptr);
    s.Zahl(r, 3, t.mitPunkten, x ? fm.schwerZahl : nullptr);
    s.Zahl(r, 4, t.bearbeitet, x ? fm.schwerZahl : nullptr);
    // Average and share are written only when someone worked on the task; otherwise both cells
    // show "-".
    if (t.bearbeitet > 0) {
      s.Zahl(r, 5, t.durchschnitt, x ? fm.schwerEineStelle : fm.eineStelle);
      s.Zahl(r, 6, t.anteilMaximum, x ? fm.schwerProzent : fm.prozent);
    } else {
      s.Text(r, 5, "-");
      s.Text(r, 6, "-");
    }
    s.Text(r, 7, x ? "ja" : "", x ? fm.schwer : nullptr);
    textBreite = std::max(textBreite, Zeichen(Cp1252ToUtf8(t.text)));
    ++r;
  }

  // Class figures and the distribution below the task table, labels in the
  // wide task column.
  r += 1;
  s.Text(r++, 2, "Klasse", fm.fett);
  // With no pupil result the averages and extremes show "-"; the two counts are always shown.
  const bool daten = a.schuelerMitErgebnis > 0;
  const struct {
    const char* text;
    double wert;
    bool zeigen;
    lxw_format* format;
  } klasse[] = {
      {"Schüler mit Ergebnis", static_cast<double>(a.schuelerMitErgebnis), true, nullptr},
      {"Schüler ohne Ergebnis", static_cast<double>(a.schuelerOhneErgebnis), true, nullptr},
      {"Durchschnitt Gesamtpunkte", a.durchschnittGesamtpunkte, daten, fm.eineStelle},
      {"Niedrigste Gesamtpunkte", static_cast<double>(a.niedrigsteGesamtpunkte), daten, nullptr},
      {"Höchste Gesamtpunkte", static_cast<double>(a.hoechsteGesamtpunkte), daten, nullptr},
      {"Durchschnitt auf Anhieb richtig", a.durchschnittAufAnhieb, daten, fm.eineStelle},
      {"Punkte je Aufgabe für 100 %", static_cast<double>(a.maxPunkteProAufgabe), a.maxPunkteProAufgabe > 0,
       nullptr},
  };
  for (const auto& k : klasse) {
    s.Text(r, 2, W(k.text));
    if (k.zeigen) s.Zahl(r, 3, k.wert, k.format);
    else s.Text(r, 3, "-");
    ++r;
  }
  if (!a.verteilung.empty()) {
    r += 1;
    s.Text(r, 2, "Verteilung der Gesamtpunkte", fm.fett);
    s.Text(r++, 3, W("Schüler"), fm.fett);
    for (const auto& b : a.verteilung) {
      s.Text(r, 2, BereichText(b));
      s.Zahl(r++, 3, b.anzahl);
    }
  }

  // Fixed widths for the eight columns, except the task text column: its longest text plus two,
  // clamped to 28..60.
  const double breiten[] = {5, 7, std::clamp<double>(static_cast<double>(textBreite) + 2, 28, 60), 12, 11, 13, 18, 8};
  for (int c = 0; c < 8; ++c)
    if (Xl().worksheet_set_column(ws, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c), breiten[c], nullptr) !=
        LXW_NO_ERROR)
      return false;
  Xl().worksheet_freeze_panes(ws, 1, 0);
  return s.ok();
}

// Would a spreadsheet take this text for a formula?
bool SiehtAusWieFormel(const std::string& t) {
  if (t.empty()) return false;
  const char c = t[0];
  // A lone "-" stays text; "-5" or "-x" count as formula starts.
  return c == '=' || c == '+' || c == '@' || c == '\t' || c == '\r' || (c == '-' && t.size() > 1);
}

// The quote mark goes in before quoting; double quotes enclose a field only when it holds ";", a
// double quote or a line break, with inner double quotes doubled: a"b;c becomes "a""b;c".
std::string CsvFeld(std::string t) {
  if (SiehtAusWieFormel(t)) t = "'" + t;
  if (t.find_first_of(";\"\r\n") == std::string::npos) return t;
  std::string q = "\"";
  for (char c : t) {
    if (c == '"') q += '"';
    q += c;
  }
  return q + "\"";
}

}  // namespace

// Rows follow folge, or grid order when folge is empty; each is taken once and only when some cell
// is non-empty.
ExportBereich ExportUmfang(const TCryptStringGrid& g, const Zeilenfolge& folge) {
  ExportBereich b;
  b.zeilen.push_back(rf::kHeaderRow);
  std::vector<bool> gesehen(static_cast<size_t>(std::max(g.RowCount(), 1)), false);
  auto nimm = [&](int r) {
    // Rows at or above the header, outside the grid or already taken are dropped, so duplicates
    // and stale indexes in folge are ignored.
    if (r <= rf::kHeaderRow || r >= g.RowCount() || gesehen[static_cast<size_t>(r)]) return;
    gesehen[static_cast<size_t>(r)] = true;
    for (int c = 0; c < g.ColCount(); ++c)
      if (!g.Cell(c, r).empty()) {
        b.zeilen.push_back(r);
        return;
      }
  };
  if (folge.empty())
    for (int r = 1; r < g.RowCount(); ++r) nimm(r);
  else
    for (int r : folge) nimm(r);
  // Any chosen row with content beyond the current last column widens the range to that column.
  int letzte = std::min(rf::kColPunkte, g.ColCount() - 1);
  for (int r : b.zeilen)
    for (int c = g.ColCount() - 1; c > letzte; --c)
      if (!g.Cell(c, r).empty()) {
        letzte = c;
        break;
      }
  b.spalten = letzte + 1;
  return b;
}

bool WriteXlsx(const TCryptStringGrid& grid, const std::string& fileName, const Zeilenfolge& folge,
               const Auswertung& auswertung) {
  const ExportBereich bereich = ExportUmfang(grid, folge);
  // Declared before the workbook so the folder outlives it and goes only after the draft was read.
  Arbeitsordner ordner;
  if (ordner.Pfad().empty()) throw EInOutError(MsgCannotCreate(fileName));
  const std::string entwurf = ordner.Pfad() + "/mappe.xlsx";
  bool ok = false;
  {
    Mappe mappe(entwurf, ordner.Pfad());
    if (mappe.wb()) {
      const Formate fm = FormateAnlegen(mappe.wb());
      ok = ErgebnisseSchreiben(mappe.wb(), fm, grid, bereich) && AuswertungSchreiben(mappe.wb(), fm, auswertung);
      // Schliessen is evaluated first, so the workbook is closed even when a sheet failed.
      ok = mappe.Schliessen() && ok;
    }
  }
  const auto bytes = ok ? ReadWholeFile(entwurf) : std::nullopt;
  // A failed write, a missing draft or an empty one all give the same cannot-create error before
  // the target is written.
  if (!bytes || bytes->empty()) throw EInOutError(MsgCannotCreate(fileName));
  WriteFileAtomically(fileName, *bytes);
  return true;
}

bool WriteXlsx(const TCryptStringGrid& grid, const std::string& fileName, const Zeilenfolge& folge) {
  // Computes the evaluation from the grid itself when the caller supplies none.
  return WriteXlsx(grid, fileName, folge, Auswerten(grid));
}

std::string BuildCsv(const TCryptStringGrid& g, const Zeilenfolge& folge) {
  const ExportBereich b = ExportUmfang(g, folge);
  std::string out = "\xEF\xBB\xBF";
  for (int r : b.zeilen) {
    for (int c = 0; c < b.spalten; ++c) {
      if (c) out += ';';
      long long wert = 0;
      // Numbers go out as plain digits; other cells are escaped, then converted with Cp1252ToUtf8.
      if (AlsZahl(g, c, r, wert)) out += std::to_string(wert);
      else out += Cp1252ToUtf8(CsvFeld(g.Cell(c, r)));
    }
    // Every row, the last included, ends in CR LF.
    out += "\r\n";
  }
  return out;
}

bool WriteCsv(const TCryptStringGrid& grid, const std::string& fileName, const Zeilenfolge& folge) {
  WriteFileAtomically(fileName, BuildCsv(grid, folge));
  return true;
}

}  // namespace lq
