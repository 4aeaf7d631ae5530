// The K-line page of the analysis object while older bars are on their
// way: the user goes to another page or another item and comes back. The
// line the page shows then (day lines after another page, the same line
// after another item) asks its own first bars; the late reply for the
// older bars is dropped, and so is the other item's, and the line's own
// reply is taken.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "charts/kline_history_server.h"
#include "platform/virtual_keys.h"
#include "sharecode/mythread.h"
#include "zeb/views/stock/analysis_obj.h"

namespace views_test {
namespace {

using namespace std::chrono;
using charts_test::HistoryServer;
using charts_test::kCode;
using charts_test::kMarket;

constexpr int32_t kOtherCode = kCode + 1;

class KLinePageReplies : public charts_test::ChartsTest {
 protected:
  KLinePageReplies() {
    CMyThread::SetTraceSink([](const std::string&) {});
    LoadMarket({{kMarket,
                 {tables_test::Item(kCode, "item", 10000),
                  tables_test::Item(kOtherCode, "other", 10000)}}});
    const SCodeInfo own{kMarket, kCode}, other{kMarket, kOtherCode};
    items[0] = store.FindStock(&own);
    items[1] = store.FindStock(&other);
    page = std::make_unique<CAnalisysObj>(&store);
    page->SetRect(0, 0, 1000, 600);
  }
  ~KLinePageReplies() override { CMyThread::SetTraceSink({}); }

  CHisTechObj& Chart() { return page->HisTech(); }
  int Feed(const std::string& body) { return page->OnData(body.data(), int(body.size())); }
  // The server's reply to the chart's last request, for the item of code.
  std::string Answer(int period, int32_t code = kCode) const {
    const HistoryServer server(period, kFirst, kLast);
    const tables_test::RequestRecorder::Request& asked = frame.requests.back();
    const auto [from, to] = server.Answer(asked.bytes);
    return charts_test::HistoryBody(uint16_t((asked.type & 0xFF00) + period),
                                    server.Records(from, to), kMarket, code);
  }
  // The chart holds the server's newest bars of the period, as many as its
  // first request asked.
  void ExpectFirstBars(int period) {
    const HistoryServer server(period, kFirst, kLast);
    const std::vector<SHistoryUnit>& raw = Chart().Raw();
    ASSERT_FALSE(raw.empty());
    const int from = server.Count() - int(raw.size());
    for (size_t i = 0; i < raw.size(); ++i)
      ASSERT_EQ(uint32_t(raw[i].nDate), server.Bar(from + int(i)).word) << i;
  }

  static constexpr sys_days kLast = sys_days{year{2026} / May / 29};
  static constexpr sys_days kFirst = kLast - days{900};
  SStockInfo* items[2] = {};
  std::unique_ptr<CAnalisysObj> page;
};

TEST_F(KLinePageReplies, TheDayLineShownOnReturnTakesOnlyItsOwnReply) {
  enum class Away { kTimeShare, kDeals, kOtherItem };
  const struct {
    const char* what;
    int period;  // the line whose older bars are on their way
    Away away;
  } cases[] = {
      {"60 minutes, the time-share page and back", kPeriod60, Away::kTimeShare},
      {"60 minutes, the deal details and back", kPeriod60, Away::kDeals},
      {"day lines, another item and back", kPeriodDay, Away::kOtherItem},
      {"15 minutes, another item and back", kPeriod15, Away::kOtherItem},
  };
  for (const auto& c : cases)
    [&] {
      SCOPED_TRACE(c.what);
      page = std::make_unique<CAnalisysObj>(&store);
      page->SetRect(0, 0, 1000, 600);
      page->SetStock(items[0]);
      page->SetKind(1);
      ASSERT_EQ(Feed(Answer(kPeriodDay)), 1);
      if (c.period != kPeriodDay) {
        for (UINT id = kline_cmd::kFirstPeriod; id <= kline_cmd::kLastPeriod; ++id)
          if (PeriodOfCommand(id) == c.period) page->OnCommand(id);
        ASSERT_EQ(Feed(Answer(c.period)), 1);
      }
      page->OnKey(VK_HOME);
      page->OnKey(VK_LEFT);
      ASSERT_EQ(frame.requests.back().type, 0x0600 + c.period);
      const std::string late = Answer(c.period);

      switch (c.away) {
        case Away::kTimeShare: page->SetKind(0); break;
        case Away::kDeals: page->SetKind(2); break;
        case Away::kOtherItem: page->SetStock(items[1]); break;
      }
      // Another item keeps the line; another page comes back to day lines.
      const int shown = c.away == Away::kOtherItem ? c.period : kPeriodDay;
      std::string other;
      if (c.away == Away::kOtherItem) {
        other = Answer(shown, kOtherCode);
        page->SetStock(items[0]);
      } else {
        page->SetKind(1);
      }
      ASSERT_EQ(Chart().GetPeriod(), shown);
      ASSERT_EQ(frame.requests.back().type, 0x0500 + shown);
      // A packed field: compared as a copy.
      const int32_t askedCode = frame.requests.back().items.at(0).code;
      ASSERT_EQ(askedCode, kCode);

      Feed(late);
      EXPECT_TRUE(Chart().Raw().empty());
      EXPECT_TRUE(Chart().IsRequestPending());
      if (c.away == Away::kOtherItem) {
        Feed(other);
        EXPECT_TRUE(Chart().Raw().empty());
        EXPECT_TRUE(Chart().IsRequestPending());
      }
      Feed(Answer(shown));
      ExpectFirstBars(shown);
      EXPECT_FALSE(Chart().IsRequestPending());
    }();
}

}  // namespace
}  // namespace views_test
