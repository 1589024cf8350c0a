// splashbrawl: the game's executable. Flags are documented by --help (app/options.cpp).
#include <cstdio>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/runner.h"

// Hands the parsed flags to the runner, whose result becomes the exit status. Parsing covers the
// whole command line first, so a bad flag beside --help still prints the error and usage on
// standard error and returns 2.
int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  sb::app::Options options;
  std::string error;
  if (!sb::app::ParseOptions(args, &options, &error)) {
    std::fprintf(stderr, "splashbrawl: %s\n\n%s", error.c_str(), sb::app::UsageText().c_str());
    return 2;
  }
  if (options.showHelp) {
    std::fputs(sb::app::UsageText().c_str(), stdout);
    return 0;
  }
  if (options.showVersion) {
    std::printf("splashbrawl %s\n", SB_VERSION);
    return 0;
  }
  return sb::app::Run(options);
}
