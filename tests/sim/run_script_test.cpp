// tools/run.sh run as a script: its options, and with a built market clock
// a closed market day, are checked before anything is installed, configured
// or built, and with --date it puts the program on the market's day: the
// command line it would start moves the clock (by libfaketime) so that the
// machine's date a program reads is that day, while its timed waits still
// end.
// Its dry run starts no simulator and no program. It and
// tools/start-sims.sh end as the program ended, and a signal stops the
// build, or the program and the simulators, with nothing left running.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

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

// A build folder whose programs stand in for the real ones, and tools on
// the path that stand in for the package manager and the build: each writes
// its pid (and its children's) to a list, so a test finds what is left
// running. How the program and the build end is said by ZEB_STUB_PROGRAM
// ("fails": status 3, "closes": status 0, else it runs on) and
// ZEB_STUB_BUILD ("runs": the build goes on, else it is done at once).
class StandIns {
 public:
  StandIns() {
    std::filesystem::create_directories(folder_.File("build/bin"));
    std::filesystem::create_directories(folder_.File("tools"));
    std::filesystem::create_symlink(BinDir() + "/market_clock",
                                    folder_.File("build/bin/market_clock"));
    const std::string note = "echo $$ >> \"$ZEB_STUB_PIDS\"\n";
    Write("build/bin/sim_one", note + "exec sleep 60\n");
    Write("build/bin/sim_two", note + "exec sleep 60\n");
    Write("build/bin/ZEB", note +
                               "case $ZEB_STUB_PROGRAM in fails) exit 3 ;; closes) exit 0 ;; esac\n"
                               "exec sleep 60\n");
    Write("tools/cmake",
          "case \" $* \" in *\" --build \"*)\n"
          "  [ \"$ZEB_STUB_BUILD\" = runs ] || exit 0\n" +
              note +
              "  sleep 60 &\n  echo $! >> \"$ZEB_STUB_PIDS\"\n  wait\n"
              "esac\n");
    Write("tools/dpkg-query", "echo 'install ok installed'\n");
  }
  std::string Build() const { return folder_.File("build"); }
  std::string Tools() const { return folder_.File("tools"); }
  std::string Pids() const { return folder_.File("pids"); }
  std::string Output() const { return folder_.File("output"); }
  // The processes the stand-ins started, in the order they started.
  std::vector<pid_t> Started() const {
    std::ifstream in(Pids());
    std::vector<pid_t> pids;
    for (pid_t pid; in >> pid;) pids.push_back(pid);
    return pids;
  }

 private:
  void Write(const std::string& name, const std::string& body) {
    std::ofstream(folder_.File(name)) << "#!/bin/sh\n" << body;
    std::filesystem::permissions(folder_.File(name), std::filesystem::perms::owner_all);
  }
  test_support::TempFolder folder_{"run_script_ends"};
};

std::string FileText(const std::string& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Whether a process still runs (a zombie no longer does).
bool Running(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t close = stat.rfind(')');
  return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] != 'Z';
}

// A script started as a terminal starts it: in a process group of its own,
// which a Ctrl-C reaches whole.
class ScriptRun {
 public:
  ScriptRun(const std::vector<std::string>& command, const std::vector<std::string>& environment,
            const std::string& output) {
    std::vector<std::string> env = environment;
    for (char** e = environ; *e; ++e) {
      const std::string entry = *e;
      const std::string name = entry.substr(0, entry.find('=') + 1);
      bool overridden = false;
      for (const std::string& given : environment) overridden |= given.rfind(name, 0) == 0;
      if (!overridden) env.push_back(entry);
    }
    std::vector<char*> argv, envp;
    std::vector<std::string> args = command;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::fflush(nullptr);  // nothing of the test's own output is written twice
    pid_ = fork();
    if (pid_ == 0) {
      setpgid(0, 0);
      FILE* out = std::freopen(output.c_str(), "w", stdout);
      if (!out || dup2(STDOUT_FILENO, STDERR_FILENO) < 0) _exit(126);
      execve("/bin/bash", argv.data(), envp.data());
      _exit(127);
    }
    setpgid(pid_, pid_);
  }
  ~ScriptRun() {
    if (pid_ > 0 && !ended_) {
      kill(-pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  void Signal(int signal, bool wholeGroup) { kill(wholeGroup ? -pid_ : pid_, signal); }
  // The exit status once it ended within the bound, else -1; a death by
  // a signal is 128 + its number, as a shell reports it.
  int Ended(std::chrono::milliseconds bound) {
    const auto end = std::chrono::steady_clock::now() + bound;
    int status = 0;
    while (std::chrono::steady_clock::now() < end) {
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        ended_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return -1;
  }

 private:
  pid_t pid_ = -1;
  bool ended_ = false;
};

bool WaitUntil(const std::function<bool()>& done,
               std::chrono::milliseconds bound = std::chrono::seconds(20)) {
  const auto end = std::chrono::steady_clock::now() + bound;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

TEST(RunScript, TheScriptsEndAsTheProgramEndedAndASignalStopsEverything) {
  ASSERT_FALSE(SourceDir().empty());
  enum Script { kStartSims, kRun };
  const struct {
    const char* what;
    Script script;
    const char* program;  // how the program ends (ZEB_STUB_PROGRAM)
    const char* build;    // how the build goes (ZEB_STUB_BUILD)
    size_t started;       // processes running when the signal comes
    int signal;           // 0: none
    bool ctrlC;           // to the whole group, as a terminal's Ctrl-C
    int status;
  } cases[] = {
      {"the program cannot start", kStartSims, "fails", "", 0, 0, false, 3},
      {"the program is closed", kStartSims, "closes", "", 0, 0, false, 0},
      {"Ctrl-C while the program runs", kStartSims, "runs", "", 3, SIGINT, true, 130},
      {"SIGTERM while the program runs", kStartSims, "runs", "", 3, SIGTERM, false, 143},
      {"SIGHUP while the program runs", kStartSims, "runs", "", 3, SIGHUP, false, 129},
      {"the program cannot start", kRun, "fails", "", 0, 0, false, 3},
      {"SIGTERM while the program runs", kRun, "runs", "", 3, SIGTERM, false, 143},
      {"Ctrl-C during the build", kRun, "runs", "runs", 2, SIGINT, true, 130},
      {"SIGTERM during the build", kRun, "runs", "runs", 2, SIGTERM, false, 143},
      {"SIGHUP during the build", kRun, "runs", "runs", 2, SIGHUP, false, 129},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.script == kRun ? "run.sh: " : "start-sims.sh: ") + c.what);
    const StandIns stand;
    const std::vector<std::string> command =
        c.script == kRun
            ? std::vector<std::string>{"bash", SourceDir() + "/tools/run.sh"}
            : std::vector<std::string>{"bash", SourceDir() + "/tools/start-sims.sh", stand.Build()};
    ScriptRun run(
        command,
        {"PATH=" + stand.Tools() + ":" + std::getenv("PATH"), "BUILD_DIR=" + stand.Build(),
         "ZEB_STUB_PIDS=" + stand.Pids(), std::string("ZEB_STUB_PROGRAM=") + c.program,
         std::string("ZEB_STUB_BUILD=") + c.build},
        stand.Output());
    if (c.signal) {
      ASSERT_TRUE(WaitUntil([&] { return stand.Started().size() >= c.started; }))
          << FileText(stand.Output());
      run.Signal(c.signal, c.ctrlC);
    }
    EXPECT_EQ(run.Ended(std::chrono::seconds(10)), c.status) << FileText(stand.Output());
    for (pid_t pid : stand.Started()) {
      if (!WaitUntil([&] { return !Running(pid); }, std::chrono::seconds(5))) {
        ADD_FAILURE() << pid << " runs on";
        kill(pid, SIGKILL);
      }
    }
  }
}

}  // namespace
