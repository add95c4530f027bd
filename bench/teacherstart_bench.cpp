// Time to the teacher's first window: creating the window (settings and task
// file read, all pages built) and showing it, offscreen. The floor is a bare
// Qt window of the same size shown the same way, measured in the same run.
// The counter heap_kb is the heap the window holds while it is open.
#include "bench/FensterStart.h"
#include "teacher/KopfrechnenLehrer.h"

namespace {

using Bare = lq::bench::BareWindow<800, 560>;
void BM_BareWindow(benchmark::State& state) { lq::bench::ShowAndMeasure<Bare>(state); }
BENCHMARK(BM_BareWindow)->Unit(benchmark::kMillisecond);

void BM_TeacherWindow(benchmark::State& state) { lq::bench::ShowAndMeasure<lq::TFKopfrechnenLehrer>(state); }
BENCHMARK(BM_TeacherWindow)->Unit(benchmark::kMillisecond);

}  // namespace
