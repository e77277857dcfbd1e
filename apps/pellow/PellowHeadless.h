#pragma once

namespace pellow {
// The command-line face: pellow [options] -o OUT.bmp IN.bmp
int RunHeadless(int argc, char** argv);
}  // namespace pellow
