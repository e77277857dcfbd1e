#pragma once
// The output side of files: how every tool writes what it makes. Failures are the EInOutErrors
// of IoError.h.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "IoError.h"

// Writes a file, produced in pieces: `produce` is called with a sink that takes each piece in
// order. The whole rule of how an output is written:
// - "-" is standard output, and a name of one of the program's descriptors (/dev/stdout,
//   /dev/fd/N, /proc/self/fd/N) is written through that descriptor, as "-" is. Devices, pipes,
//   sockets and appending are written in place, as they come.
// - A link is followed, also one whose target does not exist yet, but only where the kernel's
//   fs.protected_symlinks would follow it ("Permission denied" otherwise).
// - A new or replaced regular file is written into an unnamed temporary file in its folder that
//   takes the name only when it is complete, so a failed, cancelled or stopped write leaves the
//   old file whole. It keeps the old file's mode (and, as root, its owner and group). To take the
//   name it is linked for a moment as ".kt-" and eight letters, its bytes already on their way to
//   the disk and the old file held open, so that the moment lasts microseconds; a temporary file
//   is locked while its writer lives, and a later write into the folder removes those a killed
//   writer of the same user left.
// - A file with other hard links, or one in a folder that does not let the user replace it, is
//   written in place once the whole result is ready in a scratch file of $TMPDIR: room for the
//   new length is reserved first, so a full disk refuses it with the old bytes whole, and
//   SIGINT, SIGTERM and SIGHUP wait until the last byte is in.
// - An existing file that the user may not write is refused, as the shell refuses it.
// EInOutError on a failure; ECancelled (Cancel.h) when the work was asked to stop.
using TChunkSink = std::function<void(std::string_view)>;
// A piece at least this long goes to the file as it is; shorter ones are gathered into large
// writes. A writer that gathers its own pieces this large has them copied only by the kernel.
inline constexpr std::size_t kDirectWriteBytes = std::size_t{1} << 16;
void WriteFileStreamed(const std::string& fileName, bool append, const std::function<void(const TChunkSink&)>& produce);

// As WriteFileStreamed, for contents held whole.
void WriteWholeFile(const std::string& fileName, std::string_view contents, bool append);

// Where the file system has no unnamed temporary files, a named one is used and removed when
// the program is stopped by SIGINT, SIGTERM or SIGHUP. Tests turn the unnamed kind off to reach it.
void UseUnnamedTemporaryFiles(bool use);
