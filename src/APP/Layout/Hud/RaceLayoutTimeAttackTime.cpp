/*
 * Reads the race library's times each frame, compares every section that ends with the player's
 * best, and writes times and differences to the movie. During the start count-down WriteInitial
 * loads the bests into m_best and sets the section limit; StepSections relies on both afterwards.
 * m_results gathers the sections' times and verdicts, from which WriteSection builds the running
 * sum. Nothing is drawn until the initial values have been written.
 */
#include "APP/Layout/Hud/RaceLayoutTimeAttackTime.h"

#include <array>
#include <cstdio>
#include <cstdlib>

#include "APP/Game/PlayState/GameInfo.h"
#include "APP/System/Log/Log.h"
#include "Vorna/vorna.h"

namespace {

constexpr int kSectionTone = 62;
constexpr float kPopUpTime = 3.0f;
constexpr float kNoRecord = 1000000.0f;  ///< Seconds: a best at or above this is none.
/// The long courses have seven sections, the others four.
constexpr int kLongCourses[] = {17, 18};

enum PopUpPhase : int { kPopUpIdle, kPopUpShown };
/// "sec_diff_inquiry" and its kin: which face of a section's field is up.
enum Inquiry : int { kInquiryFaster = 0, kInquirySlower = 1, kInquiryHidden = 2, kInquiryBlank = 3 };

float Seconds(int milliseconds) {
    // The detour through unsigned turns a negative time into a huge one: -1 becomes about 4294967
    // s, which IsNoRecord then takes for no record.
    return static_cast<float>(static_cast<unsigned>(milliseconds)) * 0.001f;
}

bool IsNoRecord(float seconds) {
    return seconds <= 0.0f || seconds >= kNoRecord;
}

/// A movie variable's name with a number in it. In an array, not a string: the race writes them as it runs.
std::array<char, 40> Numbered(const char* format, int number) {
    // Returned by value: the pointer from data() on the temporary is good only within the calling
    // statement. Text beyond 39 characters would be cut.
    std::array<char, 40> name;
    std::snprintf(name.data(), name.size(), format, number);
    return name;
}

}  // namespace

RaceLayoutTimeAttackTime::RaceLayoutTimeAttackTime() {
    Sys::Printf(Sys::kLogInfo, "RaceLayout CREATE :: [ RaceLayoutTimeAttackTime ]\n");
}

RaceLayoutTimeAttackTime::~RaceLayoutTimeAttackTime() {
    Sys::Printf(Sys::kLogInfo, "RaceLayout DELETE :: [ RaceLayoutTimeAttackTime ]\n");
}

void RaceLayoutTimeAttackTime::Create() {
    CreateMovie("RACE/B021-5_5_TA_RACE00");
    m_niCurrent = 0;
    m_niPrevious = 0;
    m_results = {};
    m_popUp.Set(kPopUpIdle, 0.0f, 0.0f, nullptr);
    m_bShow = 0;
}

RaceLayoutTimeAttackTime::SectionResult RaceLayoutTimeAttackTime::Compare(float best, float time) {
    SectionResult result;
    result.time = time;
    // Without a best there is nothing to win or lose, so the section counts as even and stays out
    // of the running sum. Equal times keep the defaults: even, difference 0.
    if (IsNoRecord(best)) {
        result.kind = kEven;
        result.difference = time - best;
    } else if (best > time) {
        result.kind = kFaster;
        result.difference = best - time;
    } else if (best < time) {
        result.kind = kSlower;
        result.difference = time - best;
    }
    return result;
}

void RaceLayoutTimeAttackTime::Update() {
    m_popUp.Update();
    // Both records start afresh each frame, so a failed read leaves defaults and not the last
    // frame's values.
    m_sections = rk::STimeAttackSections();
    m_status = rk::SRaceStatus();
    rk::SPlayResult result;
    // Once a play result exists, the other two calls are skipped and the panel counts as having no
    // data.
    if (!rkGetPlayResult(&result) && rkGetRaceStatus(&m_status) && rkGetTimeAttackSections(&m_sections)) {
        m_bNoData = 0;
        if (m_status.fCountDown > 0.0f) {
            WriteInitial();
        }
        if (m_popUp.IsEnded(kPopUpShown)) {
            SetInt("sec_diff_inquiry", kInquiryHidden);
            m_popUp.Set(kPopUpIdle, 0.0f, 0.0f, nullptr);
        }
    } else {
        m_bNoData = 1;
    }
    StepSections();
    UpdateFlash();
}

void RaceLayoutTimeAttackTime::WriteInitial() {
    Mode::GameInfo& info = Mode::GameInfo::GetInstance();
    // The block runs once per Create. Without content m_bShow stays 0, and the next count-down
    // frame tries again.
    if (m_bShow == 0 && HasContent()) {
        const Mode::UserData& user = info.GetUserData();
        Mode::TimeAttackInfo times = info.GetTimeAttackInfo();
        // A guest's last run on this course becomes the time to beat.
        if (!user.cardPlay && user.timeAttack.mTime != -1 && user.timeAttack.mCourse == info.GetCourseID()) {
            // Has to come before the bests are read below, so that the guest's time also counts
            // for the section comparisons and for mbFirstPlayCourse.
            times.personalBest = user.timeAttack.mTime;
            times.personalBestSections = user.timeAttack.mSectionTime;
            info.SetTimeAttackInfo(times);
        }
        SetInt("sec_diff_inquiry", kInquiryHidden);
        for (int section = 2; section <= kMaxSections; ++section) {
            SetInt(Numbered("sec%d_inquiry", section).data(), kInquiryBlank);
        }
        SetInt("sec_diff_inquiry2", 0);
        SetInt("nowsec", 0);

        m_best[kNationalBest] = Seconds(times.wholeRanking[0]);
        m_best[kModelBest] = Seconds(times.modelRanking[0]);
        m_best[kOwnBest] = Seconds(times.personalBest);
        for (int section = 0; section < kMaxSections; ++section) {
            m_best[kOwnSection1 + section] = Seconds(times.personalBestSections[section]);
        }
        SetFloat("zenkoku_1st_time", m_best[kNationalBest] * 1000.0f);
        SetInt("zenkoku_inquiry", IsNoRecord(m_best[kNationalBest]) ? 1 : 0);
        SetFloat("get_shashu_1st_time", m_best[kModelBest] * 1000.0f);
        SetInt("shashu_inquiry", IsNoRecord(m_best[kModelBest]) ? 1 : 0);
        SetFloat("best_time", m_best[kOwnBest] * 1000.0f);
        const bool noOwnBest = IsNoRecord(m_best[kOwnBest]);
        SetInt("best_time_inquiry", noOwnBest ? 1 : 0);

        Mode::TimeAttackRecord record = user.timeAttack;
        record.mbFirstPlayCourse = noOwnBest;
        record.mbUpdateMyBest = false;
        info.SetTimeAttackRecord(record);
        Sys::Printf(Sys::kLogInfo, "mbFirstPlayCourse:%d\n", info.GetUserData().timeAttack.mbFirstPlayCourse ? 1 : 0);

        // Writes the same variables as the loop above: sections 1 to 6 end on 0, and only section
        // 7 keeps the blank value.
        for (int section = 1; section < kMaxSections; ++section) {
            SetFloat(Numbered("secbest_diff_time%d", section).data(), 0.0f);
            SetInt(Numbered("sec%d_inquiry", section).data(), kInquiryFaster);
        }
        UpdateFlash();
        m_bShow = 1;
    }
    // Outside the block above, so this is set again in each count-down frame; courses 17 and 18
    // raise the limit to 7.
    m_niCurrent = 0;
    m_niLimit = 4;
    for (const int course : kLongCourses) {
        if (info.GetCourseID() == course) {
            m_niLimit = kMaxSections;
        }
    }
}

void RaceLayoutTimeAttackTime::StepSections() {
    if (!HasContent()) {
        return;
    }
    bool ended = false;
    const int passed = m_sections.nPassed;
    // m_niCurrent is both the number of sections passed and the index of the running one: when 1
    // becomes 2, index 1 has ended and index 2 runs.
    if (m_niCurrent < passed && passed <= m_niLimit) {
        m_niPrevious = m_niCurrent;
        m_niCurrent = passed;
        ended = true;
    }
    m_best[kCurrentRaceTime] = m_status.fRaceTime;
    SetFloat("get_total_time", m_status.fRaceTime * 1000.0f);
    // The record holds the completed sections' times, then the running one's.
    if (m_bNoData == 0 && m_niCurrent < m_niLimit && m_niCurrent < rk::STimeAttackSections::kMaxSections) {
        // At the limit no section is running. The checks before this keep the index inside the
        // library's array.
        const float running = m_sections.fTime[m_niCurrent];
        if (running > 0.0f) {
            m_results[m_niCurrent].time = running;
        }
    }
    if (ended && m_niCurrent > 0) {
        const int section = m_niCurrent - 1;
        const float time = m_sections.fTime[section];
        if (time > 0.0f) {
            m_results[section].time = time;
        }
        // The final time must be in m_results before this comparison, as the running value stored
        // earlier may be short of it.
        const SectionResult result = Compare(m_best[kOwnSection1 + section], m_results[section].time);
        // The last section gets no pop-up: with a limit of 4 only sections 1 to 3 can show one.
        if (m_niCurrent < m_niLimit) {
            m_popUp.Set(kPopUpShown, 0.0f, kPopUpTime, "RaceLayoutTimeAttackTime POPUP");
            ShowPopUp(result);
        }
        m_results[section].kind = result.kind;
        m_results[section].difference = result.difference;
        WriteSection(section, true);
    } else if (m_niCurrent < kMaxSections) {
        // A running section has only its time refreshed; its verdict waits until it ends.
        WriteSection(m_niCurrent, false);
    }
}

void RaceLayoutTimeAttackTime::ShowPopUp(const SectionResult& result) {
    m_Flash.PlaySE(kSectionTone);
    SetFloat("secbest_diff_time", result.difference * 1000.0f);
    switch (result.kind) {
    case kFaster:
        SetInt("playmode_status", 0);
        SetInt("sec_diff_inquiry", kInquiryFaster);
        break;
    case kSlower:
        SetInt("playmode_status", 0);
        SetInt("sec_diff_inquiry", kInquirySlower);
        break;
    default:
        // An even section uses the same face as a faster one and is told apart by playmode_status
        // 1.
        SetInt("playmode_status", 1);
        SetInt("sec_diff_inquiry", kInquiryFaster);
        break;
    }
}

void RaceLayoutTimeAttackTime::WriteSection(int section, bool details) {
    const int number = section + 1;
    SetFloat(Numbered("sec%d_time", number).data(), m_results[section].time * 1000.0f);
    if (!details) {
        return;
    }
    // Kind's numbers go out here, not Inquiry's: a faster section writes 1, a slower one 2.
    SetInt(Numbered("sec%d_inquiry", number).data(), m_results[section].kind);
    SetFloat(Numbered("secbest_diff_time%d", number).data(), m_results[section].difference * 1000.0f);
    if (section + 1 < kMaxSections) {
        SetInt(Numbered("sec%d_inquiry", number + 1).data(), m_results[section + 1].kind);
    }
    SetInt("nowsec", number);
    int total = 0;  // Milliseconds: gains count below 0.
    for (int index = 0; index <= section; ++index) {
        // Each difference is cut to whole milliseconds before adding. A gain of 0.25 s and a loss
        // of 0.1 s give -250 + 100 = -150, shown as 150 with type 1.
        const int difference = static_cast<int>(m_results[index].difference * 1000.0f);
        if (m_results[index].kind == kFaster) {
            total -= difference;
        } else if (m_results[index].kind == kSlower) {
            total += difference;
        }
    }
    SetInt("get_total_diff_time", std::abs(total));
    // The sign lost by abs is passed on here. A total of 0 counts as type 1, and an even last
    // section gives 0 whatever the total.
    const int type = m_results[section].kind == kEven ? 0 : (total < 1 ? 1 : 2);
    SetInt("total_dftype", type);
}

void RaceLayoutTimeAttackTime::Draw() {
    if (m_bShow != 0) {
        m_Flash.Draw();
    }
}
