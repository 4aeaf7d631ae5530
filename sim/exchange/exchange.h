// What the trade simulator needs of the market its orders go to: an order
// taken into the market's book (dealt at once as far as the book allows,
// the rest resting at its price, or withdrawn where its kind finds no
// price), a resting order withdrawn, the fills resting orders got since the
// last look with the market's time of each deal, and the market's last
// price. The quote simulator's order desk answers it in one process
// (order_desk.h), and over a loopback link as a program of its own
// (desk_client.h). Prices are thousandths of the currency unit.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "sim/market/market_book.h"

namespace sim {

struct ExchangeFill {
  std::string ref;  // the order's reference, as it was placed
  uint32_t price = 0;
  uint32_t volume = 0;
  int32_t second = 0;  // of the market's day, when the deal was made
};

struct ExchangeOrder {
  std::string ref;  // the placing side's own, unique over its orders
  int32_t code = 0;
  bool buy = true;
  OrderKind kind = OrderKind::kLimit;
  uint32_t limit = 0;  // of a limit order
  uint32_t volume = 0;
};

// An order as the market took it.
struct ExchangePlaced {
  // Its price: a limit order's limit, a best-price order's the best price
  // it was given (0: that side was empty, and the order was withdrawn).
  uint32_t price = 0;
  uint32_t resting = 0;             // pieces left resting
  std::vector<ExchangeFill> fills;  // dealt at once
};

class Exchange {
 public:
  virtual ~Exchange() = default;
  // Takes an order. False with the reason (UTF-8) when the market cannot
  // take it; nothing is then dealt or rests.
  virtual bool Place(const ExchangeOrder& order, ExchangePlaced* placed, std::string* reason) = 0;
  // Withdraws a resting order: true with what was left of it (0 for an
  // order that has filled or is unknown); false when the market cannot
  // be asked.
  virtual bool Withdraw(const std::string& ref, uint32_t* left) = 0;
  // The fills of resting orders since the last call, oldest first, those
  // of refs starting with prefix only.
  virtual std::vector<ExchangeFill> TakeFills(const std::string& prefix) = 0;
  // The market's last price of an item (0: none known).
  virtual uint32_t LastPrice(int32_t code) = 0;
};

}  // namespace sim
