#pragma once

namespace quarvo {
// The command-line face: quarvo [-f nexus|fasta] [-t dna|protein] [-g] -o OUT IN.fas [IN.fas ...]
int RunHeadless(int argc, char** argv);
}  // namespace quarvo
