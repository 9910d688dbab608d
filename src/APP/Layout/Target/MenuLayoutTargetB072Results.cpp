// The rival search's result checks and result lists, and the cars that the lists show.
#include "APP/Layout/Target/MenuLayoutTargetB072.h"

#include <algorithm>

#include "APP/Device/Input/GameInput.h"
#include "APP/Game/Car/Display/CarDispManager.h"
#include "APP/Game/Ghost/Target/TargetText.h"
#include "APP/Layout/Base/MenuLayoutText.h"
#include "APP/Layout/MenuUtil/Key/MenuKeyUtil.h"
#include "APP/Layout/Target/MenuLayoutTargetB072Detail.h"
#include "APP/Layout/Target/TargetWindows.h"
#include "APP/System/Log/Log.h"

using namespace rival_search;
using namespace target_screen;

/// A result list: its request, its movie, the steps that its rows lead to and its route marker.
struct MenuLayoutTargetB072::ResultListRow {
    // Tells apart what one shared ResultList does per search, and picks through ListOf the list
    // that supplies the rows.
    Request kind;
    int searchText;  ///< "srch_txt_select00", -1 for none.
    Step narrower;   ///< Row 1 of a list with a leading row; null for a list without.
    // Taken whenever the list is left with neither a decision nor a time-up.
    Step back;
    // Stored in m_niRoute when a car row is decided; backing out, narrowing or running out of time
    // leaves the route alone.
    int route;
    Step ghostList;
    // Used only when time runs out on a car row; on the narrowing row a time-up goes to ModeEnd
    // instead.
    Step timeUp;
    SelectKind select;
};

/// A result check: its request, and the steps for no hit and for hits.
struct MenuLayoutTargetB072::ResultCheckRow {
    // Selects both the list that is tested for hits and the choice that is greyed when there are
    // none.
    Request kind;
    Step empty;
    Step full;
};

// Shared body of the result check steps. A list with entries moves straight on to row.full, but
// only while the notice is still at its Show step; a null list counts as no hits. Otherwise the
// choice that led here is marked empty and NoDataMessage runs the notice with row.empty as its way
// back.
void MenuLayoutTargetB072::ResultCheck(const ResultCheckRow& row) {
    m_pShown = nullptr;
    const TargetGhostCarData* list = ListOf(row.kind);
    // Hits hand over before the notice that there are none.
    if (SubStateAs<NoticeStep>(m_s_mode) == NoticeStep::Show && list != nullptr && list->GetEntryCount() > 0) {
        // Rows count from 1. A list with a leading row keeps row 1 for narrowing, so its cursor
        // starts on 2, the first car; the level-model and code lists have no such row and start on
        // 1.
        switch (row.kind) {
        case kRequestName:
            m_niListCursor = 2;
            // Greyed regions and makers belong to the name searched before. A new name that has
            // hits clears the region marks and makes every maker selectable again, 1 being
            // selectable and 0 greyed.
            m_TEST.fill(0);
            for (auto& region : m_makers) {
                region.fill(1);
            }
            break;
        case kRequestNameRegionMaker:
            m_SelSelect = 0;
            m_niListCursor = 2;
            break;
        case kRequestLevelModel:
        case kRequestCode:
            m_niListCursor = 1;
            break;
        default:
            break;
        }
        SetStep(row.full);
        return;
    }
    // Nothing was found: the choice that made the search is greyed.
    switch (row.kind) {
    case kRequestName:
        if (m_pKeys != nullptr) {
            m_pKeys->PushKey(Mode::MenuKeyUtil::kClear);
            m_pKeys->PushKey(Mode::MenuKeyUtil::kEnd);
        }
        break;
    case kRequestNameRegion: {
        // Both sources count from 1, so one is taken off to get the row: id 1 greys the entry at
        // kRowBase + 0, while id 0 gives -1 and the range check below skips it.
        const int greyed = m_niRegionListKind == kPrefectures ? m_SelRegionId - 1 : m_TEST[kSkipRunning] - 1;
        if (greyed >= 0 && greyed < kRegionRows) {
            m_TEST[static_cast<size_t>(kRowBase + greyed)] = kRegionEmpty;
        }
        break;
    }
    case kRequestNameRegionMaker:
        // m_SelSelect still holds the maker position that was searched; the check keeps a stray
        // value from writing outside the maker row.
        if (m_SelSelect >= 0 && m_SelSelect < kMakerPositions) {
            MakerRow()[m_SelSelect] = 0;
        }
        break;
    case kRequestNameModel: {
        // The model cursor lives in the movie, not in a member, so it is read back from there and
        // shifted by kRowBase to reach the row's mark. Positions from kScratch up are not rows and
        // stay untouched.
        const int modelRow = kRowBase + menu::GetInt(m_model, "get_cur_pos");
        if (modelRow >= kRowBase && modelRow < kScratch) {
            ModelRows()[static_cast<size_t>(modelRow)] = kRegionEmpty;
        }
        break;
    }
    case kRequestCode:
        menu::SetInt(m_code, "get_ng_del", 1);
        menu::SetInt(m_code, "sel_select00", 0);
        break;
    default:
        break;
    }
    // NoDataMessage has to run for every kind, so it stands first in the condition. For a level
    // search the cursor then returns to the level that was tried: level 3 becomes position 2.
    if (NoDataMessage(row.empty) && row.kind == kRequestLevel) {
        m_SelSelect = m_niSelLevel - 1;
    }
}

void MenuLayoutTargetB072::ModeNameResultCheck() {
    ResultCheck({kRequestName, &B072::ModeNameInput, &B072::Mode4});
}

void MenuLayoutTargetB072::ModeNameRegionResultCheck() {
    ResultCheck({kRequestNameRegion, &B072::ModeNameRegionSel, &B072::ModeNameRegionResult});
}

void MenuLayoutTargetB072::Mode9() {
    Sys::Printf(Sys::kLogInfo, "======Mode9======= \n");
    ResultCheck({kRequestNameRegionMaker, &B072::ModeNameMakerSel, &B072::Mode10});
}

void MenuLayoutTargetB072::Mode12() {
    Sys::Printf(Sys::kLogInfo, "======Mode12======= \n");
    ResultCheck({kRequestNameModel, &B072::Mode11, &B072::Mode13});
}

void MenuLayoutTargetB072::Mode23() {
    Sys::Printf(Sys::kLogInfo, "=============:Mode23  \n");
    ResultCheck({kRequestLevel, &B072::ModeLevelSel, &B072::Mode24});
}

void MenuLayoutTargetB072::Mode29_0() {
    Sys::Printf(Sys::kLogInfo, "=============:Mode29_0  \n");
    ResultCheck({kRequestLevelModel, &B072::ModeLevelModelSel, &B072::ModeLevelResult});
}

void MenuLayoutTargetB072::ModeCodeResultCheck() {
    ResultCheck({kRequestCode, &B072::Mode40, &B072::ModeCodeResult});
}

// Fills the heading texts of a result list. The cast yields null both for a missing list and for
// one that carries no summary, and then the texts stay as they were. A code search shows the code
// itself in place of the hit and shown counts, and blanks the second text.
void MenuLayoutTargetB072::SetListDataText(Request kind) {
    const auto* summary = dynamic_cast<const TargetCarSummary*>(ListOf(kind));
    if (summary == nullptr) {
        return;
    }
    std::string text;
    if (kind == kRequestCode) {
        AddMenuLayoutText("data_text00", TargetText::MakePrefixedText(text, m_searchCode));
        AddMenuLayoutText("data_text01", "");
    } else {
        AddMenuLayoutText("data_text00", TargetText::MakeDataNumberText(text, summary->hitCount));
        AddMenuLayoutText("data_text01", TargetText::MakeNumberText(text, summary->shownCount));
    }
    AddMenuLayoutText("srch_date00", TargetText::MakeDateTimeText(text, static_cast<std::time_t>(summary->fetchTime)));
}

// Takes a 0-based index, so callers pass the row less one. When the list gives no item the car id
// becomes 0, which keeps the id and the pointer in step.
void MenuLayoutTargetB072::SelectResultCar(TargetGhostCarData& list, int index) {
    m_pSelected = list.GetItem(index);
    m_uiSelectedCarId = m_pSelected != nullptr ? m_pSelected->GetCarId() : 0;
}

// Shared body of all result list steps: prepare, wait for the movie, choose, leave. A non-null
// row.narrower means that row 1 narrows the search, and the list then uses m_list1 instead of
// m_list0. Every path that breaks out of the switch goes on to refill the windows; the returns
// skip that for the frame.
void MenuLayoutTargetB072::ResultList(const ResultListRow& row) {
    const bool leading = row.narrower != nullptr;
    FlashCommonInOut& movie = leading ? m_list1 : m_list0;
    m_pShown = &movie;
    Timer().Update();
    TargetGhostCarData* list = ListOf(row.kind);
    const int entries = list != nullptr ? list->GetEntryCount() : 0;
    // Kept from before the switch so that a cursor move made in this call can be noticed after it.
    const int before = m_SelSelect;
    switch (SubStateAs<ChoiceStep>(m_s_mode)) {
    case ChoiceStep::Prepare: {
        const bool waits = row.kind == kRequestName || row.kind == kRequestNameRegion ||
                           row.kind == kRequestNameRegionMaker || row.kind == kRequestLevel;
        // These searches hold the list back until the cars are set up. Returning without changing
        // the sub-state makes the next call try again.
        if (waits && IsCarSetting()) {
            return;
        }
        if (menu::HasContent(movie)) {
            movie.CleanFontCache();
            if (row.kind == kRequestName || row.kind == kRequestNameRegion || row.kind == kRequestNameRegionMaker) {
                (leading ? m_list0 : m_list1).CleanFontCache();
            }
            if (row.kind == kRequestNameModel) {
                // This list opens on row 1 whatever m_niListCursor holds, and takes the position
                // back from the movie after its update.
                menu::SetInt(movie, "default_cur_pos", 1);
                menu::SetInt(movie, "get_cur_pos", 1);
                movie.Update();
                m_SelSelect = menu::GetInt(movie, "get_cur_pos");
            } else {
                if (row.kind != kRequestNameRegion && row.kind != kRequestNameRegionMaker) {
                    menu::SetInt(movie, "items_max", kListRows);
                }
                if (row.searchText >= 0) {
                    menu::SetInt(movie, "srch_txt_select00", row.searchText);
                }
                // A cursor left by another list or the code input may point past this one.
                m_niListCursor = std::clamp(m_niListCursor, 1, std::max(entries, 1));
                menu::SetInt(movie, "default_cur_pos", m_niListCursor);
                menu::SetInt(movie, "get_cur_pos", m_niListCursor);
                menu::SetInt(movie, "sel_select00_next", 0);
                if (row.kind == kRequestName) {
                    menu::SetInt(movie, "srch_status_select00", 0);
                } else if (row.kind == kRequestLevel) {
                    menu::SetInt(movie, "srch_status_select00", entries < kFullLevelList ? 1 : 0);
                }
                m_SelSelect = m_niListCursor;
                if (row.kind != kRequestNameRegion && row.kind != kRequestNameRegionMaker) {
                    Sys::Printf(Sys::kLogInfo, "===default_cur_pos %d  \n", m_niListCursor);
                }
                movie.Update();
            }
        }
        ScreenIn(movie, kHeaderScreens, kFooterChoice, kTitleList);
        break;
    }
    case ChoiceStep::WaitIn:
        if (movie.IsInEnd()) {
            SetSubState(m_s_mode, ChoiceStep::Choose);
        }
        break;
    case ChoiceStep::Choose:
        SelectUpdate(movie, row.select);
        break;
    case ChoiceStep::Leave:
    default: {
        // Rows and list items run in parallel, row r being item r - 1. With a leading row, item 0
        // is the narrowing row, so the first car is row 2 and item 1.
        const int r = m_SelSelect;
        const bool narrowing = leading && r == 1;
        Step next = row.back;
        if (m_Endid == kEndDecide) {
            next = narrowing ? row.narrower : row.ghostList;
        } else if (m_Endid == kEndTimeUp) {
            next = narrowing ? &B072::ModeEnd : row.timeUp;
        }
        // While the movie is still going out, the break leads to the refill below, so the rows
        // stay filled until it has gone.
        if (!WaitOutEnd(movie, next)) {
            break;
        }
        if (next == &B072::ModeEnd) {
            LeaveToEnd();
        }
        if (m_Endid == kEndDecide && !narrowing) {
            // The row is remembered so that coming back from the ghost list lands on the same car.
            // The two kinds left out keep the cursor that their result check set.
            if (row.kind != kRequestLevelModel && row.kind != kRequestCode) {
                m_niListCursor = r;
            }
            m_niRoute = row.route;
            if (list != nullptr) {
                SelectResultCar(*list, r - 1);
            }
            Sys::Printf(Sys::kLogInfo, "===CourseSel  pos %d  car_id %d \n", r, static_cast<int>(m_uiSelectedCarId));
        } else if (m_Endid == kEndDecide) {
            // Narrowing needs the next selection screen prepared before its step first runs; which
            // one depends on how far the search has been narrowed already.
            switch (row.kind) {
            case kRequestName:
                PrepareRegionMovie();
                break;
            case kRequestNameRegion:
                m_SelSelect = 0;
                SetMakerFromUserCar(false);
                break;
            case kRequestNameRegionMaker:
                ModelSelInit(false);
                break;
            default:
                SetMakerFromUserCar(true);
                break;
            }
        } else if (m_Endid == kEndTimeUp && !narrowing && list != nullptr) {
            SelectResultCar(*list, r - 1);
            if (row.kind == kRequestName || row.kind == kRequestNameRegion) {
                Sys::Printf(Sys::kLogInfo, "=== m_Endid == END_ID_TIME_UP %d \n", r);
            }
        }
        // True when the list is left with a car, by decision or by time-up.
        const bool car = m_Endid != kEndBack && !narrowing;
        switch (row.kind) {
        case kRequestNameRegionMaker:
            m_SelSelect = 0;
            // Comes after the reset to 0, so that whatever position it sets is not overwritten.
            if (m_Endid == kEndBack) {
                SetMakerCursor();
            }
            break;
        case kRequestNameModel:
        case kRequestLevelModel:
        case kRequestCode:
            m_SelSelect = 0;
            break;
        case kRequestName:
            if (car) {
                m_SelSelect = 0;
            }
            break;
        case kRequestLevel:
            if (m_Endid == kEndBack) {
                // Going back puts the cursor on the level chosen before, level 3 being position 2,
                // and the next level list starts on its first car row again.
                m_SelSelect = m_niSelLevel - 1;
                m_niListCursor = 2;
            } else if (car || next == &B072::ModeEnd) {
                m_SelSelect = 0;
            }
            break;
        default:
            break;
        }
        return;
    }
    }
    if (!menu::HasContent(movie) || list == nullptr) {
        return;
    }
    // Only a moved cursor drops the font cache; doing so on every call would rebuild it for
    // nothing.
    if (m_SelSelect != before) {
        movie.CleanFontCache();
    }
    FillListWindow(movie, *list, kListRows);
    FillLogoWindow(movie, *list);
    m_CarUtilEx.Show(movie, entries);
    SetListDataText(row.kind);
    if (row.kind == kRequestName) {
        Sys::Printf(Sys::kLogInfo, "===MenuLayoutTargetB072::Mode4 i_data->m_Data.size() %d  car_id %d \n", entries,
                    static_cast<int>(m_uiSelectedCarId));
    }
}

void MenuLayoutTargetB072::Mode4() {
    ResultList({kRequestName, 1, &B072::ModeNameRegionSel, &B072::ModeNameInput, kRouteName, &B072::Mode14,
                &B072::Mode14_0, kMovieCursor});
}

void MenuLayoutTargetB072::ModeNameRegionResult() {
    ResultList({kRequestNameRegion, 0, &B072::ModeNameMakerSel, &B072::ModeNameRegionSel, kRouteNameRegion,
                &B072::Mode14, &B072::Mode14_0, kMovieCursor});
}

void MenuLayoutTargetB072::Mode10() {
    Sys::Printf(Sys::kLogInfo, "======Mode10======= \n");
    ResultList({kRequestNameRegionMaker, 2, &B072::Mode11, &B072::ModeNameMakerSel, kRouteNarrow, &B072::Mode14,
                &B072::Mode14_0, kMovieCursor});
}

void MenuLayoutTargetB072::Mode13() {
    // The null narrower makes this a list without a leading row, so row 1 is already a car, and -1
    // leaves the movie's search text as it is.
    Sys::Printf(Sys::kLogInfo, "======Mode13======= \n");
    ResultList(
        {kRequestNameModel, -1, nullptr, &B072::Mode11, kRouteModel, &B072::Mode14, &B072::Mode14_0, kMovieCursor});
}

void MenuLayoutTargetB072::Mode24() {
    Sys::Printf(Sys::kLogInfo, "===MenuLayoutTargetB072::Mode24  \n");
    ResultList({kRequestLevel, 0, &B072::ModeLevelMakerSel, &B072::ModeLevelSel, kRouteNarrow,
                &B072::ModeLevelGhostList, &B072::Mode34_0, kSelectLevelList});
}

void MenuLayoutTargetB072::ModeLevelResult() {
    ResultList({kRequestLevelModel, 0, nullptr, &B072::ModeLevelModelSel, kRouteModel, &B072::ModeLevelGhostList,
                &B072::Mode34_0, kMovieCursor});
}

void MenuLayoutTargetB072::ModeCodeResult() {
    ResultList({kRequestCode, 1, nullptr, &B072::Mode40, kRouteModel, &B072::ModeCodeGhostList, &B072::Mode44_0,
                kMovieCursor});
}

// Only files the request; CarSetUpdate does the work over later calls. A setup in progress is not
// interrupted: the caller gets false and has to ask again.
bool MenuLayoutTargetB072::CarCreateStart(Request kind) {
    if (IsCarSetting()) {
        Sys::Printf(Sys::kLogInfo, "=============CarCreateStart==false==== \n");
        return false;
    }
    m_niCarSetUp = kCarsStart;
    m_niCarKind = kind;
    return true;
}

// Advances the car setup by one stage or one step per call, from start through setting to done. In
// the done state it does nothing until CarCreateStart files a new request.
void MenuLayoutTargetB072::CarSetUpdate() {
    const TargetGhostCarData* list = ListOf(m_niCarKind);
    switch (m_niCarSetUp) {
    case kCarsStart: {
        const int entries = list != nullptr ? list->GetEntryCount() : 0;
        Sys::Printf(Sys::kLogInfo, "=============CarSetUpdate()==%d==== \n", entries);
        // The limit counts list entries, and a leading row uses one without being a car. The
        // higher limit for such lists therefore leaves at most kCarWorks - 1 car rows in both
        // cases.
        const int cap = HasLeadingRow(m_niCarKind) ? kCarWorks : kCarWorks - 1;
        // Both movies get their placeholders back, whichever list comes next, so that no picture
        // of the previous cars remains when new ones start.
        m_CarUtilEx.RestorePlaceholders(m_list0);
        m_CarUtilEx.RestorePlaceholders(m_list1);
        m_CarUtilEx.Start(std::min(entries, cap));
        m_niCarSetUp = kCarsSetting;
        break;
    }
    case kCarsSetting:
        m_CarUtilEx.LogCreating();
        if (CarDispManager* display = CarDispManager::GetInstance()) {
            Sys::Printf(Sys::kLogInfo, " CarDispManager::IsLoading() %d \n", display->IsLoading() ? 1 : 0);
        }
        // A list that has gone counts as finished; otherwise the state would stay at kCarsSetting
        // and the lists that wait for it would never open.
        if (list == nullptr || m_CarUtilEx.Step(*list)) {
            m_niCarSetUp = kCarsDone;
        }
        break;
    default:
        break;
    }
}
