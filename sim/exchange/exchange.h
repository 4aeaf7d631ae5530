// What the trade simulator needs of the market its orders go to: an order
// taken against the market's book (filled at once as far as the book
// allows; the rest resting at its limit, or dropped), a resting order
// withdrawn, the fills resting orders got since the last look, and the
// market's last price. The quote simulator's order desk answers it in one
// process (order_desk.h), and over a loopback link as a program of its own
// (desk_client.h). Prices are thousandths of the currency unit.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace sim {

struct ExchangeFill {
  std::string ref;  // the order's reference, as it was placed
  uint32_t price = 0;
  uint32_t volume = 0;
};

struct ExchangeOrder {
  std::string ref;  // the placing side's own, unique over its orders
  int32_t code = 0;
  bool buy = true;
  uint32_t limit = 0;  // 0: at the book's prices, whatever they are
  uint32_t volume = 0;
  bool rest = true;  // what the book does not fill rests at the limit
};

class Exchange {
 public:
  virtual ~Exchange() = default;
  // Takes an order: its fills at once (in fills), the rest resting or
  // dropped as the order says. False with the reason (UTF-8) when the
  // market cannot take it; nothing is then filled or rests.
  virtual bool Place(const ExchangeOrder& order, std::vector<ExchangeFill>* fills,
                     std::string* reason) = 0;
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
