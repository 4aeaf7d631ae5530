// A past day's minutes (past_minutes.h), each one a market could have had:
// the day's pieces are shared out first (busier at the open and towards
// the close), so the price moves only in minutes that dealt; the price
// then wanders from the open to the day's high and low and on to the
// close as a path pinned at those points, folded back inside the day's
// range so that it touches the high and the low where the path puts them
// and nowhere else (no run of minutes held against a limit); a minute
// shows no more prices than it dealt pieces; the pieces lean towards the
// minutes whose prices make the day's average, and each minute's amount
// lies between its pieces at its low and at its high, all of them adding
// up to the day's volume and amount.
#include "sim/market/past_minutes.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "sim/market/deal_model.h"
#include "sim/market/market_calendar.h"

namespace sim {

namespace {

// Prices lie on whole cents (thousandths).
constexpr uint32_t kTick = 10;
// A day of fewer pieces, or of fewer minutes that deal, than this is dealt
// in its first minute: too few deals to spread over a path.
constexpr uint32_t kFewestPieces = 8;
constexpr size_t kFewestDealingMinutes = 6;
// How far the path strays from the line between its pinned points, and
// how far a minute's deals reach past its open and close, as parts of the
// day's range.
constexpr double kWander = 0.35;
constexpr double kReach = 1.0 / 30;
// The extremes fall in these minutes of the day, as they did before.
constexpr int kExtremesFrom = 20, kExtremesTo = 220;
// Rounds of raising the path towards the day's amount.
constexpr int kLiftRounds = 6;
// A thin day's dealing minutes hold about this many pieces each.
constexpr uint32_t kPiecesPerMinute = 3;

// splitmix64: seeded at once by the item and the day, and cheap, for an
// index's past needs every minute of every member over three years.
class Draws {
 public:
  explicit Draws(uint64_t seed) : state_(seed) {}
  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Above 0, below 1.
  double Uniform() { return (double(Next() >> 11) + 0.5) / 9007199254740992.0; }
  // About normal, mean 0 and deviation 1: four uniforms summed (bounded at
  // 3.5 deviations, which a day's path does not miss).
  double Normal() {
    const uint64_t w = Next();
    const double sum =
        double(w & 0xFFFF) + double(w >> 16 & 0xFFFF) + double(w >> 32 & 0xFFFF) + double(w >> 48);
    return (sum / 65536.0 - 2.0) * 1.7320508075688772;
  }
  int Below(int n) { return int((Next() >> 33) % uint64_t(n)); }

 private:
  uint64_t state_;
};

// Each minute's MinuteBusyness, worked out once.
const std::array<double, kDayMinutes>& Busyness() {
  static const std::array<double, kDayMinutes> table = [] {
    std::array<double, kDayMinutes> t{};
    for (int m = 0; m < kDayMinutes; ++m) t[size_t(m)] = MinuteBusyness(m);
    return t;
  }();
  return table;
}

// x rounded to the nearest whole number (x not negative).
int64_t Nearest(double x) { return int64_t(x + 0.5); }

// total shared by weights, each share rounded where the running sum is:
// the shares add up to total, and a weight of 0 gets none.
void ShareOut(uint64_t total, const double* weights, int n, uint32_t* out) {
  double sum = 0;
  for (int i = 0; i < n; ++i) sum += weights[i];
  uint64_t given = 0;
  double running = 0;
  for (int i = 0; i < n; ++i) {
    running += weights[i];
    const uint64_t upTo =
        i + 1 == n || sum <= 0
            ? total
            : std::min<uint64_t>(total, uint64_t(Nearest(double(total) * running / sum)));
    out[i] = weights[i] > 0 || i + 1 == n ? uint32_t(std::max(upTo, given) - given) : 0;
    given += out[i];
  }
}

// The distinct prices among a minute's open, high, low and close, and
// their sum: a minute of k distinct prices dealt at least one piece at each.
struct Prices {
  int count = 0;
  int64_t sum = 0;  // thousandths
};
Prices DistinctPrices(const SimBar& m) {
  // The high and low lie at or beyond the open and close.
  const bool closeApart = m.close != m.open;
  const bool highApart = m.high > std::max(m.open, m.close);
  const bool lowApart = m.low < std::min(m.open, m.close);
  Prices p;
  p.count = 1 + closeApart + highApart + lowApart;
  p.sum = int64_t(m.open) + (closeApart ? m.close : 0) + (highApart ? m.high : 0) +
          (lowApart ? m.low : 0);
  return p;
}

// The least and the most a dealing minute's pieces can be worth, in
// hundredths: a piece at each of its prices, the rest at its low or high.
// Whole cents make both exact.
struct Worth {
  int64_t least = 0, most = 0;
};
Worth WorthOf(const SimBar& m) {
  const Prices p = DistinctPrices(m);
  const int64_t spare = int64_t(m.volume) - p.count;
  return {(p.sum + spare * m.low) / 10, (p.sum + spare * m.high) / 10};
}

// A day too thin to spread (or whose amount its minutes cannot make):
// everything dealt in its first minute, the others standing at the close.
// Where the close is the day's high or low and the first minute has pieces
// enough, that minute closes at a price inside the range and the close's
// piece is dealt in the last minute, so the price does not stand against
// the high or low through the day.
void DealtAtOnce(const SimBar& day, std::vector<SimBar>& out) {
  for (SimBar& m : out) {
    m.open = m.high = m.low = m.close = day.close;
    m.volume = 0;
    m.amount = 0;
  }
  SimBar& first = out.front();
  first.open = day.open;
  first.high = day.high;
  first.low = day.low;
  first.volume = day.volume;
  first.amount = day.amount;
  if ((day.close != day.high && day.close != day.low) || day.high - day.low < 2 * kTick) return;
  SimBar split = first;
  split.close = day.open > day.low && day.open < day.high
                    ? day.open
                    : (day.low + (day.high - day.low) / 2) / kTick * kTick;
  split.volume = day.volume - 1;
  split.amount = day.amount - int32_t(day.close / kTick);
  const Worth worth = split.volume > 0 ? WorthOf(split) : Worth{1, 0};
  if (split.volume < uint32_t(DistinctPrices(split).count) || split.amount < worth.least ||
      split.amount > worth.most)
    return;
  first = split;
  for (size_t m = 1; m + 1 < out.size(); ++m)
    out[m].open = out[m].high = out[m].low = out[m].close = split.close;
  SimBar& last = out.back();
  last.volume = 1;
  last.amount = int32_t(day.close / kTick);
}

class DayMaker {
 public:
  DayMaker(int32_t code, const SimBar& day, std::vector<SimBar>& out)
      : day_(day),
        out_(out),
        draws_((uint64_t(uint32_t(code)) << 32 | day.date) * 0x9E3779B97F4A7C15ull + 1),
        range_(double(day.high - day.low)) {
    // Inside the day's range: a cent in from its high and low, where it
    // has room for that.
    const bool room = day.high - day.low >= 2 * kTick;
    innerLow_ = room ? day.low + kTick : day.low;
    innerHigh_ = room ? day.high - kTick : day.high;
  }

  // False when the day is too thin for its minutes to deal apart.
  bool Make() {
    if (day_.volume < kFewestPieces) return false;
    ShareVolume();
    dealing_.reserve(kDayMinutes);
    for (int m = 0; m < kDayMinutes; ++m)
      if (volumes_[size_t(m)] > 0) dealing_.push_back(m);
    if (dealing_.size() < kFewestDealingMinutes) return false;
    path_.reserve(dealing_.size());
    lift_.reserve(dealing_.size());
    closes_.reserve(dealing_.size());
    PlaceExtremes();
    FollowPinned();
    WalkPath();
    // The path raised or lowered until its minutes, each about the middle
    // of its open and close, are worth about the day's amount (a few
    // rounds: the day's range folds it back). The first step as if the
    // raise moved every piece fully, the next ones by what the last step
    // did (the secant).
    double raise = 0, lastRaise = 0, lastMissing = 0, lifted = 0;
    for (size_t k = 0; k < dealing_.size(); ++k) lifted += volumes_[size_t(dealing_[k])] * lift_[k];
    for (int round = 0; round < kLiftRounds && lifted > 0; ++round) {
      SetCloses(raise);
      double worth = 0, previous = day_.open;
      for (size_t k = 0; k < dealing_.size(); ++k) {
        worth += volumes_[size_t(dealing_[k])] * (previous + closes_[k]) / 2;
        previous = closes_[k];
      }
      const double missing = double(day_.amount) * 10 - worth;  // thousandths
      if (std::abs(missing) < 0.25 * day_.volume * kTick) break;
      double step = missing / lifted;
      if (round > 0 && missing != lastMissing) {
        const double secant = (raise - lastRaise) / (lastMissing - missing) * missing;
        step = std::clamp(secant, -4 * std::abs(step), 4 * std::abs(step));
      }
      lastRaise = raise;
      lastMissing = missing;
      raise += step;
    }
    SetCloses(raise);
    ShapeMinutes();
    LeanVolume();
    return ShareAmount();
  }

 private:
  // The day's pieces shared over its minutes, busier ones taking more; a
  // thin day deals in fewer minutes, a few pieces in each (so its minutes
  // can be worth what its day was: a minute of as many pieces as prices
  // can be worth one sum only).
  void ShareVolume() {
    std::array<double, kDayMinutes> weights{};
    const std::array<double, kDayMinutes>& busy = Busyness();
    for (size_t m = 0; m < weights.size(); ++m) weights[m] = (0.5 + draws_.Uniform()) * busy[m];
    const uint64_t deals = std::min<uint64_t>(day_.volume / kPiecesPerMinute, kDayMinutes);
    if (deals < kDayMinutes) {
      std::array<uint32_t, kDayMinutes> dealing{};
      ShareOut(deals, weights.data(), kDayMinutes, dealing.data());
      for (size_t m = 0; m < weights.size(); ++m)
        if (dealing[m] == 0 && m != 0 && m + 1 != weights.size()) weights[m] = 0;
    }
    ShareOut(day_.volume, weights.data(), kDayMinutes, volumes_.data());
    // The day's first and last prices are deals: a piece from the
    // busiest minute between them where either has none.
    for (size_t edge : {size_t(0), size_t(kDayMinutes - 1)}) {
      if (volumes_[edge] > 0) continue;
      auto busiest = std::max_element(volumes_.begin() + 1, volumes_.end() - 1);
      --*busiest;
      ++volumes_[edge];
    }
  }

  // The dealing minutes (by their place among them) where the day reaches
  // its high and its low: neither the first nor the last, apart.
  void PlaceExtremes() {
    const int n = int(dealing_.size());
    auto place = [&] {
      const int minute = kExtremesFrom + draws_.Below(kExtremesTo - kExtremesFrom + 1);
      const int at =
          int(std::lower_bound(dealing_.begin(), dealing_.end(), minute) - dealing_.begin());
      return std::clamp(at, 1, n - 2);
    };
    highAt_ = place();
    lowAt_ = place();
    for (int tries = 0; lowAt_ == highAt_ && tries < 8; ++tries) lowAt_ = place();
    if (lowAt_ == highAt_) lowAt_ = highAt_ + 1 <= n - 2 ? highAt_ + 1 : highAt_ - 1;
  }

  // A minute that closes at the day's high or low (where the day reaches
  // them, or a first minute of one deal at an open there) is followed by
  // one that deals, which moves off it: a thin day's price does not stand
  // against its high or low through the minutes it does not deal. Each
  // such minute takes a piece from the busiest minute that can spare one
  // (a first minute at an open there keeps two).
  void FollowPinned() {
    const bool openPinned = day_.open == day_.high || day_.open == day_.low;
    std::vector<int> pinned = {dealing_[size_t(highAt_)], dealing_[size_t(lowAt_)]};
    if (volumes_[0] == 1 && openPinned) pinned.push_back(0);
    for (int m : pinned) {
      const size_t next = size_t(m) + 1;
      if (next >= volumes_.size() || volumes_[next] > 0) continue;
      const size_t none = volumes_.size();
      size_t giver = none;
      for (int d : dealing_) {
        const size_t g = size_t(d);
        if (volumes_[g] < (g == 0 && openPinned ? 3u : 2u)) continue;
        if (giver == none || volumes_[g] > volumes_[giver]) giver = g;
      }
      if (giver == none) continue;
      --volumes_[giver];
      ++volumes_[next];
      const auto at = std::lower_bound(dealing_.begin(), dealing_.end(), int(next));
      const int place = int(at - dealing_.begin());
      dealing_.insert(at, int(next));
      if (highAt_ >= place) ++highAt_;
      if (lowAt_ >= place) ++lowAt_;
    }
  }

  // A price of the path inside the day's range: what strays past a side
  // comes back off it, on a whole cent.
  uint32_t Inside(double p) const {
    const double low = innerLow_, high = innerHigh_;
    if (p > high) p = 2 * high - p;
    if (p < low) p = 2 * low - p;
    p = std::clamp(p, low, high);
    return std::clamp<uint32_t>(uint32_t(Nearest(p / kTick)) * kTick, innerLow_, innerHigh_);
  }

  // The path of the dealing minutes' closes: from the open to the first
  // extreme, to the second, to the close, each stretch a random walk
  // pinned at both ends (a bridge) about the line between them; and how
  // much of a raise each minute takes (most in the middle of a stretch,
  // none where the path is pinned).
  void WalkPath() {
    const int n = int(dealing_.size());
    first_ = std::min(highAt_, lowAt_);
    second_ = std::max(highAt_, lowAt_);
    firstPrice_ = first_ == highAt_ ? day_.high : day_.low;
    secondPrice_ = first_ == highAt_ ? day_.low : day_.high;
    const struct {
      int from;
      double fromPrice;
      int to;
      uint32_t toPrice;
    } stretches[] = {{-1, double(day_.open), first_, firstPrice_},
                     {first_, double(firstPrice_), second_, secondPrice_},
                     {second_, double(secondPrice_), n - 1, day_.close}};
    std::array<double, kDayMinutes + 1> walk{};
    path_.assign(size_t(n), 0);
    lift_.assign(size_t(n), 0);
    for (const auto& s : stretches) {
      const int length = s.to - s.from;
      const double step = kWander * range_ / std::sqrt(double(length));
      for (int j = 1; j <= length; ++j)
        walk[size_t(j)] = walk[size_t(j - 1)] + step * draws_.Normal();
      for (int j = 1; j <= length; ++j) {
        const double f = double(j) / length;
        const size_t k = size_t(s.from + j);
        path_[k] = s.fromPrice + (double(s.toPrice) - s.fromPrice) * f + walk[size_t(j)] -
                   f * walk[size_t(length)];
        lift_[k] = 4 * f * (1 - f);
      }
    }
  }

  // The closes of the path raised by this much, inside the day's range,
  // pinned where the day reaches its extremes and its close.
  void SetCloses(double raise) {
    const size_t n = dealing_.size();
    closes_.assign(n, 0);
    for (size_t k = 0; k < n; ++k) closes_[k] = Inside(path_[k] + raise * lift_[k]);
    closes_[size_t(first_)] = firstPrice_;
    closes_[size_t(second_)] = secondPrice_;
    closes_[n - 1] = day_.close;
    // A first minute of one deal dealt at the open.
    if (volumes_[size_t(dealing_[0])] == 1) closes_[0] = day_.open;
  }

  // How far past its open or close a minute's deals reach: whole cents.
  uint32_t Reach() {
    return uint32_t(Nearest(std::abs(draws_.Normal()) * kReach * range_ / kTick)) * kTick;
  }

  // The minutes' prices: a minute without deals stands at the price before
  // it, one of a single deal at that deal's price; others open where the
  // minute before closed (the day at its open) and reach a little past
  // their open and close with pieces to spare, short of the day's high and
  // low unless the minute is where the day reaches them.
  void ShapeMinutes() {
    uint32_t previous = day_.open;
    size_t k = 0;
    for (int m = 0; m < kDayMinutes; ++m) {
      SimBar& b = out_[size_t(m)];
      b.volume = volumes_[size_t(m)];
      b.amount = 0;
      if (b.volume == 0) {
        b.open = b.high = b.low = b.close = previous;
        continue;
      }
      b.close = closes_[k];
      b.open = m == dealing_[0] ? day_.open : b.volume == 1 ? b.close : previous;
      b.high = std::max(b.open, b.close);
      b.low = std::min(b.open, b.close);
      uint32_t spare = b.volume - uint32_t(DistinctPrices(b).count);
      const int place = int(k);
      const uint32_t top = std::max(place == highAt_ ? day_.high : innerHigh_, b.high);
      const uint32_t bottom = std::min(place == lowAt_ ? day_.low : innerLow_, b.low);
      if (spare > 0) {
        const uint32_t up = Reach();
        if (up > 0 && b.high < top) {
          b.high = std::min(top, b.high + up);
          --spare;
        }
      }
      if (spare > 0) {
        const uint32_t down = Reach();
        if (down > 0 && b.low > bottom) b.low = std::max(bottom, b.low - std::min(b.low, down));
      }
      previous = b.close;
      ++k;
    }
  }

  // The pieces lean towards the minutes whose prices make the day's
  // average (what the day bar was dealt at), each minute keeping a piece
  // for each of its prices.
  void LeanVolume() {
    const double target = double(day_.amount) * 10 / day_.volume;
    double dealt = 0, pieces = 0;
    std::array<double, kDayMinutes> middle{};
    for (int m : dealing_) {
      const SimBar& b = out_[size_t(m)];
      middle[size_t(m)] = (double(b.high) + b.low) / 2;
      dealt += b.volume * middle[size_t(m)];
      pieces += b.volume;
    }
    const double mean = dealt / pieces;
    double spread = 0;
    for (int m : dealing_) {
      const double d = middle[size_t(m)] - mean;
      spread += out_[size_t(m)].volume * d * d;
    }
    spread /= pieces;
    if (spread <= 0) return;
    const double lean = (target - mean) / spread;
    std::array<double, kDayMinutes> extra{};
    uint64_t kept = 0;
    double extraSum = 0;
    for (int m : dealing_) {
      const SimBar& b = out_[size_t(m)];
      const uint32_t least = uint32_t(DistinctPrices(b).count);
      const double leaned = b.volume * std::max(0.0, 1.0 + lean * (middle[size_t(m)] - mean));
      extra[size_t(m)] = std::max(0.0, leaned - least);
      extraSum += extra[size_t(m)];
      kept += least;
    }
    if (extraSum <= 0) return;
    std::array<uint32_t, kDayMinutes> shared{};
    ShareOut(day_.volume - kept, extra.data(), kDayMinutes, shared.data());
    for (int m : dealing_) {
      SimBar& b = out_[size_t(m)];
      b.volume = uint32_t(DistinctPrices(b).count) + shared[size_t(m)];
    }
  }

  // Moves pieces to the minute where the day reaches an extreme until the
  // day's amount lies within what the minutes can be worth; false when no
  // piece can move.
  bool Reachable(int64_t amount) {
    const size_t high = size_t(dealing_[size_t(highAt_)]), low = size_t(dealing_[size_t(lowAt_)]);
    int64_t least = 0, most = 0;
    for (int m : dealing_) {
      const Worth w = WorthOf(out_[size_t(m)]);
      least += w.least;
      most += w.most;
    }
    for (int moves = 0; moves < kDayMinutes; ++moves) {
      if (least <= amount && amount <= most) return true;
      const bool up = amount > most;
      const size_t to = up ? high : low;
      // From the minute whose pieces lie furthest from that extreme.
      size_t from = to;
      for (int m : dealing_) {
        const SimBar& b = out_[size_t(m)];
        if (size_t(m) == to || b.volume <= uint32_t(DistinctPrices(b).count)) continue;
        if (from == to || (up ? b.high < out_[from].high : b.low > out_[from].low))
          from = size_t(m);
      }
      if (from == to) return false;
      SimBar& giver = out_[from];
      SimBar& taker = out_[to];
      const int64_t gain = up ? int64_t(taker.high) - giver.high : int64_t(giver.low) - taker.low;
      const int64_t short_ = up ? amount - most : least - amount;  // hundredths
      const uint32_t spare = giver.volume - uint32_t(DistinctPrices(giver).count);
      const uint32_t pieces =
          gain <= 0 ? spare : uint32_t(std::min<int64_t>(spare, (short_ * 10 + gain - 1) / gain));
      for (int sign : {-1, 1}) {
        if (sign > 0) {
          giver.volume -= pieces;
          taker.volume += pieces;
        }
        const Worth g = WorthOf(giver), t = WorthOf(taker);
        least += sign * (g.least + t.least);
        most += sign * (g.most + t.most);
      }
    }
    return false;
  }

  // Each minute's amount between its least and its most worth, all at
  // about the same place between them, adding up to the day's amount.
  bool ShareAmount() {
    if (!Reachable(day_.amount)) return false;
    int64_t least = 0, roomSum = 0;
    std::array<int64_t, kDayMinutes> room{};
    for (int m : dealing_) {
      SimBar& b = out_[size_t(m)];
      const Worth w = WorthOf(b);
      b.amount = int32_t(w.least);
      room[size_t(m)] = w.most - w.least;
      least += w.least;
      roomSum += room[size_t(m)];
    }
    const int64_t above = day_.amount - least;
    if (above == 0) return true;
    const double place = double(above) / double(roomSum);
    int64_t given = 0;
    std::array<int64_t, kDayMinutes> share{};
    for (int m : dealing_) {
      share[size_t(m)] = std::min(room[size_t(m)], int64_t(double(room[size_t(m)]) * place));
      given += share[size_t(m)];
    }
    // What the rounding down left: a hundredth more to minutes with room
    // (or less, should a product have come out a little high).
    for (size_t k = 0; given != above; k = (k + 1) % dealing_.size()) {
      const size_t m = size_t(dealing_[k]);
      if (given < above && share[m] < room[m]) {
        ++share[m];
        ++given;
      } else if (given > above && share[m] > 0) {
        --share[m];
        --given;
      }
    }
    for (int m : dealing_) out_[size_t(m)].amount += int32_t(share[size_t(m)]);
    return true;
  }

  const SimBar& day_;
  std::vector<SimBar>& out_;
  Draws draws_;
  double range_;
  uint32_t innerLow_ = 0, innerHigh_ = 0;
  std::array<uint32_t, kDayMinutes> volumes_{};
  std::vector<int> dealing_;  // the minutes with deals, in order
  // Per dealing minute: the path, its share of a raise, its close.
  std::vector<double> path_, lift_;
  std::vector<uint32_t> closes_;
  int highAt_ = 0, lowAt_ = 0;  // places among the dealing minutes
  int first_ = 0, second_ = 0;  // the same in the day's order
  uint32_t firstPrice_ = 0, secondPrice_ = 0;
};

}  // namespace

std::vector<SimBar> PastMinutes(int32_t code, const SimBar& day) {
  std::vector<SimBar> out(kDayMinutes);
  for (int m = 0; m < kDayMinutes; ++m) {
    // Dated by the minute its deals were made in, as the walk's are.
    const int at = m < 120 ? kMorningOpen + m : kAfternoonOpen + m - 120;
    out[size_t(m)].date = MinuteBarDate(day.date, at);
  }
  DayMaker maker(code, day, out);
  if (!maker.Make()) DealtAtOnce(day, out);
  return out;
}

}  // namespace sim
