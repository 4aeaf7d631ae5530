// An index and its members at one moment (index_moment.h).
#include "tools/screenshot/index_moment.h"

namespace {

bool Same(const sim::WalkItem& a, const sim::WalkItem& b) {
  return a.price == b.price && a.volume == b.volume && a.amount == b.amount;
}

}  // namespace

bool ReadIndexMoment(const sim::MarketWalk& walk, int32_t code, SIndexMoment* out) {
  constexpr int kTries = 50;
  for (int i = 0; i < kTries; ++i) {
    sim::WalkItem before, after;
    sim::IndexComposition composition;
    // The index's day is read on both sides of the composition read. Any read that fails ends the
    // call with false.
    if (!walk.Day(code, &before, nullptr) || !walk.IndexOf(code, &composition, &out->members) ||
        !walk.Day(code, &after, nullptr))
      return false;
    // If the two reads differ, the walk moved between them, and the loop tries again, up to 50
    // times.
    if (!Same(before, after)) continue;
    out->index = after;
    const int32_t date = walk.Date();
    // Weights are cleared because out may hold an earlier call's values. They are taken per member
    // at today's date.
    out->weights.clear();
    for (size_t m = 0; m < out->members.size(); ++m)
      out->weights.push_back(composition.Weight(m, date));
    out->formulaLast =
        sim::IndexValue(composition, date, [&](size_t m) { return out->members[m].price; });
    // Yesterday's weights: a bonus issue of today is not in them.
    out->formulaPreClose =
        sim::IndexValue(composition, date - 1, [&](size_t m) { return out->members[m].preClose; });
    return true;
  }
  // The index changed on every one of the 50 tries.
  return false;
}
