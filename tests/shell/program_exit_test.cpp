// The end of a program run: the support every whole-program tool shares
// removes its own run folder when its process ends, however the run went,
// and touches nothing of the folder it was started in (for the test
// command, the checkout). The run is a child process, so that what happens
// at its exit (and under the sanitizers, any use of freed memory then) is
// seen. Beside it, the folder owner's own checks.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using test_support::IsTempFolderPath;
using test_support::ReadBytes;
using test_support::TempFolder;
using test_support::WriteBytes;

struct SChildRun {
  bool ended = false;
  int status = 0;
  std::string output;
};

// Runs program in folder with its output to a file; waits at most ms.
SChildRun RunIn(const std::string& folder, const std::string& program,
                const std::vector<std::string>& args, const std::string& outputFile, int ms) {
  SChildRun run;
  std::vector<std::string> all{program};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(folder.c_str()) != 0) _exit(126);
    if (!freopen(outputFile.c_str(), "w", stdout)) _exit(126);
    execv(argv[0], argv.data());
    _exit(127);
  }
  if (pid < 0) return run;
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < end) {
    if (waitpid(pid, &run.status, WNOHANG) == pid) {
      run.ended = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  if (!run.ended) {
    kill(pid, SIGKILL);
    waitpid(pid, &run.status, 0);
  }
  run.output = ReadBytes(outputFile);
  return run;
}

std::string RunFolderNamed(const std::string& output) {
  const std::string key = "run folder: ";
  const size_t at = output.find(key);
  if (at == std::string::npos) return "";
  const size_t from = at + key.size();
  return output.substr(from, output.find('\n', from) - from);
}

// Every file under folder with its bytes.
std::map<std::string, std::string> Contents(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    files[fs::relative(entry.path(), folder).string()] =
        entry.is_regular_file() ? ReadBytes(entry.path().string()) : "<folder>";
  return files;
}

TEST(ProgramRunExitTest, LeavesTheFolderItStartedInAndRemovesItsRunFolder) {
  const char* bin = std::getenv("ZEB_BIN_DIR");
  ASSERT_NE(bin, nullptr);
  const std::string probe = std::string(bin) + "/program_run_probe";
  struct SCase {
    const char* name;
    std::vector<std::string> args;
    int exitCode;
  };
  for (const SCase& c :
       {SCase{"main frame shown", {}, 0}, SCase{"a stage failed", {"--failing-stage"}, 1}}) {
    SCOPED_TRACE(c.name);
    TempFolder started("zeb_exit_cwd"), logs("zeb_exit_log");
    WriteBytes(started.File("work.cpp"), "int main() {}\n");
    fs::create_directories(started.File(".git/objects"));
    WriteBytes(started.File(".git/HEAD"), "ref: refs/heads/main\n");
    fs::create_directories(started.File("build/bin"));
    WriteBytes(started.File("build/bin/zeb.ini"), "[SYSTEM]\r\n");
    const auto before = Contents(started.Path());

    const SChildRun run = RunIn(started.Path(), probe, c.args, logs.File("out"), 240000);
    ASSERT_TRUE(run.ended) << run.output;
    ASSERT_TRUE(WIFEXITED(run.status)) << "ended by signal " << WTERMSIG(run.status) << "\n"
                                       << run.output;
    EXPECT_EQ(WEXITSTATUS(run.status), c.exitCode) << run.output;
    EXPECT_EQ(Contents(started.Path()), before);
    const std::string runFolder = RunFolderNamed(run.output);
    ASSERT_FALSE(runFolder.empty()) << run.output;
    EXPECT_TRUE(IsTempFolderPath(runFolder, fs::temp_directory_path().lexically_normal().string(),
                                 "zebrun"))
        << runFolder;
    EXPECT_FALSE(fs::exists(runFolder)) << runFolder;
  }
}

TEST(TempFolderTest, RemovesOnlyAFolderItMadeUnderTheTemporaryFolder) {
  struct SCase {
    const char* path;
    const char* base;
    bool owned;
  } cases[] = {
      {"/tmp/zebrun_a1B2c3", "/tmp", true},
      {"/var/tmp/zebrun_a1B2c3", "/var/tmp", true},
      {"zebrun_a1B2c3", "/tmp", false},  // relative: wherever the run stands
      {"", "/tmp", false},
      {"\x9c\x94\xa6h\xdcU", "/tmp", false},  // freed bytes
      {"/tmp/zebrun_a1B2c3/..", "/tmp", false},
      {"/tmp/../zebrun_a1B2c3", "/tmp", false},
      {"/tmp/x/zebrun_a1B2c3", "/tmp", false},  // not directly under it
      {"/tmp/zebrun_a1B2c", "/tmp", false},     // another name
      {"/tmp/zebrunx_a1B2c3", "/tmp", false},
      {"/tmp/other_a1B2c3", "/tmp", false},
      {"/tmp", "/", false},
      {"/zebrun_a1B2c3", "/", false},  // never straight under the root
      {"/tmp/zebrun_a1B2c3", "tmp", false},
      {"/tmp/zebrun_a1B2c3", "/tmp/", true},  // TMPDIR given with its separator
      {"/tmp/zebrun_a1B2c3", "/tmp/./", true},
      {"/tmp/zebrun_a1B2c3", "/tmp/x/..", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(IsTempFolderPath(c.path, c.base, "zebrun"), c.owned) << c.path << " in " << c.base;
  EXPECT_FALSE(IsTempFolderPath("/tmp/a/b_a1B2c3", "/tmp", "a/b"));
}

TEST(TempFolderTest, RemovesWhatItHoldsEvenReadOnlyAndRefusesARelativeTemporaryFolder) {
  std::string path;
  {
    TempFolder folder("zeb_owner");
    path = folder.Path();
    EXPECT_TRUE(fs::path(path).is_absolute());
    fs::create_directories(folder.File("a/b"));
    WriteBytes(folder.File("a/b/c"), "x");
    fs::permissions(folder.File("a"), fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_TRUE(folder.Remove());
    EXPECT_FALSE(fs::exists(path));
    EXPECT_TRUE(folder.Remove());
  }
  EXPECT_FALSE(fs::exists(path));

  const char* saved = std::getenv("TMPDIR");
  const std::string previous = saved ? saved : "";
  setenv("TMPDIR", "relative-tmp", 1);
  EXPECT_THROW(TempFolder("zeb_owner"), std::runtime_error);
  if (saved) setenv("TMPDIR", previous.c_str(), 1);
  else unsetenv("TMPDIR");
  EXPECT_FALSE(fs::exists("relative-tmp"));
}

}  // namespace
