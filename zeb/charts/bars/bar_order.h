// The order of K-line bars by their date word. Day, week and month bars
// carry yyyymmdd, which grows from bar to bar; minute bars carry mmddhhmm,
// which falls back at every new year. Whatever searches, compares or
// matches bars by date does it through the keys made here, which grow in
// bar order across the year's end: a day bar's key is its yyyymmdd, a
// minute bar's its mmddhhmm with the year carried (one more each time the
// month and day fall back from one bar to the next). The date words
// themselves, as stored and sent, are never changed.
//
// A minute series' years are counted from the trade date (the newest bar
// lies in its year, or the year before when its month and day come later
// in the year), so a bar keeps its key when older bars are put before it
// or newer ones after it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "formula/functions/formula_types.h"

using BarKey = int64_t;

// A minute bar's mmddhhmm: no yyyymmdd of a day bar lies below 1900.
bool IsMinuteDate(int32_t date);
// The key of a date word in a year (only minute dates take the year).
BarKey BarKeyOf(int32_t date, int32_t year);
// The year and the date word of a key (the year of a day key is 0).
int32_t YearOfBarKey(BarKey key);
int32_t DateOfBarKey(BarKey key);

// The keys of a series' bars, oldest first; tradeDate yyyymmdd (another
// value: the keys only order the series' own bars).
std::vector<BarKey> BarKeysOf(const std::vector<int32_t>& dates, int32_t tradeDate);
std::vector<BarKey> BarKeysOf(const SHistoryUnit* bars, int count, int32_t tradeDate);
// The key of a bar that follows the bar of key previous.
BarKey NextBarKey(BarKey previous, int32_t date);

// How many of the first held bars (keys held, ascending) a history reply
// of older bars (date words, oldest first) repeats at its newest end: k
// when its newest bar is held bar k - 1 and its bars before that, as far
// as they lie among the held ones, are the held bars before (by date
// word); 0 when its newest bar comes before the first held one. A server
// that gained bars since it was asked counts back from its own newest
// bar, so its reply runs on into the first held bars, never into a run of
// bars further on: a reply that ends with a start of the held bars
// repeats them (the longest such start), and one that lies wholly among
// them is looked for among the first `most` only (as many as the server
// can have gained).
size_t RepeatedFirstHeld(const std::vector<int32_t>& dates, const std::vector<BarKey>& held,
                         size_t most);

// The keys of older bars (a history reply to a request for the bars before
// the first held bar, oldest first) as they join the held bars of keys held
// (ascending, not empty): the reply's newest bars take the keys of the first
// held bars it repeats (RepeatedFirstHeld, among the first `most`);
// repeating none, its newest bar lies just before the first held bar. Day
// lines keep their dates.
std::vector<BarKey> OlderBarKeys(const std::vector<int32_t>& dates, const std::vector<BarKey>& held,
                                 size_t most);

// The index of the first key not below key (keys.size() when none is).
int FirstBarFrom(const std::vector<BarKey>& keys, BarKey key);
