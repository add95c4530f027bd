/*
 * Checks the task lines in the teacher's editor and presents what it finds. AufgabenPruefung runs
 * PruefeAufgabenzeilen after a single-shot delay, folds the findings into one editor mark per
 * line, and refreshes a status label whenever the cursor moves. The pruefung helpers build the
 * texts: a task-file name check, the question asked before saving faulty lines, and the status
 * line. befunde_ is shared by JetztPruefen, which replaces it, and StatusZeigen, which reads it,
 * so the status reflects the last finished check.
 */
#include "teacher/AufgabenPruefung.h"

#include <QLabel>
#include <QTimer>
#include <map>

#include "common/Text.h"
#include "teacher/Editor.h"

namespace lq {

namespace pruefung {
namespace {

// Line break of the message texts; JetztPruefen turns this pair back into "\n" for the editor
// marks.
constexpr char kLb[] = "\n\r";
// Paragraphs of the save question beyond this are summed up in one line.
constexpr size_t kMaxAbsaetze = 12;
// Line numbers named in the overview of the status line.
constexpr size_t kMaxGenannteZeilen = 8;

std::string ZeilenAngabe(int von, int bis) {
  if (von == bis) return "Zeile " + std::to_string(von);
  return "Zeilen " + std::to_string(von) + "-" + std::to_string(bis);
}

std::string Zahlen(const std::vector<int>& zeilen) {
  std::string s;
  for (size_t i = 0; i < zeilen.size() && i < kMaxGenannteZeilen; ++i) s += (i ? ", " : "") + std::to_string(zeilen[i]);
  if (zeilen.size() > kMaxGenannteZeilen) s += ", …";
  return s;
}

}  // namespace

std::optional<std::string> NamensFehler(const std::string& name) {
  if (name.empty()) return W("Bitte einen Namen für die Aufgaben-Datei angeben!");
  // What the folder of every PC can hold; the dialog turns a character
  // Windows-1252 lacks into "?".
  for (char c : std::string_view("\\/:*?\"<>|"))
    if (name.find(c) != std::string::npos)
      return "Der Name \"" + name + W(".auf\" enthält das Zeichen \"") + std::string(1, c) +
             W("\", das in einem Dateinamen nicht stehen kann.") + kLb +
             W("Bitte einen anderen Namen wählen!");
  // The size counts the bytes of the name as given, without the ".auf" suffix.
  if (static_cast<int>(name.size()) > kMaxNamenLaenge)
    return "Der Name \"" + name + ".auf\" ist zu lang: die Einstellungen speichern " +
           W("höchstens ") + std::to_string(kMaxNamenLaenge) + " Zeichen" + kLb + "(ohne \".auf\", dieser Name hat " +
           std::to_string(name.size()) + W("), und die Schülerprogramme würden die Datei nicht finden.") + kLb +
           W("Bitte einen kürzeren Namen wählen!");
  return std::nullopt;
}

std::string SpeicherFrage(const std::vector<Befund>& befunde) {
  // Runs of neighbouring lines with the same message become one paragraph.
  struct Absatz {
    int von, bis;
    std::string text;
  };
  std::vector<Absatz> absaetze;
  for (const Befund& b : befunde) {
    if (b.art != Befundart::Fehler) continue;
    const std::string text = EinZeilig(b.meldung);
    if (!absaetze.empty() && absaetze.back().text == text && absaetze.back().bis + 1 == b.zeile) {
      absaetze.back().bis = b.zeile;
      continue;
    }
    absaetze.push_back({b.zeile, b.zeile, text});
  }
  // No fault at all gives an empty text.
  if (absaetze.empty()) return {};
  std::string s = W("Diese Zeilen würden im Schülerprogramm zu Fehlern führen oder beim Speichern verloren gehen:") +
                  kLb + kLb;
  for (size_t i = 0; i < absaetze.size() && i < kMaxAbsaetze; ++i)
    s += ZeilenAngabe(absaetze[i].von, absaetze[i].bis) + ": " + Utf8ToCp1252(absaetze[i].text) + kLb;
  // With 15 paragraphs, 12 are listed, followed by "… und 3 weitere".
  if (absaetze.size() > kMaxAbsaetze)
    s += W("… und ") + std::to_string(absaetze.size() - kMaxAbsaetze) + " weitere (im Editor rot markiert)" + kLb;
  s += std::string(kLb) + "Trotzdem speichern?";
  return s;
}

QString StatusText(const std::vector<Befund>& befunde, int zeile, int zeilenAnzahl) {
  std::string eigene;
  std::vector<int> fehler, warnungen;
  for (const Befund& b : befunde) {
    // Any finding on the cursor line makes the status show only that line's messages, joined by
    // bullets.
    if (b.zeile == zeile) eigene += (eigene.empty() ? "" : "  •  ") + EinZeilig(b.meldung);
    auto& liste = b.art == Befundart::Fehler ? fehler : warnungen;
    // Line numbers are de-duplicated only against the last entry, so several findings of one line
    // collapse only when they come next to each other.
    if (liste.empty() || liste.back() != b.zeile) liste.push_back(b.zeile);
  }
  if (!eigene.empty()) return QString::fromStdString("Zeile " + std::to_string(zeile) + ": " + eigene);
  // An editor with no lines shows an empty status instead of "Alle Zeilen in Ordnung."
  if (fehler.empty() && warnungen.empty())
    return zeilenAnzahl > 0 ? QStringLiteral("Alle Zeilen in Ordnung.") : QString();
  std::string s;
  if (!fehler.empty()) s = (fehler.size() == 1 ? "Fehler in Zeile " : "Fehler in den Zeilen ") + Zahlen(fehler);
  if (!warnungen.empty())
    s += (s.empty() ? "" : "; ") + std::string(warnungen.size() == 1 ? "Hinweis zu Zeile " : "Hinweise zu den Zeilen ") +
         Zahlen(warnungen);
  s += ". Die Meldung zeigt sich in der Zeile des Cursors und beim Zeigen auf die Nummer.";
  return QString::fromStdString(s);
}

}  // namespace pruefung

AufgabenPruefung::AufgabenPruefung(TEditor& editor, QLabel& status, std::function<PruefEinstellungen()> einst,
                                   QObject* parent)
    : QObject(parent), editor_(editor), status_(status), einst_(std::move(einst)), timer_(new QTimer(this)) {
  // Each Anstossen restarts the single-shot timer, so a burst of edits leads to one check,
  // kVerzoegerungMs after the last edit.
  timer_->setSingleShot(true);
  timer_->setInterval(kVerzoegerungMs);
  connect(timer_, &QTimer::timeout, this, [this] { JetztPruefen(true); });
  connect(&editor_, &QPlainTextEdit::cursorPositionChanged, this, &AufgabenPruefung::StatusZeigen);
}

void AufgabenPruefung::Anstossen() { timer_->start(); }

void AufgabenPruefung::JetztPruefen(bool immer) {
  // With immer false the call only runs a check that is still pending, so callers can flush a
  // waiting check without redoing a finished one.
  if (!immer && !timer_->isActive()) return;
  timer_->stop();
  befunde_ = PruefeAufgabenzeilen(editor_.LinesUtf8(), einst_());
  std::map<int, TEditor::Marke> marken;
  for (const Befund& b : befunde_) {
    // Findings count lines from 1, the editor's marks from 0.
    TEditor::Marke& m = marken[b.zeile - 1];
    const bool erste = m.text.isEmpty();
    // A fault outranks a warning of the same line.
    if (erste || (b.art == Befundart::Fehler && !m.fehler)) {
      m.fehler = b.art == Befundart::Fehler;
      if (b.zeichen > 0) m.zeichen = b.zeichen;
    } else if (m.zeichen == 0 && b.zeichen > 0) {
      m.zeichen = b.zeichen;
    }
    // The message as the student's box shows it, line breaks kept.
    QString text = QString::fromStdString(b.meldung);
    text.replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
    m.text += (erste ? QString() : QStringLiteral("\n\n")) + text;
  }
  editor_.SetMarken(std::move(marken));
  StatusZeigen();
}

void AufgabenPruefung::StatusZeigen() {
  // CursorLine counts from 0, while StatusText expects the 1-based line number of the findings.
  status_.setText(pruefung::StatusText(befunde_, editor_.CursorLine() + 1, editor_.LineCount()));
  // In the colour of the cursor line's mark, so it reads as that line's.
  const auto& marken = editor_.Marken();
  const auto m = marken.find(editor_.CursorLine());
  QPalette p = status_.palette();
  // No mark on the cursor line gives the parent's normal text colour, or black without a parent. A
  // fault mark gives kFehlerFarbe and a warning mark gives the fixed colour (160, 90, 0).
  p.setColor(QPalette::WindowText, m == marken.end() ? status_.parentWidget()
                                                           ? status_.parentWidget()->palette().color(QPalette::WindowText)
                                                           : QColor(Qt::black)
                                   : m->second.fehler ? TEditor::kFehlerFarbe
                                                      : QColor(160, 90, 0));
  status_.setPalette(p);
}

}  // namespace lq
