#pragma once
// The live check of the task editor: every line is checked, while the
// teacher types, by the student program's own line check (TaskLineCheck.h)
// for the chosen task type; faulty lines get a mark in the editor and the
// status line under it says what the student would be told. The texts of
// the save question and the refusal of names the settings cannot hold live
// here as plain functions.
#include <QObject>
#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "student/TaskLineCheck.h"

class QLabel;
class QTimer;

namespace lq {

class TEditor;

namespace pruefung {

// Longest task-file name (without ".auf") the settings file holds.
inline constexpr int kMaxNamenLaenge = 40;

// Why a chosen task-file base name (Windows-1252) cannot be used, as the
// message to show (Windows-1252); nothing when it is fine.
std::optional<std::string> NamensFehler(const std::string& name);

// The question before saving (Windows-1252): the faults, one paragraph per
// run of lines with the same message, and "Trotzdem speichern?". Empty when
// no finding is a fault.
std::string SpeicherFrage(const std::vector<Befund>& befunde);

// The status line (UTF-8 as QString): the findings of `zeile` (from 1) when
// it has any, else an overview of the whole editor.
QString StatusText(const std::vector<Befund>& befunde, int zeile, int zeilenAnzahl);

}  // namespace pruefung

class AufgabenPruefung : public QObject {
  Q_OBJECT
 public:
  // Checks `editor` with the settings `einst` gives at the time of each
  // check, and shows the result in `status`.
  AufgabenPruefung(TEditor& editor, QLabel& status, std::function<PruefEinstellungen()> einst,
                   QObject* parent = nullptr);

  // Delay between the last change and the check, so a burst of typing is
  // checked once.
  static constexpr int kVerzoegerungMs = 120;

  // Schedules a check (text or options changed).
  void Anstossen();
  // Checks now, when a check is pending or `immer`.
  void JetztPruefen(bool immer = false);
  // The findings of the last check (up to date after JetztPruefen()).
  const std::vector<Befund>& Befunde() const { return befunde_; }

 private:
  void StatusZeigen();

  TEditor& editor_;
  QLabel& status_;
  std::function<PruefEinstellungen()> einst_;
  QTimer* timer_ = nullptr;
  std::vector<Befund> befunde_;
};

}  // namespace lq
