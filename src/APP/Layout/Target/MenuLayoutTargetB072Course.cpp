// The rival search's course choice, and the target that a choice or a time-up leaves.
#include "APP/Layout/Target/MenuLayoutTargetB072.h"

#include <algorithm>
#include <array>

#include "APP/Layout/Target/MenuLayoutTargetB072Detail.h"
#include "APP/Layout/Target/TargetWindows.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Version/VersionInfo.h"

namespace pb = k529::protobuf;
using namespace rival_search;
using namespace target_screen;

// Runs from the Prepare step of CourseSel, after the movie has taken its positions in an Update.
// The logged position is read before FixContinuePos, so the log shows where the movie stood and
// not what that call leaves.
void MenuLayoutTargetB072::FlashSelectCouseInit(FlashCommonInOut& movie) {
    Sys::Printf(Sys::kLogInfo, "=====FlashSelectCouseInit =====  \n");
    m_map.ReadLocks();
    for (int area = 0; area < TargetAreaMap::kAreas; ++area) {
        Sys::Printf(Sys::kLogInfo, "=====pos_nonc[ %d ]  %d =====  \n", area, m_map.IsLocked(area) ? 1 : 0);
    }
    Sys::Printf(Sys::kLogInfo, "=====get_pos　%d =====  \n", menu::GetInt(movie, "get_cur_pos"));
    m_map.FixContinuePos(movie);
}

// One frame of choosing. The locks are read again before the map moves, and m_SelSelect holds the
// position of the frame before, so the move tone plays just when the movie's cursor has changed.
void MenuLayoutTargetB072::CourseSelectUpdate(FlashCommonInOut& movie) {
    m_map.ReadLocks();
    const TargetAreaMap::Frame frame = m_map.Update(movie, m_pInput.get());
    // A frame without a move keeps the last direction here, while the movie is still told 0 below.
    if (frame.direction != 0) {
        m_niLastScroll = frame.direction;
    }
    menu::SetInt(movie, "sel_select00_next", frame.direction);
    const int position = menu::GetInt(movie, "get_cur_pos");
    if (position != m_SelSelect) {
        PlayMove(movie);
    }
    m_SelSelect = position;
    switch (frame.choice) {
    case TargetAreaMap::Choice::Decide:
        SelectEnd(movie, kDecide);
        break;
    case TargetAreaMap::Choice::Back:
        SelectEnd(movie, kBack);
        break;
    case TargetAreaMap::Choice::TimeUp:
        SelectEnd(movie, kTimeUp);
        break;
    case TargetAreaMap::Choice::None:
        break;
    }
}

// Stores the root, and the position that CourseSel hands back to the movie as continue_cur_pos on
// the next visit.
void MenuLayoutTargetB072::SetRootId(int root, int position) {
    TargetMenuState::SetRootId(root);
    TargetMenuMemory::Get().position = position;
}

void MenuLayoutTargetB072::SelectTargetByDisplayedArea(FlashCommonInOut& movie) {
    TargetDataAccessor* accessor = Accessor();
    if (TargetGhostCarData* root = accessor != nullptr ? accessor->GetRootList() : nullptr) {
        root->Select(TargetAreaMap::ShownEntry(movie));
    }
}

void MenuLayoutTargetB072::SelectTargetByArea(int area) {
    TargetDataAccessor* accessor = Accessor();
    TargetGhostCarData* root = accessor != nullptr ? accessor->GetRootList() : nullptr;
    // The loop does not stop at a match: if entries 1 and 4 have the area, Select is called for 1
    // and then for 4. Without a match or a root list it is not called.
    for (int index = 0; root != nullptr && index < root->GetEntryCount(); ++index) {
        if (root->GetItem(index)->area == area) {
            root->Select(index);
        }
    }
}

void MenuLayoutTargetB072::CourseSel(int root) {
    m_pShown = &m_course;
    Timer().Update();
    switch (SubStateAs<ChoiceStep>(m_s_mode)) {
    case ChoiceStep::Prepare:
        if (menu::HasContent(m_course)) {
            // These values must be in place before the Update, as FlashSelectCouseInit then reads
            // get_cur_pos back from the movie.
            menu::SetInt(m_course, "get_scene_inout", 0);
            menu::SetInt(m_course, "update_select00", Sys::VersionInfo::GetInstance().GetContentLevelCapped());
            menu::SetInt(m_course, "default_cur_pos", 0);
            menu::SetInt(m_course, "continue_cur_pos", TargetMenuMemory::Get().position);
            m_course.Update();
            FlashSelectCouseInit(m_course);
        }
        ScreenIn(m_course, kHeaderScreens, kFooterChoice, kTitleCourse);
        break;
    case ChoiceStep::WaitIn:
        if (m_course.IsInEnd()) {
            SetSubState(m_s_mode, ChoiceStep::Choose);
            // Takes the starting position as already seen; otherwise the first frame of choosing
            // could play the move tone without a move.
            m_SelSelect = menu::GetInt(m_course, "get_cur_pos");
        }
        break;
    case ChoiceStep::Choose:
        CourseSelectUpdate(m_course);
        break;
    case ChoiceStep::Leave: {
        Sys::Printf(Sys::kLogInfo, "======m_SelCourseId  3============m_Endid  %d ======== \n", m_Endid);
        // The way back depends on the search that led here; this first value serves the search by
        // code.
        Step back = &B072::ModeCodeResult;
        if (root == pb::GHOST_SEARCH_BY_AREA) {
            back = m_niRoute == kRouteNarrow ? &B072::Mode24 : &B072::ModeLevelResult;
        } else if (root == pb::GHOST_SEARCH_BY_NAME) {
            static constexpr std::array<Step, 4> kByRoute = {&B072::Mode4, &B072::ModeNameRegionResult, &B072::Mode10,
                                                             &B072::Mode13};
            // The clamp keeps the index inside the table: route 2 gives Mode10, while 7 becomes 3
            // and gives Mode13.
            back = kByRoute[static_cast<size_t>(std::clamp(m_niRoute, 0, 3))];
        }
        const bool isBack = m_Endid == kEndBack;
        const int position = menu::GetInt(m_course, "get_cur_pos");
        // Until the movie is out, the step stays here and the area map is still filled below. The
        // frame that leaves returns before that.
        if (!WaitOutEnd(m_course, isBack ? back : &B072::ModeEnd)) {
            break;
        }
        // A decision and a time-up both store the root and position and select a target. Going
        // back leaves the remembered position as it was.
        if (!isBack) {
            LeaveToEnd();
            SetRootId(root, position);
            SelectTargetByDisplayedArea(m_course);
        }
        return;
    }
    default:
        Sys::Printf(Sys::kLogInfo, "======MODE_ERR %d ======= \n", m_s_mode);
        break;
    }
    FillAreaMap(m_course);
}

void MenuLayoutTargetB072::ModeLevelCourseSel() {
    CourseSel(pb::GHOST_SEARCH_BY_AREA);
}

void MenuLayoutTargetB072::ModeNameCourseSel() {
    CourseSel(pb::GHOST_SEARCH_BY_NAME);
}

void MenuLayoutTargetB072::ModeCodeCourseSel() {
    CourseSel(pb::GHOST_SEARCH_BY_CODE);
}

// Called each frame while the ghost list is fetched. Once NetWait has moved the step on to
// ModeEnd, and the end is not already set, the target is chosen from m_niAreaSeed, as no course
// movie was shown to read an area from.
void MenuLayoutTargetB072::TimeUpGhost(int root) {
    NetWait(kRequestGhostList, &B072::ModeEnd);
    if (m_pStep == &B072::ModeEnd && !IsEnd()) {
        LeaveToEnd();
        SetRootId(root, kPositionNone);
        SelectTargetByArea(m_niAreaSeed);
    }
}

void MenuLayoutTargetB072::Mode44_0() {
    Sys::Printf(Sys::kLogInfo, "======Mode44_0======= \n");
    TimeUpGhost(pb::GHOST_SEARCH_BY_CODE);
}

void MenuLayoutTargetB072::Mode34_0() {
    Sys::Printf(Sys::kLogInfo, "======Mode34_0======= \n");
    TimeUpGhost(pb::GHOST_SEARCH_BY_AREA);
}

void MenuLayoutTargetB072::Mode14_0() {
    Sys::Printf(Sys::kLogInfo, "======Mode14_0======= \n");
    TimeUpGhost(pb::GHOST_SEARCH_BY_NAME);
}
