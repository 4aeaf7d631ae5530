/*
 * Serves simulated custody web pages over loopback HTTP. Serve reads a capped request head, logs
 * the path and keeps it in a bounded list, then asks Answer for the page. A path of the form
 * /page/accountname/A/sessionid/S gives a fixed three-row table for that entry of kPages, with the
 * decoded account and session shown on it. kOutsideLinksPath gives a page of links leading off the
 * server, and anything else becomes a 404. requests_ is shared by Serve and Requests, so both take
 * lock_.
 */
#include "custody_sim.h"

#include <ctime>

#include "platform/gbk.h"
#include "platform/socket.h"
#include "sim/serve/http_text.h"
#include "sim/serve/traffic_log.h"

namespace {

// The most ReadHttpHead is given to read; when that read fails, the connection gets no reply at
// all.
constexpr size_t kMaxRequestHead = 8192;

struct SPage {
  const char* name;   // the path segment
  const char* title;  // UTF-8
};

const SPage kPages[] = {
    {"CollectionPublishedApply", "藏品发布申请"},
    {"CollectionPublishedApplyQuery", "藏品发布申请查询"},
    {"TrusteeshipApply", "托管申请"},
    {"TrusteeshipApplyQuery", "托管申请查询"},
    {"PublishCollectionQuery", "发行藏品查询"},
    {"SubscribeEntrustQuery", "申购委托查询"},
    {"HistorySubscribeBallotQuery", "历史申购中签查询"},
    {"HistoryAddedQuery", "历史增发查询"},
    {"PickupOrderRegister", "提货单注册"},
    {"PickupOrderQueryAndPrint", "提货单查询及打印"},
    {"PickupOrderCancel", "提货单注销"},
    {"PickupOrderCostQuery", "提货单费用查询"},
    {"TrusteeshipHistoryQuery", "托管历史查询"},
    {"QueryPaymentListingFeeList", "查询支付挂牌费列表"},
};

// Accepts hex digits in either case; -1 for any other byte, which Decode takes as a broken escape.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Percent-decoding; false for a broken escape.
bool Decode(const std::string& in, std::string* out) {
  out->clear();
  for (size_t i = 0; i < in.size(); ++i) {
    if (in[i] != '%') {
      *out += in[i];
      continue;
    }
    // Both digits must exist: in "A%4" the '%' is at 1, and 1+2 is not below the size 3, so the
    // text is refused; "%41" gives the byte 0x41.
    if (i + 2 >= in.size() || HexValue(in[i + 1]) < 0 || HexValue(in[i + 2]) < 0) return false;
    *out += static_cast<char>(HexValue(in[i + 1]) * 16 + HexValue(in[i + 2]));
    // Skips the two digits; the loop's ++i then moves past the escape.
    i += 2;
  }
  return true;
}

std::string EscapeHtml(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '&': out += "&amp;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

// Starts after the leading slash: "/a/b" gives "a" and "b", "/a/" adds an empty last part, "/"
// gives one empty part and "" gives none.
std::vector<std::string> Split(const std::string& path) {
  std::vector<std::string> parts;
  size_t start = 1;
  while (start <= path.size()) {
    const size_t slash = path.find('/', start);
    parts.push_back(
        path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return parts;
}

// The page's time as the program writes dates and times, from the
// server's clock in its local time (a run moves that clock to the
// market's).
std::string PageTime(std::time_t now) {
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}

std::string PageHtml(const SPage& page, const std::string& account, const std::string& session,
                     std::time_t now) {
  // Account and session arrive as the client's GBK bytes.
  const std::string who = EscapeHtml(platform::GbkToUtf8(account));
  const std::string sid = EscapeHtml(platform::GbkToUtf8(session));
  std::string rows;
  // Rows are numbered 20240001 to 20240003, and the second row's status differs from the other
  // two.
  for (int i = 1; i <= 3; ++i) {
    rows += "<tr><td>" + std::to_string(20240000 + i) + "</td><td>" + page.title + " " +
            std::to_string(i) + "</td><td>" + (i == 2 ? "已受理" : "已完成") + "</td></tr>\n";
  }
  return std::string("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>") + page.title +
         "</title></head>\n<body style=\"font-family:sans-serif\">\n<h3>" + page.title +
         "</h3>\n<p>账户：<b id=\"account\">" + who + "</b> 会话：<span id=\"session\">" + sid +
         "</span></p>\n<table border=\"1\" cellspacing=\"0\" cellpadding=\"4\">\n"
         "<tr><th>编号</th><th>内容</th><th>状态</th></tr>\n" +
         rows +
         "</table>\n<p>页面时间：<span id=\"shown\"></span></p>\n"
         "<script>document.getElementById('shown').textContent = '" +
         PageTime(now) +
         "';</script>\n"
         "</body></html>\n";
}

}  // namespace

CCustodySimServer::CCustodySimServer()
    : connections_("sim_custody", [this](int fd, int) { Serve(fd); }) {}

CCustodySimServer::~CCustodySimServer() { Stop(); }

int CCustodySimServer::Start(int port) { return connections_.Start(port); }

void CCustodySimServer::Stop() { connections_.Stop(); }

std::vector<std::string> CCustodySimServer::PageNames() {
  std::vector<std::string> names;
  for (const SPage& p : kPages) names.push_back(p.name);
  return names;
}

std::vector<std::string> CCustodySimServer::OutsideLinks() {
  const std::string madeUp = std::string(kMadeUpScheme) + ":";
  // Seven targets in a fixed order that OutsideLinksHtml relies on: indexes 2 and 3 open in a new
  // window, and the two "script:" entries are opened by a click handler rather than followed.
  return {"file:///etc/passwd", madeUp + "open?what=1",     "file:///etc/hosts",
          madeUp + "window",    "script:file:///etc/group", "script:" + madeUp + "script",
          kOutsideLinksBack};
}

namespace {

// Links as blocks of a known height; a new window for the second of each
// pair, and "script:" links run window.open from a click handler.
std::string OutsideLinksHtml() {
  const std::vector<std::string> links = CCustodySimServer::OutsideLinks();
  std::string html =
      "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>outside-links</title></head>\n"
      "<body style=\"margin:0\">\n";
  const std::string style =
      "display:block;height:" + std::to_string(CCustodySimServer::kOutsideLinkHeight) + "px";
  // The probe block comes first, so each link below it sits at a fixed offset of
  // kOutsideLinkHeight per block; a click on it changes its text to "seen".
  html +=
      "<div id=\"probe\" style=\"" + style + "\" onclick=\"this.textContent='seen'\">probe</div>\n";
  for (size_t i = 0; i < links.size(); ++i) {
    std::string target = EscapeHtml(links[i]);
    std::string extra = (i == 2 || i == 3) ? " target=\"_blank\"" : "";
    // rfind at position 0 tests for the prefix. The handler opens what follows the seven-character
    // "script:" and returns false, so the "#" href is never followed.
    if (links[i].rfind("script:", 0) == 0) {
      extra = " onclick=\"window.open('" + EscapeHtml(links[i].substr(7)) + "'); return false;\"";
      target = "#";
    }
    html += "<a id=\"link" + std::to_string(i) + "\" style=\"" + style + "\" href=\"" + target +
            "\"" + extra + ">" + EscapeHtml(links[i]) + "</a>\n";
  }
  return html + "</body></html>\n";
}

}  // namespace

CCustodySimServer::SAnswer CCustodySimServer::Answer(const std::string& fullPath, std::time_t now) {
  // The query string is dropped before matching, so "/x?y" is answered as "/x".
  const std::string path = fullPath.substr(0, fullPath.find('?'));
  if (path == kOutsideLinksPath) return {200, OutsideLinksHtml()};
  const std::vector<std::string> parts = Split(path);
  std::string account, session;
  // A valid path has exactly five parts: page name, "accountname", account, "sessionid" and
  // session; a broken percent escape in either value is refused like a wrong shape.
  if (parts.size() != 5 || parts[1] != "accountname" || parts[3] != "sessionid" ||
      !Decode(parts[2], &account) || !Decode(parts[4], &session))
    return {};
  // Names are compared whole, so "TrusteeshipApply" and "TrusteeshipApplyQuery" never match each
  // other.
  for (const SPage& page : kPages)
    if (parts[0] == page.name) return {200, PageHtml(page, account, session, now)};
  return {};
}

std::vector<std::string> CCustodySimServer::Requests() const {
  std::lock_guard<std::mutex> g(lock_);
  return requests_;
}

void CCustodySimServer::Serve(int fd) {
  std::string head;
  if (!sim::ReadHttpHead(fd, &head, kMaxRequestHead, 2000)) return;
  const std::string path = sim::HttpGetPath(head);
  sim::ProgramLog().Request("sim_custody: GET " + path);
  {
    std::lock_guard<std::mutex> g(lock_);
    // Drops the oldest path once kKeptRequests are held, so the list keeps the latest ones in
    // arrival order.
    if (requests_.size() == kKeptRequests) requests_.erase(requests_.begin());
    requests_.push_back(path);
  }
  SAnswer answer = Answer(path);
  // Any status other than 200 gets this fixed body, and the status line is chosen by the same
  // test.
  if (answer.status != 200) answer.body = "<html><body>not found</body></html>\n";
  const std::string reply = sim::HttpResponseHead(answer.status == 200 ? "200 OK" : "404 Not Found",
                                                  "text/html; charset=utf-8", answer.body.size()) +
                            answer.body;
  platform::SendAll(fd, reply.data(), reply.size(), 2000);
  // Let the client read everything before the close.
  char buffer[256];
  // Waits, with a limit of 1000, for more bytes or the peer's close; anything that arrives is
  // ignored.
  platform::RecvSome(fd, buffer, sizeof buffer, 1000);
}
