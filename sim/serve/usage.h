// What a simulator program says to --help and to a command line it does
// not take: its name and the options it takes, a group of them a line, the
// later lines under the first, on standard error.
#pragma once
#include <initializer_list>

namespace sim {

// Prints the usage; the exit status of a refused command line (2).
int Usage(const char* program, std::initializer_list<const char*> optionLines);

}  // namespace sim
