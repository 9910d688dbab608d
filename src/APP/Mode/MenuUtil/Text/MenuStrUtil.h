// Numbers as the menus show them: each digit is a text of the message database, so every locale chooses its glyphs.
#pragma once

#include <string>

namespace Mode {

class MenuStrUtil {
public:
    /// Padded with zeros to `width` characters.
    static std::string FormatNumber(int value, int width);
};

}  // namespace Mode
