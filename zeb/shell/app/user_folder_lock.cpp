// The user folder's lock and the second start's request to come forward:
// the system's lock on an open file for the hold (it ends with its
// process, so a dead holder never keeps the folder), the system's lock on
// the folder itself for the turns at the lock file, a request file made new
// and a folder watcher for the call.
#include "zeb/shell/app/user_folder_lock.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFileSystemWatcher>
#include <QString>
#include <QTimer>
#include <cerrno>

#include "platform/paths.h"

namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

constexpr char kLockName[] = "zeb.lock";
constexpr char kRaiseName[] = "zeb.raise";
// A record is a few short lines: nothing past this is ever read, whatever
// stands under the name.
constexpr size_t kMaxRecord = 1024;
// How long a start waits for its turn at the lock file; a turn takes
// microseconds, so only a program stopped in its turn makes it wait out.
constexpr milliseconds kTurnWait{3000};
// Attempts at the lock file, each after clearing what stood there: more
// only when something keeps putting a stray file back.
constexpr int kAttempts = 4;

constexpr int kOpenFlags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;

// A descriptor closed when it goes, unless handed on.
class CFd {
 public:
  explicit CFd(int fd) : m_fd(fd) {}
  ~CFd() { Close(); }
  CFd(const CFd&) = delete;
  CFd& operator=(const CFd&) = delete;
  int Get() const { return m_fd; }
  int HandOn() {
    const int fd = m_fd;
    m_fd = -1;
    return fd;
  }
  void Close() {
    if (m_fd >= 0) close(m_fd);
    m_fd = -1;
  }

 private:
  int m_fd;
};

// A program's turn at the folder's lock file: examining, clearing, making
// and removing it happen one program at a time, so two starts never both
// clear a stale lock and each make a new one. Where the file system has no
// such locks, or a program was stopped in its turn, the start goes on
// without one.
class CFolderTurn {
 public:
  explicit CFolderTurn(int dir) : m_dir(dir) {
    const auto end = steady_clock::now() + kTurnWait;
    while (flock(dir, LOCK_EX | LOCK_NB) != 0) {
      if ((errno != EWOULDBLOCK && errno != EINTR) || steady_clock::now() > end) return;
      usleep(2000);
    }
    m_bHeld = true;
  }
  ~CFolderTurn() {
    if (m_bHeld) flock(m_dir, LOCK_UN);
  }
  CFolderTurn(const CFolderTurn&) = delete;
  CFolderTurn& operator=(const CFolderTurn&) = delete;

 private:
  int m_dir;
  bool m_bHeld = false;
};

SFolderHolder ReadHolder(int fd) {
  char record[kMaxRecord];
  const ssize_t n = pread(fd, record, sizeof record, 0);
  return n > 0 ? SFolderHolder::Parse(std::string(record, size_t(n))) : SFolderHolder();
}

void WriteHolder(int fd, const SFolderHolder& holder) {
  // A record cut short by a full disk names nobody; the hold stands all
  // the same, as the system's lock is what holds.
  const std::string record = holder.Record();
  if (ftruncate(fd, 0) == 0) (void)!pwrite(fd, record.data(), record.size(), 0);
}

bool IsRunningHere(long pid) { return pid > 0 && (kill(pid_t(pid), 0) == 0 || errno == EPERM); }

// Clears what stands under the lock's name while no live program holds
// it: a file of any user (the folder is this user's), a link (never
// followed), a pipe or a socket, an empty folder; a folder holding
// anything is set aside whole, never emptied.
bool ClearStale(int dir, const std::string& folder) {
  struct stat st;
  if (fstatat(dir, kLockName, &st, AT_SYMLINK_NOFOLLOW) != 0) return errno == ENOENT;
  if (S_ISDIR(st.st_mode)) {
    if (unlinkat(dir, kLockName, AT_REMOVEDIR) == 0) return true;
    return !platform::MoveAside(folder + kLockName).empty();
  }
  return unlinkat(dir, kLockName, 0) == 0 || errno == ENOENT;
}

bool StandsThere(int dir) {
  struct stat st;
  return fstatat(dir, kLockName, &st, AT_SYMLINK_NOFOLLOW) == 0;
}

}  // namespace

CUserFolderLock::CUserFolderLock() = default;

CUserFolderLock::~CUserFolderLock() { Release(); }

std::string CUserFolderLock::LockPath(const std::string& folder) { return folder + kLockName; }

CUserFolderLock::ETake CUserFolderLock::Take(const std::string& folder) {
  Release();
  return TakeFolder(folder, false);
}

CUserFolderLock::ETake CUserFolderLock::TakeOver() {
  if (m_bOwned) return ETake::kOwned;
  if (m_fd < 0) return ETake::kNoLock;
  const std::string folder = m_strFolder;
  CloseLock();
  return TakeFolder(folder, true);
}

CUserFolderLock::ETake CUserFolderLock::TakeFolder(const std::string& folder,
                                                   bool overOtherMachine) {
  m_holder = SFolderHolder();
  if (!platform::MakeDirs(folder)) return ETake::kNoLock;
  CFd dir(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.Get() < 0) return ETake::kNoLock;
  CFolderTurn turn(dir.Get());
  const SFolderHolder me = SFolderHolder::ThisProcess();
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    bool writable = true;
    int fd = openat(dir.Get(), kLockName, O_RDWR | O_CREAT | kOpenFlags, 0644);
    if (fd < 0 && (errno == EACCES || errno == EPERM) && StandsThere(dir.Get())) {
      // Another user's lock (a run under sudo), or one made read-only:
      // read, it still tells whether a live program holds it.
      writable = false;
      fd = openat(dir.Get(), kLockName, O_RDONLY | kOpenFlags);
    }
    if (fd < 0) {
      // A link, a folder, a socket, a file this user cannot even read:
      // nothing a live program of this user holds. A name that cannot be
      // made at all is a folder that cannot be written.
      if (!StandsThere(dir.Get()) || !ClearStale(dir.Get(), folder)) return ETake::kNoLock;
      continue;
    }
    CFd file(fd);
    struct stat st;
    if (fstat(fd, &st) != 0) return ETake::kNoLock;
    if (!S_ISREG(st.st_mode)) {
      file.Close();
      if (!ClearStale(dir.Get(), folder)) return ETake::kNoLock;
      continue;
    }
    const SFolderHolder named = ReadHolder(fd);
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
      if (errno == EWOULDBLOCK) {
        m_holder = named;
        return ETake::kHeld;
      }
      // A file system without such locks: the record alone tells, for a
      // program of this machine.
      if (!named.IsOfAnotherMachine(me) && IsRunningHere(named.pid)) {
        m_holder = named;
        return ETake::kHeld;
      }
    }
    if (named.NamesSomeone() && named.IsOfAnotherMachine(me) && !overOtherMachine) {
      // Kept locked while the user is asked: a start on this machine
      // meanwhile finds the folder held.
      m_strFolder = folder;
      m_fd = file.HandOn();
      m_holder = named;
      return ETake::kOtherMachine;
    }
    if (!writable) {
      file.Close();
      if (!ClearStale(dir.Get(), folder)) return ETake::kNoLock;
      continue;
    }
    // Every program may read who holds the folder; a record is no secret.
    if (st.st_uid == geteuid()) fchmod(fd, 0644);
    WriteHolder(fd, me);
    m_strFolder = folder;
    m_fd = file.HandOn();
    m_bOwned = true;
    // A request left from before this run is nobody's now.
    unlinkat(dir.Get(), kRaiseName, 0);
    return ETake::kOwned;
  }
  return ETake::kNoLock;
}

void CUserFolderLock::OnRaiseRequest(std::function<void()> bringForward) {
  if (!m_bOwned) return;
  m_bringForward = std::move(bringForward);
  m_lastRaise = steady_clock::now() - kRaiseInterval;
  m_raiseTimer = std::make_unique<QTimer>();
  m_raiseTimer->setSingleShot(true);
  QObject::connect(m_raiseTimer.get(), &QTimer::timeout, [this] { AnswerRaiseRequest(); });
  m_watcher =
      std::make_unique<QFileSystemWatcher>(QStringList{QString::fromStdString(m_strFolder)});
  QObject::connect(m_watcher.get(), &QFileSystemWatcher::directoryChanged,
                   [this](const QString&) { TakeRaiseRequest(); });
}

void CUserFolderLock::TakeRaiseRequest() {
  // One answer per interval: a request waits for its end, and those made
  // meanwhile find it standing and add nothing (RequestRaise), so a loop
  // of requests neither swamps the window manager nor this program.
  if (m_raiseTimer->isActive()) return;
  const auto since = steady_clock::now() - m_lastRaise;
  if (since >= kRaiseInterval) {
    AnswerRaiseRequest();
    return;
  }
  m_raiseTimer->start(std::chrono::duration_cast<milliseconds>(kRaiseInterval - since) +
                      milliseconds(1));
}

void CUserFolderLock::AnswerRaiseRequest() {
  // Removing the request is what answers it.
  if (unlink((m_strFolder + kRaiseName).c_str()) != 0) return;
  m_lastRaise = steady_clock::now();
  if (m_bringForward) m_bringForward();
}

void CUserFolderLock::RequestRaise(const std::string& folder) {
  // Made new or not at all: a request standing already is the holder's to
  // answer, and nothing under the name (a link, a pipe, another user's
  // file) is ever opened or written through.
  const int fd =
      open((folder + kRaiseName).c_str(), O_WRONLY | O_CREAT | O_EXCL | kOpenFlags, 0600);
  if (fd < 0) return;
  const std::string pid = std::to_string(getpid()) + "\n";
  (void)!write(fd, pid.data(), pid.size());
  close(fd);
}

void CUserFolderLock::CloseLock() {
  if (m_fd >= 0) close(m_fd);
  m_fd = -1;
  m_bOwned = false;
}

void CUserFolderLock::Release() {
  m_watcher.reset();
  m_raiseTimer.reset();
  m_bringForward = nullptr;
  if (m_fd >= 0 && m_bOwned) {
    // The lock file goes with the hold, in the folder's turn: a start that
    // opened it a moment before finds it held, never unheld while a new
    // one stands beside it.
    CFd dir(open(m_strFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.Get() >= 0) {
      CFolderTurn turn(dir.Get());
      struct stat mine, there;
      if (fstat(m_fd, &mine) == 0 &&
          fstatat(dir.Get(), kLockName, &there, AT_SYMLINK_NOFOLLOW) == 0 &&
          mine.st_dev == there.st_dev && mine.st_ino == there.st_ino)
        unlinkat(dir.Get(), kLockName, 0);
      CloseLock();
    }
  }
  CloseLock();
  m_strFolder.clear();
}
