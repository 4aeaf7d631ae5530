// The simulator programs refuse a number out of its option's range with a
// message that names the option and the value, and exit at once, rather
// than clamping, wrapping or overflowing it and serving on a port or with
// a seed nobody asked for; every simulator's --help lists its options.
#include <gtest/gtest.h>

#include <vector>

#include "sim/program_output.h"

namespace {

using sim_test::BinDir;
using sim_test::RunCommand;

// Each value is single-quoted so the shell passes it unchanged, followed by --port 0; the run must
// exit with status 2 and its output must contain both the option and the value, e.g. sim_trade
// with --ports '19310,99999' must print "--ports" and "19310,99999".
TEST(SimulatorOptions, NumbersOutOfRangeAreRefusedWithAMessage) {
  // An empty BinDir would turn every command into a path at the filesystem root, such as
  // "/sim_quote", so the test stops here instead.
  ASSERT_FALSE(BinDir().empty());
  const struct {
    const char* program;
    const char* option;
    const char* value;
  } cases[] = {
      {"sim_quote", "--port", "99999"},
      {"sim_quote", "--port", "-1"},
      {"sim_quote", "--seed", "4294967296"},
      {"sim_quote", "--walk-ms", "99999999999999999999"},
      {"sim_quote", "--push-every", "12x"},
      {"sim_quote", "--version", "-5"},
      {"sim_quote", "--delay", "1e3"},
      {"sim_trade", "--port", "65536"},
      {"sim_trade", "--seed", "-1"},
      {"sim_trade", "--ports", "19310,99999"},
      {"sim_trade", "--heartbeat", "9223372036854775808"},
      {"sim_trade", "--kick-at", "+3"},
      {"sim_balance", "--port", "70000"},
      {"sim_balance", "--quote-port", "-17709"},
      {"sim_update", "--servers", "11"},
      {"sim_update", "--port", "4294967297"},
      {"sim_custody", "--port", "65536"},
      {"market_clock", "--date", "99999999999999999999"},
  };
  for (const auto& c : cases) {
    const auto run =
        RunCommand(BinDir() + "/" + c.program + " " + c.option + " '" + c.value + "' --port 0", 10);
    EXPECT_EQ(run.status, 2) << c.program << " " << c.option << " " << c.value << ": " << run.text;
    // Finding the option text proves the message names the option, not just some failure.
    EXPECT_NE(run.text.find(c.option), std::string::npos) << c.program << ": " << run.text;
    EXPECT_NE(run.text.find(c.value), std::string::npos) << c.program << ": " << run.text;
  }
}

// --zone is given the largest 64-bit value, and the expected reply is the usage text with status
// 2, as for any option a program does not know.
TEST(SimulatorOptions, TheZoneIsNoOptionAnyMore) {
  // A run moves the simulators' clocks instead (tools/start-sims.sh).
  for (const char* program : {"sim_quote", "sim_trade", "market_clock"}) {
    const auto run =
        RunCommand(BinDir() + "/" + program + " --zone 9223372036854775807 --port 0", 10);
    EXPECT_EQ(run.status, 2) << program << ": " << run.text;
    EXPECT_NE(run.text.find("usage: "), std::string::npos) << program << ": " << run.text;
  }
}

// The options listed here are a subset: the text is matched by substring, so other listed options
// don't fail the test.
TEST(SimulatorOptions, HelpListsTheOptions) {
  const struct {
    const char* program;
    std::vector<const char*> options;
  } cases[] = {
      {"sim_quote", {"--port N", "--seed N", "--walk-ms MS", "--date YYYYMMDD"}},
      {"sim_trade", {"--port N", "--cert-dir DIR", "--heartbeat MS", "--date YYYYMMDD"}},
      {"sim_balance",
       {"--port N", "--mode good|badsum|empty|silent|beyond", "--quote-port N", "--log FILE"}},
      {"sim_update",
       {"--port N", "--mode normal|silent|slow|chunked", "--servers N", "--time YYYYMMDD"}},
      {"sim_custody", {"--port N", "--log FILE", "--verbose"}},
      {"market_clock", {"--date YYYYMMDD"}},
  };
  for (const auto& c : cases) {
    const auto run = RunCommand(BinDir() + "/" + c.program + " --help", 10);
    // --help exits with status 2, the same as a refused option.
    EXPECT_EQ(run.status, 2) << c.program;
    // rfind at position 0 returns 0 only when the text starts with "usage: " followed by the
    // program's name, e.g. "usage: sim_quote".
    EXPECT_EQ(run.text.rfind(std::string("usage: ") + c.program, 0), 0u) << run.text;
    for (const char* option : c.options)
      EXPECT_NE(run.text.find(option), std::string::npos) << c.program << " " << option;
  }
}

}  // namespace
