// The one object through which modes, scripts and screens share the state of the cabinet and of the current play.
//
// It is a face over plain records (Records/). To change one, copy it, change the copy and store it back: storing
// derives whatever depends on it. Main thread only, but for the network status and the clock.
#pragma once

#include <ctime>
#include <memory>
#include <span>
#include <vector>

#include "APP/Game/PlayState/Records/CabinetRecords.h"
#include "APP/Game/PlayState/Records/CreditRecord.h"
#include "APP/Game/PlayState/Records/ModeId.h"
#include "APP/Game/PlayState/Records/PlaceInfo.h"
#include "APP/Game/PlayState/Records/TargetInfo.h"
#include "APP/Game/PlayState/Records/UserData.h"
#include "APP/Game/PlayState/Tables/TableRows.h"
#include "APP/Sound/Manager/SoundIds.h"
#include "APP/System/Time/DateTime.h"
#include "APP/System/Time/TimeZone.h"
#include "Vorna/Interface/rkConfig.h"
#include "Vorna/Interface/rkRecords.h"

namespace boost::system {
class error_code;
}

namespace k529::protobuf {
class GhostCar;
}

namespace Sys::Device {
class FFBEffect;
class GameInput;
class TouchInput;
}  // namespace Sys::Device

namespace Sys::Setting {
class SettingHolder;
struct SettingData;
}  // namespace Sys::Setting

namespace Mode {

class IoBoard;        // IoBoard.h
class NetworkStatus;  // Records/NetworkStatus.h
struct PlayLinks;     // PlayLinks.h
struct RaceCarInfo;   // Records/RaceCarInfo.h

inline constexpr int kRaceSlotCount = 4;  ///< Slot 0 is the player's.

enum SceneFlags : unsigned {
    kSceneDemoCarEffects = 0x01,
    kSceneDemoCars = 0x02,
    kSceneReduced = 0x08,  ///< No post effects, no lighting step, and the menus' shaders.
    kSceneEffectPoints = 0x10,
    kSceneDeveloperPlain = 0x40,
};

/// One cabinet's race data, as it travels over the link.
struct RacePacket {
    static constexpr size_t kSize = 1400;

    alignas(8) std::array<uint8_t, kSize> bytes{};
};

class GameInfo {
public:
    /// Initialize replaces the instance; GetInstance creates one on the system's clock when there is none.
    static GameInfo& Initialize(const common::Clock& clock = common::Clock::System());
    static GameInfo& GetInstance();

    /// Finishes saving the settings, so the file service must still be running.
    static void Finalize();

    ~GameInfo();

    PlayLinks& GetLinks() { return *m_pLinks; }
    void SetIoBoard(std::unique_ptr<IoBoard> board);  ///< Without one there are no coins and no test switch.

    /// Once a frame, after the devices: coins, the test switch, errors of the I/O board and the settings file.
    void Update();

    /// Forgets the play: player, cars, course, music and results. Everything under "The cabinet" stays.
    void SetDefault();

    // ---- The cabinet ------------------------------------------------------------------------------------------------

    const ModeIds& GetModeIds() const { return m_modeIds; }
    void SetModeIds(const ModeIds& ids) { m_modeIds = ids; }  ///< For the framework alone.
    bool IsPerformanceMode() const { return m_modeIds.current == kModeVersusRace; }

    const PlaceInfo& GetPlaceInfo() const { return m_place; }
    bool SetPlaceInfo(const PlaceInfo& place);  ///< False for a kind that is none.

    /// Starts reading the saved settings; IsReady tells when that has ended.
    void LoadSettings();
    bool IsReady() const;

    /// Settings that differ from the current ones hold at once and are saved.
    void SetSettingData(const Sys::Setting::SettingData& settings);

    const CloseTimeSetting& GetCloseTimes() const { return m_closeTimes; }
    void SetCloseTimes(const Sys::Setting::SettingData& settings);

    const CabinetSetting& GetCabinetSetting() const { return m_cabinetSetting; }
    void SetCabinetSetting(const CabinetSetting& setting) { m_cabinetSetting = setting; }
    const DeviceSettings& GetDeviceSettings() const { return m_deviceSettings; }
    void SetMgCardSetting(bool used) { m_deviceSettings.mMgCardRw = used; }
    void SetIcCardVenderSetting(bool used) { m_deviceSettings.mIcCardVender = used; }
    void SetForceFeedbackSetting(bool used) { m_deviceSettings.mForceFeedback = used; }
    void SetTouchPanelSetting(bool used) { m_deviceSettings.mTouchPanel = used; }

    const CabinetState& GetCabinetState() const { return m_cabinetState; }
    void SetCabinetState(const CabinetState& state) { m_cabinetState = state; }
    const ModeState& GetModeState() const { return m_modeState; }
    void SetModeState(const ModeState& state) { m_modeState = state; }

    std::shared_ptr<Sys::Device::GameInput> GetGameInput() const { return m_pGameInput; }
    std::shared_ptr<Sys::Device::TouchInput> GetTouchInput() const { return m_pTouchInput; }
    std::shared_ptr<Sys::Device::FFBEffect> GetFFBEffect() const { return m_pFFBEffect; }
    void SetGameInput(std::shared_ptr<Sys::Device::GameInput> input) { m_pGameInput = std::move(input); }
    void SetTouchInput(std::shared_ptr<Sys::Device::TouchInput> input) { m_pTouchInput = std::move(input); }
    void SetFFBEffect(std::shared_ptr<Sys::Device::FFBEffect> effect) { m_pFFBEffect = std::move(effect); }

    /// The test switch is on, and no mode has locked the request.
    bool IsTestModeRequested() const { return m_bTestSwitch && !m_bTestModeLock; }
    void SetTestModeRequestLock(bool locked) { m_bTestModeLock = locked; }

    NetworkStatus& GetNetworkStatus() const { return *m_pNetworkStatus; }
    void SetNetworkError(const boost::system::error_code& error);  ///< After every request, failed or not.

    const VantuStatus& GetVantuStatus() const { return m_vantuStatus; }
    void UpdateVantuStatus();

    // Credits. A payment that the credits do not cover takes nothing and answers false; in free play all succeed.
    const CreditRecord& GetEventSetting() const { return m_credits; }
    void SetEventSetting(const CreditRecord& credits);
    int GetCredit() const { return m_credits.GetCredit(); }
    void AddCredit();
    bool UseCredits(int count);
    bool UseGameCredit() { return UseCredits(m_credits.gameCost); }
    bool UseCardCredits() { return UseCredits(m_credits.cardCost); }
    bool PayContinueCost() { return UseCredits(m_credits.continueCost); }
    bool PayCourseCharge() { return UseCredits(m_credits.fullCourseCost); }
    int GetCoinsForGame() const { return m_credits.GetCoinsNeeded(m_credits.gameCost); }
    int GetCardCoinsNeeded() const { return m_credits.GetCoinsNeeded(m_credits.cardCost); }
    int CalcCourseChargeCoins() const { return m_credits.GetCoinsNeeded(m_credits.fullCourseCost); }
    void CountCardPurchase() { ++m_credits.cardsBought; }
    void ClearGameStart() { m_credits.ClearPlayCounts(); }

    /// A full credit count keeps the acceptor locked whatever is asked here.
    void SetCoinLock(bool locked);

    // ---- Time. A std::time_t is UTC unless it is said to be local, which is the wall clock read as if it were UTC ---

    std::time_t GetTime() const;

    /// With the operator's zone and summer time, and in the operator's offline mode with the clock offset too.
    Sys::Utility::DateTime GetLocalTime() const;
    std::time_t GetLocalTimeT() const;
    static std::time_t ToTime_t(std::time_t time);  ///< To local.

    /// The calendar day of `a` minus that of `b`; neither is converted.
    static int GetDayDiff(std::time_t a, std::time_t b);

    // By local calendar days since `time`, where 0 is never.
    int GetDays(std::time_t time) const;  ///< What is left of 30.
    bool Is30daysOver(std::time_t time) const { return GetDays(time) == 0; }
    bool Is24HourOver(std::time_t time) const;

    bool IsTeamSuspensionAnnounced() const { return HasCome(m_place.calendar.teamSuspensionAnnouncement); }
    bool IsTeamSuspended() const { return HasCome(m_place.calendar.teamSuspension); }
    bool IsSuccessionCloseAnnounced() const { return HasCome(m_place.calendar.successionCloseAnnouncement); }
    bool IsSuccessionClosed() const { return HasCome(m_place.calendar.successionClose); }
    bool IsReleaseTimeReached() const { return HasCome(m_place.calendar.release); }

    // ---- The player -------------------------------------------------------------------------------------------------

    const UserData& GetUserData() const { return m_play.user; }

    /// Derives the region's and the class's names, the horsepower and the car of race slot 0, which also takes
    /// those parts and colours that have changed.
    void SetUserData(const UserData& user);

    // The records inside the user data.
    void SetRaceRecord(const RaceRecord& record);
    void SetBattleInfo(const BattleRecord& record) { m_play.user.battle = record; }
    void SetTargetOpponentInfo(const TargetRecord& record) { m_play.user.target = record; }
    void SetChallengeInfo(const ChallengeInfo& info) { m_play.user.challenge = info; }
    void SetTimeAttackRecord(const TimeAttackRecord& record) { m_play.user.timeAttack = record; }
    void StoreClassInfo(const ClassInfo& info) { m_play.user.classInfo = info; }
    void StoreTitleInfo(const TitleInfo& titles) { m_play.user.titles = titles; }

    /// When a further episode of the division has been cleared, checks for titles and promotions.
    void SetStoryPlayInfo(const StoryPlayInfo& story);

    /// Also dresses the car of race slot 0.
    void SetCarDressUp(const DressUp& dressUp);

    /// The tuning; its car id is replaced by the player's.
    void SetClassInfo(const SettingInfo& tuning);
    bool PowerUp(bool newLevel);
    bool HandlingUp(bool newLevel);

    /// 1 to 10, by the car's tuning.
    int GetGhostLevel() const;
    void SetDefaultGhostCar(k529::protobuf::GhostCar& ghost) const;

    /// The cars that take neither parts nor colours, and keep their horsepower secret. kNoCar asks for the player's.
    bool IsSpecialCar(int carId = kNoCar) const;
    bool IsSpecialCarOrCurrent(int carId) const { return IsSpecialCar(carId) || IsSpecialCar(); }

    PlayMode GetPlayMode() const { return m_play.mode; }
    void SetDevModeKind(PlayMode mode) { m_play.mode = mode; }

    const PlayFlags& GetPlayFlags() const { return m_play.flags; }
    void SetPlayFlags(const PlayFlags& flags) { m_play.flags = flags; }
    const TeamIDs& GetTeamIDs() const { return m_play.teamIds; }
    void SetTeamIDs(const TeamIDs& ids) { m_play.teamIds = ids; }
    bool GetEntryFlag() const { return m_play.entry; }
    void SetEntryFlag(bool entered) { m_play.entry = entered; }

    /// Both tell the other cabinets whether this one may be challenged.
    void SetVersusReady(bool ready);
    void SetVersusContinue(bool wanted);
    bool IsVersusReady() const { return m_play.versusReady; }
    bool IsVersusContinue() const { return m_play.versusContinue; }

    // ---- The race's cars. A slot that is none reads as empty and cannot be set --------------------------------------

    int GetCarID(int slot) const;
    bool IsRaceCarEntry(int slot) const { return GetCarID(slot) != kNoCar; }
    bool SetCarID(int slot, int carId, int aero = 0, bool tireOption = false);  ///< What is no car id empties the slot.

    /// Slot 0 comes with the player's name, tuning, class, title and counts.
    RaceCarInfo GetRaceCarInfo(int slot) const;
    /// The same into `info`, whose texts keep their room: for what asks in every frame.
    void GetRaceCarInfo(int slot, RaceCarInfo& info) const;
    bool SetRaceCarInfo(int slot, const RaceCarInfo& info);

    EngineSoundInfo GetEngineSoundInfo(int slot) const;

    // ---- The race's course. Each setter also chooses the map, and refuses a value outside its table -----------------

    /// What rkSeqInit needs for the current mode. The target's trail and the competition's tuning are left empty.
    rk::SConfig GetRaceSetting() const;

    bool SetEpisodeID(int episode);
    int GetEpisodeID() const { return m_play.episode; }
    void SetEpisodeNext();  ///< To the episode's second part, or without one to the next episode.
    /// The race library's series of the part being played: 1 for episode 001, whose event scenes are 3 to 5.
    int GetStoryEventNo() const;

    bool SetCourse(int course);
    int GetCourseID() const { return m_play.course; }
    bool SetTimeAttackRace(int course, bool withTraffic);
    const TimeAttackInfo& GetTimeAttackInfo() const { return m_play.timeAttackInfo; }
    void SetTimeAttackInfo(const TimeAttackInfo& info) { m_play.timeAttackInfo = info; }

    bool SetRamp(int ramp);
    int GetRamp() const { return m_play.ramp; }
    int GetCurrentArea() const;  ///< Of the ramp.
    void ApplyRampCourse();      ///< Makes the time-attack course that passes the ramp the current one.
    bool SetTargetStage(int ramp);

    /// The opponent's shape is that of race slot 1, the ramp the current one.
    void SetTargetRace(const rk::SConfigTarget& target, int aero, bool tireOption);
    const TargetInfo& GetTargetInfo() const { return m_play.targetInfo; }
    void SetTargetGhostInfo(const TargetInfo& info) { m_play.targetInfo = info; }

    /// The rivals' shapes are those of race slots 1 to 3, the ramp the current one.
    void SetConfigBattle(const rk::SConfigBattle& battle, const std::array<int, rk::kMaxRivals>& aero,
                         const std::array<bool, rk::kMaxRivals>& tireOption);

    /// A run without rules, from a piece of road or along a developers' stage; `offset` in metres.
    bool SetStartArea(int areaId, float offset);
    bool SetRunArea(int stage, float offset);
    void SetDemoRace(bool followStage) { m_play.followStage = followStage; }  ///< Else the driver picks the forks.
    void SetPlayOption(bool allowReverse) { m_play.allowReverse = allowReverse; }
    void SetCourseStage(int map, int course, bool night);  ///< `course` counts the time-attack courses of that map.

    /// The answer of the developers' selection script; 0 when it fails.
    static int CheckLoadData(int map, int course);

    void SetAreaCode(int map);  ///< The first map for one that is none.
    MapIndex GetMapIndex() const { return m_play.map; }
    const char* GetMapCode() const;  ///< As "TKY".

    /// Index 0 is the game's data, 1 to 9 the developers' copies; `directory` replaces the index's own.
    void SetCourseDataPath(int index, const char* directory = nullptr);
    const std::string& GetCourseDataPath() const { return m_play.courseDataPath; }

    bool IsNight() const { return m_play.night; }
    void SetNight(bool night) { m_play.night = night; }
    unsigned GetSceneFlags() const { return m_play.sceneFlags; }
    void SetSceneFlags(unsigned flags) { m_play.sceneFlags = flags; }
    bool IsEventStart() const { return m_play.openingScene; }
    void SetOpeningScene(bool withEvent) { m_play.openingScene = withEvent; }
    void SetRandomSeed(uint32_t seed) { m_play.randomSeed = seed; }

    // ---- The race's music. Ids above kBgmRandom are refused -------------------------------------------------------

    int GetBgmID() const { return m_play.bgm; }
    bool SetBgmID(int id);
    int GetUserBgmNumber() const { return m_play.user.setting.bgm + 1; }
    void SetRandomBgm();   ///< From the player's collection.
    void ResolveBgmID();   ///< Draws a piece when the choice is kBgmRandom.
    void SelectNextBgm();  ///< Through the collection, silence and random; plays a preview.
    bool SetStoryBgmIDs(int first, int second);
    int GetStoryBgm(int part) const { return part == 0 ? m_play.storyBgm.first : m_play.storyBgm.second; }
    static const char* GetBgmName(int id);

    // ---- The race's data and results --------------------------------------------------------------------------------

    RacePacket& GetOwnRacePacket() { return m_pPackets->own; }
    std::span<RacePacket, rk::kMaxCabinets> GetRacePackets() { return m_pPackets->received; }  ///< By pcb id.

    /// The compressed trail: the opponent's before a target race, the player's after it.
    std::span<const uint8_t> GetGhostBuffer() const { return m_play.ghost; }
    size_t GetGhostSize() const { return m_play.ghost.size(); }
    bool SetGhostBuffer(std::span<const uint8_t> trail);  ///< One that is too large leaves the buffer empty.

    const rk::SPlayResult& GetPlayResult() const { return m_play.result; }
    void SetPlayResult(const rk::SPlayResult& result) { m_play.result = result; }
    const rk::SPlayLog& GetPlayLog() const { return m_play.log; }
    void SetPlayLog(const rk::SPlayLog& log) { m_play.log = log; }

    // ---- Tables. An index outside one gives its first row -----------------------------------------------------------

    static AreaEntry GetAreaEntry(int area);
    static std::vector<int> GetOfferedAreas();  ///< Those that the content level allows.
    static StageEntry GetTargetStageEntry(int ramp);
    static StageEntry GetStoryStageEntry(int stage);
    static const StoryEpisodeEntry& GetStoryEpisodeEntry(int episode);
    static TimeAttackCourseText GetTimeAttackCourseText(int course);
    static const char* GetLocationText(int location);
    static RoadInfo GetAreaInfo(int areaId);
    static RoadInfo GetStageInfo(int stage);

    /// Prefectures in the domestic edition, country codes in the others. `locale` -1 is the running edition.
    static const char* GetRegionName(int regionId, int locale = -1);
    static ClassName GetClassName(int level);

    static constexpr unsigned kCarHasRivalIcon = 0x1;
    static bool TestCarSpecFlag(int carId, unsigned flags);

    static const Sys::Utility::TimeOffsetEntry& GetTimeZoneEntry(size_t index);
    static const Sys::Utility::TimeOffsetEntry& GetSummerTimeEntry(size_t index);

private:
    struct RaceSlot {
        int carId = kNoCar;
        int aero = 0;
        bool tireOption = false;
    };

    /// Everything that SetDefault forgets, but for the protocol's cars and the packets.
    struct Play {
        UserData user;
        PlayMode mode = PlayMode::None;
        PlayFlags flags;
        TeamIDs teamIds;
        bool entry = false;
        bool versusReady = false;
        bool versusContinue = false;

        std::array<RaceSlot, kRaceSlotCount> slots{};
        int episode = 0;
        int series = 1;  ///< The race library's episode: one part of ours.
        int course = 0;
        int ramp = 0;
        MapIndex map = kMapMetro;
        std::string courseDataPath;
        rk::SConfigRaceField field;
        bool freeRun = false;  ///< The field was chosen last, and holds whatever the mode is.
        bool followStage = false;
        bool allowReverse = false;
        bool withTraffic = false;
        rk::SConfigBattle battle;
        rk::SConfigTarget target;
        bool night = true;
        bool openingScene = false;
        unsigned sceneFlags = 0;
        uint32_t randomSeed = 0;

        int bgm = kBgmRandom;
        BgmPair storyBgm{kBgmRandom, kBgmRandom};

        TargetInfo targetInfo;
        TimeAttackInfo timeAttackInfo;
        std::vector<uint8_t> ghost;
        rk::SPlayResult result;
        rk::SPlayLog log;
    };

    struct RacePackets {
        RacePacket own;
        std::array<RacePacket, rk::kMaxCabinets> received;
    };

    explicit GameInfo(const common::Clock& clock);

    bool HasCome(std::time_t time) const { return time != 0 && GetTime() >= time; }
    void TakeCoins();
    void WatchBoard();
    void ApplyCoinLock();
    void SelectSeries(int series);
    void SelectField(const rk::SConfigRaceField& field);
    rk::SConfigCarInfo GetCarShape(int slot) const;
    rk::EGameMode GetRaceMode() const;
    rk::SConfigStory GetStoryConfig() const;

    const common::Clock& m_clock;
    std::unique_ptr<PlayLinks> m_pLinks;
    std::unique_ptr<IoBoard> m_pBoard;

    ModeIds m_modeIds;
    PlaceInfo m_place;
    CreditRecord m_credits;
    CloseTimeSetting m_closeTimes;
    CabinetSetting m_cabinetSetting;
    DeviceSettings m_deviceSettings;
    CabinetState m_cabinetState;
    ModeState m_modeState;
    VantuStatus m_vantuStatus;
    bool m_bTestSwitch = false;
    bool m_bTestModeLock = false;
    int m_niBoardError = 0;  ///< The E-number that was last reported.
    std::unique_ptr<NetworkStatus> m_pNetworkStatus;
    std::unique_ptr<Sys::Setting::SettingHolder> m_pSettings;
    std::shared_ptr<Sys::Device::GameInput> m_pGameInput;
    std::shared_ptr<Sys::Device::TouchInput> m_pTouchInput;
    std::shared_ptr<Sys::Device::FFBEffect> m_pFFBEffect;

    Play m_play;
    std::vector<RaceCarInfo> m_raceCars;  ///< By slot.
    std::unique_ptr<RacePackets> m_pPackets;
};

}  // namespace Mode
