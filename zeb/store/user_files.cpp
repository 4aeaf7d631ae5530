// The user's favourites ("SelectedStock.DEX") and the alarm list
// ("INDEX/ALARM.DEX"): headerless runs of packed records. Saving goes
// through a temporary file so an interrupted save never leaves a damaged
// list. The favourites are the user's own: a file that cannot be a list of
// items is moved aside and said, never taken in or written over (one whose
// last record was cut short keeps its whole records), and one that cannot
// be read is left alone; every save that fails is said.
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

// A list of items: whole 6-byte records, at least half of them of a market
// the quote server can have. The others are the user's all the same, kept
// as they stand: an item that today's market table does not list, or one
// record gone wrong, must not cost the user his whole list. A file of other
// bytes (hardly one record in 256 of them looks like an item) is no list.
bool MostWholeRecordsAreItems(const std::string& data) {
  const size_t whole = data.size() - data.size() % sizeof(SCodeInfo);
  size_t items = 0;
  for (size_t at = 0; at < whole; at += sizeof(SCodeInfo)) {
    SCodeInfo item;
    std::memcpy(&item, data.data() + at, sizeof item);
    if (IsMarketId(item.market)) ++items;
  }
  return whole > 0 && items * 2 * sizeof(SCodeInfo) >= whole;
}

// A list exactly as the program writes it (an empty one too).
bool IsCodeList(const std::string& data) {
  return data.empty() || (data.size() % sizeof(SCodeInfo) == 0 && MostWholeRecordsAreItems(data));
}

// A list whose last record was cut short (a save torn by a crash or a full
// disk in an older version, a copy broken off): its whole records are the
// user's items all the same.
bool IsTornCodeList(const std::string& data) {
  return data.size() % sizeof(SCodeInfo) != 0 && MostWholeRecordsAreItems(data);
}

// The list as a refused save names it.
const char* FavouritesText() { return GBK("自选藏品"); }

const char* StartEmpty() { return GBK("自选藏品从空列表开始。"); }
const char* KeepWholeRecords() { return GBK("自选藏品保留其中完整的记录，末尾残缺的部分不采用。"); }

// A damaged favourites file goes out of the way, so the next save neither
// spreads it nor writes over it; where it cannot be moved it stays, and the
// save is refused. instead says what the list starts with.
void KeepAside(const std::string& path, const char* instead) {
  const std::string aside = platform::MoveAside(path);
  if (aside.empty()) {
    settings::ReportDamaged(path, instead);
  } else {
    settings::ReportMovedAside(path, aside, instead);
  }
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
      settings::ReportUnreadable(file, StartEmpty());
      return false;
    case platform::FileRead::kRead: break;
  }
  if (IsTornCodeList(data)) {
    // The original stays whole beside it for the user; the list goes on
    // with what it holds.
    KeepAside(file, KeepWholeRecords());
  } else if (!IsCodeList(data)) {
    KeepAside(file, StartEmpty());
    return false;
  }
  return AppendRecords(data, m_arSelectedStocks);
}

int CPublic::SaveSelectedStocks(const char* path) {
  if (path == nullptr) return 0;
  const std::string file = platform::ToNativePath(path);
  // What stands there decides first: a file that cannot be read, or one
  // that is no list of items, is the user's and is not written over.
  std::string old;
  const platform::FileRead found = platform::ReadWholeFile(file, old);
  if (found == platform::FileRead::kUnreadable || found == platform::FileRead::kTooLarge) {
    settings::ReportNotSaved(FavouritesText(), file, settings::ENotSaved::kUnreadable);
    return 0;
  }
  if (found == platform::FileRead::kRead && !IsCodeList(old)) {
    settings::ReportNotSaved(FavouritesText(), file, settings::ENotSaved::kDamaged);
    return 0;
  }
  const size_t slash = file.find_last_of('/');
  std::string data(m_arSelectedStocks.size() * sizeof(SCodeInfo), '\0');
  if (!data.empty()) std::memcpy(data.data(), m_arSelectedStocks.data(), data.size());
  if ((slash != std::string::npos && slash > 0 && !platform::MakeDirs(file.substr(0, slash))) ||
      !platform::WriteFileAtomic(file, data)) {
    settings::ReportNotSaved(FavouritesText(), file);
    return 0;
  }
  return m_arSelectedStocks.empty() ? 0 : 1;
}

bool CPublic::LoadAlarmFile(const char* path) {
  std::string data;
  return path != nullptr && platform::ReadFile(platform::ToNativePath(path), data) &&
         AppendRecords(data, m_arAlarms);
}
