/*
 * Reads a tool's command line with CLI11 and turns each outcome into an exit code: help and
 * version go to stdout, usage errors to stderr together with the help.
 */
#include "Headless.h"

#include <iostream>

namespace ktcli {

int Parse(CLI::App& app, int argc, char** argv, const std::string& tool, const std::string& version) {
  app.set_version_flag("--version", tool + " " + version);
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::cout << app.help();
    return kExitDone;
  } catch (const CLI::CallForVersion& e) {
    std::cout << e.what() << '\n';
    return kExitDone;
  } catch (const CLI::ParseError& e) {
    // Help and version requests derive from ParseError as well, so this handler must stay last.
    return UsageError(app, tool, e.what());
  }
  // No exit code: the options were read and the caller goes on.
  return -1;
}

int UsageError(const CLI::App& app, const std::string& tool, const std::string& reason) {
  std::cerr << tool << ": " << reason << '\n' << app.help();
  return kExitUsage;
}

int ExitStatus(const TQueuedUiHost& host) { return host.Shown().empty() ? kExitDone : kExitMessage; }

}  // namespace ktcli
