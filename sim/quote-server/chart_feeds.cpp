// Answering and pushing the chart view's data.
#include "sim/quote-server/chart_feeds.h"

#include <algorithm>

#include "link/quote_protocol.h"
#include "sim/quote-server/chart_replies.h"
#include "sim/quote-server/quote_replies.h"

namespace sim {

using quotelink::ReadU16;
using quotelink::ReadU32;

namespace {
// Requests: 12-byte head (type, market, tag, count), then 6-byte items.
constexpr size_t kHead = 12;
constexpr size_t kItem = 6;
}  // namespace

bool ChartFeeds::Serves(uint16_t type) {
  switch (type & 0xFF00) {
    case kDealListType:
    case kMinuteTraceType:
    case kTraceListType:
    case kBigOrderType:
    case kInfoType: return true;
    default: return false;
  }
}

std::vector<WalkBigDeal> ChartFeeds::RecentBigDeals(uint16_t market, uint32_t threshold) const {
  std::vector<WalkBigDeal> deals = walk_.BigDeals(market, threshold, 0);
  if (deals.size() > kRecentBigOrders) deals.erase(deals.begin(), deals.end() - kRecentBigOrders);
  return deals;
}

void ChartFeeds::Show(Feed& feed, const WalkItem& item) {
  // The reply just sent holds the day so far: the pushes go on from there.
  feed.sent[item.code] = {item.volume, item.price};
  if (std::find(feed.shown.begin(), feed.shown.end(), item.code) != feed.shown.end()) return;
  if (feed.shown.size() >= kMaxShown) {
    feed.sent.erase(feed.shown.front());
    feed.shown.erase(feed.shown.begin());
  }
  feed.shown.push_back(item.code);
}

std::vector<std::string> ChartFeeds::Answer(int connection, const std::string& request) {
  if (request.size() < kHead + kItem) return {};
  const char* p = request.data();
  const uint16_t type = ReadU16(p) & 0xFF00;
  const uint16_t tag = ReadU16(p + 4);
  const uint16_t market = ReadU16(p + kHead);
  const uint32_t word = ReadU32(p + kHead + 2);
  std::lock_guard<std::mutex> lock(mutex_);
  Feed& feed = feeds_[connection];
  if (type == kBigOrderType) {
    feed.bigMarket = market;
    feed.threshold = word;
    const std::vector<WalkBigDeal> deals = RecentBigDeals(market, word);
    feed.bigSeen = deals.empty() ? 0 : deals.back().serial;
    if (deals.empty()) return {};  // a count of 0 is not a list
    return {BuildBigOrders(kBigOrderType, tag, deals)};
  }
  if (type == kTraceListType) {
    // Each traced item's day so far, so a chart that starts tracing late
    // still shows the morning; the pushes then keep it going.
    std::vector<std::string> replies;
    const size_t count = std::min<size_t>(ReadU16(p + 6), (request.size() - kHead) / kItem);
    for (size_t i = 0; i < count; ++i) {
      const int32_t code = (int32_t)ReadU32(p + kHead + kItem * i + 2);
      WalkItem item;
      std::vector<WalkDeal> deals;
      if (!walk_.Day(code, &item, &deals)) continue;
      Show(feed, item);
      std::string body = BuildMinuteTrace(tag, item, deals, walk_.ClockMinute());
      quotelink::WriteU16(body.data(), kTraceListType);
      replies.push_back(std::move(body));
    }
    return replies;
  }
  WalkItem item;
  std::vector<WalkDeal> deals;
  if (!walk_.Day((int32_t)word, &item, &deals)) return {};
  switch (type) {
    case kDealListType: return {BuildDealList(tag, deals)};
    case kMinuteTraceType:
      Show(feed, item);
      return {BuildMinuteTrace(tag, item, deals, walk_.ClockMinute())};
    case kInfoType: {
      // The second item of the request carries the date.
      const uint32_t date = platform::RecordsFit(request.size(), kHead, 2, kItem)
                                ? ReadU32(p + kHead + kItem + 2)
                                : 0;
      return {BuildInfoText(tag, item, date)};
    }
    default: return {};
  }
}

std::vector<std::pair<int, std::string>> ChartFeeds::Pushes() {
  std::vector<std::pair<int, std::string>> out;
  const uint16_t minute = walk_.ClockMinute();
  std::lock_guard<std::mutex> lock(mutex_);
  for (auto& [connection, feed] : feeds_) {
    if (!feed.shown.empty()) {
      std::vector<WalkItem> items;
      for (int32_t code : feed.shown) {
        WalkItem item;
        if (!walk_.Day(code, &item, nullptr)) continue;
        // Only an item that dealt or moved since its last record: a record
        // stamped in a new bar opens the bar at its price. Its last-deal
        // volume is what the client has not seen.
        Feed::Sent& sent = feed.sent[code];
        if (item.volume <= sent.volume && item.price == sent.price) continue;
        item.lastDeal = Clamp32(item.volume - std::min(sent.volume, item.volume));
        sent = {item.volume, item.price};
        items.push_back(item);
      }
      if (!items.empty()) out.emplace_back(connection, BuildPushTicks(items, minute));
    }
    if (feed.bigMarket != 0) {
      // A new big deal: the recent list again, the new one on top (the
      // list shown is the last packet's).
      const std::vector<WalkBigDeal> deals = RecentBigDeals(feed.bigMarket, feed.threshold);
      if (!deals.empty() && deals.back().serial > feed.bigSeen) {
        feed.bigSeen = deals.back().serial;
        out.emplace_back(connection, BuildBigOrders(kBigOrderAddType, 0, deals));
      }
    }
  }
  return out;
}

void ChartFeeds::Forget(int connection) {
  std::lock_guard<std::mutex> lock(mutex_);
  feeds_.erase(connection);
}

}  // namespace sim
