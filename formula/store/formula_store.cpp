/*
 * Holds each kind's formulas, groups and parameter sets in memory and loads or saves them as files
 * named by kind in the formula folder. LoadKind reads groups, then the formula file, then the
 * parameter sets, and links each formula to the set with the same code. SaveKind writes groups,
 * formulas, then sets, and stops at the first failed write. A file that cannot be read or parsed
 * is marked refused, and saving then skips it so it is not written over. revision_ grows on every
 * load, clear, removal and mutable Formulas call.
 */
#include "formula/store/formula_store.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <iostream>

#include "formula/text/GbkText.h"
#include "formula/store/formula_kinds.h"
#include "formula/store/store_files.h"
#include "platform/gbk.h"
#include "platform/paths.h"
#include "settings/file_report.h"

namespace formula {

namespace {

// Maps an out-of-range kind to the nearest valid one (-1 gives 0), so the public accessors never
// index outside the per-kind arrays.
int ClampKind(int kind) { return std::clamp(kind, 0, FORMULA_KIND_COUNT - 1); }

// Why a read gave nothing, for the trace line of a refused file.
const char* RefusalReason(platform::FileRead read) {
  return read == platform::FileRead::kTooLarge ? "the file is too large"
                                               : "the file cannot be read";
}

// The whole field is zeroed first, so the text always ends in a NUL and the unused bytes are zero;
// longer text is cut, e.g. size 4 with "ABCDE" stores "ABC".
void CopyText(char* field, size_t size, const char* text) {
  std::memset(field, 0, size);
  std::strncpy(field, text, size - 1);
}

SParamSet NewParamSet(int kind, const char* code) {
  SParamSet set;  // every value INVALID_VALUE, the rest zero
  set.nKind = static_cast<int16_t>(kind);
  CopyText(set.szCode, sizeof set.szCode, code);
  return set;
}

}  // namespace

// LoadGroups uses these only for the indicator kind, and only when its group file was not read.
const char* const CFormulaStore::kDefaultGroups[7] = {
    "\xb4\xf3\xca\xc6\xd0\xcd",                  // 大势型
    "\xb3\xac\xc2\xf2\xb3\xac\xc2\xf4\xd0\xcd",  // 超买超卖型
    "\xc7\xf7\xca\xc6\xd0\xcd",                  // 趋势型
    "\xc4\xdc\xc1\xbf\xd0\xcd",                  // 能量型
    "\xb3\xc9\xbd\xbb\xc1\xbf\xd0\xcd",          // 成交量型
    "\xbe\xf9\xcf\xdf\xd0\xcd",                  // 均线型
    "\xc6\xe4\xcb\xfb",                          // 其他
};

bool SameCode(const char* a, const char* b) {
  // A null code on either side never matches, so Find and FindForCall give null for a null name.
  if (!a || !b) return false;
  // Codes may hold Chinese characters: only single-byte ASCII letters fold,
  // a two-byte character must match byte for byte (its trail byte may lie
  // in the range of the letters).
  return EqualNoCase(a, b);
}

std::string CFormulaStore::Directory() const {
  if (!dirOverride_.empty()) return dirOverride_;
  // The formula folder is installed beside the library that holds this code.
  static const char kHere = 0;
  return platform::GetModuleDir(&kHere) + "formula/";
}

// A trailing '/' is added so KindPath can append the stem directly ("/tmp/f" becomes "/tmp/f/");
// an empty string drops the override.
void CFormulaStore::SetDirectoryOverride(const std::string& dir) {
  dirOverride_ = dir;
  if (!dirOverride_.empty() && dirOverride_.back() != '/') dirOverride_ += '/';
}

std::string CFormulaStore::KindPath(int kind, const char* extension) const {
  return Directory() + FormulaKindStem(kind) + extension;
}

void CFormulaStore::SetTraceSink(std::function<void(const std::string&)> sink) {
  trace_ = std::move(sink);
}

void CFormulaStore::Trace(const std::string& line) const {
  if (trace_) trace_(line);
  else std::cerr << line << '\n';
}

// The caller gets a mutable list, so every call counts as a change, even one that only reads.
std::deque<SFormulaRecord>& CFormulaStore::Formulas(int kind) {
  ++revision_;
  return formulas_[ClampKind(kind)];
}
std::vector<SFormulaGroup>& CFormulaStore::Groups(int kind) { return groups_[ClampKind(kind)]; }
std::deque<SParamSet>& CFormulaStore::ParamSets(int kind) { return sets_[ClampKind(kind)]; }
bool CFormulaStore::IsDatRefused(int kind) const { return refused_[ClampKind(kind)][kDatFile]; }

void CFormulaStore::Refuse(int kind, StoreFile file, const std::string& why) {
  refused_[kind][file] = true;
  Trace("formula store: " + KindPath(kind, kExtensions[file]) + " refused (" + why +
        "); it is kept as it is and not saved over");
}

// The refused mark is cleared first, so a file that reads again can be saved; a missing file is
// not refused, so a later save creates it.
platform::FileRead CFormulaStore::ReadKindFile(int kind, StoreFile file, std::string& out) {
  refused_[kind][file] = false;
  const platform::FileRead read = platform::ReadWholeFile(KindPath(kind, kExtensions[file]), out);
  if (read == platform::FileRead::kUnreadable || read == platform::FileRead::kTooLarge)
    Refuse(kind, file, RefusalReason(read));
  return read;
}

// A refused file counts as saved, so the kind's other files are still written; only a failed write
// returns false, after it is reported.
bool CFormulaStore::SaveKindFile(int kind, StoreFile file, const std::string& data) const {
  if (refused_[kind][file]) return true;
  const std::string path = KindPath(kind, kExtensions[file]);
  if (platform::WriteFileAtomic(path, data)) return true;
  settings::ReportNotSaved(GBK("公式"), path);
  return false;
}

int CFormulaStore::SizeAtSet(int kind) const {
  return kind >= 0 && kind < FORMULA_KIND_COUNT ? static_cast<int>(formulas_[kind].size()) : 0;
}

SFormulaRecord* CFormulaStore::FormulaAt(int kind, int index) {
  if (index < 0 || index >= SizeAtSet(kind)) return nullptr;
  return &formulas_[kind][static_cast<size_t>(index)];
}

SFormulaRecord* CFormulaStore::Find(int kind, const char* name) {
  if (kind < 0 || kind >= FORMULA_KIND_COUNT || !name) return nullptr;
  for (SFormulaRecord& r : formulas_[kind])
    if (SameCode(r.szCode, name)) return &r;
  return nullptr;
}

// Unlike Find, the search ends at the first record with an empty code: records after it are never
// returned.
SFormulaRecord* CFormulaStore::FindForCall(int kind, const char* name) {
  if (kind < 0 || kind >= FORMULA_KIND_COUNT || !name) return nullptr;
  for (SFormulaRecord& r : formulas_[kind]) {
    if (r.szCode[0] == '\0') return nullptr;
    if (SameCode(r.szCode, name)) return &r;
  }
  return nullptr;
}

// Matches by address, so only a pointer into this kind's list is found; a record with the same
// code elsewhere gives -1.
int CFormulaStore::IndexOf(int kind, const SFormulaRecord* record) const {
  if (kind < 0 || kind >= FORMULA_KIND_COUNT || !record) return -1;
  const std::deque<SFormulaRecord>& list = formulas_[kind];
  for (size_t i = 0; i < list.size(); ++i)
    if (&list[i] == record) return int(i);
  return -1;
}

bool CFormulaStore::RemoveFormula(int kind, const SFormulaRecord* record) {
  const int index = IndexOf(kind, record);
  if (index < 0) return false;
  // Erasing inside a deque invalidates references to its other elements, so pointers from
  // FormulaAt or Find for this kind must not be kept past this call.
  formulas_[kind].erase(formulas_[kind].begin() + index);
  ++revision_;
  return true;
}

void CFormulaStore::Clear() {
  ++revision_;
  for (int k = 0; k < FORMULA_KIND_COUNT; ++k) {
    formulas_[k].clear();
    groups_[k].clear();
    sets_[k].clear();
    // Cleared marks mean the next save writes every file of every kind.
    for (bool& refused : refused_[k]) refused = false;
  }
}

void CFormulaStore::LoadAll() {
  for (int k = 0; k < FORMULA_KIND_COUNT; ++k) LoadKind(k);
}

bool CFormulaStore::SaveAll() {
  // What stopped one kind's save stops the others' too: said once.
  for (int k = 0; k < FORMULA_KIND_COUNT; ++k)
    if (!SaveKind(k)) return false;
  return true;
}

void CFormulaStore::LoadGroups(int kind) {
  std::error_code ignored;
  // Errors are ignored here; a missing folder shows up as a failed read below.
  std::filesystem::create_directories(Directory(), ignored);
  std::string file;
  if (ReadKindFile(kind, kGroupFile, file) == platform::FileRead::kRead) {
    groups_[kind] = ParseGroupFile(file);
    return;
  }
  // Other kinds keep the groups they already held when their file is not read.
  if (kind == FORMULA_INDICATOR) {
    // defaults replace what is held, so loading again never repeats them
    groups_[kind].clear();
    for (const char* name : kDefaultGroups) {
      SFormulaGroup group;
      CopyText(group.szName, sizeof group.szName, name);
      groups_[kind].push_back(group);
    }
  }
}

void CFormulaStore::LoadParamSets(int kind) {
  std::string file;
  if (ReadKindFile(kind, kSetFile, file) == platform::FileRead::kRead)
    sets_[kind] = ParseParamSetFile(file);
  // With no sets read (file absent, refused or empty), one blank set is made per formula, in
  // formula order.
  if (sets_[kind].empty())
    for (const SFormulaRecord& r : formulas_[kind])
      sets_[kind].push_back(NewParamSet(kind, r.szCode));
}

void CFormulaStore::LinkParamSets(int kind) {
  std::deque<SParamSet>& sets = sets_[kind];
  for (SFormulaRecord& r : formulas_[kind]) {
    r.pParamSet = nullptr;
    // A formula links to the first set with its code, so two formulas with the same code share one
    // set. The deque keeps existing elements in place on push_back, so links made earlier in this
    // loop stay valid.
    for (SParamSet& set : sets)
      if (SameCode(set.szCode, r.szCode)) {
        r.pParamSet = &set;
        break;
      }
    // a formula without a set gets one, linked from the next load on
    if (!r.pParamSet) sets.push_back(NewParamSet(kind, r.szCode));
  }
}

void CFormulaStore::AddExamples(int kind) {
  // Only the indicator kind gets examples; other kinds stay empty when their file is missing.
  if (kind != FORMULA_INDICATOR) return;
  auto add = [&](const char* code, const char* name, const char* params, const char* body) {
    SFormulaRecord r;
    r.nKind = static_cast<int16_t>(kind);
    CopyText(r.szCode, sizeof r.szCode, code);
    CopyText(r.szName, sizeof r.szName, name);
    CopyText(r.szGridLines, sizeof r.szGridLines, "0.0");
    CopyText(r.szParams, sizeof r.szParams, params);
    r.strFormula = body;
    formulas_[kind].push_back(std::move(r));
  };
  add("TestZB", "\xb2\xe2\xca\xd4\xd6\xb8\xb1\xea", "", "T:12;");      // 测试指标
  add("ZB2Param", "\xb2\xe2\xca\xd4\xd6\xb8\xb1\xea\xb2\xce\xca\xfd",  // 测试指标参数
      "N:^P(1,100,80,2,10);/*\xd2\xc0\xb4\xce\xb6\xa8\xd2\xe5\xb2\xce\xca\xfd\xd7\xee\xd0\xa1,\xd7\xee\xb4\xf3,"
      "\xc8\xb1\xca\xa1\xd6\xb5,\xb2\xbd\xb3\xa4\xb5\xc8*/\r\nM:^P(1,100,80,2,10);",  // 依次定义参数最小,最大,缺省值,步长等
      "T:N;\r\nS:M;");
}

void CFormulaStore::LoadKind(int kind) {
  kind = ClampKind(kind);
  ++revision_;
  LoadGroups(kind);
  // Cleared here because the early returns below skip LoadParamSets, which would otherwise clear
  // it through ReadKindFile.
  refused_[kind][kSetFile] = false;
  std::string file;
  const platform::FileRead read = ReadKindFile(kind, kDatFile, file);
  if (read == platform::FileRead::kMissing) {
    // Only a file that is not there at all gets the examples; one that
    // exists but cannot be read holds the user's formulas.
    formulas_[kind].clear();
    AddExamples(kind);
    return;
  }
  std::string error;
  // A read that is not kRead or kMissing was already refused by ReadKindFile; a file that reads
  // but does not parse is refused with the parser's error, so saving never replaces it with the
  // emptied list.
  if (read != platform::FileRead::kRead || !ParseDatFile(file, kind, formulas_[kind], error)) {
    if (read == platform::FileRead::kRead) Refuse(kind, kDatFile, error);
    formulas_[kind].clear();
    return;
  }
  LoadParamSets(kind);
  LinkParamSets(kind);
}

bool CFormulaStore::SaveKind(int kind) {
  kind = ClampKind(kind);
  std::error_code ignored;
  std::filesystem::create_directories(Directory(), ignored);
  // Each file is replaced whole through a temporary file of its own (see
  // platform::AtomicFile); a failed save leaves the previous file, is said,
  // and ends the kind's save.
  if (!groups_[kind].empty() && !SaveKindFile(kind, kGroupFile, BuildGroupFile(groups_[kind])))
    return false;
  // The formula file is written even when the list is empty, while empty group or set lists leave
  // their files untouched.
  if (!SaveKindFile(kind, kDatFile, BuildDatFile(formulas_[kind]))) return false;
  return sets_[kind].empty() || SaveKindFile(kind, kSetFile, BuildParamSetFile(sets_[kind]));
}

CFormulaStore& TheFormulaStore() {
  // Built on the first call; the language makes that first construction happen once even when
  // threads call together.
  static CFormulaStore store;
  return store;
}

}  // namespace formula
