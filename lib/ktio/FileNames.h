#pragma once
// File names: their folder, where they lead through links, whether two name the same file.

#include <string>

// The folder part of a file name: cut after its last "/", so it ends with "/"; empty when the
// name holds none.
std::string FolderOf(const std::string& fileName);

// The folder of the running program (FolderOf its full file name): where its window module is.
std::string ProgramDir();

// Whether two paths name the same file, also one that is not there yet: the same file, or the
// same fully resolved folder and last name once the links at the end are followed (used to
// refuse writing over an input).
bool SameFile(const std::string& a, const std::string& b);
// As SameFile for two output names, where "-" is standard output: the descriptor it is.
bool SameOutput(const std::string& a, const std::string& b);

// The folder a name is in; "." for a bare name.
std::string FolderOrDot(const std::string& name);

// The descriptor of this process that a name stands for (/proc/self/fd/N, /dev/fd/N, or the
// same folder spelt otherwise); -1 for any other name.
int DescriptorNamed(const std::string& name);

// The name a chain of links ends at, whether or not a file is there; the name itself when it
// is no link. A name of one of this process's descriptors ends the chain. With `guarded`, a
// link that the kernel's protection of shared folders (fs.protected_symlinks) would not follow
// is refused. Failures are write errors naming `fileName`.
std::string EndOfLinks(const std::string& fileName, bool guarded);
