// The favourites file ("SelectedStock.DEX") as any bytes: taken in only
// when it is a list of items (whole 6-byte records, at least half of them
// of markets the quote server can have), each record as it stands, a torn
// tail dropped with the original set aside; anything else is moved out of
// the way unchanged, said, and never written over by the next save.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/paths.h"
#include "platform/msgbox.h"
#include "support/temp_folder.h"
#include "zeb/store/public_store.h"

namespace {

std::string Read(const std::string& path) {
  std::string bytes;
  platform::ReadWholeFile(path, bytes);
  return bytes;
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

  CPublic store;
  const bool taken = store.LoadSelectedStocks(path.c_str());
  const std::vector<SCodeInfo>& list = store.GetSelectedStocks();
  const size_t whole = size - size % sizeof(SCodeInfo);
  if (taken) {
    // A list is taken record for record; a torn tail is dropped, with the
    // original aside as it was and said. A whole list says nothing.
    if (whole == 0 || list.size() * sizeof(SCodeInfo) != whole) std::abort();
    if (std::memcmp(list.data(), data, whole) != 0) std::abort();
    if (whole == size && (!boxes.Boxes().empty() || Read(path) != bytes)) std::abort();
    if (whole != size &&
        (boxes.Boxes().empty() || access(path.c_str(), F_OK) == 0 || Read(aside) != bytes))
      std::abort();
  } else if (size != 0) {
    // Refused: the file is aside as it was, the refusal said, and a save
    // writes the (empty) list without touching the refused bytes.
    if (!list.empty() || boxes.Boxes().empty()) std::abort();
    if (access(path.c_str(), F_OK) == 0 || Read(aside) != bytes) std::abort();
    store.GetSelectedStocks().push_back(SCodeInfo{4114, 602001});
    store.SaveSelectedStocks(path.c_str());
    if (Read(aside) != bytes) std::abort();
  }
  unlink(path.c_str());
  unlink(aside.c_str());
  return 0;
}
