/*
 * Builds the exclamation boxes that tell the user, in GBK, that a file was not saved or was not
 * taken when read. For a save, NotSavedText picks a fixed reason for each ENotSaved; for
 * kCannotWrite it asks WhyNotWritten, which reads errno and what stands at the path. ShownPath
 * keeps the GBK name shown in the box beside the native path that stat uses. errno must still hold
 * the failed write's error when ReportNotSaved runs.
 */
#include "settings/file_report.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/gbk.h"
#include "platform/msgbox.h"
#include "platform/paths.h"
#include "settings/config_file.h"

namespace settings {

namespace {

void Show(const std::string& text) { AfxMessageBox(text.c_str(), MB_OK | MB_ICONEXCLAMATION); }

// Gives an empty string when instead is null, so the box then ends with the file name.
std::string Then(const char* instead) { return instead ? std::string("\n") + instead : ""; }

// What follows "<what>未能保存" for each reason a save was refused; the
// write failures say their own reason (WhyNotWritten).
std::string NotSavedText(ENotSaved why, const std::string& nativePath, int error) {
  const char* kept = GBK("，原文件保持不变。");
  switch (why) {
    case ENotSaved::kUnreadable: return std::string(kept) + GBK("文件存在但无法读取：");
    case ENotSaved::kDamaged: return std::string(kept) + GBK("文件已损坏，不能写入：");
    case ENotSaved::kMissing: return GBK("。找不到文件：");
    case ENotSaved::kNoEntry: return std::string(kept) + GBK("文件中没有要保存的项：");
    case ENotSaved::kCannotWrite: break;
  }
  return std::string(kept) + WhyNotWritten(nativePath, error) + GBK("：");
}

}  // namespace

ShownPath::ShownPath(const std::string& nativePath)
    : m_strText(platform::Utf8ToGbk(nativePath)), m_strNative(nativePath) {}

ShownPath::ShownPath(const std::string& nativeFolder, const std::string& gbkName)
    : m_strText(platform::Utf8ToGbk(nativeFolder) + gbkName), m_strNative(nativeFolder + gbkName) {}

const char* WhyNotWritten(const std::string& nativePath, int error) {
  const char* path = nativePath.c_str();
  struct stat st;
  // Checked first and with lstat, since stat would follow the link: a link owned by another user
  // is named as such whatever errno says.
  if (lstat(path, &st) == 0 && S_ISLNK(st.st_mode) && st.st_uid != geteuid())
    return GBK("文件是另一个用户建立的链接");
  if (error == ENOSPC || error == EDQUOT) return GBK("磁盘空间不足");
  if (error == EROFS) return GBK("文件所在的磁盘只能读取");
  const bool exists = stat(path, &st) == 0;
  if (exists && S_ISDIR(st.st_mode)) return GBK("它是一个文件夹，不是文件");
  if (error == EACCES || error == EPERM) {
    // A regular file counts as read-only when it has no write bit at all, or when the effective
    // ids cannot write it.
    if (exists && S_ISREG(st.st_mode) &&
        ((st.st_mode & 0222) == 0 || faccessat(AT_FDCWD, path, W_OK, AT_EACCESS) != 0))
      return GBK("文件是只读的");
    if (exists && error == EPERM && st.st_uid != geteuid()) return GBK("文件属于另一个用户");
    return GBK("没有写入文件所在文件夹的权限");
  }
  if (error == ENOENT) return GBK("文件所在的文件夹不存在");
  if (error == ENOTDIR || error == EEXIST) return GBK("文件所在的文件夹无法建立");
  return GBK("无法写入文件");
}

const char* WhyUnreadable(const std::string& nativePath) {
  struct stat st;
  if (stat(nativePath.c_str(), &st) != 0) return GBK("无法打开它。");
  if (S_ISDIR(st.st_mode)) return GBK("它是一个文件夹，不是文件。");
  if (!S_ISREG(st.st_mode)) return GBK("它不是普通文件。");
  if (static_cast<unsigned long long>(st.st_size) > platform::kMaxReadFileSize)
    return GBK("文件过大。");
  return GBK("没有读取它的权限。");
}

void ReportNotSaved(const char* what, const ShownPath& file, ENotSaved why) {
  // Copied at once, before the string building that follows can change errno.
  const int error = errno;
  Show(std::string(what) + GBK("未能保存") + NotSavedText(why, file.Native(), error) + "\n" +
       file.Text());
}

bool SaveOrReport(CConfigFile& file) {
  if (file.Save(1) == 0) return true;
  // Kept aside and put back before the report, so that ReportNotSaved reads the error Save left
  // and not one from the checks.
  const int error = errno;
  ENotSaved why = ENotSaved::kCannotWrite;
  // Damaged is tested first because a damaged file is loaded; only a file not loaded is split into
  // unreadable or missing.
  if (file.IsDamaged()) {
    why = ENotSaved::kDamaged;
  } else if (!file.IsLoaded()) {
    why = file.IsUnreadable() ? ENotSaved::kUnreadable : ENotSaved::kMissing;
  }
  errno = error;
  ReportNotSaved(GBK("设置"), file.GetPath(), why);
  return false;
}

void ReportUnreadable(const ShownPath& file, const char* instead) {
  Show(std::string(GBK("文件存在但无法读取：")) + "\n" + file.Text() + Then(instead));
}

void ReportDamaged(const ShownPath& file, const char* instead) {
  Show(std::string(GBK("文件已损坏，未被采用：")) + "\n" + file.Text() + Then(instead));
}

void ReportPartlyTaken(const ShownPath& file, const std::string& aside, const char* instead) {
  std::string text = std::string(GBK("文件中有不能采用的内容：")) + "\n" + file.Text();
  // The copy line is left out when aside is empty, which is the case when no copy could be made.
  if (!aside.empty())
    text += std::string("\n") + GBK("原文件已复制为：") + "\n" + ShownPath(aside).Text();
  Show(text + Then(instead));
}

}  // namespace settings
