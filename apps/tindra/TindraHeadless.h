#pragma once

namespace tindra {
// The command-line face: tindra [-l LENGTH] [-n REPLICATES] [--seed STATE] [-o OUT] IN.fas
int RunHeadless(int argc, char** argv);
}  // namespace tindra
