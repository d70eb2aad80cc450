// A host that validates case after case keeps its heap. The benchmarks free a batch of cases at a
// time, and glibc would hand that memory back to the kernel each time: the next validations then
// paid page faults for it (about 190,000 in a run of the typical case's benchmark alone, a third
// of its time), which a batch run never sees (`pluvik check --jsonl`: about 220 over 10,000 cases).
#include <malloc.h>

namespace {
constexpr int behalteBis = 64 << 20;
[[maybe_unused]] const int heapBehalten = mallopt(M_TRIM_THRESHOLD, behalteBis);
}  // namespace
