// How much the FASTA reader holds, counted at the allocator: every operator new of this
// program goes through the counters below.
#include <gtest/gtest.h>
#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "TestFiles.h"
#include "ktSeq/ktSeq.h"

namespace {
std::atomic<std::size_t> liveBytes{0};
std::atomic<std::size_t> peakBytes{0};
}  // namespace

void* operator new(std::size_t n) {
  void* p = std::malloc(n == 0 ? 1 : n);
  if (p == nullptr) throw std::bad_alloc();
  const std::size_t live = liveBytes += malloc_usable_size(p);
  for (std::size_t peak = peakBytes; live > peak && !peakBytes.compare_exchange_weak(peak, live);) {
  }
  return p;
}

void operator delete(void* p) noexcept {
  if (p == nullptr) return;
  liveBytes -= malloc_usable_size(p);
  std::free(p);
}

void operator delete(void* p, std::size_t) noexcept { operator delete(p); }

namespace {
// The most the reader held at once beyond what was held before, per byte of the file.
double PeakPerFileByte(const std::string& bytes) {
  TTempDir dir;
  WriteText(dir / "in.fas", bytes);
  peakBytes = liveBytes.load();
  const std::size_t before = liveBytes;
  TSeqSet set;
  set.LoadFasta(dir / "in.fas");
  return static_cast<double>(peakBytes - before) / static_cast<double>(bytes.size());
}

std::string Repeated(const std::string& record, std::size_t times) {
  std::string out;
  out.reserve(record.size() * times);
  for (std::size_t i = 0; i < times; ++i) out += record;
  return out;
}
}  // namespace

// Whatever the records look like, the set stays within a small multiple of the file: at most
// the names and residues twice (raw and upper-cased) and 8 bytes per record, which for records
// of two bytes each is 4 bytes a byte of the file.
TEST(LoadFasta, MemoryIsASmallMultipleOfTheFile) {
  struct Row {
    const char* what;
    std::string bytes;
    double most;
  };
  const Row rows[] = {
      {"empty records", Repeated(">\n", 1'000'000), 8.0},
      {"names only", Repeated(">n\n", 1'000'000), 12.0},
      {"short bodies", Repeated(">s\nac\n", 500'000), 12.0},
      {"one long record", ">a\n" + Repeated(std::string(59, 'a') + "\n", 50'000), 12.0},
  };
  for (const auto& r : rows) EXPECT_LT(PeakPerFileByte(r.bytes), r.most) << r.what;
}
