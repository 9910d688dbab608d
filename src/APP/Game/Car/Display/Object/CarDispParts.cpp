// Which part each of a car's groups shows.
#include <iterator>

#include "APP/Game/Car/Display/Object/CarDisp.h"
#include "APP/Game/Car/Display/Setup/DressUpParts.h"
#include "APP/System/Log/Log.h"

namespace {

// Passed to changeModelID() in place of the real models, it makes a part look as if it had no
// model, which empties the part's group. This is how the dress functions take things off.
constexpr CarModelIndices kNoModels = makeUnsetIndices<kCarPartsCount>();

/// The one car whose stock wing is part of its body.
constexpr int kCarWithFixedWing = 8;

// A part's id is its group's first part plus a variant, so subtracting this value gives the
// variant back.
constexpr int GetFirstPart(int group) {
    return CAR_PARTS_ID_LIST[group];
}

/// Groups that are shown or hidden together.
struct LinkedGroups {
    CarPartsGroup first;
    CarPartsGroup last;
    // If set, members take the leader's variant; otherwise they take their own first part.
    bool sharesVariant = false;
    bool isLedByFirst = false;  ///< A change of the other leaves the first alone.
};

// Each row covers all groups numbered from first to last, so renumbering the groups changes what
// is linked.
constexpr LinkedGroups kLinkedGroups[] = {
    {kGroupBody, kGroupBodyCut, true},         {kGroupBonnet, kGroupBonnetCut, true, true},
    {kGroupTrunk, kGroupTrunkCut, true, true}, {kGroupGlass, kGroupGlassFar},
    {kGroupNeon, kGroupNeonReflection},        {kGroupTireFR, kGroupTireRL},
    {kGroupBrakeFL, kGroupBrakeGlowRR},
};

}  // namespace

bool isChangeCarParts_RenderUpdate(int group) {
    switch (group) {
    case kGroupBody:
    case kGroupBodyCut:
    case kGroupAero:
    case kGroupAeroCut:
    case kGroupBonnet:
    case kGroupBonnetCut:
    case kGroupNeon:
    case kGroupNeonReflection:
        Sys::Printf(Sys::kLogInfo,
                    "isChangeCarParts_RenderUpdate() in CarDisp.cpp : [ %s ] is Render Update Flag True \n",
                    getCarPartsIdName(GetFirstPart(group)));
        return true;
    default:
        return false;
    }
}

// An empty group holds -1, which would give a negative variant, so a car without an aero part
// counts as variant 0.
int CarDisp::getAeroVariant() const {
    return std::max(getPart(kGroupAero) - CAR_PARTS_ID_AERO, 0);
}

// Sets part and model together. The part must belong to a group, as nothing is checked here, and
// it is recorded even if its model is -1.
void CarDisp::take(const CarModelIndices& models, int part) {
    const int group = getCarPartsGroup(part);
    m_state.parts[group] = part;
    m_state.models[group] = models[part];
}

void CarDisp::empty(int firstGroup, int lastGroup) {
    for (int group = firstGroup; group <= lastGroup; ++group) {
        m_state.parts[group] = -1;
        m_state.models[group] = -1;
    }
}

// Shows a part, or empties its group if the part has no model, then brings linked groups into
// line. Returns the group's model index, or -1 if there is none, if models is null or if the part
// belongs to no group.
int CarDisp::changeModelID(const CarModelIndices* models, int part, int tireSize) {
    if (part < -1) {
        Sys::Printf(Sys::kLogWarning, "CarDisp::changeModelID() part = %d, CAR_PARTS_ID_LIST[ %d ] = %d\n", part, 0,
                    GetFirstPart(0));
    }
    const int group = getCarPartsGroup(part);
    if (models == nullptr || group == -1) {
        return -1;
    }

    if ((*models)[part] == -1) {
        empty(group, group);
    } else {
        // Has to come before take(), which overwrites the old part compared here. Choosing the
        // same part again asks for no repaint.
        if (part != m_state.parts[group] && isChangeCarParts_RenderUpdate(group)) {
            m_state.needsPaint = true;
        }
        take(*models, part);
    }
    // The front right tyre stands for the whole set: it alone carries the size, and the links
    // bring in the other tyres.
    if (part == CAR_PARTS_ID_TIRE_FR) {
        m_state.look.tireSize = tireSize;
    }
    applyLinks(*models, group);
    return m_state.models[group];
}

void CarDisp::applyLinks(const CarModelIndices& models, int group) {
    const bool isEmpty = m_state.parts[group] == -1;
    // Means nothing when the group is empty, so each use below is behind an isEmpty test.
    const int variant = m_state.parts[group] - GetFirstPart(group);

    if (group == kGroupWing) {
        linkWing(models);
    } else if (group == kGroupAero || group == kGroupAeroCut) {
        if (isEmpty) {
            empty(kGroupAero, kGroupAeroCut);
            m_state.models[kGroupFrameIllumination] = -1;
        } else {
            linkAero(models, variant);
        }
    }

    for (const LinkedGroups& link : kLinkedGroups) {
        // In a row led by its first group, a change of any other member is skipped: a new
        // kGroupBonnetCut leaves kGroupBonnet alone.
        if (group < link.first || group > (link.isLedByFirst ? link.first : link.last)) {
            continue;
        }
        // Clearing the row first means that an empty leader leaves all its members empty.
        empty(link.first, link.last);
        for (int member = link.first; member <= link.last && !isEmpty; ++member) {
            take(models, GetFirstPart(member) + (link.sharesVariant ? variant : 0));
        }
    }
}

void CarDisp::linkAero(const CarModelIndices& models, int variant) {
    for (const CarPartsGroup group :
         {kGroupAero, kGroupAeroCut, kGroupFrameIllumination, kGroupRetraClosed, kGroupRetraOpen}) {
        take(models, GetFirstPart(group) + variant);
    }
    // Comes after the aero part is taken, because findVinylPart() reads the variant from it.
    take(models, findVinylPart(models));

    // These stay in their family of seven: a twin muffler remains a twin.
    for (const CarPartsGroup group : {kGroupMuffler, kGroupTrunk, kGroupTrunkCut, kGroupNumberCover, kGroupLight,
                                      kGroupWinkerR, kGroupWinkerL, kGroupRun}) {
        if (hasModel(group)) {
            // At offset 9 the family is 9 / 7 = 1, so a change to variant 3 gives offset 7 + 3 =
            // 10.
            const int family = (getPart(group) - GetFirstPart(group)) / kAeroVariantCount;
            take(models, GetFirstPart(group) + family * kAeroVariantCount + variant);
        }
    }

    // Wings with ids above this range were fitted separately and do not change with the kit.
    if (hasModel(kGroupWing) && getPart(kGroupWing) <= CAR_PARTS_ID_WING_N_F) {
        take(models, CAR_PARTS_ID_WING_N_N + variant);
    }
    if (hasModel(kGroupWing) && getPart(kGroupStopSpoiler) <= CAR_PARTS_ID_STOP_REARSPOILER_N_F) {
        take(models, CAR_PARTS_ID_STOP_REARSPOILER_N_N + variant);
    }
}

// A wing from the kit range takes the stop lamp of the current aero variant; another wing brings
// its own lamp or, at -1, none.
void CarDisp::linkWing(const CarModelIndices& models) {
    const int wing = getPart(kGroupWing);
    const int lamp = isPartIn(wing, CAR_PARTS_ID_WING_N_N, CAR_PARTS_ID_WING_N_F)
                         ? CAR_PARTS_ID_STOP_REARSPOILER_N_N + getAeroVariant()
                         : getFittedWingStopLamp(wing);
    if (lamp == -1) {
        empty(kGroupStopSpoiler, kGroupStopSpoiler);
    } else {
        take(models, lamp);
    }
}

// The B vinyl needs a carbon bonnet, an aero part and a model of its own; if one is missing, the A
// vinyl of the same variant is returned.
int CarDisp::findVinylPart(const CarModelIndices& models) const {
    const int aroundCarbon = CAR_PARTS_ID_VINYL_B_N + getAeroVariant();
    if (isCarbonBonnet(getPart(kGroupBonnet)) && getPart(kGroupAero) != -1 && models[aroundCarbon] != -1) {
        return aroundCarbon;
    }
    return CAR_PARTS_ID_VINYL_A_N + getAeroVariant();
}

// Starts from an empty car, and null models leave it so. Without a selection, each group shows the
// lowest part that has a model; with one, the chosen parts are taken and then linked.
void CarDisp::setPartModels(const CarModelIndices* models, const CarPartsSelection* parts) {
    empty(0, kCarPartsGroupCount - 1);
    if (models == nullptr) {
        return;
    }
    if (parts == nullptr) {
        // Counts down so that the lowest id is taken last and wins its group.
        for (int part = kCarPartsCount - 1; part >= 0; --part) {
            if ((*models)[part] != -1) {
                take(*models, part);
            }
        }
        m_state.needsPaint = false;
        return;
    }

    for (int group = 0; group < kCarPartsGroupCount; ++group) {
        // Drops an entry that is unset or filed under the wrong group.
        if (getCarPartsGroup((*parts)[group]) == group) {
            take(*models, (*parts)[group]);
        }
    }
    // Linking waits until all groups are filled, since the aero links read the bonnet, muffler,
    // trunk and wing. The trunk comes after the aero, which may have changed its variant.
    for (const CarPartsGroup group : {kGroupBody, kGroupGlass, kGroupAero, kGroupBonnet, kGroupTrunk}) {
        applyLinks(*models, group);
    }
}

// Returns how many wheel models were found. The old wheels go first in any case; the type is
// stored even if the count is 0, but the colour is then left as it was.
int CarDisp::setWheel(const CarModelIndices* models, int wheel, int color) {
    CarLook& look = m_state.look;
    empty(kGroupWheelR, kGroupWheelLHigh);
    if (wheel == -1 || models == nullptr) {
        look.wheelType = -1;
        look.wheelColor = 0;
        return 0;
    }

    look.wheelType = wheel;
    int count = 0;
    for (int part = CAR_PARTS_ID_WHEEL_R; part <= CAR_PARTS_ID_WHEEL_L_HIGH; ++part) {
        if ((*models)[part] != -1) {
            take(*models, part);
            ++count;
        }
    }
    if (count > 0) {
        look.wheelColor = color >= 0 && color < getWheelColorNum(wheel) ? color : 0;
    }
    return count;
}

// The aero part goes first because the wing's stop lamp depends on its variant. Null models strip
// the groups instead of failing; just a null record returns false.
bool CarDisp::setDressUp(const CarModelIndices* models, const DressUpRecord* record) {
    if (record == nullptr) {
        return false;
    }
    if (models == nullptr) {
        models = &kNoModels;
    }
    changeModelID(models, CAR_PARTS_ID_AERO + record->aero);
    // An unknown wheel leaves both the wheels and the tyres as they are.
    if (const DressUpWheelInfo* const info = getDressUpWheelInfo(record->wheelGroup, record->wheelItem)) {
        setWheel(models, info->wheel, record->wheelColor);
        // The comparison becomes the tyre size: 0 for stock wheels, 1 for others.
        changeModelID(models, CAR_PARTS_ID_TIRE_FR, info->wheel != kStockWheel);
    }
    changeModelID(models, CAR_PARTS_ID_BONNET + record->bonnet);
    dressWing(*models, *record);
    changeModelID(models, CAR_PARTS_ID_S_MIRROR + record->mirror);
    changeModelID(models, CAR_PARTS_ID_TRUNK_N_N + record->trunk * kAeroVariantCount + record->aero);
    dressNeon(*models, *record);
    dressFrame(*models, *record);
    return true;
}

void CarDisp::dressWing(const CarModelIndices& models, const DressUpRecord& record) {
    if (isFittedWingItem(record.wing)) {
        // Fitted wings count from 1, so item 1 is CAR_PARTS_ID_WING_A itself.
        changeModelID(&models, CAR_PARTS_ID_WING_A + record.wing - 1);
        return;
    }
    const bool isFixed = getCarId() == kCarWithFixedWing && record.aero == 0;
    const bool isRemoved = (record.wing == kWingRemoved || record.wing == -1) && !isFixed;
    changeModelID(isRemoved ? &kNoModels : &models, CAR_PARTS_ID_WING_N_N + record.aero);
}

void CarDisp::dressNeon(const CarModelIndices& models, const DressUpRecord& record) {
    if (record.neonItem == 0) {
        changeModelID(&kNoModels, CAR_PARTS_ID_NEON);
        setNeon(0);
        return;
    }
    // An unknown group returns before anything is changed, so the earlier neon stays.
    if (record.neonGroup != kDressUpNeon1 && record.neonGroup != kDressUpNeon2) {
        Sys::Printf(Sys::kLogWarning, "CarDisp::changeModelID() : neonType ERROR [ %d %d ]\n", record.neonGroup,
                    record.neonItem);
        return;
    }
    changeModelID(&models, CAR_PARTS_ID_NEON);
    if (record.neonItem >= 1 && record.neonItem <= kNeonColorCount) {
        setNeon(getDressUpNeon(record.neonGroup, record.neonItem));
    } else {
        Sys::Printf(Sys::kLogWarning,
                    record.neonGroup == kDressUpNeon1 ? "CarDisp::changeModelID() : neon ERROR [ NEON_STRAIGHT %d ]\n"
                                                      : "CarDisp::changeModelID() : neon ERROR [ NEON_SPOT %d ]\n",
                    record.neonItem);
    }
}

void CarDisp::dressFrame(const CarModelIndices& models, const DressUpRecord& record) {
    const int illumination = CAR_PARTS_ID_FLAME_ILLUMINATION_N + record.aero;
    if (record.plateItem == 0) {
        changeModelID(&kNoModels, illumination);
        setPlateFrame(0);
        return;
    }
    if (record.plateGroup < kDressUpPlate1 || record.plateGroup > kDressUpPlate3) {
        Sys::Printf(Sys::kLogWarning, "CarDisp::changeModelID() : flameType ERROR [ %d %d ]\n", record.plateGroup,
                    record.plateItem);
        return;
    }
    changeModelID(&models, illumination);
    if (getDressUpPlateFrame(record.plateGroup, record.plateItem) != 0) {
        setPlateFrame(getDressUpFrameId(record));
    } else {
        constexpr const char* kFrameErrors[] = {"CarDisp::changeModelID() : flame ERROR [ FLAME_1 %d ]\n",
                                                "CarDisp::changeModelID() : flame ERROR [ FLAME_2 %d ]\n",
                                                "CarDisp::changeModelID() : flame ERROR [ FLAME_3 %d ]\n"};
        // Ties the messages to the plate groups. With the range test above, it keeps the index
        // within the table.
        static_assert(std::size(kFrameErrors) == kDressUpPlate3 - kDressUpPlate1 + 1);
        Sys::Printf(Sys::kLogWarning, kFrameErrors[record.plateGroup - kDressUpPlate1], record.plateItem);
    }
}

// Reads the shown parts back into a record, undoing the offsets that setDressUp() adds. The clamps
// to 0 turn an empty group into the first choice.
bool CarDisp::GetDressUp(DressUpRecord* record) const {
    if (record == nullptr) {
        return false;
    }
    const CarLook& look = m_state.look;
    record->init();
    record->aero = getAeroVariant();
    record->bonnet = std::max(getPart(kGroupBonnet) - CAR_PARTS_ID_BONNET, 0);
    record->mirror = std::max(getPart(kGroupMirror) - CAR_PARTS_ID_S_MIRROR, 0);
    record->trunk = getPart(kGroupTrunk) >= CAR_PARTS_ID_TRUNK_NC_N;

    const int wing = getPart(kGroupWing);
    if (wing >= CAR_PARTS_ID_WING_A) {
        record->wing = wing - CAR_PARTS_ID_WING_A + 1;
    } else {
        // The mask has a bit per aero variant, so variant 2 tests bit 2. A wing that is shown
        // counts as 0 if its kit has one, and otherwise -1 is stored.
        const bool kitHasWing = (getCarSpec(look.carType).wingMask >> record->aero & 1) != 0;
        record->wing = wing != -1 && kitHasWing ? 0 : -1;
    }

    record->setWheel(look.wheelType);
    record->setSticker(look.vinyl);
    record->setNeon(getPart(kGroupNeon) != -1 ? look.neon : 0);
    record->setPlate(getPlateFrameDesign(look.np.flame));
    record->wheelColor = look.wheelColor;
    record->stickerColor = look.vinylColor;
    record->plateColor = getPlateFrameColor(look.np.flame);
    record->defColor = look.defColor;
    record->cusColor = look.cusColor;
    return true;
}
