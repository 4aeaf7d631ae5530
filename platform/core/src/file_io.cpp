// Whole-file reading and replacing, the one way every stored file of the
// program is read and written: reads say why they failed, so a reader never
// mistakes an unreadable file for a missing one and writes over it; reads
// refuse files above the size cap; writes replace a file whole or not at all.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/paths.h"

namespace platform {
namespace {

constexpr const char kTempMark[] = ".tmp";

// The temporary file of one save: path + ".tmp<pid>.<n>".
std::string TempName(const std::string& path, unsigned long n) {
  return path + kTempMark + std::to_string(getpid()) + "." + std::to_string(n);
}

// The process id of a temporary name of base's saves (of any file's saves
// when base is empty), or 0 when name is not one.
pid_t TempNameProcess(const char* name, const std::string& base) {
  // What follows the mark holds digits and a dot only: the last mark is it.
  const std::string_view whole(name);
  const size_t mark = whole.rfind(kTempMark);
  if (mark == std::string_view::npos || mark == 0) return 0;
  if (!base.empty() && (mark != base.size() || whole.compare(0, mark, base) != 0)) return 0;
  const char* at = name + mark + sizeof kTempMark - 1;
  unsigned long pid = 0;
  size_t digits = 0;
  for (; at[digits] >= '0' && at[digits] <= '9' && digits < 10; ++digits)
    pid = pid * 10 + unsigned(at[digits] - '0');
  if (digits == 0 || at[digits] != '.' || pid == 0 || pid > INT_MAX) return 0;
  at += digits + 1;
  if (*at == '\0') return 0;
  for (; *at; ++at)
    if (*at < '0' || *at > '9') return 0;
  return pid_t(pid);
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// A file the user made read-only, or one he may not write: replacing it by
// a rename would pass over his decision (the folder's write right is all a
// rename needs).
bool IsReadOnlyFor(const std::string& path, const struct stat& st) {
  return (st.st_mode & 0222) == 0 || faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0;
}

// The stale temporary files in folder of base's saves, or of every file's
// when base is empty.
int RemoveStaleTempFilesOf(const std::string& folder, const std::string& base) {
  DIR* dir = opendir(folder.c_str());
  if (!dir) return 0;
  int removed = 0;
  while (const dirent* entry = readdir(dir)) {
    const pid_t pid = TempNameProcess(entry->d_name, base);
    // A process that still runs may be saving right now (or holds the id
    // again): its file stays.
    if (pid == 0 || pid == getpid() || kill(pid, 0) == 0 || errno != ESRCH) continue;
    struct stat st;
    if (fstatat(dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) ||
        st.st_uid != geteuid())
      continue;
    if (unlinkat(dirfd(dir), entry->d_name, 0) == 0) ++removed;
  }
  closedir(dir);
  return removed;
}

}  // namespace

int RemoveStaleTempFiles(const std::string& path) {
  const std::string base = path.substr(path.rfind('/') + 1);
  return base.empty() ? 0 : RemoveStaleTempFilesOf(FolderOf(path), base);
}

int RemoveStaleTempFilesIn(const std::string& folder) {
  return RemoveStaleTempFilesOf(folder, std::string());
}

AtomicFile::~AtomicFile() {
  if (fd_ < 0 && temp_.empty()) return;
  const int saved = errno;  // the caller reports why it gave up, not the clean-up
  if (fd_ >= 0) close(fd_);
  if (!temp_.empty()) unlink(temp_.c_str());
  errno = saved;
}

bool AtomicFile::Open(const std::string& path, FileAccess access) {
  if (fd_ >= 0 || !temp_.empty()) {
    errno = EBUSY;
    return false;
  }
  // A link of the user's own is followed, so the file it names is
  // replaced, not the link; one another user made is not his. Whoever else
  // may write the folder (a group's shared folder, a file system mounted
  // for everyone) can plant nothing a save writes through: the temporary
  // file is made new, and the rename replaces a name, never what it names.
  target_ = path;
  struct stat st;
  if (lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    if (st.st_uid != geteuid()) {
      errno = EPERM;
      return false;
    }
    char resolved[PATH_MAX];
    if (!realpath(path.c_str(), resolved)) return false;
    target_ = resolved;
  }
  // The new file keeps the old one's permissions: a private settings file
  // holding a key password must not become readable by others. A file made
  // anew gets its mode at creation, where the umask applies (a private one
  // never passes through a wider mode).
  const bool exists = stat(target_.c_str(), &st) == 0;
  if (exists && S_ISREG(st.st_mode) && IsReadOnlyFor(target_, st)) {
    errno = EACCES;
    return false;
  }
  RemoveStaleTempFiles(target_);
  const mode_t existingMode = exists ? st.st_mode & 07777 : 0;
  const mode_t createMode = exists || access == FileAccess::kPrivate ? 0600 : 0666;
  // A temporary name of its own per call, created exclusively: two threads
  // saving one file never share it, and nothing planted under the name is
  // opened or written through.
  static std::atomic<unsigned long> sequence{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = TempName(target_, ++sequence);
    fd_ = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, createMode);
    if (fd_ >= 0) {
      temp_ = std::move(name);
      break;
    }
    if (errno != EEXIST) return false;
  }
  if (fd_ < 0) return false;
  return !exists || fchmod(fd_, existingMode) == 0;
}

bool AtomicFile::Write(const std::string& data) {
  if (fd_ < 0) {
    errno = EBADF;
    return false;
  }
  size_t done = 0;
  while (done < data.size()) {
    ssize_t n = write(fd_, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += (size_t)n;
  }
  return true;
}

bool AtomicFile::Commit() {
  if (fd_ < 0) {
    errno = EBADF;
    return false;
  }
  const bool synced = fsync(fd_) == 0;
  const int fd = fd_;
  fd_ = -1;
  if (close(fd) != 0 || !synced) return false;
  if (rename(temp_.c_str(), target_.c_str()) != 0) return false;
  temp_.clear();
  return true;
}

bool WriteFileAtomic(const std::string& path, const std::string& data, FileAccess access) {
  AtomicFile file;
  return file.Open(path, access) && file.Write(data) && file.Commit();
}

std::string MoveAside(const std::string& path) {
  constexpr int kMaxTries = 100;
  for (int n = 1; n <= kMaxTries; ++n) {
    const std::string aside = path + ".damaged" + (n > 1 ? std::to_string(n) : std::string());
    // Never over another file: a name taken is skipped, not replaced.
    if (renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0)
      return aside;
    // A file system without that rename: a second name, then the first one
    // dropped, which equally never replaces a file.
    if ((errno == EINVAL || errno == ENOSYS) && link(path.c_str(), aside.c_str()) == 0) {
      if (unlink(path.c_str()) == 0) return aside;
      unlink(aside.c_str());
      return std::string();
    }
    if (errno != EEXIST) return std::string();
  }
  return std::string();
}

std::string CopyAside(const std::string& path, const std::string& bytes) {
  // The copy is as private as the original.
  struct stat st;
  const mode_t mode = stat(path.c_str(), &st) == 0 ? (st.st_mode & 0666) | 0600 : 0600;
  constexpr int kMaxTries = 100;
  for (int n = 1; n <= kMaxTries; ++n) {
    const std::string aside = path + ".damaged" + (n > 1 ? std::to_string(n) : std::string());
    const int fd = open(aside.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0) {
      if (errno != EEXIST) return std::string();
      // A copy of these very bytes is there already (the same file found
      // again by a run that ended without saving): that one serves.
      std::string there;
      if (ReadWholeFile(aside, there) == FileRead::kRead && there == bytes) return aside;
      continue;
    }
    bool written = true;
    for (size_t done = 0; written && done < bytes.size();) {
      const ssize_t wrote = write(fd, bytes.data() + done, bytes.size() - done);
      if (wrote < 0 && errno == EINTR) continue;
      written = wrote > 0;
      if (written) done += size_t(wrote);
    }
    written = fsync(fd) == 0 && written;
    if (close(fd) != 0 || !written) {
      const int saved = errno;
      unlink(aside.c_str());
      errno = saved;
      return std::string();
    }
    return aside;
  }
  return std::string();
}

FileRead ReadWholeFile(const std::string& path, std::string& out) {
  out.clear();
  // Not blocking on open: a pipe planted under a settings name must not
  // hang the program (it is refused below as no regular file).
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    struct stat st;
    const bool missing = errno == ENOENT && lstat(path.c_str(), &st) != 0 && errno == ENOENT;
    return missing ? FileRead::kMissing : FileRead::kUnreadable;
  }
  FileRead result = FileRead::kRead;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    result = FileRead::kUnreadable;
  } else if ((unsigned long long)st.st_size > kMaxReadFileSize) {
    result = FileRead::kTooLarge;
  } else {
    out.reserve((size_t)st.st_size);
    char buf[65536];
    for (;;) {
      ssize_t n = read(fd, buf, sizeof buf);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        result = FileRead::kUnreadable;
        break;
      }
      if (n == 0) break;
      // A file that grows while it is read (or reports no size, as files
      // of /proc do) is held to the same cap.
      if (out.size() + (size_t)n > kMaxReadFileSize) {
        result = FileRead::kTooLarge;
        break;
      }
      out.append(buf, (size_t)n);
    }
  }
  close(fd);
  if (result == FileRead::kTooLarge)
    std::fprintf(stderr,
                 "file refused: %s is larger than %zu bytes; it is neither read nor changed\n",
                 path.c_str(), kMaxReadFileSize);
  if (result != FileRead::kRead) out.clear();
  return result;
}

bool ReadFile(const std::string& path, std::string& out) {
  return ReadWholeFile(path, out) == FileRead::kRead;
}

}  // namespace platform
