/*
 * Walks the player through the parts that a battle added: each is announced, chosen from its list
 * with a live preview on the menu car, and followed by a result window. Create turns the record's
 * counts into a range of tuning rows and makes the list movies that these rows need. OnUpdate then
 * runs the step in m_pStep: ModeInit, then ModeGetParts, ModeSelect and ModeSetParts for one part
 * after another, and ModeEnd last. m_LastRow holds the last finished row and m_Remaining the parts
 * left. The steps derive the part number, list, selection and change flag from the current row and
 * the cursor.
 */
#include "APP/Layout/DressUp/MenuLayoutTargetDressUp.h"

#include <algorithm>

#include "APP/Device/Input/GameInput.h"
#include "APP/Device/Lamp/LedManager.h"
#include "APP/Game/Car/Display/CarDispManager.h"
#include "APP/Game/Menu/MenuManager.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/PlayState/Records/RaceCarInfo.h"
#include "APP/Game/Scene/Texture/TextureRender.h"
#include "APP/Layout/Base/MenuLayoutText.h"
#include "APP/Layout/DressUp/DressUpRules.h"
#include "APP/Layout/Hud/Screens/Records/TargetRecordRules.h"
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

/// Lists 9 and 10 have no movie.
constexpr const char* kListNames[MenuLayoutTargetDressUp::kListSlots] = {
    "MENU_D/B073/B073_02_01_DRESSUP_SEL00",
    "MENU_D/B073/B073_02_02_DRESSUP_SEL00",
    "MENU_D/B073/B073_02_03_DRESSUP_SEL00",
    "MENU_D/B073/B073_02_04_DRESSUP_SEL00",
    "MENU_D/B073/B073_02_05_DRESSUP_SEL00",
    "MENU_D/B073/B073_02_06_DRESSUP_SEL00",
    "MENU_D/B073/B073_02_07_01_DRESSUP_SEL00",
    "MENU_D/B073/B073_02_07_02_DRESSUP_SEL00",
    "MENU_D/B073/B073_02_08_DRESSUP_SEL00",
    nullptr,
    nullptr,
};
constexpr int kAeroList = 1;  ///< Always created: it shows the six aero previews.
constexpr const char* kAeroPictures[MenuLayoutTargetDressUp::kAeroWorks] = {
    "cmn_car_dummy10_00.tga", "cmn_car_dummy10_01.tga", "cmn_car_dummy10_02.tga",
    "cmn_car_dummy10_03.tga", "cmn_car_dummy10_04.tga", "cmn_car_dummy10_05.tga",
};
constexpr int kStickerList = 5;  ///< Also takes the works variables.

// Tones, played on the title movie.
constexpr int kToneMove = 15;
constexpr int kToneDecide = 47;

// Messages.
constexpr int kMsgChoose = 29000;
constexpr int kMsgDressed = 29016;
constexpr int kMsgNone = 29049;
constexpr int kMsgStickerFormat = 80661;

// Cover.
constexpr int kGetPartsTitle = 41;

constexpr int kAnnounceFrames = 300;
constexpr int kAnnounceWaitFrames = 600;
constexpr int kNextPartTimer = 10;
constexpr int kEndViewFrame = 20;
constexpr float kAeroRenderWidth = 768.0f;
constexpr float kAeroRenderHeight = 432.0f;
constexpr int kAeroFrame = 35;
// Equals the icon code of the first sticker group. The get-parts movie receives it for the later
// groups too, and the running number then tells the stickers apart.
constexpr int kCodeSticker = 9;
constexpr int kResultVariant = 1;  ///< The sticker names of the result window and the announcement.

/// The list movie of each kind group that the screen needs: kind 0; 1 to 4; 5; 6; 7; 8; 9 to 12; 14 and 15.
int ListOfKind(int kind) {
    return GetKindInfo(kind).listSlot;
}

std::string StickerText(const char* name) {
    return common::FormatMessageText(Message(kMsgStickerFormat), {name != nullptr ? name : ""});
}

const char* NameOrEmpty(const char* name) {
    return name != nullptr ? name : "";
}

}  // namespace

// The aero helpers exist from here on, which is why SetupAeroWorks and the destructor use them
// without a null test. Slots without a name stay in the array, so a slot number can index it
// directly.
MenuLayoutTargetDressUp::MenuLayoutTargetDressUp() {
    for (int slot = 0; slot < kListSlots; ++slot) {
        if (kListNames[slot] != nullptr) {
            m_lists[slot].SetNames(kListNames[slot]);
        }
    }
    AddMoviesInFrameOrder(m_lists);
    for (auto& work : m_aeroWorks) {
        work = std::make_unique<Mode::MenuCarUtilEx>();
    }
}

// The movies get one more Update after Remove, and the helpers' cars go last because the aero list
// and the get-parts movie take their pictures from those helpers.
MenuLayoutTargetDressUp::~MenuLayoutTargetDressUp() {
    Remove();
    ForEachMovie([](MenuLayoutStartSelFlashBase& movie) { movie.Update(); });
    for (auto& work : m_aeroWorks) {
        work->RemoveCars();
    }
}

// The current part is the row after the last finished one. Past the end of the table GetRow
// answers row 0, so the result can be read even after the last part.
DressUpPartsInfo MenuLayoutTargetDressUp::CurrentPart() const {
    return GetRow(m_LastRow + 1);
}

// The sub-state goes back to 0, so a caller that wants to enter a step further in must set the
// sub-state after this call.
void MenuLayoutTargetDressUp::ChangeStep(Step step) {
    m_pStep = step;
    m_niSubState = 0;
}

void MenuLayoutTargetDressUp::Create(const MenuCommonParts* parts) {
    BeginCreate(parts);

    // A battle gives rows of the tuning table only; whatever lies outside it is not shown.
    const Mode::TargetRecord& record = Mode::GameInfo::GetInstance().GetUserData().target;
    // With 12 parts owned and 3 of them new, first is 10, last is 12, m_LastRow becomes 9 and 3
    // remain. With 107 owned and 3 new, both ends are 105 and one part remains. With none new,
    // first lies above last and the count is held at 0, which ModeInit takes as the end.
    const int first = std::max<int>(record.mOwnedDressupParts - record.mAddDressupParts + 1, kFirstRow);
    const int last = std::min(record.mOwnedDressupParts, kLastRow);
    m_LastRow = first - 1;
    m_Remaining = std::max(last - first + 1, 0);
    Sys::Printf(Sys::kLogInfoT, "===================================== \n");
    Sys::Printf(Sys::kLogInfoT, "MenuLayoutTargetDressUp:: DressUpLV      [%d] \n",
                Mode::GameInfo::GetInstance().GetUserData().DressUpLv);
    Sys::Printf(Sys::kLogInfoT, "MenuLayoutTargetDressUp:: DressUpLV_ADD  [%d] \n", record.mAddDressupParts);
    Sys::Printf(Sys::kLogInfoT, "===================================== \n");

    // The movies' text fields find their texts by these names when they are made.
    for (const char* name : {"parts_name00", "sticker_name00", "sub_txt00"}) {
        AddMenuLayoutText(name, "");
    }
    m_listCreated = {};
    m_listCreated[kAeroList] = true;
    for (int row = first; row <= last; ++row) {
        const int slot = ListOfKind(GetRow(row).type);
        if (slot < kListSlots && kListNames[slot] != nullptr) {
            m_listCreated[slot] = true;
        }
        // One neon part brings in the lists of both neon kinds, whichever of the two was gained.
        if (IsNeonKind(GetRow(row).type)) {
            m_listCreated[ListOfKind(kDressUpNeon1)] = true;
            m_listCreated[ListOfKind(kDressUpNeon2)] = true;
        }
    }
    for (auto& movie : m_movies) {
        CreateMovie(movie);
    }
    for (int slot = 0; slot < kListSlots; ++slot) {
        if (m_listCreated[slot]) {
            CreateMovie(m_lists[slot]);
        }
    }
    TakeRaceCar();

    Sys::Printf(Sys::kLogInfoT, "======visual_model %d============ \n", GetVisualModel());
    m_camera.Load(GetDressUpCameraFiles(GetVisualModel()));
}

bool MenuLayoutTargetDressUp::IsLoading() {
    if (!m_bCreated) {
        // Before Create this answers false, so false alone does not mean that the movies are
        // there; ModeInit also waits for m_bStart.
        return false;
    }
    bool loading = !ArePartMoviesCreated();
    for (int slot = 0; slot < kListSlots; ++slot) {
        loading = (m_listCreated[slot] && !m_lists[slot].IsCreated()) || loading;
    }
    // The flights are parsed in the first call that finds them all read.
    return m_camera.IsLoading() || loading;
}

void MenuLayoutTargetDressUp::OnUpdate() {
    UpdateTimer();
    (this->*m_pStep)();
}

void MenuLayoutTargetDressUp::DrawList() {
    if (m_pList != nullptr && IsSelecting()) {
        m_pList->Draw();
    }
}

// ---- The rules of the current kind -----------------------------------------------------------------------------

const char* MenuLayoutTargetDressUp::GetPartName(int row, int variant) const {
    // The variant matters for stickers only. Plates and the empty kind give an empty string, so
    // callers can pass the result on without a null test.
    const DressUpPartsInfo part = GetRow(row);
    if (part.type == kDressUpNone || IsPlateKind(part.type)) {
        return "";
    }
    const char* name = IsStickerKind(part.type)
                           ? getDressUpItemName(part.type, part.item, GetVisualModel(), variant != 0)
                           : getDressUpItemName(part.type, part.item);
    return NameOrEmpty(name);
}

void MenuLayoutTargetDressUp::SetItemsMax() {
    m_ItemsMax = GetKindInfo(CurrentKind()).itemsMax;
}

void MenuLayoutTargetDressUp::SetPartsIcon() {
    m_IconCode = GetKindInfo(CurrentKind()).iconCode;
}

// Needs m_IconCode, so SetPartsIcon has to run first after a change of row. m_PartNum counts from
// 1 and the movie from 0: item 3 of sticker group 11 is list number 19 and goes out as code 9 with
// number 18.
void MenuLayoutTargetDressUp::SetGetPartsVariables() {
    const DressUpPartsInfo part = CurrentPart();
    m_PartNum = GetListNumber(part.type, part.item);
    const bool laterSticker = part.type >= kDressUpSticker2 && part.type <= kDressUpSticker4;
    SetInt(&m_movies[kGetParts], "parts_select00", laterSticker ? kCodeSticker : m_IconCode);
    SetInt(&m_movies[kGetParts], "parts_select01", m_PartNum - 1);
}

void MenuLayoutTargetDressUp::SetCover(int headerType, int subInfo, int footerKeys, int title) {
    MenuLayoutCover* cover = Cover();
    if (cover == nullptr) {
        return;
    }
    if (!cover->IsHeaderLock()) {
        cover->SetHeaderType(headerType);
    }
    cover->SetSubInfo(subInfo, subInfo);
    cover->SetFooterKey(footerKeys, 0);
    cover->SetTitle(title);
}

// Points m_pList at the current kind's list and puts the cursor on the gained part. It reads
// m_PartNum and m_ItemsMax, so SetGetPartsVariables and SetItemsMax must have run for this row.
// The header lock is released first, since SetCover leaves a locked header as it is.
void MenuLayoutTargetDressUp::SetupSelect() {
    const KindInfo& kind = GetKindInfo(CurrentKind());
    m_pList = kind.listSlot < kListSlots ? &m_lists[kind.listSlot] : nullptr;
    if (MenuLayoutCover* cover = Cover()) {
        cover->SetHeaderLock(false);
    }
    SetCover(kind.headerType, kind.subInfo, kind.footerKeys, kind.title);
    // Stays 0 while the list comes in; ModeSelect sets it to 1 once the list has arrived.
    SetInt(m_pList, "init_flag", 0);
    SetInt(m_pList, "chip_select00", 0);
    SetInt(m_pList, "get_cur_pos", m_PartNum);
    m_SelPos = m_PartNum;
    // This is already a choice and not a list position. From the Choose step on, the value is
    // worked out from m_SelPos instead.
    m_niSelection = m_PartNum;
    SetListColors();
    m_niCounter = kAnnounceFrames;
}

// Writes the plain values first and then replaces them for wheels and stickers. The colour count
// follows m_niSelection, so the selection has to be up to date before this runs; ModeSelect wraps
// the colour key and blinks the lamp by that count.
void MenuLayoutTargetDressUp::SetListColors() {
    const DressUpPartsInfo part = CurrentPart();
    SetInt(m_pList, "color_select00", 0);
    SetInt(m_pList, "current_parts_num", part.item);
    SetInt(m_pList, "items_max", m_ItemsMax);
    m_ColorNum = dressup::GetColorCount(part.type, m_niSelection);
    if (IsWheelKind(part.type)) {
        constexpr int kWheelMakers[] = {1, 3, 2, 0};
        SetInt(m_pList, "color_select00", m_ColorNum);
        SetInt(m_pList, "maker_select00", kWheelMakers[part.type - kDressUpWheel1]);
    } else if (IsStickerKind(part.type)) {
        SetInt(m_pList, "color_select00", m_ColorNum);
        // The sticker list runs through all four groups, so the item within the group and the
        // length from the kind table are replaced by the running number and the full length.
        SetInt(m_pList, "current_parts_num", GetListNumber(part.type, part.item));
        SetInt(m_pList, "items_max", kStickerListLength);
    }
}

// Uses the list offset left by the last preview. ListIn already runs a preview in each of its
// frames, so the offset is set before Choose first comes here.
void MenuLayoutTargetDressUp::CursorToSelection() {
    m_niSelection = dressup::CursorToSelection(m_SelPos, m_niListOffset);
}

// Does nothing unless m_pList is the wing list, so BeginPreview has to set the pointer first. The
// question is put to the race car's own model and aero, not to the previewed menu car. The offset
// is then taken from the value read back from the movie.
void MenuLayoutTargetDressUp::CheckWingStatus() {
    if (m_pList != &m_lists[ListOfKind(kDressUpWing)]) {
        return;
    }
    const Mode::GameInfo& game = Mode::GameInfo::GetInstance();
    const k529::protobuf::Car car = game.GetRaceCarInfo(0).car;
    SetInt(m_pList, "wing_status_select00", 0);
    if (CanRemoveWing(static_cast<int>(car.visual_model()), static_cast<int>(car.aero()))) {
        SetInt(m_pList, "wing_status_select00", 1);
    }
    m_niListOffset = GetInt(m_pList, "wing_status_select00") != 0 ? kWingListOffset : kListOffset;
}

// Kinds without a branch of their own, the special sticker among them, end in PreviewPlate, which
// resets the shared state and leaves the car as it is.
void MenuLayoutTargetDressUp::UpdatePreview() {
    const int kind = CurrentKind();
    if (kind == kDressUpAero) {
        PreviewAero();
    } else if (IsWheelKind(kind)) {
        PreviewWheel();
    } else if (kind == kDressUpBonnet) {
        PreviewBonnet();
    } else if (kind == kDressUpWing) {
        PreviewWing();
    } else if (kind == kDressUpMirror) {
        PreviewMirror();
    } else if (kind == kDressUpTrunk) {
        PreviewTrunk();
    } else if (IsStickerKind(kind)) {
        PreviewSticker();
    } else if (IsNeonKind(kind)) {
        PreviewNeon();
    } else {
        PreviewPlate();
    }
}

// Undoes what single kinds leave behind: the wheel preview sets the maker on the title movie, and
// the wing preview can raise the list offset. A preview that skipped this call would work with the
// values of the one before.
void MenuLayoutTargetDressUp::BeginPreview() {
    SetInt(&m_movies[kTitle], "maker_select00", 0);
    const int slot = GetKindInfo(CurrentKind()).listSlot;
    m_pList = slot < kListSlots ? &m_lists[slot] : nullptr;
    m_niListOffset = kListOffset;
}

// Starts from the menu car's present record so that the fields of other kinds survive, and falls
// back to m_DressCur without a display manager. ApplyPreview then changes this kind's fields, and
// the record goes back to the car, where SetSetPartsWindow reads it.
void MenuLayoutTargetDressUp::ShowPreview(const char* name) {
    AddMenuLayoutText("parts_name00", NameOrEmpty(name));
    CarDispManager* display = CarDispManager::GetInstance();
    DressUpRecord car = m_DressCur;
    if (display != nullptr) {
        display->GetMenuCarDressUp(kDressedMenuCar, car);
    }
    ApplyPreview(car, m_DressCur, CurrentKind(), m_niSelection, std::max(GetInt(m_pList, "chip_select00"), 0));
    if (display != nullptr) {
        display->SetMenuCarDressUp(kDressedMenuCar, &car);
    }
}

void MenuLayoutTargetDressUp::PreviewPart(int current) {
    // A part of number 0 is named as the stock one.
    BeginPreview();
    const int value = m_niSelection == kChoiceKeep ? current : m_niSelection;
    ShowPreview(getDressUpItemName(CurrentKind(), value));
}

void MenuLayoutTargetDressUp::PreviewAero() {
    PreviewPart(m_DressCur.aero);
}

void MenuLayoutTargetDressUp::PreviewBonnet() {
    PreviewPart(m_DressCur.bonnet);
}

void MenuLayoutTargetDressUp::PreviewMirror() {
    PreviewPart(m_DressCur.mirror);
}

void MenuLayoutTargetDressUp::PreviewTrunk() {
    PreviewPart(m_DressCur.trunk);
}

void MenuLayoutTargetDressUp::PreviewWheel() {
    BeginPreview();
    // Each value is one more than the list's maker code for the same group in SetListColors,
    // because 0 on the title movie stands for no maker.
    constexpr int kWheelMakers[] = {2, 4, 3, 1};
    const bool keep = m_niSelection == kChoiceKeep;
    const int group = keep ? m_DressCur.wheelGroup : CurrentKind();
    const int number = keep ? m_DressCur.wheelItem : m_niSelection;
    FlashCommonInOut* title = &m_movies[kTitle];
    SetInt(title, "maker_select00", IsWheelKind(group) ? kWheelMakers[group - kDressUpWheel1] : 0);
    SetInt(title, "logo_select00", number);
    const DressUpWheelInfo* wheel = getDressUpWheelInfo(group, number);
    // A missing entry or wheel 0 counts as the standard wheel: the maker is cleared again and the
    // name comes from item 0 of the first group. The record is still previewed with the real
    // selection.
    if (wheel == nullptr || wheel->wheel == 0) {
        SetInt(title, "maker_select00", 0);
        ShowPreview(getDressUpWheelTypeName(kDressUpWheel1, 0));
        return;
    }
    const char* name = getDressUpWheelTypeName(group, number);
    // The wheel's type name comes first; the item name stands in when that is null or empty.
    ShowPreview(name != nullptr && *name != '\0' ? name : getDressUpItemName(group, number));
}

// BeginPreview must come before CheckWingStatus, because it sets the list pointer that the check
// compares and resets the offset that the check may raise.
void MenuLayoutTargetDressUp::PreviewWing() {
    BeginPreview();
    CheckWingStatus();
    const int value = m_niSelection == kChoiceKeep ? m_DressCur.wing : m_niSelection;
    if (m_niSelection == kChoiceNoWing) {
        ShowPreview(Message(kMsgNone));
    } else if (!CanRemoveWing(GetVisualModel(),
                              static_cast<int>(Mode::GameInfo::GetInstance().GetRaceCarInfo(0).car.aero()))) {
        Sys::Printf(Sys::kLogInfoT, "NoWing\n");
        // On a car that cannot lose its wing, 0 and below read as none. On one that can, the
        // branches below give 0 the name of the standard wing and leave "none" to the two no-wing
        // marks.
        ShowPreview(value <= 0 ? Message(kMsgNone) : getDressUpItemName(kDressUpWing, value));
    } else if (value == -1 || value == kWingRemoved) {
        ShowPreview(Message(kMsgNone));
    } else {
        ShowPreview(getDressUpItemName(kDressUpWing, value));
    }
}

void MenuLayoutTargetDressUp::PreviewSticker() {
    BeginPreview();
    const Sticker sticker = m_niSelection == kChoiceKeep ? Sticker{m_DressCur.stickerGroup, m_DressCur.stickerItem}
                                                         : SplitStickerNumber(m_niSelection);
    // SplitStickerNumber cannot return the special group, so this case arises only when the player
    // keeps a special sticker that is already fitted.
    ShowPreview(sticker.group == kDressUpSpecialSticker
                    ? getDressUpMessage(sticker.number)
                    : getDressUpItemName(sticker.group, sticker.number, GetVisualModel()));
}

void MenuLayoutTargetDressUp::PreviewNeon() {
    BeginPreview();
    const bool keep = m_niSelection == kChoiceKeep;
    ShowPreview(
        getDressUpItemName(keep ? m_DressCur.neonGroup : CurrentKind(), keep ? m_DressCur.neonItem : m_niSelection));
}

void MenuLayoutTargetDressUp::PreviewPlate() {
    BeginPreview();  // The frames are the number-plate frame screen's.
}

// Reads the menu car's record back and compares it with m_DressCur, so the preview of the same
// frame has to be applied first. Fills in both the window's numbers and the sticker name beside
// them.
void MenuLayoutTargetDressUp::SetSetPartsWindow() {
    const int kind = CurrentKind();
    DressUpRecord car = m_DressCur;
    if (CarDispManager* display = CarDispManager::GetInstance()) {
        display->GetMenuCarDressUp(kDressedMenuCar, car);
    }
    const ResultWindow window = GetResultWindow(kind, m_niSelection, m_niListOffset, m_DressCur, car, m_PartNum);
    // Stored before the movie is tested, because MoveCam picks its camera by this flag whether or
    // not the movie exists.
    m_Changed = window.changed;
    FlashCommonInOut* movie = &m_movies[kSetParts];
    if (!movie->IsCreated()) {
        return;
    }
    int code = m_IconCode;
    // A part number of 0 in the previewed record arrives here as -1; the movie gets 0 instead.
    int shown = std::max(window.shown, 0);
    const int carId = GetVisualModel();
    const auto currentSticker = [&] {
        return StickerText(getDressUpItemName(m_DressCur.stickerGroup, m_DressCur.stickerItem, carId, true));
    };
    // Comparing an icon code with kind constants works because the kind table gives the four
    // sticker groups the codes 9 to 12, the same as their kinds. The neon test further down relies
    // on the same match for 14 and 15.
    const bool isStickerCode = code >= kDressUpSticker1 && code <= kDressUpSticker4;
    // While a part is being announced, SetGetPartsStickerName fills the same text field, so it is
    // left alone here.
    if (!IsGettingParts()) {
        if (window.text != 2) {
            int row = 0;
            if (shown == m_PartNum && isStickerCode) {
                const Sticker sticker = SplitStickerNumber(shown);
                row = getDressUpTuning(sticker.group, sticker.number);
                code = kCodeSticker;
            } else if (shown != m_PartNum && isStickerCode) {
                row = getDressUpTuning(car.stickerGroup, shown + 1);
                code = kCodeSticker;
            }
            // A trace of each frame's result window, not an error.
            Sys::Printf(Sys::kLogInfo, "=============eqPart %d id   %d \n", shown, row);
            const char* name = GetPartName(row, kResultVariant);
            AddMenuLayoutText("sticker_name00", code == kCodeSticker ? StickerText(name) : name);
            if (window.removal) {
                AddMenuLayoutText("sticker_name00", currentSticker());
            }
        } else {
            AddMenuLayoutText("sticker_name00", currentSticker());
            if (isStickerCode) {
                code = kCodeSticker;
            }
        }
    }
    // The window then names the neon that comes off, not the one under the cursor, and that may
    // belong to the other group: a fitted item 4 of kind 15 goes out as code 15, number 3.
    if (IsNeonKind(code) && window.text == 2) {
        code = m_DressCur.neonGroup;
        shown = m_DressCur.neonItem - 1;
    }
    SetInt(movie, "parts_select00", code);
    SetInt(movie, "parts_select01", window.removal ? kRemovedNumber : shown);
    SetInt(movie, "window_txt_select00", window.text);
}

void MenuLayoutTargetDressUp::SetWorksSelect() {
    const int carId = GetVisualModel();
    for (FlashCommonInOut* movie : {&m_movies[kGetParts], &m_lists[kStickerList]}) {
        SetInt(movie, "works_select00", GetWorksCode(carId));
        SetInt(movie, "ruf_select00", GetRufFlag(carId));
        SetInt(movie, "stripe_select00", GetStripeKind(carId));
    }
}

// Brings everything that hangs on the selection up to date, in this order: SetGetPartsVariables
// refreshes m_PartNum, the preview changes the menu car, and the result window compares that
// changed car. Moving the window before the preview would show the choice of the frame before.
void MenuLayoutTargetDressUp::RefreshList() {
    SetListColors();
    SetGetPartsVariables();
    UpdatePreview();
    SetSetPartsWindow();
}

void MenuLayoutTargetDressUp::SetGetPartsStickerName() {
    if (IsStickerKind(CurrentKind())) {
        AddMenuLayoutText("sticker_name00", StickerText(GetPartName(GetCurrentRow(), kResultVariant)));
    } else {
        AddMenuLayoutText("sticker_name00", "");
    }
}

// ---- Cars and cameras ------------------------------------------------------------------------------------------

void MenuLayoutTargetDressUp::SetupAeroWorks() {
    // Builds one copy of the race car for each aero part, with wing 0 as ApplyPreview does for a
    // new aero. Their menu cars follow directly after the dressed one, so those numbers must stay
    // free for them; helper index 0 holds aero 1.
    const k529::protobuf::Car raceCar = Mode::GameInfo::GetInstance().GetRaceCarInfo(0).car;
    const bool van = IsVan(GetVisualModel());
    for (int aero = 1; aero <= kAeroWorks; ++aero) {
        Mode::MenuCarUtilEx& work = *m_aeroWorks[aero - 1];
        work.SetHeightCorrection(1);
        work.SetMotionFrame(kAeroFrame);
        work.SetMotion(van ? "Flash/MOTION/ca_hiace_aeromirrorneon.MED" : "Flash/MOTION/ca_aeromirrorneon.MED", 0);
        work.SetRenderSize(kAeroRenderWidth, kAeroRenderHeight);
        k529::protobuf::Car car = raceCar;
        car.set_aero(aero);
        car.set_wing(0);
        CarDispManager::MenuCarCreateParam param;
        param.setParamProCarIfAny(&car, false);
        work.SetCar(0, aero + kDressedMenuCar, &param);
        work.SetRenderIndex(aero);
    }
    m_bAeroWorksSet = true;
}

void MenuLayoutTargetDressUp::UpdateAeroWorks() {
    if (!m_bAeroWorksSet) {
        return;
    }
    for (auto& work : m_aeroWorks) {
        work->Update();
    }
}

// Called in each frame of the get-parts, select and set-parts steps. A helper whose texture is not
// there yet is passed over, and its picture is set in a later frame.
void MenuLayoutTargetDressUp::SetAeroPictures() {
    const auto texture = [](const Mode::MenuCarUtilEx* work) -> const TextureRender* {
        const int id = work != nullptr ? work->GetTextureRenderID() : -1;
        return id != -1 && Game::MenuManager::Exists() ? Game::MenuManager::GetTextureRender(id) : nullptr;
    };
    FlashCommonInOut& aeroList = m_lists[kAeroList];
    for (int index = 0; index < kAeroWorks; ++index) {
        if (const TextureRender* render = texture(m_aeroWorks[index].get()); render && aeroList.IsCreated()) {
            aeroList.SetImage(kAeroPictures[index], render->GetTexture());
        }
    }
    const DressUpPartsInfo part = CurrentPart();
    // Shows the gained aero part itself, so item 3 takes helper 2. Other kinds fall back to the
    // first helper, which keeps the index within the array.
    const int aeroWork = part.type == kDressUpAero && part.item >= 1 && part.item <= kAeroWorks ? part.item - 1 : 0;
    if (const TextureRender* render = texture(m_aeroWorks[aeroWork].get()); render && m_movies[kGetParts].IsCreated()) {
        m_movies[kGetParts].SetImage("cmn_car_dummy09.tga", render->GetTexture());
    }
    SetCarPictures();
}

void MenuLayoutTargetDressUp::SetStartCam() {
    m_niCamSlot = GetKindInfo(CurrentKind()).startCamera;
    m_camera.Apply(m_niCamSlot, 0, GetRender(), GetVisualModel());
}

void MenuLayoutTargetDressUp::MoveCam() {
    // The slot has to be chosen before the step, because the frame count handed to Step belongs to
    // that slot. An unchanged car uses a flight of its own.
    m_fitting.slot = m_Changed ? GetKindInfo(CurrentKind()).fittingCamera : kUnchangedFittingCamera;
    m_fitting.Step(m_camera.GetFrameCount(m_fitting.slot));
    m_camera.Apply(m_fitting.slot, m_fitting.frame, GetRender(), GetVisualModel());
}

void MenuLayoutTargetDressUp::SetEndCam() {
    Sys::Printf(Sys::kLogInfoT, "MenuLayoutTargetDressUp::SetEndCam  1  %d \n", std::min(m_LastRow + 2, kLastRow));
    m_camera.Apply(kEndViewCamera, kEndViewFrame, GetRender(), GetVisualModel());
}

// ---- Steps -----------------------------------------------------------------------------------------------------

void MenuLayoutTargetDressUp::EnterGetParts() {
    SetItemsMax();
    SetPartsIcon();
    DressUpPartScreen::EnterGetParts(GetCurrentRow() == GetTargetDressupPartMax(), kGetPartsTitle);
}

void MenuLayoutTargetDressUp::ModeInit() {
    if (IsLoading() || !m_bStart) {
        return;
    }
    CarDispManager* display = CarDispManager::GetInstance();
    // Tested only after loading is over and the screen has started, so even an empty visit ends
    // through the normal path.
    if (m_Remaining <= 0) {
        SetEnd(true);  // Nothing that the table holds was added.
        ChangeStep(&MenuLayoutTargetDressUp::ModeEnd);
        return;
    }
    if (SubStep<InitStep>() == InitStep::Prepare) {
        // Nothing is prepared while the display manager is still loading. The calls below depend
        // on their order: the icon and length come before the part number, and SetupSelect places
        // the cursor by that number.
        if (display != nullptr && display->IsLoading()) {
            return;
        }
        SetItemsMax();
        SetPartsIcon();
        SetGetPartsVariables();
        SetupSelect();
        SetSetPartsWindow();
        SetStartCam();
        SetWorksSelect();
        PrepareFirstPart();
        SetupAeroWorks();
        FitGainedPart(m_DressPreview, CurrentKind(), CurrentPart().item);
    }
    UpdateAeroWorks();
    if (!IsPreviewCarIn()) {
        return;
    }
    // Starts only once the preview car is in, so loading costs the player no time. Item 1 of the
    // second sticker group has list number 9 and gives 50 seconds.
    m_timer.Start(GetListSeconds(CurrentKind(), CurrentPart().item));
    if (MenuLayoutCover* cover = Cover()) {
        cover->Reset();
        cover->SetTimeCountdown(m_timer.GetCount());
    }
    EnterGetParts();
    ChangeStep(&MenuLayoutTargetDressUp::ModeGetParts);
}

void MenuLayoutTargetDressUp::ModeGetParts() {
    SetGetPartsStickerName();
    SetAeroPictures();
    UpdateAeroWorks();
    SetStartCam();
    AddMenuLayoutText("sub_txt00", NameOrEmpty(getDressUpTuningLabel(GetCurrentRow())));
    // The announcement runs until its sub-steps reach BringList. SetupSelect must then come before
    // BringListIn, because it sets the list pointer that is passed on.
    if (SubStep<GetPartsStep>() != GetPartsStep::BringList) {
        StepAnnouncement(m_pInput ? m_pInput->GetCursorTrigger() : 0, true);
        return;
    }
    SetupSelect();
    BringListIn(m_pList, GetListSeconds(CurrentKind(), CurrentPart().item));
    ChangeStep(&MenuLayoutTargetDressUp::ModeSelect);
}

void MenuLayoutTargetDressUp::ModeSelect() {
    SetAeroPictures();
    UpdateAeroWorks();
    AddMenuLayoutText("sub_txt00", Message(kMsgChoose));
    // Reads the repeating input, so that a held key goes on moving through the list; the
    // announcement and the result use the trigger input instead.
    const std::uint32_t keys = m_pInput ? m_pInput->GetCursorRepeat() : 0;
    CarDispManager* display = CarDispManager::GetInstance();
    FlashCommonInOut& title = m_movies[kTitle];
    switch (SubStep<SelectStep>()) {
    case SelectStep::ListIn:
        SetStartCam();
        RefreshList();
        if (m_pList == nullptr || m_pList->IsInEnd()) {
            SetSubStep(SelectStep::Choose);
            // Choose takes a counter of 0 as the decision, so the counter must not be 0 on entry.
            m_niCounter = kAnnounceFrames;
            SetInt(m_pList, "init_flag", 1);
        }
        break;
    case SelectStep::Choose: {
        SetStartCam();
        int step = 0;
        bool colourKey = false;
        // One action is taken per frame, in this order: time up or the accelerator decides, then
        // left, then right, and the view key changes the colour only when none of these applies.
        if (m_timer.IsTimeUp() || (keys & GameInput::kCursorAccel) != 0) {
            m_niCounter = 0;
        } else if ((keys & GameInput::kCursorLeft) != 0) {
            step = -1;
        } else if ((keys & GameInput::kCursorRight) != 0) {
            step = 1;
        } else {
            colourKey = (keys & GameInput::kCursorView) != 0;
        }
        if (m_niCounter == 0) {
            title.PlaySE(kToneDecide);
            LeaveList(m_pList);
            break;
        }
        LedManager::SetViewLampBlink(m_ColorNum > 1);
        if (colourKey && m_ColorNum > 1) {
            title.PlaySE(kToneMove);
        }
        SetInt(m_pList, "sel_select00_next", step);
        int chip = GetInt(m_pList, "chip_select00") + (colourKey ? 1 : 0);
        // The count is the one for the last refreshed selection. With three colours the key goes
        // 0, 1, 2 and back to 0; with a count of 0 or 1 the chip stays at 0.
        if (chip >= m_ColorNum) {
            chip = 0;
        }
        // When the movie's cursor has left the position last followed, another part is under it,
        // and its colour starts again at 0.
        SetInt(m_pList, "chip_select00", GetInt(m_pList, "get_cur_pos") == m_SelPos ? chip : 0);
        CursorToSelection();
        RefreshList();
        if (display != nullptr && display->IsLoading()) {
            return;  // The cursor is followed once the preview's car is in.
        }
        break;
    }
    default:
        if (const std::optional<SetPartsStep> next = StepFitting()) {
            ChangeStep(&MenuLayoutTargetDressUp::ModeSetParts);
            // Must follow ChangeStep, which has just set the sub-state to 0; the other way round
            // the result would start at the wrong sub-step.
            SetSubStep(*next);
            return;
        }
        break;
    }
    FollowCursor(m_pList);
}

void MenuLayoutTargetDressUp::ModeSetParts() {
    SetAeroPictures();
    UpdateAeroWorks();
    AddMenuLayoutText("sub_txt00", Message(kMsgDressed));
    MoveCam();
    if (SubStep<SetPartsStep>() != SetPartsStep::NextPart) {
        StepResult(m_pInput ? m_pInput->GetCursorTrigger() : 0);
        return;
    }
    // Once m_LastRow has moved on, CurrentPart means the next part, and the calls below rely on
    // that. With rows 10 to 12, finishing row 10 leaves m_LastRow at 10 and makes row 11 current.
    --m_Remaining;
    ++m_LastRow;
    Commit();
    if (m_Remaining <= 0) {
        SetEnd(true);
        ChangeStep(&MenuLayoutTargetDressUp::ModeEnd);
        return;
    }
    SetItemsMax();
    SetPartsIcon();
    SetGetPartsVariables();
    SetSetPartsWindow();
    SetStartCam();
    // The next part goes onto the preview record and the menu car before its announcement starts,
    // so the player sees it fitted.
    FitGainedPart(m_DressPreview, CurrentKind(), CurrentPart().item);
    if (CarDispManager* display = CarDispManager::GetInstance()) {
        display->SetMenuCarDressUp(kDressedMenuCar, &m_DressPreview);
    }
    m_niCounter = kAnnounceWaitFrames;
    // This time covers the announcement only; ModeGetParts hands over the list's own seconds when
    // it brings the list in.
    m_timer.Start(kNextPartTimer);
    EnterGetParts();
    ChangeStep(&MenuLayoutTargetDressUp::ModeGetParts);
}

// No step follows this one; the same fixed camera frame is applied again on each update.
void MenuLayoutTargetDressUp::ModeEnd() {
    SetEndCam();
}
