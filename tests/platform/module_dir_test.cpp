#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/dynlib.h"
#include "platform/paths.h"

namespace {

TEST(ModuleDir, NamesTheFolderOfTheLibraryHoldingTheCode) {
  // A function of the platform library itself: the folder that holds
  // libplatform.so, which is where the build puts every library.
  std::string dir = platform::GetModuleDir(reinterpret_cast<const void*>(&platform::GetProgramDir));
  ASSERT_FALSE(dir.empty());
  EXPECT_EQ(dir.back(), '/');
  EXPECT_TRUE(platform::FileExists(dir + platform::LibraryFileName("platform"))) << dir;
  // No address: the program folder.
  EXPECT_EQ(platform::GetModuleDir(nullptr), platform::GetProgramDir());
}

// The user's folders come from the environment only when it names them by
// an absolute path; a relative one would put the files, and the saves that
// replace them, in whatever folder the program was started from.
TEST(UserFolders, TakeOnlyAbsoluteFoldersFromTheEnvironment) {
  struct SSaved {
    const char* name;
    std::string value;
    bool set;
  } saved[] = {{"ZEB_APPDATA", "", false},
               {"XDG_DATA_HOME", "", false},
               {"XDG_CONFIG_HOME", "", false},
               {"HOME", "", false}};
  for (SSaved& s : saved) {
    if (const char* v = std::getenv(s.name)) s.value = v, s.set = true;
  }
  setenv("HOME", "/home/collector", 1);
  struct SCase {
    const char* appData;
    const char* dataHome;
    const char* configHome;
    const char* wantAppData;
    const char* wantConfig;
  } cases[] = {
      {"/data/zeb", "/xdg/data", "/xdg/config", "/data/zeb/", "/xdg/config/zeb/"},
      {"", "/xdg/data", "/xdg/config", "/xdg/data/zeb/", "/xdg/config/zeb/"},
      {"relative/zeb", "/xdg/data", "xdg/config", "/xdg/data/zeb/", "/home/collector/.config/zeb/"},
      {"", ".", "", "/home/collector/.local/share/zeb/", "/home/collector/.config/zeb/"},
  };
  for (const SCase& c : cases) {
    setenv("ZEB_APPDATA", c.appData, 1);
    setenv("XDG_DATA_HOME", c.dataHome, 1);
    setenv("XDG_CONFIG_HOME", c.configHome, 1);
    EXPECT_EQ(platform::GetAppDataDir(), c.wantAppData) << c.appData << " " << c.dataHome;
    EXPECT_EQ(platform::GetConfigDir(), c.wantConfig) << c.configHome;
  }
  for (const SSaved& s : saved) {
    if (s.set) setenv(s.name, s.value.c_str(), 1);
    else unsetenv(s.name);
  }
}

}  // namespace
