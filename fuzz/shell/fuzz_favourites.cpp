// The favourites file ("SelectedStock.DEX") as any bytes: every whole
// record of a market the quote server can have is taken, in file order;
// a file holding anything else is said once, with a copy set aside, and
// stays in place as it was until a save replaces it. What the save writes,
// the next load takes whole and says nothing.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/msgbox.h"
#include "platform/paths.h"
#include "support/temp_folder.h"
#include "zeb/store/public_store.h"

namespace {

std::string Read(const std::string& path) {
  std::string bytes;
  platform::ReadWholeFile(path, bytes);
  return bytes;
}

std::string Records(const std::vector<SCodeInfo>& list) {
  return std::string(reinterpret_cast<const char*>(list.data()), list.size() * sizeof(SCodeInfo));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A memory file system where there is one; removed by its owner when the
  // run ends.
  static const test_support::TempFolder folder("zeb_fuzz_favourites",
                                               test_support::MemoryTempFolderBase());
  static platform::ScopedRecordingBoxes boxes;
  const std::string path = folder.File("SelectedStock.DEX");
  const std::string aside = path + ".damaged";
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  if (!platform::WriteFileAtomic(path, bytes)) return 0;
  unlink(aside.c_str());
  boxes.Clear();

  // What the load must take: the whole records of a market, in order.
  std::string items;
  for (size_t at = 0; at + sizeof(SCodeInfo) <= size; at += sizeof(SCodeInfo)) {
    SCodeInfo record;
    std::memcpy(&record, data + at, sizeof record);
    if (IsMarketId(record.market)) items.append(bytes, at, sizeof(SCodeInfo));
  }
  const bool whole = items.size() == size;

  CPublic store;
  const bool taken = store.LoadSelectedStocks(path.c_str());
  if (taken != !items.empty() || Records(store.GetSelectedStocks()) != items) std::abort();
  // The user's file stays as it was; anything left out is said once, with
  // a copy of the original aside.
  if (Read(path) != bytes) std::abort();
  if (whole && (!boxes.Boxes().empty() || access(aside.c_str(), F_OK) == 0)) std::abort();
  if (!whole && (boxes.Boxes().size() != 1 || Read(aside) != bytes)) std::abort();

  store.GetSelectedStocks().push_back(SCodeInfo{4114, 602001});
  store.SaveSelectedStocks(path.c_str());
  const std::string saved = Records(store.GetSelectedStocks());
  if (Read(path) != saved) std::abort();
  if (!whole && Read(aside) != bytes) std::abort();

  boxes.Clear();
  CPublic next;
  next.LoadSelectedStocks(path.c_str());
  if (Records(next.GetSelectedStocks()) != saved || !boxes.Boxes().empty()) std::abort();
  unlink(path.c_str());
  unlink(aside.c_str());
  return 0;
}
