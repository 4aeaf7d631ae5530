/*
 * Decides whether a settings text is damaged in two passes: one foreign byte anywhere settles it,
 * then the trimmed lines are scanned, where the first "[" line clears the text and content lines
 * with no such line mark it damaged.
 */
#include "settings/damaged_text.h"

#include "settings/text_trim.h"

namespace settings {

namespace {

bool IsForeignByte(unsigned char b) {
  return (b < 0x20 && b != '\t' && b != '\r' && b != '\n') || b == 0x7F;
}

bool IsComment(std::string_view line) {
  return line[0] == '#' || line[0] == ';' || line.substr(0, 2) == "//";
}

}  // namespace

bool IsDamagedSettingsText(std::string_view text) {
  for (char c : text) {
    if (IsForeignByte(static_cast<unsigned char>(c))) return true;
  }
  bool content = false;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = TrimBlanks(text.substr(pos, end - pos));
    pos = end + 1;
    // Empty lines are skipped before IsComment, which reads line[0] without a size check.
    if (line.empty() || IsComment(line)) continue;
    if (line[0] == '[') return false;
    content = true;
  }
  return content;
}

}  // namespace settings
