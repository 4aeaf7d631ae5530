// The order desk's request lines and their answers (desk_link.h).
#include "sim/exchange/desk_link.h"

#include <cstdint>
#include <sstream>

#include "sim/serve/number_option.h"

namespace sim {

namespace {

// The longest ref that PLACE, WITHDRAW and FILLS accept in their second word.
constexpr size_t kMaxRef = 64;

// Reads a decimal from 0 to most; the reason for a refusal is not needed on this side.
bool Number(const std::string& text, int64_t most, int64_t* out) {
  std::string error;
  return TakeNumber("", text.c_str(), 0, most, out, &error);
}

// The same header-then-lines shape that DeskClient::TakeFills reads back, e.g. "OK 0\n" for no
// fills.
std::string FillsReply(const std::vector<ExchangeFill>& fills) {
  std::string reply = "OK " + std::to_string(fills.size()) + "\n";
  for (const ExchangeFill& fill : fills) reply += FillLine(fill);
  return reply;
}

}  // namespace

// Every kind other than the two best-price kinds is sent as 'L'.
char KindLetter(OrderKind kind) {
  return kind == OrderKind::kOwnBest ? 'O' : kind == OrderKind::kCounterBest ? 'C' : 'L';
}

// Inverts KindLetter by trying each kind in turn, so only the single upper-case letters "L", "O"
// and "C" match; "l" or "LL" give false and leave *kind unchanged.
bool KindOfLetter(const std::string& letter, OrderKind* kind) {
  for (OrderKind k : {OrderKind::kLimit, OrderKind::kOwnBest, OrderKind::kCounterBest})
    if (letter == std::string(1, KindLetter(k))) {
      *kind = k;
      return true;
    }
  return false;
}

// For example, {ref "a1", price 10500, volume 200, second 34200} becomes "FILL a1 10500 200
// 34200\n".
std::string FillLine(const ExchangeFill& fill) {
  return "FILL " + fill.ref + " " + std::to_string(fill.price) + " " + std::to_string(fill.volume) +
         " " + std::to_string(fill.second) + "\n";
}

// Exactly five words are required, and the second of the day must lie from 0 to 86400. fill->ref
// is written by the extraction even when the line is then refused.
bool ParseFillLine(const std::string& line, ExchangeFill* fill) {
  std::istringstream in(line);
  std::string word, price, volume, second, rest;
  int64_t p = 0, v = 0, s = 0;
  if (!(in >> word >> fill->ref >> price >> volume >> second) || (in >> rest) || word != "FILL" ||
      !Number(price, UINT32_MAX, &p) || !Number(volume, UINT32_MAX, &v) ||
      !Number(second, 24 * 3600, &s))
    return false;
  fill->price = static_cast<uint32_t>(p);
  fill->volume = static_cast<uint32_t>(v);
  fill->second = static_cast<int32_t>(s);
  return true;
}

// The line is split on whitespace, so repeated blanks between words are harmless. Verbs are
// matched case-sensitively.
std::string AnswerDeskRequest(Exchange& exchange, const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  const std::string verb = words.empty() ? "" : words[0];
  // refOk is computed once for the three verbs that take a ref; PRICE does not use it.
  const bool refOk = words.size() > 1 && words[1].size() <= kMaxRef;
  int64_t code = 0, limit = 0, volume = 0;
  OrderKind kind = OrderKind::kLimit;
  // PLACE must have exactly seven words. The code is read from 0 to INT32_MAX, so a negative code
  // is refused like any malformed PLACE, with the final "NO" line.
  if (verb == "PLACE" && words.size() == 7 && refOk && Number(words[2], INT32_MAX, &code) &&
      (words[3] == "B" || words[3] == "S") && KindOfLetter(words[4], &kind) &&
      Number(words[5], UINT32_MAX, &limit) && Number(words[6], UINT32_MAX, &volume)) {
    const ExchangeOrder order{
        words[1], static_cast<int32_t>(code),   words[3] == "B",
        kind,     static_cast<uint32_t>(limit), static_cast<uint32_t>(volume)};
    ExchangePlaced placed;
    std::string reason;
    // A refusing exchange has dealt nothing, and its reason goes back after "NO ".
    if (!exchange.Place(order, &placed, &reason)) return "NO " + reason + "\n";
    std::string reply = "OK " + std::to_string(placed.fills.size()) + " " +
                        std::to_string(placed.price) + " " + std::to_string(placed.resting) + "\n";
    for (const ExchangeFill& fill : placed.fills) reply += FillLine(fill);
    return reply;
  }
  // A ref the exchange does not know still answers "OK 0", as Exchange::Withdraw reports; "NO"
  // means the exchange itself failed.
  if (verb == "WITHDRAW" && words.size() == 2 && refOk) {
    uint32_t left = 0;
    if (!exchange.Withdraw(words[1], &left)) return "NO the order cannot be withdrawn\n";
    return "OK " + std::to_string(left) + "\n";
  }
  if (verb == "FILLS" && words.size() == 2 && refOk)
    return FillsReply(exchange.TakeFills(words[1]));
  // PRICE needs a code from 0 to INT32_MAX; an item with no known price answers "OK 0".
  if (verb == "PRICE" && words.size() == 2 && Number(words[1], INT32_MAX, &code))
    return "OK " + std::to_string(exchange.LastPrice(static_cast<int32_t>(code))) + "\n";
  // Unknown verbs and known verbs with the wrong word count or bad fields all end here.
  return "NO a request the desk does not know\n";
}

}  // namespace sim
