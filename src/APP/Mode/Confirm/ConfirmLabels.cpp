#include "APP/Mode/Confirm/ConfirmLabels.h"

#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Mode/MenuUtil/Text/MenuStrUtil.h"
#include "APP/System/Message/MessageDBManager.h"
#include "common/Text.h"

namespace Confirm {

std::string Message(int id) {
    return Sys::MessageDBManager::GetInstance().GetMessageText(id);
}

std::string Numbered(std::string_view name, int number, std::string_view suffix) {
    std::string text(name);
    text += common::FormatMessageText("%02d", {number});
    text += suffix;
    return text;
}

std::string NumberText(int value) {
    return Mode::MenuStrUtil().FormatNumber(value, 0);
}

std::string ToFullWidth(std::string_view text) {
    constexpr char32_t kFullWidthOffset = 0xFEE0;  // From '!' to U+FF01.
    constexpr char32_t kIdeographicSpace = 0x3000;
    std::string wide;
    for (const char c : text) {
        char32_t code = 0;
        if (c == ' ') {
            code = kIdeographicSpace;
        } else if (c > ' ' && c <= '~') {
            code = static_cast<char32_t>(c) + kFullWidthOffset;
        } else {
            wide += c;
            continue;
        }
        // Both forms are three bytes of UTF-8.
        wide += static_cast<char>(0xE0 | (code >> 12));
        wide += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        wide += static_cast<char>(0x80 | (code & 0x3F));
    }
    return wide;
}

bool IsTerminal() {
    return Mode::GameInfo::GetInstance().GetPlaceInfo().kind == Mode::CabinetKind::Terminal;
}

}  // namespace Confirm
