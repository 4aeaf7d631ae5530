// The user's favourites ("SelectedStock.DEX") and the alarm list
// ("INDEX/ALARM.DEX"): headerless runs of packed records. Saving goes
// through a temporary file so an interrupted save never leaves a damaged
// list. The favourites are the user's own: every record that can be an
// item is kept, whatever else the file holds; what cannot be (a record of
// no market, a torn tail, bytes of another file) is left out and said
// once, with a copy of the original set aside. The file itself stays as it
// was found until a save replaces it, so a run that ends without its save
// loses nothing; what a save writes, the next start takes whole. A file
// that cannot be read is left alone, and every save that fails is said.
#include <cstring>

#include "platform/gbk.h"
#include "platform/paths.h"
#include "settings/file_report.h"
#include "zeb/store/public_store.h"

namespace {

// Appends every whole record of the data to list; false when it holds none.
template <typename Record>
bool AppendRecords(const std::string& data, std::vector<Record>& list) {
  const size_t count = data.size() / sizeof(Record);
  if (count == 0) return false;
  const size_t first = list.size();
  list.resize(first + count);
  std::memcpy(static_cast<void*>(list.data() + first), data.data(), count * sizeof(Record));
  return true;
}

// The records of the data that can be items (of a market the quote server
// can have; one that today's market table does not list is the user's all
// the same), in file order.
std::vector<SCodeInfo> ItemsOf(const std::string& data) {
  std::vector<SCodeInfo> items;
  for (size_t at = 0; at + sizeof(SCodeInfo) <= data.size(); at += sizeof(SCodeInfo)) {
    SCodeInfo item;
    std::memcpy(&item, data.data() + at, sizeof item);
    if (IsMarketId(item.market)) items.push_back(item);
  }
  return items;
}

// A list exactly as the program writes it (an empty one too): taken whole.
bool IsWholeList(const std::string& data) {
  return data.size() % sizeof(SCodeInfo) == 0 &&
         ItemsOf(data).size() * sizeof(SCodeInfo) == data.size();
}

// The list as a refused save names it.
const char* FavouritesText() { return GBK("自选藏品"); }

std::string KeptText(size_t kept) {
  return kept == 0
             ? std::string(GBK("自选藏品从空列表开始"))
             : std::string(GBK("自选藏品保留其中的 ")) + std::to_string(kept) + GBK(" 个藏品");
}

}  // namespace

std::string CPublic::GetSelectedStocksPath() {
  return platform::GetAppDataDir() + "ZEB/SelectedStock.DEX";
}

bool CPublic::LoadSelectedStocks(const char* path) {
  if (path == nullptr) return false;
  const std::string file = platform::ToNativePath(path);
  // The list is loaded once, at the start: what a save killed halfway left
  // beside it goes now.
  platform::RemoveStaleTempFiles(file);
  std::string data;
  switch (platform::ReadWholeFile(file, data)) {
    case platform::FileRead::kMissing: return false;
    case platform::FileRead::kUnreadable:
    case platform::FileRead::kTooLarge:
      settings::ReportUnreadable(file, KeptText(0).c_str());
      return false;
    case platform::FileRead::kRead: break;
  }
  if (IsWholeList(data)) return AppendRecords(data, m_arSelectedStocks);
  const std::vector<SCodeInfo> items = ItemsOf(data);
  const std::string aside = platform::CopyAside(file, data);
  if (!aside.empty()) m_strFavouritesSetAside = data;
  const std::string instead =
      KeptText(items.size()) + (aside.empty() ? GBK("；此文件无法复制，保持不变，不会被改写。")
                                              : GBK("；此文件在保存自选藏品时被替换。"));
  settings::ReportPartlyTaken(file, aside, instead.c_str());
  m_arSelectedStocks.insert(m_arSelectedStocks.end(), items.begin(), items.end());
  return !items.empty();
}

int CPublic::SaveSelectedStocks(const char* path) {
  if (path == nullptr) return 0;
  const std::string file = platform::ToNativePath(path);
  // What stands there decides first: a file that cannot be read is the
  // user's and is not written over; one the program does not take whole
  // is replaced only once a copy of it is set aside.
  std::string old;
  const platform::FileRead found = platform::ReadWholeFile(file, old);
  if (found == platform::FileRead::kUnreadable || found == platform::FileRead::kTooLarge) {
    settings::ReportNotSaved(FavouritesText(), file, settings::ENotSaved::kUnreadable);
    return 0;
  }
  if (found == platform::FileRead::kRead && !IsWholeList(old) && old != m_strFavouritesSetAside) {
    const std::string aside = platform::CopyAside(file, old);
    if (aside.empty()) {
      settings::ReportNotSaved(FavouritesText(), file, settings::ENotSaved::kDamaged);
      return 0;
    }
    settings::ReportPartlyTaken(file, aside, GBK("自选藏品保存时替换了此文件。"));
  }
  const size_t slash = file.find_last_of('/');
  std::string data(m_arSelectedStocks.size() * sizeof(SCodeInfo), '\0');
  if (!data.empty()) std::memcpy(data.data(), m_arSelectedStocks.data(), data.size());
  if ((slash != std::string::npos && slash > 0 && !platform::MakeDirs(file.substr(0, slash))) ||
      !platform::WriteFileAtomic(file, data)) {
    settings::ReportNotSaved(FavouritesText(), file);
    return 0;
  }
  m_strFavouritesSetAside.clear();
  return m_arSelectedStocks.empty() ? 0 : 1;
}

bool CPublic::LoadAlarmFile(const char* path) {
  std::string data;
  return path != nullptr && platform::ReadFile(platform::ToNativePath(path), data) &&
         AppendRecords(data, m_arAlarms);
}
