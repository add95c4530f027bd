// The task editor's live check as the teacher meets it: the lines read out
// of the editor, checked by the student's line check, the marks set in the
// gutter and the status line written. A full editor of 100 lines must take
// under 20 ms, so the check after a pause in typing never lags. The floor is
// reading the 100 lines out of the editor alone, measured in the same run.
#include <benchmark/benchmark.h>

#include <QLabel>
#include <string>
#include <vector>

#include "bench/QtApp.h"
#include "platform/fake/ScriptedDialogs.h"
#include "teacher/AufgabenPruefung.h"
#include "teacher/Editor.h"

namespace {

using lq::bench::EnsureApp;

// 100 lines as a teacher writes them, a few broken ones of every kind.
QString UsualEditor() {
  const std::vector<std::string> kinds = {
      "12*3-4", "7+8*2", "100:4+7", "(25+5):6", "#2 [2..9]*[2..9]", "#1 :[2..9]=[2..9]", "#1 [20..99]-[10..50]",
      "#1 [10..99]+[10..99]", "(14*3-63:7)*5-(199-87)", "5+*3", "#3 [2..]*5", "#1 [1..9]-[10..20]", "7:0",
      "#1 ([1..9]+[1..9])*[2..5]-/[2..9]=[10..20]", "3√9", "#1 [1..5]-[1..9]"};
  QString t;
  for (int i = 0; i < 100; ++i) t += QString::fromStdString(kinds[static_cast<size_t>(i) % kinds.size()]) + "\n";
  return t;
}

// 100 templates of 255 characters whose result is never positive: the most
// work the student's start-up allows.
QString HostileEditor() {
  std::string t = "#1 [1..1]";
  while (t.size() + 7 <= 3 + 255) t += "-[9..9]";
  QString all;
  for (int i = 0; i < 100; ++i) all += QString::fromStdString(t) + "\n";
  return all;
}

struct Page {
  lq::platform::FakePlatform fake;
  lq::TEditor editor;
  QLabel status;
  lq::AufgabenPruefung check{editor, status, [] { return lq::PruefEinstellungen{true, false, "Bruch.auf"}; }};
  explicit Page(const QString& text) { editor.setPlainText(text); }
};

void BM_Floor_ReadEditorLines(benchmark::State& state) {
  EnsureApp();
  Page p(UsualEditor());
  for (auto _ : state) benchmark::DoNotOptimize(p.editor.LinesUtf8());
}

void Check(benchmark::State& state, const QString& text) {
  EnsureApp();
  Page p(text);
  for (auto _ : state) p.check.JetztPruefen(true);
  state.counters["marken"] = static_cast<double>(p.editor.Marken().size());
  if (!p.fake.dialogs.messages.empty()) state.SkipWithError("the check showed a message");
}

void BM_EditorCheck_Usual100(benchmark::State& state) { Check(state, UsualEditor()); }
void BM_EditorCheck_Hostile100(benchmark::State& state) { Check(state, HostileEditor()); }

// A keystroke in a full editor: the change is recorded and the check
// scheduled, nothing more.
void BM_Keystroke_Usual100(benchmark::State& state) {
  EnsureApp();
  Page p(UsualEditor());
  QTextCursor c(p.editor.document());
  for (auto _ : state) {
    c.insertText(QStringLiteral("1"));
    c.deletePreviousChar();
  }
}

}  // namespace

BENCHMARK(BM_Floor_ReadEditorLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditorCheck_Usual100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditorCheck_Hostile100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Keystroke_Usual100)->Unit(benchmark::kMillisecond);
