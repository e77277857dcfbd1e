#pragma once
// Large buffers in pages of 2 MB where the system gives them on request: a buffer filled once
// costs a page fault for each of its pages, and unmapping them at the end as much again, so in
// pages of 4 KB a report's buffers cost the kernel more than its work on them saves.

#include <cstddef>
#include <string>

namespace skelby {

// Advises the system to back the whole 2 MB pages within [at, at + bytes) by huge pages.
void AskForHugePages(void* at, std::size_t bytes);

// Room for at least `bytes` in `text` (its text is lost where it is moved); buffers of a huge
// page or more are made afresh on huge pages.
void ReserveOnHugePages(std::string& text, std::size_t bytes);

}  // namespace skelby
