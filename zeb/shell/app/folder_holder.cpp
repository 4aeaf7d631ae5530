// The lock file's record: written by the holder, read by a second start to
// say who holds the folder, and to tell a lock of this machine from one
// another machine left on a shared or moved home.
#include "zeb/shell/app/folder_holder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>

namespace {

constexpr size_t kMaxField = 255;

// The first line of a small system file, read without blocking and never
// more than a line's worth.
std::string FirstLineOf(const char* path) {
  const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return std::string();
  char buffer[128];
  const ssize_t n = read(fd, buffer, sizeof buffer);
  close(fd);
  if (n <= 0) return std::string();
  std::string line(buffer, size_t(n));
  return line.substr(0, line.find_first_of("\r\n"));
}

// A field fit for the record: printable, no line break, not too long.
bool IsFieldText(const std::string& text) {
  if (text.size() > kMaxField) return false;
  for (unsigned char c : text)
    if (c < 0x20 || c == 0x7F) return false;
  return true;
}

}  // namespace

bool SFolderHolder::IsOfAnotherMachine(const SFolderHolder& here) const {
  if (host != here.host) return true;
  return !machine.empty() && !here.machine.empty() && machine != here.machine;
}

std::string SFolderHolder::Record() const {
  return "pid=" + std::to_string(pid) + "\nhost=" + host + "\nmachine=" + machine + "\n";
}

SFolderHolder SFolderHolder::Parse(const std::string& bytes) {
  SFolderHolder holder;
  bool hasPid = false, hasHost = false;
  size_t at = 0;
  while (at < bytes.size()) {
    size_t end = bytes.find('\n', at);
    if (end == std::string::npos) end = bytes.size();
    const std::string line = bytes.substr(at, end - at);
    at = end + 1;
    const size_t equals = line.find('=');
    if (equals == std::string::npos) return SFolderHolder();
    const std::string key = line.substr(0, equals), value = line.substr(equals + 1);
    if (!IsFieldText(value)) return SFolderHolder();
    if (key == "pid") {
      if (value.empty() || value.size() > 10) return SFolderHolder();
      for (unsigned char c : value)
        if (!std::isdigit(c)) return SFolderHolder();
      holder.pid = std::strtol(value.c_str(), nullptr, 10);
      hasPid = true;
    } else if (key == "host") {
      holder.host = value;
      hasHost = true;
    } else if (key == "machine") {
      holder.machine = value;
    }
  }
  // A record without its holder's process and host names nobody.
  if (!hasPid || !hasHost || holder.pid <= 0) return SFolderHolder();
  return holder;
}

SFolderHolder SFolderHolder::ThisProcess() {
  SFolderHolder holder;
  holder.pid = long(getpid());
  char name[kMaxField + 1] = {};
  if (gethostname(name, sizeof name - 1) == 0) holder.host = name;
  holder.machine = FirstLineOf("/etc/machine-id");
  if (holder.machine.empty()) holder.machine = FirstLineOf("/var/lib/dbus/machine-id");
  if (!IsFieldText(holder.host)) holder.host.clear();
  if (!IsFieldText(holder.machine)) holder.machine.clear();
  return holder;
}
