// What the user is told about one of his files that could not be saved,
// or that was refused when it was read: a box naming the file, and for a
// save what was not saved and why. Every saver writes through a temporary
// file and a rename, so a file not saved is still the one he had.
#pragma once
#include <string>

class CConfigFile;

namespace settings {

// A file's name as a box shows it (GBK). Each part is converted once, from
// the encoding it is in: a path as the platform names files (UTF-8 here),
// and a name taken from the system's own files (already GBK), such as a
// scheme's.
class ShownPath {
 public:
  // A path wholly as the platform names it; taken implicitly, since every
  // plain path the program holds is one.
  ShownPath(const std::string& nativePath);
  ShownPath(const char* nativePath) : ShownPath(std::string(nativePath)) {}
  // A folder as the platform names it, then a GBK file name.
  ShownPath(const std::string& nativeFolder, const std::string& gbkName);
  const std::string& Text() const { return m_strText; }
  // The path the system knows the file by.
  const std::string& Native() const { return m_strNative; }

 private:
  std::string m_strText;
  std::string m_strNative;
};

// Why a save did not reach the disk.
enum class ENotSaved {
  kCannotWrite,  // the write itself failed: errno and the file as it stands
                 // tell why (read-only, a link another user made, no right
                 // to the folder, a full disk ...)
  kUnreadable,   // the file is there but cannot be read: it is the user's
  kDamaged,      // the file is damaged: it is kept for the user, not spread
  kMissing,      // the file the change belongs in does not exist
  kNoEntry,      // the file lacks the entries the change belongs in
};

// "<what>未能保存…" with why and the file; said once per failed save. what
// names what was not saved as the user knows it (GBK): "自选藏品", "设置",
// "公式" ... For kCannotWrite it is called right after the failed write,
// whose errno tells why.
void ReportNotSaved(const char* what, const ShownPath& file,
                    ENotSaved why = ENotSaved::kCannotWrite);
// Why a write to the file failed, in the user's words (GBK), from the
// error it gave and what stands at the path now.
const char* WhyNotWritten(const std::string& nativePath, int error);
// Saves a settings file with its header line (CConfigFile::Save); a save
// that does not reach the disk is said once, as settings ("设置") not saved,
// with why: the file was missing, unreadable or damaged when it was read,
// or cannot be written now. False then.
bool SaveOrReport(CConfigFile& file);

// Why a file that is there cannot be read, in the user's words (GBK): a
// folder in its place, no right to read it, far too large ...
const char* WhyUnreadable(const std::string& nativePath);
// On reading: "…无法读取…" with the file (it is there but cannot be read),
// then what is used in its place when instead is given (GBK).
void ReportUnreadable(const ShownPath& file, const char* instead = nullptr);
// On reading: the file is damaged and not taken; what is used instead (GBK).
void ReportDamaged(const ShownPath& file, const char* instead);
// On reading: the file holds what cannot be taken; a copy of it was set
// aside under the native path aside ("" when none could be made); what is
// taken instead (GBK).
void ReportPartlyTaken(const ShownPath& file, const std::string& aside, const char* instead);

}  // namespace settings
