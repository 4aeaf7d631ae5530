// Whether the bytes of a settings file (an INI-style text: "zeb.ini", the
// scheme files) can be such a text at all. A file that cannot is damaged:
// the program refuses it rather than read garbage from it or write it back.
#pragma once
#include <string_view>

namespace settings {

// True when the text holds a byte that no text holds (a control byte other
// than tab, CR and LF, such as NUL, or DEL, which no GBK character uses),
// or when it holds lines of content but not one "[section]" line. An empty
// file, or one of blank and comment lines only, is not damaged.
bool IsDamagedSettingsText(std::string_view text);

}  // namespace settings
