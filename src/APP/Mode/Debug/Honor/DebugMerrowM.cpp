/*
 * Steps a small tree of pages, each driven by one pad reading per call of Step. The top page leads
 * to the browser or to the title tests, and the latter to a page per kind of record. A test page
 * copies a record out of GameInfo, raises one value, stores it and then runs the matching
 * HonorProc checks, which take no arguments. The cursor is shared by the pages, so each change of
 * page sets it anew. The count of story bits is static and must stay in step with the story
 * record.
 */
#include "APP/Mode/Debug/Honor/DebugMerrowM.h"

#include <iterator>
#include <string>

#include "APP/Game/Ghost/Default/DefaultGhostManager.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/PlayState/Honor/HonorFormat.h"
#include "APP/Game/PlayState/Honor/HonorManager.h"
#include "APP/Game/PlayState/Honor/HonorProc.h"
#include "APP/Mode/Debug/Input/DebugLifeCycle.h"
#include "APP/Mode/Debug/Panels/ToolPage.h"
#include "APP/System/Data/Random.h"
#include "APP/System/Font/Font.h"
#include "APP/System/Protobuf/k529.pb.h"

namespace Mode {
namespace {

using Pad = DeveloperInput;

constexpr int kDebugFont = 2;
constexpr std::uint32_t kDebugDrawMode = 1;
constexpr int kGroupCount = static_cast<int>(Game::kHonorGroupCount);
constexpr int kStoryClearCountStep = 60;  // The first count at which the total-clear title can be granted.
constexpr int kBattleStarStep = 10;
constexpr int kTargetResult = 10;  // A win, for the target title check.

/// Shared by every visit; init and the reset set it to 0.
int s_niStoryBits = 0;

// Goes to the opposite end rather than taking a remainder, which suits single steps: Wrap(3, 1, 2)
// gives 1 and Wrap(0, 1, 2) gives 2.
int Wrap(int value, int first, int last) {
    if (value < first) {
        return last;
    }
    if (value > last) {
        return first;
    }
    return value;
}

// Returned by value, so that a caller can change it and hand it back through SetUserData.
UserData CopyOfUser() {
    return GameInfo::GetInstance().GetUserData();
}

}  // namespace

int DebugMerrowM::GetStoryBitCount() {
    return s_niStoryBits;
}

void DebugMerrowM::init() {
    // The counter outlives the mode object, so each visit has to zero it. Page, cursor and browser
    // position are not touched here; a new object has them from its member initialisers.
    s_niStoryBits = 0;
    Sys::Font::SetFont(kDebugFont);
    Sys::Font::SetDrawMode(kDebugDrawMode);
    Sys::Font::SetCharCode(Sys::Font::kUtf8);
    Sys::Font::SetColor(qoColor{1.0f, 1.0f, 1.0f, 1.0f});
    Sys::Font::SetMatrix(qoMatrix::Identity());
    GameInfo::GetInstance().SetDefault();
}

ModeId DebugMerrowM::Step(const PadWords& words) {
    // Tested before anything else, so keys pressed together with the chord have no effect.
    if (DeveloperInput::IsExitChord(words)) {
        return kModeDebugMenu;
    }
    if ((words.pressed & kKeyRandomGhost) != 0) {
        m_niShownRandom = Sys::Utility::Random::Create(0, 9).Next();
        // The message is a local that is dropped after the call; what draw shows of ghosts comes
        // from the manager's own drawDebug.
        if (DefaultGhostManager* ghosts = DefaultGhostManager::GetInstance()) {
            k529::protobuf::GhostCar ghost;
            ghosts->setDefaultGhostCarFromLevel(ghost, kGhostLevel, true);
        }
    }
    switch (m_niPage) {
    case kPageTop:
        StepTop(words);
        break;
    case kPageTitleTests:
        StepTitleTests(words);
        break;
    case kPageBrowser:
        StepBrowser(words);
        break;
    case kPageStory:
        StepStory(words);
        break;
    case kPageTimeAttack:
        StepTimeAttack(words);
        break;
    case kPageTarget:
        StepTarget(words);
        break;
    case kPageBattle:
        StepBattle(words);
        break;
    // Pages 7 to 9 can be chosen in the title tests but have no step of their own, so they end up
    // here.
    default:
        break;
    }
    return kModeNone;
}

// Uses the newly pressed bits, not the repeat, so a held key moves one row. Up and down in the
// same frame cancel out.
void DebugMerrowM::MoveCursor(const PadWords& words, int first, int last) {
    if ((words.pressed & Pad::kPadUp) != 0) {
        m_niCursor = Wrap(m_niCursor - 1, first, last);
    }
    if ((words.pressed & Pad::kPadDown) != 0) {
        m_niCursor = Wrap(m_niCursor + 1, first, last);
    }
}

void DebugMerrowM::StepTop(const PadWords& words) {
    MoveCursor(words, 1, 2);
    if ((words.pressed & kKeyDecide) != 0) {
        if (m_niCursor == 1) {
            m_niPage = kPageTitleTests;
            // On the title tests page the cursor is itself the number of the page to open, so it
            // starts at the first one, 3, and not at 0.
            m_niCursor = kPageStory;
        } else {
            m_niPage = kPageBrowser;
            m_niCursor = 0;
        }
    }
}

void DebugMerrowM::StepTitleTests(const PadWords& words) {
    MoveCursor(words, kPageStory, kPageLast);
    if ((words.pressed & kKeyDecide) != 0) {
        m_niPage = m_niCursor;
        m_niCursor = 0;
    }
}

void DebugMerrowM::StepBrowser(const PadWords& words) {
    // Only row 2 switches the automatic run on, and the cursor is frozen while it lasts. It
    // therefore stays on that row, where kKeyLower can stop the run.
    if (!m_bAuto) {
        MoveCursor(words, 0, 2);
    }
    // When both keys are pressed, kKeyDecide wins.
    const int step = (words.pressed & kKeyDecide) != 0 ? 1 : (words.pressed & kKeyLower) != 0 ? -1 : 0;
    if (step != 0) {
        switch (m_niCursor) {
        case 0:
            m_niGroup = Wrap(m_niGroup + step, 0, kGroupCount - 1);
            break;
        case 1:
            // May leave the range for a moment; the checks against the group's count below bring
            // it back.
            m_niEntry += step;
            break;
        default:
            m_bAuto = step > 0;
            break;
        }
    }
    const Game::HonorManager* titles = Game::HonorManager::GetInstance();
    const int count = titles != nullptr ? titles->GetCount(m_niGroup) : 0;
    if (m_bAuto) {
        // One entry per call. At the end of a group, or at once in an empty one, the run goes on
        // to entry 0 of the next group, and from the last group to the first.
        ++m_niEntry;
        if (m_niEntry >= count) {
            m_niEntry = 0;
            m_niGroup = Wrap(m_niGroup + 1, 0, kGroupCount - 1);
        }
    } else if (m_niEntry >= count) {
        // Also catches a change to a shorter group: entry 7 in a group of 5 becomes 0. Stepping
        // back from 0 there gives 4.
        m_niEntry = 0;
    } else if (m_niEntry < 0) {
        m_niEntry = count - 1;
    }
}

void DebugMerrowM::StepStory(const PadWords& words) {
    MoveCursor(words, 0, 4);
    if ((words.pressed & kKeyDecide) != 0) {
        GameInfo& info = GameInfo::GetInstance();
        StoryPlayInfo story = info.GetUserData().story;
        switch (m_niCursor) {
        case 0:
            // Twenty presses set bits 0 to 19. The next one raises ClearDivCount and starts over
            // with only bit 0 set, hence a count of 1 and not 0, so the press after it sets bit 1.
            if (s_niStoryBits < kStoryClearBits) {
                story.SetClearBit(static_cast<unsigned>(s_niStoryBits));
                ++s_niStoryBits;
            } else {
                ++story.ClearDivCount;
                story.ClearBits = 1;
                s_niStoryBits = 1;
            }
            break;
        case 1:
            story.ClearCount += kStoryClearCountStep;
            break;
        case 2:
            ++story.ClearDivCount;
            break;
        case 3:
            info.SetEpisodeID(info.GetEpisodeID() + 1);
            break;
        default:
            ++story.ConsecutiveWins;
            break;
        }
        // The copy must be stored before the checks run. All eight run on every press, whichever
        // row was changed.
        info.SetStoryPlayInfo(story);
        HonorProc::CheckStoryClearHonor();
        HonorProc::CheckStoryEvenRoundClearHonor();
        HonorProc::CheckStoryOddRoundClearHonor();
        HonorProc::CheckStoryRoundClearHonor();
        HonorProc::CheckStoryOtherClearHonor();
        HonorProc::CheckStoryTotalClearHonor();
        HonorProc::CheckStoryConsecutiveWinsHonor();
        HonorProc::CheckStoryNoLoseClearHonor();
    }
    // Handled after kKeyDecide, so if both are pressed the reset has the last word.
    if ((words.pressed & kKeyReset) != 0) {
        Reset();
    }
}

void DebugMerrowM::StepTimeAttack(const PadWords& words) {
    MoveCursor(words, 0, 1);
    if ((words.pressed & kKeyDecide) != 0) {
        GameInfo& info = GameInfo::GetInstance();
        TimeAttackRecord record = info.GetUserData().timeAttack;
        if (m_niCursor == 0) {
            info.SetCourse(info.GetCourseID() + 1);
            record.mbFirstPlayCourse = true;
        } else {
            ++record.sameCourseCount;
        }
        info.SetTimeAttackRecord(record);
        HonorProc::CheckTimeAttackHonor();
    }
    if ((words.pressed & kKeyReset) != 0) {
        Reset();
    }
}

void DebugMerrowM::StepTarget(const PadWords& words) {
    if ((words.pressed & kKeyDecide) != 0) {
        GameInfo& info = GameInfo::GetInstance();
        UserData user = CopyOfUser();
        ++user.target.mRg_Win_Count;
        info.SetUserData(user);
        // Read again after SetUserData, so that this copy carries the raised win count when it is
        // stored with the result.
        TargetRecord target = info.GetUserData().target;
        target.mResult = kTargetResult;
        info.SetTargetOpponentInfo(target);
        HonorProc::CheckTargetHonor();
    }
    if ((words.pressed & kKeyReset) != 0) {
        Reset();
    }
}

void DebugMerrowM::StepBattle(const PadWords& words) {
    MoveCursor(words, 0, 1);
    if ((words.pressed & kKeyDecide) != 0) {
        GameInfo& info = GameInfo::GetInstance();
        BattleRecord battle = info.GetUserData().battle;
        if (m_niCursor == 0) {
            // Alternates between the two signs: 0 or -1 becomes 1, and 1 becomes -1.
            battle.mVS_Cool_or_Wild = battle.mVS_Cool_or_Wild <= 0 ? 1 : -1;
        } else {
            battle.StarCount += kBattleStarStep;
        }
        info.SetBattleInfo(battle);
        HonorProc::CheckIntrusionBattleHonor();
    }
    if ((words.pressed & kKeyReset) != 0) {
        Reset();
    }
}

void DebugMerrowM::Reset() {
    GameInfo& info = GameInfo::GetInstance();
    // Cleared together with the story record below; otherwise the next press on the story page
    // would go on from the old bit.
    s_niStoryBits = 0;
    m_niPage = kPageTitleTests;
    m_niCursor = kPageStory;
    StoryPlayInfo story;
    story.Reset();
    info.SetStoryPlayInfo(story);
    info.SetEpisodeID(0);
    HonorProc::ResetGetHonorList();
    info.SetCourse(0);
    TimeAttackRecord record;
    record.Reset();
    info.SetTimeAttackRecord(record);
    UserData user;
    user.SetDefault();
    info.SetUserData(user);
}

void DebugMerrowM::draw() {
    if (const DefaultGhostManager* ghosts = DefaultGhostManager::GetInstance()) {
        ghosts->drawDebug();
    }
    // Indexed by page number, so the order must follow the Page enum. Pages past the seventh name
    // show "nothing more".
    static constexpr const char* kPageNames[] = {
        "the top", "the title tests", "the title browser", "story", "time attack", "target", "battle"};
    const char* name = m_niPage < static_cast<int>(std::size(kPageNames)) ? kPageNames[m_niPage] : "nothing more";
    ToolPage page(std::string("TITLES AND DEFAULT GHOSTS: ") + name);
    page.AddRow("PAGE", std::to_string(m_niPage), false);
    page.AddRow("CURSOR", std::to_string(m_niCursor), true);
    page.AddRow("TITLE GROUP", std::to_string(m_niGroup), false);
    page.AddRow("ENTRY", std::to_string(m_niEntry) + (m_bAuto ? "  (running by itself)" : ""), false);
    page.AddRow("STORY CLEAR BITS", std::to_string(GetStoryBitCount()), false);
    ToolPage::DrawText(page.GetText());
}

}  // namespace Mode
