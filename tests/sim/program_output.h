// Runs a command line through the shell for the tests of the simulator
// programs and the run scripts: what it wrote on both outputs and how it
// ended, each run bounded by timeout(1) so a program that should have
// refused its options and serves instead fails the test, not hangs it.
#pragma once
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace sim_test {

struct ProgramOutput {
  std::string text;  // standard output and error, interleaved
  int status = -1;   // the exit status; 124 when the time ran out
};

inline ProgramOutput RunCommand(const std::string& command, int seconds = 20) {
  ProgramOutput out;
  const std::string line = "timeout " + std::to_string(seconds) + " " + command + " 2>&1";
  std::FILE* pipe = popen(line.c_str(), "r");
  if (!pipe) return out;
  std::array<char, 4096> buffer{};
  size_t n = 0;
  while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
    out.text.append(buffer.data(), n);
  const int status = pclose(pipe);
  out.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return out;
}

// The folder of the built programs and of the sources, as ctest gives them.
inline std::string BinDir() {
  const char* bin = std::getenv("ZEB_BIN_DIR");
  return bin ? bin : "";
}
inline std::string SourceDir() {
  const char* source = std::getenv("ZEB_SOURCE_DIR");
  return source ? source : "";
}

}  // namespace sim_test
