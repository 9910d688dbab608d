// The player and the car of the current play.
#pragma once

#include <array>
#include <cstdint>

#include "APP/Game/PlayState/Records/FixedText.h"
#include "APP/Game/PlayState/Records/ResultRecords.h"
#include "APP/Game/PlayState/Records/StoryPlayInfo.h"

namespace Mode {

inline constexpr int kNoCar = -1;

/// The car's tuning. Up to 20 levels go into either side, ten at most; the later ones can be moved from side to side.
struct SettingInfo {
    static constexpr int kUnknownHorsePower = 999;
    static constexpr int kReadyTunedLevel = 10;  ///< Of each side of a ready-tuned car, which has 600 horsepower.

    int carId = 0;
    int power = 0;
    int handling = 0;
    int horsePower = 0;  ///< Derived by CalcHorsePower, like the next.
    int balance = 2;     ///< From 0, all handling, to 4, all power.

    int GetTotal() const { return power + handling; }
    bool IsTotalOver20() const;
    bool IsTotalOver30() const;

    void CalcHorsePower();

    /// `newLevel` spends a level that was earned; otherwise one moves over from the other side. False when refused.
    bool PowerUp(bool newLevel);
    bool HandlingUp(bool newLevel);
};

/// The car's class. The protocol calls it `level`; lower is better.
struct ClassInfo {
    static constexpr int kBest = 1;
    static constexpr int kNovice = 47;

    int mClassID = kNovice;
    int mOldClassID = kNovice;
    FixedText<28> mClassName;
    FixedText<28> mOldClassName;
    int mLevelCount = 0;  ///< Promotions earned and not yet shown.

    /// Carries the earned promotions out.
    void LevelUp();

    /// Forgets the class before them.
    void Reset();
};

/// A title's code and its texts. Code 0 is the title that every car starts with, and stands for none among those won.
struct Title {
    uint32_t code = 0;
    std::array<FixedText<28>, 3> lines{};
};

struct TitleInfo {
    Title current;
    std::array<Title, 3> won{};  ///< In this race, filled from the front.
    uint32_t special = 0;        ///< Awarded by the server, and not yet offered to the player.
};

/// The parts and colours of a car; 0 is the standard one.
struct DressUp {
    uint32_t defaultColor = 0;
    uint32_t customColor = 0;
    uint32_t wheel = 0;
    uint32_t wheelColor = 0;
    uint32_t aero = 0;
    uint32_t bonnet = 0;
    uint32_t wing = 0;
    uint32_t mirror = 0;
    uint32_t sticker = 0;
    uint32_t stickerColor = 0;
    uint32_t neon = 0;
    uint32_t trunk = 0;
    uint32_t plate = 0;
    uint32_t plateColor = 0;
    uint32_t specialSticker = 0;
    uint32_t specialStickerColor = 0;

    bool operator==(const DressUp&) const = default;
};

/// The driver's preferences.
struct CarSetting {
    bool view = true;           ///< From behind the car.
    bool transmission = false;  ///< Manual.
    bool retire = false;        ///< Driving the wrong way gives the race up.
    int meter = 0;              ///< 0 is the car's own, 1 to 4 the common ones.
    int volume = 2;             ///< Of the music.
    int bgm = 0;                ///< Which collection the race music comes from.
    int nameplate = 0;          ///< 1 to 24; 0 is the standard plate.
    int nameplateColor = 0;

    bool operator==(const CarSetting&) const = default;
};

struct UserData {
    static constexpr int kMaxCustomColors = 20;
    static constexpr int kMaxHp600Count = 5;

    bool cardPlay = false;
    uint32_t userId = 0;  ///< The server's.
    int ownedCarCount = 0;
    uint32_t tutorials = 0;  ///< Bits of k529::protobuf::TutorialType: those already seen.
    int hp600Count = 0;      ///< Ready-tuned cars that the player may give away.
    uint32_t teamId = 0;     ///< 0 without a team.
    DateText playTime;       ///< When this play began.

    int carId = 0;          ///< The display car id, which the protocol calls `visual_model`.
    uint32_t netCarId = 0;  ///< The server's id; 0 for a car that is not registered.
    int makerId = 0;
    int makerPosition = 0;  ///< Where the menus' list of makers opens.
    DriverName name;
    FixedText<64> searchCode;
    int regionId = 0;
    RegionName regionName;  ///< Derived from regionId when the record is stored.

    SettingInfo tuning;
    int TuneUpLv = 0;  ///< Levels earned. Above the tuning's total until the player has spent them.
    DressUp dressUp;
    int DressUpLv = 0;
    bool teamSticker = false;  ///< The car wears its team's sticker.
    ClassInfo classInfo;
    TitleInfo titles;
    CarSetting setting;

    int playCount = 0;
    int ownedCustomColors = 0;
    int customColorIndex = 0;        ///< The one chosen in the colour menu.
    bool earnedCustomColor = false;  ///< Kept by the server: a colour is due from an earlier play.
    bool customColorFlow = false;    ///< A colour was earned in this play.
    uint32_t ownedNameplates = 0;    ///< Bit n - 1 for plate n.

    RaceRecord race;
    StoryPlayInfo story;
    BattleRecord battle;
    TargetRecord target;
    ChallengeInfo challenge;
    TimeAttackRecord timeAttack;

    void SetDefault() { *this = UserData(); }
};

/// What the menus have noted about the play, for the server steps and the bookkeeping.
struct PlayFlags {
    bool cardEntry = false;  ///< The play began with a card.
    bool continued = false;
    bool raceCounted = false;        ///< The last race has been entered into the bookkeeping.
    bool challengeAnswered = false;  ///< The player was asked to take on a challenger.
    int challengeAnswer = 0;         ///< The row chosen: 0 accepts.
    bool hp600CardUsed = false;      ///< The car being created is the ready-tuned one.
    bool cardKnown = false;          ///< The server knew the card's owner.
    bool byPhone = false;
    bool byPartnerCard = false;
    bool rankingFailed = false;  ///< The time-attack rankings could not be fetched.
};

}  // namespace Mode
