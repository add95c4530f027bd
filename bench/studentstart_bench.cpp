// Time to the student's first window: creating the window (settings, task
// file, results file and names file read, all panels built) and showing it,
// offscreen. The floor is a bare
// Qt window of the same size shown the same way, measured in the same run.
// The counter heap_kb is the heap the window holds while it is open.
#include "bench/FensterStart.h"
#include "student/Kopfrechnen.h"

namespace {

using Bare = lq::bench::BareWindow<680, 420>;
void BM_BareWindow(benchmark::State& state) { lq::bench::ShowAndMeasure<Bare>(state); }
BENCHMARK(BM_BareWindow)->Unit(benchmark::kMillisecond);

void BM_StudentWindow(benchmark::State& state) { lq::bench::ShowAndMeasure<lq::TFKopfrechnen>(state); }
BENCHMARK(BM_StudentWindow)->Unit(benchmark::kMillisecond);

}  // namespace
