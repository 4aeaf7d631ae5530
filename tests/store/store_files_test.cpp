// Favourites and alarm files: whole records only; a damaged favourites file
// set aside and said, a failed save said, nothing written over.
#include <signal.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "enforced_permissions.h"
#include "platform/msgbox.h"
#include "store_test_support.h"
#include "support/ordinary_user.h"
#include "support/packet_bytes.h"

using namespace store_test;

namespace {

std::string Records(const std::vector<SCodeInfo>& codes) {
  return std::string(reinterpret_cast<const char*>(codes.data()), codes.size() * sizeof(SCodeInfo));
}

}  // namespace

TEST_F(StoreTest, FavouritesRoundTripThroughTheUserFolder) {
  const std::string path = CPublic::GetSelectedStocksPath();
  EXPECT_EQ(path, folders.AppDataDir() + "ZEB/SelectedStock.DEX");
  store.GetSelectedStocks() = {{4100, 600001}, {4114, 602003}};
  ASSERT_EQ(store.SaveSelectedStocks(path.c_str()), 1);  // creates the ZEB folder
  EXPECT_EQ(ReadBytes(path), std::string("\x04\x10\xC1\x27\x09\x00\x12\x10\x93\x2F\x09\x00", 12));

  CPublic other;
  ASSERT_TRUE(other.LoadSelectedStocks(path.c_str()));
  EXPECT_EQ(other.GetSelectedStocks(), store.GetSelectedStocks());
  // Loading appends.
  ASSERT_TRUE(other.LoadSelectedStocks(path.c_str()));
  EXPECT_EQ(other.GetSelectedStocks().size(), 4u);
}

// A favourites file keeps every record that can be an item (a market's
// id), in its order; the rest (records of no market, a torn tail, bytes of
// another file) is left out and said once, with a copy of the original set
// aside. The user's file stays where it is, as it was, until a save
// replaces it: a run that ends without its save leaves it as it found it,
// and the next start says it again without a second copy. What the save
// writes, the next start takes whole and says nothing.
TEST_F(StoreTest, AFavouritesFileKeepsEveryItemAndTheFileStaysUntilASave) {
  const std::string path = CPublic::GetSelectedStocksPath();
  const SCodeInfo a{4100, 600001}, b{4114, 602003}, c{0x1017, 605002};
  const SCodeInfo list{0x21FF, 600002}, block{0x2101, 600003};
  const struct {
    const char* name;
    std::string bytes;
    std::vector<SCodeInfo> kept;
  } cases[] = {
      {"2 items and 2 records of no market", Records({a, list, b, block}), {a, b}},
      {"a record of no market among items", Records({a, list, c}), {a, c}},
      {"list ids in place of most markets", Records({a, list, block}), {a}},
      {"a torn tail after one record", Records({a}) + "\x01\x02\x03", {a}},
      {"a torn tail after two records",
       Records({a, b}) + std::string("\x12\x10\x93\x2F\x09"),
       {a, b}},
      {"a stray record and a torn tail", Records({list, b}) + "\x01", {b}},
      {"a list id alone", Records({list}), {}},
      {"half a record", "\x01\x10\x03", {}},
      {"another file's text", "This is no list of items at all.\n", {}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    for (const char* suffix : {"", ".damaged", ".damaged2"}) std::filesystem::remove(path + suffix);
    WriteBytes(path, k.bytes);
    platform::ScopedRecordingBoxes boxes;
    // Two starts that end without their save (killed, a power cut).
    for (int start = 0; start < 2; ++start) {
      CPublic store;
      EXPECT_EQ(store.LoadSelectedStocks(path.c_str()), !k.kept.empty());
      EXPECT_EQ(store.GetSelectedStocks(), k.kept);
      EXPECT_EQ(ReadBytes(path), k.bytes);
      EXPECT_EQ(ReadBytes(path + ".damaged"), k.bytes);
      EXPECT_FALSE(std::filesystem::exists(path + ".damaged2"));
      ASSERT_EQ(boxes.Boxes().size(), size_t(start + 1));
      const std::string said = boxes.Boxes().back().text;
      EXPECT_NE(said.find(path + "\n"), std::string::npos) << said;
      EXPECT_NE(said.find(path + ".damaged"), std::string::npos) << said;
    }
    // A start whose user removes an item, then saves at exit.
    CPublic store;
    store.LoadSelectedStocks(path.c_str());
    std::vector<SCodeInfo> left = k.kept;
    if (!left.empty()) left.erase(left.begin());
    store.GetSelectedStocks() = left;
    store.SaveSelectedStocks(path.c_str());
    EXPECT_EQ(ReadBytes(path), Records(left));
    EXPECT_EQ(ReadBytes(path + ".damaged"), k.bytes);
    // The next start takes what was written whole, without a word.
    boxes.Clear();
    CPublic next;
    next.LoadSelectedStocks(path.c_str());
    EXPECT_EQ(next.GetSelectedStocks(), left);
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_FALSE(std::filesystem::exists(path + ".damaged2"));
  }
}

// A file spoiled while the program ran (another program wrote into it) is
// not the one the start found: the save sets a copy of it aside, says so,
// and then writes the list.
TEST_F(StoreTest, AFavouritesFileSpoiledDuringTheRunIsCopiedAsideBeforeTheSave) {
  const std::string path = CPublic::GetSelectedStocksPath();
  WriteBytes(path, Records({{4114, 602001}}));
  platform::ScopedRecordingBoxes boxes;
  ASSERT_TRUE(store.LoadSelectedStocks(path.c_str()));
  const std::string spoiled = "written by another program";
  WriteBytes(path, spoiled);
  EXPECT_EQ(store.SaveSelectedStocks(path.c_str()), 1);
  EXPECT_EQ(ReadBytes(path), Records({{4114, 602001}}));
  EXPECT_EQ(ReadBytes(path + ".damaged"), spoiled);
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_NE(boxes.Boxes()[0].text.find(path + ".damaged"), std::string::npos);
}

// Saves killed before their rename (kill -9 at exit) leave their temporary
// files beside the list and the settings; the next start reads both whole
// and removes what was left.
TEST_F(StoreTest, TheNextStartRemovesWhatAKilledSaveLeft) {
  const std::string path = CPublic::GetSelectedStocksPath();
  const std::string ini = folders.ProgramDir() + "zeb.ini";
  const std::string mine = Records({{4114, 602001}}), settings = "[SYSTEM]\r\nSHOWTOOLBAR=1\r\n";
  WriteBytes(path, mine);
  WriteBytes(ini, settings);
  const pid_t child = fork();
  if (child == 0) {
    platform::AtomicFile list, config;
    if (list.Open(path) && list.Write(Records({{4100, 600001}})) && config.Open(ini) &&
        config.Write("[SYS"))
      kill(getpid(), SIGKILL);
    _exit(1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  const auto inFolder = [](const std::string& folder) {
    return std::distance(std::filesystem::directory_iterator(folder), {});
  };
  ASSERT_EQ(inFolder(folders.AppDataDir() + "ZEB"), 2);
  ASSERT_EQ(inFolder(folders.ProgramDir()), 2);

  platform::ScopedRecordingBoxes boxes;
  CPublic next;
  next.LoadConfig();
  EXPECT_TRUE(next.IsToolbarShown());
  EXPECT_TRUE(next.LoadSelectedStocks(path.c_str()));
  EXPECT_EQ(next.GetSelectedStocks(), (std::vector<SCodeInfo>{{4114, 602001}}));
  EXPECT_EQ(inFolder(folders.AppDataDir() + "ZEB"), 1);
  EXPECT_EQ(inFolder(folders.ProgramDir()), 1);
  EXPECT_EQ(ReadBytes(path), mine);
  EXPECT_EQ(ReadBytes(ini), settings);
  EXPECT_TRUE(boxes.Boxes().empty());
}

// A list the user made read-only is not replaced by the save at exit: the
// save is refused and said, naming the file. As an ordinary user.
TEST_F(StoreTest, AReadOnlyFavouritesFileIsNotReplaced) {
  if (test_support::RerunAsOrdinaryUser()) return;
  const std::string path = CPublic::GetSelectedStocksPath();
  const std::string mine = Records({{4114, 602001}});
  WriteBytes(path, mine);
  ASSERT_EQ(chmod(path.c_str(), 0444), 0);
  platform::ScopedRecordingBoxes boxes;
  ASSERT_TRUE(store.LoadSelectedStocks(path.c_str()));
  store.GetSelectedStocks().push_back({4100, 600001});
  EXPECT_EQ(store.SaveSelectedStocks(path.c_str()), 0);
  EXPECT_EQ(ReadBytes(path), mine);
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].text,
            GBK("自选藏品未能保存，原文件保持不变。文件是只读的：") + std::string("\n") + path);
}

// What a full disk gives a save: the favourites saved into a memory file
// system of one block that their file fills already, in a process of its
// own that mounts it where it may (as root); the box it saw, or "" where
// no such file system can be made here.
std::string BoxOfASaveOnAFullDisk(const std::string& folder, const std::string& path,
                                  const std::string& mine) {
  int out[2];
  if (pipe(out) != 0) return "";
  const pid_t child = fork();
  if (child == 0) {
    close(out[0]);
    if (unshare(CLONE_NEWNS) != 0 ||
        mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=4k") != 0)
      _exit(2);
    WriteBytes(path, mine);
    platform::RecordingMessageBoxSink boxes;
    platform::SetMessageBoxSink(&boxes);
    CPublic store;
    store.GetSelectedStocks() = {{4114, 602001}, {4100, 600001}};
    store.SaveSelectedStocks(path.c_str());
    const std::string said = boxes.Boxes().size() == 1 && ReadBytes(path) == mine
                                 ? boxes.Boxes()[0].text
                                 : std::string("not one box, or the file changed");
    _exit(write(out[1], said.data(), said.size()) == ssize_t(said.size()) ? 0 : 1);
  }
  close(out[1]);
  std::string said;
  char buffer[4096];
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) said.append(buffer, size_t(n));
  close(out[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? said : "";
}

// A favourites save the system refuses says why and that the favourites
// were not saved, once, and leaves the user's file as it was.
TEST_F(StoreTest, ARefusedFavouritesSaveSaysWhyAndWhatWasNotSaved) {
  const std::string path = CPublic::GetSelectedStocksPath();
  const std::string folder = folders.AppDataDir() + "ZEB";
  const std::string mine = Records({{4114, 602001}});
  const std::string theirs = folders.AppDataDir() + "theirs.DEX";
  const struct {
    const char* name;
    std::function<bool()> spoil;  // false: cannot be made here
    const char* why;
  } cases[] = {
      {"a file the user made read-only", [&] { return chmod(path.c_str(), 0444) == 0; },
       "文件是只读的"},
      {"a link another user made",
       [&] {
         // Only root can make a link another user's.
         if (geteuid() != 0) return false;
         std::filesystem::rename(path, theirs);
         return symlink(theirs.c_str(), path.c_str()) == 0 &&
                lchown(path.c_str(), test_support::kNobody, test_support::kNobody) == 0;
       },
       "文件是另一个用户建立的链接"},
      {"a folder the user may not write", [&] { return chmod(folder.c_str(), 0555) == 0; },
       "没有写入文件所在文件夹的权限"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(path);
    WriteBytes(path, mine);
    if (!c.spoil()) continue;
    platform::ScopedRecordingBoxes boxes;
    CPublic store;
    store.GetSelectedStocks() = {{4114, 602001}, {4100, 600001}};
    {
      EnforcedPermissions enforced;
      EXPECT_EQ(store.SaveSelectedStocks(path.c_str()), 0);
    }
    chmod(folder.c_str(), 0755);
    chmod(path.c_str(), 0644);
    EXPECT_EQ(ReadBytes(path), mine);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, GBK("自选藏品未能保存，原文件保持不变。") +
                                         std::string(GBK(c.why)) + GBK("：") + "\n" + path);
  }
  const std::string full = BoxOfASaveOnAFullDisk(folder, path, mine);
  if (!full.empty()) {
    EXPECT_EQ(full,
              GBK("自选藏品未能保存，原文件保持不变。磁盘空间不足：") + std::string("\n") + path);
  }
}

// A name taken already is never replaced: the next free one is used.
TEST_F(StoreTest, ADamagedFavouritesFileNeverReplacesAnotherSetAside) {
  platform::ScopedRecordingBoxes boxes;
  const std::string path = CPublic::GetSelectedStocksPath();
  WriteBytes(path + ".damaged", "first");
  WriteBytes(path, "second");
  EXPECT_FALSE(store.LoadSelectedStocks(path.c_str()));
  EXPECT_EQ(ReadBytes(path + ".damaged"), "first");
  EXPECT_EQ(ReadBytes(path + ".damaged2"), "second");
  EXPECT_NE(boxes.Boxes().at(0).text.find(path + ".damaged2"), std::string::npos);
}

// Items that today's market table does not list are the user's all the
// same: a sound file keeps them through a load and a save, byte for byte.
TEST_F(StoreTest, FavouritesOfMarketsNotListedTodayAreKept) {
  platform::ScopedRecordingBoxes boxes;
  LoadDemo();
  const std::string path = CPublic::GetSelectedStocksPath();
  const std::string mine = Records({{4114, 602001}, {0x10EE, 999999}, {4100, -5}});
  WriteBytes(path, mine);
  ASSERT_TRUE(store.LoadSelectedStocks(path.c_str()));
  EXPECT_EQ(store.GetSelectedStocks().size(), 3u);
  EXPECT_EQ(store.SaveSelectedStocks(path.c_str()), 1);
  EXPECT_EQ(ReadBytes(path), mine);
  EXPECT_TRUE(boxes.Boxes().empty());
}

// A favourites file is the user's: one that cannot be read, or a damaged one
// whose copy could not be set aside, is never written over, and a save that
// cannot be written is said. Each failed save says so once, naming the
// file, and leaves it as it was.
TEST_F(StoreTest, FavouritesThatCannotBeSavedAreSaidAndTheFileKept) {
  const std::string path = CPublic::GetSelectedStocksPath();
  const std::string folder = folders.AppDataDir() + "ZEB";
  const std::string mine = Records({{4100, 600001}});
  const struct {
    const char* name;
    std::string bytes;
    std::function<void()> spoil;
    const char* loadBox;  // null: loaded without a word
    const char* saveBox;
  } cases[] = {
      {"a folder that cannot be written", mine, [&] { chmod(folder.c_str(), 0555); }, nullptr,
       "没有写入文件所在文件夹的权限"},
      {"an unreadable file", mine, [&] { chmod(path.c_str(), 0); }, "无法读取", "无法读取"},
      {"a damaged file in a folder that cannot be written", "12345",
       [&] { chmod(folder.c_str(), 0555); }, "此文件无法复制，保持不变", "文件已损坏"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    platform::ScopedRecordingBoxes boxes;
    WriteBytes(path, c.bytes);
    c.spoil();
    CPublic store;
    {
      EnforcedPermissions enforced;
      store.LoadSelectedStocks(path.c_str());
      ASSERT_EQ(boxes.Boxes().size(), c.loadBox ? 1u : 0u);
      if (c.loadBox) {
        EXPECT_NE(boxes.Boxes()[0].text.find(GBK(c.loadBox)), std::string::npos);
      }
      store.GetSelectedStocks().push_back({4114, 602001});
      EXPECT_EQ(store.SaveSelectedStocks(path.c_str()), 0);
    }
    chmod(folder.c_str(), 0755);
    chmod(path.c_str(), 0644);
    const auto all = boxes.Boxes();
    ASSERT_EQ(all.size(), c.loadBox ? 2u : 1u);
    const std::string& said = all.back().text;
    EXPECT_NE(said.find(GBK("自选藏品未能保存，原文件保持不变。")), std::string::npos) << said;
    EXPECT_NE(said.find(GBK(c.saveBox)), std::string::npos) << said;
    EXPECT_NE(said.find(path), std::string::npos) << said;
    EXPECT_EQ(ReadBytes(path), c.bytes);
    EXPECT_FALSE(std::filesystem::exists(path + ".damaged"));
  }
}

TEST_F(StoreTest, SavingAnEmptyListTruncatesAndFailuresLeaveTheFile) {
  const std::string path = folders.AppDataDir() + "ZEB/SelectedStock.DEX";
  WriteBytes(path, Records({{4100, 600001}}));
  EXPECT_EQ(store.SaveSelectedStocks(path.c_str()), 0);
  EXPECT_TRUE(std::filesystem::exists(path));
  EXPECT_EQ(std::filesystem::file_size(path), 0u);

  // A folder that cannot be made: result 0, said, nothing written.
  platform::ScopedRecordingBoxes boxes;
  WriteBytes(folders.AppDataDir() + "blocker", "file");
  store.GetSelectedStocks() = {{4100, 600001}};
  EXPECT_EQ(store.SaveSelectedStocks((folders.AppDataDir() + "blocker/sub/x.DEX").c_str()), 0);
  EXPECT_EQ(ReadBytes(folders.AppDataDir() + "blocker"), "file");
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_NE(boxes.Boxes()[0].text.find(folders.AppDataDir() + "blocker/sub/x.DEX"),
            std::string::npos);
  EXPECT_EQ(store.SaveSelectedStocks(nullptr), 0);
}

TEST(StoreAlarms, ConstructorLoadsTheAlarmFileOfTheProgramFolder) {
  TempFolders folders;
  {
    CPublic store;
    EXPECT_FALSE(store.IsAlarmListLoaded());
    EXPECT_TRUE(store.GetAlarmList().empty());
  }
  // Hundreds of records and a trailing partial one.
  std::string bytes;
  for (int i = 0; i < 500; ++i) {
    SPreAlrmUnit unit;
    unit.market = 4100;
    unit.code = 600000 + i;
    unit.reserved[19] = static_cast<uint8_t>(i);
    bytes.append(reinterpret_cast<const char*>(&unit), sizeof unit);
  }
  WriteBytes(folders.ProgramDir() + "INDEX/ALARM.DEX", bytes + std::string(25, 'z'));
  CPublic store;
  EXPECT_TRUE(store.IsAlarmListLoaded());
  ASSERT_EQ(store.GetAlarmList().size(), 500u);
  EXPECT_EQ(+store.GetAlarmList()[499].code, 600499);
  EXPECT_EQ(+store.GetAlarmList()[499].reserved[19], 499 % 256);
  EXPECT_EQ(ReadBytes(folders.ProgramDir() + "INDEX/ALARM.DEX").size(), 500u * 26 + 25);
}
