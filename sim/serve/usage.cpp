// A simulator program's usage (usage.h).
#include "sim/serve/usage.h"

#include <cstdio>
#include <cstring>

namespace sim {

int Usage(const char* program, std::initializer_list<const char*> optionLines) {
  // The width of "usage: " and the program name plus a space, so each later line starts under the
  // first option.
  const int indent = int(std::strlen("usage: ") + std::strlen(program) + 1);
  std::fprintf(stderr, "usage: %s", program);
  bool first = true;
  for (const char* line : optionLines) {
    if (first) std::fprintf(stderr, " %s\n", line);
    else std::fprintf(stderr, "%*s%s\n", indent, "", line);
    first = false;
  }
  // With no option lines the first line still ends with a newline.
  if (first) std::fprintf(stderr, "\n");
  return 2;
}

}  // namespace sim
