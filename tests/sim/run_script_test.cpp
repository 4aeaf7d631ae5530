// tools/run.sh run as a script: its options, and with a built market clock
// a closed market day, are checked before anything is installed, configured
// or built, and with --date it puts the program on the market's day: the
// command line it would start moves the clock (by libfaketime) so that the
// machine's date a program reads is that day, while its timed waits still
// end.
// Its dry run starts no simulator and no program.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "sim/program_output.h"
#include "support/temp_folder.h"

namespace {

using sim_test::BinDir;
using sim_test::RunCommand;
using sim_test::SourceDir;

// The run script with the tree the tests were built in.
std::string RunScript(const std::string& args, const std::string& path = "") {
  const std::string build = std::filesystem::path(BinDir()).parent_path().string();
  return "env " + (path.empty() ? "" : "PATH='" + path + "' ") + "BUILD_DIR='" + build +
         "' bash '" + SourceDir() + "/tools/run.sh' " + args;
}

TEST(RunScript, BadOptionsAreRefusedBeforeAnyToolRuns) {
  ASSERT_FALSE(SourceDir().empty());
  // Every tool the script would install, configure or build with leaves
  // its name behind and fails.
  test_support::TempFolder folder("run_script");
  const std::filesystem::path tools = folder.Path();
  const std::filesystem::path called = tools / "called";
  for (const char* tool : {"cmake", "ninja", "dpkg-query", "apt-get", "sudo"}) {
    const std::filesystem::path stub = tools / tool;
    std::ofstream(stub) << "#!/bin/sh\necho " << tool << " >> '" << called.string()
                        << "'\nexit 1\n";
    std::filesystem::permissions(stub, std::filesystem::perms::owner_all);
  }
  const std::string path = tools.string() + ":" + std::getenv("PATH");
  const std::string usage = "usage: tools/run.sh", format = "run: --date";
  // A day the market is closed is refused as the market's clock refuses
  // it, naming the next trading day: a Saturday whose Monday is a holiday
  // too, and a holiday; so is a day past the holiday table, naming the last
  // day it serves.
  const auto closed = [](const char* day) {
    return RunCommand("'" + BinDir() + "/market_clock' --date " + day).text;
  };
  const std::string saturday = closed("20270206"), holiday = closed("20270101"),
                    pastTable = closed("20290213");
  ASSERT_NE(saturday.find("the next trading day is 20270215"), std::string::npos) << saturday;
  ASSERT_NE(holiday.find("the next trading day is 20270104"), std::string::npos) << holiday;
  ASSERT_NE(pastTable.find("the last day served is 20281229"), std::string::npos) << pastTable;
  const struct {
    const char* args;
    const std::string& said;
  } cases[] = {
      {"--date 2027-01-04", format},
      {"--date 20270132", format},
      {"--date 2027010", format},
      {"--date", format},
      {"--date 20270104 --colour", usage},
      {"--date 20270206", saturday},
      {"--dry-run --date 20270101", holiday},
      {"--date 20290213", pastTable},
  };
  for (const auto& c : cases) {
    const auto run = RunCommand(RunScript(c.args, path));
    EXPECT_EQ(run.status, 2) << c.args << ": " << run.text;
    EXPECT_NE(run.text.find(c.said), std::string::npos) << c.args << ": " << run.text;
    EXPECT_FALSE(std::filesystem::exists(called)) << c.args << ": " << run.text;
    std::filesystem::remove(called);
  }
}

TEST(RunScript, TheProgramRunsOnTheMarketsDay) {
  const auto run = RunCommand(RunScript("--dry-run --date 20270104"));
  ASSERT_EQ(run.status, 0) << run.text;
  EXPECT_NE(run.text.find("market day 20270104, now 2027-01-04 "), std::string::npos) << run.text;
  // The program's command line as the run would start it; with the
  // machine's date in the program's place it says the market's day.
  const std::string program = " " + BinDir() + "/ZEB\n";
  const size_t end = run.text.find(program);
  const std::string lead = "would start ";
  const size_t start = run.text.rfind(lead, end);
  ASSERT_NE(end, std::string::npos) << run.text;
  ASSERT_NE(start, std::string::npos) << run.text;
  const std::string clock = run.text.substr(start + lead.size(), end - start - lead.size());
  EXPECT_EQ(clock.find("TZ=MKT"), std::string::npos) << clock;
  EXPECT_EQ(RunCommand(clock + " date +%Y%m%d").text, "20270104\n") << clock;
  // The time of day is in a session.
  const std::string time = RunCommand(clock + " date +%H%M").text;
  EXPECT_TRUE((time >= "0930" && time < "1130") || (time >= "1300" && time < "1500")) << time;
  // Timed waits end under that clock (the market's walk steps after each).
  EXPECT_EQ(RunCommand(clock + " timeout 20 '" + BinDir() + "/timed_wait_probe'").text, "waited\n")
      << clock;
}

}  // namespace
