/*
 * Follows a time attack run and shows its result once the run is finished and the finish display
 * has gone. While there is no play result yet, Update gathers the top speed. Then Show compares
 * the clear time with the two rankings and the personal best, writes the movie's values, stores
 * the record and starts the movie, in that order, because each step uses what the comparison left
 * in the members. The screen leaves on a pedal press or after its show time. Rankings and bests
 * are kept in whole milliseconds, the members in seconds.
 */
#include "APP/Layout/Hud/Screens/RaceLayoutTimeAttackResult.h"

#include <cmath>

#include "APP/Device/Input/GameInput.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/Scene/ORBIS.h"
#include "APP/Layout/Hud/Screens/HudMovie.h"
#include "APP/Layout/Hud/Screens/RaceReadout.h"
#include "APP/Layout/Hud/Screens/Records/RecordLog.h"
#include "APP/System/Log/Log.h"

namespace {

using Mode::GameInfo;

// One value for the whole program, not one per object. It is put back to 0 by Create and again
// when the result is written, so GetTopSpeed gives the speed only up to that moment.
float g_fTopSpeed = 0.0f;  ///< km/h; of the run under way.

constexpr float kShowSeconds = 30.0f;
constexpr int kLongCourseFirst = 17;  ///< The two courses with seven sections.
constexpr int kLongCourseLast = 18;
constexpr float kNoBest = 1000000.0f;  ///< Seconds: a best time at or above it is none.

// Chosen in WriteMessageValues; the numbers go to the movie as they are.
enum MessageType : int { kNationalRecord = 0, kPersonalBest = 1, kNoRecord = 2, kModelRecord = 3 };
enum TimeMark : int { kTimeShown = 0, kTimeNew = 1, kTimeNone = 2 };

/// A run's time in the rankings' whole milliseconds. Rounded: a clear time in seconds is seldom exact, and a run that
/// equals a ranked or stored time must compare as equal to it.
int ToRankingMilliseconds(float seconds) {
    return static_cast<int>(std::lround(static_cast<double>(seconds) * 1000.0));
}

/// The first place (0 to 99) that a run of `time` seconds takes: the first empty entry, or the first slower one. A run
/// that ties a ranked time is placed after it.
int FindPlace(const std::array<int, Mode::kTimeAttackRankingSize>& ranking, float time) {
    const int run = ToRankingMilliseconds(time);
    for (int i = 0; i < Mode::kTimeAttackRankingSize; ++i) {
        // With 80000, 81000 and then 0, a run of 80500 takes index 1, and a run of 81000 passes
        // the tie and takes the empty index 2.
        if (ranking[i] <= 0 || run < ranking[i]) {
            return i;
        }
    }
    // This value must lie above each real place, as the callers test for a place with "less than
    // kNotRanked".
    return RaceLayoutTimeAttackResult::kNotRanked;
}

// First place is new whatever the old best was. Otherwise a best of 0 or less, or one at the
// limit, counts as no time.
int TimeMarkOf(int rank, float best) {
    if (rank == 0) {
        return kTimeNew;
    }
    return best <= 0.0f || best >= kNoBest ? kTimeNone : kTimeShown;
}

}  // namespace

RaceLayoutTimeAttackResult::RaceLayoutTimeAttackResult() : m_pGameInput(GameInfo::GetInstance().GetGameInput()) {
    AddMovie(m_Flash);
    Sys::Printf(Sys::kLogInfo, "RaceLayout CREATE :: [ %s ]\n", "RaceLayoutTimeAttackResult");
}

RaceLayoutTimeAttackResult::~RaceLayoutTimeAttackResult() {
    m_Phase.Clear();
    Sys::Printf(Sys::kLogInfo, "RaceLayout DELETE :: [ %s ]\n", "RaceLayoutTimeAttackResult");
}

float RaceLayoutTimeAttackResult::GetTopSpeed() {
    return g_fTopSpeed;
}

void RaceLayoutTimeAttackResult::Create() {
    m_Flash.SetNames("RACE/B081_5_TARESULT_TL");
    CreateMovies(true);
    g_fTopSpeed = 0.0f;
    m_Phase.Set(kWait, 0.0f, 0.0f);
    // A run on the same object starts over.
    m_bShow = false;
    m_nNationalRank = kNotRanked;
    m_nModelRank = kNotRanked;
    m_bUpdateMyBest = false;
}

// Reads the race anew each frame. Without meter information nothing changes but the phase and the
// movie; with it, a missing result means that the run is still going.
void RaceLayoutTimeAttackResult::Update(bool finishOutEnded) {
    m_Phase.Update();
    m_PlayResult = {};
    m_Sections = {};
    const bool pedal = m_pGameInput != nullptr && m_pGameInput->IsCursorPedal1Trigger();
    RaceReadout& race = RaceReadout::GetInstance();
    rk::SMeterInfo meter;
    if (race.GetMeterInfo(meter)) {
        if (race.GetPlayResult(m_PlayResult) && race.GetTimeAttackSections(m_Sections)) {
            // Allows drawing as soon as a result and its sections can be read, even before the
            // movie is started.
            m_bShow = true;
            const int inOut = GetInOutState(m_Flash);
            if (m_PlayResult.bFinished != 0 && finishOutEnded) {
                // Show moves the phase on from kWait, so it runs once per Create and the record is
                // stored once.
                if (inOut != layout::kSceneIn && m_Phase.Is(kWait)) {
                    // The pedal counts only when the movie's entry has ended and its own animation
                    // flag is 0; a press before that is not remembered.
                    Show();
                } else if (m_Flash.IsInEnd() && m_Flash.GetInt("get_scene_flag_anime") == 0 &&
                           (pedal || m_Phase.IsEnded(kShown))) {
                    Out();
                    m_Phase.Set(kExit, 0.0f, 0.0f);
                }
            }
        } else {
            // The highest speed seen so far in the run. The branch is not taken any more once the
            // result is there.
            g_fTopSpeed = std::max(g_fTopSpeed, meter.fSpeed);
            m_bShow = false;
        }
    }
    UpdateWithSound(m_Flash);
}

// Course and car are read first, because the message and the record use the course. In comes after
// the values are written, so the movie starts with them in place.
void RaceLayoutTimeAttackResult::Show() {
    const GameInfo& info = GameInfo::GetInstance();
    m_nCourse = info.GetCourseID();
    m_nModel = info.GetCarID(0);
    CheckBestTimeUpdate();
    WriteMessageValues();
    WriteTimeValues();
    SetTimeAttackRecord();
    In();
    m_Phase.Set(kShown, 0.0f, kShowSeconds);
}

// Compares the run with the old bests first, and only then replaces the bests it has beaten, so
// that the movie shows the new time as the best.
void RaceLayoutTimeAttackResult::CheckBestTimeUpdate() {
    const GameInfo& info = GameInfo::GetInstance();
    const Mode::TimeAttackInfo& bests = info.GetTimeAttackInfo();
    const float time = m_PlayResult.fClearTime;
    const bool failed = info.GetPlayFlags().rankingFailed;
    // Without fetched rankings both ranks keep the kNotRanked that Create gave them.
    if (failed) {
        Sys::Printf(Sys::kLogWarning,
                    "@-@-@-@-@-@-@-@-@-@-@ RaceLayoutTimeAttackResult::%s K081 ErrorProc @-@-@-@-@-@-@-@-@-@-@\n",
                    "CheckBestTimeUpdate");
        Sys::Printf(Sys::kLogWarning, "K081 ErrorStatus:%d\n", 1);
        Sys::Printf(Sys::kLogWarning,
                    "@-@-@-@-@-@-@-@-@-@-@ MenuNetUtil::%s K081 ErrorProc End  @-@-@-@-@-@-@-@-@-@-@\n",
                    "CheckBestTimeUpdate");
    } else {
        m_fNationalBest = static_cast<float>(bests.wholeRanking[0]) * 0.001f;
        m_nNationalRank = FindPlace(bests.wholeRanking, time);
        if (m_nNationalRank < kNotRanked) {
            Sys::Printf(Sys::kLogInfo,
                        "@@@@@@@@@@@@ Update NationWide CourseBestTime RankingNo:%d Time:%f @@@@@@@@@@@@@@@@@@@\n",
                        m_nNationalRank + 1, static_cast<double>(time));
        }
        m_fModelBest = static_cast<float>(bests.modelRanking[0]) * 0.001f;
        m_nModelRank = FindPlace(bests.modelRanking, time);
        if (m_nModelRank < kNotRanked) {
            Sys::Printf(Sys::kLogInfo,
                        "@@@@@@@@@@@@ Update NationWide CarBestTime RankingNo:%d Time:%f @@@@@@@@@@@@@@@@@@@\n",
                        m_nModelRank + 1, static_cast<double>(time));
        }
    }
    m_fSelfBest = static_cast<float>(bests.personalBest) * 0.001f;
    // No stored best, or a slower one, makes this run the best. A run equal to it does not: 90000
    // against 90000 gives false.
    m_bUpdateMyBest = bests.personalBest <= 0 || bests.personalBest > ToRankingMilliseconds(time);
    if (m_nNationalRank == 0) {
        m_fNationalBest = time;
    }
    if (m_nModelRank == 0) {
        m_fModelBest = time;
    }
    if (m_bUpdateMyBest) {
        m_fSelfBest = time;
    }
    // Cleared only after the personal best time was replaced above: the movie can show the new
    // time as the best, while the message and the record do not claim it.
    if (failed) {
        m_bUpdateMyBest = false;  // a best cannot be claimed against rankings that were not fetched
    }
}

void RaceLayoutTimeAttackResult::WriteMessageValues() {
    if (m_Flash.GetContent() == nullptr) {
        return;
    }
    int type = kNoRecord;
    int place = -1;
    // A place in a ranking is announced only together with a new personal best, and the nationwide
    // place goes before the one for the model. Without a new best the message is kNoRecord,
    // whatever the ranks.
    if (m_bUpdateMyBest) {
        if (m_nNationalRank < kNotRanked) {
            type = kNationalRecord;
            place = m_nNationalRank;
        } else if (m_nModelRank < kNotRanked) {
            type = kModelRecord;
            place = m_nModelRank;
        } else {
            type = kPersonalBest;
        }
    }
    SetInt(m_Flash, "get_taresult_msg_type", type);
    // Written only when there is a place to name. Index 4 is passed as 5; with places up to 100
    // the remainder changes nothing.
    if (place >= 0) {
        SetFloat(m_Flash, "get_ta_terminal_ranking", static_cast<float>((place + 1) % 999));
    }
    SetInt(m_Flash, "time_zone", GameInfo::GetInstance().IsNight() ? 0 : 1);
    SetInt(m_Flash, "course_name", m_nCourse);
    SetInt(m_Flash, "section_num", m_nCourse == kLongCourseFirst || m_nCourse == kLongCourseLast ? 7 : 4);
}

void RaceLayoutTimeAttackResult::WriteTimeValues() {
    // Taken and set back before the content check, so the next run starts from 0 even when there
    // is no movie to write to.
    const float topSpeed = g_fTopSpeed;
    g_fTopSpeed = 0.0f;
    if (m_Flash.GetContent() == nullptr) {
        return;
    }
    // The members hold seconds and the movie takes milliseconds: 90.5 is passed as 90500.
    SetFloat(m_Flash, "zenkoku_time", m_fNationalBest * 1000.0f);
    SetFloat(m_Flash, "shashub_time", m_fModelBest * 1000.0f);
    SetFloat(m_Flash, "selfbest_time", m_fSelfBest * 1000.0f);
    SetInt(m_Flash, "tares_time_a_rec", TimeMarkOf(m_nNationalRank, m_fNationalBest));
    SetInt(m_Flash, "tares_time_b_rec", TimeMarkOf(m_nModelRank, m_fModelBest));
    // The player's own time knows only new or not new; the mark for a missing time is not used
    // here.
    SetInt(m_Flash, "tares_time_c_rec", m_bUpdateMyBest ? 1 : 0);
    SetFloat(m_Flash, "total_time", m_PlayResult.fClearTime * 1000.0f);
    SetFloat(m_Flash, "user_maxspeed", topSpeed);
    for (int section = 0; section < Mode::kTimeAttackSectionCount; ++section) {
        // The movie counts sections from 1, so index 0 goes to section1_time.
        const std::string name = "section" + std::to_string(section + 1) + "_time";
        SetFloat(m_Flash, name.c_str(), m_Sections.fTime[section] * 1000.0f);
    }
}

// Works on a copy, which is stored only past the guest test. Needs the rank and the best flag from
// CheckBestTimeUpdate.
void RaceLayoutTimeAttackResult::SetTimeAttackRecord() {
    GameInfo& info = GameInfo::GetInstance();
    Mode::TimeAttackRecord record = info.GetUserData().timeAttack;
    record.speedCheckCount = Game::ORBIS::GetOkCount();
    record.mbUpdateMyBest = m_bUpdateMyBest;
    const bool cardPlay = info.GetUserData().cardPlay;
    const bool courseChanged = record.mCourse != m_nCourse;
    // Play with a card is stored after each run. A guest's run is stored if the course is another
    // one or the time is a new best; otherwise the changes made to the copy above are dropped as
    // well.
    if (!cardPlay && !courseChanged && !m_bUpdateMyBest) {
        return;  // a guest keeps the record of a better run on the same course
    }
    record.mCourse = m_nCourse;
    // Holds kNotRanked when the run has no nationwide place, and otherwise the place counted from
    // 0.
    record.mRankingNo = m_nNationalRank;
    record.mTime = static_cast<int>(m_PlayResult.fClearTime * 1000.0f);
    for (int section = 0; section < Mode::kTimeAttackSectionCount; ++section) {
        record.mSectionTime[section] = static_cast<int>(m_Sections.fTime[section] * 1000.0f);
    }
    info.SetTimeAttackRecord(record);
    LogBanner("Set TimeAttackRecord");
    if (cardPlay) {
        Sys::Printf(Sys::kLogInfo, "Card Used Play!!! mbUpdateMyBest:%d\n", m_bUpdateMyBest);
    } else {
        Sys::Printf(Sys::kLogInfo, "No Card Play!!! CourseChange:%d mbUpdateMyBest:%d\n", courseChanged,
                    m_bUpdateMyBest);
    }
    Sys::Printf(Sys::kLogInfo, "mbFirstPlayCourse:%d\n", record.mbFirstPlayCourse);
    Sys::Printf(Sys::kLogInfo, "mCourse:%d\n", record.mCourse);
    Sys::Printf(Sys::kLogInfo, "mRankingNo:%ld\n", static_cast<long>(record.mRankingNo));
    Sys::Printf(Sys::kLogInfo, "mTime:%ld\n", static_cast<long>(record.mTime));
    for (int section = 0; section < Mode::kTimeAttackSectionCount; ++section) {
        Sys::Printf(Sys::kLogInfo, "mSectionTime%d:%ld\n", section + 1,
                    static_cast<long>(record.mSectionTime[section]));
    }
    LogBannerEnd("Set TimeAttackRecord");
}

void RaceLayoutTimeAttackResult::Draw() {
    // Keeps the movie hidden during a run, when Update finds no result.
    if (m_bShow) {
        LayoutScreen::Draw();
    }
}
