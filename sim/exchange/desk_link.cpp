// The order desk's request lines and their answers (desk_link.h).
#include "sim/exchange/desk_link.h"

#include <cstdint>
#include <sstream>

#include "sim/serve/number_option.h"

namespace sim {

namespace {

constexpr size_t kMaxRef = 64;

bool Number(const std::string& text, int64_t most, int64_t* out) {
  std::string error;
  return TakeNumber("", text.c_str(), 0, most, out, &error);
}

std::string FillsReply(const std::vector<ExchangeFill>& fills) {
  std::string reply = "OK " + std::to_string(fills.size()) + "\n";
  for (const ExchangeFill& fill : fills) reply += FillLine(fill);
  return reply;
}

}  // namespace

std::string FillLine(const ExchangeFill& fill) {
  return "FILL " + fill.ref + " " + std::to_string(fill.price) + " " + std::to_string(fill.volume) +
         "\n";
}

bool ParseFillLine(const std::string& line, ExchangeFill* fill) {
  std::istringstream in(line);
  std::string word, price, volume, rest;
  int64_t p = 0, v = 0;
  if (!(in >> word >> fill->ref >> price >> volume) || (in >> rest) || word != "FILL" ||
      !Number(price, UINT32_MAX, &p) || !Number(volume, UINT32_MAX, &v))
    return false;
  fill->price = static_cast<uint32_t>(p);
  fill->volume = static_cast<uint32_t>(v);
  return true;
}

std::string AnswerDeskRequest(Exchange& exchange, const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  const std::string verb = words.empty() ? "" : words[0];
  const bool refOk = words.size() > 1 && words[1].size() <= kMaxRef;
  int64_t code = 0, limit = 0, volume = 0;
  if (verb == "PLACE" && words.size() == 7 && refOk && Number(words[2], INT32_MAX, &code) &&
      (words[3] == "B" || words[3] == "S") && Number(words[4], UINT32_MAX, &limit) &&
      Number(words[5], UINT32_MAX, &volume) && (words[6] == "1" || words[6] == "0")) {
    const ExchangeOrder order{words[1],
                              static_cast<int32_t>(code),
                              words[3] == "B",
                              static_cast<uint32_t>(limit),
                              static_cast<uint32_t>(volume),
                              words[6] == "1"};
    std::vector<ExchangeFill> fills;
    std::string reason;
    if (!exchange.Place(order, &fills, &reason)) return "NO " + reason + "\n";
    return FillsReply(fills);
  }
  if (verb == "WITHDRAW" && words.size() == 2 && refOk) {
    uint32_t left = 0;
    if (!exchange.Withdraw(words[1], &left)) return "NO the order cannot be withdrawn\n";
    return "OK " + std::to_string(left) + "\n";
  }
  if (verb == "FILLS" && words.size() == 2 && refOk)
    return FillsReply(exchange.TakeFills(words[1]));
  if (verb == "PRICE" && words.size() == 2 && Number(words[1], INT32_MAX, &code))
    return "OK " + std::to_string(exchange.LastPrice(static_cast<int32_t>(code))) + "\n";
  return "NO a request the desk does not know\n";
}

}  // namespace sim
