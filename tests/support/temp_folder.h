// The temporary folders of the tests, tools, benchmarks and simulators:
// each is fresh and empty, made under the system's temporary folder with a
// name no other run shares, and removed with everything in it (also
// entries made read-only) by the object that made it, when it goes or when
// told to. Nothing else in the tree removes a temporary folder, and nothing
// computes one's path at exit: the owner removes only the path it made, and
// only after checking that it still is that path (absolute, directly under
// the temporary folder it was made in, named with its prefix). Anything else
// is left alone and reported.
#pragma once
#include <string>

namespace test_support {

class TempFolder {
 public:
  // prefix names the folder for whoever finds one left by a crash; a plain
  // name, no separator. Throws when no folder can be made, or when the
  // temporary folder ($TMPDIR) is not an absolute path.
  explicit TempFolder(const std::string& prefix = "zeb_test");
  // The same, made in base (an absolute folder such as /dev/shm) in place
  // of the temporary folder.
  TempFolder(const std::string& prefix, const std::string& base);
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // The folder, absolute, without a trailing separator.
  const std::string& Path() const { return path_; }
  // A file or folder inside it by name.
  std::string File(const std::string& name) const { return path_ + "/" + name; }

  // Removes the folder now (a run that ends before its owner goes); true
  // when it is gone. Later calls, and the destructor, do nothing more.
  bool Remove();

 private:
  std::string prefix_;
  std::string base_;  // the temporary folder it was made in
  std::string path_;
  bool removed_ = false;
};

// Whether path names a folder TempFolder made in base with prefix: absolute,
// in normal form, directly under base, and named prefix_ with six more
// characters. The check every removal passes first.
bool IsTempFolderPath(const std::string& path, const std::string& base, const std::string& prefix);

// Where a run that writes a file per input (the fuzzers) makes its folder:
// a memory file system when one is writable, else the temporary folder.
std::string MemoryTempFolderBase();

// A whole file's bytes, written (replaced) or read; "" for a file not read.
void WriteBytes(const std::string& path, const std::string& bytes);
std::string ReadBytes(const std::string& path);

}  // namespace test_support
