// Seeded K-line history and its replies.
#include "sim/quote-server/kline_replies.h"

#include <algorithm>
#include <chrono>
#include <memory>

#include "link/quote_protocol.h"
#include "sim/market/market_calendar.h"
#include "sim/quote-server/info_items.h"
#include "sim/quote-server/quote_server.h"

namespace sim {

namespace {

using quotelink::ReadU16;
using quotelink::ReadU32;
using quotelink::WriteU16;
using quotelink::WriteU32;

namespace chr = std::chrono;

chr::sys_days DayOf(uint32_t date) {
  return chr::sys_days{chr::year{int(date / 10000)} / chr::month{date / 100 % 100} /
                       chr::day{date % 100}};
}

void Put(std::string& b, size_t at, uint32_t v, int width) {
  if (b.size() < at + width) b.resize(at + width, '\0');
  if (width == 2) WriteU16(&b[at], uint16_t(v));
  else WriteU32(&b[at], v);
}

// Every reply carries the tag of the request it answers (requests are
// checked for their 12-byte head before this is read).
uint16_t RequestTag(const std::string& request) { return ReadU16(request.data() + 4); }

// Minutes traded since 09:30 at a minute of the day, the first afternoon
// minute counted with the one after it (as the program groups bars).
int TradingMinuteOf(int minuteOfDay) {
  if (minuteOfDay <= kMorningClose) return std::max(minuteOfDay - kMorningOpen, 0);
  return (kMorningClose - kMorningOpen) + std::max(1, minuteOfDay - kAfternoonOpen);
}

// The minute of the day a bar of period minutes ends at, its number in
// the day counted from 0.
int EndOfBar(int bar, int period) {
  const int traded = (bar + 1) * period;
  const int morning = kMorningClose - kMorningOpen;
  return traded <= morning ? kMorningOpen + traded : kAfternoonOpen + traded - morning;
}

uint32_t HhMm(int minuteOfDay) { return uint32_t(minuteOfDay / 60 * 100 + minuteOfDay % 60); }

}  // namespace

// An item's past days, oldest first: its own seeded days, or an index's
// made of its members' days, with what its past minutes are made of.
struct ItemPast {
  std::vector<SimBar> days;
  int32_t code = 0;
  bool isIndex = false;
  IndexComposition index;
  std::vector<int32_t> memberCodes;
  std::vector<std::vector<SimBar>> memberDays;  // per member, day for day with days

  // The minutes of the past day of this position.
  std::vector<SimBar> MinutesOf(size_t day) const {
    if (!isIndex) return PastMinutes(code, days[day]);
    std::vector<std::vector<SimBar>> members;
    for (size_t m = 0; m < memberCodes.size(); ++m)
      members.push_back(PastMinutes(memberCodes[m], memberDays[m][day]));
    std::vector<SimBar> out(members.empty() ? 0 : members[0].size());
    const int32_t date = int32_t(memberDays.empty() ? 0 : memberDays[0][day].date);
    const std::vector<uint32_t> units = IndexMinuteUnits(code, uint32_t(date), days[day].volume);
    for (size_t i = 0; i < out.size(); ++i) {
      // The index is known at the minute's ends, where its members' opens
      // and closes are: its high and low are the values it had, not the
      // members' highs and lows, which they reach at different moments.
      SimBar& b = out[i];
      b.date = members[0][i].date;
      b.open = IndexValue(index, date, [&](size_t m) { return members[m][i].open; });
      b.close = IndexValue(index, date, [&](size_t m) { return members[m][i].close; });
      b.high = std::max(b.open, b.close);
      b.low = std::min(b.open, b.close);
      // The minute's units, each at its close.
      b.volume = i < units.size() ? units[i] : 0;
      b.amount = BarAmount(uint64_t(b.volume) * b.close);
    }
    return out;
  }
  // The index's past day of this position: open, high, low and close
  // those of its minutes (the values it had at their ends, the open's
  // among them), volume the units its members' money made (IndexPastDayOf)
  // and amount those units at the closes of the minutes they are shared to.
  SimBar IndexDay(size_t day) const {
    SimBar out;
    if (memberDays.empty()) return out;
    const int32_t date = int32_t(memberDays[0][day].date);
    std::vector<std::vector<uint32_t>> closes;
    for (size_t m = 0; m < memberCodes.size(); ++m)
      closes.push_back(PastMinuteCloses(memberCodes[m], memberDays[m][day]));
    const IndexPastDay past =
        IndexPastDayOf(index, date, [&](size_t m) -> const SimBar& { return memberDays[m][day]; });
    const std::vector<uint32_t> units = IndexMinuteUnits(code, uint32_t(date), past.units);
    out.date = uint32_t(date);
    out.open = past.open;
    out.high = out.low = out.open;
    uint64_t amount = 0;  // thousandths
    for (size_t i = 0; i < closes[0].size(); ++i) {
      out.close = IndexValue(index, date, [&](size_t m) { return closes[m][i]; });
      out.high = std::max(out.high, out.close);
      out.low = std::min(out.low, out.close);
      amount += uint64_t(i < units.size() ? units[i] : 0) * out.close;
    }
    out.volume = past.units;
    out.amount = BarAmount(amount);
    return out;
  }
};

namespace {

// The bars of a period folded from a day's minutes (dated mmddhhmm), each
// dated by its end. With dealt given (today's minutes), a minute that did
// not deal only stands at the price before it: a bar is made of the
// minutes that dealt, and one without any stands at the price before it.
std::vector<SimBar> FoldMinutes(const std::vector<SimBar>& minutes, uint32_t date, int period,
                                const std::vector<uint8_t>* dealt = nullptr) {
  std::vector<SimBar> out;
  int current = -1;
  bool barDealt = false;
  for (size_t i = 0; i < minutes.size(); ++i) {
    const SimBar& m = minutes[i];
    const bool minuteDealt = !dealt || (i < dealt->size() && (*dealt)[i]);
    const int minuteOfDay = int(m.date % 10000 / 100 * 60 + m.date % 100);
    const int bar = (std::max(TradingMinuteOf(minuteOfDay), 1) - 1) / period;
    if (bar != current) {
      current = bar;
      barDealt = minuteDealt;
      out.push_back(m);
      out.back().date = date % 10000 * 10000 + HhMm(EndOfBar(bar, period));
      continue;
    }
    if (!minuteDealt) continue;
    SimBar& into = out.back();
    if (!barDealt) {
      barDealt = true;
      into.open = into.high = into.low = m.open;
    }
    into.high = std::max(into.high, m.high);
    into.low = std::min(into.low, m.low);
    into.close = m.close;
    into.volume = uint32_t(std::min<uint64_t>(uint64_t(into.volume) + m.volume, UINT32_MAX));
    into.amount = AddBarAmounts(into.amount, m.amount);
  }
  return out;
}

}  // namespace

KLineReplies::KLineReplies(const MarketWalk& walk, uint32_t tradeDate)
    : walk_(walk),
      tradeDate_(tradeDate >= 19700101 && tradeDate <= 29991231 ? tradeDate : 20260105) {}

std::shared_ptr<const ItemPast> KLineReplies::PastOf(const WalkItem& item) const {
  auto past = std::make_shared<ItemPast>();
  past->code = item.code;
  std::vector<WalkItem> members;
  past->isIndex = walk_.IndexOf(item.code, &past->index, &members);
  if (!past->isIndex) {
    past->days = PastDays(item.code, item.preClose, int32_t(tradeDate_), kHistoryDays);
    return past;
  }
  {
    std::lock_guard<std::mutex> lock(indexPastsMutex_);
    auto it = indexPasts_.find(item.code);
    if (it != indexPasts_.end()) return it->second;
  }
  for (const WalkItem& m : members) {
    past->memberCodes.push_back(m.code);
    past->memberDays.push_back(PastDays(m.code, m.preClose, int32_t(tradeDate_), kHistoryDays));
  }
  // The members' days are the same trading days.
  past->days.resize(past->memberDays.empty() ? 0 : size_t(kHistoryDays));
  for (size_t d = 0; d < past->days.size(); ++d) past->days[d] = past->IndexDay(d);
  std::lock_guard<std::mutex> lock(indexPastsMutex_);
  return indexPasts_.emplace(item.code, std::move(past)).first->second;
}

std::vector<SimBar> KLineReplies::Daily(const WalkItem& item) const {
  std::vector<SimBar> bars = PastOf(item)->days;
  // Today: the moving market's figures.
  SimBar today;
  today.date = tradeDate_;
  today.close = item.price ? item.price : item.preClose;
  today.open = item.open ? item.open : today.close;
  today.high = std::max({item.high, today.open, today.close});
  today.low =
      item.low ? std::min({item.low, today.open, today.close}) : std::min(today.open, today.close);
  today.volume = uint32_t(item.volume);
  today.amount = BarAmount(item.amount);
  bars.push_back(today);
  return bars;
}

std::vector<SimBar> KLineReplies::Today(const WalkItem& item, std::vector<uint8_t>* dealt) const {
  std::vector<WalkMinute> minutes;
  if (!walk_.Minutes(item.code, nullptr, &minutes)) return {};
  std::vector<SimBar> out(minutes.size());
  if (dealt) dealt->assign(minutes.size(), 0);
  uint32_t price = item.preClose;
  for (size_t i = 0; i < minutes.size(); ++i) {
    const WalkMinute& m = minutes[i];
    SimBar& b = out[i];
    b.date = (tradeDate_ % 10000) * 10000 + HhMm(MinuteOfDay(int(i)));
    // A minute without deals stands at the price before it.
    if (m.open == 0) {
      b.open = b.high = b.low = b.close = price;
      continue;
    }
    if (dealt) (*dealt)[i] = 1;
    b.open = m.open;
    b.high = m.high;
    b.low = m.low;
    b.close = price = m.close;
    b.volume = uint32_t(std::min<uint64_t>(m.volume, UINT32_MAX));
    b.amount = BarAmount(m.amount);
  }
  return out;
}

std::vector<SimBar> KLineReplies::Minutes(const WalkItem& item, uint32_t date) const {
  if (date == tradeDate_) return Today(item);
  const std::shared_ptr<const ItemPast> past = PastOf(item);
  auto it = std::find_if(past->days.begin(), past->days.end(),
                         [&](const SimBar& b) { return b.date == date; });
  return it == past->days.end() ? std::vector<SimBar>{}
                                : past->MinutesOf(size_t(it - past->days.begin()));
}

std::vector<SimBar> KLineReplies::MinuteStretch(const WalkItem& item, int period, size_t held,
                                                size_t wanted) const {
  if (period <= 0 || 240 % period != 0) return {};
  const std::shared_ptr<const ItemPast> pastOf = PastOf(item);
  const ItemPast& past = *pastOf;
  std::vector<uint8_t> dealt;
  const std::vector<SimBar> minutes = Today(item, &dealt);
  const std::vector<SimBar> today = FoldMinutes(minutes, tradeDate_, period, &dealt);
  const size_t perDay = size_t(240 / period);
  const size_t pastBars = past.days.size() * perDay;
  const size_t total = pastBars + today.size();
  const size_t end = total - std::min(held, total);
  const size_t begin = end > wanted ? end - wanted : 0;
  std::vector<SimBar> out;
  out.reserve(end - begin);
  for (size_t at = begin; at < end;) {
    if (at >= pastBars) {
      out.insert(out.end(), today.begin() + std::ptrdiff_t(at - pastBars),
                 today.begin() + std::ptrdiff_t(end - pastBars));
      break;
    }
    const size_t day = at / perDay;
    const std::vector<SimBar> bars = FoldMinutes(past.MinutesOf(day), past.days[day].date, period);
    const size_t from = at - day * perDay, to = std::min(perDay, end - day * perDay);
    out.insert(out.end(), bars.begin() + std::ptrdiff_t(from), bars.begin() + std::ptrdiff_t(to));
    at = day * perDay + to;
  }
  return out;
}

std::vector<SimBar> KLineReplies::Bars(const WalkItem& item, int period) const {
  if (period == 5 || period == 15 || period == 30 || period == 60)
    return MinuteStretch(item, period, 0, SIZE_MAX);
  if (period != 61 && period != 62 && period != 63) return {};
  const std::vector<SimBar> daily = Daily(item);
  if (period == 61) return daily;
  std::vector<SimBar> out;
  auto fold = [&](SimBar& into, const SimBar& b) {
    into.high = std::max(into.high, b.high);
    into.low = std::min(into.low, b.low);
    into.close = b.close;
    into.volume = uint32_t(std::min<uint64_t>(uint64_t(into.volume) + b.volume, UINT32_MAX));
    into.amount = AddBarAmounts(into.amount, b.amount);
    into.date = b.date;
  };
  for (const SimBar& b : daily) {
    const bool same =
        !out.empty() &&
        (period == 63 ? out.back().date / 100 == b.date / 100
                      : chr::sys_days{DayOf(b.date)} - DayOf(out.back().date) < chr::days{7} &&
                            chr::weekday{DayOf(b.date)}.c_encoding() >
                                chr::weekday{DayOf(out.back().date)}.c_encoding());
    if (same) fold(out.back(), b);
    else out.push_back(b);
  }
  return out;
}

bool KLineReplies::FindItem(const std::string& request, WalkItem* out) const {
  if (request.size() < 18) return false;
  const std::vector<WalkItem> items = walk_.Find({int32_t(ReadU32(request.data() + 14))});
  if (items.empty()) return false;
  *out = items[0];
  return true;
}

std::string KLineReplies::History(const std::string& request) const {
  WalkItem item;
  if (request.size() < 30 || !FindItem(request, &item)) return {};
  const uint16_t type = ReadU16(request.data());
  const int period = type & 0xFF;
  const size_t wanted = std::min<size_t>(ReadU32(request.data() + 26), 8000);
  const bool minutes = period == 5 || period == 15 || period == 30 || period == 60;
  // A minute period's stretch is made alone: the days before it are not.
  const std::vector<SimBar> bars =
      minutes ? MinuteStretch(item, period, ReadU32(request.data() + 20), wanted)
              : Bars(item, period);
  const size_t held = minutes ? 0 : std::min<size_t>(ReadU32(request.data() + 20), bars.size());
  const size_t end = bars.size() - held;
  const size_t begin = end > wanted ? end - wanted : 0;  // fewer at the start of history
  std::string b;
  Put(b, 0, type, 2);
  Put(b, 2, RequestTag(request), 2);
  Put(b, 4, end > begin ? 1 : 0, 2);
  Put(b, 10, item.market, 2);
  Put(b, 12, uint32_t(item.code), 4);
  Put(b, 16, uint32_t(end - begin), 2);
  b.resize(22 + 28 * (end - begin), '\0');
  for (size_t i = begin; i < end; ++i) {
    const size_t at = 22 + 28 * (i - begin);
    const SimBar& r = bars[i];
    Put(b, at, r.date, 4);
    Put(b, at + 4, r.open, 4);
    Put(b, at + 8, r.high, 4);
    Put(b, at + 12, r.low, 4);
    Put(b, at + 16, r.close, 4);
    Put(b, at + 20, r.volume, 4);
    Put(b, at + 24, uint32_t(r.amount), 4);
  }
  return b;
}

std::string KLineReplies::DayTrace(const std::string& request) const {
  WalkItem item;
  if (request.size() < 24 || !FindItem(request, &item)) return {};
  const uint32_t date = ReadU32(request.data() + 20);
  const std::vector<SimBar> daily = Daily(item);
  auto it =
      std::find_if(daily.begin(), daily.end(), [&](const SimBar& b) { return b.date == date; });
  const uint32_t preClose =
      it != daily.end() && it != daily.begin() ? (it - 1)->close : item.preClose;
  const std::vector<SimBar> minutes = Minutes(item, date);
  std::string b;
  Put(b, 0, 0x0400, 2);
  Put(b, 2, RequestTag(request), 2);
  Put(b, 4, date, 4);
  Put(b, 8, preClose, 4);
  Put(b, 12, uint32_t(minutes.size()), 2);
  b.resize(18 + 12 * minutes.size(), '\0');
  uint64_t volume = 0, money = 0;
  for (size_t i = 0; i < minutes.size(); ++i) {
    volume += minutes[i].volume;
    money += uint64_t(minutes[i].volume) * minutes[i].close;
    Put(b, 18 + 12 * i, minutes[i].close, 4);
    Put(b, 22 + 12 * i, minutes[i].volume, 4);
    Put(b, 26 + 12 * i, volume ? AveragePrice(money, volume) : minutes[i].close, 4);
  }
  return b;
}

std::string KLineReplies::ExRights(const std::string& request) const {
  WalkItem item;
  if (!FindItem(request, &item)) return {};
  // The events the history applies: 16-byte records of date, dividend,
  // shares, rights price, flag.
  const std::vector<ExRightsEvent> events = walk_.IndexOf(item.code, nullptr, nullptr)
                                                ? std::vector<ExRightsEvent>{}
                                                : DemoExRights(int32_t(tradeDate_));
  std::string b;
  Put(b, 0, 0x1300, 2);
  Put(b, 2, RequestTag(request), 2);
  Put(b, 4, uint32_t(events.size()), 2);
  b.resize(10 + 16 * events.size(), '\0');
  for (size_t i = 0; i < events.size(); ++i) {
    const size_t at = 10 + 16 * i;
    Put(b, at, uint32_t(events[i].date), 4);
    Put(b, at + 4, uint16_t(events[i].dividend), 2);
    Put(b, at + 6, events[i].shares, 2);
    Put(b, at + 8, uint32_t(events[i].rightsPrice), 4);
    Put(b, at + 12, uint32_t(events[i].flag), 4);
  }
  return b;
}

std::string KLineReplies::InfoTitles(const std::string& request) const {
  WalkItem item;
  if (!FindItem(request, &item)) return {};
  // The entries the information window shows, so each mark opens its text.
  const std::vector<InfoItem> entries = InfoItemsOf(item.market, item.code, DayClock(tradeDate_));
  std::string b;
  Put(b, 0, 0x1E00, 2);
  Put(b, 2, RequestTag(request), 2);
  Put(b, 10, uint32_t(entries.size()), 4);
  b.resize(18, '\0');
  for (const InfoItem& e : entries) {
    const std::string text = e.title.substr(0, 255);
    const size_t at = b.size();
    Put(b, at, uint32_t(e.date), 4);
    b.resize(at + 9, '\0');
    b[at + 4] = char(text.size());
    b += text;
  }
  return b;
}

void RegisterKLineReplies(QuoteServer& server, uint32_t tradeDate) {
  auto replies = std::make_shared<KLineReplies>(server.Market(), tradeDate);
  auto answer = [replies](std::string (KLineReplies::*fn)(const std::string&) const) {
    return [replies, fn](QuoteSession& session, const ReceivedRequest& request) {
      const std::string body = ((*replies).*fn)(request.body);
      if (!body.empty()) session.Reply(body);
    };
  };
  // A first history request also brings the item's ex-rights records and
  // information titles, which nothing asks for on its own.
  server.RegisterHandler(0x0500, [replies](QuoteSession& session, const ReceivedRequest& request) {
    for (const std::string& body : {replies->History(request.body), replies->ExRights(request.body),
                                    replies->InfoTitles(request.body)})
      if (!body.empty()) session.Reply(body);
  });
  server.RegisterHandler(0x0600, answer(&KLineReplies::History));
  server.RegisterHandler(0x0400, answer(&KLineReplies::DayTrace));
  server.RegisterHandler(0x1300, answer(&KLineReplies::ExRights));
  server.RegisterHandler(0x1E00, answer(&KLineReplies::InfoTitles));
}

}  // namespace sim
