#pragma once
// Large buffers in pages of 2 MB where the system gives them on request: a buffer filled once
// costs a page fault for each of its pages, and unmapping them at the end as much again, so in
// pages of 4 KB a report's buffers cost the kernel more than its work on them saves.

#include <cstddef>

#include "ktio/HugePage.h"

namespace skelby {

// Room for at least `bytes` in `text`, or for `count` values in `values`; what they hold is
// lost where they are moved. From half a huge page on the room is made afresh, all of the
// whole huge pages that hold it.
void ReserveOnHugePages(THugeText& text, std::size_t bytes);
void ReserveOnHugePages(AHugeSingle& values, std::size_t count);

}  // namespace skelby
