// The numbers the simulator programs take on their command lines: a value
// is taken only when it is a whole decimal number (an optional minus sign,
// then digits, nothing else) inside the option's range; anything else,
// including a number too large for any integer, is refused with a message
// naming the option, the value and the range. Nothing is clamped or
// wrapped on the way.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace sim {

// value of option name within [least, most]; false with *error said.
bool TakeNumber(const std::string& name, const char* value, int64_t least, int64_t most,
                int64_t* out, std::string* error);
// The same for an int option.
bool TakeNumber(const std::string& name, const char* value, int least, int most, int* out,
                std::string* error);
// The same for an unsigned 32-bit option, its whole range.
bool TakeNumber(const std::string& name, const char* value, uint32_t* out, std::string* error);
// A comma-separated list of such numbers ("1,2,3"), each within the range.
bool TakeNumbers(const std::string& name, const char* value, int least, int most,
                 std::vector<int>* out, std::string* error);

// The ranges the simulators' options share.
constexpr int kMaxPort = 65535;
constexpr int kMaxMilliseconds = 3600 * 1000;  // an hour: more is no test of a wait

}  // namespace sim
