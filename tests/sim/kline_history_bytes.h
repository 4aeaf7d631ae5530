// The K-line history as the simulator's tests and benchmarks ask for it and
// read it back, field by field from the documented layout, independently
// of the simulator's own writer: a request of a stretch of an item's bars,
// and the bars of a reply.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/le_bytes.h"
#include "sim/market/market_walk.h"
#include "sim/market/sim_bar.h"

namespace sim_test {

// A history request of an item (0x0500 + period, or 0x0600 + period once
// bars are held), as the chart writes it: the market at 2 and 12, the tag
// at 4, the code at 14, the bars held (counted back from the newest) at 20
// and the bars wanted before them at 26.
inline std::string HistoryRequest(uint16_t market, int32_t code, int period, uint32_t held,
                                  uint32_t wanted, uint16_t tag = 1) {
  std::string b(30, '\0');
  platform::WriteU16(&b[0], uint16_t((held ? 0x0600 : 0x0500) + period));
  platform::WriteU16(&b[2], market);
  platform::WriteU16(&b[4], tag);
  platform::WriteU16(&b[6], 3);
  platform::WriteU16(&b[12], market);
  platform::WriteU32(&b[14], uint32_t(code));
  platform::WriteU32(&b[20], held);
  platform::WriteU32(&b[26], wanted);
  return b;
}

// The same of an item of the walk, tag 1.
inline std::string HistoryRequest(const sim::WalkItem& item, int period, uint32_t held,
                                  uint32_t wanted) {
  return HistoryRequest(item.market, item.code, period, held, wanted);
}

// A reply's bars (the count at 16, 28-byte bars from 22): date, open, high,
// low, close, volume, amount; as many as the reply holds whole.
inline std::vector<sim::SimBar> ReplyBars(const std::string& reply) {
  std::vector<sim::SimBar> bars;
  if (reply.size() < 22) return bars;
  const size_t count = platform::ReadU16(reply.data() + 16);
  for (size_t i = 0; i < count && 22 + 28 * (i + 1) <= reply.size(); ++i) {
    const char* r = reply.data() + 22 + 28 * i;
    sim::SimBar b;
    b.date = platform::ReadU32(r);
    b.open = platform::ReadU32(r + 4);
    b.high = platform::ReadU32(r + 8);
    b.low = platform::ReadU32(r + 12);
    b.close = platform::ReadU32(r + 16);
    b.volume = platform::ReadU32(r + 20);
    b.amount = platform::ReadI32(r + 24);
    bars.push_back(b);
  }
  return bars;
}

}  // namespace sim_test
