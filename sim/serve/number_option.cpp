// Whole numbers of the command line, checked against their range
// (number_option.h).
#include "sim/serve/number_option.h"

#include <charconv>
#include <system_error>

namespace sim {

bool TakeNumber(const std::string& name, const char* value, int64_t least, int64_t most,
                int64_t* out, std::string* error) {
  // The range text is built once and used by both refusals.
  const std::string range =
      " takes a whole number from " + std::to_string(least) + " to " + std::to_string(most);
  // A null value is an option given last on the command line with nothing after it.
  if (!value) {
    *error = name + range;
    return false;
  }
  const std::string text = value;
  int64_t number = 0;
  const char* end = text.data() + text.size();
  // from_chars takes no plus sign and no blanks, and says when the number
  // does not fit rather than clamping it.
  const auto [stop, status] = std::from_chars(text.data(), end, number);
  // Refused on any of these: empty text, a parse failure or overflow, text left after the digits
  // (as in "12x"), or a value out of range.
  if (text.empty() || status != std::errc() || stop != end || number < least || number > most) {
    *error = name + range + ", not \"" + text + "\"";
    return false;
  }
  *out = number;
  return true;
}

// Parsed through the 64-bit form; the cast back cannot change the value, since it lies within an
// int's bounds.
bool TakeNumber(const std::string& name, const char* value, int least, int most, int* out,
                std::string* error) {
  int64_t number = 0;
  if (!TakeNumber(name, value, int64_t{least}, int64_t{most}, &number, error)) return false;
  *out = static_cast<int>(number);
  return true;
}

bool TakeNumber(const std::string& name, const char* value, uint32_t* out, std::string* error) {
  int64_t number = 0;
  // The whole unsigned 32-bit range fits in int64, so values above INT32_MAX are still taken.
  if (!TakeNumber(name, value, int64_t{0}, int64_t{UINT32_MAX}, &number, error)) return false;
  *out = static_cast<uint32_t>(number);
  return true;
}

bool TakeNumbers(const std::string& name, const char* value, int least, int most,
                 std::vector<int>* out, std::string* error) {
  out->clear();
  // A missing value is read as an empty list, whose one empty item is refused.
  const std::string list = value ? value : "";
  size_t start = 0;
  do {
    const size_t comma = list.find(',', start);
    // With no comma left, substr with npos takes the rest of the list.
    const std::string item = list.substr(start, comma == std::string::npos ? comma : comma - start);
    int number = 0;
    if (!TakeNumber(name, item.c_str(), least, most, &number, error)) {
      if (value) *error += " in \"" + list + "\"";
      return false;
    }
    out->push_back(number);
    // A trailing comma, as in "1,", leaves start equal to the size, so the loop runs once more on
    // an empty item and refuses it; "1,,2" is refused the same way.
    start = comma == std::string::npos ? list.size() + 1 : comma + 1;
  } while (start <= list.size());
  return true;
}

}  // namespace sim
