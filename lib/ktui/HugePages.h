#pragma once
// Big alignments live in many sequence-sized heap blocks. Where each page fault is costly, a
// heap backed by huge pages makes whole runs several times faster. The C library reads that
// setting only when a program starts, so a headless run starts itself once more with it.

// Re-executes the program with the C library's huge-page heap turned on when its input files are
// large, unless that setting is already there (or the user set it otherwise); returns only when
// it does not re-execute, and the run goes on as it is.
void RestartWithHugePageHeap(char** argv);
