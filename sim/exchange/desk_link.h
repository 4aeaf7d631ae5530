// The loopback link between the trade simulator and the quote simulator's
// order desk: one request line per connection, answered by "OK ..." lines
// or "NO <reason>", then closed. Requests:
//   PLACE <ref> <code> <B|S> <L|O|C> <limit> <volume>
//                            -> OK <n> <price> <resting>, n FILL lines
//   WITHDRAW <ref>           -> OK <left>
//   FILLS <prefix>           -> OK <n>, n FILL lines
//   PRICE <code>             -> OK <price>
// where L, O and C are the order's kind (a limit order, the best price of
// its own side, the best price of the other side), a FILL line is
// "FILL <ref> <price> <volume> <second>" (the second of the market's day
// the deal was made at), prices thousandths, refs without blanks. Both
// ends read at most kMaxDeskText bytes, so neither can make the other hold
// more.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "sim/exchange/exchange.h"

namespace sim {

constexpr size_t kMaxDeskRequest = 512;
constexpr size_t kMaxDeskText = 1 << 20;
// How long either end waits for the other.
constexpr int kDeskWaitMs = 2000;

// The reply an exchange gives a request line (the desk's side).
std::string AnswerDeskRequest(Exchange& exchange, const std::string& line);

// The letter of an order's kind on the link, and the kind of a letter
// (false for none).
char KindLetter(OrderKind kind);
bool KindOfLetter(const std::string& letter, OrderKind* kind);
// A FILL line, and the fill of one (false for anything else).
std::string FillLine(const ExchangeFill& fill);
bool ParseFillLine(const std::string& line, ExchangeFill* fill);

}  // namespace sim
