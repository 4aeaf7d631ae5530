// The market the picture run's trade simulator sends its orders to, with
// a record of every fill it gave, so the run can show where the user's
// fills stand among the item's deals.
#pragma once
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "sim/exchange/exchange.h"

class CFillRecord : public sim::Exchange {
 public:
  explicit CFillRecord(std::shared_ptr<sim::Exchange> market) : market_(std::move(market)) {}

  bool Place(const sim::ExchangeOrder& order, sim::ExchangePlaced* placed,
             std::string* reason) override;
  bool Withdraw(const std::string& ref, uint32_t* left) override;
  std::vector<sim::ExchangeFill> TakeFills(const std::string& prefix) override;
  uint32_t LastPrice(int32_t code) override { return market_->LastPrice(code); }

  // The fills so far (the trade simulator's threads add to them).
  std::vector<sim::ExchangeFill> Fills() const;

 private:
  void Keep(const std::vector<sim::ExchangeFill>& fills);

  std::shared_ptr<sim::Exchange> market_;
  mutable std::mutex mutex_;
  std::vector<sim::ExchangeFill> fills_;
};
