// Temporary folders of the tests, tools, benchmarks and simulators; see
// temp_folder.h.
#include "support/temp_folder.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace test_support {

namespace fs = std::filesystem;

namespace {

constexpr size_t kUniqueChars = 6;  // what mkdtemp puts in place of XXXXXX

}  // namespace

bool IsTempFolderPath(const std::string& path, const std::string& base, const std::string& prefix) {
  if (prefix.empty() || prefix.find('/') != std::string::npos) return false;
  const fs::path p(path);
  // A base named with a trailing separator ($TMPDIR=/tmp/) is the same folder.
  fs::path b = fs::path(base).lexically_normal();
  if (!b.has_filename()) b = b.parent_path();
  if (!p.is_absolute() || !b.is_absolute()) return false;
  if (p.lexically_normal() != p) return false;
  if (b.relative_path().empty()) return false;  // never directly under "/"
  if (p.parent_path() != b) return false;
  const std::string name = p.filename().string();
  return name.size() == prefix.size() + 1 + kUniqueChars &&
         name.compare(0, prefix.size(), prefix) == 0 && name[prefix.size()] == '_';
}

std::string MemoryTempFolderBase() {
  return access("/dev/shm", W_OK) == 0 ? "/dev/shm" : fs::temp_directory_path().string();
}

TempFolder::TempFolder(const std::string& prefix)
    : TempFolder(prefix, fs::temp_directory_path().string()) {}

TempFolder::TempFolder(const std::string& prefix, const std::string& baseFolder) : prefix_(prefix) {
  if (prefix.empty() || prefix.find('/') != std::string::npos)
    throw std::invalid_argument("a temporary folder's prefix must be a plain name: " + prefix);
  const fs::path base = fs::path(baseFolder).lexically_normal();
  // A relative temporary folder would put the folder, and its removal,
  // wherever the run happens to stand.
  if (!base.is_absolute())
    throw std::runtime_error("the temporary folder is not an absolute path: " + base.string());
  base_ = base.string();
  if (base_.size() > 1 && base_.back() == '/') base_.pop_back();
  const std::string pattern = base_ + "/" + prefix + "_XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  // A run without its folder would write elsewhere: fail it here.
  if (!mkdtemp(name.data())) throw std::runtime_error("cannot make a temporary folder " + pattern);
  path_ = name.data();
}

TempFolder::~TempFolder() { Remove(); }

bool TempFolder::Remove() {
  if (removed_) return true;
  removed_ = true;
  std::error_code ec;
  if (!IsTempFolderPath(path_, base_, prefix_) || fs::is_symlink(fs::symlink_status(path_, ec))) {
    std::fprintf(stderr, "temporary folder left alone, not the one made here: %s\n", path_.c_str());
    return false;
  }
  if (!fs::exists(fs::symlink_status(path_, ec))) return true;
  // Entries made unreadable or unwritable must not keep the folder.
  for (auto it = fs::recursive_directory_iterator(
           path_, fs::directory_options::skip_permission_denied, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (it->is_directory(ec) && !it->is_symlink(ec))
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
  }
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(path_, ec);
  if (ec)
    std::fprintf(stderr, "temporary folder not removed: %s: %s\n", path_.c_str(),
                 ec.message().c_str());
  return !ec;
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace test_support
