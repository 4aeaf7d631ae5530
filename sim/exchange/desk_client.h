// The trade simulator's side of the loopback link to the quote simulator's
// order desk (desk_link.h): the market as an Exchange. Each call is one
// short connection, bounded in time (kDeskWaitMs) and size; when the desk
// does not answer, an order is refused with a reason that says so, a
// withdrawal fails, and there are no fills and no price.
#pragma once
#include <string>

#include "sim/exchange/exchange.h"

namespace sim {

class DeskClient : public Exchange {
 public:
  explicit DeskClient(int port) : port_(port) {}

  bool Place(const ExchangeOrder& order, ExchangePlaced* placed, std::string* reason) override;
  bool Withdraw(const std::string& ref, uint32_t* left) override;
  std::vector<ExchangeFill> TakeFills(const std::string& prefix) override;
  uint32_t LastPrice(int32_t code) override;

 private:
  // The desk's answer lines to a request; false when it gave none.
  bool Ask(const std::string& request, std::vector<std::string>* lines);
  // The count FILL lines after the first line, all of them.
  static bool ReadFills(const std::vector<std::string>& lines, size_t count,
                        std::vector<ExchangeFill>* fills);

  int port_;
};

}  // namespace sim
