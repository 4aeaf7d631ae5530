// The indexes' kept pasts (index_pasts.h).
#include "sim/quote-server/index_pasts.h"

#include <algorithm>

#include "sim/market/demo_history.h"
#include "sim/quote-server/minute_bars.h"

namespace sim {

namespace {

// Threads that make pasts: a few, as the machine has them to spare.
size_t MakerThreads() { return std::clamp<size_t>(std::thread::hardware_concurrency() / 2, 1, 4); }

// Runs work(from, to) over [0, count) on a few threads, in contiguous parts.
template <class Work>
void OverParts(size_t count, Work work) {
  // The thread count is never above count and never below 1. With count 10 and 4 threads, part is
  // 3, giving [0,3), [3,6), [6,9) and [9,10). The min against count turns any part past the end
  // into an empty one, and a count of 0 gives one call on [0,0).
  const size_t threads = std::min(MakerThreads(), std::max<size_t>(count, 1));
  std::vector<std::thread> running;
  const size_t part = (count + threads - 1) / threads;
  for (size_t t = 1; t < threads; ++t)
    running.emplace_back(work, std::min(count, t * part), std::min(count, (t + 1) * part));
  // The calling thread does the first part itself, then waits for the others.
  work(size_t(0), std::min(count, part));
  for (std::thread& thread : running) thread.join();
}

}  // namespace

// Kept five-minute bars lie flat, kFivesPerDay for each day, in day order. The k-th bar is dated
// with minute 5 * (k + 1): 5, 10, and so on.
std::vector<SimBar> IndexPast::FivesOf(size_t day) const {
  std::vector<SimBar> out(kFivesPerDay);
  for (size_t k = 0; k < out.size(); ++k) {
    const KeptBar& kept = fives[day * kFivesPerDay + k];
    SimBar& b = out[k];
    b.date = BarDate(days[day].date, int(5 * (k + 1)));
    b.open = kept.open;
    b.high = kept.high;
    b.low = kept.low;
    b.close = kept.close;
    b.volume = kept.volume;
    b.amount = kept.amount;
  }
  return out;
}

IndexPasts::IndexPasts(const MarketWalk& walk, int32_t marketDate)
    : walk_(walk), marketDate_(marketDate) {}

// Setting stopping_ ends the day loop of any Build still running, so the join does not wait for
// the whole history.
IndexPasts::~IndexPasts() {
  stopping_ = true;
  if (builder_.joinable()) builder_.join();
}

// Runs once, with mutex_ held by the caller. Members shared by several indexes become a single
// Good, found through goodAt, and a makeup's members are indexes into goods_. makeups_ is filled
// only here, so pointers into it stay valid afterwards.
void IndexPasts::LoadLocked() {
  if (loaded_) return;
  loaded_ = true;
  std::map<int32_t, size_t> goodAt;
  for (const WalkItem& item : walk_.Snapshot()) {
    Makeup makeup;
    std::vector<WalkItem> members;
    if (!walk_.IndexOf(item.code, &makeup.composition, &members)) continue;
    makeup.code = item.code;
    for (const WalkItem& m : members) {
      auto [it, added] = goodAt.emplace(m.code, goods_.size());
      if (added) goods_.push_back({m.code, m.preClose, {}});
      makeup.members.push_back(it->second);
    }
    makeups_.push_back(std::move(makeup));
  }
}

void IndexPasts::MakeDays() {
  // Past days of every good are made once, even when several threads ask; the goods are split
  // across threads.
  std::call_once(daysMade_, [this] {
    OverParts(goods_.size(), [this](size_t from, size_t to) {
      for (size_t g = from; g < to; ++g)
        goods_[g].days = PastDays(goods_[g].code, goods_[g].preClose, marketDate_, kHistoryDays);
    });
  });
}

const IndexPasts::Makeup* IndexPasts::MakeupOf(int32_t code) const {
  for (const Makeup& makeup : makeups_)
    if (makeup.code == code) return &makeup;
  return nullptr;
}

// MakeDays must run first, because the minutes come from the goods' days. used marks only the
// goods of the requested indexes. An index with no members gets an empty past.
std::map<int32_t, std::shared_ptr<const IndexPast>> IndexPasts::Build(
    const std::vector<const Makeup*>& which) {
  MakeDays();
  const size_t days = size_t(kHistoryDays);
  std::vector<char> used(goods_.size(), 0);
  std::vector<std::shared_ptr<IndexPast>> made;
  for (const Makeup* makeup : which) {
    for (size_t g : makeup->members) used[g] = 1;
    auto past = std::make_shared<IndexPast>();
    if (!makeup->members.empty()) {
      past->days.resize(days);
      past->fives.resize(days * kFivesPerDay);
    }
    made.push_back(std::move(past));
  }
  // Day by day: each member's minutes once, for every index holding it.
  OverParts(days, [&](size_t from, size_t to) {
    // Each part has its own minute buffers, reused from day to day.
    std::vector<std::vector<SimBar>> minutes(goods_.size());
    std::vector<const std::vector<SimBar>*> memberMinutes;
    std::vector<const SimBar*> memberDays;
    for (size_t d = from; d < to && !stopping_; ++d) {
      for (size_t g = 0; g < goods_.size(); ++g)
        if (used[g]) minutes[g] = PastMinutes(goods_[g].code, goods_[g].days[d]);
      for (size_t i = 0; i < which.size(); ++i) {
        const Makeup& makeup = *which[i];
        if (makeup.members.empty()) continue;
        memberMinutes.clear();
        memberDays.clear();
        for (size_t g : makeup.members) {
          memberMinutes.push_back(&minutes[g]);
          memberDays.push_back(&goods_[g].days[d]);
        }
        // The first member's day gives the date for the whole index.
        const uint32_t date = goods_[makeup.members[0]].days[d].date;
        const std::vector<SimBar> index =
            IndexMinutes(makeup.code, makeup.composition, int32_t(date), memberMinutes, memberDays);
        made[i]->days[d] = IndexDay(index, date);
        const std::vector<SimBar> fives = FoldMinutes(index, date, 5);
        // Fold results beyond kFivesPerDay are dropped, so a day never spills into the next day's
        // slots.
        for (size_t k = 0; k < fives.size() && k < size_t(kFivesPerDay); ++k) {
          const SimBar& b = fives[k];
          made[i]->fives[d * kFivesPerDay + k] = {b.open,  b.high,   b.low,
                                                  b.close, b.volume, b.amount};
        }
      }
    }
  });
  std::map<int32_t, std::shared_ptr<const IndexPast>> out;
  // An empty result makes Of return nullptr and keeps nothing from the background build.
  if (stopping_) return out;  // not whole: nothing is kept
  for (size_t i = 0; i < which.size(); ++i) out.emplace(which[i]->code, std::move(made[i]));
  return out;
}

// Only one background build ever starts; later calls return at once. makingAll_ makes Of wait for
// this build instead of duplicating its work.
void IndexPasts::BuildAllInBackground() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (builder_.joinable()) return;
  LoadLocked();  // the walk is read here, while its owner holds it
  makingAll_ = true;
  // The thread picks the indexes not yet kept while holding the lock, then runs Build with the
  // lock released.
  builder_ = std::thread([this] {
    std::vector<const Makeup*> which;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      for (const Makeup& makeup : makeups_)
        if (!kept_.count(makeup.code)) which.push_back(&makeup);
    }
    std::map<int32_t, std::shared_ptr<const IndexPast>> made = Build(which);
    std::lock_guard<std::mutex> lock(mutex_);
    // emplace keeps any past that Of stored in the meantime.
    for (auto& [code, past] : made) kept_.emplace(code, std::move(past));
    makingAll_ = false;
    made_.notify_all();
  });
}

// Loops until the past is kept. While the background build or another caller is making this code,
// it waits on made_ and checks again. Otherwise it marks the code in making_ and builds it with
// the lock released.
std::shared_ptr<const IndexPast> IndexPasts::Of(int32_t code) {
  std::unique_lock<std::mutex> lock(mutex_);
  LoadLocked();
  for (;;) {
    auto it = kept_.find(code);
    if (it != kept_.end()) return it->second;
    const Makeup* makeup = MakeupOf(code);
    if (!makeup) return nullptr;
    if (makingAll_ || making_.count(code)) {
      made_.wait(lock);
      continue;
    }
    making_.insert(code);
    lock.unlock();
    std::map<int32_t, std::shared_ptr<const IndexPast>> made = Build({makeup});
    lock.lock();
    making_.erase(code);
    for (auto& [c, past] : made) kept_.emplace(c, std::move(past));
    made_.notify_all();
    // An empty result means the build was stopped, so it returns nullptr instead of looping.
    if (made.empty()) return nullptr;
  }
}

// Makes one day's index minutes afresh and keeps nothing. The day is found by its date among the
// first member's days; an index without members or an unknown date gives an empty result.
std::vector<SimBar> IndexPasts::MinutesOn(int32_t code, uint32_t date) {
  const Makeup* makeup = nullptr;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    LoadLocked();
    makeup = MakeupOf(code);
  }
  if (!makeup || makeup->members.empty()) return {};
  MakeDays();
  const std::vector<SimBar>& days = goods_[makeup->members[0]].days;
  auto on = std::find_if(days.begin(), days.end(), [&](const SimBar& b) { return b.date == date; });
  if (on == days.end()) return {};
  const size_t day = size_t(on - days.begin());
  std::vector<std::vector<SimBar>> minutes;
  std::vector<const std::vector<SimBar>*> members;
  std::vector<const SimBar*> memberDays;
  // The reserve keeps the push_back calls from moving the vectors, so the pointers taken from
  // minutes.back() stay valid.
  minutes.reserve(makeup->members.size());
  for (size_t g : makeup->members) {
    minutes.push_back(PastMinutes(goods_[g].code, goods_[g].days[day]));
    members.push_back(&minutes.back());
    memberDays.push_back(&goods_[g].days[day]);
  }
  return IndexMinutes(makeup->code, makeup->composition, int32_t(date), members, memberDays);
}

// Adds up the bytes of the kept index pasts and of the goods' days. MakeDays runs first, with the
// lock released, so the goods' days exist when they are counted.
size_t IndexPasts::KeptBytes() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    LoadLocked();
  }
  MakeDays();
  std::lock_guard<std::mutex> lock(mutex_);
  size_t bytes = 0;
  for (const auto& [code, past] : kept_)
    bytes += past->days.size() * sizeof(SimBar) + past->fives.size() * sizeof(KeptBar);
  for (const Good& good : goods_) bytes += good.days.size() * sizeof(SimBar);
  return bytes;
}

}  // namespace sim
