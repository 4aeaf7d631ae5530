#include "settings/file_report.h"

#include "platform/gbk.h"
#include "platform/msgbox.h"
#include "settings/config_file.h"

namespace settings {

namespace {

void Show(const std::string& text) { AfxMessageBox(text.c_str(), MB_OK | MB_ICONEXCLAMATION); }

std::string Then(const char* instead) { return instead ? std::string("\n") + instead : ""; }

const char* NotSavedText(ENotSaved why) {
  switch (why) {
    case ENotSaved::kUnreadable: return GBK("设置未能保存，原文件保持不变。文件存在但无法读取：");
    case ENotSaved::kDamaged: return GBK("设置未能保存，原文件保持不变。文件已损坏，不能写入：");
    case ENotSaved::kMissing: return GBK("设置未能保存。找不到文件：");
    case ENotSaved::kNoEntry: return GBK("设置未能保存，原文件保持不变。文件中没有要保存的项：");
    case ENotSaved::kCannotWrite: break;
  }
  return GBK("设置未能保存，原文件保持不变。无法写入文件：");
}

}  // namespace

ShownPath::ShownPath(const std::string& nativePath) : m_strText(platform::Utf8ToGbk(nativePath)) {}

ShownPath::ShownPath(const std::string& nativeFolder, const std::string& gbkName)
    : m_strText(platform::Utf8ToGbk(nativeFolder) + gbkName) {}

void ReportNotSaved(const ShownPath& file, ENotSaved why) {
  Show(std::string(NotSavedText(why)) + "\n" + file.Text());
}

bool SaveOrReport(CConfigFile& file) {
  if (file.Save(1) == 0) return true;
  ENotSaved why = ENotSaved::kCannotWrite;
  if (file.IsDamaged()) {
    why = ENotSaved::kDamaged;
  } else if (!file.IsLoaded()) {
    why = file.IsUnreadable() ? ENotSaved::kUnreadable : ENotSaved::kMissing;
  }
  ReportNotSaved(file.GetPath(), why);
  return false;
}

void ReportUnreadable(const ShownPath& file, const char* instead) {
  Show(std::string(GBK("文件存在但无法读取：")) + "\n" + file.Text() + Then(instead));
}

void ReportDamaged(const ShownPath& file, const char* instead) {
  Show(std::string(GBK("文件已损坏，未被采用：")) + "\n" + file.Text() + Then(instead));
}

void ReportMovedAside(const ShownPath& file, const ShownPath& aside, const char* instead) {
  Show(std::string(GBK("文件已损坏，未被采用：")) + "\n" + file.Text() + "\n" + GBK("已改名为：") +
       "\n" + aside.Text() + Then(instead));
}

}  // namespace settings
