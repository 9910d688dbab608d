/*
 * Runs the dress-up of one earned part as a chain of steps: set-up, announcement, choice from the
 * list, fitting and result, then a resting end view. OnUpdate calls the current step through
 * m_pStep, and each step reads its own sub-state from the shared m_niSubState. The derived screen
 * supplies what differs by kind: the part earned, its colours and how a choice changes the dress
 * record. During the choice, the list's cursor sets m_niSelection, which dresses the menu car, and
 * the result window is then worked out from that car. Create must come before the steps, as it
 * sets the part number and starts the loading.
 */
#include "APP/Layout/DressUp/MenuLayoutTargetDressUpSingle.h"

#include <algorithm>

#include "APP/Device/Input/GameInput.h"
#include "APP/Device/Lamp/LedManager.h"
#include "APP/Game/Car/Display/CarDispManager.h"
#include "APP/Game/Ghost/Target/TargetDataAccessor.h"
#include "APP/Game/Menu/MenuManager.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/PlayState/Records/RaceCarInfo.h"
#include "APP/Game/Scene/Texture/TextureRender.h"
#include "APP/Layout/Base/MenuLayoutText.h"
#include "APP/Layout/DressUp/DressUpRules.h"
#include "APP/Layout/Menu/MenuLayoutCover.h"
#include "APP/Layout/Menu/MenuScreen.h"
#include "APP/Layout/MenuUtil/Car/MenuCarUtilEx.h"
#include "APP/Layout/MenuUtil/Car/MenuDriveUtil.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Protobuf/k529.pb.h"
#include "common/Text.h"

using namespace dressup;
using Sys::Device::GameInput;

namespace {

constexpr int kToneMove = 15;
constexpr int kToneDecide = 47;

constexpr int kMsgDressed = 29016;
constexpr int kMsgNumber = 80586;

constexpr int kListHeader = 0;

constexpr int kAnnounceFrames = 300;
// The close-up and the end view are two still frames of the same camera slot; only the fitting
// plays a slot through.
constexpr int kCloseUpFrame = 35;
constexpr int kEndViewFrame = 20;
constexpr int kCloseUpSlot = 0;
constexpr int kFittingSlot = 1;

}  // namespace

MenuLayoutTargetDressUpSingle::MenuLayoutTargetDressUpSingle(const Settings& settings) : m_settings(settings) {
    // Names beyond the room in m_ownMovies are dropped, so the loops below stay within the array.
    // The names are referred to, not copied, and must outlive the screen.
    m_settings.movies = settings.movies.first(std::min(settings.movies.size(), m_ownMovies.size()));
    m_niMovieCount = kPartMovieCount + static_cast<int>(m_settings.movies.size());
    m_IconCode = settings.iconCode;
    m_ItemsMax = settings.itemsMax;
    for (size_t movie = 0; movie < m_settings.movies.size(); ++movie) {
        m_ownMovies[movie].SetNames(m_settings.movies[movie]);
    }
    const std::span<FlashCommonInOut> own = std::span(m_ownMovies).first(m_settings.movies.size());
    // The first own movie is the list and is passed apart from the rest. The min with 1 keeps both
    // spans valid when there are no own movies.
    AddMoviesInFrameOrder(own.first(std::min<size_t>(own.size(), 1)), own.subspan(std::min<size_t>(own.size(), 1)));
}

// The derived screen is already destroyed here, so virtual calls made through Remove no longer
// reach its overrides.
MenuLayoutTargetDressUpSingle::~MenuLayoutTargetDressUpSingle() {
    Remove();
    ForEachMovie([](MenuLayoutStartSelFlashBase& movie) { movie.Update(); });
}

// One index covers both arrays: the shared part movies come first, and index kPartMovieCount is
// the first own movie. The index is not checked, so it must lie from 0 to m_niMovieCount - 1.
FlashCommonInOut& MenuLayoutTargetDressUpSingle::GetMovie(int movie) {
    return movie < kPartMovieCount ? m_movies[static_cast<size_t>(movie)]
                                   : m_ownMovies[static_cast<size_t>(movie - kPartMovieCount)];
}

const FlashCommonInOut& MenuLayoutTargetDressUpSingle::GetMovie(int movie) const {
    return const_cast<MenuLayoutTargetDressUpSingle*>(this)->GetMovie(movie);
}

// Each step reads m_niSubState as its own enum, so a value left by the last step would be misread.
// A caller that wants another sub-state must set it after this call.
void MenuLayoutTargetDressUpSingle::ChangeStep(Step step) {
    m_pStep = step;
    m_niSubState = 0;
}

void MenuLayoutTargetDressUpSingle::Create(const MenuCommonParts* parts) {
    BeginCreate(parts);
    const Mode::TargetRecord& record = Mode::GameInfo::GetInstance().GetUserData().target;
    m_Remaining = record.mAddDressupParts;
    // Index of the last part owned before this gain: with 7 owned and 2 of them added, it is 5.
    m_LastRow = record.mOwnedDressupParts - record.mAddDressupParts;
    // EarnedPart and CameraFiles are virtual and are called here because a call from the
    // constructor would not reach the derived screen.
    m_PartNum = EarnedPart();
    for (const char* name : {"parts_name00", "sticker_name00", "sub_txt00", "plate_name00", "plate_name01"}) {
        AddMenuLayoutText(name, "");
    }
    // The part movies, then the list and the screen's own.
    for (int movie = 0; movie < m_niMovieCount; ++movie) {
        CreateMovie(GetMovie(movie));
    }
    TakeRaceCar();
    m_camera.Load(CameraFiles());
}

bool MenuLayoutTargetDressUpSingle::IsLoading() {
    if (!m_bCreated) {
        return false;
    }
    // The list may come in later: the announcement waits for it.
    bool loading = !ArePartMoviesCreated();
    for (int movie = kList + 1; movie < m_niMovieCount; ++movie) {
        // The movie is asked before the flag is tested, so IsCreated runs for each of them even
        // when an earlier one is still loading. The camera below is asked first for the same
        // reason.
        loading = !GetMovie(movie).IsCreated() || loading;
    }
    return m_camera.IsLoading() || loading;
}

void MenuLayoutTargetDressUpSingle::OnUpdate() {
    // The timer goes first, so the step sees a time-up in the frame in which it happens.
    UpdateTimer();
    (this->*m_pStep)();
}

void MenuLayoutTargetDressUpSingle::DrawList() {
    if (IsSelecting()) {
        GetMovie(kList).Draw();
    }
}

// ---- The frame -------------------------------------------------------------------------------------------------

void MenuLayoutTargetDressUpSingle::SetupSelect() {
    if (MenuLayoutCover* cover = Cover()) {
        cover->SetHeaderLock(false);
        cover->SetHeaderType(kListHeader);
        cover->SetSubInfo(1, 1);
        cover->SetFooterKey(m_settings.listFooterKeys, 0);
        cover->SetTitle(m_settings.listTitle);
    }
    // The flag stays 0 until ModeSelect finds the list fully in.
    SetInt(kList, "init_flag", 0);
    SetInt(kList, "chip_select00", 0);
    SetInt(kList, "get_cur_pos", m_PartNum);
    m_SelPos = m_PartNum;
    // Must be set before SetListColors, because the colour count depends on the selection.
    m_niSelection = m_PartNum;
    SetListColors();
    m_niCounter = kAnnounceFrames;
}

void MenuLayoutTargetDressUpSingle::SetListColors() {
    m_ColorNum = ColorCount();
    SetInt(kList, "color_select00", m_ColorNum);
    SetInt(kList, "current_parts_num", m_PartNum);
    SetInt(kList, "items_max", m_ItemsMax);
}

void MenuLayoutTargetDressUpSingle::UpdatePreview() {
    SetInt(kTitle, "maker_select00", 0);
    CarDispManager* display = CarDispManager::GetInstance();
    // The worn dress is only the fallback for when there is no display. Otherwise the menu car's
    // present dress is read, changed by ApplySelection and written back, so fields of other kinds
    // keep what the car has.
    DressUpRecord car = m_DressCur;
    if (display != nullptr) {
        display->GetMenuCarDressUp(kDressedMenuCar, car);
    }
    // Runs without a display too, since it also sets the part's name text.
    ApplySelection(car);
    if (display != nullptr) {
        display->SetMenuCarDressUp(kDressedMenuCar, &car);
    }
}

// Compares the dress on the menu car with the worn one, so it must run after UpdatePreview.
// Without a display the record stays a copy of the worn dress and a chosen part shows no
// difference.
void MenuLayoutTargetDressUpSingle::SetSetPartsWindow() {
    DressUpRecord car = m_DressCur;
    if (CarDispManager* display = CarDispManager::GetInstance()) {
        display->GetMenuCarDressUp(kDressedMenuCar, car);
    }
    int text = 0;
    int shown = DefaultShown();
    if (m_niSelection == kChoiceNone) {
        m_Changed = IsWorn(m_DressCur);
        text = m_Changed ? 2 : 0;
    } else if (m_niSelection < 0) {
        m_Changed = false;
    } else {
        // The movie counts parts from 0, so selection 3 is sent as 2.
        shown = m_niSelection - 1;
        m_Changed = Differs(car, m_DressCur);
    }
    SetInt(kSetParts, "parts_select00", m_IconCode);
    SetInt(kSetParts, "parts_select01", shown);
    SetInt(kSetParts, "window_txt_select00", text);
}

// ---- Cameras ---------------------------------------------------------------------------------------------------

void MenuLayoutTargetDressUpSingle::SetStartCam() {
    m_camera.Apply(kCloseUpSlot, kCloseUpFrame, GetRender(), GetVisualModel());
}

void MenuLayoutTargetDressUpSingle::MoveCam() {
    m_fitting.slot = kFittingSlot;
    // The flight advances by the slot's own length before the view is applied, so each call moves
    // the camera on; call it once a frame.
    m_fitting.Step(m_camera.GetFrameCount(kFittingSlot));
    m_camera.Apply(kFittingSlot, m_fitting.frame, GetRender(), GetVisualModel());
}

void MenuLayoutTargetDressUpSingle::SetEndCam() {
    m_camera.Apply(kCloseUpSlot, kEndViewFrame, GetRender(), GetVisualModel());
}

// ---- Steps -----------------------------------------------------------------------------------------------------

void MenuLayoutTargetDressUpSingle::ModeInit() {
    if (m_settings.initLog != nullptr) {
        Sys::Printf(Sys::kLogInfoT, "%s", m_settings.initLog);
        if (IsLoading() || !m_bStart) {
            return;
        }
    }
    CarDispManager* display = CarDispManager::GetInstance();
    if (SubStep<InitStep>() == InitStep::Prepare) {
        if (display != nullptr && display->IsLoading()) {
            return;
        }
        // SetupSelect comes first because it sets m_niSelection, which SetSetPartsWindow reads.
        SetupSelect();
        SetGetPartsVariables();
        SetSetPartsWindow();
        SetStartCam();
        PrepareFirstPart();
        FitGained(m_DressPreview);
    }
    if (!IsPreviewCarIn()) {
        return;
    }
    SetCarPictures();
    // Started only once the preview car is in, so waiting for the car takes nothing from the
    // player's time.
    m_timer.Start(GetListSeconds(m_IconCode, m_PartNum));
    EnterGetParts(IsLastPart(), m_settings.getPartsTitle);
    ChangeStep(&MenuLayoutTargetDressUpSingle::ModeGetParts);
}

void MenuLayoutTargetDressUpSingle::ModeGetParts() {
    SetCarPictures();
    SetStartCam();
    char digits[32] = {};
    getDressUpNumberText(digits, sizeof(digits), m_PartNum, 0);
    AddMenuLayoutText("sub_txt00", common::FormatMessageText(Message(kMsgNumber), {digits}));
    if (SubStep<GetPartsStep>() != GetPartsStep::BringList) {
        // The screen starts before its list has loaded, and a list that has no content yet would lose its set-up and
        // its in request, and so never come in.
        StepAnnouncement(m_pInput ? m_pInput->GetCursorTrigger() : 0, GetMovie(kList).IsCreated());
        return;
    }
    // Repeats the set-up made in ModeInit, which may have run before the list was created.
    SetupSelect();
    BringListIn(&GetMovie(kList), 5 * m_PartNum + 5);
    ChangeStep(&MenuLayoutTargetDressUpSingle::ModeSelect);
}

void MenuLayoutTargetDressUpSingle::ModeSelect() {
    SetCarPictures();
    AddMenuLayoutText("sub_txt00", Message(m_settings.chooseMessage));
    const std::uint32_t keys = m_pInput ? m_pInput->GetCursorRepeat() : 0;
    CarDispManager* display = CarDispManager::GetInstance();
    FlashCommonInOut& title = m_movies[kTitle];
    FlashCommonInOut& list = GetMovie(kList);
    // The order matters: the colours follow the selection, the preview dresses the car, and the
    // window then reads that car.
    const auto refresh = [&] {
        SetListColors();
        UpdatePreview();
        SetSetPartsWindow();
    };
    switch (SubStep<SelectStep>()) {
    case SelectStep::ListIn:
        SetStartCam();
        refresh();
        if (list.IsInEnd()) {
            SetSubStep(SelectStep::Choose);
            m_niCounter = kAnnounceFrames;
            SetInt(kList, "init_flag", 1);
        }
        break;
    case SelectStep::Choose: {
        SetStartCam();
        int step = 0;
        bool colourKey = false;
        // Time running out counts as pressing the accelerator. A decision overrides the other keys
        // of the same frame, and left or right overrides the colour key.
        const bool decided = m_timer.IsTimeUp() || (keys & GameInput::kCursorAccel) != 0;
        if (!decided && (keys & GameInput::kCursorLeft) != 0) {
            step = -1;
        } else if (!decided && (keys & GameInput::kCursorRight) != 0) {
            step = 1;
        } else if (!decided) {
            colourKey = (keys & GameInput::kCursorView) != 0;
        }
        if (decided) {
            title.PlaySE(kToneDecide);
        }
        // The lamp blinks only while the colour key can do something, and stops in the frame of
        // the decision.
        LedManager::SetViewLampBlink(!decided && m_ColorNum > 1);
        if (colourKey && m_ColorNum > 1) {
            title.PlaySE(kToneMove);
        }
        const int oldChip = GetInt(kList, "chip_select00");
        SetInt(kList, "sel_select00_next", step);
        int chip = oldChip + (colourKey ? 1 : 0);
        // Wraps round: with 3 colours, chip 2 goes to 3 and back to 0. With one colour or none the
        // result is 0 as well.
        if (chip >= m_ColorNum) {
            chip = 0;
        }
        // When the list's cursor has left m_SelPos, another row is coming up, so its colour starts
        // again at the first chip.
        SetInt(kList, "chip_select00", GetInt(kList, "get_cur_pos") == m_SelPos ? chip : 0);
        if (m_settings.logsChips) {
            Sys::Printf(Sys::kLogInfoT, " ============scl2 %d scl %d  m_SelPos %d v.ivalue %d \n", chip, step, m_SelPos,
                        oldChip);
        }
        m_niSelection = m_SelPos <= 1 ? kChoiceNone : m_SelPos == 2 ? kChoiceNoWing : m_SelPos - 2;
        // Runs before LeaveList, so a decision leaves with the car and window already showing the
        // final choice.
        refresh();
        if (decided) {
            LeaveList(&list);
        } else if (display != nullptr && display->IsLoading()) {
            return;  // The cursor is followed once the preview's car is in.
        }
        break;
    }
    default:
        // Gives no value while the fitting is still going on; once done, it names the sub-state in
        // which ModeSetParts begins.
        if (const std::optional<SetPartsStep> next = StepFitting()) {
            ChangeStep(&MenuLayoutTargetDressUpSingle::ModeSetParts);
            // Must follow ChangeStep, which sets the sub-state back to 0.
            SetSubStep(*next);
            return;
        }
        break;
    }
    FollowCursor(&list);
}

void MenuLayoutTargetDressUpSingle::ModeSetParts() {
    SetCarPictures();
    AddMenuLayoutText("sub_txt00", Message(kMsgDressed));
    // Called every frame here, so the camera flight goes on while the result is shown.
    MoveCam();
    if (SubStep<SetPartsStep>() != SetPartsStep::NextPart) {
        StepResult(m_pInput ? m_pInput->GetCursorTrigger() : 0);
        return;
    }
    // The counters move before Commit, so it runs with this part already counted. The screen then
    // ends whatever m_Remaining says, as it handles a single part.
    --m_Remaining;
    ++m_LastRow;
    Commit();
    SetEnd(true);
    Finish();
}

void MenuLayoutTargetDressUpSingle::Finish() {
    ChangeStep(&MenuLayoutTargetDressUpSingle::ModeEnd);
}

// Leads to no further step: the end view is applied again each frame for as long as the screen is
// updated.
void MenuLayoutTargetDressUpSingle::ModeEnd() {
    SetEndCam();
}
