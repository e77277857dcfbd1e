#pragma once
// What a window says about its work beside its messages: the file it works on, in its title,
// and a line on what its last handler made, such as "Wrote report.txt: 107 windows, 10 pairs,
// 1.2 MB". The headless run says none of it.

#include <cstdint>
#include <string>

struct TWorkNote {
  std::string File;  // empty: none yet
  std::string Line;
};

// "Wrote NAME: WHAT, SIZE", SIZE being the size of the file now ("-" and a name that is no
// regular file leave it out).
std::string WroteLine(const std::string& fileName, const std::string& what);

// "1 sequence", "2 sequences": a count and its noun, the plural made with "s".
std::string Counted(std::uint64_t count, const std::string& noun);

// A size as people read it: "512 bytes", "1.2 KB", "3.4 MB", "5.6 GB" (1 KB = 1024 bytes).
std::string SizeText(std::uint64_t bytes);
