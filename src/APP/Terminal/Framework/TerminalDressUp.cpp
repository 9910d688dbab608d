/*
 * Runs the terminal's dress-up screen: it works out which kinds of part the player has opened,
 * shows them as pages of tabs and fits the pressed part to a preview car. init builds the tab list
 * and part counts from the loaded car, and start shows the first page. After that onEvent takes
 * each button press: UpdateSelTab settles the page and the kind first, then the handler of that
 * kind changes the preview's record. The record lives in the car display, not here, while
 * m_reference keeps the car as it was at init for the restore button. Button states gather in
 * m_states during an event and go to the movie as one text; the movie's own variables remember
 * which buttons were pressed last.
 */
#include "APP/Terminal/Framework/TerminalDressUp.h"

#include <algorithm>

#include "APP/Game/Car/Catalog/CarCatalog.h"
#include "APP/Game/Car/Display/CarDispManager.h"
#include "APP/Game/Menu/MenuManager.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Message/MessageDBManager.h"
#include "APP/System/Protobuf/service.pb.h"
#include "APP/Terminal/Framework/TerminalText.h"
#include "APP/Terminal/Framework/Widgets.h"

namespace tlayout {
namespace {

namespace pb = k529::protobuf;

/// The owned-parts count from which a kind has a tab; kOwnRule for the kinds that the ghost battles open.
constexpr int kOwnRule = 255;
// Indexed by kind. With 7 owned parts, kinds 0 to 5 are open (they need 1, 6, 2, 5, 3 and 4) and
// kind 6, which needs 8, is not. The kOwnRule entries, 13 and 16 to 18, are decided by cases of
// their own in init and are not compared there.
constexpr int kUnlockLevels[TerminalDressUp::kKindCount] = {
    1, 6, 2, 5, 3, 4, 8, 30, 70, 20, 55, 77, 92, kOwnRule, 42, 49, kOwnRule, kOwnRule, kOwnRule};
// Where a kind's count stands in m_GetPartsNumData. Only the wheel kinds 1 to 4 are shuffled, to
// 4, 1, 3 and 2, and those numbers serve as the wheel types as well.
constexpr int kCountIndices[TerminalDressUp::kKindCount] = {0,  4,  1,  3,  2,  5,  6,  7,  8, 9,
                                                            10, 11, 12, 13, 14, 15, 16, 17, 18};

constexpr int kWheelKinds[] = {1, 2, 3, 4};
constexpr int kStickerKind = 9;
constexpr int kSpecialSticker = 13;
constexpr int kNeonKind = 14;
constexpr int kPlateKind = 16;
constexpr int kWingKind = 6;
// Kept apart from wing 0, which has its own button in the list.
constexpr int kAeroOwnWing = -1;  ///< The wing that comes with the aero kit.
constexpr int kListButtons = 6;
constexpr int kWheelButtons = 20;
constexpr int kStickerButtons = 8;
constexpr int kWingButtons = 7;
// Both mean that no list entry is marked. The wheel, sticker and plate handlers write -1, the
// other handlers 99.
constexpr int kNoCursor = 99;
constexpr int kCursorNone = -1;

// The ghost-battle record: the group of each of its 50 entries, and the plate-frame level of each count of clears
// and of complete groups.
constexpr int kProgressEntries = 50;
constexpr int kGroups = 10;
constexpr int kCleared = 2;
constexpr int kMaxClears = 5;
constexpr std::array<int, kProgressEntries> kGroupOfEntry = {0, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 4, 4, 4,
                                                             4, 5, 5, 5, 5, 5, 5, 6, 6, 6, 6, 6, 6, 7, 7, 7, 7,
                                                             7, 8, 8, 8, 8, 9, 9, 9, 9, 9, 9, 9, 9, 3, 3, 3};
// Six rows of ten, one row for each count of clears from 0 to 5, with the complete groups as the
// column. Two clears and four complete groups read entry 24, which is level 7.
constexpr int kPlateLevels[] = {
    0,  1,  1,  2,  2,  2,  3,  3,  3,  3,   //
    3,  3,  4,  4,  4,  5,  5,  5,  6,  6,   //
    6,  6,  6,  7,  7,  8,  8,  9,  9,  9,   //
    9,  10, 10, 10, 11, 11, 11, 11, 12, 12,  //
    12, 12, 13, 13, 13, 14, 14, 15, 15, 15,  //
    15, 15, 15, 15, 15, 15, 15, 15, 15, 15,
};
// Compared with >= for the second plate kind but with > for the third, so these open at levels 7
// and 13, just when the first plate of each is earned.
constexpr int kSecondPlateLevel = 7;
constexpr int kThirdPlateLevel = 12;
constexpr int kPlatesPerGroup = 6;

/// The messages of a kind: its tab's three lines, and the third and fourth default texts. 0 for an empty text.
struct KindTexts {
    int tab[3];
    int def2;
    int def3;
};
constexpr KindTexts kKindTexts[TerminalDressUp::kKindCount] = {
    {{46006, 80409, 0}, 29002, 29006}, {{29003, 29025, 0}, 29002, 29003}, {{29003, 29022, 0}, 29002, 29003},
    {{29003, 29024, 0}, 29002, 29003}, {{29003, 29023, 0}, 29002, 29003}, {{0, 0, 29007}, 29002, 29007},
    {{0, 0, 46008}, 29008, 80408},     {{0, 0, 29010}, 29002, 29010},     {{0, 0, 29013}, 29002, 29013},
    {{0, 0, 46009}, 80724, 80725},     {{0, 0, 46010}, 80724, 80725},     {{0, 0, 46011}, 80724, 80725},
    {{0, 0, 46012}, 80724, 80725},     {{29021, 46013, 0}, 80724, 80725}, {{29020, 46014, 0}, 29008, 80408},
    {{29020, 46015, 0}, 29008, 80408}, {{80583, 46016, 0}, 29008, 80408}, {{80583, 46017, 0}, 29008, 80408},
    {{80583, 46018, 0}, 29008, 80408},
};
constexpr int kDefaultText0 = 46003;
constexpr int kDefaultText1 = 29005;
constexpr int kHeadText = 46001;
constexpr int kInitText = 46000;
constexpr int kPageOfText = 46002;

/// The camera's view of each kind.
constexpr DressUpView kCameraTargets[TerminalDressUp::kKindCount] = {
    {1, 25}, {0, 33}, {0, 33}, {0, 33}, {0, 33}, {3, 20}, {1, 100}, {1, 25},  {1, 100}, {2, 30},
    {2, 30}, {2, 30}, {2, 30}, {2, 30}, {2, 30}, {2, 30}, {0, 113}, {0, 113}, {0, 113},
};
/// The parts that come in groups: wheels by type, stickers, neons and plate frames by kind.
constexpr TerminalDressUp::GroupedPart kWheelPart = {&DressUpRecord::wheelGroup, &DressUpRecord::wheelItem,
                                                     &DressUpRecord::wheelColor, kDressUpWheel1};
constexpr TerminalDressUp::GroupedPart kStickerPart = {&DressUpRecord::stickerGroup, &DressUpRecord::stickerItem,
                                                       &DressUpRecord::stickerColor, kDressUpSticker1};
// A neon has no colour field; the null pointer makes chooseGroupedPart leave colours out.
constexpr TerminalDressUp::GroupedPart kNeonPart = {&DressUpRecord::neonGroup, &DressUpRecord::neonItem, nullptr,
                                                    kDressUpNeon1};
constexpr TerminalDressUp::GroupedPart kPlatePart = {&DressUpRecord::plateGroup, &DressUpRecord::plateItem,
                                                     &DressUpRecord::plateColor, kDressUpPlate1};

/// The type buttons of the wheel indicator, by wheel type 1 to 4.
constexpr int kWheelTypeButtons[] = {0, 2, 4, 3, 1};

constexpr const char* kPreviewFlight = "Flash/MOTION/DressUpRotationHeight02.MED";
constexpr float kRenderWidth = 2040.0f;
constexpr float kRenderHeight = 1147.5f;
constexpr int kPreviewRender = 6;
constexpr const char* kCarPicture = "c091_01_car_dummy00.tga";

// Id 0 marks a line without text in kKindTexts and is answered here without asking the message
// database.
std::string message(int id) {
    return id == 0 ? std::string() : Sys::MessageDBManager::GetInstance().GetMessageText(id);
}

// Both ends count as inside.
bool inRange(int value, int first, int last) {
    return value >= first && value <= last;
}

bool isWheelKind(int kind) {
    return inRange(kind, 1, 4);
}

// Takes in whatever ids lie between the restore button and last, so it depends on the restore and
// no-part buttons being numbered before the part buttons.
bool isListEvent(int e, int last) {
    return inRange(e, kDressUpRestore, last);
}

bool isColourEvent(int e) {
    return inRange(e, kDressUpFirstColour, kDressUpLastColour);
}

}  // namespace

DressUpCarRecord DressUpCarRecord::FromResponse(const pb::LoadCarResponse& answer) {
    DressUpCarRecord car;
    car.owned = static_cast<int>(answer.owned_dressup_parts());
    car.clearCount = static_cast<int>(answer.rg_clear_count());
    car.progress.assign(answer.rg_progress().begin(), answer.rg_progress().end());
    return car;
}

int DressUpPlateFrameLevel(const DressUpCarRecord& car) {
    const int clears = std::clamp(car.clearCount, 0, kMaxClears);
    int complete = 0;
    // A record of another length counts as no complete group, which also keeps the loop below
    // within both arrays.
    if (car.progress.size() == kProgressEntries) {
        std::array<int, kGroups> entries{};
        std::array<int, kGroups> cleared{};
        for (int entry = 0; entry < kProgressEntries; ++entry) {
            ++entries[kGroupOfEntry[entry]];
            cleared[kGroupOfEntry[entry]] += car.progress[entry] == kCleared ? 1 : 0;
        }
        for (int group = 0; group < kGroups; ++group) {
            // A group is complete when its cleared entries equal its entries. Each of the ten
            // groups therefore needs at least one entry in kGroupOfEntry, or it would count as
            // complete with 0 of 0.
            complete += entries[group] == cleared[group] ? 1 : 0;
        }
    }
    // Five clears with all ten groups complete would give 60, one past the table, so the position
    // is held at 59.
    const int position = std::min(clears * kGroups + complete, static_cast<int>(std::size(kPlateLevels)) - 1);
    return kPlateLevels[position];
}

TerminalDressUp::TerminalDressUp() {
    m_tabs.fill(kNoKind);
}

TerminalDressUp::~TerminalDressUp() {
    release();
}

int TerminalDressUp::countIndexOf(int kind) {
    return kind >= 0 && kind < kKindCount ? kCountIndices[kind] : kNoKind;
}

// Turns a wheel tab into the group number stored in the record: kind 1 is type 4 and kind 2 is
// type 1. Other kinds give 0.
int TerminalDressUp::wheelTypeOf(int kind) {
    return isWheelKind(kind) ? countIndexOf(kind) : 0;
}

DressUpView TerminalDressUp::cameraTargetOf(int kind) {
    return kind >= 0 && kind < kKindCount ? kCameraTargets[kind] : DressUpView{};
}

int TerminalDressUp::getTab(int position) const {
    return position >= 0 && position < kKindCount ? m_tabs[position] : kNoKind;
}

int TerminalDressUp::getPartCount(int countIndex) const {
    return countIndex >= 0 && countIndex < kKindCount ? m_GetPartsNumData[countIndex] : 0;
}

void TerminalDressUp::release() {
    m_preview.RemoveCars();
    m_camera.Release();
}

// May be called again for another car: the old preview and camera are let go before the new ones
// are set up. The tab and the text map are kept as pointers and must outlive their use here.
void TerminalDressUp::init(CTLayoutSelectEventInOut& tab, CPageTextMap& texts, const pb::LoadCarResponse& answer) {
    m_Event = 0;
    m_niTabPage = 0;
    m_TabCount = 0;
    m_SelParts = 0;
    m_CurPos = 0;
    m_niLastListButton = 0;
    m_ActCarId = kDressUpPreviewCar;
    release();
    m_states.str({});
    m_sBtnStates.clear();
    m_pTab = &tab;
    m_pTexts = &texts;
    // Reset first, so that without a car display the restore button leads back to an initialised
    // record. This copy is taken once; onEvent later overwrites the display's reference car, but
    // not this.
    m_reference.init();
    if (CarDispManager* display = CarDispManager::GetInstance(); display != nullptr) {
        display->GetMenuCarDressUp(kDressUpReferenceCar, m_reference);
    }

    const DressUpCarRecord car = DressUpCarRecord::FromResponse(answer);
    const int clears = std::clamp(car.clearCount, 0, kMaxClears);
    const int level = DressUpPlateFrameLevel(car);
    // Cleared because the loop fills the array from the front without gaps; what remains as
    // kNoKind marks the slots without a tab.
    m_tabs.fill(kNoKind);
    m_GetPartsNumData.fill(0);
    for (int kind = 0; kind < kKindCount; ++kind) {
        bool open = false;
        switch (kind) {
        case kSpecialSticker:
            open = clears > 0;
            break;
        case kPlateKind:
            open = level > 0;
            break;
        case kPlateKind + 1:
            open = level >= kSecondPlateLevel;
            break;
        case kPlateKind + 2:
            open = level > kThirdPlateLevel;
            break;
        default:
            open = car.owned >= kUnlockLevels[kind];
            break;
        }
        if (open) {
            m_tabs[m_TabCount++] = kind;
        }
    }
    if (m_TabCount == 0) {
        Sys::Printf(Sys::kLogErrorT, "Err m_TabCount %d\n", m_TabCount);
    }
    // The tuning table has rows 1 to kDressUpTuningCount; a larger count has earned them all.
    const int rows = std::clamp(car.owned, 0, kDressUpTuningCount);
    for (int row = 1; row <= rows; ++row) {
        const DressUpPartsInfo info = getDressUpPartsInfo(row);
        if (info.type < 0 || info.type >= kKindCount) {
            Sys::Printf(Sys::kLogErrorT, "Err data\n");
            continue;
        }
        // Later rows overwrite earlier ones, so the count of a type is the item number of its last
        // earned row. This needs the rows of a type in rising order. The type is used directly as
        // the count index, not as a kind.
        m_GetPartsNumData[info.type] = info.item;
    }
    // These four counts come from the ghost-battle record and replace whatever the tuning rows
    // left there, so they must follow the loop.
    m_GetPartsNumData[kSpecialSticker] = clears;
    // The level is shared out over three plate kinds of six: level 7 gives 6, 1 and 0, level 15
    // gives 6, 6 and 3.
    m_GetPartsNumData[kPlateKind] = std::min(level, kPlatesPerGroup);
    m_GetPartsNumData[kPlateKind + 1] = std::clamp(level - kPlatesPerGroup, 0, kPlatesPerGroup);
    m_GetPartsNumData[kPlateKind + 2] = std::max(level - 2 * kPlatesPerGroup, 0);

    // An answer without a car falls back to the message's default instance, so the preview is
    // still set up with defined values.
    const pb::Car& stored = answer.has_car() ? answer.car() : pb::Car::default_instance();
    m_niVisualModel = static_cast<int>(stored.visual_model());
    m_niDefaultColour = static_cast<int>(stored.default_color());
    CarDispManager::MenuCarCreateParam param;
    param.setParamProCar(stored, false, true);
    m_preview.Reset();
    m_preview.SetRenderSize(kRenderWidth, kRenderHeight);
    m_preview.SetMotionFrame(-1);
    m_preview.SetMotion(kPreviewFlight, 0);
    m_preview.SetCar(0, m_ActCarId, &param);
    m_preview.SetRenderIndex(kPreviewRender);
    m_preview.SetHeightCorrection(1);
    m_preview.SetLayoutTarget(&tab.getMovie(), kCarPicture);
    m_camera.Load();
}

void TerminalDressUp::start() {
    // The previous-page event takes this step back again, so the page stays the same while the
    // event draws it as freshly shown.
    ++m_niTabPage;
    onEvent(kDressUpPrevPage);
    m_camera.Restart();
    setText("text_head00", message(kHeadText));
    setText("text_init00", message(kInitText));
    setText("text_page_num03", message(kPageOfText));
    setText("text_page_num02", "／");
}

bool TerminalDressUp::isLoading() const {
    // Without the menu scene or the car display there is no preview to wait for.
    if (!Game::MenuManager::Exists() || CarDispManager::GetInstance() == nullptr) {
        return false;
    }
    return !m_camera.IsLoading() && m_preview.IsLoading();
}

void TerminalDressUp::updatePreview() {
    m_preview.Update();
}

void TerminalDressUp::updateCamera() {
    m_camera.Update(m_preview.GetTextureRenderID(), m_niVisualModel);
}

void TerminalDressUp::onEvent(int id) {
    m_states.str({});
    m_Event = id;
    // A tab slot without a kind, and any part or colour while no kind has a tab, change nothing.
    const bool emptySlot = inRange(id, kDressUpFirstTab, kDressUpLastTab) &&
                           getTab(m_niTabPage * kTabsPerPage + id - kDressUpFirstTab) == kNoKind;
    const bool noKind =
        m_TabCount == 0 && (id >= kDressUpRestore || inRange(id, kDressUpFirstColour, kDressUpLastColour));
    // Leaves before anything is sent: the movie keeps its last button states, and m_sBtnStates
    // keeps the text of the event before.
    if (emptySlot || noKind) {
        return;
    }
    // A list press is noted in the movie's variable if nothing stands there yet, since
    // UpdateSelTab and getSelectedItem read the button from that variable and not from the event.
    if (id >= kDressUpRestore && getInt("get_push_btn_tabinbtn") == 0) {
        setInt("get_push_btn_tabinbtn", id);
    }
    // Must come first, because it sets m_SelParts, by which each handler below decides whether the
    // event concerns it.
    UpdateSelTab();
    UpdateParrtDataAero();
    UpdateParrtDataWheel();
    UpdateParrtDataBonnet();
    UpdateParrtDataWing();
    UpdateParrtDataMirror();
    UpdateParrtDataTrunk();
    UpdateParrtDataVinyl();
    UpdateParrtDataNeon();
    UpdateParrtDataN_Flame();
    // After the handlers the display's reference car gets the same record as the preview, so a
    // later init starts from the parts chosen here.
    if (CarDispManager* display = CarDispManager::GetInstance(); display != nullptr) {
        const DressUpRecord preview = previewRecord();
        display->SetMenuCarDressUp(kDressUpReferenceCar, &preview);
    }
    m_sBtnStates = m_states.str();
    if (m_pTab != nullptr) {
        m_pTab->setText(var::kButtonStates, m_sBtnStates);
    }
}

void TerminalDressUp::UpdateSelTab() {
    const int e = m_Event;
    if (e == kDressUpTurnLeft) {
        m_camera.SetRotation(-1);
    } else if (e == kDressUpTurnRight) {
        m_camera.SetRotation(1);
    }
    // At least one page, even without tabs. Subtracting one first keeps a last page that is
    // exactly full from adding an empty one.
    const int pages = std::max(m_TabCount - 1, 0) / kTabsPerPage + 1;
    if (e == kDressUpPrevPage) {
        --m_niTabPage;
    } else if (e == kDressUpNextPage) {
        ++m_niTabPage;
    }
    // Paging wraps round: back from the first page leads to the last, and on from the last to the
    // first.
    if (m_niTabPage < 0) {
        m_niTabPage = pages - 1;
    } else if (m_niTabPage >= pages) {
        m_niTabPage = 0;
    }
    const int first = m_niTabPage * kTabsPerPage;
    const bool pageShown = e == kDressUpPrevPage || e == kDressUpNextPage || e == kDressUpReset;
    const bool opened = pageShown || inRange(e, kDressUpFirstTab, kDressUpLastTab);

    for (int slot = 0; slot < kTabsPerPage; ++slot) {
        const int position = first + slot;
        // The last page can reach past the end of m_tabs, so the position is tested before the
        // array is read.
        if (position >= kKindCount || m_tabs[position] == kNoKind) {
            append(kDressUpFirstTab + slot, 2);
        } else {
            append(kDressUpFirstTab + slot, pageShown ? (slot == 0 ? 3 : 4) : 0);
        }
    }
    // Read before the variable is set to 0 below, because the button left behind still has to get
    // its state 4.
    m_niLastListButton = getInt("get_push_btn_tabinbtn");
    if (opened) {
        append(m_niLastListButton, 4);
        setInt("get_cur_pos", kNoCursor);
        setInt("get_push_btn_tabinbtn", 0);
    } else {
        append(m_niLastListButton, 0);
    }
    // A page opens on its first tab. Otherwise the slot is that of the movie's last pressed tab,
    // with a value below the first tab taken as slot 0.
    const int slot = pageShown ? 0 : std::max(getInt("get_push_btn_tab") - kDressUpFirstTab, 0);
    setText("text_page_num01", intToFullWidth(m_TabCount));
    setText("text_page_num00", intToFullWidth(first + slot + 1));
    m_SelParts = getTab(first + slot);
    setInt("parts_type_select", m_SelParts);
    const int countIndex = countIndexOf(m_SelParts);
    // Wings have one button more than their count, because the first button stands for wing 0.
    // Three earned wings make four buttons.
    setInt("get_parts_num", getPartCount(countIndex) + (m_SelParts == kWingKind ? 1 : 0));
    setInt("ModelID", CarDispManager::GetCarLogoTexDefault(m_niVisualModel, m_niDefaultColour));

    // The handlers have not run yet, so during a part press this is still the record from before
    // the press. A reset is drawn from the reference instead.
    const DressUpRecord record = e == kDressUpReset ? m_reference : previewRecord();
    const bool partButton = inRange(e, kDressUpFirstPart, kDressUpFirstPart + kListButtons - 1);
    if (e == kDressUpRestore || e == kDressUpNoPart || inRange(e, kDressUpFirstWheel, kDressUpFirstWing - 1) ||
        (partButton && inRange(countIndex, kPlateKind, kPlateKind + 2))) {
        // A newly pressed wheel, sticker or plate starts in the first colour. The old colour
        // button is released before the first one is marked, so that the mark is the last entry
        // when they are the same button. The handlers then read colour 0 from the variable.
        append(getInt("get_push_btn_col"), 4);
        append(kDressUpFirstColour, 3);
        setInt("get_push_btn_col", kDressUpFirstColour);
    } else if (partButton) {
        setInt("maker_select00", kNoCursor);
        appendRange(kDressUpFirstColour, kDressUpLastColour, 0);
    } else {
        appendRange(kDressUpFirstColour, kDressUpLastColour, 0);
    }

    if (m_SelParts != kNoKind) {
        if (opened) {
            markOpenedList(record, countIndex);
            updateTabTexts();
            updateDefaultTexts();
            setPartsName(record);
        } else {
            append(kDressUpRestore, 0);
            append(kDressUpNoPart, 0);
            if (isWheelKind(m_SelParts)) {
                appendRange(kDressUpFirstWheel, kDressUpFirstWheel + kWheelButtons - 1, 0);
            } else if (inRange(m_SelParts, kStickerKind, kSpecialSticker)) {
                appendRange(kDressUpFirstSticker, kDressUpFirstSticker + kStickerButtons - 1, 0);
            } else if (m_SelParts == kWingKind) {
                appendRange(kDressUpFirstWing, kDressUpFirstWing + kWingButtons - 1, 0);
            } else {
                appendRange(kDressUpFirstPart, kDressUpFirstPart + kListButtons - 1, 0);
            }
            updateTabTexts();
            updateDefaultTexts();
        }
    }
    wheelIndicators(record);
    // The camera moves for a page or tab change. Part and colour presses and a reset leave the
    // view where the player has turned it.
    if (m_SelParts != kNoKind &&
        (e == kDressUpPrevPage || e == kDressUpNextPage || inRange(e, kDressUpFirstTab, kDressUpLastTab))) {
        m_camera.MoveTo(cameraTargetOf(m_SelParts));
    }
}

// The item is returned even when it belongs to another group, so callers have to look at
// sameGroup: sticker 3 of one kind must not be marked in the tab of another. Kinds without groups
// report true. Callers make sure that a kind is selected, since whatever matches no case is read
// as a plate.
int TerminalDressUp::valueOf(const DressUpRecord& record, bool& sameGroup) const {
    sameGroup = true;
    const int kind = m_SelParts;
    if (kind == 0) {
        return record.aero;
    }
    if (isWheelKind(kind)) {
        // The record stores the wheel type and not the kind, hence the conversion; the other
        // groups are compared with the kind itself.
        sameGroup = record.wheelGroup == wheelTypeOf(kind);
        return record.wheelItem;
    }
    switch (kind) {
    case 5:
        return record.bonnet;
    case kWingKind:
        return record.wing;
    case 7:
        return record.mirror;
    case 8:
        return record.trunk;
    default:
        break;
    }
    if (inRange(kind, kStickerKind, kSpecialSticker)) {
        sameGroup = record.stickerGroup == kind;
        return record.stickerItem;
    }
    if (inRange(kind, kNeonKind, kNeonKind + 1)) {
        sameGroup = record.neonGroup == kind;
        return record.neonItem;
    }
    sameGroup = record.plateGroup == kind;
    return record.plateItem;
}

// Marks what the car wears in a list that has just been opened. It also writes that button into
// the movie's variable as if it had been pressed, so a colour press that follows applies to the
// fitted part.
void TerminalDressUp::markOpenedList(const DressUpRecord& record, int countIndex) {
    const int kind = m_SelParts;
    bool same = true;
    const int v = valueOf(record, same);
    // The colours, with the record's own where the record's group is the tab's.
    append(getInt("get_push_btn_col"), 4);
    setInt("get_push_btn_col", kDressUpFirstColour);
    append(kDressUpFirstColour, 3);
    if (same && (isWheelKind(kind) || inRange(kind, kStickerKind, kSpecialSticker) || countIndex >= kPlateKind)) {
        const int colour = isWheelKind(kind)                              ? record.wheelColor
                           : inRange(kind, kStickerKind, kSpecialSticker) ? record.stickerColor
                                                                          : record.plateColor;
        // The first colour was marked just above and is released again before the record's own is
        // marked. For colour 0 both entries name the same button, and the mark comes last.
        append(kDressUpFirstColour, 4);
        append(kDressUpFirstColour + colour, 3);
        setInt("get_push_btn_col", kDressUpFirstColour + colour);
    }
    append(kDressUpRestore, 4);
    append(kDressUpNoPart, 4);
    setInt("get_cur_pos", kNoCursor);
    const auto markPlain = [&] {
        // Counts on the part buttons following directly after the no-part button: item 3 marks
        // kDressUpNoPart + 3 and puts the cursor on 2. Item 0 marks the no-part button itself and
        // leaves the cursor at kNoCursor.
        append(kDressUpNoPart + v, 3);
        if (v > 0) {
            setInt("get_cur_pos", v - 1);
        }
        setInt("get_push_btn_tabinbtn", kDressUpNoPart + v);
    };
    if (kind == 0 || kind == 5 || kind == 7 || kind == 8) {
        appendRange(kDressUpFirstPart, kDressUpFirstPart + kListButtons - 1, 4);
        markPlain();
    } else if (kind >= kNeonKind) {
        appendRange(kDressUpFirstPart, kDressUpFirstPart + kListButtons - 1, 4);
        if (same) {
            // Item 0 means that nothing is fitted, so the no-part button is marked in this tab
            // too. A part from another group leaves the list without a mark.
            markPlain();
        } else if (v == 0) {
            append(kDressUpNoPart, 3);
        }
    } else if (isWheelKind(kind) || inRange(kind, kStickerKind, kSpecialSticker)) {
        const int firstButton = isWheelKind(kind) ? kDressUpFirstWheel : kDressUpFirstSticker;
        // The special sticker tab skips this range, though a fitted special sticker still has its
        // button marked below.
        if (kind != kSpecialSticker) {
            const int buttons = isWheelKind(kind) ? kWheelButtons : kStickerButtons;
            appendRange(firstButton, firstButton + buttons - 1, 4);
        }
        if (same) {
            // Items count from 1 and buttons from 0: item 5 is firstButton + 4, with the cursor on
            // 4.
            const int button = v > 0 ? firstButton - 1 + v : kDressUpNoPart;
            append(button, 3);
            if (v > 0) {
                setInt("get_cur_pos", v - 1);
            } else {
                append(kDressUpFirstColour, 3);
                setInt("get_cur_pos", kCursorNone);
            }
            setInt("get_push_btn_tabinbtn", button);
        } else if (v == 0) {
            append(kDressUpFirstColour, 3);
            append(kDressUpNoPart, 3);
            setInt("get_cur_pos", kCursorNone);
        }
    } else if (kind == kWingKind) {
        appendRange(kDressUpFirstWing, kDressUpFirstWing + kWingButtons - 1, 4);
        const int mask = getCarSpec(m_niVisualModel).wingMask;
        // One bit for each aero kit: kit 3 tests 1 << 3 = 8, and a car without a kit from 1 to 6
        // tests bit 0.
        const int aeroBit = inRange(record.aero, 1, 6) ? 1 << record.aero : 1;
        // A kit's own wing counts as wing 0 when the mask has no bit for that kit, so the first
        // wing button is marked in both cases.
        if (record.wing == 0 || (record.wing == kAeroOwnWing && (mask & aeroBit) == 0)) {
            append(kDressUpFirstWing, 3);
            setInt("get_push_btn_tabinbtn", kDressUpFirstWing);
        } else if (record.wing == kAeroOwnWing) {
            append(kDressUpNoPart, 3);
            setInt("get_cur_pos", 0);
            setInt("get_push_btn_tabinbtn", kDressUpFirstWing - 1);
        } else {
            // Wing numbers are offsets from the first wing button, which is wing 0. Wing 2 marks
            // the third button and puts the cursor on 1.
            append(kDressUpFirstWing + record.wing, 3);
            setInt("get_cur_pos", record.wing - 1);
            setInt("get_push_btn_tabinbtn", kDressUpFirstWing + record.wing);
        }
    }
}

void TerminalDressUp::setPartsName(const DressUpRecord& record) {
    const int kind = m_SelParts;
    const char* name = "";
    if (isWheelKind(kind)) {
        const char* typeName = getDressUpWheelTypeName(record.wheelGroup, 0);
        // With a wheel fitted the line stays empty here; the type's name is shown only while the
        // car has no wheel from the list.
        name = record.wheelItem == 0 && typeName != nullptr ? typeName : "";
    } else if (inRange(kind, kStickerKind, kSpecialSticker)) {
        name = record.stickerItem == 0
                   ? getDressUpItemName(kStickerKind, 0, m_niVisualModel, true)
                   : getDressUpItemName(record.stickerGroup, record.stickerItem, m_niVisualModel, true);
    } else {
        bool same = true;
        const int v = valueOf(record, same);
        int category = kind;
        if (kind >= kNeonKind) {
            // Neons and plates are named by the record's group and not by the tab, so the name
            // fits the item even when it belongs to a neighbouring tab.
            category = kind >= kPlateKind ? record.plateGroup : record.neonGroup;
        }
        // The kit's own wing is -1, which is looked up as item 0.
        name = getDressUpItemName(category, std::max(v, 0));
    }
    // A missing name becomes an empty text, since a string must not be built from a null pointer.
    setText("text_parts_name", name != nullptr ? name : "");
}

void TerminalDressUp::wheelIndicators(const DressUpRecord& record) {
    const bool wheels = isWheelKind(m_SelParts);
    // The reference wheel's type beside the current wheel's number.
    if (wheels && m_reference.wheelItem != 0 && record.wheelItem != 0 && inRange(m_reference.wheelGroup, 1, 4)) {
        setInt("btn_parts_sys_l_partstype", kWheelTypeButtons[m_reference.wheelGroup]);
        setInt("btn_parts_sys_l_logo", record.wheelItem - 1);
    } else {
        setInt("btn_parts_sys_l_partstype", 0);
        setInt("btn_parts_sys_l_logo", 0);
    }
    setInt("btn_parts_sys_r_partstype", 0);
    setInt("btn_parts_sys_r_logo", 0);
    // Types 1 to 4 become buttons 2, 4, 3 and 1; a group outside that range gives 0.
    setInt("set_parts_type00", inRange(record.wheelGroup, 1, 4) ? kWheelTypeButtons[record.wheelGroup] : 0);
    setInt("set_parts_id00", std::max(record.wheelItem - 1, 0));
}

void TerminalDressUp::updateTabTexts() {
    static constexpr const char* kLines[] = {"_00", "_01", "_02"};
    for (int slot = 0; slot < kTabsPerPage; ++slot) {
        const int kind = getTab(m_niTabPage * kTabsPerPage + slot);
        // A slot without a kind keeps its old text; UpdateSelTab gives its button state 2.
        if (kind == kNoKind) {
            continue;
        }
        for (int line = 0; line < 3; ++line) {
            setText("text_tab0" + std::to_string(slot) + kLines[line], message(kKindTexts[kind].tab[line]));
        }
    }
}

void TerminalDressUp::updateDefaultTexts() {
    if (m_SelParts == kNoKind) {
        return;
    }
    setText("text_def00", message(kDefaultText0));
    setText("text_def01", message(kDefaultText1));
    setText("text_def02", message(kKindTexts[m_SelParts].def2));
    setText("text_def03", message(kKindTexts[m_SelParts].def3));
}

// Turns the movie's last list button into a position from 0 within its list. The tests run
// upwards, so they need the ids in the order parts, wheels, stickers, wings. The third wheel
// button gives 2.
int TerminalDressUp::getSelectedItem() const {
    const int id = getInt("get_push_btn_tabinbtn");
    if (id == 0) {
        return kNoPress;
    }
    if (id == kDressUpRestore) {
        return kRestoreChoice;
    }
    if (id == kDressUpNoPart) {
        return kNoneChoice;
    }
    if (id < kDressUpFirstWheel) {
        return id - kDressUpFirstPart;
    }
    if (id < kDressUpFirstSticker) {
        return id - kDressUpFirstWheel;
    }
    if (id < kDressUpFirstWing) {
        return id - kDressUpFirstSticker;
    }
    return id - kDressUpFirstWing;
}

int TerminalDressUp::getSelectedColor() const {
    return std::max(getInt("get_push_btn_col") - kDressUpFirstColour, 0);
}

// Without a press the last position stays in force, which is how a colour change finds its part. A
// position beyond the count falls back to 0: with a count of 6 the lists allow 0 to 5, but wings 0
// to 6, because their position 0 is wing 0.
int TerminalDressUp::takePosition(int count, bool wing) {
    const int item = getSelectedItem();
    if (item != kNoPress) {
        m_CurPos = item;
    }
    if (wing ? m_CurPos > count : m_CurPos >= count) {
        m_CurPos = 0;
    }
    return m_CurPos;
}

// Positions below zero are not list entries; the caller says which of the two empty cursor values
// its list takes.
void TerminalDressUp::writeCursor(int position, int none) {
    setInt("get_cur_pos", position >= 0 ? position : none);
}

bool TerminalDressUp::isSelected(std::initializer_list<int> kinds) const {
    return std::find(kinds.begin(), kinds.end(), m_SelParts) != kinds.end();
}

void TerminalDressUp::UpdateParrtDataAero() {
    if (!isSelected({0}) || !isListEvent(m_Event, kDressUpFirstPart + kListButtons - 1)) {
        return;
    }
    const int position = takePosition(getPartCount(0), false);
    writeCursor(position, kNoCursor);
    DressUpRecord record = previewRecord();
    // The wing is restored together with the kit, since choosing a kit has replaced both. A
    // position of 2 fits kit 3.
    if (position == kRestoreChoice) {
        record.aero = m_reference.aero;
        record.wing = m_reference.wing;
    } else {
        // An aero kit brings its own wing back.
        record.aero = position == kNoneChoice ? 0 : position + 1;
        record.wing = 0;
    }
    setPreviewRecord(record, false);
    setText("text_parts_name", getDressUpItemName(kDressUpAero, record.aero));
}

void TerminalDressUp::UpdateParrtDataWheel() {
    const int e = m_Event;
    // Colour presses are let through as well: the handler then fits the same position again with
    // the new colour.
    if (!isWheelKind(m_SelParts) || !(isColourEvent(e) || e == kDressUpRestore || e == kDressUpNoPart ||
                                      inRange(e, kDressUpFirstWheel, kDressUpFirstWheel + kWheelButtons - 1))) {
        return;
    }
    const int position = takePosition(getPartCount(countIndexOf(m_SelParts)), false);
    writeCursor(position, kCursorNone);
    const DressUpRecord record = chooseGroupedPart(kWheelPart, wheelTypeOf(m_SelParts), position, false);
    if (position == kRestoreChoice) {
        // UpdateSelTab drew the indicators from the record before the restore, so they are drawn
        // again from the restored one.
        wheelIndicators(record);
    }
    setText("text_parts_name", getDressUpItemName(record.wheelGroup, record.wheelItem));
}

// The member pointers in part let wheels, stickers, neons and plates share these three cases.
// Restore copies the reference's group, item and colour together; no part writes noneGroup with
// item 0; a position of 4 becomes item 5 of the given group in the current colour. The changed
// record is returned so that the caller can name it.
DressUpRecord TerminalDressUp::chooseGroupedPart(const GroupedPart& part, int group, int position, bool vinyl) {
    DressUpRecord record = previewRecord();
    const auto set = [&](int groupValue, int itemValue, int colourValue) {
        record.*part.group = groupValue;
        record.*part.item = itemValue;
        if (part.colour != nullptr) {
            record.*part.colour = colourValue;
        }
    };
    if (position == kRestoreChoice) {
        set(m_reference.*part.group, m_reference.*part.item, part.colour != nullptr ? m_reference.*part.colour : 0);
    } else if (position == kNoneChoice) {
        set(part.noneGroup, 0, 0);
    } else {
        set(group, position + 1, getSelectedColor());
    }
    setPreviewRecord(record, vinyl);
    return record;
}

void TerminalDressUp::updatePlain(int DressUpRecord::*field, int kind) {
    if (!isSelected({kind}) || !isListEvent(m_Event, kDressUpFirstPart + kListButtons - 1)) {
        return;
    }
    // The kind is used as the count index without conversion, which holds for the bonnet, mirror
    // and trunk, whose two numbers are equal.
    const int position = takePosition(getPartCount(kind), false);
    writeCursor(position, kNoCursor);
    DressUpRecord record = previewRecord();
    record.*field = position == kRestoreChoice ? m_reference.*field : (position == kNoneChoice ? 0 : position + 1);
    setPreviewRecord(record, false);
    setText("text_parts_name", getDressUpItemName(kind, record.*field));
}

void TerminalDressUp::UpdateParrtDataBonnet() {
    updatePlain(&DressUpRecord::bonnet, kDressUpBonnet);
}

void TerminalDressUp::UpdateParrtDataMirror() {
    updatePlain(&DressUpRecord::mirror, kDressUpMirror);
}

void TerminalDressUp::UpdateParrtDataTrunk() {
    updatePlain(&DressUpRecord::trunk, kDressUpTrunk);
}

void TerminalDressUp::UpdateParrtDataWing() {
    const int e = m_Event;
    if (!isSelected({kWingKind}) || !(e == kDressUpRestore || e == kDressUpNoPart ||
                                      inRange(e, kDressUpFirstWing, kDressUpFirstWing + kWingButtons - 1))) {
        return;
    }
    const int position = takePosition(getPartCount(kWingKind), true);
    writeCursor(position, kNoCursor);
    DressUpRecord record = previewRecord();
    // Stored without adding 1, unlike the other parts, because the first wing button is wing 0.
    // The no-part choice goes into the record as it is too.
    record.wing = position == kRestoreChoice ? m_reference.wing : position;
    setPreviewRecord(record, false);
    setText("text_parts_name", getDressUpItemName(kDressUpWing, std::max(record.wing, 0)));
}

void TerminalDressUp::UpdateParrtDataVinyl() {
    const int e = m_Event;
    if (!inRange(m_SelParts, kStickerKind, kSpecialSticker) ||
        !(isColourEvent(e) || e == kDressUpRestore || e == kDressUpNoPart ||
          inRange(e, kDressUpFirstSticker, kDressUpFirstSticker + kStickerButtons - 1))) {
        return;
    }
    const int position = takePosition(getPartCount(m_SelParts), false);
    writeCursor(position, kCursorNone);
    // A sticker's textures are made again.
    const DressUpRecord record = chooseGroupedPart(kStickerPart, m_SelParts, position, true);
    setText("text_parts_name", getDressUpItemName(record.stickerGroup, record.stickerItem, m_niVisualModel, true));
}

void TerminalDressUp::UpdateParrtDataNeon() {
    // Colour events are not let through, as a neon has no colour.
    if (!inRange(m_SelParts, kNeonKind, kNeonKind + 1) || !isListEvent(m_Event, kDressUpFirstPart + kListButtons - 1)) {
        return;
    }
    const int position = takePosition(getPartCount(m_SelParts), false);
    writeCursor(position, kNoCursor);
    const DressUpRecord record = chooseGroupedPart(kNeonPart, m_SelParts, position, false);
    setText("text_parts_name", getDressUpItemName(record.neonGroup, record.neonItem));
}

void TerminalDressUp::UpdateParrtDataN_Flame() {
    const int e = m_Event;
    if (!inRange(m_SelParts, kPlateKind, kPlateKind + 2) ||
        !(isColourEvent(e) || isListEvent(e, kDressUpFirstPart + kListButtons - 1))) {
        return;
    }
    const int position = takePosition(getPartCount(m_SelParts), false);
    writeCursor(position, kCursorNone);
    const DressUpRecord record = chooseGroupedPart(kPlatePart, m_SelParts, position, false);
    constexpr int kMakerFrame = 3;
    // Set to 1 for the third frame of the first plate kind alone; another choice in these tabs
    // puts it back to 0.
    setInt("maker_select00", record.plateGroup == kPlateKind && record.plateItem == kMakerFrame ? 1 : 0);
    setText("text_parts_name", getDressUpItemName(record.plateGroup, record.plateItem));
}

// Without a car display the result is a default record, so callers can go on without a test of
// their own.
DressUpRecord TerminalDressUp::previewRecord() const {
    DressUpRecord record;
    if (CarDispManager* display = CarDispManager::GetInstance(); display != nullptr) {
        display->GetMenuCarDressUp(m_ActCarId, record);
    }
    return record;
}

void TerminalDressUp::setPreviewRecord(const DressUpRecord& record, bool vinyl) {
    // Without a car display the change is dropped, and the next previewRecord() will not contain
    // it.
    if (CarDispManager* display = CarDispManager::GetInstance(); display != nullptr) {
        display->SetMenuCarDressUp(m_ActCarId, &record, vinyl);
    }
}

void TerminalDressUp::append(int id, int state) {
    // A comma follows the last entry too. An id may occur several times, first in a range and then
    // with its mark, so the order of the calls is part of the result.
    m_states << id << ':' << state << ',';
}

void TerminalDressUp::appendRange(int first, int last, int state) {
    for (int id = first; id <= last; ++id) {
        append(id, state);
    }
}

void TerminalDressUp::setInt(const char* name, int value) {
    if (m_pTab != nullptr) {
        m_pTab->setInt(name, value);
    }
}

int TerminalDressUp::getInt(const char* name) const {
    // Without a tab the answer is 0, which getSelectedItem takes as no press.
    return m_pTab != nullptr ? m_pTab->getInt(name) : 0;
}

void TerminalDressUp::setText(const std::string& key, const std::string& text) {
    if (m_pTexts == nullptr) {
        return;
    }
    std::string& entry = (*m_pTexts)[key];
    // The movie's font cache is cleaned only when a text really changes, so writing the same texts
    // again at each event costs no cleaning.
    if (entry != text) {
        entry = text;
        if (m_pTab != nullptr) {
            m_pTab->getMovie().CleanFontCache();
        }
    }
}

}  // namespace tlayout
