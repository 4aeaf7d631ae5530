// What the simulated server answers to each request: the request's values
// go to the account (trade_sim_account.h), and the reply carries the
// fields the client reads, one record after another in list replies.
// Date ranges are honoured: history queries list the records dated within
// the range; the allotment queries take the end as the first day after it.
#include <cstdio>
#include <cstdlib>

#include "platform/gbk.h"
#include "sim/market/deal_model.h"
#include "trade/core/trade_messages.h"
#include "trade_sim.h"

namespace {

// Puts the record count (field 9003) ahead of a list reply's records; the count is narrowed to
// int.
void AddCount(TagFieldList& body, size_t n) { AddIntField(body, 9003, static_cast<int>(n)); }

// Gives an empty name for a code that is not among the products, such as a subscription issue's
// code.
std::string ProductName(const std::string& code) {
  const SSimProduct* p = CTradeSimAccount::FindProduct(code);
  return p ? p->name : "";
}

}  // namespace

// Answers one request. A login is checked first; any other request needs the current session.
// Under the lock, the market's fills of resting orders are booked, the date range is checked for
// the ranged queries, and then one branch by type builds the reply. An unknown type gets code "2".
std::string CTradeSimServer::Handle(const TagMap& req, int requestNumber) {
  const std::string type = GetFieldText(req, 1035);
  const std::string replyType = ReplyType(type);
  const char* rt = replyType.c_str();
  TagFieldList body;
  // Carries the account's refusal code and text with an empty body.
  auto refuse = [&](const SSimResult& r) { return Reply(rt, req, r.code, r.info, {}); };

  // Field 1 must match the configured user and field 91 the stored trading password digest. On
  // success, the session becomes "SIM" plus 1000 plus the request number (request 7 gives
  // "SIM1007"). A later login replaces it, so requests with the old session are then refused as
  // not logged in.
  if (type == MT_LOGIN) {
    if (GetFieldText(req, 1) != options_.user || GetFieldText(req, 91) != digest_) {
      Log("login refused");
      return Reply(rt, req, "5", GBK("用户名或密码错误"), {});
    }
    {
      std::lock_guard<std::recursive_mutex> g(lock_);
      session_ = "SIM" + std::to_string(1000 + requestNumber);
    }
    // The recursive mutex is taken again for reading the account's login fields.
    std::lock_guard<std::recursive_mutex> g(lock_);
    AddStringField(body, 9103, GBK("测试用户"));
    AddStringField(body, 9104, "0");
    // The last login time shown is the last trading day before the market day, at 09:00:00.
    AddStringField(body, 9105, account_.LastTradingDay() + " 09:00:00");
    AddStringField(body, 9111, account_.FundsDigest());
    AddIntField(body, 9112, account_.SignState());
    AddStringField(body, 9113, "BOC");
    AddStringField(body, 9114, "6216610100001234567");
    AddStringField(body, 9115, GBK("测试用户"));
    AddCharField(body, 9116, options_.payChannel);
    AddStringField(body, 9117, "C001");
    AddStringField(body, 9118, "");
    AddStringField(body, 9119, "110101199001011234");
    AddStringField(body, 9120, "13900000000");
    AddStringField(body, 9121, options_.channelLink);
    AddStringField(body, 9122, "1");
    AddStringField(body, 9305, GBK("中国银行"));
    return Reply(rt, req, "0", "", body);
  }

  // The session is copied under the lock and compared outside it. Before any login it is empty, so
  // every request other than a login is refused with "3".
  std::string session;
  {
    std::lock_guard<std::recursive_mutex> g(lock_);
    session = session_;
  }
  if (session.empty() || GetFieldText(req, 336) != session)
    return Reply(rt, req, "3", GBK("未登录"), {});

  // The lock is held to the end of the request, so fills, the request's change and the reply see
  // one account state. Booking fills first lets queries and orders see what the market dealt.
  std::lock_guard<std::recursive_mutex> g(lock_);
  CTradeSimAccount& a = account_;
  // What the market dealt of the resting orders since the last request.
  a.TakeMarketFills();
  const std::string from = GetFieldText(req, 9451), to = GetFieldText(req, 9452);
  // Only these queries read fields 9451 and 9452, and both bounds must be dates, or the reply is
  // "7". Other requests ignore them.
  const bool ranged = type == MT_QRY_HIS_ORDERS || type == MT_QRY_HIS_DEALS ||
                      type == MT_QRY_ALLOT || type == MT_QRY_ALLOT_ALT || type == MT_QRY_HIS_FLOW;
  if (ranged && (!IsSimDate(from) || !IsSimDate(to)))
    return Reply(rt, req, "7", GBK("日期格式错误"), {});

  // Field 91 must equal the current digest of the chosen password, and field 9107 replaces it. A
  // new trading digest is what the next login is checked against.
  if (type == MT_CHANGE_PWD) {
    // "1" the trading password, "4" the funds password.
    const std::string kind = GetFieldText(req, 8131);
    if (kind != "1" && kind != "4") return Reply(rt, req, "6", GBK("密码类型错误"), {});
    const std::string current = kind == "4" ? a.FundsDigest() : digest_;
    if (GetFieldText(req, 91) != current) return Reply(rt, req, "6", GBK("原密码错误"), {});
    if (kind == "4") a.SetFundsDigest(GetFieldText(req, 9107));
    else digest_ = GetFieldText(req, 9107);
    return Reply(rt, req, "0", "", {});
  }
  // The account gets code 48, order type 40, price 44 and quantity 132. A refusal sends the
  // account's code and text with no order fields; a success sends the status and order number
  // along with any text the account returned.
  if (type == MT_ORDER) {
    SSimOrder o;
    const SSimResult r = a.PlaceOrder(GetFieldText(req, 48), GetFieldText(req, 40),
                                      GetFieldText(req, 44), GetFieldText(req, 132), &o);
    if (!r.ok()) return refuse(r);
    AddStringField(body, 150, o.status);
    AddStringField(body, 37, o.no);
    return Reply(rt, req, "0", r.info, body);
  }
  if (type == MT_CANCEL) {
    SSimOrder o;
    const SSimResult r = a.Cancel(GetFieldText(req, 37), &o);
    if (!r.ok()) return refuse(r);
    AddStringField(body, 150, o.status);
    AddStringField(body, 37, o.no);
    return Reply(rt, req, "0", "", body);
  }
  // A subscription ("7B") takes as many units as the funds buy, rounded down to whole lots and
  // capped at the issue's maximum. With 10,000.00 available, unit price 30, lot 100 and maximum
  // 500: 333 becomes 300, which stays under 500.
  if (type == MT_MAX_QTY) {
    const std::string code = GetFieldText(req, 48);
    if (GetFieldText(req, 40) == "7B") {
      const SSimIssue* issue = a.FindIssue(code);
      if (!issue) return Reply(rt, req, "7", GBK("无此发行藏品"), {});
      long most = static_cast<long>(a.Available() / issue->unitPrice);
      most = std::min<long>(most - most % issue->minQty, issue->maxQty);
      AddIntField(body, 9801, static_cast<int>(most));
      AddIntField(body, 9802, issue->minQty);
      AddStringField(body, 9803, "0");
      AddStringField(body, 9804, "0");
      AddStringField(body, 9805, SimMoney(a.Available()));
      AddStringField(body, 9806, "0");
      AddStringField(body, 9633, SimMoney(issue->unitPrice));
      AddStringField(body, 9634, SimMoney(issue->unitPrice));
      return Reply(rt, req, "0", "", body);
    }
    const SSimProduct* p = CTradeSimAccount::FindProduct(code);
    if (!p) return Reply(rt, req, "7", GBK("无此藏品"), {});
    const long sellable = a.Sellable(code);
    // The price is raised by a tenth of a percent before dividing. At price 10.00 with 10,000.00
    // available, that gives 10,000 / 10.01 = 999 pieces, not 1,000.
    const long buyable = static_cast<long>(a.Available() / (a.Price(*p) * 1.001));
    // The least pieces and the day's limits are those the orders are held to.
    AddIntField(body, 9801, static_cast<int>(buyable - buyable % kMinBuyPieces));
    AddIntField(body, 9802, static_cast<int>(kMinBuyPieces));
    AddIntField(body, 9803, static_cast<int>(sellable));
    AddIntField(body, 9804, static_cast<int>(kMinSellPieces));
    AddStringField(body, 9805, SimMoney(a.Available()));
    AddIntField(body, 9806, static_cast<int>(sellable));
    // The day's limits come from the previous close in thousandths and are divided by 1000 to give
    // money.
    AddStringField(body, 9633, SimMoney(sim::LimitUp(p->preClose) / 1000.0));
    AddStringField(body, 9634, SimMoney(sim::LimitDown(p->preClose) / 1000.0));
    return Reply(rt, req, "0", "", body);
  }
  // Each holding's available pieces are its quantity less those frozen by open sell orders. The
  // price field is the market price, or 0 for a code not among the products.
  if (type == MT_QRY_HOLDINGS) {
    AddCount(body, a.Holdings().size());
    for (const auto& [code, h] : a.Holdings()) {
      const SSimProduct* p = CTradeSimAccount::FindProduct(code);
      AddStringField(body, 48, code);
      AddStringField(body, 9402, ProductName(code));
      AddIntField(body, 9403, static_cast<int>(h.qty));
      AddIntField(body, 9405, static_cast<int>(h.qty - h.frozen));
      AddStringField(body, 9407, SimCost(h.cost, h.qty));
      AddIntField(body, 9404, static_cast<int>(h.frozen));
      AddStringField(body, 9406, "0");
      AddStringField(body, 31, SimMoney(p ? a.Price(*p) : 0));
    }
    return Reply(rt, req, "0", "", body);
  }
  // The total is available plus frozen money; fields 9312 and 9316 both carry the available funds.
  if (type == MT_QRY_FUNDS) {
    AddStringField(body, 9301, options_.user);
    AddStringField(body, 9103, GBK("测试用户"));
    AddStringField(body, 9315, SimMoney(a.Available() + a.Frozen()));
    AddStringField(body, 9312, SimMoney(a.Available()));
    AddStringField(body, 9316, SimMoney(a.Available()));
    AddStringField(body, 9313, SimMoney(a.Frozen()));
    AddStringField(body, 9317, "0.00");
    AddStringField(body, 9314, "0.00");
    return Reply(rt, req, "0", "", body);
  }
  // The current query lists the market day's orders and marks them "0"; the history query lists
  // the range and marks them "1". A subscription order is named from its issue when that exists,
  // otherwise from the products.
  if (type == MT_QRY_ORDERS || type == MT_QRY_HIS_ORDERS) {
    const bool today = type == MT_QRY_ORDERS;
    const auto orders = today ? a.Orders(a.Today(), a.Today()) : a.Orders(from, to);
    AddCount(body, orders.size());
    for (const SSimOrder& o : orders) {
      AddStringField(body, 48, o.code);
      AddStringField(body, 40, o.type);
      AddStringField(body, 44, o.price);
      AddIntField(body, 132, static_cast<int>(o.qty));
      AddStringField(
          body, 9402,
          o.type == "7B" && a.FindIssue(o.code) ? a.FindIssue(o.code)->name : ProductName(o.code));
      AddStringField(body, 150, o.status);
      AddIntField(body, 32, static_cast<int>(o.dealt));
      AddStringField(body, 9210, today ? "0" : "1");
      AddStringField(body, 37, o.no);
      AddStringField(body, 9205, o.date + " " + o.time);
    }
    return Reply(rt, req, "0", "", body);
  }
  // The deal amount (field 384) is price times quantity, and the commission is sent apart from it.
  if (type == MT_QRY_DEALS || type == MT_QRY_HIS_DEALS) {
    const auto deals = type == MT_QRY_DEALS ? a.Deals(a.Today(), a.Today()) : a.Deals(from, to);
    AddCount(body, deals.size());
    for (const SSimDeal& d : deals) {
      AddStringField(body, 48, d.code);
      AddStringField(body, 9402, ProductName(d.code));
      AddStringField(body, 9502, d.date);
      AddStringField(body, 9503, "");
      AddStringField(body, 9501, d.no);
      AddStringField(body, 40, d.type);
      AddIntField(body, 32, static_cast<int>(d.qty));
      AddStringField(body, 31, SimMoney(d.price));
      AddStringField(body, 384, SimMoney(d.price * d.qty));
      AddStringField(body, 60, d.date + " " + d.time);
      AddStringField(body, 1, options_.user);
      AddStringField(body, 12, SimMoney(d.commission));
      AddStringField(body, 37, d.orderNo);
    }
    return Reply(rt, req, "0", "", body);
  }
  if (type == MT_QRY_ISSUES) {
    AddCount(body, a.Issues().size());
    for (const SSimIssue& i : a.Issues()) {
      AddStringField(body, 48, i.code);
      AddStringField(body, 9402, i.name);
      AddStringField(body, 9606, SimMoney(i.unitPrice * i.totalCount));
      AddIntField(body, 53, static_cast<int>(i.totalCount));
      AddStringField(body, 9605, SimMoney(i.unitPrice));
      AddIntField(body, 9608, static_cast<int>(i.reserved));
      AddIntField(body, 9609, static_cast<int>(i.issueQty));
      AddIntField(body, 110, i.minQty);
      AddIntField(body, 111, i.maxQty);
      AddStringField(body, 9610, "0");
      AddStringField(body, 1, options_.user);
      AddStringField(body, 9612, "0");
      AddStringField(body, 9613, i.listingDate);
      AddStringField(body, 59, i.issueDate);
      AddStringField(body, 432, i.endDate);
      AddStringField(body, 9616, "0");
    }
    return Reply(rt, req, "0", "", body);
  }
  // MT_QRY_ALLOT lists allotment numbers (kind '0') and the other type lists winning numbers (kind
  // '1'). The end date is taken as the first day after the range. The count of numbers is last
  // minus first plus one, so 10000001..10000010 gives 10.
  if (type == MT_QRY_ALLOT || type == MT_QRY_ALLOT_ALT) {
    const auto rows = a.Allotments(type == MT_QRY_ALLOT ? '0' : '1', from, to);
    AddCount(body, rows.size());
    for (const SSimAllotment& r : rows) {
      AddStringField(body, 48, r.code);
      AddStringField(body, 9402, r.name);
      AddStringField(body, 9651, r.date);
      AddIntField(body, 9652, static_cast<int>(r.first));
      AddIntField(body, 9656, static_cast<int>(r.last));
      AddIntField(body, 132, static_cast<int>(r.qty));
      AddStringField(body, 31, SimMoney(r.price));
      AddIntField(body, 9653, static_cast<int>(r.last - r.first + 1));
      AddCharField(body, 9655, r.kind);
    }
    return Reply(rt, req, "0", "", body);
  }
  // Each flow row carries the amount and the balance left after it was booked, both in RMB.
  if (type == MT_QRY_FLOW || type == MT_QRY_HIS_FLOW) {
    const auto flows = type == MT_QRY_FLOW ? a.Flows(a.Today(), a.Today()) : a.Flows(from, to);
    AddCount(body, flows.size());
    for (const SSimFlow& f : flows) {
      AddStringField(body, 8116, f.id);
      AddStringField(body, 1, options_.user);
      AddStringField(body, 8047, "RMB");
      AddStringField(body, 8057, f.date);
      AddCharField(body, 8031, f.type);
      AddStringField(body, 8058, SimMoney(f.amount));
      AddStringField(body, 8115, f.related);
      AddStringField(body, 8059, SimMoney(f.balance));
    }
    return Reply(rt, req, "0", "", body);
  }
  // The operation number is read from field 9310 (1 in, 2 out, 5 sign, 6 unsign), with the amount,
  // funds digest and bank password beside it.
  if (type == MT_MONEY_APPLY) {
    SSimTransfer t;
    const SSimResult r = a.Apply(TradeAtoi(GetFieldText(req, 9310)), GetFieldText(req, 9311),
                                 GetFieldText(req, 9415), GetFieldText(req, 9416), &t);
    if (!r.ok()) return refuse(r);
    AddStringField(body, 8105, t.id);
    AddIntField(body, 8031, t.op);
    AddStringField(body, 9311, SimMoney(t.amount));
    AddIntField(body, 150, t.status);
    return Reply(rt, req, "0", "", body);
  }
  // Every transfer is listed, whatever the request's dates.
  if (type == MT_QRY_TRANSFERS) {
    AddCount(body, a.Transfers().size());
    for (const SSimTransfer& t : a.Transfers()) {
      AddStringField(body, 8116, t.id);
      AddStringField(body, 1, options_.user);
      AddIntField(body, 8031, t.op);
      AddStringField(body, 9311, SimMoney(t.amount));
      AddStringField(body, 8106, t.requestTime);
      AddStringField(body, 8117, t.auditTime);
      AddIntField(body, 150, t.status);
      AddStringField(body, 58, t.remark);
    }
    return Reply(rt, req, "0", "", body);
  }
  return Reply(rt, req, "2", GBK("不支持的请求"), {});
}
