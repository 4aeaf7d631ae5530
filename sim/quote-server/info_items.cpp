// The simulator's information items (info_items.h).
#include "sim/quote-server/info_items.h"

#include "link/quote_protocol.h"
#include "platform/gbk.h"
#include "sim/market/market_calendar.h"
#include "sim/market/market_indexes.h"

namespace sim {
namespace {

using quotelink::ReadU16;
using quotelink::ReadU32;
using quotelink::WriteU16;

constexpr size_t kTextAt = 12;
constexpr size_t kItemAt = 12, kDateAt = 18;
constexpr int kDaysBack[3] = {23, 9, 2};

// A notice: its title and its two lines (UTF-8 here, GBK where served).
struct Notice {
  const char* title;
  const char* lines[2];
};

// The trading day on or before the local date some days before now: news
// is not dated on a closed day.
int DateBefore(std::time_t now, int days) {
  std::time_t then = now - std::time_t(days) * 86400;
  std::tm local{};
  localtime_r(&then, &local);
  return TradingDayOnOrBefore((local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 +
                              local.tm_mday);
}

}  // namespace

std::time_t DayClock(uint32_t date) {
  if (date < 19700101 || date > 29991231) return std::time(nullptr);
  std::tm local{};
  local.tm_year = int(date / 10000) - 1900;
  local.tm_mon = int(date / 100 % 100) - 1;
  local.tm_mday = int(date % 100);
  local.tm_hour = 12;
  local.tm_isdst = -1;
  return std::mktime(&local);
}

std::vector<InfoItem> InfoItemsOf(uint16_t market, std::time_t now) {
  // The exchange's notices on a good and on an index, oldest first: what
  // it says of its own goods' appraisals, custody and trading, and of its
  // indexes' samples, calculation and moves.
  static const Notice kGoodNotices[3] = {
      {"季度鉴定结果公告",
       {"本藏品本季度抽样鉴定已经完成，品相评级与上期相同。",
        "鉴定报告存放于托管库，持有人可在交易时间内申请查阅。"}},
      {"托管库存变动公告",
       {"本藏品托管库存较上期有所变动，新入库藏品已经验收完毕。",
        "可交易数量以托管库核定的数量为准，请持有人留意。"}},
      {"交易风险提示",
       {"近期本藏品成交较为活跃，价格波动幅度有所加大。", "请投资者理性参与交易，注意控制风险。"}},
  };
  static const Notice kIndexNotices[3] = {
      {"指数样本定期审核公告",
       {"本指数样本藏品的定期审核已经完成，样本构成保持不变。",
        "下一次审核在下季度进行，结果届时另行公告。"}},
      {"指数计算规则说明",
       {"本指数依据样本藏品的成交价格计算，在每个交易时段内连续发布。",
        "样本藏品送转时，指数按规则修正，前后保持可比。"}},
      {"指数行情提示",
       {"近期本指数样本藏品成交活跃，指数波动有所加大。",
        "指数反映样本藏品的整体价格走势，不构成投资建议。"}},
  };
  const Notice* notices = IsIndexMarket(market) ? kIndexNotices : kGoodNotices;
  std::vector<InfoItem> items;
  for (int i = 0; i < 3; ++i) {
    InfoItem item;
    item.date = DateBefore(now, kDaysBack[i]);
    item.title = GBK(notices[i].title);
    item.text = std::string(GBK(notices[i].lines[0])) + "\r\n" + GBK(notices[i].lines[1]);
    items.push_back(std::move(item));
  }
  return items;
}

std::string AnswerInfoRequest(const std::string& request, std::time_t now) {
  if (request.size() < kDateAt + 6) return std::string();
  const uint8_t* p = reinterpret_cast<const uint8_t*>(request.data());
  const uint16_t tag = ReadU16(p + 4);
  const uint16_t market = ReadU16(p + kItemAt);
  const int date = int(ReadU32(p + kDateAt + 2));
  std::string text;
  for (const InfoItem& item : InfoItemsOf(market, now))
    if (item.date == date) text = item.text;
  std::string reply(kTextAt, '\0');
  WriteU16(&reply[0], kInfoTextType);
  WriteU16(&reply[2], tag);
  reply += text;
  reply += '\0';
  return reply;
}

}  // namespace sim
