/*
 * Maps a text's size, and marks at the front of its name, to a font number and a base line. Every
 * lookup starts from the size table; the name can then turn the result into a team, prefecture or
 * race font. The version's locale and region matter to dynamic texts only, and the team number is
 * read from the movie instance.
 */
#include "APP/Layout/Player/TextRules.h"

#include <algorithm>
#include <charconv>

#include "APP/Layout/Player/Document.h"
#include "APP/System/Font/Font.h"
#include "APP/System/Version/VersionInfo.h"
#include "common/Text.h"

namespace Sys::Flash {
namespace {

constexpr std::string_view kTeamMark = "_TS";

struct SizeRow {
    int size;
    int font;
    int baseLine;
};

constexpr SizeRow kSizes[] = {
    {10, Font::k8x10, 10},  {14, Font::k16x16, 14}, {16, Font::k16x16, 16},
    {18, Font::k20x20, 18}, {20, Font::k20x20, 20}, {26, Font::k28x28, 28},
    {28, Font::k28x28, 28}, {88, Font::k96x96, 96}, {96, Font::k96x96, 96},
};
constexpr SizeRow kOtherSize = {0, Font::kSystem, 16};

const SizeRow& FindSize(int size) {
    const SizeRow* const row = std::ranges::find(kSizes, size, &SizeRow::size);
    return row != std::end(kSizes) ? *row : kOtherSize;
}

/// A race unloads the menus' large font in favour of its own.
int GetLoadedFont(int font) {
    return font == Font::k28x28 && !Font::IsLoaded(font) ? Font::k28x28Race : font;
}

/// Whose team font it is: "M" mine, "O" the opponent's, "L" and two digits that of a list's row. Otherwise -1.
int GetUserValueIndex(std::string_view owner) {
    constexpr size_t kDigits = 2;

    if (owner.starts_with('M')) {
        return 0;
    }
    if (owner.starts_with('O')) {
        return 1;
    }
    unsigned row = 0;
    if (owner.starts_with('L') && owner.size() > kDigits) {
        const char* const end = owner.data() + 1 + kDigits;
        // Both characters must be digits: "L07" gives 7, but in "L7x" the parse stops early and
        // the answer is -1. The size check above keeps `end` inside the text.
        if (std::from_chars(owner.data() + 1, end, row).ptr == end) {
            return static_cast<int>(row);
        }
    }
    return -1;
}

/// The number comes from the server: one that is no team font gives the first.
int GetTeamFont(std::string_view owner, int size, const Instance* instance) {
    // Only sizes 88 and 96 lead to the large team fonts; all others, unknown sizes included, use
    // the 30x30 ones.
    const int first = FindSize(size).font == Font::k96x96 ? Font::k96x96Team : Font::k30x30Team;
    const int index = GetUserValueIndex(owner);
    const int number = index >= 0 && instance != nullptr ? instance->getUserValue(index) : 0;
    return first + (number >= 0 && number < Font::kTeamStyleCount ? number : 0);
}

/// The Chinese fonts lack the names of the Japanese prefectures.
int GetPrefectureFont(int font) {
    switch (font) {
    case Font::k16x16:
        return Font::k16x16Prefecture;
    case Font::k20x20:
        return Font::k20x20Prefecture;
    case Font::k28x28:
        return Font::k28x28Prefecture;
    default:
        return font;
    }
}

}  // namespace

int GetDynamicTextFont(std::string_view fieldName, int size, const Instance* instance) {
    const VersionInfo& version = VersionInfo::GetInstance();
    const int font = FindSize(size).font;
    // The team mark and "_CJR" also begin with an underscore, so they are tested before the
    // general rule below, which would otherwise claim them in the Japanese region.
    if (fieldName.starts_with(kTeamMark)) {
        return GetTeamFont(fieldName.substr(kTeamMark.size()), size, instance);
    }
    if (fieldName.starts_with("_CJR")) {
        return version.GetLocale() == VersionInfo::KIND_CN ? GetPrefectureFont(font) : GetLoadedFont(font);
    }
    if (fieldName.starts_with('_') && version.GetRegionCode() == VersionInfo::REGION_JP) {
        return fieldName.starts_with("_CO_") ? Font::k28x28Antique : Font::k28x28Race;
    }
    return GetLoadedFont(font);
}

int GetStaticTextFont(std::string_view key, int size, const Instance* instance) {
    constexpr size_t kAlignmentPrefix = 4;  // As "_sc_".

    // The first four characters are dropped whatever they are: "_sc__TSM" becomes "_TSM", my
    // team's font. The min keeps substr from throwing on a shorter key, which becomes empty and is
    // chosen by size alone.
    const std::string_view name = key.substr(std::min(kAlignmentPrefix, key.size()));
    return name.starts_with(kTeamMark) ? GetTeamFont(name.substr(kTeamMark.size()), size, instance)
                                       : GetLoadedFont(FindSize(size).font);
}

int GetBaseLine(int size) {
    return FindSize(size).baseLine;
}

std::string_view StripMarkup(std::string_view text) {
    constexpr size_t kMaxBytes = kMostStrippedBytes;

    const size_t first = text.starts_with('<') ? text.find('>') : text.npos;
    // The text starts after the second '>'. In "<p><font>Hi</font></p>" these are at 2 and 8, so
    // nine bytes go and the next '<' ends "Hi". With fewer than two, the argument comes back
    // whole, without the byte limit.
    const size_t second = first != text.npos ? text.find('>', first + 1) : text.npos;
    if (second == text.npos) {
        return text;
    }
    text.remove_prefix(second + 1);
    return common::CutUtf8(text.substr(0, text.find('<')), kMaxBytes);
}

}  // namespace Sys::Flash
