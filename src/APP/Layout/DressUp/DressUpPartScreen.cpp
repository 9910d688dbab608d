/*
 * Runs the shared part of a dress-up screen as small state machines that the derived screen calls
 * once a frame: StepAnnouncement, then StepFitting after LeaveList, then StepResult. They share
 * one sub-state number and one frame counter, so the derived screen must set the first sub-state
 * whenever it goes on to the next step. Three dress records carry the data: the car before the
 * part, the preview, and the player's choice. The choice is read back from the displayed car in
 * LeaveList, fitted at the movie's flash, and written to race slot 0 by Commit, which also makes
 * it the starting point for the next part.
 */
#include "APP/Layout/DressUp/DressUpPartScreen.h"

#include <algorithm>

#include "APP/Device/Input/GameInput.h"
#include "APP/Device/Lamp/LedManager.h"
#include "APP/Game/Car/Display/CarDispManager.h"
#include "APP/Game/Menu/MenuManager.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/PlayState/Records/RaceCarInfo.h"
#include "APP/Game/Scene/Texture/TextureRender.h"
#include "APP/Layout/Base/MenuLayoutText.h"
#include "APP/Layout/Menu/MenuLayoutCover.h"
#include "APP/Layout/Menu/MenuScreen.h"
#include "APP/Layout/MenuUtil/Car/MenuCarUtilEx.h"
#include "APP/Layout/MenuUtil/Car/MenuDriveUtil.h"
#include "APP/System/Message/MessageDBManager.h"
#include "APP/System/Protobuf/k529.pb.h"

using dressup::kDressedMenuCar;
using dressup::Message;
using Sys::Device::GameInput;

namespace {

// Paired with the Movie enumerators by index in the constructor, so both must keep the same order.
constexpr const char* kMovieNames[DressUpPartScreen::kPartMovieCount] = {
    "MENU_D/B073/B073_WHITEOUT00",
    "MENU_D/B073/B073_02_01_DRESSUP_TITLE00",
    "MENU_D/B073/B073_01_01_GETPARTS00",
    "MENU_D/B073/B073_03_01_SETPARTS00",
    "MENU_D/B073/B073_DRESSUP_CAR00",
    "MENU_D/B073/B073_DRESSUP_CAR01",
    "COM/CMN_HEADER06",
};

// Tones, played on the title movie.
constexpr int kToneGetParts = 17;
constexpr int kToneMove = 15;
constexpr int kToneComplete = 35;
constexpr int kToneFlash = 36;

constexpr int kMsgDressed = 29016;
constexpr int kHeaderOnlyFourth = 3;
constexpr int kHeaderTitle = 44;

constexpr int kAnnounceFrames = 300;
// The counter starts at 300 and falls by one a call, so the tone comes on the 40th.
constexpr int kAnnounceToneAt = 260;
constexpr int kAnnounceWaitFrames = 600;
// Input is ignored while the counter is above this. Starting from 600, the 120th call is the first
// that can end the announcement.
constexpr int kAnnounceIgnoreAbove = 480;
// Counted down from 600 as well, so the completion tone plays on the 200th call.
constexpr int kCompleteToneAt = 400;
constexpr int kFittingFrames = 540;
// The result window takes the player's key from this count down; the count has been running since
// the fitting began at 540.
constexpr int kResultDecideFrom = 200;

}  // namespace

const char* dressup::Message(int id) {
    const char* text = Sys::MessageDBManager::GetInstance().GetMessageText(id);
    // Callers pass the result straight on as a C string, so an id without a text must not give
    // null.
    return text != nullptr ? text : "";
}

DressUpPartScreen::DressUpPartScreen() : m_pInput(Mode::GameInfo::GetInstance().GetGameInput()) {
    for (int movie = 0; movie < kPartMovieCount; ++movie) {
        m_movies[movie].SetNames(kMovieNames[movie]);
    }
    m_DressCur.init();
}

void DressUpPartScreen::AddMoviesInFrameOrder(std::span<FlashCommonInOut> lists, std::span<FlashCommonInOut> others) {
    // The order of updating, which is not that of Draw: here the white-out comes first and set
    // parts follows the lists directly.
    for (Movie movie : {kWhiteOut, kCar0, kCar1, kGetParts, kTitle}) {
        AddMovie(m_movies[movie]);
    }
    AddMovies(lists);
    for (Movie movie : {kSetParts, kHeader}) {
        AddMovie(m_movies[movie]);
    }
    AddMovies(others);
}

DressUpPartScreen::~DressUpPartScreen() {
    m_camera.Release();
    // LeaveList also stops the blinking; this covers a screen that is destroyed before the player
    // has decided.
    LedManager::SetViewLampBlink(false);
}

MenuLayoutCover* DressUpPartScreen::Cover() const {
    return m_pParts != nullptr ? m_pParts->cover : nullptr;
}

void DressUpPartScreen::SetInt(FlashCommonInOut* movie, const char* name, int value) {
    if (movie != nullptr && movie->IsCreated()) {
        movie->SetVariable(name, ostrel::Value(value));
    }
}

int DressUpPartScreen::GetInt(const FlashCommonInOut* movie, const char* name) const {
    return movie != nullptr && movie->IsCreated() ? movie->GetInt(name) : 0;
}

int DressUpPartScreen::GetVisualModel() const {
    return static_cast<int>(Mode::GameInfo::GetInstance().GetRaceCarInfo(0).car.visual_model());
}

int DressUpPartScreen::GetRender() const {
    const int render = m_pCarUtil != nullptr ? m_pCarUtil->GetTextureRenderID() : -1;
    // Turns the -1 of a missing render into 0. SetCarPictures asks for the id itself, because it
    // has to tell the two apart.
    return std::max(render, 0);
}

void DressUpPartScreen::BeginCreate(const MenuCommonParts* parts) {
    // Must come before the Cover call below, which finds the cover through it.
    m_pParts = parts;
    SetEnd(false);
    SetSubStep(InitStep::Prepare);
    m_bCreated = true;
    if (MenuLayoutCover* cover = Cover()) {
        cover->Reset();
    }
}

void DressUpPartScreen::CreateMovie(MenuLayoutStartSelFlashBase& movie) {
    movie.GetLoader().SetBank(kTextureBank);
    movie.Create();
    movie.SetUpdateEnable(true);
    // Stays hidden until the step that brings the movie in turns drawing on.
    movie.SetDrawEnable(false);
}

void DressUpPartScreen::TakeRaceCar() {
    const k529::protobuf::Car car = Mode::GameInfo::GetInstance().GetRaceCarInfo(0).car;
    m_DressCur.setFromCar(&car);
    // All three records start equal, so until a part is put into the preview it shows the car as
    // it is.
    m_DressPreview = m_DressCur;
    m_DressChosen = m_DressCur;
}

void DressUpPartScreen::Remove() {
    LayoutScreen::Remove();
    m_bCreated = false;
}

bool DressUpPartScreen::ArePartMoviesCreated() const {
    // Covers the seven part movies alone; a screen has to wait for its lists and other movies
    // itself.
    return std::ranges::all_of(m_movies, [](const FlashCommonInOut& movie) { return movie.IsCreated(); });
}

void DressUpPartScreen::UpdateTimer() {
    m_timer.Update();
    if (MenuLayoutCover* cover = Cover()) {
        cover->SetTimeCountdown(m_timer.GetCount());
    }
}

void DressUpPartScreen::Draw() {
    // Later movies are drawn over earlier ones: the white-out hides both cars and the title, but
    // not the announcement, the list, the result window or the header.
    for (Movie movie : {kCar0, kCar1, kTitle, kWhiteOut, kGetParts}) {
        m_movies[movie].Draw();
    }
    DrawList();
    m_movies[kSetParts].Draw();
    DrawExtraMovies();
    m_movies[kHeader].Draw();
}

void DressUpPartScreen::SetCarPictures() {
    const int id = m_pCarUtil != nullptr ? m_pCarUtil->GetTextureRenderID() : -1;
    const TextureRender* render =
        id != -1 && Game::MenuManager::Exists() ? Game::MenuManager::GetTextureRender(id) : nullptr;
    if (render == nullptr) {
        return;
    }
    for (Movie movie : {kCar0, kCar1}) {
        // A movie not yet created is passed over and not remembered, so this has to be called once
        // the car movies exist.
        if (m_movies[movie].IsCreated()) {
            m_movies[movie].SetImage("cardummy_t00.tga", render->GetTexture());
        }
    }
}

void DressUpPartScreen::Commit() {
    // Without its car the display would answer a car of its own making, which must not overwrite the player's.
    CarDispManager* display = CarDispManager::GetInstance();
    if (display == nullptr || !display->IsMenuCarReady(kDressedMenuCar)) {
        return;
    }
    Mode::RaceCarInfo info;
    // Race slot 0 is written only if the display could give the car; otherwise it keeps its old
    // record.
    if (display->GetMenuCarAsCar(info, kDressedMenuCar)) {
        Mode::GameInfo::GetInstance().SetRaceCarInfo(0, info);
    }
    // The dressed car becomes the base for the next part: after a first part is committed, the
    // second fitting starts from a car that already wears it.
    display->GetMenuCarDressUp(kDressedMenuCar, m_DressCur);
    m_DressPreview = m_DressCur;
}

// ---- The announcement --------------------------------------------------------------------------------------------

void DressUpPartScreen::PrepareFirstPart() {
    FlashCommonInOut* header = &m_movies[kHeader];
    SetInt(header, "title_txt00", kHeaderTitle);
    SetInt(header, "sub_info00", 0);
    SetInt(header, "sub_icon00", 0);
    SetInt(header, "header_color00", 0);
    AddMenuLayoutText("text sub_txt00", Message(kMsgDressed));
    SetInt(&m_movies[kCar1], "car_set_state00", 1);
    if (CarDispManager* display = CarDispManager::GetInstance()) {
        display->SetMenuCarDressUp(kDressedMenuCar, &m_DressPreview);
    }
}

bool DressUpPartScreen::IsPreviewCarIn() {
    CarDispManager* display = CarDispManager::GetInstance();
    // Set on every call while the car loads, and put back to Prepare below when the wait is over.
    // Without a display there is nothing to wait for and the answer is true at once.
    SetSubStep(InitStep::AwaitPreviewCar);
    if (display != nullptr && display->IsLoading()) {
        return false;
    }
    SetSubStep(InitStep::Prepare);
    if (display != nullptr) {
        // The preview was already handed over in PrepareFirstPart; it is given again now that
        // loading has finished.
        display->SetMenuCarDressUp(kDressedMenuCar, &m_DressPreview);
    }
    return true;
}

void DressUpPartScreen::EnterGetParts(bool lastPart, int title) {
    FlashCommonInOut& getParts = m_movies[kGetParts];
    getParts.In();
    getParts.SetDrawEnable(true);
    // StepAnnouncement reads this variable back to decide whether the completion has to play out.
    SetInt(&getParts, "comp_select00", lastPart ? 1 : 0);
    m_niCounter = kAnnounceFrames;
    m_movies[kCar0].In();
    m_movies[kCar0].SetDrawEnable(true);
    m_movies[kCar1].SetDrawEnable(false);
    if (MenuLayoutCover* cover = Cover()) {
        cover->Reset();
        cover->SetTimeCountdown(m_timer.GetCount());
        cover->SetSubInfo(0, 0);
        // A locked header keeps the type it has.
        if (!cover->IsHeaderLock()) {
            cover->SetHeaderType(kHeaderOnlyFourth);
        }
        cover->SetFooterKey(0, 0);
        cover->SetTitle(title);
        cover->In();
    }
}

void DressUpPartScreen::StepAnnouncement(std::uint32_t keys, bool listReady) {
    FlashCommonInOut& getParts = m_movies[kGetParts];
    switch (SubStep<GetPartsStep>()) {
    case GetPartsStep::ComeIn:
        // Testing for equality plays the tone once, as the counter passes each value a single
        // time.
        if (--m_niCounter == kAnnounceToneAt) {
            m_movies[kTitle].PlaySE(kToneGetParts);
        }
        if (getParts.IsInEnd()) {
            SetSubStep(GetPartsStep::Show);
            // Starts the count afresh, whatever the entrance left of the first 300.
            m_niCounter = kAnnounceWaitFrames;
            m_timer.Start(kAnnounceWaitFrames);
        }
        break;
    case GetPartsStep::Show: {
        const bool complete = GetInt(&getParts, "comp_select00") == 1;
        const bool animated = GetInt(&getParts, "comp_anm_flag") != 0;
        --m_niCounter;
        if (m_niCounter > kAnnounceIgnoreAbove) {
            break;
        }
        if (complete) {
            if (m_niCounter == kCompleteToneAt) {
                m_movies[kTitle].PlaySE(kToneComplete);
            }
            // For the last part neither the key nor the timer can cut this short: the step goes on
            // when the movie raises its flag, or when the counter reaches 0 should the flag never
            // come.
            if (m_niCounter > 0 && !animated) {
                break;  // The completion plays to its end.
            }
        }
        // Any one of three things ends the announcement: the key, the timer or the counter.
        if ((keys & GameInput::kCursorAccel) == 0 && !m_timer.IsTimeUp() && m_niCounter > 0) {
            break;
        }
        SetSubStep(GetPartsStep::GoOut);
        if (MenuLayoutCover* cover = Cover()) {
            cover->Out();
        }
        getParts.Out();
        SetInt(&m_movies[kCar0], layout::kSceneInOut, layout::kSceneOut);
        break;
    }
    case GetPartsStep::GoOut:
        // If the list is still loading when the announcement has gone, the step stays here and
        // asks again on the next call.
        if (getParts.IsOutEnd() && listReady) {
            SetSubStep(GetPartsStep::BringList);
        }
        break;
    default:
        break;
    }
}

void DressUpPartScreen::BringListIn(FlashCommonInOut* list, int seconds) {
    if (list != nullptr) {
        list->In();
        list->SetDrawEnable(true);
    }
    m_movies[kTitle].In();
    m_movies[kTitle].SetUpdateEnable(true);
    m_movies[kTitle].SetDrawEnable(true);
    // Started before the cover is given the count, which would otherwise show what was left of the
    // previous countdown.
    m_timer.Start(seconds);
    if (MenuLayoutCover* cover = Cover()) {
        cover->SetTimeCountdown(m_timer.GetCount());
        cover->In();
    }
    m_niCounter = kAnnounceFrames;
}

// ---- The fitting -------------------------------------------------------------------------------------------------

void DressUpPartScreen::LeaveList(FlashCommonInOut* list) {
    SetSubStep(SelectStep::TitleOut);
    m_movies[kTitle].Out();
    if (list != nullptr) {
        list->Out();
    }
    if (MenuLayoutCover* cover = Cover()) {
        cover->Out();
    }
    // The fallback when there is no display to ask: the choice is then the car as it was.
    m_DressChosen = m_DressCur;
    if (CarDispManager* display = CarDispManager::GetInstance()) {
        // Has to be read now, while the menu car still wears what the player picked; StepFitting
        // soon puts m_DressCur back on it.
        display->GetMenuCarDressUp(kDressedMenuCar, m_DressChosen);
    }
    LedManager::SetViewLampBlink(false);
}

// Answers a value from Fitted alone, and leaves the sub-state there. The caller has to enter the
// result step with that value at once, since another call would bring the movies in and play the
// tone again.
std::optional<DressUpPartScreen::SetPartsStep> DressUpPartScreen::StepFitting() {
    CarDispManager* display = CarDispManager::GetInstance();
    FlashCommonInOut& title = m_movies[kTitle];
    FlashCommonInOut& whiteOut = m_movies[kWhiteOut];
    switch (SubStep<SelectStep>()) {
    case SelectStep::TitleOut:
        // Holds the close-up until the white-out is fully in, so the camera does not jump in view.
        SetStartCam();
        if (title.IsOutEnd()) {
            whiteOut.In();
            whiteOut.SetDrawEnable(true);
            SetInt(&m_movies[kCar1], "bg_select00", m_Changed ? 1 : 0);
            SetSubStep(SelectStep::WhiteIn);
        }
        break;
    case SelectStep::WhiteIn:
        SetStartCam();
        // Everything that would be seen as a cut, the car's dress, the movie and the camera,
        // changes in this one call while the screen is white.
        if (whiteOut.IsInEnd()) {
            // The fitting motion starts from the car as it was and shows the choice at its flash.
            if (display != nullptr) {
                display->SetMenuCarDressUp(kDressedMenuCar, &m_DressCur);
            }
            m_movies[kCar0].ResetInOut();
            m_movies[kCar0].SetDrawEnable(false);
            whiteOut.Out();
            m_movies[kCar1].In();
            m_movies[kCar1].SetDrawEnable(true);
            // Rewound before MoveCam, or the motion would go on from where the previous part's
            // ended.
            m_fitting.Restart();
            MoveCam();
            SetSubStep(SelectStep::Fitting);
            // Not set again before the result window, so fitting and window share these frames. If
            // 300 have passed when the window stands, 240 are left, and the key counts after
            // another 40.
            m_niCounter = kFittingFrames;
        }
        break;
    case SelectStep::Fitting:
        --m_niCounter;
        MoveCam();
        // The movie sets the moment of the change, not the counter, so the new part appears
        // exactly under the flash.
        if (GetInt(&m_movies[kCar1], "get_scene_flag_flash_out") == 1) {
            title.PlaySE(kToneFlash);
            if (display != nullptr) {
                display->SetMenuCarDressUp(kDressedMenuCar, &m_DressChosen);
            }
            SetSubStep(SelectStep::Fitted);
        }
        break;
    case SelectStep::Fitted: {
        MoveCam();
        --m_niCounter;
        // The name is put in before the window is brought in below.
        ShowChosenName();
        SetPartsStep next = SetPartsStep::Window;  // No result window to wait for.
        if (m_Changed) {
            m_movies[kSetParts].In();
            m_movies[kSetParts].SetDrawEnable(true);
            title.PlaySE(kToneComplete);
            next = SetPartsStep::WindowIn;
        }
        m_movies[kHeader].In();
        m_movies[kHeader].SetDrawEnable(true);
        AddMenuLayoutText("sub_txt00", Message(kMsgDressed));
        return next;
    }
    default:
        break;
    }
    return std::nullopt;
}

void DressUpPartScreen::FollowCursor(const FlashCommonInOut* list) {
    if (list == nullptr || !list->IsCreated()) {
        return;
    }
    const int position = list->GetInt("get_cur_pos");
    const SelectStep step = SubStep<SelectStep>();
    // TitleOut is included because the cursor is read at the end of the frame: a move made in the
    // frame of the decision still clicks.
    if ((step == SelectStep::Choose || step == SelectStep::TitleOut) && position != m_SelPos) {
        m_movies[kTitle].PlaySE(kToneMove);
        Mode::MenuDriveUtil::GetInstance().ClickHandle();
    }
    // Taken over in every sub-state, so a change while the list comes in stays silent and does not
    // click later.
    m_SelPos = position;
}

// ---- The result window -------------------------------------------------------------------------------------------

void DressUpPartScreen::StepResult(std::uint32_t keys) {
    FlashCommonInOut& setParts = m_movies[kSetParts];
    FlashCommonInOut& whiteOut = m_movies[kWhiteOut];
    switch (SubStep<SetPartsStep>()) {
    case SetPartsStep::WindowIn:
        --m_niCounter;
        if (setParts.IsInEnd()) {
            SetSubStep(SetPartsStep::Window);
        }
        break;
    case SetPartsStep::Window:
        // A long fitting motion may have used the counter up already: it leaves at once then.
        --m_niCounter;
        // From 200 down to 1 the key is needed; at 0 or below the window leaves by itself. The
        // test is not for equality because the counter may already be negative here.
        if ((m_niCounter <= kResultDecideFrom && (keys & GameInput::kCursorAccel) != 0) || m_niCounter <= 0) {
            SetSubStep(SetPartsStep::WindowOut);
            setParts.Out();
            m_movies[kHeader].Out();
        }
        break;
    case SetPartsStep::WindowOut:
        if (setParts.IsOutEnd()) {
            whiteOut.In();
            whiteOut.SetDrawEnable(true);
            m_movies[kCar0].In();
            // Brought in but kept hidden, since the fitting car is still on show until the screen
            // is white.
            m_movies[kCar0].SetDrawEnable(false);
            SetSubStep(SetPartsStep::WhiteIn);
        }
        break;
    case SetPartsStep::WhiteIn:
        // Both are needed: the white has to cover the exchange of the cars, and the fitting motion
        // has to be over, or it would be cut off.
        if (whiteOut.IsInEnd() && GetInt(&m_movies[kCar1], "get_scene_flag_motion_end") == 1) {
            m_movies[kCar1].Out();
            m_movies[kCar0].ResetInOut();
            m_movies[kCar0].SetDrawEnable(true);
            SetSubStep(SetPartsStep::CarOut);
        }
        break;
    case SetPartsStep::CarOut:
        // The white-out is lifted only after the fitting car has gone, so the two cars are not
        // seen together.
        if (m_movies[kCar1].IsOutEnd()) {
            whiteOut.Out();
            SetSubStep(SetPartsStep::WhiteOut);
        }
        break;
    case SetPartsStep::WhiteOut:
        if (whiteOut.IsOutEnd()) {
            whiteOut.SetDrawEnable(false);
            SetEndCam();
            // Nothing here handles NextPart, so further calls change nothing until the derived
            // screen commits the car and moves on.
            SetSubStep(SetPartsStep::NextPart);
        }
        break;
    default:
        break;
    }
}
