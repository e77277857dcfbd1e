#pragma once
// What every headless runner shares: parsing with the common options and exit codes.

#include <CLI/CLI.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ktio/Shard.h"
#include "ktui/TQueuedUiHost.h"

namespace ktcli {

constexpr int kExitDone = 0;     // the job was done and nothing was shown
constexpr int kExitMessage = 1;  // a message was shown
constexpr int kExitUsage = 2;    // the command line itself is wrong

// Adds --version to `app` and parses. Returns nothing when the run goes on, otherwise the exit
// code: 0 after --help (usage on stdout) or --version, 2 for a bad command line (the reason
// and the usage on stderr).
std::optional<int> Parse(CLI::App& app, int argc, char** argv, const std::string& tool, const std::string& version);

// Ends the usage with one example command, as the tool's man page shows it too. The command
// runs as written in the tool's folder of examples/.
void SetExample(CLI::App& app, const std::string& command);

// A usage error found after parsing: the reason and the usage on stderr; returns 2.
int UsageError(const CLI::App& app, const std::string& tool, const std::string& reason);

// Option values that are not what they must be, worded alike in every tool (a usage error):
// "--NAME: empty value", "--NAME: not a whole number: TEXT", "--NAME: not in the range MIN to
// MAX: TEXT", the value as typed.
CLI::Validator NotEmpty();
CLI::Validator WholeNumber(std::uint64_t min, std::uint64_t max);

// Adds the option --shard K/N, read into `shard`: decimal digits only, 1 <= K <= N <=
// 4294967295. Refused alike: "--shard: not of the form K/N: TEXT", "--shard: N not in the
// range 1 to 4294967295: TEXT", "--shard: K not in the range 1 to N: TEXT".
CLI::Option* AddShardOption(CLI::App& app, TShard& shard, const std::string& help);

// Refuses, as an error on `host`, the first input that cannot be read, then an output that is
// also an input ("-" and an empty name are no file). False when it refused one.
bool CheckFiles(TUiHost& host, const std::vector<std::string>& inputs, const std::vector<std::string>& outputs);
// Only the second half of CheckFiles: for a tool whose handlers check their inputs themselves.
bool CheckOutputs(TUiHost& host, const std::vector<std::string>& inputs, const std::vector<std::string>& outputs);

// Standard input is read once: "-" named as more than one input is a usage error (the reason and
// the usage on stderr; returns 2). Nothing when the run goes on.
std::optional<int> ReadStandardInputOnce(const CLI::App& app, const std::string& tool,
                                         const std::vector<std::string>& inputs);

// 0 when the host showed nothing, else 1.
int ExitStatus(const TQueuedUiHost& host);

}  // namespace ktcli
