#pragma once
// The size of a huge page, as the kernel gives them for anonymous memory: buffers that should
// be mapped on huge pages are sized and aligned to it.

#include <cstddef>

inline constexpr std::size_t kHugePage = std::size_t{2} << 20;
