/*
 * Encodes the simulator's quote replies as byte strings. EncodeQuoteRecord lays out one 54-byte
 * record from a walk item. The list and grouped-push builders write their heads, then append those
 * records through AppendRecords, capping each count to its field's width. BuildSingleQuote writes
 * one item's prices and ten book levels into a fixed 141-byte body. Every builder starts from a
 * zero-filled string, so any byte it does not write stays zero.
 */
#include "sim/quote-server/quote_replies.h"

#include <algorithm>
#include <limits>
#include <map>

#include "link/quote_protocol.h"

namespace sim {

using quotelink::WriteU16;
using quotelink::WriteU32;

namespace {

// Records of a list start here, after type, tag, count, total and the zero pointer slot.
constexpr size_t kListHead = 12;
// In the grouped push, the per-market entries start at this offset.
constexpr size_t kGroupEntries = 15;
constexpr size_t kGroupEntrySize = 16;
constexpr size_t kBlockHead = 12;

void AppendRecords(std::string& body, const std::vector<WalkItem>& items) {
  for (const WalkItem& item : items) body += EncodeQuoteRecord(item);
}

}  // namespace

uint32_t Clamp32(uint64_t v) {
  return (uint32_t)std::min<uint64_t>(v, std::numeric_limits<uint32_t>::max());
}

std::string EncodeQuoteRecord(const WalkItem& item) {
  std::string r(kQuoteRecordSize, '\0');
  char* p = r.data();
  WriteU16(p + 0, item.market);
  WriteU32(p + 2, (uint32_t)item.code);
  WriteU32(p + 6, item.open);
  WriteU32(p + 10, item.high);
  WriteU32(p + 14, item.low);
  WriteU32(p + 18, item.price);
  WriteU32(p + 22, Clamp32(item.volume));
  WriteU32(p + 26, item.lastDeal);
  WriteU32(p + 30, RecordAmount(item.amount));
  WriteU32(p + 34, item.ask);
  WriteU32(p + 38, item.bid);
  WriteU32(p + 42, item.askVolume);
  WriteU32(p + 46, item.bidVolume);
  WriteU32(p + 50, (uint32_t)item.orderRatio);
  return r;
}

std::string BuildQuoteList(uint16_t type, uint16_t tag, const std::vector<WalkItem>& items,
                           uint16_t total) {
  // The count field is u16, so at most 0xFFFF records go out, and the count written always equals
  // the records appended.
  const size_t count = std::min<size_t>(items.size(), 0xFFFF);
  std::string body(kListHead, '\0');
  WriteU16(&body[0], type);
  WriteU16(&body[2], tag);
  WriteU16(&body[4], (uint16_t)count);
  WriteU16(&body[6], total);
  AppendRecords(body, std::vector<WalkItem>(items.begin(), items.begin() + (std::ptrdiff_t)count));
  return body;
}

std::string BuildSingleQuote(uint16_t tag, const WalkItem& item) {
  constexpr size_t kLevels = 61;
  std::string body(kSingleQuoteSize, '\0');
  char* p = body.data();
  WriteU16(p + 0, kSingleQuoteType);
  WriteU16(p + 2, tag);
  WriteU16(p + 4, item.market);
  WriteU32(p + 6, (uint32_t)item.code);
  WriteU32(p + 20, item.high);
  WriteU32(p + 24, item.low);
  WriteU32(p + 28, item.price);
  // BookLevels fills all ten slots in display order; a level the book lacks comes back zero.
  BookLevel levels[10];
  BookLevels(item, levels);
  for (int i = 0; i < 10; ++i) {
    // Each level takes 8 bytes, price then volume: 61 + 10 * 8 = 141, so the last level ends
    // exactly at kSingleQuoteSize.
    WriteU32(p + kLevels + 8 * i, levels[i].price);
    WriteU32(p + kLevels + 8 * i + 4, levels[i].volume);
  }
  return body;
}

std::string BuildGroupedPush(uint16_t tag, const std::vector<WalkItem>& items) {
  // One entry per market of the records: market id and how many it has.
  std::map<uint16_t, uint16_t> markets;
  for (const WalkItem& item : items) ++markets[item.market];
  // The entry count is a single byte at offset 4, so at most 255 markets get entries; the record
  // count is capped separately.
  const size_t entries = std::min<size_t>(markets.size(), 0xFF);
  const size_t count = std::min<size_t>(items.size(), 0xFFFF);
  // For example, two markets give 15 + 32 + 12 = 59 bytes before the records.
  std::string body(kGroupEntries + kGroupEntrySize * entries + kBlockHead, '\0');
  WriteU16(&body[0], kGroupedPushType);
  WriteU16(&body[2], tag);
  body[4] = (char)entries;
  // Both loop conditions leave at at kGroupEntries + 16 * entries, the start of the record block,
  // whose count sits 4 bytes in.
  size_t at = kGroupEntries;
  for (auto it = markets.begin();
       it != markets.end() && at < kGroupEntries + kGroupEntrySize * entries;
       ++it, at += kGroupEntrySize) {
    WriteU16(&body[at], it->first);
    WriteU16(&body[at + 2], it->second);
  }
  WriteU16(&body[at + 4], (uint16_t)count);
  AppendRecords(body, std::vector<WalkItem>(items.begin(), items.begin() + (std::ptrdiff_t)count));
  return body;
}

}  // namespace sim
