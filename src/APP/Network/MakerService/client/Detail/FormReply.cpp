#include <array>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <span>

#include "APP/Network/MakerService/client/Detail/FormPosts.h"

namespace {

constexpr std::int32_t kResultsPairs = 16;
constexpr std::int32_t kBoardAuthPairs = 64;
constexpr std::size_t kMaxGroups = 99;
constexpr std::size_t kCredentialsLength = 31;
constexpr int kMaxMinor = 99;
constexpr int kMaxMajor = 99;

struct FieldRow {
    const char* key;
    std::span<char> field;
    bool isDecoded;
};

std::array<FieldRow, 32> ReplyFields(vantu_auth_reply& reply) {
    return {{
        {"RESULTS", reply.results, false},
        {"SERVER_TIME", reply.serverTime, false},
        {"SERVER_TIME_UTC", reply.serverTimeUtc, false},
        {"AUTH_INTERVAL", reply.authInterval, false},
        {"FILE_URL", reply.fileUrl, false},
        {"URL_1", reply.url1, false},
        {"URL_2", reply.url2, false},
        {"URL_3", reply.url3, false},
        {"EXPIRATION_DATE", reply.expirationDate, false},
        {"COUNTRY_CD", reply.countryCode, false},
        {"PLACE_ID", reply.placeId, false},
        {"SHOP_NAME", reply.shopName, true},
        {"SHOP_NICKNAME", reply.shopNickname, true},
        {"AREA_0", reply.area[0], true},
        {"AREA_1", reply.area[1], true},
        {"AREA_2", reply.area[2], true},
        {"AREA_3", reply.area[3], true},
        {"SHOP_NAME_EN", reply.shopNameEn, true},
        {"SHOP_NICKNAME_EN", reply.shopNicknameEn, true},
        {"AREA_0_EN", reply.areaEn[0], true},
        {"AREA_1_EN", reply.areaEn[1], true},
        {"AREA_2_EN", reply.areaEn[2], true},
        {"AREA_3_EN", reply.areaEn[3], true},
        {"AREA_FULL_0", reply.areaFull[0], true},
        {"AREA_FULL_1", reply.areaFull[1], true},
        {"AREA_FULL_2", reply.areaFull[2], true},
        {"AREA_FULL_3", reply.areaFull[3], true},
        {"AREA_FULL_0_EN", reply.areaFullEn[0], true},
        {"AREA_FULL_1_EN", reply.areaFullEn[1], true},
        {"AREA_FULL_2_EN", reply.areaFullEn[2], true},
        {"AREA_FULL_3_EN", reply.areaFullEn[3], true},
        {"PREFECTURE_ID", reply.prefectureId, false},
    }};
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// The update check's own grammar.

/// One pair of an updatacheck.do reply: its whole text and its value.
struct CheckPair {
    std::string_view text;
    std::string_view value;  ///< The second piece when cut at "=", ",", CR and LF; empty when there is none.
    bool hasValue = false;

    bool Holds(std::string_view key) const { return text.find(key) != std::string_view::npos; }
};

std::vector<CheckPair> SplitCheckPairs(std::string_view body) {
    std::vector<CheckPair> pairs;
    for (std::size_t start = 0; start < body.size();) {
        const std::size_t end = std::min(body.find('&', start), body.size());
        if (end > start) {
            CheckPair pair{.text = body.substr(start, end - start)};
            int piece = 0;
            for (std::size_t at = 0; at < pair.text.size() && piece < 2;) {
                const std::size_t cut = std::min(pair.text.find_first_of("=,\r\n", at), pair.text.size());
                if (cut > at && ++piece == 2) {
                    pair.value = pair.text.substr(at, cut - at);
                    pair.hasValue = true;
                }
                at = cut + 1;
            }
            pairs.push_back(pair);
        }
        start = end + 1;
    }
    return pairs;
}

struct GroupKey {
    const char* key;
    std::size_t width;  ///< Characters kept of the value.
};

enum GroupField { Ver, Url, Size, Crc, CheckUrl, CheckSize, CheckCrc, ExeVer, InfoSize, ComSize, ComTime, LanInfoSize };

constexpr GroupKey kGroupKeys[] = {
    {"UPDATE_VER_", 13}, {"UPDATE_URL_", 255}, {"UPDATE_SIZE_", 20}, {"UPDATE_CRC_", 8},
    {"CHECK_URL_", 255}, {"CHECK_SIZE_", 20},  {"CHECK_CRC_", 8},    {"EXE_VER_", 13},
    {"INFO_SIZE_", 5},   {"COM_SIZE_", 5},     {"COM_TIME_", 5},     {"LAN_INFO_SIZE_", 4},
};
constexpr std::size_t kGroupSize = std::size(kGroupKeys);

using Group = std::array<std::string, kGroupSize>;

template <typename T>
T ReadNumber(const std::string& text, int base = 10) {
    T value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value, base);
    return value;
}

/// "ABCD0JPN01.02": eight characters, then major "." minor. False unless both numbers are read.
bool ReadVersionText(const std::string& text, int& major, int& minor) {
    return std::sscanf(text.c_str(), "%*08s%02d.%02d", &major, &minor) == 2;
}

}  // namespace

std::int32_t vantu_form_parse(vantu_form_pair* pairs, std::int32_t* count, const char* body) {
    const std::int32_t capacity = *count;
    std::int32_t found = 0;
    const std::string_view text(body);
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find('&', start), text.size());
        if (end > start) {
            if (found < capacity) {
                const std::string_view piece = text.substr(start, end - start);
                const std::size_t equals = piece.find('=');
                vantu_form_pair& pair = pairs[found];
                pair.key = piece.data();
                pair.keyLength = std::min(equals, piece.size());
                pair.value = equals == std::string_view::npos ? nullptr : piece.data() + equals + 1;
                pair.valueLength = equals == std::string_view::npos ? 0 : piece.size() - equals - 1;
            }
            ++found;
        }
        start = end + 1;
    }
    *count = found;
    return found > capacity ? -1 : 0;
}

const vantu_form_pair* vantu_form_find(const vantu_form_pair* pairs, std::int32_t count, std::string_view key) {
    for (std::int32_t i = 0; i < count; ++i) {
        if (std::string_view(pairs[i].key, pairs[i].keyLength) == key) {
            return &pairs[i];
        }
    }
    return nullptr;
}

void vantu_form_copy(const vantu_form_pair* pair, char* field, std::size_t width) {
    const std::size_t length = pair == nullptr || pair->value == nullptr ? 0 : std::min(width - 1, pair->valueLength);
    if (length > 0) {
        std::memcpy(field, pair->value, length);
    }
    field[length] = '\0';
}

void vantu_form_copy_decoded(const vantu_form_pair* pair, char* field, std::size_t width) {
    std::size_t length = 0;
    const std::size_t size = pair == nullptr || pair->value == nullptr ? 0 : pair->valueLength;
    for (std::size_t i = 0; i < size && length + 1 < width; ++i) {
        const char c = pair->value[i];
        if (c == '+') {
            field[length++] = ' ';
        } else if (c == '%' && i + 2 < size && HexValue(pair->value[i + 1]) >= 0 && HexValue(pair->value[i + 2]) >= 0) {
            field[length++] = static_cast<char>(HexValue(pair->value[i + 1]) * 16 + HexValue(pair->value[i + 2]));
            i += 2;
        } else {
            field[length++] = c;
        }
    }
    field[length] = '\0';
}

std::int32_t vantu_form_results(const char* body) {
    vantu_form_pair pairs[kResultsPairs];
    std::int32_t count = kResultsPairs;
    if (vantu_form_parse(pairs, &count, body) != 0) {
        return -1;
    }
    const vantu_form_pair* results = vantu_form_find(pairs, count, "RESULTS");
    if (results == nullptr) {
        return -1;
    }
    char digits[4];
    vantu_form_copy(results, digits, sizeof(digits));
    int value = 0;
    const auto [end, error] = std::from_chars(digits, digits + std::strlen(digits), value);
    return error == std::errc() && end != digits ? value : -1;
}

std::int32_t vantu_parse_boardauth(const char* body, vantu_auth_reply& reply) {
    reply = {};
    std::vector<vantu_form_pair> pairs(kBoardAuthPairs);
    std::int32_t count = kBoardAuthPairs;
    if (vantu_form_parse(pairs.data(), &count, body) != 0) {
        return -3;
    }
    for (const FieldRow& row : ReplyFields(reply)) {
        const vantu_form_pair* pair = vantu_form_find(pairs.data(), count, row.key);
        if (row.isDecoded) {
            vantu_form_copy_decoded(pair, row.field.data(), row.field.size());
        } else {
            vantu_form_copy(pair, row.field.data(), row.field.size());
        }
    }
    return 0;
}

std::int32_t vantu_parse_updatacheck(std::string_view body, vantu_update_offer& offer) {
    offer = {};
    const std::vector<CheckPair> pairs = SplitCheckPairs(body);
    std::size_t at = 0;
    const auto next = [&pairs, &at]() -> const CheckPair* { return at < pairs.size() ? &pairs[at] : nullptr; };

    if (next() == nullptr || !next()->Holds("RESULTS") || !next()->hasValue) {
        return -3;
    }
    if (next()->value.substr(0, 3) != "001") {
        return -1;
    }
    ++at;

    std::vector<Group> groups;
    while (next() != nullptr && next()->Holds(kGroupKeys[Ver].key)) {
        if (groups.size() == kMaxGroups) {
            return -6;
        }
        Group group;
        for (std::size_t field = 0; field < kGroupSize; ++field) {
            const CheckPair* pair = next();
            if (pair == nullptr || !pair->Holds(kGroupKeys[field].key) || !pair->hasValue) {
                return -3;
            }
            group[field] = std::string(pair->value.substr(0, kGroupKeys[field].width));
            ++at;
        }
        groups.push_back(std::move(group));
    }

    if (next() == nullptr || !next()->Holds("USER_ID")) {
        return -3;
    }
    if (groups.empty()) {
        return 2;
    }
    if (!next()->hasValue) {
        return -3;
    }
    const std::string user(next()->value.substr(0, 12));
    ++at;
    if (next() == nullptr || !next()->Holds("PASSWORD") || !next()->hasValue) {
        return -3;
    }
    const std::string password(next()->value.substr(0, 12));
    ++at;
    std::string latest;
    if (next() != nullptr && next()->Holds("EXE_VER") && next()->hasValue) {
        latest = std::string(next()->value.substr(0, 13));
    }

    for (const Group& group : groups) {
        int major = 0;
        int minor = 0;
        if (!ReadVersionText(group[Ver], major, minor) || major < 1 || major > kMaxMajor || minor < 0 ||
            minor > kMaxMinor) {
            offer = {};
            return -6;
        }
        offer.versions.push_back({
            .version = kovra::MakeVersion(major, minor),
            .checkCrc = ReadNumber<std::uint32_t>(group[CheckCrc], 16),
            .checkSize = ReadNumber<std::uint64_t>(group[CheckSize]),
            .imageSize = ReadNumber<std::uint64_t>(group[Size]),
            .checkUrl = group[CheckUrl],
            .imageUrl = group[Url],
        });
    }
    const Group& last = groups.back();
    offer.server = {
        .interval = ReadNumber<std::uint64_t>(last[ComTime]),
        .receiveSize = ReadNumber<std::uint32_t>(last[ComSize]),
        .credentials = (user + ":" + password).substr(0, kCredentialsLength),
    };
    int major = 0;
    int minor = 0;
    if (!ReadVersionText(latest, major, minor) || major < 0 || major > kMaxMajor || minor < 0 || minor > kMaxMinor) {
        offer = {};
        return -6;
    }
    offer.latestVersion = kovra::MakeVersion(major, minor);
    offer.infoInterval = ReadNumber<std::int32_t>(last[InfoSize]);
    offer.lanInfoInterval = ReadNumber<std::int32_t>(last[LanInfoSize]);
    return 0;
}

const char* vantu_error_message(std::int32_t code) {
    struct Row {
        std::int32_t code;
        const char* text;
    };
    static constexpr Row kRows[] = {
        {400, "Bad Request"},
        {401, "Unauthorized"},
        {402, "Payment Required"},
        {403, "Forbidden"},
        {404, "Not Found"},
        {405, "Method Not Allowed"},
        {406, "Not Acceptable"},
        {407, "Proxy Authentication Required"},
        {408, "Request Time-out"},
        {409, "Conflict"},
        {410, "Gone"},
        {411, "Length Required"},
        {412, "Precondition Failed"},
        {413, "Request Entity Too Large"},
        {414, "Request-URI Too Large"},
        {415, "Unsupported Media Type"},
        {416, "Requested range not satisfiable"},
        {417, "Expectation Failed"},
        {500, "Internal Server Error"},
        {501, "Not Implemented"},
        {502, "Bad Gateway"},
        {503, "Service Unavailable"},
        {504, "Gateway Time-Out"},
        {505, "HTTP Version Not Supported"},
        {901, "CRC Checklist Error"},
        {902, "Divided Updata CRC Check Error"},
        {904, "Download Updata Size Check Error"},
    };
    for (const Row& row : kRows) {
        if (row.code == code) {
            return row.text;
        }
    }
    return "Unknown";
}
