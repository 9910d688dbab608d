// Which build and which regional edition is running.
#pragma once

#include <cstdint>
#include <ctime>

namespace Sys {

/// The locale is set once, during start-up and before other threads exist; reading needs no lock after that.
class VersionInfo {
public:
    enum LocaleKind : int { KIND_JP = 0, KIND_EN = 1, KIND_CN = 2 };

    /// By LocaleKind: the file in data/Common that marks a disk of that edition. The first one present wins.
    static constexpr const char* kLocaleMarkers[] = {"LocaleJP.txt", "LocaleEN.txt", "LocaleCN.txt"};

    /// Codes above REGION_JP are export editions.
    enum RegionCode : int { REGION_NONE = 0, REGION_JP = 1, REGION_EN = 2, REGION_CN = 5, REGION_EXPORT2 = 8 };

    struct VersionParts {
        std::uint32_t major;
        std::uint32_t minor;
        std::uint32_t patch;
    };

    static VersionInfo& GetInstance();

    VersionInfo();
    virtual ~VersionInfo() = default;

    /// Chooses the edition. An unknown kind changes nothing and answers false.
    bool SetLocaleKind(int kind);

    /// Derives the version, its text and the game id from the region code and the locale.
    void Update();

    LocaleKind GetLocale() const { return m_eLocale; }
    RegionCode GetRegionCode() const { return m_eRegion; }
    std::uint32_t GetVersion() const { return m_uiVersion; }        ///< As 11018.
    const char* GetVersionText() const { return m_acVersionText; }  ///< As "1.10.18".
    const char* GetGameId() const { return m_acGameId; }
    int GetSourceRevision() const { return m_niSourceRevision; }  ///< Negative when unknown.
    std::time_t GetBuildTime() const { return m_niBuildTime; }

    /// 0 to 5; content tables leave out rows that ask for more.
    int GetContentLevel() const;
    int GetContentLevelCapped() const;  ///< At most 3.
    int GetStoredContentLevel() const { return m_niContentLevel; }
    /// Kept within 0 to 5.
    void SetContentLevel(int level) {
        m_niContentLevel = level < 0 ? 0 : level > kFullContentLevel ? kFullContentLevel : level;
    }

    static constexpr std::uint32_t GetMajor(std::uint32_t version) { return version / kMajorUnit; }
    static constexpr std::uint32_t GetMinor(std::uint32_t version) { return version % kMajorUnit / kMinorUnit; }
    static constexpr std::uint32_t GetPatch(std::uint32_t version) { return version % kMinorUnit; }
    static constexpr std::uint32_t MakeVersion(std::uint32_t major, std::uint32_t minor, std::uint32_t patch) {
        return major * kMajorUnit + minor * kMinorUnit + patch;
    }
    static constexpr VersionParts SplitVersion(std::uint32_t version) {
        return {GetMajor(version), GetMinor(version), GetPatch(version)};
    }

    /// The form of Vantu::PackedVersion. It has no major number: unpacking takes that of the running version.
    static std::uint32_t ToPackedVersion(std::uint32_t version);
    std::uint32_t GetPackedVersion() const;
    std::uint32_t FromPackedVersion(std::uint32_t packed) const;

    /// The earliest and the latest clock value that the cabinet accepts, in seconds since 1970 UTC.
    static std::time_t GetMinTime();
    static std::time_t GetMaxTime();

private:
    static constexpr std::uint32_t kMajorUnit = 10000;
    static constexpr std::uint32_t kMinorUnit = 100;
    static constexpr int kFullContentLevel = 5;

    std::uint32_t m_uiVersion = 0;
    char m_acVersionText[16] = {};
    char m_acGameId[32] = {};
    int m_niContentLevel = kFullContentLevel;
    int m_niSourceRevision = 11006;
    std::int32_t m_niBuildTime = 1378445165;  ///< Seconds since 1970 UTC.
    RegionCode m_eRegion = REGION_NONE;
    LocaleKind m_eLocale = KIND_JP;
};

}  // namespace Sys
