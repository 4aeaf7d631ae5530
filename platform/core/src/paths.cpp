#include "platform/paths.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <mutex>

namespace platform {
namespace {

std::mutex g_mutex;
std::string g_programDir, g_appDataDir, g_configDir;

std::string WithSlash(std::string dir) {
  if (!dir.empty() && dir.back() != '/') dir += '/';
  return dir;
}

// A folder named by the environment counts only when absolute: a relative
// one would put the user's files, and the saves that replace them, wherever
// the program happens to be started (the XDG rule, kept for ours too).
const char* AbsoluteFromEnvironment(const char* var) {
  const char* value = std::getenv(var);
  return value && value[0] == '/' ? value : nullptr;
}

// The user's home: $HOME when it is absolute, else the password database's
// entry for the user. A relative, empty or missing HOME is no home: the
// user's files would land wherever the program was started, or in a folder
// every user can write. A user without any home gets "/nonexistent" (the
// database's own word for it), where every save fails and is said.
std::string HomeDir() {
  if (const char* home = AbsoluteFromEnvironment("HOME")) return home;
  struct passwd entry;
  struct passwd* found = nullptr;
  char buffer[4096];
  if (getpwuid_r(getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found && found->pw_dir &&
      found->pw_dir[0] == '/')
    return found->pw_dir;
  return "/nonexistent";
}

std::string HomeBased(const char* xdgVar, const char* fallback) {
  if (const char* xdg = AbsoluteFromEnvironment(xdgVar)) return WithSlash(xdg) + "zeb/";
  return WithSlash(HomeDir()) + fallback;
}

}  // namespace

std::string GetExecutablePath() {
  char buf[PATH_MAX + 1];
  ssize_t n = readlink("/proc/self/exe", buf, PATH_MAX);
  if (n <= 0) return "";
  return std::string(buf, (size_t)n);
}

std::string GetProgramDir() {
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (!g_programDir.empty()) return g_programDir;
  }
  std::string exe = GetExecutablePath();
  size_t slash = exe.rfind('/');
  return slash == std::string::npos ? std::string("./") : exe.substr(0, slash + 1);
}

bool HasProgramDirOverride() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return !g_programDir.empty();
}

void SetProgramDirOverride(const std::string& dir) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_programDir = dir.empty() ? dir : WithSlash(dir);
}

std::string GetAppDataDir() {
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (!g_appDataDir.empty()) return g_appDataDir;
  }
  if (const char* own = AbsoluteFromEnvironment("ZEB_APPDATA")) return WithSlash(own);
  return HomeBased("XDG_DATA_HOME", ".local/share/zeb/");
}

void SetAppDataDirOverride(const std::string& dir) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_appDataDir = dir.empty() ? dir : WithSlash(dir);
}

std::string GetConfigDir() {
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (!g_configDir.empty()) return g_configDir;
  }
  return HomeBased("XDG_CONFIG_HOME", ".config/zeb/");
}

void SetConfigDirOverride(const std::string& dir) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_configDir = dir.empty() ? dir : WithSlash(dir);
}

std::string ToNativePath(std::string path) {
  for (char& c : path)
    if (c == '\\') c = '/';
  return path;
}

bool MakeDirs(const std::string& dir) {
  if (dir.empty()) return false;
  std::string partial;
  for (size_t i = 0; i <= dir.size(); ++i) {
    if (i == dir.size() || dir[i] == '/') {
      if (!partial.empty()) mkdir(partial.c_str(), 0755);
    }
    if (i < dir.size()) partial += dir[i];
  }
  struct stat st;
  return stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool FileExists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

}  // namespace platform
