// The user folder's lock as a user meets it. Whatever a power cut, a sudo,
// a renamed host or a stray file left under "zeb.lock", the real program
// (the run probe) starts, or says which file holds the folder and by whom;
// starts at the same moment give one owner, also over a stale lock; the
// request to come forward is never written through a link, and a loop of
// requests brings the window forward about once a second.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/capability.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/paths.h"
#include "platform/testing/app.h"
#include "platform/window.h"
#include "support/ordinary_user.h"
#include "support/temp_folder.h"
#include "zeb/shell/app/user_folder_lock.h"

namespace {

using test_support::ReadBytes;
using test_support::TempFolder;
using test_support::WriteBytes;

// A process id that no process has now: a child that has ended.
pid_t DeadPid() {
  const pid_t pid = fork();
  if (pid == 0) _exit(0);
  waitpid(pid, nullptr, 0);
  return pid;
}

std::string ThisHost() {
  char name[256] = {};
  gethostname(name, sizeof name - 1);
  return name;
}

std::string ThisMachine() {
  std::string id = ReadBytes("/etc/machine-id");
  return id.substr(0, id.find('\n'));
}

std::string LockRecord(long pid, const std::string& host, const std::string& machine) {
  return "pid=" + std::to_string(pid) + "\nhost=" + host + "\nmachine=" + machine + "\n";
}

// A process that holds the folder for as long as the test keeps it, and
// answers no request to come forward (a program busy elsewhere).
class SHolder {
 public:
  explicit SHolder(const std::string& folder) {
    int ready[2], stop[2];
    if (pipe(ready) != 0 || pipe(stop) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(ready[0]);
      close(stop[1]);
      CUserFolderLock lock;
      const char taken = lock.Take(folder) == CUserFolderLock::ETake::kOwned ? 'y' : 'n';
      if (write(ready[1], &taken, 1) != 1) _exit(1);
      char c;
      while (read(stop[0], &c, 1) < 0 && errno == EINTR) {
      }
      lock.Release();
      _exit(0);
    }
    close(ready[1]);
    close(stop[0]);
    stop_ = stop[1];
    char taken = 'n';
    owned_ = read(ready[0], &taken, 1) == 1 && taken == 'y';
    close(ready[0]);
  }
  ~SHolder() {
    if (stop_ >= 0) close(stop_);
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
  }
  SHolder(const SHolder&) = delete;
  SHolder& operator=(const SHolder&) = delete;
  bool Owned() const { return owned_; }
  pid_t Pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  int stop_ = -1;
  bool owned_ = false;
};

struct SProbeRun {
  pid_t pid = -1;
  std::string out;
  bool ended = false;
  int exitCode = -1;
  std::string output;
};

// Starts the run probe on the user folder; without the right to override
// file permissions when asked, as an ordinary user runs (root keeps his uid).
void StartProbe(SProbeRun& run, const std::string& folder, const std::vector<std::string>& args,
                bool ordinaryRights, const std::string& logFolder) {
  const char* bin = std::getenv("ZEB_BIN_DIR");
  if (!bin) return;
  const std::string probe = std::string(bin) + "/program_run_probe";
  std::vector<std::string> all = {probe, "--user-folder", folder};
  all.insert(all.end(), args.begin(), args.end());
  run.out = logFolder + "/out";
  run.pid = fork();
  if (run.pid == 0) {
    if (ordinaryRights)
      for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
        if (prctl(PR_CAPBSET_DROP, cap, 0, 0, 0) != 0) _exit(125);
    if (!freopen(run.out.c_str(), "w", stdout)) _exit(126);
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
}

// Waits for the probe until the deadline; one that has not ended by then
// (a start that hangs) is killed and counts as not ended.
void WaitProbe(SProbeRun& run, std::chrono::steady_clock::time_point deadline) {
  int status = 0;
  while (run.pid > 0) {
    const pid_t got = waitpid(run.pid, &status, WNOHANG);
    if (got == run.pid) {
      run.ended = true;
      break;
    }
    if (std::chrono::steady_clock::now() > deadline) {
      kill(run.pid, SIGKILL);
      waitpid(run.pid, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  if (run.ended && WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
  run.output = ReadBytes(run.out);
}

// A lock file's bytes when it is a small regular file; "" for anything
// else (reading a pipe or a device would not end).
std::string SmallFileBytes(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return "";
  struct stat st;
  std::string bytes;
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size < 4096) {
    bytes.resize(size_t(st.st_size));
    if (pread(fd, bytes.data(), bytes.size(), 0) != st.st_size) bytes.clear();
  }
  close(fd);
  return bytes;
}

std::vector<std::string> Boxes(const std::string& output) {
  std::vector<std::string> boxes;
  size_t at = 0;
  while ((at = output.find("box: ", at)) != std::string::npos) {
    const size_t next = output.find("\nbox: ", at + 5);
    const size_t stop = output.find("\nstage not reached: ", at + 5);
    size_t end = std::min(next, output.size());
    if (stop != std::string::npos && stop < end) end = stop;
    boxes.push_back(output.substr(at + 5, end - at - 5));
    at = end;
  }
  return boxes;
}

// What stands under "zeb.lock" in a user folder before the program starts,
// and how the start must go. Each case runs in a folder of its own, all at
// once.
TEST(UserFolderLockTest, TheProgramStartsOverWhatALockNoLiveProgramHoldsLeft) {
  enum class EStart { kRuns, kHeld, kAskedAndRuns, kAskedAndEnds };
  const long dead = DeadPid();
  struct SCase {
    const char* name;
    std::function<void(const std::string& folder, std::vector<std::string>& args)> plant;
    EStart start;
    // Texts the one box holds, with "{lock}" for the lock file's path and
    // "{pid}" for the holder's process id.
    std::vector<std::string> said;
    bool root = false;  // only root can set the case up
  };
  std::unique_ptr<SHolder> holder, silentHolder;
  const std::string lockName = "zeb.lock";
  const std::vector<SCase> cases = {
      {"empty, as a power cut right after its creation leaves it",
       [&](const std::string& f, auto&) { WriteBytes(f + lockName, ""); },
       EStart::kRuns,
       {}},
      {"bytes of no lock",
       [&](const std::string& f, auto&) { WriteBytes(f + lockName, "\x89PNG\r\n"); },
       EStart::kRuns,
       {}},
      {"a folder holding a file",
       [&](const std::string& f, auto&) {
         mkdir((f + lockName).c_str(), 0755);
         WriteBytes(f + lockName + "/x", "x");
       },
       EStart::kRuns,
       {}},
      {"a link to nothing",
       [&](const std::string& f, auto&) { symlink((f + "gone").c_str(), (f + lockName).c_str()); },
       EStart::kRuns,
       {}},
      {"a pipe",
       [&](const std::string& f, auto&) { mkfifo((f + lockName).c_str(), 0644); },
       EStart::kRuns,
       {}},
      {"a link to an endless device",
       [&](const std::string& f, auto&) { symlink("/dev/zero", (f + lockName).c_str()); },
       EStart::kRuns,
       {}},
      {"a 10 GB file of holes",
       [&](const std::string& f, auto&) {
         const int fd = open((f + lockName).c_str(), O_WRONLY | O_CREAT, 0644);
         if (fd >= 0 && ftruncate(fd, 10LL << 30) == 0) close(fd);
       },
       EStart::kRuns,
       {}},
      {"a program of this machine that was killed",
       [&](const std::string& f, auto&) {
         WriteBytes(f + lockName, LockRecord(dead, ThisHost(), ThisMachine()));
       },
       EStart::kRuns,
       {}},
      {"another user's (a sudo run, killed), with no right over it",
       [&](const std::string& f, auto&) {
         WriteBytes(f + lockName, LockRecord(dead, ThisHost(), ThisMachine()));
         chown((f + lockName).c_str(), test_support::kNobody, test_support::kNobody);
         chmod((f + lockName).c_str(), 0644);
       },
       EStart::kRuns,
       {},
       true},
      {"another host's, taken over",
       [&](const std::string& f, auto&) {
         WriteBytes(f + lockName,
                    LockRecord(dead, "elsewhere", "0123456789abcdef0123456789abcdef"));
       },
       EStart::kAskedAndRuns,
       {"{lock}", "elsewhere", std::to_string(dead)}},
      {"another machine's under this host name, left to it",
       [&](const std::string& f, std::vector<std::string>& args) {
         WriteBytes(f + lockName, LockRecord(dead, ThisHost(), "0123456789abcdef0123456789abcdef"));
         args = {"--answer", "cancel"};
       },
       EStart::kAskedAndEnds,
       {"{lock}", ThisHost(), std::to_string(dead)}},
      {"a running program's",
       [&](const std::string& f, auto&) { holder = std::make_unique<SHolder>(f); },
       EStart::kHeld,
       {"{lock}", "{pid}"}},
  };
  struct SRun {
    std::unique_ptr<TempFolder> user, logs;
    std::string folder, before;
    SProbeRun probe;
    bool skipped = false;
  };
  std::vector<SRun> runs(cases.size());
  for (size_t i = 0; i < cases.size(); ++i) {
    SRun& run = runs[i];
    if (cases[i].root && geteuid() != 0) {
      run.skipped = true;
      continue;
    }
    run.user = std::make_unique<TempFolder>("zebuser");
    run.logs = std::make_unique<TempFolder>("zeb_probe");
    run.folder = run.user->Path() + "/";
    std::vector<std::string> args;
    cases[i].plant(run.folder, args);
    run.before = SmallFileBytes(run.folder + lockName);
    StartProbe(run.probe, run.folder, args, cases[i].root, run.logs->Path());
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(150);
  for (SRun& run : runs)
    if (!run.skipped) WaitProbe(run.probe, deadline);
  for (size_t i = 0; i < cases.size(); ++i) {
    const SCase& c = cases[i];
    const SRun& run = runs[i];
    SCOPED_TRACE(c.name);
    if (run.skipped) continue;
    if (!run.probe.ended) {
      ADD_FAILURE() << "the start did not end\n" << run.probe.output;
      continue;
    }
    const bool runs_ = c.start == EStart::kRuns || c.start == EStart::kAskedAndRuns;
    EXPECT_EQ(run.probe.exitCode, runs_ ? 0 : 1) << run.probe.output;
    const std::vector<std::string> boxes = Boxes(run.probe.output);
    if (c.said.empty()) {
      EXPECT_TRUE(boxes.empty()) << run.probe.output;
      continue;
    }
    if (boxes.size() != 1) {
      ADD_FAILURE() << "not one box\n" << run.probe.output;
      continue;
    }
    for (std::string text : c.said) {
      if (text == "{lock}") text = run.folder + lockName;
      if (text == "{pid}") text = std::to_string(holder ? holder->Pid() : 0);
      EXPECT_NE(boxes[0].find(text), std::string::npos) << text << " in\n" << boxes[0];
    }
    // A lock left to its holder is as it was.
    if (!runs_) {
      EXPECT_EQ(SmallFileBytes(run.folder + lockName), run.before);
    }
  }
  ASSERT_TRUE(holder && holder->Owned());
}

// The request to come forward goes into a file made new: a link standing
// under its name (the user's own, to a file of his) is neither followed nor
// replaced, while the program that holds the folder answers no request.
TEST(UserFolderLockTest, ARequestToComeForwardIsNeverWrittenThroughALink) {
  TempFolder user("zebuser"), logs("zeb_probe");
  const std::string folder = user.Path() + "/";
  const std::string target = user.File("notes.txt");
  WriteBytes(target, "the user's notes\n");
  SHolder holder(folder);
  ASSERT_TRUE(holder.Owned());
  ASSERT_EQ(symlink(target.c_str(), (folder + "zeb.raise").c_str()), 0);
  SProbeRun probe;
  StartProbe(probe, folder, {}, false, logs.Path());
  WaitProbe(probe, std::chrono::steady_clock::now() + std::chrono::seconds(120));
  ASSERT_TRUE(probe.ended) << probe.output;
  EXPECT_EQ(probe.exitCode, 1) << probe.output;
  EXPECT_EQ(ReadBytes(target), "the user's notes\n");
  struct stat st;
  ASSERT_EQ(lstat((folder + "zeb.raise").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
}

// Programs started at the same moment on one folder: exactly one holds it,
// whether the folder is fresh or a stale lock stands there for each of them
// to take over.
TEST(UserFolderLockTest, StartsAtTheSameMomentGiveOneOwner) {
  constexpr int kStarts = 6, kRounds = 4;
  const long dead = DeadPid();
  const std::vector<std::pair<const char*, std::function<void(const std::string&)>>> stale = {
      {"nothing", [](const std::string&) {}},
      {"an empty lock", [](const std::string& lock) { WriteBytes(lock, ""); }},
      {"a killed program's lock",
       [&](const std::string& lock) {
         WriteBytes(lock, LockRecord(dead, ThisHost(), ThisMachine()));
       }},
      {"a pipe", [](const std::string& lock) { mkfifo(lock.c_str(), 0644); }},
      {"a folder", [](const std::string& lock) { mkdir(lock.c_str(), 0755); }},
      {"a link to nothing",
       [](const std::string& lock) { symlink((lock + ".gone").c_str(), lock.c_str()); }},
  };
  for (const auto& [name, plant] : stale) {
    SCOPED_TRACE(name);
    for (int round = 0; round < kRounds; ++round) {
      TempFolder user("zebuser");
      const std::string folder = user.Path() + "/";
      plant(folder + "zeb.lock");
      int go[2], results[2], stop[2];
      ASSERT_EQ(pipe(go), 0);
      ASSERT_EQ(pipe(results), 0);
      ASSERT_EQ(pipe(stop), 0);
      std::vector<pid_t> starts;
      for (int i = 0; i < kStarts; ++i) {
        const pid_t pid = fork();
        if (pid == 0) {
          close(go[1]);
          close(results[0]);
          close(stop[1]);
          char c;
          if (read(go[0], &c, 1) != 0) _exit(1);  // all go when the pipe closes
          CUserFolderLock lock;
          const char result = lock.Take(folder) == CUserFolderLock::ETake::kOwned ? 'o' : 'h';
          if (write(results[1], &result, 1) != 1) _exit(1);
          // Each keeps what it took until all have tried.
          while (read(stop[0], &c, 1) < 0 && errno == EINTR) {
          }
          _exit(0);
        }
        starts.push_back(pid);
      }
      close(go[0]);
      close(results[1]);
      close(stop[0]);
      close(go[1]);
      int owners = 0, answered = 0;
      char result;
      while (answered < kStarts && read(results[0], &result, 1) == 1) {
        ++answered;
        owners += result == 'o';
      }
      close(stop[1]);
      close(results[0]);
      for (pid_t pid : starts) waitpid(pid, nullptr, 0);
      EXPECT_EQ(answered, kStarts);
      EXPECT_EQ(owners, 1) << "round " << round;
    }
  }
}

// A loop of the same user asking the running program to come forward, as
// fast as it can: the program comes forward about once a second, never
// once a request, and the last request is answered too.
TEST(UserFolderLockTest, ALoopOfRequestsBringsTheProgramForwardAboutOnceASecond) {
  platform::testing::EnsureApplication();
  TempFolder user("zebuser");
  const std::string folder = user.Path() + "/";
  CUserFolderLock lock;
  ASSERT_EQ(lock.Take(folder), CUserFolderLock::ETake::kOwned);
  int forward = 0;
  lock.OnRaiseRequest([&] { ++forward; });
  const auto start = std::chrono::steady_clock::now();
  const pid_t loop = fork();
  if (loop == 0) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
    while (std::chrono::steady_clock::now() < end) CUserFolderLock::RequestRaise(folder);
    _exit(0);
  }
  int status = 0;
  platform::PumpUntil([&] { return waitpid(loop, &status, WNOHANG) == loop; }, 60000);
  // The last request still standing is answered within the second.
  EXPECT_TRUE(
      platform::PumpUntil([&] { return !platform::FileExists(folder + "zeb.raise"); }, 5000));
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_GE(forward, 1);
  EXPECT_LE(forward, int(seconds) + 2) << "in " << seconds << " s";
}

}  // namespace
