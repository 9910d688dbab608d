/*
 * Prepares and starts the loading screens of versus, target and time-attack races. Create asks the
 * derived screen's GetSetup for its movie and picture path and starts both loads; IsLoading
 * carries them on; In then writes the race's numbers and texts into the movie, swaps the course
 * picture in and starts the entry. The values go into loaded content, so In has to come after
 * loading. The target and time-attack screens raise m_bShow in In and draw only while it is set;
 * the versus screen draws without it.
 */
#include "APP/Layout/Hud/Screens/RaceCourseLoading.h"

#include <cmath>
#include <cstdio>

#include "APP/Game/Ghost/Competition/GhostCompetitionTargetMgr.h"
#include "APP/Game/Link/VSNetCommon.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/Race/StandIn/BattleDebugInfo.h"
#include "APP/Layout/Base/MenuLayoutText.h"
#include "APP/Layout/Hud/Screens/HudMovie.h"
#include "APP/Layout/MenuUtil/Text/MenuStrUtil.h"
#include "APP/Layout/Player/Fade/Fade.h"
#include "APP/Layout/Player/Work.h"
#include "APP/Sound/Manager/SoundManager.h"
#include "APP/System/Data/Random.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Message/MessageDBManager.h"
#include "common/Text.h"

namespace {

using Mode::GameInfo;

constexpr const char* kPlaceholder = "cmn_road_item_image00_00_d.tga";
constexpr int kHighLevel = 20;  ///< A tune-up level above it lengthens the versus race, like a test opponent's.
// Kilometres added for the number of players, which is the index: 2 players add 2.0, 4 add 4.0.
constexpr float kBonusByPlayers[] = {0.0f, 0.0f, 2.0f, 3.0f, 4.0f};
// The random part of the versus distance in kilometres; SetDistance draws the index, which must
// stay within 0 to 5.
constexpr float kRandomParts[] = {0.5f, 1.0f, 1.5f, 2.0f, 2.5f, 3.0f};

const char* Message(int id) {
    return Sys::MessageDBManager::GetInstance().GetMessageText(id);
}

std::string Km(float km) {
    char text[64];
    // One decimal, rounded: 15.5 gives "15.5" and 8 gives "8.0".
    std::snprintf(text, sizeof(text), "%2.1f", static_cast<double>(km));
    return text;
}

}  // namespace

int GetSoundTrackId(int bgmType) {
    // Indexed by the music kind: 1 gives 4, 2 gives 5, 5 gives 1. Entry 0 only pads the table; a
    // kind outside 1 to 5 gives 0 as well.
    constexpr int kTracks[] = {0, 4, 5, 3, 2, 1};
    return bgmType >= 1 && bgmType <= 5 ? kTracks[bgmType] : 0;
}

// The result counts thousandths of a second and is cut, not rounded, to hundredths: -12345 has the
// magnitude 12345, so whole is 12 and fraction is 345 / 10 = 34, behind the sign text. Exactly 0
// has a text of its own without digits.
std::string FormatCompetitionResult(int result) {
    if (result == 0) {
        return std::string(Message(50077)) + Message(50025);
    }
    const long magnitude = std::labs(static_cast<long>(result));
    long whole = magnitude / 1000;
    long fraction = std::labs(static_cast<long>(result % 1000)) / 10;
    // Three digits of seconds are the most shown: 1000000 gives 1000 whole seconds and becomes 999
    // and 99.
    if (whole > 999) {
        whole = 999;
        fraction = 99;
    }
    Mode::MenuStrUtil digits;
    std::string text = result < 0 ? Message(50032) : " ";
    text += digits.FormatNumber(static_cast<int>(whole), 0);
    text += Message(50078);
    text += digits.FormatNumber(static_cast<int>(fraction), 2);
    text += Message(50025);
    return text;
}

void RaceCourseLoading::Create() {
    // GetSetup is virtual, so the movie and folder are chosen here and not in the constructor,
    // where the derived part does not exist yet.
    const Setup setup = GetSetup();
    m_Flash.GetLoader().SetBank(kRaceScreenTextureBank);
    m_Flash.SetNames(setup.movie);
    CreateMovies(true);
    const bool night = GameInfo::GetInstance().IsNight();
    char path[60];
    // Ramp 3 at night gives .../Battle/Ramp_03/NightBG.qot. The longest path, time attack's by
    // morning, takes 56 characters with a two-digit course, so it fits into 60 with its end mark;
    // a longer folder name needs a larger buffer.
    std::snprintf(path, sizeof(path), "%s%s%02d/%sBG.qot", setup.folder, setup.prefix, setup.number,
                  night ? "Night" : "Morning");
    Sys::Printf(Sys::kLogInfo, "LoadBGTextureFile:%s\n", path);
    m_Background.Load(path, kBackgroundTexture, kRaceScreenTextureBank);
    if (setup.textResolver) {
        Sys::Flash::SetTextResolver(IsRaceLayoutTextKey, GetRaceLayoutText);
    }
    m_bDrawTexts = setup.drawTexts;
    m_bShow = false;
}

void RaceCourseLoading::Remove() {
    // Lowered first, so that a screen with a show flag queues no more draws while its movie is
    // being released.
    m_bShow = false;
    LayoutScreen::Remove();
}

bool RaceCourseLoading::IsLoading() {
    UpdateMovies();
    return LayoutScreen::IsLoading();
}

void RaceCourseLoading::SetLoadWait() {
    SetInt(m_Flash, "loadwait00", 1);
}

int RaceCourseLoading::GetInOutState() const {
    // The :: picks the free function; without it the member's own name would hide it.
    return ::GetInOutState(m_Flash);
}

void RaceCourseLoading::Draw() {
    // A screen without a show flag queues its draw each time; the others wait for In.
    if (HasShowFlag() && !m_bShow) {
        return;
    }
    QueueScreenDraw(&m_Flash, nullptr, m_bDrawTexts);
}

void RaceCourseLoading::WriteCommonValues(int courseNumber) {
    const GameInfo& info = GameInfo::GetInstance();
    // Turns the waiting sign off, so SetLoadWait has to come after In or its sign is lost.
    SetInt(m_Flash, "loadwait00", 0);
    SetInt(m_Flash, "time_zone", info.IsNight() ? 0 : 1);
    SetInt(m_Flash, "course_name", courseNumber);
    const int bgm = info.GetBgmID();
    SetLayoutText(kRaceTextSongName, "text_song_name", GameInfo::GetBgmName(bgm));
    const SoundManager* sound = SoundManager::GetInstance();
    SetInt(m_Flash, "sound_track_id", sound != nullptr ? GetSoundTrackId(sound->GetBGMInfo(bgm).type) : 0);
}

void RaceCourseLoading::SetBGTexture() {
    m_Flash.SetImage(kPlaceholder, kBackgroundTexture);
}

// ---- Versus
// ----------------------------------------------------------------------------------------------------------

RaceCourseLoading::Setup RaceLayoutBattleLoading::GetSetup() const {
    const GameInfo& info = GameInfo::GetInstance();
    const bool event = info.GetPlaceInfo().IsEventMode();
    // Filled by position: the two flags at the end are textResolver and drawTexts. Event mode
    // changes the movie only; the picture still goes by the ramp.
    return {event ? "RACE/B141_06_01_COURSE_LOADING00" : "RACE/B091_06_COURSE_LOADING00",
            "sim:data/MENU/RaceTex/Battle/",
            "Ramp_",
            info.GetRamp(),
            true,
            false};
}

void RaceLayoutBattleLoading::In() {
    // m_bShow is left alone here, so a repeated call would start the fade and the entry again.
    Sys::Fade::StartFade(Sys::Fade::kBlackIn);
    SetInfo();
    SetBGTexture();
    m_Flash.In();
}

// Adds up the versus distance for a battle that takes no numbers from the link. The base is 8 km
// without a registered player, 10 with one, and 13 when besides that somebody, not necessarily the
// same player, is tuned above level 20. Four players, one of them registered and none above the
// level, with random index 2 make 10 + 4 + 1.5 = 15.5 km.
void RaceLayoutBattleLoading::SetDistance(int players) {
    const BattleDebugInfo& test = BattleDebugInfo::Get();
    const GameInfo& info = GameInfo::GetInstance();
    bool registered = info.GetUserData().cardPlay;
    bool high = info.GetUserData().TuneUpLv > kHighLevel;
    // The count includes the player, so 4 players ask for opponents 0 to 2 and a single one asks
    // for none.
    for (int opponent = 0; opponent <= players - 2; ++opponent) {
        registered = registered || test.IsFlagged(opponent);
        high = high || test.IsHighLevel(opponent);
    }
    m_fDistBase = !registered ? 8.0f : high ? 13.0f : 10.0f;
    m_fDistNum = players >= 1 && players <= 4 ? kBonusByPlayers[players] : 0.0f;
    Sys::Utility::Random random = Sys::Utility::Random::Create(0, 5);
    m_fDistRnd = kRandomParts[random.Next()];
    m_fDistTotal = m_fDistRnd + (m_fDistBase + m_fDistNum);
}

void RaceLayoutBattleLoading::SetInfo() {
    if (m_Flash.GetContent() == nullptr) {
        return;
    }
    const GameInfo& info = GameInfo::GetInstance();
    BattleDebugInfo& test = BattleDebugInfo::Get();
    SetInt(m_Flash, "loadwait00", 0);
    const int rivals = info.GetRaceSetting().battle.nRivalNum;
    int players = rivals + 1;
    // Tried in this order: no rivals means test opponents and a fixed count of 4 players; rivals
    // with the test on keep their own count; a real battle takes its three parts from the link,
    // and nothing is drawn at random here.
    if (rivals == 0) {
        test.m_niActive = 1;  // its adversaries stand in for the rivals
        players = 4;
        SetDistance(players);
    } else if (test.m_niActive != 0) {
        SetDistance(players);
    } else {
        const Mode::VSNetCommon link;
        m_fDistBase = link.GetDistBase();
        m_fDistNum = link.GetDistNum();
        m_fDistRnd = link.GetDistRnd();
        m_fDistTotal = m_fDistRnd + (m_fDistBase + m_fDistNum);
    }
    WriteCommonValues(info.GetRamp());
    SetInt(m_Flash, "ramp_name", info.GetRamp());
    SetLayoutText(kRaceTextDistance, "tl_dstn", Message(32007));
    SetLayoutText(kRaceTextPlayerCount, "tl_pnum", Message(32008));
    const std::string factor = common::FormatMessageText(Message(80378), {players});
    SetLayoutText(kRaceTextPlayerFactor, "t_xnin", common::CutUtf8(factor, 11));
    SetLayoutText(kRaceTextBonus, "tl_bonus", Message(32009));
    SetLayoutText(kRaceTextTotal, "tl_total", Message(32010));
    constexpr const char* kKmKeys[] = {"txt_km_01", "txt_km_02", "txt_km_03", "txt_km_04"};
    const float distances[] = {m_fDistBase, m_fDistNum, m_fDistRnd, m_fDistTotal};
    // kRaceTextKm starts four text slots in a row; the keys and the distances must keep the same
    // order.
    for (int i = 0; i < 4; ++i) {
        SetLayoutText(kRaceTextKm + i, kKmKeys[i], Km(distances[i]));
    }
    const Mode::PlaceInfo& place = info.GetPlaceInfo();
    // Only the shown text is doubled and m_fDistTotal stays: 15.5 is shown as 31.0.
    if (place.IsEventMode() && place.eventDoubleDistance) {
        SetInt(m_Flash, "mileage_x2", 1);
        SetLayoutText(kRaceTextKmDoubled, "txt_km_04_x2",
                      std::string(Message(50055)) + Message(50056) + Km(m_fDistTotal * 2.0f) + Message(50057));
    }
}

// ---- Target
// ----------------------------------------------------------------------------------------------------------

RaceCourseLoading::Setup RaceLayoutTargetLoading::GetSetup() const {
    const GameInfo& info = GameInfo::GetInstance();
    const bool competition = info.GetTargetInfo().mSelectMethod == 11;
    return {competition ? "RACE/B071_09_COURSE_LOADING01" : "RACE/B071_09_COURSE_LOADING00",
            "sim:data/MENU/RaceTex/Battle/",
            "Ramp_",
            info.GetRamp(),
            true,
            false};
}

void RaceLayoutTargetLoading::In() {
    // The fade belongs to the first showing. m_bShow is set at the end, so after a call that found
    // no content the next one fades again.
    if (!m_bShow) {
        Sys::Fade::StartFade(Sys::Fade::kBlackIn);
    }
    if (m_Flash.GetContent() == nullptr) {
        return;
    }
    const GameInfo& info = GameInfo::GetInstance();
    WriteCommonValues(info.GetRamp());
    if (info.GetTargetInfo().mSelectMethod == 11) {
        const GhostCompetitionTargetMgr* manager = GhostCompetitionTargetMgr::GetInstance();
        const int phase = manager != nullptr ? manager->GetCompetitionStates() : kCompetitionNone;
        // In other phases, and without a manager, mode_id keeps the value it has.
        if (phase == kCompetitionQualifying || phase == kCompetitionFinal) {
            SetInt(m_Flash, "mode_id", phase == kCompetitionQualifying ? 0 : 1);
        }
        const int result = manager != nullptr ? manager->GetLGCIR_Result() : 0;
        SetLayoutText(kRaceTextCompetitionNumber, "text_whole_1st_num", FormatCompetitionResult(result));
    }
    SetBGTexture();
    m_Flash.In();
    m_bShow = true;
}

// ---- Time attack
// -----------------------------------------------------------------------------------------------------

RaceLayoutTimeAttackLoading::RaceLayoutTimeAttackLoading() {
    Sys::Printf(Sys::kLogInfo, "RaceLayout CREATE :: [ %s ]\n", "RaceLayoutTimeAttackLoading");
}

RaceLayoutTimeAttackLoading::~RaceLayoutTimeAttackLoading() {
    Sys::Printf(Sys::kLogInfo, "RaceLayout DELETE :: [ %s ]\n", "RaceLayoutTimeAttackLoading");
}

RaceCourseLoading::Setup RaceLayoutTimeAttackLoading::GetSetup() const {
    // The reverse of the other two screens: no text resolver is installed, and the queued job
    // draws the movie's changed texts instead.
    return {"RACE/B081_03_COURSE_LOADING00",
            "sim:data/MENU/RaceTex/TimeAttack/",
            "Course_",
            GameInfo::GetInstance().GetCourseID(),
            false,
            true};
}

void RaceLayoutTimeAttackLoading::In() {
    if (!m_bShow) {
        Sys::Fade::StartFade(Sys::Fade::kBlackIn);
    }
    if (m_Flash.GetContent() == nullptr) {
        return;
    }
    // Here course_name takes the course's number, where the other screens write the ramp.
    WriteCommonValues(GameInfo::GetInstance().GetCourseID());
    Sys::Printf(Sys::kLogInfo, "TimeAttackLoading :: BGM Name[ %s ]\n",
                GameInfo::GetBgmName(GameInfo::GetInstance().GetBgmID()));
    SetBGTexture();
    m_Flash.In();
    m_bShow = true;
}
