// The trade simulator's certificates, which the run command keeps in the
// build from run to run, serve a run on any market day it accepts, in any
// order of runs: after a run of one day the program logs in over TLS on an
// earlier day, on a day more than a year later and on the machine's own,
// the simulator and the client each on the market's moved clock as the run
// command starts them. A folder that does not serve every day (what an
// older build left, valid for a year from its first run, or a damaged one)
// is made anew at the simulator's start; one that does is kept as it is.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/types.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "sim/market/market_calendar.h"
#include "sim/program_output.h"
#include "support/temp_folder.h"
#include "test_pki.h"

namespace {

using sim_test::BinDir;
using sim_test::RunCommand;
using sim_test::SourceDir;

std::string Quoted(const std::string& word) { return "'" + word + "'"; }

// The market's day and the command prefix that moves a program's clock to
// it, as the run command reads them (tools/market-time.sh); the machine's
// day when date is empty.
struct MarketTime {
  std::string date;
  std::string prefix;
};
MarketTime MarketTimeOf(const std::string& date) {
  const auto read = RunCommand(
      "bash -c 'source \"$0\" && market_time_for \"$@\" && echo \"$market_date\" && "
      "printf \"%s\\n\" \"${market_time[@]}\"' " +
      Quoted(SourceDir() + "/tools/market-time.sh") + " " + Quoted(BinDir()) +
      (date.empty() ? "" : " --date " + date));
  MarketTime time;
  std::istringstream lines(read.text);
  std::string word;
  std::getline(lines, time.date);
  while (std::getline(lines, word)) time.prefix += Quoted(word) + " ";
  return time;
}

// A trade simulator on a market day's clock with the folder's
// certificates, stopped when it goes.
class MovedTradeSim {
 public:
  MovedTradeSim(const MarketTime& time, const std::string& certDir) {
    const std::string command = "timeout 60 sh -c 'echo $$; exec \"$@\"' sh " + time.prefix +
                                Quoted(BinDir() + "/sim_trade") + " --port 0 --cert-dir " +
                                Quoted(certDir) + " --date " + time.date + " --log /dev/null 2>&1";
    out_ = popen(command.c_str(), "r");
    char line[512];
    while (out_ && port_ == 0 && std::fgets(line, sizeof line, out_)) {
      said_ += line;
      if (pid_ == 0) pid_ = std::atoi(line);
      if (const char* at = std::strstr(line, "PORT ")) port_ = std::atoi(at + 5);
    }
  }
  ~MovedTradeSim() {
    if (pid_ > 0) kill(pid_, SIGTERM);
    if (out_) pclose(out_);
  }
  int Port() const { return port_; }
  // What it printed up to its port.
  const std::string& Said() const { return said_; }

 private:
  std::FILE* out_ = nullptr;
  pid_t pid_ = 0;
  int port_ = 0;
  std::string said_;
};

std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Seconds since the epoch of a day's moment, UTC.
std::time_t At(int32_t date, int64_t secondOfDay) {
  return std::time_t(sim::DaysOfDate(date) * sim::kSecondsPerDay + secondOfDay);
}

TEST(TradeCertificates, TheProgramLogsInOnEveryDayInAnyOrderOfRuns) {
#ifdef ZEB_NO_MOVED_CLOCK_RUNS
  GTEST_SKIP() << "instrumented programs can hang under libfaketime; the normal tree runs this";
#endif
  ASSERT_FALSE(SourceDir().empty());
  // A run of one day, then an earlier one, one more than a year later and
  // a plain run on the machine's day.
  const std::vector<const char*> days = {"20270104", "20250213", "20281229", ""},
                                 oneDay = {"20270104"};
  // The folder as the first run finds it.
  const struct {
    const char* left;
    std::function<void(const std::string& dir)> leave;
    bool madeAnew;  // the first run makes the certificates (again)
    const std::vector<const char*>& days;
  } folders[] = {
      {"nothing", [](const std::string&) {}, true, days},
      {"an older build's certificates, valid a year from its first run at 09:54",
       [](const std::string& dir) {
         const std::time_t made = At(20270104, 9 * 3600 + 54 * 60);
         ASSERT_TRUE(GenerateTestPki(dir, "test", nullptr, {made - 3600, made + 365 * 86400}));
       },
       true, days},
      {"certificates whose client key is another's",
       [](const std::string& dir) {
         ASSERT_TRUE(GenerateTestPki(dir, "test", nullptr));
         std::filesystem::copy_file(dir + "/other-host.key", dir + "/client.key",
                                    std::filesystem::copy_options::overwrite_existing);
       },
       true, oneDay},
      {"certificates of every day",
       [](const std::string& dir) { ASSERT_TRUE(GenerateTestPki(dir, "test", nullptr)); }, false,
       oneDay},
  };
  for (const auto& folder : folders) {
    SCOPED_TRACE(folder.left);
    const test_support::TempFolder temp("zeb_trade_certs");
    const std::string dir = temp.Path() + "/tradecerts";
    folder.leave(dir);
    const std::string before = FileText(dir + "/ca.pem");
    std::string kept;
    for (const char* day : folder.days) {
      SCOPED_TRACE(*day ? day : "the machine's day");
      const MarketTime time = MarketTimeOf(day);
      ASSERT_FALSE(time.prefix.empty()) << "no market clock for the day";
      const MovedTradeSim sim(time, dir);
      ASSERT_GT(sim.Port(), 0) << sim.Said();
      if (kept.empty()) {
        kept = FileText(dir + "/ca.pem");
        EXPECT_EQ(kept != before, folder.madeAnew) << sim.Said();
      }
      // Every later run keeps what the first one left.
      EXPECT_EQ(FileText(dir + "/ca.pem"), kept);
      const auto login = RunCommand(time.prefix + Quoted(BinDir() + "/trade_login_probe") + " " +
                                    std::to_string(sim.Port()) + " " + Quoted(dir) + " test");
      EXPECT_EQ(login.text, "logged in\n");
      EXPECT_EQ(login.status, 0);
    }
  }
}

// What a kept folder must be to serve a run; anything less is made anew.
TEST(TradeCertificates, AFolderServesOnlyWhenValidAtEveryMomentAndWhole) {
  const std::time_t now = std::time(nullptr);
  const struct {
    const char* folder;
    std::function<void(const std::string& dir)> make;
    const char* password;
    bool serves;
  } cases[] = {
      {"made now", [](const std::string& dir) { GenerateTestPki(dir, "test", nullptr); }, "test",
       true},
      {"asked with another key password",
       [](const std::string& dir) { GenerateTestPki(dir, "test", nullptr); }, "other", false},
      {"valid a year from now",
       [now](const std::string& dir) {
         GenerateTestPki(dir, "test", nullptr, {now - 3600, now + 365 * 86400});
       },
       "test", false},
      {"valid from 1971",
       [](const std::string& dir) {
         GenerateTestPki(dir, "test", nullptr, {At(19710101, 0), EveryMoment().to});
       },
       "test", false},
      {"a server certificate of another CA",
       [](const std::string& dir) {
         GenerateTestPki(dir, "test", nullptr);
         std::filesystem::copy_file(dir + "/other-server.pem", dir + "/server.pem",
                                    std::filesystem::copy_options::overwrite_existing);
       },
       "test", false},
      {"no server key",
       [](const std::string& dir) {
         GenerateTestPki(dir, "test", nullptr);
         std::filesystem::remove(dir + "/server.key");
       },
       "test", false},
      {"a truncated CA",
       [](const std::string& dir) {
         GenerateTestPki(dir, "test", nullptr);
         const std::string ca = FileText(dir + "/ca.pem");
         std::ofstream(dir + "/ca.pem", std::ios::trunc) << ca.substr(0, ca.size() / 2);
       },
       "test", false},
      {"empty", [](const std::string&) {}, "test", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder);
    const test_support::TempFolder temp("zeb_trade_certs");
    c.make(temp.Path());
    EXPECT_EQ(TestPkiServesEveryMoment(TestPkiPaths(temp.Path(), c.password)), c.serves);
  }
}

}  // namespace
