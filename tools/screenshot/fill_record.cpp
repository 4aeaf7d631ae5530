// The picture run's market with a record of its fills (fill_record.h).
#include "tools/screenshot/fill_record.h"

bool CFillRecord::Place(const sim::ExchangeOrder& order, sim::ExchangePlaced* placed,
                        std::string* reason) {
  // Only accepted orders add their immediate fills to the record.
  const bool taken = market_->Place(order, placed, reason);
  if (taken) Keep(placed->fills);
  return taken;
}

bool CFillRecord::Withdraw(const std::string& ref, uint32_t* left) {
  return market_->Withdraw(ref, left);
}

std::vector<sim::ExchangeFill> CFillRecord::TakeFills(const std::string& prefix) {
  // Fills taken later from the market are recorded too, so Fills() holds both kinds in the order
  // they came.
  std::vector<sim::ExchangeFill> fills = market_->TakeFills(prefix);
  Keep(fills);
  return fills;
}

std::vector<sim::ExchangeFill> CFillRecord::Fills() const {
  // A copy is returned under the lock, because the simulator's threads may be appending at the
  // same time.
  std::lock_guard<std::mutex> lock(mutex_);
  return fills_;
}

void CFillRecord::Keep(const std::vector<sim::ExchangeFill>& fills) {
  std::lock_guard<std::mutex> lock(mutex_);
  fills_.insert(fills_.end(), fills.begin(), fills.end());
}
