/*
 * Supplies the plate-frame rules to the shared single-part screen, which runs the steps and calls
 * these overrides. A frame travels as one running number, 0 to 15, and SplitFrame turns it into
 * the group and number that the name tables and the dress record use. EarnedPart fills m_PartNum
 * first; the texts and the gained frame are then built from it, while the preview follows
 * m_niSelection.
 */
#include "APP/Layout/DressUp/MenuLayoutTargetDressUpNF.h"

#include <algorithm>
#include <array>

#include "APP/Game/Car/Tables/PlateTable.h"
#include "APP/Game/Ghost/Target/TargetDataAccessor.h"
#include "APP/Layout/Base/MenuLayoutText.h"
#include "APP/Layout/DressUp/DressUpRules.h"
#include "common/Text.h"

using namespace dressup;

namespace {

/// The list, then the screen's own movies.
constexpr const char* kMovieNames[] = {
    "MENU_D/B073/B073_02_09_DRESSUP_SEL00",
};
// Ties the names to the movie indices from kList on, so adding one without the other stops the
// build.
static_assert(std::size(kMovieNames) == MenuLayoutTargetDressUpNF::kMovieCount - MenuLayoutTargetDressUpNF::kList);

constexpr int kFramesPerGroup = 6;
// Frames fill groups of six, so 15 frames make groups of 6, 6 and 3.
constexpr int kLastFrame = 15;
constexpr int kMsgPlateFormat = 80661;

const MenuLayoutTargetDressUpSingle::Settings kSettings = {
    .movies = kMovieNames,
    .iconCode = kDressUpPlate1,
    .itemsMax = kLastFrame,
    .chooseMessage = 29014,
    .getPartsTitle = 42,
    .listTitle = 62,
    .listFooterKeys = 6,
    .initLog = "MenuLayoutTargetDressUpNF::ModeInit \n",
    .logsChips = true,
};

const char* NameOrEmpty(const char* name) {
    return name != nullptr ? name : "";
}

std::string PlateName(int frame) {
    int group = 0;
    int number = 0;
    MenuLayoutTargetDressUpNF::SplitFrame(frame, group, number);
    return common::FormatMessageText(Message(kMsgPlateFormat), {NameOrEmpty(getDressUpPlateText(group, number))});
}

}  // namespace

// Frame 6 gives the first group, number 6; frame 7 the next group, number 1; frame 15 the third
// group, number 3. Numbers start at 1, which leaves 0 to mean no frame.
void MenuLayoutTargetDressUpNF::SplitFrame(int frame, int& group, int& number) {
    if (frame < 1 || frame > kLastFrame) {
        group = kDressUpPlate1;
        number = 0;
        return;
    }
    group = kDressUpPlate1 + (frame - 1) / kFramesPerGroup;
    number = (frame - 1) % kFramesPerGroup + 1;
}

MenuLayoutTargetDressUpNF::MenuLayoutTargetDressUpNF() : MenuLayoutTargetDressUpSingle(kSettings) {}

MenuLayoutTargetDressUpNF::~MenuLayoutTargetDressUpNF() = default;

int MenuLayoutTargetDressUpNF::EarnedPart() const {
    return std::clamp(GetDressUpPartStep(), 0, kLastFrame);
}

std::vector<std::string> MenuLayoutTargetDressUpNF::CameraFiles() const {
    return GetPlateCameraFiles();
}

void MenuLayoutTargetDressUpNF::SetGetPartsVariables() {
    int group = 0;
    int number = 0;
    SplitFrame(m_PartNum, group, number);
    SetInt(kGetParts, "parts_select00", kDressUpPlate1);
    SetInt(kGetParts, "parts_select01", m_PartNum - 1);
    AddMenuLayoutText("parts_name00", NameOrEmpty(getDressUpItemName(group, number)));
    AddMenuLayoutText("plate_name00", PlateName(m_PartNum));
    AddMenuLayoutText("plate_name01", "");
}

// A choice below 0 names no frame and counts as one colour, which leaves the colour key without
// effect.
int MenuLayoutTargetDressUpNF::ColorCount() const {
    return m_niSelection < 0 ? 1 : std::max(getPlateFrameColorNum(m_niSelection), 0);
}

void MenuLayoutTargetDressUpNF::ApplySelection(DressUpRecord& car) {
    int group = m_DressCur.plateGroup;
    int number = m_DressCur.plateItem;
    if (m_niSelection == kChoiceKeep) {
        group = kDressUpPlate1;
        number = 0;
    } else if (m_niSelection >= 0) {
        SplitFrame(m_niSelection, group, number);
    }
    AddMenuLayoutText("parts_name00", NameOrEmpty(getDressUpItemName(group, number)));
    // The record still holds the last previewed frame, so a choice below 0 must put back all three
    // worn fields, colour included.
    if (m_niSelection < 0) {
        car.plateGroup = m_DressCur.plateGroup;
        car.plateItem = m_DressCur.plateItem;
        car.plateColor = m_DressCur.plateColor;
    } else {
        car.plateGroup = group;
        car.plateItem = number;
        car.plateColor = std::max(GetInt(kList, "chip_select00"), 0);
    }
}

bool MenuLayoutTargetDressUpNF::IsWorn(const DressUpRecord& record) const {
    return record.plateItem != 0;
}

// Colour is not compared: the worn frame in another colour counts as the same part.
bool MenuLayoutTargetDressUpNF::Differs(const DressUpRecord& a, const DressUpRecord& b) const {
    return a.plateGroup != b.plateGroup || a.plateItem != b.plateItem;
}

bool MenuLayoutTargetDressUpNF::IsLastPart() const {
    return m_PartNum == kLastFrame;
}

void MenuLayoutTargetDressUpNF::FitGained(DressUpRecord& record) {
    int group = 0;
    int number = 0;
    SplitFrame(m_PartNum, group, number);
    FitGainedPart(record, group, number);
}

// A choice below 0 is named as frame 0, since PlateName takes running numbers only.
void MenuLayoutTargetDressUpNF::ShowChosenName() {
    AddMenuLayoutText("plate_name00", PlateName(std::max(m_niSelection, 0)));
}
