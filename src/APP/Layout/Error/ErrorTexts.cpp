/*
 * Turns an error into the strings of the error window: its number in full-width characters, its
 * main text and its advice. The last two come from one table keyed by error number, whose message
 * ids are looked up in the message database. A number without a row still gets a text, from the
 * error code itself or from a general advice. Lookup uses the error's value alone, so its category
 * plays no part in choosing a row.
 */
#include "APP/Layout/Error/ErrorTexts.h"

#include <algorithm>

#include "APP/System/Message/MessageDBManager.h"
#include "common/Text.h"

namespace error_window {
namespace {

struct TextRow {
    int number;
    int mainMessage;
    int subMessage;
};

// FindRow takes the first match, so a second row with the same number would be ignored.
constexpr TextRow kTexts[] = {
    {1, 15000, 15042},    {101, 15001, 15043},  {102, 15002, 15043},  {103, 15003, 50049},  {206, 15004, 15044},
    {207, 15005, 15045},  {301, 80267, 80268},  {302, 80269, 80270},  {303, 80271, 80272},  {501, 15006, 15046},
    {502, 15007, 15047},  {503, 15008, 15048},  {504, 15009, 15049},  {505, 15010, 15050},  {538, 15011, 80320},
    {550, 15012, 80273},  {551, 15013, 80274},  {552, 15014, 80275},  {553, 15015, 15051},  {602, 80279, 15052},
    {603, 80280, 80281},  {604, 80283, 80284},  {611, 80285, 15053},  {613, 80286, 80287},  {614, 80288, 15054},
    {615, 80289, 80290},  {701, 15017, 15055},  {702, 15018, 15056},  {711, 80291, 80292},  {712, 80293, 80294},
    {721, 80295, 80296},  {722, 80297, 80298},  {801, 15019, 15058},  {901, 15020, 15059},  {2001, 15024, 15063},
    {2201, 15027, 15064}, {2202, 15028, 15064}, {2203, 15029, 15064}, {2204, 15030, 80301}, {2205, 80302, 80303},
    {2206, 15031, 15065}, {2207, 80304, 80305}, {2208, 80306, 80303}, {2209, 15032, 80308}, {2210, 15033, 80308},
    {2211, 15034, 80309}, {2212, 15035, 80310}, {2301, 80311, 80312}, {2302, 80313, 80314}, {2303, 80315, 80316},
    {2304, 15036, 80317}, {2401, 15037, 80318}, {2402, 15038, 15067}, {2403, 15039, 15068}, {2404, 15040, 80319},
    {2405, 15041, 15069},
};

constexpr int kGeneralAdvice = 50049;
constexpr int kErrorWithSubCode = 604;

// Strings rather than characters, because a full-width digit takes several bytes in UTF-8. Indexes
// must stay within 0 to 9.
constexpr const char* kDigits[] = {"０", "１", "２", "３", "４", "５", "６", "７", "８", "９"};

const TextRow* FindRow(int number) {
    const TextRow* const row = std::ranges::find(kTexts, number, &TextRow::number);
    return row != std::end(kTexts) ? row : nullptr;
}

const char* GetMessage(int id) {
    return Sys::MessageDBManager::GetInstance().GetMessageText(id);
}

}  // namespace

std::string FormatNumber(int number) {
    // Keeps the thousands index within the digit table: 12345 becomes 9999 and a negative number
    // 0. 604 then splits into 0, 6, 0 and 4.
    number = std::clamp(number, 0, 9999);
    return common::FormatMessageText("Ｅ%s%s%s%s", {kDigits[number / 1000], kDigits[number / 100 % 10],
                                                    kDigits[number / 10 % 10], kDigits[number % 10]});
}

std::string GetMainText(const boost::system::error_code& error) {
    const TextRow* const row = FindRow(error.value());
    return row != nullptr ? GetMessage(row->mainMessage) : error.message();
}

/// The sub-code is the card unit's status byte, shown in hexadecimal.
std::string GetSubText(const boost::system::error_code& error, int subCode) {
    constexpr int kFirstStatus = 0x51;
    constexpr int kLastStatus = 0x56;

    const TextRow* const row = FindRow(error.value());
    const char* const text = GetMessage(row != nullptr ? row->subMessage : kGeneralAdvice);
    if (error.value() != kErrorWithSubCode) {
        return text;
    }
    // In this range the high hex digit is 5 and the low one 1 to 6, so decimal digits suffice:
    // 0x53 gives 5 and 3. Other values show two stars and don't index the table.
    const bool known = subCode >= kFirstStatus && subCode <= kLastStatus;
    return common::FormatMessageText(
        "%s（%s%s）", {text, known ? kDigits[subCode / 16] : "＊", known ? kDigits[subCode % 16] : "＊"});
}

}  // namespace error_window
