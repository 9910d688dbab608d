/*
 * Writes the number as plain characters first, then swaps each one for its message text.
 */
#include "APP/Mode/MenuUtil/Text/MenuStrUtil.h"

#include <algorithm>
#include <iomanip>
#include <sstream>

#include "APP/System/Message/MessageDBManager.h"

namespace Mode {
namespace {

struct DigitText {
    char character;
    int messageId;
};

constexpr DigitText kDigitTexts[] = {
    {'0', 50003}, {'1', 50004}, {'2', 36006}, {'3', 36007}, {'4', 36008}, {'5', 50005},
    {'6', 50006}, {'7', 50007}, {'8', 50008}, {'9', 50009}, {'-', 50032}, {',', 50033},
};

std::string ToDigitTexts(std::string_view plain) {
    std::string text;
    for (const char character : plain) {
        // A character without an entry in the table is dropped.
        const auto digit = std::ranges::find(kDigitTexts, character, &DigitText::character);
        if (digit != std::end(kDigitTexts)) {
            text += Sys::MessageDBManager::GetInstance().GetMessageText(digit->messageId);
        }
    }
    return text;
}

}  // namespace

std::string MenuStrUtil::FormatNumber(int value, int width) {
    std::ostringstream plain;
    // The fill goes between sign and digits: -5 at width 4 gives "-005". A longer number is not
    // cut, and a negative width counts as 0.
    plain << std::internal << std::setfill('0') << std::setw(std::max(width, 0)) << value;
    return ToDigitTexts(plain.str());
}

}  // namespace Mode
