/*
 * Plays the introductions before versus and target races: movies with the players' plates,
 * together with the recorded flight of the cars. Create picks movies, flight and pictures by the
 * kind of race and starts loading them; IsLoading carries the loads on. Update (versus) or OnStep
 * (target) then waits for the race's count-down, calls In to fill and start the movies, and leads
 * through kIn, kPlatesOut, kVersus, kWhite, kStopped and kCleanUp, at most one change a step. A
 * white fade covers the change from the flight to the race. Remove releases movies and flight.
 */
#include "APP/Layout/Hud/Screens/RaceIntroductions.h"

#include <algorithm>
#include <cstdio>

#include "APP/Game/Car/Display/CarDispManager.h"
#include "APP/Game/Car/Tables/DressUp.h"
#include "APP/Game/Effect/Manager/EffectManager.h"
#include "APP/Game/Ghost/Competition/GhostCompetitionTargetMgr.h"
#include "APP/Game/Ghost/Competition/GhostCompetitionTargetResourceInterface.h"
#include "APP/Game/Link/NetManager.h"
#include "APP/Game/Link/VSNetCommon.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/PlayState/Records/RaceCarInfo.h"
#include "APP/Game/Race/RaceManager.h"
#include "APP/Game/Race/StandIn/BattleDebugInfo.h"
#include "APP/Layout/Base/MenuLayoutText.h"
#include "APP/Layout/Hud/Screens/HudLinks.h"
#include "APP/Layout/Hud/Screens/HudMovie.h"
#include "APP/Layout/Hud/Screens/RaceReadout.h"
#include "APP/Layout/MenuUtil/Text/MenuStrUtil.h"
#include "APP/Layout/Player/Fade/Fade.h"
#include "APP/Setting/GameSetting.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Version/VersionInfo.h"
#include "common/Text.h"

namespace {

using Mode::GameInfo;

constexpr const char* kBattlePlace = "BattleIntroduction";
constexpr const char* kTargetPlace = "TargetIntroduction";
constexpr float kPlateHideCountDown = 3.98f;  ///< Seconds left of the count-down when the plates stop being drawn.
constexpr int kSceneOutPlates = 3;            ///< "get_scene_inout" of the plates' last exit.
constexpr int kNewChallenger = 4;             ///< The link's own mode states that hold the introduction.
constexpr int kNewChallengerEnd = 5;
constexpr int kLogoSize = 0;
constexpr int kLogoRange = 2;
constexpr int kRegionCount = 47;
constexpr int kCompetition = 11;
constexpr int kChallenge = 1;
constexpr int kEffectKinds = 12;
constexpr int kIntroductionEffect = 9;  ///< The only effect that runs during the target introduction.

/// By the rival count: the plates, their background and the flight.
struct VersusMovies {
    const char* plates;
    const char* background;
    const char* motion;
};

// The row is the rival count less one: 1 rival takes the first, 3 rivals take the last.
constexpr VersusMovies kVersusMovies[] = {
    {"RACE/B091_07_VS00", "RACE/B091_07_VS_BG00", "sim:/data/pr_movie/intrusion_vs1/movie.MED"},
    {"RACE/B091_07_VS01", "RACE/B091_07_VS_BG01", "sim:/data/pr_movie/intrusion_vs2/movie.MED"},
    {"RACE/B091_07_VS02", "RACE/B091_07_VS_BG02", "sim:/data/pr_movie/intrusion_vs3/movie.MED"},
};

// Indexed by cabinet number, so it needs an entry for each of the kCabinetCount cabinets. The
// first slot belongs to cabinet 0 here, which need not be the player's own.
constexpr int kTeamSlots[] = {kRaceTextTeamName, kRaceTextRivalTeamName, kRaceTextRivalTeamName + 1,
                              kRaceTextRivalTeamName + 2};

// The format must take exactly one int; a result longer than 47 characters is cut.
std::string Numbered(const char* format, int number) {
    char text[48];
    std::snprintf(text, sizeof(text), format, number);
    return text;
}

// Returns a string of its own, so the text may come from an object that is gone afterwards, like
// the car messages that In reads.
std::string Cut(std::string_view text, size_t bytes) {
    return std::string(common::CutUtf8(text, bytes));
}

const char* TimeZoneWord() {
    return GameInfo::GetInstance().IsNight() ? "Night" : "Morning";
}

// Writes the variable straight into the movie, so a phase can also ask for kSceneOutPlates, a
// third value beside the usual entry and exit.
void SetInOut(LayoutFlash& movie, int value) {
    SetInt(movie, layout::kSceneInOut, value);
}

// Blanks the three title slots once an introduction is over, with a space as their text. The
// Japanese edition keeps its titles.
void ClearPlayerTitleTexts() {
    if (Sys::VersionInfo::GetInstance().GetRegionCode() != Sys::VersionInfo::REGION_JP) {
        SetLayoutText(kRaceTextUserTitle, "_sc_shogo00", " ");
        SetLayoutText(kRaceTextUserTitle + 1, "_sc_shogo00_00", " ");
        SetLayoutText(kRaceTextUserTitle + 2, "_sc_shogo00_01", " ");
    }
}

// Both introductions pass their own map in In and 0 in the step to kCleanUp. Without a car manager
// nothing happens.
void SetEnvMap(std::uint32_t texture) {
    if (CarDispManager* cars = CarDispManager::GetInstance()) {
        cars->SetDrawValue(texture);
    }
}

/// Shows the maker logo of a race car in the movie's picture of that name; without one the picture stays.
void SetLogo(LayoutFlash& movie, const std::string& image, int raceCar) {
    const CarDispManager* cars = CarDispManager::GetInstance();
    // A missing car manager counts like a missing logo: -1 leaves the picture alone.
    const int logo = cars != nullptr ? cars->GetRaceCarLogoTex(raceCar, kLogoSize, kLogoRange) : -1;
    if (logo >= 0) {
        movie.SetImage(image, static_cast<std::uint32_t>(logo));
    }
}

}  // namespace

// ---- Versus
// ----------------------------------------------------------------------------------------------------------

RaceLayoutBattleIntroduction::RaceLayoutBattleIntroduction() {
    // The backgrounds go before the plates, but for loading.
    AddMovie(m_FlashBG);
    AddMovie(m_FlashVSBG);
    AddMovie(m_Flash);
}

RaceLayoutBattleIntroduction::~RaceLayoutBattleIntroduction() {
    m_Phase.Clear();
}

void RaceLayoutBattleIntroduction::Create() {
    // In reads the count again, but the flight and the movies stay those chosen here.
    m_nRivalNum = GameInfo::GetInstance().GetRaceSetting().battle.nRivalNum;
    // The clamp keeps the row inside the table: 0 rivals, the test battle, take row 0, and more
    // than 3 take row 2.
    const VersusMovies& movies = kVersusMovies[std::clamp(m_nRivalNum - 1, 0, 2)];
    m_Motion.LoadMotion(movies.motion);
    m_bMotionHeld = false;
    // Set before CreateMovies, so that the bank is known when the loading starts.
    ForEachMovie([](MenuLayoutStartSelFlashBase& movie) { movie.GetLoader().SetBank(kRaceScreenTextureBank); });
    m_Flash.SetNames(movies.plates);
    m_FlashBG.SetNames("COM/CMN_BG00");
    m_FlashVSBG.SetNames(movies.background);
    CreateMovies(true);
    char path[128];
    // By night this gives .../Battle/EnvMapBattle_2/Night/Night.qot; the word stands twice, as
    // folder and as file name.
    std::snprintf(path, sizeof(path), "%s%s%d/%s/%s.qot", "sim:data/MENU/RaceTex/Battle/", "EnvMapBattle_", 2,
                  TimeZoneWord(), TimeZoneWord());
    Sys::Printf(Sys::kLogInfo, "CarEnvMapTextureFile:%s\n", path);
    m_EnvMap.Load(path, kEnvMapTexture, kRaceScreenTextureBank);
    m_bShow = false;
    m_Phase.Set(kWait, 0.0f, 0.0f);
    // Null until In has run: meanwhile SetSEEnable, DrawPlate and Update pass the plates' movie
    // by.
    m_pPlate = nullptr;
}

void RaceLayoutBattleIntroduction::Remove() {
    LayoutScreen::Remove();
    m_Motion.Release();
}

bool RaceLayoutBattleIntroduction::IsLoading() {
    // Each is asked, in this order, also after one that still loads: each takes its own loading a step further.
    bool loading = m_Flash.IsLoading();
    // The call stands left of the ||; on the right it would be skipped whenever something before
    // it still loads.
    loading = m_FlashBG.IsLoading() || loading;
    loading = m_FlashVSBG.IsLoading() || loading;
    loading = m_Motion.IsLoading() || loading;
    return m_EnvMap.IsLoading() || loading;
}

void RaceLayoutBattleIntroduction::SetSEEnable(bool enable) {
    if (m_pPlate != nullptr) {
        m_pPlate->SetSEEnable(enable);
    }
    m_FlashBG.SetSEEnable(enable);
    m_FlashVSBG.SetSEEnable(enable);
}

void RaceLayoutBattleIntroduction::DrawBG() {
    // The common background goes first and the versus background over it. The plates have a draw
    // of their own, so the caller can put something between.
    if (m_bShow) {
        m_FlashBG.Draw();
        m_FlashVSBG.Draw();
    }
}

void RaceLayoutBattleIntroduction::DrawPlate() {
    if (m_bShow && m_pPlate != nullptr) {
        m_pPlate->Draw();
    }
}

bool RaceLayoutBattleIntroduction::IsLinkInStep() {
    const std::shared_ptr<Mode::NetManager> link = Mode::NetManager::GetInstance();
    // True when the link is not in its sync state at all, or when it is and the flag is down. A
    // sync state with the flag up keeps the introduction in kStopped.
    return !link->IsSyncState() || !link->GetSyncFlag();
}

bool RaceLayoutBattleIntroduction::IsLinkHeld() const {
    // In either state Update stops the phase clock, and neither In nor Update touches the link's
    // introduction flag.
    const int state = Mode::NetManager::GetInstance()->GetModeState();
    return state == kNewChallenger || state == kNewChallengerEnd;
}

void RaceLayoutBattleIntroduction::SetPlayerInfo(int ownCabinet) {
    const GameInfo& info = GameInfo::GetInstance();
    const Mode::UserData& user = info.GetUserData();
    // The number indexes m_Players directly, so the caller must have checked its range, as In
    // does.
    PlayerRecord& own = m_Players[ownCabinet];
    // The limits of 15, 27 and 24 are bytes, not characters: 15 bytes hold only five letters of
    // three bytes each in UTF-8.
    own.name = Cut(user.name.View(), 15);
    own.title = Cut(user.titles.current.lines[0].View(), 27);
    // SetAllBattleInfo builds the plate's title from this id, not from the title text above.
    own.titleId = user.titles.current.code;
    own.carId = info.GetCarID(0);
    own.level = user.classInfo.mClassID;
    own.tunePower = user.tuning.power;
    own.tuneHandling = user.tuning.handling;
    own.valid = true;
    own.teamName = Cut(info.GetRaceCarInfo(0).car.team_name(), 24);
    Sys::Printf(Sys::kLogInfo, "-- RaceLayoutBattleIntroduction SetPlayerInfo --\n");
    Sys::Printf(Sys::kLogInfo, "PCBID:%d\n", ownCabinet);
    Sys::Printf(Sys::kLogInfo, "Name:%s\n", own.name.c_str());
    Sys::Printf(Sys::kLogInfo, "HonorID:%d\n", static_cast<int>(own.titleId));
    Sys::Printf(Sys::kLogInfo, "CarID:%d\n", own.carId);
    Sys::Printf(Sys::kLogInfo, "Level:%d\n", own.level);
    Sys::Printf(Sys::kLogInfo, "PowerTurning:%d\n", own.tunePower);
    Sys::Printf(Sys::kLogInfo, "HandleTurning:%d\n", own.tuneHandling);
    Sys::Printf(Sys::kLogInfo, "TeamName:%s\n", own.teamName.c_str());
    Sys::Printf(Sys::kLogInfo, "-- RaceLayoutBattleIntroduction SetPlayerInfo End --\n");
}

// Fills the plates and starts movies and flight together. The phase leaves kWait only in the last
// line, so when the plates' content is missing, Update calls again at its next step.
void RaceLayoutBattleIntroduction::In() {
    Sys::Printf(Sys::kLogInfo, "RaceLayoutBattleIntroduction In\n");
    if (m_bShow) {
        return;
    }
    GameInfo& info = GameInfo::GetInstance();
    const rk::SConfigBattle battle = info.GetRaceSetting().battle;
    m_nRivalNum = battle.nRivalNum;
    Sys::Printf(Sys::kLogInfo, "RivalNum:%d\n", m_nRivalNum);
    SetEnvMap(kEnvMapTexture);
    // No rivals means a battle against the test opponents, so their switch is turned on here.
    if (m_nRivalNum < 1) {
        BattleDebugInfo::Get().m_niActive = 1;
    }
    m_pPlate = &m_Flash;
    if (m_Flash.GetContent() == nullptr) {
        return;
    }
    SetInt(m_Flash, "txt_select00", battle.bNoBoost ? 1 : 0);
    Sys::Printf(Sys::kLogInfo, "bNoBoost:%d\n", battle.bNoBoost);

    // Cleared as a whole, so that no record of an earlier battle still counts as valid and gets a
    // plate.
    m_Players = {};
    // A cabinet number that no cabinet can have is skipped, here and for the rivals.
    const int own = battle.nSelfPcbId;
    if (own >= 0 && own < kCabinetCount) {
        SetPlayerInfo(own);
    }
    // kMaxRivals bounds the read of nRivalPcbId, whatever count the race setting gives.
    for (int rival = 0; rival < std::min(m_nRivalNum, rk::kMaxRivals); ++rival) {
        const int cabinet = battle.nRivalPcbId[rival];
        if (cabinet < 0 || cabinet >= kCabinetCount) {
            continue;
        }
        // Race car 0 is the player's own, so rival 0 is car 1.
        const k529::protobuf::Car car = info.GetRaceCarInfo(rival + 1).car;
        m_Players[cabinet] = {.name = Cut(car.name(), 15),
                              .title = " ",
                              .titleId = car.title(),
                              .carId = static_cast<int>(car.visual_model()),
                              .level = static_cast<int>(car.level()),
                              .tunePower = static_cast<int>(car.tune_power()),
                              .tuneHandling = static_cast<int>(car.tune_handling()),
                              .valid = true,
                              .teamName = Cut(car.team_name(), 24)};
    }
    // Has to come before Start, because it hands the flight the cars that it is to show.
    SetAllBattleInfo();
    m_Motion.SetCarNum(m_nRivalNum + 1);
    m_Motion.Start();
    m_FlashBG.In();
    m_FlashVSBG.In();
    m_Flash.In();
    // Reported only while the link is not held; Update takes it back under the same condition.
    if (!IsLinkHeld()) {
        Mode::VSNetCommon().SetIntroduction(true);
    }
    m_bShow = true;
    // From here the phases take 2.4 + 2.0 + 1.0 + 0.8 + 0.5 = 6.7 up to kCleanUp, and longer when
    // the movie or the link has to be waited for.
    m_Phase.Set(kIn, 0.0f, 2.4f, kBattlePlace);
}

// Three numbers run side by side: cabinet goes through the records and gives the colour, plate
// counts the valid ones, and player is the race car, 0 for the own one and 1 upwards for the
// others. With cabinets 0, 2 and 3 valid and the player at 2, cabinet 0 is plate 0 and player 1,
// cabinet 2 is plate 1 and player 0, and cabinet 3 is plate 2 and player 2.
void RaceLayoutBattleIntroduction::SetAllBattleInfo() {
    if (m_Flash.GetContent() == nullptr || m_FlashVSBG.GetContent() == nullptr) {
        return;
    }
    const int own = GameInfo::GetInstance().GetRaceSetting().battle.nSelfPcbId;
    Mode::MenuStrUtil text;
    const CarDispManager* cars = CarDispManager::GetInstance();
    int plate = 0;
    int count = 0;
    for (int cabinet = 0; cabinet < kCabinetCount; ++cabinet) {
        const PlayerRecord& record = m_Players[cabinet];
        if (!record.valid) {
            continue;
        }
        const std::string info = Numbered("info_select%02d", plate);
        SetInt(m_Flash, info.c_str(), cabinet);
        SetInt(m_FlashVSBG, info.c_str(), cabinet);
        // The class number is split in two, since the movie has separate variables for the group
        // and the index within it.
        const Mode::MenuStrUtil::RankClass rank = text.ClassifyRankCode(record.level);
        SetInt(m_Flash, Numbered("class_select00_%02d", plate).c_str(), rank.group);
        SetInt(m_Flash, Numbered("class_select01_%02d", plate).c_str(), rank.index);

        DressUpRecord dressUp;
        const bool setUp = cars != nullptr && cars->GetCarDressUp(dressUp, plate);
        // The others are counted in cabinet order. This gives the race car numbers used in In as
        // long as the setting lists the rivals by ascending cabinet number.
        const int player = cabinet == own ? 0 : ++count;
        // Aura 0 and no content: the versus flight has no movie to tell of auras. The tire
        // increment is 1 only when the dress-up record could be read.
        m_Motion.SetCar(plate, player, record.carId, 0, dressUp.aero, setUp ? 1 : 0, nullptr);
        Sys::Printf(Sys::kLogInfo, "SetCarLogo Index:%d player_no:%d\n", cabinet, player);
        SetLogo(m_Flash, Numbered("cmn_car_logo_s%02d.tga", cabinet), player);

        // The text slots go by cabinet, but the name and title keys go by plate, and the first
        // plate's name key has another form. The space at the end is part of the key that is
        // passed on.
        SetLayoutText(kRaceTextIntroName + cabinet, plate == 0 ? "user_name00" : Numbered("user%d_name ", plate),
                      record.name);
        SetLayoutTextList(kRaceTextIntroTitle + cabinet, kRaceTextIntroTitleLine1 + cabinet,
                          kRaceTextIntroTitleLine2 + cabinet, record.titleId,
                          Numbered("intro_shogo%02d", plate).c_str(), Numbered("intro_shogo%02d_00", plate).c_str(),
                          Numbered("intro_shogo%02d_01", plate).c_str());
        // From here on the keys go by cabinet as well: cabinet 2 on plate 1 writes the user2 key,
        // not the user1 key.
        SetLayoutText(kRaceTextIntroCarStatus + cabinet,
                      cabinet == 0 ? "user_car_status00" : Numbered("user%d_carspec    ", cabinet),
                      text.GetHorsePowerString(record.carId, record.tunePower, record.tuneHandling));
        SetLayoutText(kTeamSlots[cabinet], Numbered("team_name%02d", cabinet), record.teamName);

        Sys::Printf(Sys::kLogInfo, "-- RaceLayoutBattleIntroduction SetAllBattleInfo --\n");
        Sys::Printf(Sys::kLogInfo, "[%d] ColorID:%d\n", plate, cabinet);
        Sys::Printf(Sys::kLogInfo, "[%d] Name:%s\n", plate, record.name.c_str());
        Sys::Printf(Sys::kLogInfo, "[%d] CarID:%d\n", plate, record.carId);
        Sys::Printf(Sys::kLogInfo, "[%d] HonorID:%d\n", plate, static_cast<int>(record.titleId));
        Sys::Printf(Sys::kLogInfo, "[%d] Level:%d\n", plate, record.level);
        Sys::Printf(Sys::kLogInfo, "[%d] PowerTurning:%d\n", plate, record.tunePower);
        Sys::Printf(Sys::kLogInfo, "[%d] HandleTurning:%d\n", plate, record.tuneHandling);
        Sys::Printf(Sys::kLogInfo, "[%d] TeamName:%s\n", plate, record.teamName.c_str());
        Sys::Printf(Sys::kLogInfo, "-- RaceLayoutBattleIntroduction SetAllBattleInfo End --\n");
        ++plate;
    }
}

// One step of the versus introduction. A link hold stops the phase clock and puts the flight on
// hold, but the background movies are stepped whatever the link and the race do, and so are the
// plates while m_pPlate is set.
void RaceLayoutBattleIntroduction::Update() {
    RaceReadout& race = RaceReadout::GetInstance();
    rk::SSeqState state;
    race.GetState(state);
    const bool held = IsLinkHeld();
    if (held) {
        // The flag keeps the hold from being asked for again at each step; Create clears it.
        if (!m_bMotionHeld) {
            m_Motion.SetHold(true);
            m_bMotionHeld = true;
        }
    } else {
        m_Phase.Update();
    }
    rk::SRaceStatus status;
    // Without a race status no phase changes and the flight is not stepped. The clock above may
    // have run on, so a phase that ended meanwhile is followed up when the next status comes.
    if (race.GetRaceStatus(status)) {
        // Goes by the count-down and not by the phase, so the plates are gone in time even when
        // the introduction started late.
        if (m_pPlate != nullptr && status.fCountDown < kPlateHideCountDown) {
            m_pPlate->SetDrawEnable(false);
        }
        const HudLinks& links = GetHudLinks();
        if (m_Phase.Is(kWait)) {
            // All four must hold: the race is on display, its count-down runs, the start scene is
            // on and the debug camera is off. While one fails, the phase stays kWait and the next
            // step asks again.
            if (Game::RaceManager::IsDisp() && state.eState == rk::ERaceState::CountDown &&
                Game::RaceManager::GetSceneType() == ::RaceManager::kSceneStart && links.getDebugCameraKind() == 0) {
                In();
            }
        } else if (m_Phase.IsEnded(kIn)) {
            m_Phase.Set(kPlatesOut, 0.0f, 2.0f, kBattlePlace);
            // The first of two exits: the plates get the usual exit value here, and
            // kSceneOutPlates when the white begins.
            SetInOut(m_Flash, layout::kSceneOut);
            SetInOut(m_FlashVSBG, layout::kSceneOut);
        } else if (m_Phase.IsEnded(kPlatesOut)) {
            m_Phase.Set(kVersus, 0.0f, 1.0f, kBattlePlace);
        } else if (m_Phase.IsEnded(kVersus) && m_Flash.GetInt("get_scene_flag_vs_end") == 1) {
            m_Phase.Set(kWhite, 0.0f, 0.8f, kBattlePlace);
            SetInOut(m_Flash, kSceneOutPlates);
            SetInOut(m_FlashVSBG, layout::kSceneOut);
            m_FlashBG.Out();
            // The fade starts together with kWhite, so the flight is stopped only after the white
            // has had 0.8 to close.
            Sys::Fade::StartFade(Sys::Fade::kWhiteOut);
        } else if (m_Phase.IsEnded(kWhite)) {
            m_Phase.Set(kStopped, 0.0f, 0.5f, kBattlePlace);
            m_Motion.Stop();
            // From here DrawBG and DrawPlate draw nothing, though the movies are still stepped.
            m_bShow = false;
            if (!held) {
                Mode::VSNetCommon().SetIntroduction(false);
            }
        } else if (m_Phase.IsEnded(kStopped) && IsLinkInStep()) {
            ClearPlayerTitleTexts();
            SetEnvMap(0);
            // Ends the stepping of the plates' movie, and keeps SetSEEnable from reaching it.
            m_pPlate = nullptr;
            Sys::Fade::StartFade(Sys::Fade::kWhiteIn);
            m_Phase.Set(kCleanUp, 0.0f, 0.5f, kBattlePlace);
        }
        // Nothing follows kCleanUp: the phase stays there until Create sets kWait again, and the
        // flight is no longer stepped.
        if (!m_Phase.Is(kCleanUp)) {
            m_Motion.Update();
        }
    }
    m_FlashBG.Update();
    m_FlashVSBG.Update();
    if (m_pPlate != nullptr) {
        m_pPlate->Update();
    }
}

// ---- Target
// ----------------------------------------------------------------------------------------------------------

namespace {

/// The first that holds: the plates and their background.
const char* const* ChooseTargetMovies(bool competition) {
    // Rows 0 to 6 are competition, challenge with an item, challenge without one, crown with
    // revenge, crown, revenge and plain target. Each pair holds the plates first and then the
    // background, as Create reads it.
    static constexpr const char* kMovies[][2] = {
        {"RACE/B071_10_07_VS00", "RACE/B071_10_07_VS_BG00"}, {"RACE/B071_10_02_VS00", "RACE/B071_10_02_VS_BG00"},
        {"RACE/B071_10_01_VS00", "RACE/B071_10_01_VS_BG00"}, {"RACE/B071_10_06_VS00", "RACE/B071_10_06_VS_BG00"},
        {"RACE/B071_10_05_VS00", "RACE/B071_10_05_VS_BG00"}, {"RACE/B071_10_04_VS00", "RACE/B071_10_04_VS_BG00"},
        {"RACE/B071_10_VS00", "RACE/B071_10_VS_BG00"},
    };
    const Mode::TargetInfo& target = GameInfo::GetInstance().GetTargetInfo();
    // Read from the stored user data, so Create has to store the item type before it calls this.
    const int item = GameInfo::GetInstance().GetUserData().challenge.ItemAcquistionCompetitionType;
    const bool crown = target.crownBattle;
    size_t row = 6;
    // A ghost that has won a competition arrives here as a competition too, so it takes row 0 even
    // in a challenge or revenge race.
    if (competition) {
        row = 0;
    } else if (target.mSelectMethod == kChallenge) {
        row = item != 0 ? 1 : 2;
    } else if (crown && target.revenge) {
        row = 3;
    } else if (crown) {
        row = 4;
    } else if (target.revenge) {
        row = 5;
    }
    // Points into a static table, so the row stays valid after the return.
    return kMovies[row];
}

/// The number of a region's picture; the export editions count from 1 more. What is no region shows the first.
int RegionNumber(int regionId, bool shifted) {
    // Id 46 gives 46, or 47 when shifted. Id 47 shifted would be 48 and falls back to 1, as id 0
    // does unshifted.
    const int number = regionId + (shifted ? 1 : 0);
    return number >= 1 && number <= kRegionCount ? number : 1;
}

}  // namespace

RaceLayoutTargetIntroduction::RaceLayoutTargetIntroduction() {
    // The background goes before the plates, but for loading.
    AddMovie(m_FlashVSBG);
    AddMovie(m_Flash);
}

RaceLayoutTargetIntroduction::~RaceLayoutTargetIntroduction() {
    m_Phase.Clear();
}

// Tells which item the coming challenge race can win: 0 for none, else 1 to 3. The block must be
// down to its last course; the item then goes by the completed blocks and the clears. With 12
// blocks completed and 2 clears, row 12 % 10 = 2 and entry 2 give item 2.
int RaceLayoutTargetIntroduction::GetItemAcquistionCompetitionType() {
    const GameInfo& info = GameInfo::GetInstance();
    if (info.GetTargetInfo().mSelectMethod != kChallenge) {
        return 0;
    }
    const Mode::ChallengeInfo c = info.GetUserData().challenge;
    const int trueClears = c.RgClearCount;
    const int completed = c.CompletedBlockNum;
    // Keeps the loop inside PrefIdInBlock; a negative count becomes 0.
    const int count = std::clamp(c.NumOfPrefInBlock, 0, Mode::kChallengeCoursesPerBlock);
    int cleared = 0;
    for (int b = 0; b < count; ++b) {
        const int course = c.PrefIdInBlock[b];
        // Progress 2 is a cleared course. An id outside the course list is not counted as cleared,
        // so it still counts as remaining.
        if (course >= 0 && course < Mode::kChallengeCourseCount && c.RgProgress[course] == 2) {
            ++cleared;
        }
    }
    const int remaining = count - cleared;
    // Exactly one may be left, as when 2 of 3 courses are cleared. An empty block, or one with
    // none left, wins nothing.
    const bool blockClear = remaining == 1;
    Sys::Printf(Sys::kLogInfo, "@-@-@-@-@-@-@-@-@-@-@ RaceLayoutTargetIntroduction::%s @-@-@-@-@-@-@-@-@-@-@\n",
                "GetItemAcquistionCompetitionType");
    Sys::Printf(Sys::kLogWarning, "raceBlockClear:%d BlockRegionNum %d-%d=%d\n", blockClear, count, cleared, remaining);
    // The casts keep both indices in range for negative numbers as well. Row 9, reached with 9, 19
    // or 29 completed blocks, holds item 3 throughout.
    const unsigned row = static_cast<unsigned>(completed) % 10;
    const unsigned column = static_cast<unsigned>(trueClears) % 5;
    constexpr int kItems[10][5] = {
        {2, 1, 1, 2, 1}, {1, 2, 1, 1, 2}, {2, 1, 2, 1, 1}, {1, 1, 1, 2, 1}, {1, 2, 2, 1, 2},
        {2, 1, 1, 1, 1}, {1, 1, 2, 1, 2}, {1, 2, 1, 2, 1}, {1, 1, 1, 1, 1}, {3, 3, 3, 3, 3},
    };
    // Logs the table's entry before the conditions below are applied, so the item in the log can
    // differ from the one returned, which is 0 when the race does not count.
    Sys::Printf(Sys::kLogWarning, "CompletedBlockNum:%d TrueClearCount:%d clearCount:%d = itemType:%d\n", completed,
                trueClears, static_cast<int>(column), kItems[row][column]);
    Sys::Printf(Sys::kLogInfo, "@-@-@-@-@-@-@-@-@-@-@ RaceLayoutTargetIntroduction::%s End @-@-@-@-@-@-@-@-@-@-@\n",
                "GetItemAcquistionCompetitionType");
    // Only the race in the block's last course wins the prize; of the second kind of challenge, only once its chosen
    // course has been raced.
    const bool chosenRaced =
        c.SelectedPrefId >= 0 && c.SelectedPrefId < Mode::kChallengeCourseCount && c.RgProgress[c.SelectedPrefId] != 0;
    const bool counts = c.challengeKind == 0 || (c.challengeKind == 1 && chosenRaced);
    if (!counts || !blockClear) {
        return 0;
    }
    // More than 4 clears give item 1 whatever the row. The test also keeps the index below within
    // the five columns, since a negative number turns large as unsigned.
    if (static_cast<unsigned>(trueClears) > 4) {
        return 1;
    }
    return kItems[row][static_cast<unsigned>(trueClears)];
}

namespace {

// Sets the switches outright and remembers none: false turns on each kind but 9, even one that was
// off before the introduction. A call with true has to be followed by one with false, which OnStep
// makes on its way to kCleanUp.
void SetEffectSwitches(bool introduction) {
    EffectManager* effects = EffectManager::GetInstance();
    if (effects == nullptr) {
        return;
    }
    for (int kind = 0; kind < kEffectKinds; ++kind) {
        // During the introduction only its own effect runs; afterwards all but it.
        const bool on = (kind == kIntroductionEffect) == introduction;
        effects->SetDrawSwitch(kind, on);
        effects->SetUpdateSwitch(kind, on);
    }
}

int OwnCabinet() {
    return Sys::Setting::GameSetting::GetInstance().Get().mPcbId;
}

}  // namespace

// Prefix and number stand twice, as folder and as file: RegionNormal_ with 7 gives
// .../Target/RegionNormal_07/RegionNormal_07.qot. The clamp holds the number to two digits.
std::string RaceLayoutTargetIntroduction::RegionPicturePath(const char* prefix, int number) {
    char path[128];
    std::snprintf(path, sizeof(path), "%s%s%02d/%s%02d.qot", "sim:data/MENU/RaceTex/Target/", prefix,
                  std::clamp(number, 0, 99), prefix, std::clamp(number, 0, 99));
    return path;
}

// The order matters: the competition flag picks the flight and the movies, and the item type must
// be stored before the movies and the region pictures are chosen.
void RaceLayoutTargetIntroduction::Create() {
    GameInfo& info = GameInfo::GetInstance();
    const Mode::TargetInfo& target = info.GetTargetInfo();
    const GhostCompetitionTargetMgr* manager = GhostCompetitionTargetMgr::GetInstance();
    if (target.mSelectMethod == kCompetition) {
        m_bCompetition = true;
        m_nCompetitionId = manager != nullptr ? static_cast<int>(manager->GetLatestCompetitionId()) : -1;
    } else if (target.terminalTarget != 0) {
        m_bCompetition = true;  // a ghost that has won a competition shows its banner
        m_nCompetitionId = static_cast<int>(target.terminalTarget);
    } else {
        // m_nCompetitionId keeps its old value here; it is meant to be read only while this flag
        // is set.
        m_bCompetition = false;
    }
    m_Motion.LoadMotion(m_bCompetition ? "sim:/data/pr_movie/zenichi/movie.MED"
                                       : "sim:/data/pr_movie/phantom_1vs1/movie.MED");

    // A copy is changed and stored back as a whole; ChooseTargetMovies and In read the item type
    // from the stored one.
    Mode::ChallengeInfo challenge = info.GetUserData().challenge;
    challenge.ItemAcquistionCompetitionType = GetItemAcquistionCompetitionType();
    info.SetChallengeInfo(challenge);

    Sys::Printf(Sys::kLogInfo, "@-@-@-@-@-@-@-@-@-@-@ View TargetInfo @-@-@-@-@-@-@-@-@-@-@\n");
    Sys::Printf(Sys::kLogInfo, "mSelectMethod:%d\n", target.mSelectMethod);
    Sys::Printf(Sys::kLogInfo, "mOpponent_car_id:%d\n", target.mOpponent_car_id);
    Sys::Printf(Sys::kLogInfo, "mOpponent_Name:%s\n", target.mOpponent_Name.c_str());
    Sys::Printf(Sys::kLogInfo, "mOpponent_RegionID:%d\n", target.regionId);
    Sys::Printf(Sys::kLogInfo, "mOpponent_Revenge:%d\n", target.revenge);
    Sys::Printf(Sys::kLogInfo, "@-@-@-@-@-@-@-@-@-@-@ View TargetInfo End @-@-@-@-@-@-@-@-@-@-@\n");
    Sys::Printf(Sys::kLogInfo, "RaceLayoutTargetIntroduction::%s HaveCrown:%d mSelectMethod:%d OpponentTeamId:%d\n",
                "Create", target.crownBattle, target.mSelectMethod, static_cast<int>(target.teamId));

    const char* const* movies = ChooseTargetMovies(m_bCompetition);
    ForEachMovie([](MenuLayoutStartSelFlashBase& movie) { movie.GetLoader().SetBank(kRaceScreenTextureBank); });
    m_Flash.SetNames(movies[0]);
    m_FlashVSBG.SetNames(movies[1]);
    CreateMovies(true);

    const bool shifted = Sys::VersionInfo::GetInstance().GetRegionCode() > Sys::VersionInfo::REGION_JP;
    const bool isChallenge = target.mSelectMethod == kChallenge;
    // A challenge goes by its item and ignores the revenge flag; the other races go by revenge
    // alone.
    const char* prefix = isChallenge
                             ? (challenge.ItemAcquistionCompetitionType != 0 ? "RegionItemRace_" : "RegionItemNone_")
                             : (target.revenge ? "RegionRevenge_" : "RegionNormal_");
    const std::string player = RegionPicturePath(prefix, RegionNumber(info.GetUserData().regionId, shifted));
    // In a challenge the opponent's region id is used as it stands, without the shift: in an
    // export edition id 12 gives picture 13 for the player and 12 for the opponent.
    const std::string opponent = RegionPicturePath(prefix, RegionNumber(target.regionId, shifted && !isChallenge));
    Sys::Printf(Sys::kLogInfo, "Player RegionTextureFile:%s\n", player.c_str());
    Sys::Printf(Sys::kLogInfo, "Opponent RegionTextureFile:%s\n", opponent.c_str());
    // SetRegionImage counts on a region picture filling two texture numbers in a row, the one
    // given here and the next.
    m_PlayerRegion.Load(player, kPlayerRegionTexture, kRaceScreenTextureBank);
    m_OpponentRegion.Load(opponent, kOpponentRegionTexture, kRaceScreenTextureBank);
    char map[128];
    // Competition and revenge races use map 1, the others map 0.
    std::snprintf(map, sizeof(map), "%s%s%d/%s/%s.qot", "sim:data/MENU/RaceTex/Target/", "EnvMapTarget_",
                  m_bCompetition || target.revenge ? 1 : 0, TimeZoneWord(), TimeZoneWord());
    Sys::Printf(Sys::kLogInfo, "CarEnvMapTextureFile:%s\n", map);
    m_EnvMap.Load(map, kEnvMapTexture, kRaceScreenTextureBank);
    // What is loaded here is given back by ReleaseCompetition; Remove does not do it.
    if (m_bCompetition) {
        if (GhostCompetitionTargetResourceInterface* resource = GhostCompetitionTargetMgr::GetResource()) {
            resource->LoadConventionResource(kCompetitionLoadRace, m_nCompetitionId);
        }
    }
    m_bShow = false;
    m_Phase.Set(kWait, 0.0f, 0.0f);
}

void RaceLayoutTargetIntroduction::Remove() {
    LayoutScreen::Remove();
    m_Motion.Release();
}

bool RaceLayoutTargetIntroduction::IsLoading() {
    GhostCompetitionTargetResourceInterface* resource = GhostCompetitionTargetMgr::GetResource();
    // Asked ahead of the others and joined in last. Without a resource manager the competition's
    // pictures are not waited for.
    const bool competition = m_bCompetition && resource != nullptr && resource->IsLoading();
    // Each is asked, in this order, also after one that still loads: each takes its own loading a step further.
    bool loading = m_Flash.IsLoading();
    // As in the versus introduction, the call comes first in its line so that an earlier load
    // still running does not skip it.
    loading = m_FlashVSBG.IsLoading() || loading;
    loading = m_Motion.IsLoading() || loading;
    loading = m_PlayerRegion.IsLoading() || loading;
    loading = m_OpponentRegion.IsLoading() || loading;
    return m_EnvMap.IsLoading() || loading || competition;
}

void RaceLayoutTargetIntroduction::SetSEEnable(bool enable) {
    m_Flash.SetSEEnable(enable);
    m_FlashVSBG.SetSEEnable(enable);
}

void RaceLayoutTargetIntroduction::DrawBG() {
    if (m_bShow) {
        m_FlashVSBG.Draw();
    }
}

void RaceLayoutTargetIntroduction::DrawPlate() {
    if (m_bShow) {
        m_Flash.Draw();
    }
}

bool RaceLayoutTargetIntroduction::IsEnd() const {
    // Two ends must meet: the plates' movie has finished its exit, and the phases have got as far
    // as the end of the white.
    return m_Flash.IsOutEnd() && (m_Phase.Is(kCleanUp) || m_Phase.IsEnded(kWhite));
}

void RaceLayoutTargetIntroduction::ReleaseCompetition() {
    // Goes by the flag that Create set, so it has to run before another Create changes that flag.
    if (!m_bCompetition) {
        return;
    }
    if (GhostCompetitionTargetResourceInterface* resource = GhostCompetitionTargetMgr::GetResource()) {
        resource->UnloadConventionResource(kCompetitionLoadRace);
    }
}

// Gives the flight its two cars, writes what the kind of race asks for and then starts the movies.
// It does not test the plates' content itself; OnStep does so before the call.
void RaceLayoutTargetIntroduction::In() {
    if (m_bShow) {
        return;
    }
    GameInfo& info = GameInfo::GetInstance();
    const Mode::TargetInfo& target = info.GetTargetInfo();
    SetEffectSwitches(true);
    m_Motion.SetCarNum(2);
    const k529::protobuf::Car own = info.GetRaceCarInfo(0).car;
    const k529::protobuf::Car ghost = info.GetRaceCarInfo(1).car;
    ostrel::Content* content = m_FlashVSBG.GetContent();
    // The background movie's content goes along with both cars, so that the flight can tell it of
    // their auras. A wheel other than 0 gives a tire increment of 1.
    m_Motion.SetCar(0, 0, info.GetCarID(0), own.aura(), static_cast<int>(own.aero()), own.wheel() != 0 ? 1 : 0,
                    content);
    m_Motion.SetCar(1, 1, target.mOpponent_car_id, ghost.aura(), static_cast<int>(ghost.aero()),
                    ghost.wheel() != 0 ? 1 : 0, content);
    m_Motion.Start();
    SetEnvMap(kEnvMapTexture);

    const bool crown = target.crownBattle;
    // Revenge for a crown has a variable of its own. Without the crown the level goes into
    // title_txt_select00, which the competition and challenge cases below may write over, so this
    // has to come first.
    if (crown && target.revenge) {
        SetInt(m_Flash, "revenge_select00", target.revengeLevel);
    } else if (!crown && target.revenge) {
        SetInt(m_Flash, "title_txt_select00", target.revengeLevel);
    }
    if (crown) {
        SetInt(m_Flash, "area_select00", info.GetCurrentArea());
    }
    const GhostCompetitionTargetResourceInterface* resource = GhostCompetitionTargetMgr::GetResource();
    // Used only in the competition cases, for which Create has set m_nCompetitionId. Without a
    // resource manager the picture gets a fixed texture number.
    const auto setBanner = [&] {
        const std::uint32_t banner = resource != nullptr
                                         ? resource->GetConventionTextureIndex(kConventionRaceBanner, m_nCompetitionId)
                                         : 0x7F000000u;
        m_Flash.SetImage("b071_10_07_title01_00.tga", banner);
    };
    if (target.mSelectMethod == kCompetition) {
        SetInt(m_Flash, "title_txt_select00", 0);
        setBanner();
        const GhostCompetitionTargetMgr* manager = GhostCompetitionTargetMgr::GetInstance();
        const int phase = manager != nullptr ? manager->GetCompetitionStates() : kCompetitionNone;
        // In other phases the mode text is left as the movie has it.
        if (phase == kCompetitionQualifying || phase == kCompetitionFinal) {
            SetInt(m_Flash, "mode_txt_select00", phase == kCompetitionQualifying ? 0 : 1);
        }
    } else if (target.mSelectMethod != kChallenge) {
        // A ghost that has won a competition, met outside of one: the banner shows as well, but
        // the mode text takes 2, where a running competition writes 0 or 1.
        if (m_bCompetition) {
            SetInt(m_Flash, "title_txt_select00", 0);
            setBanner();
            SetInt(m_Flash, "mode_txt_select00", 2);
        }
    } else {
        const Mode::ChallengeInfo& c = info.GetUserData().challenge;
        // Counts the races still to run in the block. Progress 0 counts 1 in a challenge of kind 0
        // and 2 in another kind, progress 1 counts 1, and progress 2 nothing. Courses at 2, 1 and
        // 0 make 0 + 1 + 2 = 3, or 0 + 1 + 1 = 2 in kind 0.
        int open = 0;
        for (int b = 0; b < std::clamp(c.NumOfPrefInBlock, 0, Mode::kChallengeCoursesPerBlock); ++b) {
            const int course = c.PrefIdInBlock[b];
            // The range test guards the index; an id outside the course list adds nothing to the
            // count.
            const int state = course >= 0 && course < Mode::kChallengeCourseCount ? c.RgProgress[course] : 2;
            if (state == 0) {
                open += c.challengeKind != 0 ? 2 : 1;
            } else if (state == 1) {
                open += 1;
            }
        }
        // The first that holds decides: the last race of the block goes before the special car,
        // and the special car before the item.
        if (open == 1) {
            SetInt(m_Flash, "flg_r35", 0);
            SetInt(m_Flash, "title_txt_select00", 0);
        } else if (info.IsSpecialCar(info.GetCarID(0))) {
            SetInt(m_Flash, "flg_r35", 1);
        } else {
            SetInt(m_Flash, "flg_r35", 0);
            const int item = c.ItemAcquistionCompetitionType;
            // Item 3 and no item leave title_txt_select00 as it is.
            if (item == 1 || item == 2) {
                SetInt(m_Flash, "title_txt_select00", item);
            }
        }
    }
    // All values are written before the two In calls, so the movies start with them in place.
    SetPlates();
    m_FlashVSBG.In();
    m_Flash.In();
    m_bShow = true;
    // From here the phases take 3.2 + 1.0 + 1.0 + 0.8 + 0.5 = 6.5 up to kCleanUp.
    m_Phase.Set(kIn, 0.0f, 3.2f, kTargetPlace);
}

// Writes the player's plate, number 00, and then the opponent's, number 01. The player's class and
// car text are worked out here from the user data, while the opponent's come ready-made in the
// target info.
void RaceLayoutTargetIntroduction::SetPlates() {
    const GameInfo& info = GameInfo::GetInstance();
    const Mode::UserData& user = info.GetUserData();
    const Mode::TargetInfo& target = info.GetTargetInfo();
    Mode::MenuStrUtil text;

    SetInt(m_Flash, "username_bg_select00", OwnCabinet());
    const Mode::MenuStrUtil::RankClass rank = text.ClassifyRankCode(user.classInfo.mClassID);
    SetInt(m_Flash, "class_select00_00", rank.group);
    SetInt(m_Flash, "class_select01_00", rank.index);
    SetInt(m_Flash, "car_logo_select00", 0);
    SetLogo(m_Flash, "cmn_car_logo_s00.tga", 0);
    SetLayoutText(kRaceTextUserName, "user_name00", user.name.View());
    SetLayoutTextList(kRaceTextUserTitle, kRaceTextUserTitle + 1, kRaceTextUserTitle + 2, user.titles.current.code,
                      "user_shogo00", "user_shogo00_00", "user_shogo00_01");
    SetLayoutText(kRaceTextUserCarStatus, "user_car_status00_00",
                  text.GetHorsePowerString(info.GetCarID(0), user.tuning.power, user.tuning.handling));
    SetLayoutText(kRaceTextTeamName, "team_name00", info.GetRaceCarInfo(0).car.team_name());
    SetLayoutText(kRaceTextRegion, "administrative_divisions00", GameInfo::GetRegionName(user.regionId));
    SetLayoutText(kRaceTextPlayDate, "play_date00", user.playTime.View());
    SetLayoutText(kRaceTextShopName, "shop_name00", info.GetPlaceInfo().shopName.View());
    SetInt(m_FlashVSBG, "place_select00", 1);
    SetRegionImage(0);

    SetInt(m_Flash, "username_bg_select01", Mode::MenuStrUtil::GetSeatNumber());
    SetInt(m_Flash, "class_select00_01", target.mOpponent_ClassID01);
    SetInt(m_Flash, "class_select01_01", target.mOpponent_ClassID02);
    SetInt(m_Flash, "car_logo_select01", 1);
    SetLogo(m_Flash, "cmn_car_logo_s01.tga", 1);
    SetLayoutText(kRaceTextRivalName, "user_name01", target.mOpponent_Name.View());
    SetLayoutTextList(kRaceTextRivalTitle, kRaceTextRivalTitle + 1, kRaceTextRivalTitle + 2,
                      target.mOpponent_HonorValue, "user_shogo01", "user_shogo01_00", "user_shogo01_01");
    SetLayoutText(kRaceTextRivalCarStatus, "user_car_status00_01", target.mOpponent_CarSpec.View());
    SetLayoutText(kRaceTextRivalTeamName, "team_name01", info.GetRaceCarInfo(1).car.team_name());
    SetLayoutText(kRaceTextRegion + 1, "administrative_divisions01", target.mOpponent_RegionName.View());
    SetLayoutText(kRaceTextPlayDate + 1, "play_date01", target.mOpponent_UpdateDateTime.View());
    SetLayoutText(kRaceTextShopName + 1, "shop_name01", target.mOpponent_ShopName.View());
    SetInt(m_FlashVSBG, "place_select01", 2);
    SetRegionImage(1);
}

// Puts a plate's region pictures into the background movie by writing to its texture table. Plate
// 0 uses kPlayerRegionTexture and the number after it, plate 1 the two after those, so the
// opponent's texture must stand exactly two above the player's.
void RaceLayoutTargetIntroduction::SetRegionImage(int plate) {
    constexpr const char* kFunction = "SetRegionImage";
    if (m_FlashVSBG.GetContent() == nullptr) {
        Sys::Printf(Sys::kLogWarning, "[RaceLayoutTargetIntroduction::%s] Not pXMDDoc!!!\n", kFunction);
        return;
    }
    const LayoutFlashDocumentAlpha& document = m_FlashVSBG.GetDocument();
    // Looked up by the picture's name; index 0 counts as not found, just like a negative one.
    const int region = GetMovieImageIndex(document, Numbered("b071_10_loca_tex%02d.tga", plate));
    const auto first = static_cast<std::uint32_t>(kPlayerRegionTexture + 2 * plate);
    auto table = m_FlashVSBG.GetTextureTable();
    if (Sys::VersionInfo::GetInstance().GetRegionCode() == Sys::VersionInfo::REGION_JP) {
        const int place = GetMovieImageIndex(document, Numbered("b071_10_place%02d.tga", plate));
        // Both or neither: when one of the two pictures is missing, the table stays as it is and
        // both indices are logged.
        if (region > 0 && place > 0) {
            table[region] = first;
            table[place] = first + 1;
        } else {
            Sys::Printf(Sys::kLogWarning, "[RaceLayoutTargetIntroduction::%s] Not ResorceID[0]:%d RegionID[1]:%d!!!\n",
                        kFunction, region, place);
        }
        return;
    }
    if (region > 0) {
        // Outside the Japanese edition a plate has one picture to fill. The opponent of a
        // challenge gets the second texture of its region picture, the other plates get the first.
        const bool challengeOpponent =
            plate == 1 && GameInfo::GetInstance().GetTargetInfo().mSelectMethod == kChallenge;
        table[region] = challengeOpponent ? kOpponentRegionTexture + 1 : first;
    } else {
        Sys::Printf(Sys::kLogWarning, "[RaceLayoutTargetIntroduction::%s] Not ResorceID[0]:%d!!!\n", kFunction, region);
    }
}

// One step of the target introduction. It runs through the same phases as the versus one, but once
// In has started them they go by time alone, with no wait for a link or for the movie's own scene.
void RaceLayoutTargetIntroduction::OnStep() {
    RaceReadout& race = RaceReadout::GetInstance();
    rk::SSeqState state;
    race.GetState(state);
    m_Phase.Update();
    rk::SRaceStatus status;
    // Without a race status only the phase clock moves on.
    if (race.GetRaceStatus(status)) {
        if (status.fCountDown < kPlateHideCountDown) {
            m_Flash.SetDrawEnable(false);
        }
        const HudLinks& links = GetHudLinks();
        if (m_Phase.Is(kWait)) {
            // The plates' content is tested here because In goes on to start the movies and leaves
            // kWait without testing it.
            if (m_Flash.GetContent() != nullptr && Game::RaceManager::IsDisp() &&
                state.eState == rk::ERaceState::CountDown &&
                Game::RaceManager::GetSceneType() == ::RaceManager::kSceneStart && links.getDebugCameraKind() == 0) {
                In();
            }
        } else if (m_Phase.IsEnded(kIn)) {
            m_Phase.Set(kPlatesOut, 0.0f, 1.0f, kTargetPlace);
            SetInOut(m_Flash, layout::kSceneOut);
        } else if (m_Phase.IsEnded(kPlatesOut)) {
            m_Phase.Set(kVersus, 0.0f, 1.0f, kTargetPlace);
        } else if (m_Phase.IsEnded(kVersus)) {
            m_Phase.Set(kWhite, 0.0f, 0.8f, kTargetPlace);
            // Both movies take the last exit here, whereas the versus background gets the usual
            // exit value.
            SetInOut(m_Flash, kSceneOutPlates);
            SetInOut(m_FlashVSBG, kSceneOutPlates);
            Sys::Fade::StartFade(Sys::Fade::kWhiteOut);
        } else if (m_Phase.IsEnded(kWhite)) {
            m_Phase.Set(kStopped, 0.0f, 0.5f, kTargetPlace);
            // The white has had the whole of kWhite to close before the flight stops and the
            // movies are no longer drawn.
            m_Motion.Stop();
            m_bShow = false;
        } else if (m_Phase.IsEnded(kStopped)) {
            ClearPlayerTitleTexts();
            // Map, effects and titles are put back before the fade from white starts, so the race
            // does not come into view with the introduction's settings.
            SetEnvMap(0);
            SetEffectSwitches(false);
            Sys::Fade::StartFade(Sys::Fade::kWhiteIn);
            m_Phase.Set(kCleanUp, 0.0f, 0.5f, kTargetPlace);
        }
        // Nothing follows kCleanUp, and the flight is not stepped any more; Remove releases it.
        if (!m_Phase.Is(kCleanUp)) {
            m_Motion.Update();
        }
    }
}
