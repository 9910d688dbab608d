/*
 * Keeps the running edition and derives from it the version number, its text and the game id. A
 * locale picks a region, the region picks a row of kEditions, and Update writes the results, so it
 * has to run after a change of either. Until SetLocaleKind has accepted a kind, the region is
 * REGION_NONE and the version is that of kNoEdition, shown as 1.00.01.
 */
#include "APP/System/Version/VersionInfo.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "APP/System/Version/PackedVersion.h"

namespace Sys {
namespace {

struct EditionRow {
    VersionInfo::RegionCode region;
    std::uint16_t version;
    std::uint8_t modelDigits;
    std::uint8_t editionDigit;  ///< Shown with the English locale only.
};

constexpr EditionRow kEditions[] = {
    {VersionInfo::REGION_JP, 11018, 6, 0},
    {VersionInfo::REGION_EN, 10618, 5, 2},
    {VersionInfo::REGION_CN, 10218, 2, 0},
    {VersionInfo::REGION_EXPORT2, 10618, 5, 8},
};
constexpr EditionRow kNoEdition = {VersionInfo::REGION_NONE, 10001, 0, 0};

/// By locale kind.
constexpr VersionInfo::RegionCode kRegionOfLocale[] = {VersionInfo::REGION_JP, VersionInfo::REGION_EN,
                                                       VersionInfo::REGION_CN};

constexpr int kJapaneseEditionDigit = 1;
constexpr int kChineseEditionDigit = 5;
constexpr int kCappedContentLevel = 3;

const EditionRow& FindEdition(VersionInfo::RegionCode region) {
    const auto* row = std::ranges::find(kEditions, region, &EditionRow::region);
    return row != std::end(kEditions) ? *row : kNoEdition;
}

int GetEditionDigit(const EditionRow& edition, VersionInfo::LocaleKind locale) {
    switch (locale) {
    case VersionInfo::KIND_JP:
        return kJapaneseEditionDigit;
    case VersionInfo::KIND_EN:
        return edition.editionDigit;
    case VersionInfo::KIND_CN:
        return kChineseEditionDigit;
    }
    return 0;
}

// timegm reads the fields as UTC, where mktime would apply the process's own time zone.
std::time_t ParseUtc(const char* text) {
    std::tm fields{};
    strptime(text, "%Y-%m-%d %H:%M:%S", &fields);
    return timegm(&fields);
}

}  // namespace

VersionInfo& VersionInfo::GetInstance() {
    static VersionInfo instance;
    return instance;
}

VersionInfo::VersionInfo() {
    Update();
}

// The range test must come before the table lookup, as the kind is its index. m_eLocale holds
// known kinds only, so the closing comparison is false for an unknown one.
bool VersionInfo::SetLocaleKind(int kind) {
    if (kind >= KIND_JP && kind <= KIND_CN) {
        m_eLocale = static_cast<LocaleKind>(kind);
        m_eRegion = kRegionOfLocale[kind];
    }
    Update();
    return m_eLocale == kind;
}

// 11018 splits into 1, 10 and 18: the text is 1.10.18 and, with the Japanese locale, the game id
// is KQ8106-1-QX-MPR0-A18.
void VersionInfo::Update() {
    const EditionRow& edition = FindEdition(m_eRegion);
    m_uiVersion = edition.version;

    const int major = static_cast<int>(GetMajor(m_uiVersion));
    const int minor = static_cast<int>(GetMinor(m_uiVersion));
    const int patch = static_cast<int>(GetPatch(m_uiVersion));
    std::snprintf(m_acVersionText, sizeof m_acVersionText, "%d.%02d.%02d", major, minor, patch);
    std::snprintf(m_acGameId, sizeof m_acGameId, "%s%d%02d-%d-%s-%s%d-%s%02d", "KQ8", major, edition.modelDigits,
                  GetEditionDigit(edition, m_eLocale), "QX", "MPR", 0, "A", patch);
}

int VersionInfo::GetContentLevel() const {
    // The stored level counts in the Japanese edition and before an edition is chosen; the export
    // editions answer the full level whatever is stored.
    return m_eRegion > REGION_JP ? kFullContentLevel : m_niContentLevel;
}

int VersionInfo::GetContentLevelCapped() const {
    return std::min(GetContentLevel(), kCappedContentLevel);
}

std::uint32_t VersionInfo::ToPackedVersion(std::uint32_t version) {
    // 11018 has minor 10 and patch 18, which pack into 10 * 65536 + 18 = 655378; the major number
    // 1 is dropped.
    return Vantu::PackedVersion(GetMinor(version), GetPatch(version)).GetValue();
}

std::uint32_t VersionInfo::GetPackedVersion() const {
    return ToPackedVersion(m_uiVersion);
}

std::uint32_t VersionInfo::FromPackedVersion(std::uint32_t packed) const {
    const Vantu::PackedVersion version(packed);
    return MakeVersion(GetMajor(m_uiVersion), version.GetUpper(), version.GetLower());
}

std::time_t VersionInfo::GetMinTime() {
    return ParseUtc("2011-07-01 00:00:00");
}

std::time_t VersionInfo::GetMaxTime() {
    return ParseUtc("2038-01-01 23:59:59");
}

}  // namespace Sys
