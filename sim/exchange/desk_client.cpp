// The trade simulator's link to the order desk (desk_client.h).
#include "sim/exchange/desk_client.h"

#include <sstream>

#include "platform/socket.h"
#include "sim/exchange/desk_link.h"
#include "sim/serve/number_option.h"

namespace sim {

namespace {

// The number after "OK" of a first line.
bool OkNumber(const std::vector<std::string>& lines, int64_t* out) {
  // Accepts only a first line that starts with "OK " and reads the text after those three
  // characters as a number from 0 to UINT32_MAX; the error text is dropped, so "NO ...", a bare
  // "OK" or an out-of-range number all come back as plain false.
  std::string error;
  return !lines.empty() && lines[0].rfind("OK ", 0) == 0 &&
         TakeNumber("", lines[0].c_str() + 3, 0, UINT32_MAX, out, &error);
}

}  // namespace

// Each request gets its own connection. The desk answers once and ends the connection, so reading
// until RecvSome gives nothing more collects the whole reply. Each receive waits at most
// kDeskWaitMs, and reading stops once kMaxDeskText bytes are held. The result is false when no
// line arrived, which also covers a failed connect or send.
bool DeskClient::Ask(const std::string& request, std::vector<std::string>* lines) {
  lines->clear();
  const platform::SocketFd fd = platform::ConnectTcp("127.0.0.1", port_, kDeskWaitMs);
  if (fd == platform::kInvalidSocket) return false;
  std::string text;
  // If the send fails, nothing is read, text stays empty and Ask returns false.
  if (platform::SendAll(fd, request.data(), request.size(), kDeskWaitMs)) {
    char buffer[4096];
    long n = 0;
    while (text.size() < kMaxDeskText &&
           (n = platform::RecvSome(fd, buffer, sizeof buffer, kDeskWaitMs)) > 0)
      text.append(buffer, static_cast<size_t>(n));
  }
  // The socket is closed on every path once it is open, before any parsing.
  platform::CloseSocket(fd);
  std::istringstream in(text);
  // getline drops each '\n', and a last line without one still counts.
  for (std::string line; std::getline(in, line);) lines->push_back(line);
  return !lines->empty();
}

// The header's count must match the lines that follow exactly: "OK 2 ..." followed by three FILL
// lines is refused. Fills are appended as they parse, so a caller that gets false must discard
// what it passed in.
bool DeskClient::ReadFills(const std::vector<std::string>& lines, size_t count,
                           std::vector<ExchangeFill>* fills) {
  if (lines.size() != count + 1) return false;
  for (size_t i = 1; i < lines.size(); ++i) {
    ExchangeFill fill;
    if (!ParseFillLine(lines[i], &fill)) return false;
    fills->push_back(fill);
  }
  return true;
}

// An order with ref "a1", code 600000, buy, limit kind, limit 10500 and volume 300 is sent as
// "PLACE a1 600000 B L 10500 300\n".
bool DeskClient::Place(const ExchangeOrder& order, ExchangePlaced* placed, std::string* reason) {
  *placed = {};
  std::vector<std::string> lines;
  const std::string request = "PLACE " + order.ref + " " + std::to_string(order.code) +
                              (order.buy ? " B " : " S ") + KindLetter(order.kind) + " " +
                              std::to_string(order.limit) + " " + std::to_string(order.volume) +
                              "\n";
  // With no answer, placed stays reset and the reason names the desk's port.
  if (!Ask(request, &lines)) {
    *reason =
        "行情模拟器的委托台（127.0.0.1:" + std::to_string(port_) + "）没有应答，委托未进入市场";
    return false;
  }
  // The desk's refusal text after "NO " becomes the reason as it stands.
  if (lines[0].rfind("NO ", 0) == 0) {
    *reason = lines[0].substr(3);
    return false;
  }
  // "OK <fills> <price> <resting>".
  std::istringstream head(lines[0]);
  std::string ok, count, price, resting, rest;
  int64_t n = 0, p = 0, r = 0;
  std::string error;
  // The header must have exactly four words starting with "OK"; a fifth word makes the second
  // extraction succeed and fails the read. Its count then fixes how many FILL lines ReadFills
  // expects.
  const bool read = (head >> ok >> count >> price >> resting) && !(head >> rest) && ok == "OK" &&
                    TakeNumber("", count.c_str(), 0, UINT32_MAX, &n, &error) &&
                    TakeNumber("", price.c_str(), 0, UINT32_MAX, &p, &error) &&
                    TakeNumber("", resting.c_str(), 0, UINT32_MAX, &r, &error) &&
                    ReadFills(lines, static_cast<size_t>(n), &placed->fills);
  // placed is reset again so that fills read before a bad line are not handed out.
  if (!read) {
    *placed = {};
    *reason = "委托台的应答不可读";
    return false;
  }
  // Both numbers were bounded to UINT32_MAX above, so the narrowing keeps their values.
  placed->price = static_cast<uint32_t>(p);
  placed->resting = static_cast<uint32_t>(r);
  return true;
}

// False both when the desk is silent and when it answers "NO"; *left is then left unwritten.
bool DeskClient::Withdraw(const std::string& ref, uint32_t* left) {
  std::vector<std::string> lines;
  int64_t number = 0;
  if (!Ask("WITHDRAW " + ref + "\n", &lines) || !OkNumber(lines, &number)) return false;
  *left = static_cast<uint32_t>(number);
  return true;
}

// Any failure, whether silence, a bad header or bad FILL lines, yields an empty list.
std::vector<ExchangeFill> DeskClient::TakeFills(const std::string& prefix) {
  std::vector<std::string> lines;
  std::vector<ExchangeFill> fills;
  int64_t count = 0;
  if (!Ask("FILLS " + prefix + "\n", &lines) || !OkNumber(lines, &count) ||
      !ReadFills(lines, static_cast<size_t>(count), &fills))
    fills.clear();
  return fills;
}

// A price of 0 covers both an unknown item and a desk that did not answer.
uint32_t DeskClient::LastPrice(int32_t code) {
  std::vector<std::string> lines;
  int64_t price = 0;
  if (!Ask("PRICE " + std::to_string(code) + "\n", &lines) || !OkNumber(lines, &price)) return 0;
  return static_cast<uint32_t>(price);
}

}  // namespace sim
