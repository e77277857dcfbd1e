#pragma once
// The option by which every sequence tool's command line forces the format of its alignment
// inputs, which is otherwise told by each file's content.

#include <CLI/CLI.hpp>

#include "ktSeq/AlignFormat.h"

namespace ktcli {

// Adds --in-format FORMAT, read into `format` (Auto unless given).
inline CLI::Option* AddInFormatOption(CLI::App& app, TAlignFormat& format) {
  return app
      .add_option_function<std::string>(
          "--in-format", [&format](const std::string& name) { format = AlignFormatOfName(name).value(); },
          "Format of the alignment inputs: auto (the default: told by each file's first line that is not blank), "
          "fasta, clustal, stockholm, phylip or nexus")
      ->check(CLI::IsMember(AlignFormatNames()));
}

}  // namespace ktcli
