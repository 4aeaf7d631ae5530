/*
 * Keeps the simulated account: funds and the money held for open buys, holdings, orders, deals,
 * money flows, transfers and subscription numbers, seeded with a few days of history. An order
 * takes one of two paths. With a market, the account holds money or pieces, places the order,
 * applies its immediate fills, and collects later fills through TakeMarketFills under its own
 * reference prefix. Without one, it deals at once at the product's last price, up to kFillLimit
 * pieces. Fill moves money and pieces and books the flows; Release gives back what an order held.
 * Refusals return a code and a GBK message.
 */
#include "trade_sim_account.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "platform/gbk.h"
#include "sim/market/deal_model.h"
#include "sim/market/demo_history.h"
#include "sim/market/demo_market.h"
#include "sim/market/market_book.h"
#include "sim/market/market_calendar.h"
#include "sim/market/market_indexes.h"
#include "trade/core/sha1_digest.h"

namespace {

// A deal fills at most this many at once; the rest of a crossing order
// stays open, partly dealt.
constexpr long kFillLimit = 1000;
// Each fill pays this share of its amount, rounded to cents: a fill of 1000.00 costs 1.00.
constexpr double kCommissionRate = 0.001;
// The seeded purchase: ordered at 10:15:00 (hhmm), of a few pieces of a
// good that trades some 160 a day at about 8.76, so a thin market fills it
// over the minutes after, as they dealt, each fill two seconds into its
// minute.
constexpr uint32_t kSeededOrderMinute = 1015;
constexpr long kSeededPieces = 20;
// However long the simulator runs, its lists stay bounded: past these an
// order or a transfer is refused (each leaves at most three flow records).
constexpr size_t kMaxOrders = 100000;
constexpr size_t kMaxTransfers = 100000;

// Rounds to the nearest cent: 1.234 gives 1.23.
double Cents(double v) { return std::round(v * 100) / 100; }

// A whole positive count of digits only (no sign, no blanks).
bool ParseCount(const std::string& text, long* out) {
  // Nine digits at most keeps the value within a 32-bit long (999999999 fits); "0" or "000" parse
  // as 0 and are refused.
  if (text.empty() || text.size() > 9) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  *out = std::atol(text.c_str());
  return *out > 0;
}

bool ParsePrice(const std::string& text, double* out) {
  if (text.empty()) return false;
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  // The whole text must be a number: "12.5x" is refused, as are "inf", "nan", zero, negatives and
  // anything above 1e9; leading blanks pass, because strtod skips them.
  if (*end != '\0' || !std::isfinite(v) || v <= 0 || v > 1e9) return false;
  *out = v;
  return true;
}

bool InRange(const std::string& date, const std::string& from, const std::string& to) {
  // A plain text comparison; an empty bound leaves that side open.
  return (from.empty() || date >= from) && (to.empty() || date <= to);
}

// Turns the UTF-8 message into GBK, the encoding the replies carry.
SSimResult Refuse(const char* code, const char* utf8) { return {code, platform::Utf8ToGbk(utf8)}; }

}  // namespace

bool IsSimDate(const std::string& s) { return sim::DateOfText(s) != 0; }

std::string SimCost(double cost, long qty) {
  // Decimals: two, and one more for each digit of the quantity, so the
  // cost times the quantity is the amount to well within a cent.
  int decimals = 2;
  // The number of digits in the quantity, whatever its sign; a zero quantity gives two decimals.
  for (long q = qty < 0 ? -qty : qty; q > 0; q /= 10) ++decimals;
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, cost);
  std::string out = text;
  // Trailing zeros beyond the cents say nothing.
  while (out.size() > 3 && out.back() == '0' && out[out.size() - 3] != '.') out.pop_back();
  return out;
}

std::string SimMoney(double v) {
  // Whole cents first: sums of doubles leave crumbs such as -1e-12, which
  // are no money and must not print as "-0.00".
  const long long cents = std::llround(v * 100);
  const unsigned long long whole = cents < 0 ? 0ULL - (unsigned long long)cents : cents;
  char text[64];
  std::snprintf(text, sizeof text, "%s%llu.%02llu", cents < 0 ? "-" : "", whole / 100, whole % 100);
  return text;
}

const std::vector<SSimProduct>& CTradeSimAccount::Products() {
  // Built once, on first use, from the demo market without its index markets; the price is the
  // previous close (thousandths) divided by 1000.
  static const std::vector<SSimProduct> products = [] {
    std::vector<SSimProduct> out;
    for (const sim::MarketTableBlock& block : sim::DemoMarketBlocks()) {
      if (sim::IsIndexMarket(block.market)) continue;  // indexes are not traded
      for (const sim::MarketTableItem& item : block.items)
        out.push_back(
            {std::to_string(item.code), item.name, item.preClose / 1000.0, item.preClose});
    }
    return out;
  }();
  return products;
}

const SSimProduct* CTradeSimAccount::FindProduct(const std::string& code) {
  // Pointers stay valid for the whole run, since the list is static and never changes.
  for (const SSimProduct& p : Products())
    if (p.code == code) return &p;
  return nullptr;
}

const SSimIssue* CTradeSimAccount::FindIssue(const std::string& code) const {
  for (const SSimIssue& i : issues_)
    if (i.code == code) return &i;
  return nullptr;
}

CTradeSimAccount::CTradeSimAccount(sim::MarketClock clock, const std::string& fundsPassword,
                                   char payChannel, SimMarketPrice marketPrice,
                                   std::shared_ptr<sim::Exchange> market)
    : clock_(std::move(clock)),
      marketPrice_(std::move(marketPrice)),
      market_(std::move(market)),
      marketPrefix_("T" + std::to_string(std::random_device{}()) + "-"),
      today_(sim::DateText(clock_.Date())),
      payChannel_(payChannel),
      fundsDigest_(PasswordDigest(fundsPassword)) {
  // Trading days around the market day.
  const auto day = [&](int n) { return sim::DateText(sim::ShiftTradingDays(clock_.Date(), n)); };
  issues_ = {
      {"700001", GBK("新品邮票"), 10.0, 100000, 0, 100000, 100, 10000, day(12), today_, day(4)},
      {"700002", GBK("纪念金币"), 50.0, 20000, 2000, 18000, 10, 1000, day(20), day(-1), day(3)},
  };
  // A few days of history: a deposit, a holding bought as that day's
  // minutes dealt, with its commissions, a cancelled order of a few pieces
  // and a past subscription with its numbers. The deposit leaves 100,000.00 after the
  // purchase.
  const std::string d5 = day(-5), d3 = day(-3), d1 = day(-1);
  // The fills fall three trading days back. The deposit is the purchase plus its commissions over
  // 100,000.00, so the balance is exactly 100,000.00 afterwards: one fill of 20 at 8.76 is 175.20
  // plus 0.18 commission, so the deposit is 100175.38.
  const std::vector<SSeedFill> fills = SeedFills("602002", 3, kSeededPieces);
  double paid = 0, limit = 0;
  long pieces = 0;
  for (const SSeedFill& f : fills) {
    const double amount = Cents(f.price * f.qty);
    paid += amount + Cents(amount * kCommissionRate);
    limit = std::max(limit, f.price);
    pieces += f.qty;
  }
  funds_ = 100000.00 + paid;
  transfers_.push_back({NextNumber(), d5, d5 + " 09:10:00", d5 + " 09:12:00", "", 1, 1, funds_});
  // Books the deposit as a flow of type '1'; its balance counts frozen money too.
  Book('1', funds_, transfers_.back().id, d5);
  // A limit buy at the dearest price it dealt at.
  SSimOrder bought{NextNumber(), "602002", "0B", SimMoney(limit), d3, "10:15:00", pieces, 0, "1"};
  for (const SSeedFill& f : fills) {
    char dealTime[16];
    // Minute 1015 gives "10:15:02".
    std::snprintf(dealTime, sizeof dealTime, "%02u:%02u:02", f.minute / 100 % 100, f.minute % 100);
    Fill(bought, f.price, f.qty, d3, dealTime);
  }
  bought.status = "2";
  orders_.push_back(bought);
  // An order of five pieces, cancelled (status 4) without a deal.
  orders_.push_back({NextNumber(), "602003", "0B", "20.00", d1, "14:02:00", 5, 0, "4"});
  allotments_.push_back({"700000", GBK("往期藏品"), d1, 20000001, 20000010, 1000, 10.0, '0'});
  allotments_.push_back({"700000", GBK("往期藏品"), d1, 20000003, 20000003, 100, 10.0, '1'});
}

// Finds the item in the market day's demo blocks and takes the first bar of the past days
// requested. From the 10:15 minute on, it fills each minute's volume at that minute's open price
// until the pieces run out. For 20 pieces and volumes 0, 7, 30, that gives 7 at the second minute
// and 13 at the third. Without bars it falls back to one fill at the product's price, or 0 when
// the code is unknown. If the minutes end first, the fills cover fewer pieces.
std::vector<CTradeSimAccount::SSeedFill> CTradeSimAccount::SeedFills(const std::string& code,
                                                                     int daysBefore,
                                                                     long pieces) const {
  std::vector<SSeedFill> fills;
  const int32_t item = std::atoi(code.c_str());
  for (const sim::MarketTableBlock& block : sim::DemoMarketBlocks(clock_.Date()))
    for (const sim::MarketTableItem& i : block.items) {
      if (i.code != item) continue;
      const std::vector<sim::SimBar> past =
          sim::PastDays(item, i.preClose, clock_.Date(), daysBefore);
      if (past.empty()) break;
      const std::vector<sim::SimBar> minutes = sim::PastMinutes(item, past.front());
      auto m = std::find_if(minutes.begin(), minutes.end(), [](const sim::SimBar& bar) {
        return bar.date % 10000 == kSeededOrderMinute;
      });
      for (long rest = pieces; m != minutes.end() && rest > 0; ++m) {
        if (m->volume == 0) continue;
        const long qty = std::min<long>(rest, m->volume);
        fills.push_back({m->open / 1000.0, m->date % 10000, qty});
        rest -= qty;
      }
    }
  if (fills.empty()) {
    const SSimProduct* product = FindProduct(code);
    fills.push_back({product ? product->price : 0, kSeededOrderMinute, pieces});
  }
  return fills;
}

// One counter numbers orders, transfers, deals and flows alike, so each call uses up a number.
std::string CTradeSimAccount::NextNumber() { return std::to_string(nextNumber_++); }

std::string CTradeSimAccount::NowTime() const { return sim::TimeText(clock_.Second()); }

std::string CTradeSimAccount::LastTradingDay() const {
  return sim::DateText(sim::ShiftTradingDays(clock_.Date(), -1));
}

double CTradeSimAccount::Price(const SSimProduct& product) const {
  // The market's last price comes in thousandths (8760 gives 8.76); no function, or 0, falls back
  // to the previous close.
  const uint32_t last = marketPrice_ ? marketPrice_(product.code) : 0;
  return last ? last / 1000.0 : product.price;
}

void CTradeSimAccount::Book(char type, double amount, const std::string& related,
                            const std::string& date) {
  // The balance recorded is funds plus frozen money after this flow.
  flows_.push_back(
      {"F" + NextNumber(), date, type, Cents(amount), Cents(funds_ + frozen_), related});
}

void CTradeSimAccount::Fill(SSimOrder& order, double price, long qty, const std::string& date,
                            const std::string& time) {
  const bool buy = order.type[1] == 'B';
  const double amount = Cents(price * qty);
  const double commission = Cents(amount * kCommissionRate);
  SSimHolding& h = holdings_[order.code];
  if (buy) {
    // The cost is averaged over the holding: 10 at 8.00, then a buy of 10 for 90.00, gives 20 at
    // 8.50. A sale leaves the cost unchanged.
    h.cost = (h.cost * h.qty + amount) / (h.qty + qty);
    h.qty += qty;
  } else {
    h.qty -= qty;
  }
  order.dealt += qty;
  deals_.push_back(
      {"D" + NextNumber(), order.no, order.code, order.type, date, time, price, commission, qty});
  // Each flow's balance is the money after that flow alone: the settlement
  // first, then its commission.
  funds_ += buy ? -amount : amount;
  Book(buy ? 'S' : 'T', buy ? -amount : amount, order.no, date);
  funds_ -= commission;
  Book('5', -commission, order.no, date);
}

// A buy gets back the held price (or the order's price text when nothing is held) times the
// pieces, moved from frozen money to funds: 100 held at 8.76 returns 876.00. A sell unfreezes the
// pieces.
void CTradeSimAccount::Release(const SSimOrder& order, long rest) {
  if (order.type[1] == 'B') {
    const double amount = (order.held > 0 ? order.held : std::atof(order.price.c_str())) * rest;
    frozen_ -= amount;
    funds_ += amount;
  } else {
    holdings_[order.code].frozen -= rest;
  }
}

SSimResult CTradeSimAccount::PlaceInMarket(SSimOrder& o, double hold) {
  const bool buy = o.type[1] == 'B';
  // Everything the order may take is held first; each fill and whatever
  // is not wanted any more give their share back.
  o.held = hold;
  if (buy) {
    funds_ -= hold * o.qty;
    frozen_ += hold * o.qty;
  } else {
    holdings_[o.code].frozen += o.qty;
  }
  // 'X' and 'Y' map to the two best-price kinds; every other type is a limit order.
  const sim::OrderKind kind = o.type[0] == 'X'   ? sim::OrderKind::kOwnBest
                              : o.type[0] == 'Y' ? sim::OrderKind::kCounterBest
                                                 : sim::OrderKind::kLimit;
  const sim::ExchangeOrder order{
      MarketRef(o),
      std::atoi(o.code.c_str()),
      buy,
      kind,
      kind == sim::OrderKind::kLimit ? static_cast<uint32_t>(std::lround(hold * 1000)) : 0,
      static_cast<uint32_t>(o.qty)};
  sim::ExchangePlaced placed;
  std::string reason;
  if (!market_->Place(order, &placed, &reason)) {
    // A refusal gives back everything held just before.
    Release(o, o.qty);
    return Refuse("7", reason.c_str());
  }
  // A best-price buy's price is known now: only that is held any more.
  if (buy && placed.price > 0 && placed.price / 1000.0 < o.held) {
    const double excess = (o.held - placed.price / 1000.0) * o.qty;
    frozen_ -= excess;
    funds_ += excess;
    o.held = placed.price / 1000.0;
  }
  for (const sim::ExchangeFill& fill : placed.fills) {
    // Each fill first releases its share at the held price, then Fill charges the price dealt, so
    // a limit buy dealt lower keeps the difference. The quantity is capped at what is still open.
    const long qty = std::min<long>(fill.volume, o.qty - o.dealt);
    Release(o, qty);
    Fill(o, fill.price / 1000.0, qty, today_, sim::TimeText(fill.second));
  }
  const long rest = o.qty - o.dealt;
  // Pieces neither dealt nor resting in the book go back: for 100 ordered, 30 dealt and 50
  // resting, 20 are released.
  const long withdrawn = rest - std::min<long>(rest, placed.resting);
  if (withdrawn > 0) Release(o, withdrawn);
  // Status "2" when everything dealt, "4" when nothing rests, "3" when partly dealt and resting,
  // "1" when resting untouched.
  o.status = rest == 0 ? "2" : placed.resting == 0 ? "4" : (o.dealt > 0 ? "3" : "1");
  return {};
}

void CTradeSimAccount::TakeMarketFills() {
  if (!market_) return;
  for (const sim::ExchangeFill& fill : market_->TakeFills(marketPrefix_)) {
    const std::string no = fill.ref.substr(marketPrefix_.size());
    for (SSimOrder& o : orders_) {
      // Only open orders (status 1 or 3) take fills; a fill for an order already finished changes
      // nothing.
      if (o.no != no || (o.status != "1" && o.status != "3")) continue;
      const long qty = std::min<long>(fill.volume, o.qty - o.dealt);
      Release(o, qty);
      Fill(o, fill.price / 1000.0, qty, today_, sim::TimeText(fill.second));
      o.status = o.dealt == o.qty ? "2" : "3";
      DropIfEmpty(o.code);
    }
  }
}

long CTradeSimAccount::Sellable(const std::string& code) const {
  auto it = holdings_.find(code);
  // Pieces held minus those frozen by open sells; an unknown code has none.
  return it == holdings_.end() ? 0 : it->second.qty - it->second.frozen;
}

void CTradeSimAccount::DropIfEmpty(const std::string& code) {
  auto it = holdings_.find(code);
  // Removes entries with no pieces and none frozen, including those that a holdings_[code] lookup
  // created for an order that did not deal.
  if (it != holdings_.end() && it->second.qty == 0 && it->second.frozen == 0) holdings_.erase(it);
}

SSimResult CTradeSimAccount::PlaceOrder(const std::string& code, const std::string& type,
                                        const std::string& priceText, const std::string& qtyText,
                                        SSimOrder* placed) {
  // Refusals before the order is built are not recorded as orders; those after it are kept with
  // status 5.
  if (orders_.size() >= kMaxOrders) return Refuse("7", "委托已满");
  if (!sim::InSession(clock_.Second())) return Refuse("7", "非交易时间");
  if (type == "7B") return Subscribe(code, qtyText, placed);
  static const char* const kTypes[] = {"0B", "0S", "XB", "XS", "YB", "YS"};
  if (std::find(std::begin(kTypes), std::end(kTypes), type) == std::end(kTypes))
    return Refuse("7", "委托类型错误");
  const SSimProduct* product = FindProduct(code);
  if (!product) return Refuse("7", "无此藏品");
  long qty = 0;
  double price = 0;
  if (!ParseCount(qtyText, &qty)) return Refuse("7", "委托数量错误");
  if (!ParsePrice(priceText, &price)) return Refuse("7", "委托价格错误");
  const bool buy = type[1] == 'B';
  // What the exchange refuses: fewer pieces than the least, and a limit
  // that is no whole cent or lies beyond the day's limits (a best-price
  // order's price is the book's, whatever the text beside it).
  if (qty < (buy ? kMinBuyPieces : kMinSellPieces))
    return Refuse("7", buy ? "委托数量低于最小买入数量" : "委托数量低于最小卖出数量");
  if (type[0] == '0') {
    const double cents = price * 100;
    // 8.765 is 876.5 cents and is refused; 8.76 passes and goes on as 8760 thousandths.
    if (std::fabs(cents - std::round(cents)) > 1e-6) return Refuse("7", sim::kOffCentRefusal);
    const uint32_t thousandths = static_cast<uint32_t>(std::lround(cents) * 10);
    if (const char* refused = sim::RefusedPrice(product->preClose, thousandths))
      return Refuse("7", refused);
  }

  SSimOrder o{NextNumber(), code, type, priceText, today_, NowTime(), qty, 0, "1"};
  if (market_) {
    // A best-price buy may take the book up to the limit-up: that much is
    // held until the market gives its price.
    const double hold =
        type[0] == '0' ? price : (buy ? sim::LimitUp(product->preClose) / 1000.0 : 0);
    SSimResult result;
    // The commission is charged on the whole amount held: 100 at 10.00 needs 1001.00 in funds.
    if (buy && Cents(hold * qty) * (1 + kCommissionRate) > funds_ + 1e-9) {
      o.status = "5";
      result.info = platform::Utf8ToGbk("可用资金不足");
    } else if (!buy && qty > Sellable(code)) {
      o.status = "5";
      result.info = platform::Utf8ToGbk("可卖数量不足");
    } else {
      result = PlaceInMarket(o, hold);
      DropIfEmpty(code);
      if (!result.ok()) return result;
    }
    // Kept even when refused with status 5; the reason is in info.
    orders_.push_back(o);
    *placed = o;
    return result;
  }
  const double market = Price(*product);
  // A buy limit at or above the last price crosses (9.00 against 8.76), below it does not;
  // best-price orders always cross.
  const bool crossing = type[0] != '0' || (buy ? price >= market : price <= market);
  // 1500 crossing pieces deal 1000 at the last price; the other 500 stay open.
  const long fill = crossing ? std::min(qty, kFillLimit) : 0;
  const long rest = qty - fill;
  SSimHolding& h = holdings_[code];
  // A refused order is still an order (status 5); the reply says why.
  SSimResult result;
  if (buy) {
    // Dealt pieces cost their amount plus commission; the open rest is held at the limit price,
    // without commission.
    const double need = Cents(market * fill) * (1 + kCommissionRate) + price * rest;
    if (need > funds_ + 1e-9) {
      o.status = "5";
      result.info = platform::Utf8ToGbk("可用资金不足");
    }
  } else if (qty > Sellable(code)) {
    o.status = "5";
    result.info = platform::Utf8ToGbk("可卖数量不足");
  }
  if (o.status != "5") {
    if (fill > 0) Fill(o, market, fill, today_, NowTime());
    if (rest > 0) {
      if (buy) {
        funds_ -= price * rest;
        frozen_ += price * rest;
      } else {
        h.frozen += rest;
      }
    }
    o.status = rest == 0 ? "2" : (o.dealt > 0 ? "3" : "1");
  }
  DropIfEmpty(code);
  orders_.push_back(o);
  *placed = o;
  return result;
}

SSimResult CTradeSimAccount::Subscribe(const std::string& code, const std::string& qtyText,
                                       SSimOrder* placed) {
  const SSimIssue* issue = FindIssue(code);
  if (!issue) return Refuse("7", "无此发行藏品");
  long qty = 0;
  if (!ParseCount(qtyText, &qty)) return Refuse("7", "申购数量错误");
  // With a minimum of 100, 1000 passes; 150 or anything above the maximum is refused.
  if (qty % issue->minQty != 0 || qty > issue->maxQty) return Refuse("7", "申购数量错误");
  // Any earlier allotment of the code, seeded ones included, refuses a second subscription.
  for (const SSimAllotment& a : allotments_)
    if (a.code == code) return Refuse("7", "同一藏品只能申购一次");
  const double amount = Cents(issue->unitPrice * qty);
  if (amount > funds_ + 1e-9) return Refuse("7", "可用资金不足");
  // The money waits for the ballot; the numbers are given at once.
  funds_ -= amount;
  frozen_ += amount;
  // One number for each minimum lot: 1000 at a minimum of 100 takes ten consecutive numbers from
  // nextAllotment_.
  const long count = qty / issue->minQty;
  allotments_.push_back({code, issue->name, today_, nextAllotment_, nextAllotment_ + count - 1, qty,
                         issue->unitPrice, '0'});
  nextAllotment_ += count;
  SSimOrder o{NextNumber(), code, "7B", SimMoney(issue->unitPrice), today_, NowTime(), qty, 0, "1"};
  orders_.push_back(o);
  *placed = o;
  return {};
}

SSimResult CTradeSimAccount::Cancel(const std::string& orderNo, SSimOrder* cancelled) {
  for (SSimOrder& o : orders_) {
    if (o.no != orderNo) continue;
    if (o.type[0] == '7') return Refuse("8", "新股申购不允许撤单");
    if (o.status != "1" && o.status != "3") return Refuse("8", "该委托不能撤单");
    // Withdrawing comes first, then the fills reached before it are applied; if those finished the
    // order, the cancel is refused.
    if (market_) {
      // Out of the market first; what it dealt until then stays dealt.
      uint32_t left = 0;
      if (!market_->Withdraw(MarketRef(o), &left))
        return Refuse("8", "行情模拟器的委托台没有应答，撤单未成");
      TakeMarketFills();
      if (o.status != "1" && o.status != "3") return Refuse("8", "该委托已成交");
    }
    // Only the pieces still undealt are released; the order keeps what it dealt.
    Release(o, o.qty - o.dealt);
    o.status = "4";
    DropIfEmpty(o.code);
    *cancelled = o;
    return {};
  }
  return Refuse("8", "无此委托");
}

SSimResult CTradeSimAccount::Apply(int op, const std::string& amountText,
                                   const std::string& fundsDigest, const std::string& bankPassword,
                                   SSimTransfer* done) {
  if (transfers_.size() >= kMaxTransfers) return Refuse("9", "转账已满");
  // Compared as text with the digest of the funds password given at construction.
  if (fundsDigest != fundsDigest_) return Refuse("9", "资金密码错误");
  double amount = 0;
  if (op == 1 || op == 2) {
    if (!ParsePrice(amountText, &amount)) return Refuse("9", "金额错误");
    amount = Cents(amount);
    // Pay channels '9' and 'F' need a bank password for a deposit; others do not.
    if (op == 1 && (payChannel_ == '9' || payChannel_ == 'F') && bankPassword.empty())
      return Refuse("9", "请输入银行密码");
    if (op == 2 && amount > funds_ + 1e-9) return Refuse("9", "可取资金不足");
  } else if (op == 5 || op == 6) {
    // Signing is refused when already signed, unsigning when not signed.
    if ((op == 5) == (signState_ != 0)) return Refuse("9", op == 5 ? "已签约" : "未签约");
  } else {
    return Refuse("9", "操作类型错误");
  }
  SSimTransfer t{
      NextNumber(), today_, today_ + " " + NowTime(), today_ + " " + NowTime(), "", op, 1, amount};
  // Op 1 adds the amount and op 2 takes it away; signing changes only the state and books no flow,
  // with amount 0.
  if (op == 1) funds_ += amount;
  if (op == 2) funds_ -= amount;
  if (op == 5 || op == 6) signState_ = op == 5 ? 1 : 0;
  if (op == 1 || op == 2) Book(op == 1 ? '1' : '2', op == 1 ? amount : -amount, t.id, today_);
  transfers_.push_back(t);
  *done = t;
  return {};
}

std::vector<SSimOrder> CTradeSimAccount::Orders(const std::string& from,
                                                const std::string& to) const {
  std::vector<SSimOrder> out;
  // Every order in the range, in the order it was placed; empty bounds give all.
  for (const SSimOrder& o : orders_)
    if (InRange(o.date, from, to)) out.push_back(o);
  return out;
}

std::vector<SSimDeal> CTradeSimAccount::Deals(const std::string& from,
                                              const std::string& to) const {
  std::vector<SSimDeal> out;
  for (const SSimDeal& d : deals_)
    if (InRange(d.date, from, to)) out.push_back(d);
  return out;
}

std::vector<SSimFlow> CTradeSimAccount::Flows(const std::string& from,
                                              const std::string& to) const {
  std::vector<SSimFlow> out;
  for (const SSimFlow& f : flows_)
    if (InRange(f.date, from, to)) out.push_back(f);
  return out;
}

std::vector<SSimAllotment> CTradeSimAccount::Allotments(char kind, const std::string& from,
                                                        const std::string& until) const {
  std::vector<SSimAllotment> out;
  for (const SSimAllotment& a : allotments_)
    if (a.kind == kind && (from.empty() || a.date >= from) && (until.empty() || a.date < until))
      out.push_back(a);
  return out;
}
