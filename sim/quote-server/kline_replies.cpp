// Seeded K-line history and its replies.
#include "sim/quote-server/kline_replies.h"

#include <algorithm>
#include <chrono>
#include <memory>

#include "link/quote_protocol.h"
#include "sim/market/market_calendar.h"
#include "sim/quote-server/info_items.h"
#include "sim/quote-server/minute_bars.h"
#include "sim/quote-server/quote_server.h"

namespace sim {

namespace {

using quotelink::ReadU16;
using quotelink::ReadU32;
using quotelink::WriteU16;
using quotelink::WriteU32;

namespace chr = std::chrono;

// Turns a yyyymmdd date into a calendar day for the week arithmetic in Bars, for example 20260105
// gives year 2026, month 1, day 5.
chr::sys_days DayOf(uint32_t date) {
  return chr::sys_days{chr::year{int(date / 10000)} / chr::month{date / 100 % 100} /
                       chr::day{date % 100}};
}

// Grows the reply with zero bytes until the field fits, so fields may be written past the current
// end and any skipped bytes stay zero. A width of 2 writes 16 bits, and any other width writes 32.
void Put(std::string& b, size_t at, uint32_t v, int width) {
  if (b.size() < at + width) b.resize(at + width, '\0');
  if (width == 2) WriteU16(&b[at], uint16_t(v));
  else WriteU32(&b[at], v);
}

// Every reply carries the tag of the request it answers (requests are
// checked for their 12-byte head before this is read).
uint16_t RequestTag(const std::string& request) { return ReadU16(request.data() + 4); }

// The points of the time-share day (242) of a past day's 240 minutes:
// 11:30 and 15:00 begin no minute of trading and stand at the close
// before them, as they do in the walk's day.
std::vector<SimBar> TracePoints(const std::vector<SimBar>& minutes) {
  std::vector<SimBar> points;
  // The count of the morning's minutes. The first afternoon minute sits at this position, and the
  // standing 11:30 point goes in before it.
  const size_t morning = size_t(kMorningClose - kMorningOpen);
  auto standing = [](const SimBar& before, int minuteOfDay) {
    SimBar b;
    // The standing point keeps the day of the bar before it, moves to the given minute of the day,
    // and takes that bar's close for all four prices.
    b.date = MinuteBarDate(before.date / 10000, minuteOfDay);
    b.open = b.high = b.low = b.close = before.close;
    return b;
  };
  for (size_t i = 0; i < minutes.size(); ++i) {
    // With fewer minutes than the morning holds, this never fires and no 11:30 point is added. An
    // empty input gives no points at all.
    if (i == morning) points.push_back(standing(minutes[i - 1], kMorningClose));
    points.push_back(minutes[i]);
  }
  // Only a full day gets the 15:00 point, so a past day's 240 minutes become 242 points.
  if (minutes.size() == size_t(kDayMinutes))
    points.push_back(standing(minutes.back(), kAfternoonClose));
  return points;
}

}  // namespace

// tradeDate_ is declared before indexPasts_, so it is already checked when the pasts are given it.
// A date outside the range falls back to one fixed day.
KLineReplies::KLineReplies(const MarketWalk& walk, uint32_t tradeDate)
    : walk_(walk),
      tradeDate_(tradeDate >= 19700101 && tradeDate <= 29991231 ? tradeDate : 20260105),
      indexPasts_(walk, int32_t(tradeDate_)) {}

void KLineReplies::BuildIndexPastsInBackground() { indexPasts_.BuildAllInBackground(); }

bool KLineReplies::IsIndex(const WalkItem& item) const {
  // Only the yes or no of IndexOf is used here; neither of its outputs is asked for.
  return walk_.IndexOf(item.code, nullptr, nullptr);
}

std::vector<SimBar> KLineReplies::PastDaysOf(const WalkItem& item) const {
  // A good's days are made anew on each call from its code, previous close and the trade date. An
  // index's days are copied from its kept past, and a code with no past gets none.
  if (!IsIndex(item)) return PastDays(item.code, item.preClose, int32_t(tradeDate_), kHistoryDays);
  const std::shared_ptr<const IndexPast> past = indexPasts_.Of(item.code);
  return past ? past->days : std::vector<SimBar>{};
}

std::vector<SimBar> KLineReplies::Daily(const WalkItem& item) const {
  std::vector<SimBar> bars = PastDaysOf(item);
  // Today: the moving market's figures.
  SimBar today;
  today.date = tradeDate_;
  // A price of zero means no deal yet, and the bar falls back step by step. For example, with
  // preClose 1000 and no deals, close, open, high and low are all 1000.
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

std::vector<SimBar> KLineReplies::Today(const WalkItem& item) const {
  std::vector<WalkMinute> minutes;
  // If the walk has no minutes for the code, there are no bars.
  if (!walk_.Minutes(item.code, nullptr, &minutes)) return {};
  // One minute per point of the day, dated by the minute its deals were
  // made in, as the walk keeps them.
  std::vector<SimBar> out(minutes.size());
  // Carries the last close forward. Leading minutes with no deal therefore stand at the previous
  // close.
  uint32_t price = item.preClose;
  for (size_t i = 0; i < minutes.size(); ++i) {
    const WalkMinute& m = minutes[i];
    SimBar& b = out[i];
    b.date = MinuteBarDate(tradeDate_, MinuteOfDay(int(i)));
    // A minute in which the item neither dealt nor (an index, whose
    // members' money may make no unit of it) moved stands at the price
    // before it.
    if (m.open == 0) {
      b.open = b.high = b.low = b.close = price;
      continue;
    }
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
  // A past good's minutes are made from that day's bar. A date outside the history matches no bar
  // and gets none.
  if (date == tradeDate_) return Today(item);
  if (IsIndex(item)) return indexPasts_.MinutesOn(item.code, date);
  const std::vector<SimBar> days = PastDaysOf(item);
  auto it = std::find_if(days.begin(), days.end(), [&](const SimBar& b) { return b.date == date; });
  return it == days.end() ? std::vector<SimBar>{} : PastMinutes(item.code, *it);
}

std::vector<SimBar> KLineReplies::MinuteStretch(const WalkItem& item, int period, size_t held,
                                                size_t wanted) const {
  // The period must divide the day evenly, so a day's bars never cross into the next day.
  if (period <= 0 || kDayMinutes % period != 0) return {};
  // An index's past days and five-minute bars are kept; a good's days are
  // made at once and the minutes of those the stretch reaches.
  const std::shared_ptr<const IndexPast> kept = IsIndex(item) ? indexPasts_.Of(item.code) : nullptr;
  const std::vector<SimBar> days = kept ? std::vector<SimBar>{} : PastDaysOf(item);
  // Refers either to the kept days, which stay alive through kept, or to the local copy. Nothing
  // is copied for an index.
  const std::vector<SimBar>& past = kept ? kept->days : days;
  const std::vector<SimBar> today = FoldMinutes(Today(item), tradeDate_, period);
  const size_t perDay = size_t(kDayMinutes / period);
  const size_t pastBars = past.size() * perDay;
  const size_t total = pastBars + today.size();
  // Bars are numbered as one run: each past day has perDay bars, then come today's. For example,
  // with period 60 (4 a day), 750 days and 2 bars today, total is 3002. With held 10 and wanted 5,
  // end is 2992 and begin is 2987.
  const size_t end = total - std::min(held, total);
  const size_t begin = end > wanted ? end - wanted : 0;
  std::vector<SimBar> out;
  out.reserve(end - begin);
  for (size_t at = begin; at < end;) {
    // Once the stretch reaches today, the rest is copied in one piece and the loop ends.
    if (at >= pastBars) {
      out.insert(out.end(), today.begin() + std::ptrdiff_t(at - pastBars),
                 today.begin() + std::ptrdiff_t(end - pastBars));
      break;
    }
    const size_t day = at / perDay;
    // Only the days the stretch reaches are made. Each is folded whole, then cut: in the example
    // above, day 746 gives its bar 3 and day 747 gives bars 0 to 3.
    const std::vector<SimBar> bars = FoldMinutes(
        kept ? kept->FivesOf(day) : PastMinutes(item.code, past[day]), past[day].date, period);
    const size_t from = at - day * perDay, to = std::min(perDay, end - day * perDay);
    out.insert(out.end(), bars.begin() + std::ptrdiff_t(from), bars.begin() + std::ptrdiff_t(to));
    at = day * perDay + to;
  }
  return out;
}

std::vector<SimBar> KLineReplies::Bars(const WalkItem& item, int period) const {
  if (period == 5 || period == 15 || period == 30 || period == 60)
    return MinuteStretch(item, period, 0, SIZE_MAX);
  // 61 is daily, 62 weekly and 63 monthly. Any other period gets no bars.
  if (period != 61 && period != 62 && period != 63) return {};
  const std::vector<SimBar> daily = Daily(item);
  if (period == 61) return daily;
  std::vector<SimBar> out;
  // Folding keeps the first day's open and takes the last day's date and close. The volume sum
  // stops at the 32-bit limit.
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
  // The code is 4 bytes at offset 14, and the first item found is used.
  const std::vector<WalkItem> items = walk_.Find({int32_t(ReadU32(request.data() + 14))});
  if (items.empty()) return false;
  *out = items[0];
  return true;
}

std::string KLineReplies::History(const std::string& request) const {
  WalkItem item;
  if (request.size() < 30 || !FindItem(request, &item)) return {};
  const uint16_t type = ReadU16(request.data());
  // The request type is 0x0500 or 0x0600 plus the period, so the low byte holds the period. For
  // example, 0x053D gives 61.
  const int period = type & 0xFF;
  // As many as asked, up to the start of the history (which the count
  // field holds whole).
  const size_t wanted = std::min<size_t>(ReadU32(request.data() + 26), kMaxReplyBars);
  const bool minutes = period == 5 || period == 15 || period == 30 || period == 60;
  // A minute period's stretch is made alone: the days before it are not.
  const std::vector<SimBar> bars =
      minutes ? MinuteStretch(item, period, ReadU32(request.data() + 20), wanted)
              : Bars(item, period);
  // MinuteStretch has already dropped the held bars and kept at most the wanted ones, so only day
  // periods are cut here.
  const size_t held = minutes ? 0 : std::min<size_t>(ReadU32(request.data() + 20), bars.size());
  const size_t end = bars.size() - held;
  const size_t begin = end > wanted ? end - wanted : 0;  // fewer at the start of history
  std::string b;
  Put(b, 0, type, 2);
  Put(b, 2, RequestTag(request), 2);
  // Byte 4 holds 1 when any bar follows and 0 when none does.
  Put(b, 4, end > begin ? 1 : 0, 2);
  Put(b, 10, item.market, 2);
  Put(b, 12, uint32_t(item.code), 4);
  Put(b, 16, uint32_t(end - begin), 2);
  // Sized ahead for a 22-byte head and 28-byte records of date, open, high, low, close, volume and
  // amount, so Put never grows the reply in the loop.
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
  // The date is read as 4 bytes at offset 20, which is why at least 24 bytes are needed.
  const uint32_t date = ReadU32(request.data() + 20);
  const std::vector<SimBar> daily = Daily(item);
  auto it =
      std::find_if(daily.begin(), daily.end(), [&](const SimBar& b) { return b.date == date; });
  // The close of the bar before the asked day. The history's first day, or a date not found, uses
  // the item's previous close.
  const uint32_t preClose =
      it != daily.end() && it != daily.begin() ? (it - 1)->close : item.preClose;
  const std::vector<SimBar> minutes =
      date == tradeDate_ ? Minutes(item, date) : TracePoints(Minutes(item, date));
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
    // The average is the running volume-weighted close. Before any volume it is the minute's
    // close.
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
  const std::vector<InfoItem> entries = InfoItemsOf(item.market, DayClock(tradeDate_));
  std::string b;
  Put(b, 0, 0x1E00, 2);
  Put(b, 2, RequestTag(request), 2);
  Put(b, 10, uint32_t(entries.size()), 4);
  b.resize(18, '\0');
  for (const InfoItem& e : entries) {
    // Cut to 255 bytes so the length fits the single byte at record offset 4. Each record is a
    // 4-byte date, the length byte, four zero bytes, then the title.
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
  // Every handler holds the shared replies, so they live as long as any registered handler does.
  auto replies = std::make_shared<KLineReplies>(server.Market(), tradeDate);
  auto answer = [replies](std::string (KLineReplies::*fn)(const std::string&) const) {
    return [replies, fn](QuoteSession& session, const ReceivedRequest& request) {
      const std::string body = ((*replies).*fn)(request.body);
      // An empty body, from a short request or an unknown code, gets no reply.
      if (!body.empty()) session.Reply(body);
    };
  };
  // A first history request also brings the item's ex-rights records and
  // information titles, which nothing asks for on its own.
  server.RegisterHandler(0x0500, [replies](QuoteSession& session, const ReceivedRequest& request) {
    // The three replies go out in this order, each only if it is non-empty.
    for (const std::string& body : {replies->History(request.body), replies->ExRights(request.body),
                                    replies->InfoTitles(request.body)})
      if (!body.empty()) session.Reply(body);
  });
  server.RegisterHandler(0x0600, answer(&KLineReplies::History));
  server.RegisterHandler(0x0400, answer(&KLineReplies::DayTrace));
  server.RegisterHandler(0x1300, answer(&KLineReplies::ExRights));
  server.RegisterHandler(0x1E00, answer(&KLineReplies::InfoTitles));
  // The chart's requests are answered apart from the connection's others,
  // in their order.
  for (uint16_t type : {0x0400, 0x0500, 0x0600, 0x1300, 0x1E00}) server.ServeApart(type);
  // Builds every index's past on threads of their own, so that a later index request does not wait
  // for it.
  if (server.Options().buildIndexPastsAtStart) replies->BuildIndexPastsInBackground();
}

}  // namespace sim
