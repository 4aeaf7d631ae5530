// An index of the quote simulator and its members at one moment of the
// run, beside the value its members' formula gives, for the reader who
// checks that an index is made of its goods: the index's figures and its
// members' are taken under the walk's lock between two reads of the index
// that agree, so no step of the walk falls between them.
#pragma once
#include <cstdint>
#include <vector>

#include "sim/market/market_indexes.h"
#include "sim/market/market_walk.h"

struct SIndexMoment {
  sim::WalkItem index;
  std::vector<sim::WalkItem> members;
  std::vector<double> weights;   // index thousandths per thousandth of each member's price
  uint32_t formulaLast = 0;      // the members' formula at their last prices
  uint32_t formulaPreClose = 0;  // and at their previous closes
};

// False when the walk holds no such index or it kept moving.
bool ReadIndexMoment(const sim::MarketWalk& walk, int32_t code, SIndexMoment* out);
