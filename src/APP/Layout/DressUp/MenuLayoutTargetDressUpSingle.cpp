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
#include "APP/Mode/MenuUtil/Car/MenuCarUtilEx.h"
#include "APP/Mode/MenuUtil/Car/MenuDriveUtil.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Message/MessageDBManager.h"
#include "APP/System/Protobuf/k529.pb.h"
#include "common/Text.h"

using namespace dressup;

namespace {

constexpr int kToneGetParts = 17;
constexpr int kToneMove = 15;
constexpr int kToneComplete = 35;
constexpr int kToneFlash = 36;
constexpr int kToneDecide = 47;

constexpr int kMsgDressed = 29016;
constexpr int kMsgNumber = 80586;

constexpr int kHeaderOnlyFourth = 3;
constexpr int kListHeader = 0;
constexpr int kHeaderTitle = 44;

constexpr int kAnnounceFrames = 300;
constexpr int kAnnounceToneAt = 260;
constexpr int kAnnounceWaitFrames = 600;
constexpr int kAnnounceIgnoreAbove = 480;
constexpr int kCompleteToneAt = 400;
constexpr int kFittingFrames = 540;
constexpr int kResultDecideFrom = 200;
constexpr int kCloseUpFrame = 35;
constexpr int kEndViewFrame = 20;
constexpr int kCloseUpSlot = 0;
constexpr int kFittingSlot = 1;

constexpr std::uint32_t kKeyLeft = Sys::Device::GameInput::kCursorLeft;
constexpr std::uint32_t kKeyRight = Sys::Device::GameInput::kCursorRight;
constexpr std::uint32_t kKeyDecide = Sys::Device::GameInput::kCursorAccel;
constexpr std::uint32_t kKeyView = Sys::Device::GameInput::kCursorView;

const char* Message(int id) {
    const char* text = Sys::MessageDBManager::GetInstance().GetMessageText(id);
    return text != nullptr ? text : "";
}

}  // namespace

MenuLayoutTargetDressUpSingle::MenuLayoutTargetDressUpSingle(const Settings& settings)
    : m_settings(settings),
      m_movieNames(settings.movies.first(std::min<size_t>(settings.movies.size(), kMaxMovies))),
      m_niIconCode(settings.iconCode),
      m_niItemsMax(settings.itemsMax),
      m_pInput(Mode::GameInfo::GetInstance().GetGameInput()) {
    for (size_t movie = 0; movie < m_movieNames.size(); ++movie) {
        m_movies[movie].SetNames(m_movieNames[movie]);
    }
    m_DressCur.init();
}

MenuLayoutTargetDressUpSingle::~MenuLayoutTargetDressUpSingle() {
    Remove();
    for (auto& movie : Movies()) {
        movie.Update();
    }
    m_camera.Release();
    LedManager::SetViewLampBlink(false);
}

MenuLayoutCover* MenuLayoutTargetDressUpSingle::Cover() const {
    return m_pParts != nullptr ? m_pParts->cover : nullptr;
}

void MenuLayoutTargetDressUpSingle::SetInt(int movie, const char* name, int value) {
    FlashCommonInOut& shown = m_movies[static_cast<size_t>(movie)];
    if (shown.IsCreated()) {
        shown.SetVariable(name, ostrel::Value(value));
    }
}

int MenuLayoutTargetDressUpSingle::GetInt(int movie, const char* name) const {
    const FlashCommonInOut& shown = m_movies[static_cast<size_t>(movie)];
    return shown.IsCreated() ? shown.GetInt(name) : 0;
}

int MenuLayoutTargetDressUpSingle::GetVisualModel() const {
    return static_cast<int>(Mode::GameInfo::GetInstance().GetRaceCarInfo(0).car.visual_model());
}

int MenuLayoutTargetDressUpSingle::GetRender() const {
    const int render = m_pCarUtil != nullptr ? m_pCarUtil->GetTextureRenderID() : -1;
    return std::max(render, 0);
}

void MenuLayoutTargetDressUpSingle::ChangeStep(Step step, int subState) {
    m_pStep = step;
    m_niSubState = subState;
}

void MenuLayoutTargetDressUpSingle::Create(const MenuCommonParts* parts) {
    m_pParts = parts;
    m_bEnd = false;
    m_niSubState = 0;
    m_bCreated = true;
    if (MenuLayoutCover* cover = Cover()) {
        cover->Reset();
    }
    const Mode::TargetRecord& record = Mode::GameInfo::GetInstance().GetUserData().target;
    m_niRemaining = record.mAddDressupParts;
    m_niLastRow = record.mOwnedDressupParts - record.mAddDressupParts;
    m_niPartNum = EarnedPart();
    for (const char* name : {"parts_name00", "sticker_name00", "sub_txt00", "plate_name00", "plate_name01"}) {
        AddMenuLayoutText(name, "");
    }
    for (auto& movie : Movies()) {
        movie.Create();
        movie.SetUpdateEnable(true);
        movie.SetDrawEnable(false);
    }
    const k529::protobuf::Car car = Mode::GameInfo::GetInstance().GetRaceCarInfo(0).car;
    m_DressCur.setFromCar(&car);
    m_DressPreview = m_DressCur;
    m_DressChosen = m_DressCur;
    m_camera.Load(CameraFiles());
}

bool MenuLayoutTargetDressUpSingle::IsLoading() {
    if (!m_bCreated) {
        return false;
    }
    bool loading = false;
    for (size_t movie = 0; movie < m_movieNames.size(); ++movie) {
        loading = (movie != kList && !m_movies[movie].IsCreated()) || loading;
    }
    return m_camera.IsLoading() || loading;
}

void MenuLayoutTargetDressUpSingle::Update() {
    for (auto& movie : Movies()) {
        movie.Update();
    }
    m_timer.Update();
    if (MenuLayoutCover* cover = Cover()) {
        cover->SetTimeCountdown(m_timer.GetCount());
    }
    (this->*m_pStep)();
}

void MenuLayoutTargetDressUpSingle::Draw() {
    for (Movie movie : {kCar0, kCar1, kTitle, kWhiteOut, kGetParts}) {
        m_movies[movie].Draw();
    }
    if (IsSelecting()) {
        m_movies[kList].Draw();
    }
    m_movies[kSetParts].Draw();
    DrawExtraMovies();
    m_movies[kHeader].Draw();
}

void MenuLayoutTargetDressUpSingle::DrawUpdateText() {
    for (auto& movie : Movies()) {
        movie.DrawUpdateText();
    }
}

void MenuLayoutTargetDressUpSingle::Remove() {
    for (auto& movie : Movies()) {
        movie.Remove();
    }
    m_bCreated = false;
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
    SetInt(kList, "init_flag", 0);
    SetInt(kList, "chip_select00", 0);
    SetInt(kList, "get_cur_pos", m_niPartNum);
    m_niSelPos = m_niPartNum;
    m_niSelection = m_niPartNum;
    SetListColors();
    m_niCounter = kAnnounceFrames;
}

void MenuLayoutTargetDressUpSingle::SetListColors() {
    m_niColorNum = ColorCount();
    SetInt(kList, "color_select00", m_niColorNum);
    SetInt(kList, "current_parts_num", m_niPartNum);
    SetInt(kList, "items_max", m_niItemsMax);
}

void MenuLayoutTargetDressUpSingle::UpdatePreview() {
    SetInt(kTitle, "maker_select00", 0);
    CarDispManager* display = CarDispManager::GetInstance();
    DressUpRecord car = m_DressCur;
    if (display != nullptr) {
        display->GetMenuCarDressUp(kDressedMenuCar, car);
    }
    ApplySelection(car);
    if (display != nullptr) {
        display->SetMenuCarDressUp(kDressedMenuCar, &car);
    }
}

void MenuLayoutTargetDressUpSingle::SetSetPartsWindow() {
    DressUpRecord car = m_DressCur;
    if (CarDispManager* display = CarDispManager::GetInstance()) {
        display->GetMenuCarDressUp(kDressedMenuCar, car);
    }
    int text = 0;
    int shown = DefaultShown();
    if (m_niSelection == kChoiceNone) {
        m_bChanged = IsWorn(m_DressCur);
        text = m_bChanged ? 2 : 0;
    } else if (m_niSelection < 0) {
        m_bChanged = false;
    } else {
        shown = m_niSelection - 1;
        m_bChanged = Differs(car, m_DressCur);
    }
    SetInt(kSetParts, "parts_select00", m_niIconCode);
    SetInt(kSetParts, "parts_select01", shown);
    SetInt(kSetParts, "window_txt_select00", text);
}

// ---- Cars and cameras ------------------------------------------------------------------------------------------

void MenuLayoutTargetDressUpSingle::SetCarPictures() {
    const int id = m_pCarUtil != nullptr ? m_pCarUtil->GetTextureRenderID() : -1;
    const TextureRender* render =
        id != -1 && Game::MenuManager::Exists() ? Game::MenuManager::GetTextureRender(id) : nullptr;
    if (render == nullptr) {
        return;
    }
    for (Movie movie : {kCar0, kCar1}) {
        if (m_movies[movie].IsCreated()) {
            m_movies[movie].SetImage("cardummy_t00.tga", render->GetTexture());
        }
    }
}

void MenuLayoutTargetDressUpSingle::SetStartCam() {
    m_camera.Apply(kCloseUpSlot, kCloseUpFrame, GetRender(), GetVisualModel());
}

void MenuLayoutTargetDressUpSingle::MoveCam() {
    m_fitting.slot = kFittingSlot;
    m_fitting.Step(m_camera.GetFrameCount(kFittingSlot));
    m_camera.Apply(kFittingSlot, m_fitting.frame, GetRender(), GetVisualModel());
}

void MenuLayoutTargetDressUpSingle::SetEndCam() {
    m_camera.Apply(kCloseUpSlot, kEndViewFrame, GetRender(), GetVisualModel());
}

void MenuLayoutTargetDressUpSingle::Commit() {
    // Without its car the display would answer a car of its own making, which must not overwrite the player's.
    CarDispManager* display = CarDispManager::GetInstance();
    if (display == nullptr || !display->IsMenuCarReady(kDressedMenuCar)) {
        return;
    }
    Mode::RaceCarInfo info;
    if (display->GetMenuCarAsCar(info, kDressedMenuCar)) {
        Mode::GameInfo::GetInstance().SetRaceCarInfo(0, info);
    }
    display->GetMenuCarDressUp(kDressedMenuCar, m_DressCur);
    m_DressPreview = m_DressCur;
}

// ---- Steps -----------------------------------------------------------------------------------------------------

void MenuLayoutTargetDressUpSingle::EnterGetParts() {
    m_movies[kGetParts].In();
    m_movies[kGetParts].SetDrawEnable(true);
    SetInt(kGetParts, "comp_select00", IsLastPart() ? 1 : 0);
    m_niCounter = kAnnounceFrames;
    m_movies[kCar0].In();
    m_movies[kCar0].SetDrawEnable(true);
    m_movies[kCar1].SetDrawEnable(false);
    if (MenuLayoutCover* cover = Cover()) {
        cover->Reset();
        cover->SetTimeCountdown(m_timer.GetCount());
        cover->SetSubInfo(0, 0);
        if (!cover->IsHeaderLock()) {
            cover->SetHeaderType(kHeaderOnlyFourth);
        }
        cover->SetFooterKey(0, 0);
        cover->SetTitle(m_settings.getPartsTitle);
        cover->In();
    }
}

void MenuLayoutTargetDressUpSingle::ModeInit() {
    if (m_settings.initLog != nullptr) {
        Sys::Printf(Sys::kLogInfoT, "%s", m_settings.initLog);
        if (IsLoading() || !m_bStart) {
            return;
        }
    }
    CarDispManager* display = CarDispManager::GetInstance();
    if (m_niSubState == 0) {
        if (display != nullptr && display->IsLoading()) {
            return;
        }
        SetupSelect();
        SetGetPartsVariables();
        SetSetPartsWindow();
        SetStartCam();
        SetInt(kHeader, "title_txt00", kHeaderTitle);
        SetInt(kHeader, "sub_info00", 0);
        SetInt(kHeader, "sub_icon00", 0);
        SetInt(kHeader, "header_color00", 0);
        AddMenuLayoutText("sub_txt00", Message(kMsgDressed));
        SetInt(kCar1, "car_set_state00", 1);
        if (display != nullptr) {
            display->SetMenuCarDressUp(kDressedMenuCar, &m_DressPreview);
        }
        FitGained(m_DressPreview);
    }
    m_niSubState = 1;
    if (display != nullptr && display->IsLoading()) {
        return;
    }
    m_niSubState = 0;
    if (display != nullptr) {
        display->SetMenuCarDressUp(kDressedMenuCar, &m_DressPreview);
    }
    SetCarPictures();
    m_timer.Start(std::min(99, 5 * m_niPartNum + 5));
    EnterGetParts();
    ChangeStep(&MenuLayoutTargetDressUpSingle::ModeGetParts);
}

void MenuLayoutTargetDressUpSingle::ModeGetParts() {
    SetCarPictures();
    SetStartCam();
    char digits[32] = {};
    getDressUpNumberText(digits, sizeof(digits), m_niPartNum, 0);
    AddMenuLayoutText("sub_txt00", common::FormatMessageText(Message(kMsgNumber), {digits}));
    const std::uint32_t keys = m_pInput ? m_pInput->GetCursorTrigger() : 0;
    FlashCommonInOut& getParts = m_movies[kGetParts];
    switch (m_niSubState) {
    case 0:
        if (--m_niCounter == kAnnounceToneAt) {
            m_movies[kTitle].PlaySE(kToneGetParts);
        }
        if (getParts.IsInEnd()) {
            m_niSubState = 1;
            m_niCounter = kAnnounceWaitFrames;
            m_timer.Start(kAnnounceWaitFrames);
        }
        break;
    case 1: {
        const bool complete = GetInt(kGetParts, "comp_select00") == 1;
        const bool animated = GetInt(kGetParts, "comp_anm_flag") != 0;
        --m_niCounter;
        if (m_niCounter > kAnnounceIgnoreAbove) {
            break;
        }
        if (complete) {
            if (m_niCounter == kCompleteToneAt) {
                m_movies[kTitle].PlaySE(kToneComplete);
            }
            if (m_niCounter > 0 && !animated) {
                break;
            }
        }
        if ((keys & kKeyDecide) == 0 && !m_timer.IsTimeUp() && m_niCounter > 0) {
            break;
        }
        m_niSubState = 2;
        if (MenuLayoutCover* cover = Cover()) {
            cover->Out();
        }
        getParts.Out();
        SetInt(kCar0, layout::kSceneInOut, layout::kSceneOut);
        break;
    }
    case 2:
        // The screen starts before its list has loaded, and a list that has no content yet would lose its set-up and
        // its in request, and so never come in.
        if (getParts.IsOutEnd() && m_movies[kList].IsCreated()) {
            m_niSubState = 5;
        }
        break;
    case 5:
        SetupSelect();
        m_movies[kList].In();
        m_movies[kList].SetDrawEnable(true);
        m_movies[kTitle].In();
        m_movies[kTitle].SetDrawEnable(true);
        m_timer.Start(5 * m_niPartNum + 5);
        if (MenuLayoutCover* cover = Cover()) {
            cover->SetTimeCountdown(m_timer.GetCount());
            cover->In();
        }
        m_niCounter = kAnnounceFrames;
        ChangeStep(&MenuLayoutTargetDressUpSingle::ModeSelect);
        break;
    default:
        break;
    }
}

void MenuLayoutTargetDressUpSingle::ModeSelect() {
    SetCarPictures();
    AddMenuLayoutText("sub_txt00", Message(m_settings.chooseMessage));
    const std::uint32_t keys = m_pInput ? m_pInput->GetCursorRepeat() : 0;
    CarDispManager* display = CarDispManager::GetInstance();
    FlashCommonInOut& title = m_movies[kTitle];
    FlashCommonInOut& list = m_movies[kList];
    const auto refresh = [&] {
        SetListColors();
        UpdatePreview();
        SetSetPartsWindow();
    };
    switch (m_niSubState) {
    case 0:
        SetStartCam();
        refresh();
        if (list.IsInEnd()) {
            m_niSubState = 1;
            m_niCounter = kAnnounceFrames;
            SetInt(kList, "init_flag", 1);
        }
        break;
    case 1: {
        SetStartCam();
        int step = 0;
        bool colourKey = false;
        const bool decided = m_timer.IsTimeUp() || (keys & kKeyDecide) != 0;
        if (!decided && (keys & kKeyLeft) != 0) {
            step = -1;
        } else if (!decided && (keys & kKeyRight) != 0) {
            step = 1;
        } else if (!decided) {
            colourKey = (keys & kKeyView) != 0;
        }
        if (decided) {
            title.PlaySE(kToneDecide);
        }
        LedManager::SetViewLampBlink(!decided && m_niColorNum > 1);
        if (colourKey && m_niColorNum > 1) {
            title.PlaySE(kToneMove);
        }
        const int oldChip = GetInt(kList, "chip_select00");
        SetInt(kList, "sel_select00_next", step);
        int chip = oldChip + (colourKey ? 1 : 0);
        if (chip >= m_niColorNum) {
            chip = 0;
        }
        SetInt(kList, "chip_select00", GetInt(kList, "get_cur_pos") == m_niSelPos ? chip : 0);
        if (m_settings.logsChips) {
            Sys::Printf(Sys::kLogInfoT, " ============scl2 %d scl %d  m_SelPos %d v.ivalue %d \n", chip, step,
                        m_niSelPos, oldChip);
        }
        m_niSelection = m_niSelPos <= 1 ? kChoiceNone : m_niSelPos == 2 ? kChoiceNoWing : m_niSelPos - 2;
        refresh();
        if (decided) {
            m_niSubState = 2;
            title.Out();
            list.Out();
            if (MenuLayoutCover* cover = Cover()) {
                cover->Out();
            }
            m_DressChosen = m_DressCur;
            if (display != nullptr) {
                display->GetMenuCarDressUp(kDressedMenuCar, m_DressChosen);
            }
            LedManager::SetViewLampBlink(false);
        }
        break;
    }
    case 2:
        SetStartCam();
        if (title.IsOutEnd()) {
            m_movies[kWhiteOut].In();
            m_movies[kWhiteOut].SetDrawEnable(true);
            SetInt(kCar1, "bg_select00", m_bChanged ? 1 : 0);
            m_niSubState = 3;
        }
        break;
    case 3:
        SetStartCam();
        if (m_movies[kWhiteOut].IsInEnd()) {
            if (display != nullptr) {
                display->SetMenuCarDressUp(kDressedMenuCar, &m_DressCur);
            }
            m_movies[kCar0].ResetInOut();
            m_movies[kCar0].SetDrawEnable(false);
            m_movies[kWhiteOut].Out();
            m_movies[kCar1].In();
            m_movies[kCar1].SetDrawEnable(true);
            m_fitting.Restart();
            MoveCam();
            m_niSubState = 4;
            m_niCounter = kFittingFrames;
        }
        break;
    case 4:
        --m_niCounter;
        MoveCam();
        if (GetInt(kCar1, "get_scene_flag_flash_out") == 1) {
            title.PlaySE(kToneFlash);
            if (display != nullptr) {
                display->SetMenuCarDressUp(kDressedMenuCar, &m_DressChosen);
            }
            m_niSubState = 7;
        }
        break;
    case 7: {
        MoveCam();
        --m_niCounter;
        ShowChosenName();
        int next = 1;
        if (m_bChanged) {
            m_movies[kSetParts].In();
            m_movies[kSetParts].SetDrawEnable(true);
            title.PlaySE(kToneComplete);
            next = 0;
        }
        m_movies[kHeader].In();
        m_movies[kHeader].SetDrawEnable(true);
        AddMenuLayoutText("sub_txt00", Message(kMsgDressed));
        ChangeStep(&MenuLayoutTargetDressUpSingle::ModeSetParts, next);
        return;
    }
    default:
        break;
    }
    if (list.IsCreated()) {
        const int position = list.GetInt("get_cur_pos");
        if ((m_niSubState == 1 || m_niSubState == 2) && position != m_niSelPos) {
            title.PlaySE(kToneMove);
            Mode::MenuDriveUtil::GetInstance().ClickHandle();
        }
        m_niSelPos = position;
    }
}

void MenuLayoutTargetDressUpSingle::ModeSetParts() {
    SetCarPictures();
    AddMenuLayoutText("sub_txt00", Message(kMsgDressed));
    MoveCam();
    const std::uint32_t keys = m_pInput ? m_pInput->GetCursorTrigger() : 0;
    FlashCommonInOut& setParts = m_movies[kSetParts];
    FlashCommonInOut& whiteOut = m_movies[kWhiteOut];
    switch (m_niSubState) {
    case 0:
        --m_niCounter;
        if (setParts.IsInEnd()) {
            m_niSubState = 1;
        }
        break;
    case 1:
        --m_niCounter;
        if ((m_niCounter <= kResultDecideFrom && (keys & kKeyDecide) != 0) || m_niCounter <= 0) {
            m_niSubState = 2;
            setParts.Out();
            m_movies[kHeader].Out();
        }
        break;
    case 2:
        if (setParts.IsOutEnd()) {
            whiteOut.In();
            whiteOut.SetDrawEnable(true);
            m_movies[kCar0].In();
            m_movies[kCar0].SetDrawEnable(false);
            m_niSubState = 3;
        }
        break;
    case 3:
        if (whiteOut.IsInEnd() && GetInt(kCar1, "get_scene_flag_motion_end") == 1) {
            m_movies[kCar1].Out();
            m_movies[kCar0].ResetInOut();
            m_movies[kCar0].SetDrawEnable(true);
            m_niSubState = 4;
        }
        break;
    case 4:
        if (m_movies[kCar1].IsOutEnd()) {
            whiteOut.Out();
            m_niSubState = 5;
        }
        break;
    case 5:
        if (whiteOut.IsOutEnd()) {
            whiteOut.SetDrawEnable(false);
            SetEndCam();
            m_niSubState = 6;
        }
        break;
    case 6:
        --m_niRemaining;
        ++m_niLastRow;
        Commit();
        m_bEnd = true;
        Finish();
        break;
    default:
        break;
    }
}

void MenuLayoutTargetDressUpSingle::Finish() {
    ChangeStep(&MenuLayoutTargetDressUpSingle::ModeEnd);
}

void MenuLayoutTargetDressUpSingle::ModeEnd() {
    SetEndCam();
}
