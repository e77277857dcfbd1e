#pragma once

namespace skelby {
// The command-line face: skelby [-s STEP] [-w LENGTHS] [-t dna|protein] [-j THREADS] [-o OUT]
// [--plot FILE.svg] IN.fas
int RunHeadless(int argc, char** argv);
}  // namespace skelby
