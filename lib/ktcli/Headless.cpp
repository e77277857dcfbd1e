/*
 * Turns a command line into either a run or an exit code, and supplies the option and file checks
 * that go with it. Parse comes first; a validator's refusal surfaces there as a parse error and
 * ends in UsageError, which prints the reason and the usage. Checks on the parsed file lists
 * follow: repeated standard input is again a usage error, while an input used as output is
 * reported through the host. ExitStatus finally derives the code from what the host has shown.
 */
#include "Headless.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <iostream>
#include <optional>

#include "ktio/FileNames.h"

namespace ktcli {

std::optional<int> Parse(CLI::App& app, int argc, char** argv, const std::string& tool, const std::string& version) {
  app.set_version_flag("--version", tool + " " + version);
  // The help and version handlers have to stand before the ParseError one: CLI11 derives both from
  // it, so they would otherwise end as usage errors with code 2.
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::cout << app.help();
    return kExitDone;
  } catch (const CLI::CallForVersion& e) {
    std::cout << e.what() << '\n';
    return kExitDone;
  } catch (const CLI::ParseError& e) {
    return UsageError(app, tool, e.what());
  }
  return std::nullopt;
}

void SetExample(CLI::App& app, const std::string& command) { app.footer("Examples:\n  " + command); }

int UsageError(const CLI::App& app, const std::string& tool, const std::string& reason) {
  std::cerr << tool << ": " << reason << '\n' << app.help();
  return kExitUsage;
}

namespace {
const std::string kEmptyValue = "empty value";
}  // namespace

CLI::Validator NotEmpty() {
  // To CLI11 an empty result means the value is accepted; other text is the reason for refusing
  // it.
  return {[](const std::string& text) { return text.empty() ? kEmptyValue : std::string(); }, ""};
}

CLI::Validator WholeNumber(std::uint64_t min, std::uint64_t max) {
  const std::string range = std::to_string(min) + " to " + std::to_string(max);
  return {[min, max, range](const std::string& text) -> std::string {
            if (text.empty()) return kEmptyValue;
            std::string_view digits = text;
            const bool negative = digits.front() == '-';
            if (negative || digits.front() == '+') digits.remove_prefix(1);
            if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) {
              return "not a whole number: " + text;
            }
            std::uint64_t value = 0;
            const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value);
            // Only digits are left here, so an error from from_chars means overflow and counts as
            // out of range. A minus sign is tolerated on zero alone: with min 0, -0 passes and -3
            // does not.
            if (result.ec != std::errc() || (negative && value != 0) || value < min || value > max) {
              return "not in the range " + range + ": " + text;
            }
            return {};
          },
          range};
}

namespace {

// Digits only, as a number; nothing when there are none, other characters or too many digits.
std::optional<std::uint64_t> Digits(std::string_view text) {
  std::uint64_t value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || result.ptr != text.data() + text.size()) return std::nullopt;
  // A number too big for 64 bits still has all its digits consumed, so it becomes UINT64_MAX, and
  // ReadShard refuses it for its range, not its form.
  return result.ec == std::errc() ? value : UINT64_MAX;
}

// The shard written as K/N into `shard`, or why it is not one.
std::string ReadShard(const std::string& text, TShard& shard) {
  if (text.empty()) return kEmptyValue;
  const std::size_t slash = text.find('/');
  if (slash == std::string::npos) return "not of the form K/N: " + text;
  const auto index = Digits(std::string_view(text).substr(0, slash));
  const auto count = Digits(std::string_view(text).substr(slash + 1));
  if (!index || !count) return "not of the form K/N: " + text;
  // N is checked before K because it is K's upper limit; together the two tests make the casts
  // below lossless. `shard` is written only once both pass.
  if (*count < 1 || *count > UINT32_MAX) return "N not in the range 1 to " + std::to_string(UINT32_MAX) + ": " + text;
  if (*index < 1 || *index > *count) return "K not in the range 1 to " + std::to_string(*count) + ": " + text;
  shard.Index = static_cast<std::uint32_t>(*index);
  shard.Count = static_cast<std::uint32_t>(*count);
  return {};
}

}  // namespace

// The text is read twice: the check parses into a scratch shard to get the reason, then the
// callback fills the caller's, which must therefore outlive parsing. The callback can ignore
// ReadShard's result, since CLI11 runs checks first.
CLI::Option* AddShardOption(CLI::App& app, TShard& shard, const std::string& help) {
  const CLI::Validator valid(
      [](const std::string& text) {
        TShard unused;
        return ReadShard(text, unused);
      },
      "");
  return app
      .add_option_function<std::string>(
          "--shard", [&shard](const std::string& text) { ReadShard(text, shard); }, help)
      ->type_name("K/N")
      ->check(valid);
}

bool CheckFiles(TUiHost& host, const std::vector<std::string>& inputs, const std::vector<std::string>& outputs) {
  for (const auto& in : inputs) {
    if (!CheckInput(host, in)) return false;
  }
  return CheckOutputs(host, inputs, outputs);
}

bool CheckOutputs(TUiHost& host, const std::vector<std::string>& inputs, const std::vector<std::string>& outputs) {
  for (const auto& out : outputs) {
    if (out.empty() || out == "-") continue;
    for (const auto& in : inputs) {
      // Standard input has no file name to compare, so it is passed over, as an output of - is
      // above.
      if (!IsStandardInput(in) && SameFile(in, out)) {
        host.ShowError(OutputIsInputText(out));
        return false;
      }
    }
  }
  return true;
}

std::optional<int> ReadStandardInputOnce(const CLI::App& app, const std::string& tool,
                                         const std::vector<std::string>& inputs) {
  // Meant for after Parse, when the inputs are filled in; none or one use of standard input lets
  // the run go on.
  if (std::count_if(inputs.begin(), inputs.end(), IsStandardInput) < 2) return std::nullopt;
  return UsageError(app, tool, "- (standard input) can be given as one input only: it is read once");
}

int ExitStatus(const TQueuedUiHost& host) { return host.Shown().empty() ? kExitDone : kExitMessage; }

}  // namespace ktcli
