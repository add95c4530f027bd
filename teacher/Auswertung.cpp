/*
 * Evaluates a results grid. Task columns are read from the header row and matched to task-file
 * rows to give them labels, points are summed per task and per student, the hardest tasks are
 * marked, and the total points are spread over at most 10 ranges. The table functions turn an
 * `Auswertung` into rows of Windows-1252 text, and `AuswertungAlsText` converts these to UTF-8
 * before it measures and lays out columns. Any cell that `ZahlAusZelle` cannot read is skipped and
 * counted nowhere.
 */
#include "teacher/Auswertung.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <map>

#include "common/CryptStringGrid.h"
#include "common/FileLayouts.h"
#include "common/Text.h"

namespace lq {
namespace {

namespace rf = resultsfile;
namespace tf = taskfile;

// Strips spaces only, not tabs. A string of nothing but spaces gives "".
std::string Trim(const std::string& s) {
  const auto a = s.find_first_not_of(' ');
  if (a == std::string::npos) return "";
  const auto b = s.find_last_not_of(' ');
  return s.substr(a, b - a + 1);
}

bool IstTextListe(const TCryptStringGrid& aufgaben) { return Trim(aufgaben.Cell(0, tf::kRowType)) == "1"; }

// How many task columns row `zeile` of the task file gives, read as the
// student program reads it; -1 for an additional-task line whose count is
// unreadable (such a line gives no task).
int AufgabenDerZeile(const std::string& zeile, bool textListe) {
  // An empty row or a single space gives no task. In a text list, or for a row not starting with
  // '#', every row gives exactly one. Example: "#3 12+4" reads digits up to the space at index 2,
  // so n = 3 and the row gives 3 columns. "#3x", "#-2 a" and "# a" give 0. A large count is capped
  // at `kMaxTasks`.
  if (zeile.empty() || zeile == " ") return 0;
  if (textListe || zeile[0] != '#') return 1;
  size_t p = 1;
  while (p < zeile.size() && std::string("0123456789-").find(zeile[p]) != std::string::npos) ++p;
  long long n = 0;
  if (p == 1 || p >= zeile.size() || zeile[p] != ' ' || !ZahlAusZelle(zeile.substr(1, p - 1), n)) return 0;
  return n < 1 ? 0 : static_cast<int>(std::min<long long>(n, tf::kMaxTasks));
}

// The header the student program would write for this task file: one
// task-file row per task column, at most 100.
std::vector<int> ErwarteteKoepfe(const TCryptStringGrid& aufgaben) {
  const bool text = IstTextListe(aufgaben);
  std::vector<int> koepfe;
  for (int r = tf::kFirstTaskRow; r <= tf::kLastTaskRow; ++r) {
    if (static_cast<int>(koepfe.size()) >= tf::kMaxTasks) break;
    const int n = AufgabenDerZeile(aufgaben.Cell(0, r), text);
    for (int i = 0; i < n && static_cast<int>(koepfe.size()) < tf::kMaxTasks; ++i) koepfe.push_back(r);
  }
  return koepfe;
}

// Rounds down to a multiple of w, toward negative infinity. Example: (7, 5) gives 5, and (-7, 5)
// gives -((7+4)/5)*5 = -10.
long long AbrundenAuf(long long v, long long w) { return v >= 0 ? v / w * w : -((-v + w - 1) / w) * w; }

// Smallest width of the form 1, 2, 5, 10, 20, 50, ... whose ranges, starting
// at a multiple of the width, cover unten..oben in at most `hoechstens`.
long long Breite(long long unten, long long oben, int hoechstens) {
  for (long long stufe = 1;; stufe *= 10)
    for (int f : {1, 2, 5}) {
      const long long w = stufe * f;
      if ((oben - AbrundenAuf(unten, w)) / w + 1 <= hoechstens) return w;
    }
}

// Only tasks someone worked on take part, and `mittel` is the plain mean of their averages. Every
// task at or below the k-th lowest average is marked, so ties can mark more than k tasks, but only
// when it lies strictly below the mean. If all averages are equal, nothing is marked.
void SchwersteMarkieren(std::vector<AufgabenAuswertung>& aufgaben) {
  std::vector<AufgabenAuswertung*> bearbeitete;
  double mittel = 0;
  for (auto& a : aufgaben)
    if (a.bearbeitet > 0) {
      bearbeitete.push_back(&a);
      mittel += a.durchschnitt;
    }
  if (bearbeitete.empty()) return;
  mittel /= static_cast<double>(bearbeitete.size());
  std::stable_sort(bearbeitete.begin(), bearbeitete.end(),
                   [](const auto* x, const auto* y) { return x->durchschnitt < y->durchschnitt; });
  // The lowest fifth, rounded: 1..7 tasks give 1, 8..12 give 2, ...
  const size_t k = std::max<size_t>(1, (bearbeitete.size() + 2) / 5);
  const double grenze = bearbeitete[k - 1]->durchschnitt;
  constexpr double eps = 1e-9;
  for (auto* a : bearbeitete) a->schwer = a->durchschnitt <= grenze + eps && a->durchschnitt < mittel - eps;
}

void VerteilungBilden(Auswertung& a, const std::vector<long long>& summen, int maxProAufgabe) {
  if (summen.empty()) return;
  long long oben = a.hoechsteGesamtpunkte;
  // The scale reaches at least the full score possible (points per task times number of tasks),
  // not only the best result. The lower end is 0 or the lowest negative total.
  if (maxProAufgabe > 0)
    oben = std::max<long long>(oben, static_cast<long long>(maxProAufgabe) * static_cast<long long>(a.aufgaben.size()));
  const long long unten = std::min<long long>(0, a.niedrigsteGesamtpunkte);
  const long long w = Breite(unten, oben, 10);
  const long long start = AbrundenAuf(unten, w);
  // Example: unten 0 and oben 37 give width 5, start 0 and 8 ranges: 0–4 up to 35–37. The last
  // range is cut at `oben`. Every sum lies between `unten` and `oben`, so its index falls inside
  // the ranges.
  const long long anzahl = (oben - start) / w + 1;
  for (long long i = 0; i < anzahl; ++i) {
    PunkteBereich b;
    b.von = static_cast<int>(start + i * w);
    b.bis = static_cast<int>(std::min<long long>(start + i * w + w - 1, oben));
    a.verteilung.push_back(b);
  }
  for (long long s : summen) ++a.verteilung[static_cast<size_t>((s - start) / w)].anzahl;
}

std::string Zahl(long long v) { return std::to_string(v); }

}  // namespace

// Accepts an optional leading '-' followed only by digits. "", "-", "+5", " 5" and values above
// `INT_MAX` fail, and on failure `wert` is left untouched.
bool ZahlAusZelle(const std::string& zelle, long long& wert) {
  size_t p = zelle.size() > 0 && zelle[0] == '-' ? 1 : 0;
  if (p == zelle.size()) return false;
  long long v = 0;
  for (size_t i = p; i < zelle.size(); ++i) {
    const char c = zelle[i];
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
    if (v > INT_MAX) return false;  // a damaged cell, not points
  }
  wert = p ? -v : v;
  return true;
}

std::string AufgabenText(const TCryptStringGrid& aufgabenDatei, int zeile) {
  // Rows outside the task rows, and rows that give no task, have no text.
  if (zeile < tf::kFirstTaskRow || zeile > tf::kLastTaskRow) return "";
  const std::string z = aufgabenDatei.Cell(0, zeile);
  const bool text = IstTextListe(aufgabenDatei);
  if (AufgabenDerZeile(z, text) == 0) return "";
  if (text) {
    // In a text list the label is the part before the first '=', or the whole trimmed row when
    // that part is empty. For a "#n " row it is the part after the first space.
    const auto gleich = z.find('=');
    const std::string frage = Trim(z.substr(0, gleich));
    return frage.empty() ? Trim(z) : frage;
  }
  if (z[0] == '#') return Trim(z.substr(z.find(' ') + 1));
  return Trim(z);
}

Auswertung Auswerten(const TCryptStringGrid& g, const AuswertungsVorgaben& vorgaben) {
  Auswertung a;
  for (int c = rf::kFirstTaskCol; c < g.ColCount(); ++c) {
    const std::string& kopf = g.Cell(c, rf::kHeaderRow);
    // Columns with an empty header are skipped, so `nummer` counts only real task columns. `zeile`
    // stays 0 unless the header is a number in the task-row range.
    if (kopf.empty()) continue;
    AufgabenAuswertung t;
    t.spalte = c;
    t.nummer = static_cast<int>(a.aufgaben.size()) + 1;
    t.kopf = kopf;
    long long z = 0;
    if (ZahlAusZelle(kopf, z) && z >= tf::kFirstTaskRow && z <= tf::kLastTaskRow) t.zeile = static_cast<int>(z);
    a.aufgaben.push_back(std::move(t));
  }

  // Labels: a row's text counts when the task file still gives that row as
  // many task columns as the header shows.
  std::map<int, int> spaltenJeZeile;
  for (const auto& t : a.aufgaben)
    if (t.zeile) ++spaltenJeZeile[t.zeile];
  std::map<int, int> erwartetJeZeile;
  if (vorgaben.aufgabenDatei) {
    const auto erwartet = ErwarteteKoepfe(*vorgaben.aufgabenDatei);
    for (int r : erwartet) ++erwartetJeZeile[r];
    // True only when the task file now gives exactly the same sequence of rows as the header
    // shows.
    a.aufgabenDateiPasst = erwartet.size() == a.aufgaben.size();
    for (size_t i = 0; a.aufgabenDateiPasst && i < erwartet.size(); ++i)
      a.aufgabenDateiPasst = erwartet[i] == a.aufgaben[i].zeile;
  }
  for (auto& t : a.aufgaben) {
    // Example: the header names row 4 twice, but the task file now gives row 4 three columns. The
    // row's text no longer fits, so the tasks are labelled "Zeile 4".
    if (vorgaben.aufgabenDatei && t.zeile && erwartetJeZeile[t.zeile] == spaltenJeZeile[t.zeile])
      t.text = AufgabenText(*vorgaben.aufgabenDatei, t.zeile);
    t.textAusAufgabenDatei = !t.text.empty();
    if (t.text.empty()) t.text = t.zeile ? "Zeile " + Zahl(t.zeile) : t.kopf;
  }

  std::vector<long long> summen;
  long long aufAnhieb = 0;
  int mitAufAnhieb = 0;
  int hoechsteAufgabe = 0;
  // Only rows up to `kLastStudentRow` are read, and rows without a name are skipped.
  for (int r = rf::kFirstStudentRow; r < g.RowCount() && r <= rf::kLastStudentRow; ++r) {
    if (g.Cell(rf::kColName, r).empty()) continue;
    long long summe = 0;
    // A named student whose total cannot be read is counted as without result and adds nothing to
    // any task.
    if (!ZahlAusZelle(g.Cell(rf::kColPunkte, r), summe)) {
      ++a.schuelerOhneErgebnis;
      continue;
    }
    summen.push_back(summe);
    long long ar = 0;
    if (ZahlAusZelle(g.Cell(rf::kColAufAnhieb, r), ar)) {
      aufAnhieb += ar;
      ++mitAufAnhieb;
    }
    for (auto& t : a.aufgaben) {
      long long p = 0;
      if (!ZahlAusZelle(g.Cell(t.spalte, r), p)) continue;
      // The first readable value sets the highest value even when it is negative.
      if (t.bearbeitet == 0 || p > t.hoechstwert) t.hoechstwert = static_cast<int>(p);
      ++t.bearbeitet;
      if (p > 0) ++t.mitPunkten;
      t.summe += p;
      hoechsteAufgabe = std::max(hoechsteAufgabe, static_cast<int>(p));
    }
  }

  a.schuelerMitErgebnis = static_cast<int>(summen.size());
  if (!summen.empty()) {
    long long gesamt = 0;
    for (long long s : summen) gesamt += s;
    a.durchschnittGesamtpunkte = static_cast<double>(gesamt) / static_cast<double>(summen.size());
    a.niedrigsteGesamtpunkte = static_cast<int>(*std::min_element(summen.begin(), summen.end()));
    a.hoechsteGesamtpunkte = static_cast<int>(*std::max_element(summen.begin(), summen.end()));
  }
  if (mitAufAnhieb) a.durchschnittAufAnhieb = static_cast<double>(aufAnhieb) / mitAufAnhieb;

  // Raised to the best single task score seen, so a task average can never give a share above 1.
  // Negative averages are clamped to 0.
  a.maxPunkteProAufgabe = std::max(vorgaben.maxPunkteProAufgabe, hoechsteAufgabe);
  for (auto& t : a.aufgaben) {
    if (t.bearbeitet) t.durchschnitt = static_cast<double>(t.summe) / t.bearbeitet;
    if (a.maxPunkteProAufgabe > 0) t.anteilMaximum = std::max(0.0, t.durchschnitt / a.maxPunkteProAufgabe);
  }
  SchwersteMarkieren(a.aufgaben);
  // Passes the given points per task, not the raised value, so the scale grows only when the
  // caller gives a maximum.
  VerteilungBilden(a, summen, vorgaben.maxPunkteProAufgabe);
  return a;
}

// One decimal with a comma. A small negative value such as -0.04 would print as "-0.0" and is
// shown as "0,0".
std::string Komma1(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.1f", v);
  std::string s = buf;
  if (s == "-0.0") s = "0.0";
  std::replace(s.begin(), s.end(), '.', ',');
  return s;
}

// Rounded to whole percent: 0.125 gives 13 %.
std::string Prozent(double anteil) { return std::to_string(std::lround(anteil * 100)) + " %"; }

std::string BereichText(const PunkteBereich& b) {
  if (b.von == b.bis) return Zahl(b.von);
  // The two ends are joined by a Windows-1252 separator byte, which is converted together with the
  // rest of the text.
  return Zahl(b.von) + "\x96" + Zahl(b.bis);
}

// Tasks nobody worked on show "-" for average and share, not 0.
std::vector<std::vector<std::string>> AufgabenTabelle(const Auswertung& a) {
  std::vector<std::vector<std::string>> rows;
  rows.push_back({"Nr.", "Zeile", "Aufgabe", "mit Punkten", "bearbeitet", "Durchschnitt", "Anteil am Maximum",
                  "schwer"});
  for (const auto& t : a.aufgaben) {
    const bool daten = t.bearbeitet > 0;
    rows.push_back({Zahl(t.nummer), t.zeile ? Zahl(t.zeile) : "", t.text, Zahl(t.mitPunkten), Zahl(t.bearbeitet),
                    daten ? Komma1(t.durchschnitt) : "-", daten ? Prozent(t.anteilMaximum) : "-",
                    t.schwer ? "ja" : ""});
  }
  return rows;
}

std::vector<std::vector<std::string>> KlassenTabelle(const Auswertung& a) {
  const bool daten = a.schuelerMitErgebnis > 0;
  return {
      {W("Schüler mit Ergebnis"), Zahl(a.schuelerMitErgebnis)},
      {W("Schüler ohne Ergebnis"), Zahl(a.schuelerOhneErgebnis)},
      {"Durchschnitt Gesamtpunkte", daten ? Komma1(a.durchschnittGesamtpunkte) : "-"},
      {"Niedrigste Gesamtpunkte", daten ? Zahl(a.niedrigsteGesamtpunkte) : "-"},
      {W("Höchste Gesamtpunkte"), daten ? Zahl(a.hoechsteGesamtpunkte) : "-"},
      {"Durchschnitt auf Anhieb richtig", daten ? Komma1(a.durchschnittAufAnhieb) : "-"},
      {W("Punkte je Aufgabe für 100 %"), a.maxPunkteProAufgabe > 0 ? Zahl(a.maxPunkteProAufgabe) : "-"},
  };
}

namespace {

// Counts UTF-8 characters: every byte that is not a continuation byte (10xxxxxx) starts one.
size_t Zeichen(const std::string& utf8) {
  size_t n = 0;
  for (unsigned char c : utf8)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

// Cuts a UTF-8 text to at most `max` characters, marking the cut.
std::string Kuerzen(const std::string& utf8, size_t max) {
  if (Zeichen(utf8) <= max) return utf8;
  std::string out;
  size_t n = 0;
  for (unsigned char c : utf8) {
    if ((c & 0xC0) != 0x80 && ++n > max - 3) break;
    out += static_cast<char>(c);
  }
  return out + "...";
}

std::string Fuellen(const std::string& s, size_t breite, bool rechts) {
  const size_t n = Zeichen(s);
  const std::string pad(breite > n ? breite - n : 0, ' ');
  return rechts ? pad + s : s + pad;
}

// Column widths come from the widest cell of each column, and the number of columns from the first
// row. Trailing spaces are cut from each line.
void Spalten(std::string& out, const std::vector<std::vector<std::string>>& rows, const std::vector<bool>& rechts) {
  std::vector<size_t> breite(rows.empty() ? 0 : rows[0].size(), 0);
  for (const auto& r : rows)
    for (size_t i = 0; i < r.size() && i < breite.size(); ++i) breite[i] = std::max(breite[i], Zeichen(r[i]));
  for (const auto& r : rows) {
    std::string line;
    for (size_t i = 0; i < r.size() && i < breite.size(); ++i) {
      if (i) line += "  ";
      line += Fuellen(r[i], breite[i], rechts[i]);
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out += line + "\n";
  }
}

}  // namespace

std::string AuswertungAlsText(const Auswertung& a, const std::string& titelUtf8) {
  std::string out = "Auswertung: " + titelUtf8 + "\n\n";
  if (a.aufgaben.empty()) {
    out += "Die Tabelle enthält keine Aufgaben-Spalten.\n";
  } else {
    auto rows = AufgabenTabelle(a);
    // Converted to UTF-8 before measuring, so column widths count characters, not Windows-1252
    // bytes. Column 2, the task text, is cut to 40 characters.
    for (auto& r : rows) {
      for (auto& cell : r) cell = Cp1252ToUtf8(cell);
      r[2] = Kuerzen(r[2], 40);
    }
    Spalten(out, rows, {true, true, false, true, true, true, true, false});
    out += "\n(schwer: das Fünftel der Aufgaben mit den wenigsten Durchschnittspunkten, "
           "sofern unter dem Mittel aller Aufgaben)\n";
  }
  out += "\n";
  auto klasse = KlassenTabelle(a);
  for (auto& r : klasse) {
    r[0] = Cp1252ToUtf8(r[0]) + ":";
    r[1] = Cp1252ToUtf8(r[1]);
  }
  Spalten(out, klasse, {false, true});
  if (!a.verteilung.empty()) {
    out += "\nVerteilung der Gesamtpunkte:\n";
    std::vector<std::vector<std::string>> vert;
    for (const auto& b : a.verteilung)
      vert.push_back({Cp1252ToUtf8(BereichText(b)), Zahl(b.anzahl), std::string(static_cast<size_t>(b.anzahl), '#')});
    for (auto& r : vert) r[0] = "  " + r[0];
    Spalten(out, vert, {false, true, false});
  }
  return out;
}

}  // namespace lq
