#pragma once

namespace veltra {
// The command-line face: veltra [-c NAMES] [--threshold NAME=VALUE]... [--text] [-o OUT]
// ALIGNMENT.fas SCORES SITES
int RunHeadless(int argc, char** argv);
}  // namespace veltra
