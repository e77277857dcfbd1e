#pragma once
// The alignment formats that every sequence tool reads, told apart by the first line of a file
// that is not blank, never by its name.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class TAlignFormat { Auto, Fasta, Clustal, Stockholm, Phylip, Nexus };

// The names the command line takes, in the order of the enumeration: "auto", "fasta",
// "clustal", "stockholm", "phylip", "nexus".
const std::vector<std::string>& AlignFormatNames();
std::optional<TAlignFormat> AlignFormatOfName(std::string_view name);

// The format of a file whose first line that is not blank is `line`: a line holding ">" is
// FASTA's; one starting "CLUSTAL" Clustal's; "# STOCKHOLM" Stockholm's; "#NEXUS" (any case, as
// a word of its own) NEXUS's; two whole numbers and nothing else PHYLIP's counts line. Anything else is read as
// FASTA, which ignores what comes before its first header.
TAlignFormat SniffAlignFormat(std::string_view line);

// The filter of every open dialog for an alignment: one entry for all the formats the tools read
// (first, so chosen at first), one per format, and one for all files; separated by ";;".
extern const char* const kAlignmentFileFilter;
