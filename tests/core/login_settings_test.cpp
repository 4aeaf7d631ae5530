// The login's settings file: how many balance servers a "SERVERNUM" gives,
// a damaged file, and saves that fail.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "enforced_permissions.h"
#include "platform/gbk.h"
#include "platform/msgbox.h"
#include "support/shell_temp_folders.h"
#include "zeb/core/login/login_settings.h"

namespace {

TEST(LoginSettingsTest, TheServerCountIsCappedNotRefused) {
  shell_test::TempFolders folders;
  const struct {
    const char* number;
    size_t servers;
  } cases[] = {{"3", 3}, {"100", 100}, {"101", 100}, {"100000", 100}, {"-2", 0}, {"x", 0}};
  for (const auto& c : cases) {
    folders.Write("zeb.ini",
                  std::string("[BALANCE]\r\nSERVERNUM=") + c.number + "\r\nSERVERIP1=10.0.0.1\r\n");
    SLoginSettings settings;
    ASSERT_TRUE(LoadLoginSettings(folders.Path("zeb.ini"), &settings));
    EXPECT_EQ(settings.servers.size(), c.servers) << c.number;
    if (c.servers) {
      EXPECT_EQ(settings.servers[0].host, "10.0.0.1");
    }
  }
}

// The login's save reaches the file or says, once and naming it, why not:
// the folder cannot be written, the file is gone, or it is damaged (never
// written over). The file stays as it was.
TEST(LoginSettingsTest, ASaveThatFailsIsSaidAndLeavesTheFile) {
  shell_test::TempFolders folders;
  const std::string sound = "[USERINFO]\r\nUserID=\r\nSaveAccount=0\r\n";
  const std::string damaged = "[USERINFO]\r\nUserID=\r\nSaveAccount=0\r\n\x01\x02\x03";
  const std::string folder = folders.ProgramDir();
  const struct {
    const char* name;
    const std::string* text;  // null: no file
    bool readOnly;
    const char* why;
  } cases[] = {
      {"a folder that cannot be written", &sound, true, "没有写入文件所在文件夹的权限"},
      {"no file", nullptr, false, "找不到文件"},
      {"a damaged file", &damaged, false, "文件已损坏"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    platform::ScopedRecordingBoxes boxes;
    std::filesystem::remove(folders.Path("zeb.ini"));
    if (c.text) folders.Write("zeb.ini", *c.text);
    if (c.readOnly) chmod(folder.c_str(), 0555);
    bool saved = true;
    {
      EnforcedPermissions enforced;
      saved = SaveLoginSettings(folders.Path("zeb.ini"), 1, "me", 0);
    }
    chmod(folder.c_str(), 0755);
    EXPECT_FALSE(saved);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    const std::string said = boxes.Boxes()[0].text;
    EXPECT_NE(said.find(GBK("设置未能保存")), std::string::npos) << said;
    EXPECT_NE(said.find(GBK(c.why)), std::string::npos) << said;
    EXPECT_NE(said.find(folders.Path("zeb.ini")), std::string::npos) << said;
    EXPECT_EQ(folders.Has("zeb.ini"), c.text != nullptr);
    if (c.text) {
      EXPECT_EQ(folders.Read("zeb.ini"), *c.text);
    }
  }
}

// A damaged file gives the login nothing: every field starts empty (the
// store has said which defaults stand in), and no garbage is taken in.
TEST(LoginSettingsTest, ADamagedFileGivesTheDefaults) {
  shell_test::TempFolders folders;
  folders.Write("zeb.ini",
                std::string("[USERINFO]\r\nUserID=me\r\n[QUOTE]\r\nServerIP=1.2.3.4\r\n\0", 51));
  SLoginSettings settings;
  ASSERT_TRUE(LoadLoginSettings(folders.Path("zeb.ini"), &settings));
  EXPECT_EQ(settings.userId, "");
  EXPECT_EQ(settings.quoteHost, "");
  EXPECT_TRUE(settings.servers.empty());
}

}  // namespace
