// The store files of the five kinds in a temporary formula folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "formula/store/blowfish.h"
#include "formula/store/formula_store.h"
#include "formula/store/store_files.h"
#include "enforced_permissions.h"
#include "platform/gbk.h"
#include "platform/msgbox.h"
#include "support/temp_folder.h"

namespace formula {
namespace {

namespace fs = std::filesystem;

// Reads the whole file as raw bytes. A missing file yields an empty string.
std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}
// Truncates and rewrites the file in binary mode.
void WriteBytes(const fs::path& path, const std::string& data) {
  std::ofstream(path, std::ios::binary) << data;
}
// memcpy avoids a misaligned read. The value is taken in the machine's byte order.
int32_t Int32At(const std::string& data, size_t at) {
  int32_t v;
  std::memcpy(&v, data.data() + at, 4);
  return v;
}
// Takes a copy and deciphers it in place, leaving the caller's bytes unchanged. The byte checks
// below read only this plain form.
std::string Deciphered(std::string file) {
  FormulaCipher().DecipherBuffer(reinterpret_cast<uint8_t*>(file.data()), file.size());
  return file;
}

class FormulaStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = folder_.Path();
    store_.SetDirectoryOverride(dir_.string());
    // Tests count these lines to check that each unreadable or damaged file is reported exactly
    // once.
    store_.SetTraceSink([this](const std::string& line) { traces_.push_back(line); });
  }

  SFormulaRecord MakeFormula(const char* code, const char* body, const char* note) {
    SFormulaRecord r;
    std::strcpy(r.szCode, code);
    std::strcpy(r.szName, GBK("均线"));
    std::strcpy(r.szGridLines, "0.0,50,100");
    std::strcpy(r.szParams, "N:^P(1,100,5,1,10);");
    r.nGroupHash = 17;
    r.reserved[3] = 9;  // kept as stored
    r.strFormula = body;
    r.strNote = note;
    return r;
  }

  // Declared first, so the folder exists before SetUp reads its path into dir_.
  test_support::TempFolder folder_{"formula_store"};
  fs::path dir_;
  CFormulaStore store_;
  std::vector<std::string> traces_;
};

// A folder with no files gives kind 0 two example formulas and seven default groups. Kinds 1 to 4
// stay empty, and the out-of-range kinds 5 and -1 report size 0 instead of failing.
TEST_F(FormulaStoreTest, FreshFolderGivesExamplesAndDefaultGroups) {
  store_.LoadAll();
  ASSERT_EQ(store_.SizeAtSet(0), 2);
  EXPECT_STREQ(store_.FormulaAt(0, 0)->szCode, "TestZB");
  EXPECT_STREQ(store_.FormulaAt(0, 0)->szName, GBK("测试指标"));
  EXPECT_EQ(store_.FormulaAt(0, 0)->strFormula, "T:12;");
  EXPECT_STREQ(store_.FormulaAt(0, 1)->szCode, "ZB2Param");
  EXPECT_STREQ(
      store_.FormulaAt(0, 1)->szParams,
      GBK("N:^P(1,100,80,2,10);/*依次定义参数最小,最大,缺省值,步长等*/\r\nM:^P(1,100,80,2,10);"));
  EXPECT_EQ(store_.FormulaAt(0, 1)->strFormula, "T:N;\r\nS:M;");
  EXPECT_STREQ(store_.FormulaAt(0, 1)->szGridLines, "0.0");
  ASSERT_EQ(store_.Groups(0).size(), 7u);
  EXPECT_STREQ(store_.Groups(0)[0].szName, GBK("大势型"));
  EXPECT_STREQ(store_.Groups(0)[6].szName, GBK("其他"));
  for (int k = 1; k < 5; ++k) {
    EXPECT_EQ(store_.SizeAtSet(k), 0);
    EXPECT_TRUE(store_.Groups(k).empty());
  }
  EXPECT_EQ(store_.SizeAtSet(5), 0);
  EXPECT_EQ(store_.SizeAtSet(-1), 0);

  // Saving writes a .dat file for every kind but a .grp file only for kind 0, since the other
  // kinds have no groups. No .set file appears while there are no parameter sets, and no .tmp file
  // is left behind.
  store_.SaveAll();
  const std::string dat = ReadBytes(dir_ / "ZBFormu.dat");
  // The layout is an 88-byte header and an 821-byte record per formula, followed by the texts.
  // "T:12;" plus its zero is 6 bytes and "T:N;\r\nS:M;" plus its zero is 11, making 1747. That is
  // padded up to 1752, a multiple of 8.
  EXPECT_EQ(dat.size(), 1752u);  // 88 + 2*821 + 6 + 11 = 1747, padded
  EXPECT_EQ(fs::file_size(dir_ / "ZBFormu.grp"), 2800u);
  for (const char* stem : {"TJFormu", "JYFormu", "KLFormu", "FCFormu"}) {
    EXPECT_EQ(fs::file_size(dir_ / (std::string(stem) + ".dat")), 88u) << stem;
    EXPECT_FALSE(fs::exists(dir_ / (std::string(stem) + ".grp"))) << stem;
  }
  for (const auto& entry : fs::directory_iterator(dir_)) {
    EXPECT_NE(entry.path().extension(), ".set") << entry.path();
    EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
  }

  const std::string plain = Deciphered(dat);
  // The header holds the record count at offset 0 and the start of the text area at offset 4: 88 +
  // 2*821 = 1730.
  EXPECT_EQ(Int32At(plain, 0), 2);
  EXPECT_EQ(Int32At(plain, 4), 88 + 2 * 821);
  const size_t second = 88 + 821;
  // Offset 813 of a record holds the formula text length, counting its zero, and offset 817 holds
  // the note length. Byte 820 is the last byte of that note length.
  EXPECT_EQ(Int32At(plain, 88 + 813), 6);  // "T:12;" and its zero
  EXPECT_EQ(Int32At(plain, 88 + 817), 0);  // empty note: nothing in the text area
  EXPECT_EQ(plain[88 + 820], 0);           // never a note length of 256 MB
  EXPECT_EQ(Int32At(plain, second + 813), 11);
  EXPECT_EQ(Int32At(plain, second + 817), 0);
  EXPECT_EQ(plain[second + 820], 0);
  // Texts appear in record order, each followed by its note. An empty note takes no bytes.
  EXPECT_EQ(plain.substr(88 + 2 * 821, 17), std::string("T:12;\0T:N;\r\nS:M;\0", 17));
}

TEST_F(FormulaStoreTest, SaveAndLoadAreByteIdentical) {
  store_.LoadAll();
  store_.Formulas(0).push_back(MakeFormula("MyMa", "A:MA(CLOSE,N);", GBK("说明文字")));
  store_.Formulas(0).push_back(MakeFormula("NoNote", "B:CLOSE;", ""));
  store_.Formulas(2).push_back(MakeFormula("Sys", "ENTERLONG:CROSS(C,MA(C,5));", "x"));
  store_.Formulas(2)[0].nKind = 2;
  SParamSet set;
  std::strcpy(set.szCode, "mymA");
  set.fValues[0][3] = 12.5f;
  store_.ParamSets(0).push_back(set);
  // The same set, holding 12.5, is copied under three more codes, so every kind-0 formula has a
  // set before saving.
  for (const char* code : {"TestZB", "ZB2Param", "NoNote"}) {
    std::strcpy(set.szCode, code);
    store_.ParamSets(0).push_back(set);
  }
  SFormulaGroup group;
  std::strcpy(group.szName, GBK("我的分组"));
  store_.Groups(2).push_back(group);
  store_.SaveAll();

  CFormulaStore reloaded;
  reloaded.SetDirectoryOverride(dir_.string());
  reloaded.LoadAll();
  ASSERT_EQ(reloaded.SizeAtSet(0), 4);
  const SFormulaRecord* mine = reloaded.Find(0, "MYMA");
  ASSERT_NE(mine, nullptr);
  EXPECT_EQ(mine->strNote, GBK("说明文字"));
  EXPECT_EQ(mine->nGroupHash, 17);
  EXPECT_EQ(mine->reserved[3], 9);
  ASSERT_NE(mine->pParamSet, nullptr);
  EXPECT_EQ(mine->pParamSet->fValues[0][3], 12.5f);
  EXPECT_TRUE(IsInvalidValue(mine->pParamSet->fValues[0][4]));
  EXPECT_EQ(reloaded.Find(0, "NoNote")->strNote, "");
  EXPECT_EQ(reloaded.FormulaAt(2, 0)->nKind, 2);
  EXPECT_STREQ(reloaded.Groups(2)[0].szName, GBK("我的分组"));

  // Saving the reloaded store into a subfolder must reproduce every file byte for byte. The
  // subfolder itself is skipped by the regular-file check.
  const fs::path second = dir_ / "again";
  reloaded.SetDirectoryOverride(second.string());
  reloaded.SaveAll();
  for (const auto& entry : fs::directory_iterator(dir_)) {
    if (!entry.is_regular_file()) continue;
    SCOPED_TRACE(entry.path().filename().string());
    EXPECT_TRUE(ReadBytes(entry.path()) == ReadBytes(second / entry.path().filename()));
  }
}

// Alpha's set links by code despite the case difference. Beta has none.
TEST_F(FormulaStoreTest, ParameterSetsLinkByCodeAndMissingOnesAreAdded) {
  store_.Formulas(0).push_back(MakeFormula("Alpha", "A:1;", ""));
  store_.Formulas(0).push_back(MakeFormula("Beta", "B:1;", ""));
  SParamSet set;
  std::strcpy(set.szCode, "ALPHA");
  store_.ParamSets(0).push_back(set);
  store_.SaveKind(0);

  store_.LoadKind(0);
  ASSERT_EQ(store_.ParamSets(0).size(), 2u);  // Beta's set appended
  EXPECT_EQ(store_.Find(0, "alpha")->pParamSet, &store_.ParamSets(0)[0]);
  EXPECT_EQ(store_.Find(0, "beta")->pParamSet, nullptr);  // linked from the next load on
  EXPECT_STREQ(store_.ParamSets(0)[1].szCode, "Beta");
  // The appended set starts with no value in any entry, including the last one.
  EXPECT_TRUE(IsInvalidValue(store_.ParamSets(0)[1].fValues[7][11]));

  store_.SaveKind(0);
  store_.LoadKind(0);
  EXPECT_EQ(store_.Find(0, "beta")->pParamSet, &store_.ParamSets(0)[1]);
}

TEST_F(FormulaStoreTest, WithoutSetFileEachFormulaGetsASet) {
  store_.Formulas(1).push_back(MakeFormula("Cond", "C>O;", ""));
  store_.SaveKind(1);
  ASSERT_FALSE(fs::exists(dir_ / "TJFormu.set"));
  store_.LoadKind(1);
  ASSERT_EQ(store_.ParamSets(1).size(), 1u);
  EXPECT_EQ(store_.ParamSets(1)[0].nKind, 1);
  EXPECT_EQ(store_.Find(1, "cond")->pParamSet, &store_.ParamSets(1)[0]);
}

// The damaged variants are edits to the plain form that are enciphered again, so only the content
// is wrong and the cipher still applies.
TEST_F(FormulaStoreTest, DamagedFormulaFilesAreRefusedAndKept) {
  store_.Formulas(3).push_back(MakeFormula("Five", "X:1;", "note"));
  const std::string good = BuildDatFile(store_.Formulas(3));
  std::string plain = Deciphered(good);
  auto reencipher = [](std::string p) {
    FormulaCipher().EncipherBuffer(reinterpret_cast<uint8_t*>(p.data()), p.size());
    return p;
  };
  // Overwrites one 4-byte field of the plain copy and returns it enciphered again.
  auto withInt = [&](size_t at, int32_t v) {
    std::string p = plain;
    std::memcpy(p.data() + at, &v, 4);
    return reencipher(p);
  };
  const struct {
    const char* what;
    std::string file;
  } damaged[] = {
      {"cut inside the header", good.substr(0, 40)},
      {"not whole blocks", good.substr(0, good.size() - 3)},
      {"cut inside the records", good.substr(0, 88 + 400)},
      {"huge count", withInt(0, 0x7FFFFFFF)},
      {"negative count", withInt(0, -1)},
      {"text offset elsewhere", withInt(4, 12)},
      {"formula text runs past the end", withInt(88 + 813, 100000)},
      {"note runs past the end", withInt(88 + 817, 1 << 28)},
  };
  // For each damaged file the store must refuse it, hold no formulas, report it once by name, and
  // leave its bytes untouched through SaveAll.
  for (const auto& d : damaged) {
    SCOPED_TRACE(d.what);
    WriteBytes(dir_ / "KLFormu.dat", d.file);
    traces_.clear();
    store_.LoadKind(3);
    EXPECT_TRUE(store_.IsDatRefused(3));
    EXPECT_EQ(store_.SizeAtSet(3), 0);
    ASSERT_EQ(traces_.size(), 1u);
    EXPECT_NE(traces_[0].find("KLFormu.dat"), std::string::npos);
    store_.SaveAll();  // never overwrites the damaged file
    EXPECT_EQ(ReadBytes(dir_ / "KLFormu.dat"), d.file);
  }

  // Loading the good file again clears the refusal, so a later save can write this kind.
  WriteBytes(dir_ / "KLFormu.dat", good);
  store_.LoadKind(3);
  EXPECT_FALSE(store_.IsDatRefused(3));
  ASSERT_EQ(store_.SizeAtSet(3), 1);
  EXPECT_EQ(store_.FormulaAt(3, 0)->strNote, "note");
}

TEST_F(FormulaStoreTest, FailedSaveLeavesThePreviousFiles) {
  store_.LoadAll();
  store_.SaveAll();
  const std::string before = ReadBytes(dir_ / "ZBFormu.dat");
  store_.Formulas(0).push_back(MakeFormula("Extra", "E:1;", ""));
  fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);  // no file can be made
  platform::ScopedRecordingBoxes boxes;
  {
    EnforcedPermissions enforced;
    EXPECT_FALSE(store_.SaveKind(0));
    EXPECT_FALSE(store_.SaveAll());
  }
  fs::permissions(dir_, fs::perms::owner_all);
  EXPECT_TRUE(ReadBytes(dir_ / "ZBFormu.dat") == before);
  // Each save that failed says once what was not saved, why, and the file.
  const std::string said = std::string(GBK("公式未能保存，原文件保持不变。")) +
                           GBK("没有写入文件所在文件夹的权限：") + "\n" + store_.Directory();
  // One box comes from SaveKind and one from SaveAll. rfind(said, 0) == 0 checks that each text
  // begins with the expected message and folder.
  ASSERT_EQ(boxes.Boxes().size(), 2u);
  for (const auto& box : boxes.Boxes()) EXPECT_EQ(box.text.rfind(said, 0), 0u) << box.text;
  // With write access back, the pending Extra record is saved, so the file grows.
  store_.SaveKind(0);
  EXPECT_GT(ReadBytes(dir_ / "ZBFormu.dat").size(), before.size());
  // Only store files remain, so neither failed save left a temporary file.
  for (const auto& entry : fs::directory_iterator(dir_)) {  // no temporary file stays
    const std::string extension = entry.path().extension().string();
    EXPECT_TRUE(extension == ".dat" || extension == ".grp" || extension == ".set") << entry.path();
  }
}

// A file that exists but cannot be read (no permission, or above the size
// cap) is kept as it is: never taken as missing (which would bring the
// examples or default groups and save them over the user's own), never
// saved over.
TEST_F(FormulaStoreTest, UnreadableFilesAreNeverSavedOver) {
  // Files written by the two rounds are replaced with 'x' bytes. In the first three cases the file
  // is write-only. In the last two it is readable but 8 or 400 bytes over a 16 MiB cap, which is
  // one record or one group past it.
  const struct {
    const char* file;
    fs::perms perms;
    uintmax_t size;
  } cases[] = {
      {"ZBFormu.dat", fs::perms::owner_write, 1752},
      {"ZBFormu.grp", fs::perms::owner_write, 2800},
      {"ZBFormu.set", fs::perms::owner_write, 2084},
      {"ZBFormu.dat", fs::perms::owner_read | fs::perms::owner_write, (16u << 20) + 8},
      {"ZBFormu.grp", fs::perms::owner_read | fs::perms::owner_write, (16u << 20) + 400},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " of " + std::to_string(c.size) + " bytes");
    // Each case starts from an empty folder.
    for (const auto& entry : fs::directory_iterator(dir_)) fs::remove(entry.path());
    for (int round = 0; round < 2; ++round) {  // the second round writes the .set file
      store_.Clear();
      store_.LoadAll();
      store_.SaveAll();
    }
    const fs::path path = dir_ / c.file;
    const std::string kept(c.size, 'x');
    WriteBytes(path, kept);
    fs::permissions(path, c.perms);
    traces_.clear();
    {
      EnforcedPermissions enforced;
      store_.Clear();
      store_.LoadAll();
      store_.SaveAll();
    }
    // The mode is checked before read access is restored for the compare. The store must not have
    // changed it either.
    EXPECT_EQ(fs::status(path).permissions(), c.perms);
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_TRUE(ReadBytes(path) == kept);
    ASSERT_EQ(traces_.size(), 1u);
    EXPECT_NE(traces_[0].find(c.file), std::string::npos) << traces_[0];
    // A refused .dat leaves kind 0 empty, and SaveAll then leaves it alone.
    if (fs::path(c.file).extension() == ".dat") {
      EXPECT_TRUE(store_.IsDatRefused(0));
      EXPECT_EQ(store_.SizeAtSet(0), 0);  // no examples in place of the user's formulas
    }
  }
}

// Saves make their temporary file exclusively: a link planted under a
// temporary name is never written through. A .dat that is a link stays one
// and the file it names gets the new content, with its mode kept.
TEST_F(FormulaStoreTest, SavesNeverWriteThroughLinksAndKeepTheMode) {
  // Every kind's temporary name is a link to `victim`, and ZBFormu.dat becomes a link to real.dat
  // with mode 0600.
  store_.LoadAll();
  store_.SaveAll();
  const fs::path victim = dir_ / "victim";
  WriteBytes(victim, "precious");
  for (const char* stem : {"ZBFormu", "TJFormu", "JYFormu", "KLFormu", "FCFormu"})
    fs::create_symlink(victim, dir_ / (std::string(stem) + ".tmp"));
  const fs::path real = dir_ / "real.dat";
  fs::rename(dir_ / "ZBFormu.dat", real);
  fs::create_symlink(real, dir_ / "ZBFormu.dat");
  fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write);

  store_.Formulas(0).push_back(MakeFormula("Extra", "E:1;", ""));
  store_.SaveAll();
  // The victim is unchanged, the link is still a link, the mode is kept, and a reload through the
  // link finds the new formula.
  EXPECT_EQ(ReadBytes(victim), "precious");
  EXPECT_TRUE(fs::is_symlink(dir_ / "ZBFormu.dat"));
  EXPECT_EQ(fs::status(real).permissions(), fs::perms::owner_read | fs::perms::owner_write);
  CFormulaStore reloaded;
  reloaded.SetDirectoryOverride(dir_.string());
  reloaded.LoadKind(0);
  EXPECT_NE(reloaded.Find(0, "Extra"), nullptr);
}

// Loading twice with no group file must still give seven groups, not fourteen.
TEST_F(FormulaStoreTest, GroupsAreKeptAndNeverRepeated) {
  store_.LoadKind(0);
  store_.LoadKind(0);
  EXPECT_EQ(store_.Groups(0).size(), 7u);  // no group file yet: defaults, once

  // 804 bytes hold two whole 400-byte groups and 4 extra bytes. Each name reads as 399 characters.
  WriteBytes(dir_ / "JYFormu.grp", std::string(800, 'a') + "tail");  // trailing bytes ignored
  store_.LoadKind(2);
  ASSERT_EQ(store_.Groups(2).size(), 2u);
  EXPECT_EQ(std::strlen(store_.Groups(2)[0].szName), 399u);

  store_.Groups(2).clear();
  store_.SaveKind(2);  // an empty group list leaves the file alone
  // The size is still 804, so the file was not rewritten or truncated.
  EXPECT_EQ(fs::file_size(dir_ / "JYFormu.grp"), 804u);
}

// Find ignores case. An out-of-range kind, a position past the end and a negative position all
// give null.
TEST_F(FormulaStoreTest, LookupsIgnoreCaseAndCallsStopAtAnEmptyCode) {
  store_.LoadAll();
  EXPECT_EQ(store_.Find(0, "testzb"), store_.FormulaAt(0, 0));
  EXPECT_EQ(store_.Find(0, "TESTZB"), store_.FormulaAt(0, 0));
  EXPECT_EQ(store_.Find(0, "nosuch"), nullptr);
  EXPECT_EQ(store_.Find(7, "TestZB"), nullptr);
  EXPECT_EQ(store_.FormulaAt(0, 2), nullptr);
  EXPECT_EQ(store_.FormulaAt(0, -1), nullptr);

  // A record with an empty code ends the list for FindForCall but not for Find. Hidden, placed
  // after it, is reachable only through Find, while ZB2Param before it is found by both.
  store_.Formulas(0).push_back(MakeFormula("", "", ""));
  store_.Formulas(0).push_back(MakeFormula("Hidden", "H:1;", ""));
  EXPECT_NE(store_.Find(0, "hidden"), nullptr);
  EXPECT_EQ(store_.FindForCall(0, "hidden"), nullptr);
  EXPECT_EQ(store_.FindForCall(0, "zb2param"), store_.FormulaAt(0, 1));

  // A trail byte in the letters' range is part of its character: never folded.
  store_.Formulas(0).push_back(MakeFormula("\xB2\x41X", "Y:1;", ""));
  // The lead byte 0xB2 takes 0x41 as its trail byte, which is matched exactly. Only the ASCII 'X'
  // after it is folded, so "x" still matches.
  EXPECT_EQ(store_.Find(0, "\xB2\x41x"), &store_.Formulas(0).back());
  // Changing the trail byte's case makes a different character, so there is no match.
  EXPECT_EQ(store_.Find(0, "\xB2\x61X"), nullptr);
}

// The default folder ends in "formula/". An override gets a trailing slash added.
TEST_F(FormulaStoreTest, DefaultFolderIsNextToTheProgram) {
  CFormulaStore plain;
  const std::string dir = plain.Directory();
  ASSERT_GE(dir.size(), 8u);
  EXPECT_EQ(dir.substr(dir.size() - 8), "formula/");
  EXPECT_EQ(store_.Directory(), dir_.string() + "/");
}

// The program folder the build ships: a valid store whose only formulas
// are the standard indicators (the examples are the tests' own, for a
// folder without files).
TEST(ShippedFormulaStore, HoldsOnlyTheStandardIndicators) {
  // ZEB_BIN_DIR must point at the built program folder. Any trace line from the store becomes a
  // test failure.
  const char* bin = std::getenv("ZEB_BIN_DIR");
  ASSERT_NE(bin, nullptr);
  CFormulaStore shipped;
  shipped.SetTraceSink([](const std::string& line) { ADD_FAILURE() << line; });
  shipped.SetDirectoryOverride(std::string(bin) + "/formula");
  shipped.LoadAll();
  for (int kind = 0; kind < FORMULA_KIND_COUNT; ++kind) {
    EXPECT_FALSE(shipped.IsDatRefused(kind)) << kind;
    // Only the indicator kind may hold formulas. The first other kind's code is printed only when
    // that list is not empty.
    if (kind != FORMULA_INDICATOR) {
      EXPECT_TRUE(shipped.Formulas(kind).empty())
          << kind << ": " << shipped.Formulas(kind).front().szCode;
    }
  }
  EXPECT_EQ(shipped.Find(FORMULA_INDICATOR, "TestZB"), nullptr);
  EXPECT_EQ(shipped.Find(FORMULA_INDICATOR, "ZB2Param"), nullptr);
  for (const char* name : {"MA", "VOL", "MACD", "KDJ", "BOLL", "RSI", "WR"})
    EXPECT_NE(shipped.Find(FORMULA_INDICATOR, name), nullptr) << name;
}

}  // namespace
}  // namespace formula
