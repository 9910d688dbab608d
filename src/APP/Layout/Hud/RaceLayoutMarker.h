// The markers that float over the rival cars on screen, saying who each rival is and how far away. The base places
// three marker movies by the rivals' projected points and distances, and orders their draws; the battle markers label
// them with linked cabinets, car names, crowns and, abroad, a country flag; the story markers with the story's
// characters and an exclamation mark when the console says so. Main thread only.
#pragma once

#include <array>
#include <atomic>

#include "APP/Game/Link/VSNetCommon.h"
#include "APP/Game/Race/Phase/RacePhase.h"
#include "APP/Layout/Base/ScreenMovies.h"
#include "APP/System/File/File.h"
#include "APP/System/File/LoadRequest.h"

class RaceLayoutMarkerBase {
public:
    static constexpr int kRivalCount = 3;
    static constexpr float kNoDistance = 1e9f;  ///< Millimetres: no rival.

    /// Where a marker stands.
    enum Placement : int { kHidden = 0, kInFront = 1, kBehind = 2 };

    struct Entry {
        int rival = 0;                 ///< Which rival the entry belongs to.
        int state = kHidden;           ///< Belongs to the entry's place, not to its rival: sorting leaves it.
        float distance = kNoDistance;  ///< Millimetres, as the race library reports it.
    };

    RaceLayoutMarkerBase();
    virtual ~RaceLayoutMarkerBase();

    void SetDistances(float first, float second, float third);
    /// By distance, nearest first, carrying each rival's index with its distance.
    void Sort();
    /// Rival 0 to 2: whether it is behind, and the distance shown.
    void SetDistanceText(int rival, FlashCommonInOut& movie, float value);
    void Place(std::array<FlashCommonInOut, kRivalCount>& movies);

    const Entry& GetEntry(int index) const { return m_entries[index]; }

protected:
    /// Nearest first the rivals in front, then farthest first those behind.
    void DrawMarkers(std::array<FlashCommonInOut, kRivalCount>& movies);

    std::array<Entry, kRivalCount> m_entries;
    std::array<bool, kRivalCount> m_bPointKnown{};  ///< The race manager knew the rival's marker point.
};

class RaceLayoutBattleMarker : public RaceLayoutMarkerBase, public LoadRequestExecute {
public:
    static constexpr std::uint32_t kCountryTexture = 0x764FFFF9;
    static constexpr int kCountryTextureBank = 93;

    RaceLayoutBattleMarker();
    ~RaceLayoutBattleMarker() override;

    void Create();
    void Remove();
    void UpdateFlash();
    bool IsRemoving() const;
    bool IsLoading();
    void Update();
    void Draw();
    void SetSEEnable(bool enable) { m_movies[0].SetSEEnable(enable); }

    /// Registers the flag on the worker.
    int execute() override;
    void SetCountryImage();

    std::array<FlashCommonInOut, kRivalCount>& GetMovies() { return m_movies; }

private:
    enum CountryLoad : int { kCountryNone, kCountryRequested, kCountryDone };

    void WriteInformation();
    void WriteTargetInformation(FlashCommonInOut& movie, int marker);

    std::array<FlashCommonInOut, kRivalCount> m_movies;
    int m_bInfoWritten = 0;
    Mode::VSNetCommon m_net;
    std::atomic<int> m_niCountryLoad = kCountryNone;  ///< Set last by the worker.
    Sys::File::Handle m_file;
};

class RaceLayoutStoryMarker : public RaceLayoutMarkerBase {
public:
    /// What the story console tells the markers: per rival its character, whether it is special and whether present.
    struct RivalInfo {
        int first = 0;
        struct Rival {
            int character = 0;
            int special = 0;
            int present = 0;
            int exclamation = 0;
        };
        std::array<Rival, kRivalCount> rivals{};
    };

    RaceLayoutStoryMarker();
    ~RaceLayoutStoryMarker() override;

    void Create();
    void Remove();
    void UpdateFlash();
    bool IsRemoving() const;
    bool IsLoading();
    void Update();
    void Draw();

    /// Once per Create.
    void SetRivalInfo(const RivalInfo& info);
    /// Rival i has (re)appeared: the list's entry i gives its special and present flags.
    void ShowExclamation(int rival, const std::array<RivalInfo::Rival, kRivalCount>& list);
    void HideRival(int rival);

    std::array<FlashCommonInOut, kRivalCount>& GetMovies() { return m_movies; }

private:
    enum ExclamationPhase : int { kExclamationIdle, kExclamationStart, kExclamationShown };

    int MarkerId(int rival) const;
    void StepExclamation();

    std::array<FlashCommonInOut, kRivalCount> m_movies;
    int m_bInfoWritten = 0;
    RivalInfo m_info;
    int m_bInfoSet = 0;
    RacePhase m_exclamation;
};
