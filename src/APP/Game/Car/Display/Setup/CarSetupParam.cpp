// Fills the set-up records from a stored car or from a dress-up record. A value out of range is logged and replaced.
#include "APP/Game/Car/Color/BodyColor.h"
#include "APP/Game/Car/Display/CarDispManager.h"
#include "APP/Game/Car/Display/Setup/DressUpParts.h"
#include "APP/Game/Car/Tables/CarFiles.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Protobuf/k529.pb.h"

using k529::protobuf::Car;

namespace {

// What begins each warning of a source, with the name of the car id for its %s. The warning's own text follows.
constexpr const char* kRaceFromCar = "CarDispManager::SetupParam::setParamProCar() :[%s] ";
constexpr const char* kMenuFromCar = "CarDispManager::MenuCarCreateParam::setParamProCar() :[%s] ";
constexpr const char* kMenuFromDressUp = "CarDispManager::MenuCarCreateParam::setParamDressUp() :[%s] ";

/// The plate frame's warnings of a car from the server, which both records share.
struct FrameTexts {
    const char* plate;       ///< With the frame design.
    const char* plateColor;  ///< With the colour, the design and the design's number of colours.
    bool whole;              ///< The texts carry their own beginning, with the car's name first.
};
// These lack a beginning, so WarnIn sends them through Warn, which puts the writer's prefix first.
constexpr FrameTexts kFrameFromCar = {"out car->plate() = %d\n", "out car->plate_color() = %d, max[%d] = %d\n", false};
constexpr FrameTexts kFrameFromDressUp = {
    "CarDispManager::SetupParam::setParamDressUp() :[%s] out car->plate() = %d\n",
    "CarDispManager::SetupParam::setParamDressUp() :[%s] out car->plate_color() = %d, max[%d] = %d\n", true};

constexpr int kMirrorCount = 3;
constexpr int kRollbarCount = 6;
// This limit and the next are compared with >, the roll bar's with >=. The twin muffler thus
// starts at power tune 2, the lowered car at handling tune 6 and the roll bar at handling tune 8.
constexpr unsigned kLastSingleMufflerTune = 1;
constexpr unsigned kLastLowHandlingTune = 5;
constexpr unsigned kRollbarHandlingTune = 8;

constexpr int kTokyo = 13;
constexpr int kJapanAbroad = 20;

/// The car whose first custom colour is a model of its own, and that model.
constexpr unsigned kAnniversaryBase = 9;
constexpr unsigned kAnniversary = 10;

/// A car that changes its body with the handling tune: the stock id, and the first of four further ones.
struct GrowingBody {
    unsigned stock;
    unsigned firstStage;
};
// The further ids follow one another, one for each entry of kStageTunes: 57 grows into 78 to 81,
// and 58 into 82 to 85.
constexpr GrowingBody kGrowingBodies[] = {{57, 78}, {58, 82}};
constexpr unsigned kStageTunes[] = {2, 5, 8, 10};

// The id to show depends on the tune and colour, not only on the stored model. Either anniversary
// id is accepted and the custom colour decides between them, so a stored 10 with colour 0 is shown
// as 9.
int GetShownCarId(const Car& car) {
    const unsigned model = car.visual_model();
    if (model == kAnniversaryBase || model == kAnniversary) {
        return car.custom_color() == 1 ? kAnniversary : kAnniversaryBase;
    }
    for (const GrowingBody& body : kGrowingBodies) {
        if (model == body.stock || (model >= body.firstStage && model < body.firstStage + std::size(kStageTunes))) {
            // Counts the thresholds reached. Model 57 at handling tune 6 has passed 2 and 5, so
            // the stage is 2 and the id 78 + 2 - 1 = 79. A stored 80 at tune 0 goes back to 57.
            const auto stage =
                std::ranges::count_if(kStageTunes, [&](unsigned tune) { return car.tune_handling() >= tune; });
            return stage == 0 ? body.stock : body.firstStage + stage - 1;
        }
    }
    return model;
}

/// Two cars keep their own exhaust whatever their tune.
bool CanHaveTwinMuffler(int carId) {
    return carId != 6 && carId != 7;
}

/// The steps that both sources share. SetBody comes first, for the others build on its aero kit and colour.
class SetupWriter {
public:
    // The writer works on the set-up in place, through references, so the set-up must outlive it.
    // carType has to be right before the first step: the warnings name it, and the roll bar, wheel
    // and vinyl steps choose by it.
    SetupWriter(CarSetup& setup, const char* prefix) : m_setup(setup), m_ids(setup.useID.id), m_pPrefix(prefix) {}

    void SetBody(int aero, int bonnet, int defColor, int cusColor) {
        m_niAero = Limit(aero, kAeroVariantCount, "out car->aero() = %d\n");
        bonnet = Limit(bonnet, kBonnetVariantCount, "out car->bonnet() = %d\n");
        m_setup.defColor = Limit(defColor, kDefaultColorMax, "out car->default_color() = %d\n");
        // One more than the highest colour, because 0 is taken by "use the default colour".
        m_setup.cusColor = Limit(cusColor, kCustomColorMax + 1, "out car->custom_color() = %d\n");

        // Puts every group back to its starting part, which would wipe out any choice made before
        // this call. The later steps also count on it: where they leave a group alone, this is the
        // value that stays.
        m_setup.useID = {};
        for (const CarPartsGroup group :
             {kGroupAero, kGroupAeroCut, kGroupRetraClosed, kGroupRetraOpen, kGroupLight, kGroupWinkerR, kGroupWinkerL,
              kGroupRun, kGroupStop, kGroupWing, kGroupStopSpoiler}) {
            // These groups hold one part per aero kit in the same order, so the kit number is the
            // offset from the group's first part. Kit 2 takes the third part in each of them.
            m_ids[group] += m_niAero;
        }
        // The bonnet and its cut part take the same offset, so that they stay a pair.
        m_ids[kGroupBonnet] += bonnet;
        m_ids[kGroupBonnetCut] += bonnet;
    }

    // Has three outcomes: no wing at all, a fitted wing, or for 0 the wing of the aero kit that
    // SetBody chose. A number out of range becomes 0 in Limit and so keeps the kit's wing too.
    void SetWing(int wing) {
        if (wing == kWingRemoved || wing == -1) {
            m_ids[kGroupWing] = -1;
            m_ids[kGroupStopSpoiler] = -1;
        } else if (Limit(wing, kFittedWingCount + 1, "out car->wing() = %d\n") != 0) {
            // Fitted wings count from 1: number 1 is CAR_PARTS_ID_WING_A itself and
            // kFittedWingCount is CAR_PARTS_ID_WING_F.
            m_ids[kGroupWing] = CAR_PARTS_ID_WING_A + wing - 1;
            // Also replaces the kit's stop lamp, which would otherwise stay behind without its
            // spoiler. For a fitted wing that has no lamp this is -1.
            m_ids[kGroupStopSpoiler] = getFittedWingStopLamp(m_ids[kGroupWing]);
        }
    }

    void SetMuffler(bool isTwin) {
        // Each kind of muffler has one part per aero kit, so this needs the kit that SetBody
        // stored.
        m_ids[kGroupMuffler] = (isTwin ? CAR_PARTS_ID_MUFFLER_TWO_N : CAR_PARTS_ID_MUFFLER_ONE_N) + m_niAero;
    }

    void SetMirror(int mirror) {
        m_ids[kGroupMirror] = CAR_PARTS_ID_S_MIRROR + Limit(mirror, kMirrorCount, "out car->mirror() = %d\n");
    }

    void SetTrunk(bool isCarbon) {
        m_ids[kGroupTrunk] = (isCarbon ? CAR_PARTS_ID_TRUNK_NC_N : CAR_PARTS_ID_TRUNK_N_N) + m_niAero;
        m_ids[kGroupTrunkCut] = (isCarbon ? CAR_PARTS_ID_TRUNK_CUT_NC_N : CAR_PARTS_ID_TRUNK_CUT_N_N) + m_niAero;
    }

    /// An earned roll bar goes with the default colour. Rivals have the plain one without earning it.
    void SetRollbar(bool isEarned) {
        // An unearned bar is written as -1 for all but rivals. With an earned one, default colour
        // 4 gives the fifth bar; from colour 6 on there is no bar to match, and the group keeps
        // the -1 from SetBody.
        if (!isEarned) {
            m_ids[kGroupRollbar] = isRivalCar(m_setup.carType) ? CAR_PARTS_ID_ROLLBAR : -1;
        } else if (m_setup.defColor < kRollbarCount) {
            m_ids[kGroupRollbar] = CAR_PARTS_ID_ROLLBAR + m_setup.defColor;
        } else {
            Warn("out ROLLBAR [defcol,modelMax] = [%d,%d]\n", m_setup.defColor, kRollbarCount);
        }
    }

    void SetNeon(int neon) {
        m_setup.neon = Limit(neon, kNeonKindCount + 1, "out car->neon() = %d\n");
        // For 0 nothing is written, since SetBody has already left both groups at -1.
        if (m_setup.neon != 0) {
            m_ids[kGroupNeon] = CAR_PARTS_ID_NEON;
            m_ids[kGroupNeonReflection] = CAR_PARTS_ID_NEON_REF;
        }
    }

    // A car in the showroom has no driver and wears the number cover; elsewhere it is the other
    // way round. It has to follow SetBody, which resets both groups.
    void SetShowroom(bool isShowroom) {
        m_ids[kGroupDriver] = isShowroom ? -1 : CAR_PARTS_ID_DRIVER;
        m_ids[kGroupNumberCover] = isShowroom ? CAR_PARTS_ID_NUM_COVER : -1;
    }

    void SetWheel(int wheel, int color) {
        // A rival's wheels come from its own table entry, and the arguments are ignored.
        if (isRivalCar(m_setup.carType)) {
            const ProCarParam own = getProCarParam(m_setup.carType);
            wheel = own.wheel;
            color = own.wheelColor;
        }
        // Limit turns -1 into 0, so a set-up filled here never has the value for no wheels.
        m_setup.wheelType = Limit(wheel, kWheelTypeCount, "out car->wheel() = %d\n");
        m_setup.wheelColor = Limit(color, kWheelColorCount, "out car->wheel_color() = %d\n");
        // The comparison gives 1 for any wheel but the stock one, which is the inch-up size.
        m_setup.tireSize = m_setup.wheelType != kStockWheel;
    }

    void SetVinyl(int type, int color) {
        type = Limit(type, kVinylTypeCount, "out car->sticker() = %d\n");
        color = Limit(color, kVinylColorCount, "out car->sticker_color() = %d\n");
        // Only ids below kPlayerCarCount wear a vinyl. The values are checked before this, so a
        // bad one is logged even for a car that then gets the plain vinyl.
        const bool takesVinyl = m_setup.carType < kPlayerCarCount;
        m_setup.vinyl = takesVinyl ? type : kPlainVinyl;
        m_setup.vinylColor = takesVinyl ? color : 0;
    }

    // The design is settled first because the number of colours depends on it. If a bad design
    // falls back to 0, the colour is checked against the colours of design 0.
    void SetFrame(int design, int color, const FrameTexts& texts) {
        if (design < 0 || design >= kPlateFrameDesignCount) {
            WarnIn(texts, texts.plate, design);
            design = 0;
        }
        const int colorCount = getPlateFrameColorNum(design);
        if (color < 0 || color >= colorCount) {
            WarnIn(texts, texts.plateColor, color, design, colorCount);
            color = 0;
        }
        m_setup.np.flame = getPlateFrameId(design, color);
    }

    // At home a region of 0, be it stored or the result of a bad value, is replaced by the shop's
    // region, or by 13 if the shop has none. With the export files the stored region stays, except
    // that a country beginning with "JPN" gives 20.
    void SetPlace(const Car& car) {
        int& place = m_setup.np.place;
        place = Limit(car.region_id(), kPlatePlaceCount, "out car->region_id() = %d\n");
        if (!CarFile::IsExportSet()) {
            if (place == 0) {
                const int shop = Mode::GameInfo::GetInstance().GetPlaceInfo().regionId;
                place = shop != 0 ? shop : kTokyo;
            }
        } else if (car.has_country()) {
            Warn("car->country() = %s\n", car.country().c_str());
            if (car.country().starts_with("JPN")) {
                place = kJapanAbroad;
            }
        }
    }

    /// The value when it is below the count, else 0 after the warning, which is given the value.
    int Limit(int value, int count, const char* outText) const {
        if (value >= 0 && value < count) {
            return value;
        }
        Warn(outText, value);
        return 0;
    }

private:
    /// The source's beginning, then the warning's own text.
    template <class... Values>
    void Warn(const char* text, Values... values) const {
        // One line of the log in two calls: the prefix takes the car's name, and the second call
        // continues it with the values.
        Sys::Printf(Sys::kLogWarning, m_pPrefix, GetName());
        Sys::Printf(Sys::kLogContinue, text, values...);
    }

    template <class... Values>
    void WarnIn(const FrameTexts& texts, const char* text, Values... values) const {
        // A whole text has its own %s for the name, so the prefix must not be printed before it.
        if (texts.whole) {
            Sys::Printf(Sys::kLogWarning, text, GetName(), values...);
        } else {
            Warn(text, values...);
        }
    }

    const char* GetName() const { return getCarIdName(m_setup.carType); }

    CarSetup& m_setup;
    CarPartsSelection& m_ids;
    const char* m_pPrefix;
    // Written by SetBody and read by SetMuffler and SetTrunk; 0, the first kit, until then.
    int m_niAero = 0;
};

// A sticker that is not worn yields an empty record, without the team's id or name. A font outside
// 0 to 4 becomes 0, here without a warning.
TeamSticker GetTeamSticker(const Car& car) {
    if (!car.team_sticker()) {
        return {};
    }
    const unsigned font = car.team_sticker_font();
    return {true, static_cast<int>(car.team_id()), car.team_name(), font < kTeamFontCount ? static_cast<int>(font) : 0};
}

// Shared by the race and the menu records. It fixes carType first, then calls SetBody, then the
// steps that build on it, and does the plate and the team last.
void FillFromCar(CarSetup& setup, const Car& car, const char* prefix) {
    SetupWriter writer(setup, prefix);
    const int model = car.visual_model();
    // Cleared before the check so that a warning about the model does not carry the name of the
    // car that was here before.
    setup.carType = CAR_ID_NON;
    // Limit gives 0 for a bad model, but 0 passes its check as well. Comparing the result with the
    // input tells the two apart, and a bad model leaves CAR_ID_NON.
    if (writer.Limit(model, kFirstTrafficCarId, "out car->visual_model() = %d\n") == model) {
        setup.carType = GetShownCarId(car);
    }

    writer.SetBody(car.aero(), car.bonnet(), car.default_color(), car.custom_color());
    writer.SetWing(car.wing());
    writer.SetMuffler(CanHaveTwinMuffler(model) && car.tune_power() > kLastSingleMufflerTune);
    writer.SetMirror(car.mirror());
    writer.SetTrunk(car.trunk() != 0);
    writer.SetRollbar(car.tune_handling() >= kRollbarHandlingTune);
    writer.SetNeon(car.neon());
    writer.SetWheel(car.wheel(), car.wheel_color());
    // A special sticker takes the place of the ordinary one, with its own colour.
    if (car.special_sticker() != 0) {
        writer.SetVinyl(getDressUpStickerType(kDressUpSpecialSticker, car.special_sticker()),
                        car.special_sticker_color());
    } else {
        writer.SetVinyl(car.sticker(), car.sticker_color());
    }
    setup.highTune = car.tune_handling() > kLastLowHandlingTune;

    writer.SetPlace(car);
    // The plate keeps the stored model, not the shown id: a 57 that is shown as 79 has 57 here.
    // GetOwnPlate goes by carType instead. The next line reads this id, so the order matters.
    setup.np.carID = isFullCar(model) ? model : CAR_ID_NON;
    setup.np.color = getCarSpec(setup.np.carID).plateKind;
    // A second writer, so that frame warnings begin with the race record's text for a menu car
    // too. Its aero kit is still 0, which SetFrame does not use.
    SetupWriter(setup, kRaceFromCar).SetFrame(car.plate(), car.plate_color(), kFrameFromCar);
    setup.team = GetTeamSticker(car);
}

}  // namespace

CarOptionIds::CarOptionIds() {
    // Relies on the list beginning with the first part of each group, in the order of the groups.
    std::copy_n(CAR_PARTS_ID_LIST.begin(), id.size(), id.begin());
    for (const CarPartsGroup group :
         {kGroupRollbar, kGroupNumberCover, kGroupShadowMorph, kGroupNeon, kGroupNeonReflection, kGroupVinyl}) {
        // -1 means that the group shows no part, and checkParam accepts it in any group.
        id[group] = -1;
    }
}

VinylLayer CarSetup::GetVinylLayer() const {
    return {useID.id[kGroupAero], useID.id[kGroupBonnet], vinyl, vinylColor, defColor, cusColor};
}

NumberPlateSelection CarSetup::GetOwnPlate() const {
    return {carType, np.place, np.flame, getCarSpec(carType).plateKind};
}

void CarDispManager::SetupParam::InitArray() {
    for (CarSetup& setup : cars) {
        setup = {};
        // Race cars have a cast shadow, which the default choice of parts leaves out.
        setup.useID.id[kGroupShadowMorph] = CAR_PARTS_ID_SHADOW_MORPH;
    }
}

void CarDispManager::SetupParam::DestroyArray() {
    for (CarSetup& setup : cars) {
        // Only the names are cleared; the other fields keep their values.
        setup.team.teamName = std::string();
    }
}

void CarDispManager::SetupParam::setParamProCar(int number, const Car& car) {
    // The number is an index into cars, so one that is no race car's must not get further.
    if (!IsRaceCar(number)) {
        return;
    }
    CarSetup& setup = cars[number];
    FillFromCar(setup, car, kRaceFromCar);

    CarPartsSelection& ids = setup.useID.id;
    // SetBody has reset the parts inside FillFromCar, and with them the shadow from InitArray, so
    // it is set again.
    ids[kGroupShadowMorph] = CAR_PARTS_ID_SHADOW_MORPH;
    if (getPlateFrameIllumination(setup.np.flame) != -1) {
        // The lit part of a frame has to match the aero kit. The kit number is read back from the
        // aero part: the third aero part is an offset of 2.
        ids[kGroupFrameIllumination] += ids[kGroupAero] - CAR_PARTS_ID_AERO;
    }
}

// Without a car the slot keeps what it held.
void CarDispManager::SetupParam::setParamProCarIfAny(int number, const Car* car) {
    if (car != nullptr) {
        setParamProCar(number, *car);
    }
}

void CarDispManager::MenuCarCreateParam::setParamProCar(const Car& car, bool isShowroom, bool withTeam) {
    FillFromCar(*this, car, kMenuFromCar);
    // Only now, since FillFromCar resets the driver and the number cover on its way.
    SetupWriter(*this, kMenuFromCar).SetShowroom(isShowroom);
    if (!withTeam) {
        team = {};
    }
}

void CarDispManager::MenuCarCreateParam::setParamProCarIfAny(const Car* car, bool isShowroom) {
    if (car != nullptr) {
        setParamProCar(*car, isShowroom, true);
    }
}

// Changes the record in place: the car id, the plate's region and kind, the lowering and the team
// stay as they were. It is therefore meant for a record that already describes a car.
void CarDispManager::MenuCarCreateParam::setParamDressUp(const DressUpRecord& record, bool isShowroom) {
    // The dress-up record holds no tune, so the parts now worn show whether the twin muffler and
    // the roll bar were earned. Both must be read before SetBody resets them. The test relies on
    // the twin mufflers' ids lying above the single ones'.
    const bool hadTwinMuffler = useID.id[kGroupMuffler] >= CAR_PARTS_ID_MUFFLER_TWO_N;
    const bool hadRollbar = useID.id[kGroupRollbar] != -1;

    SetupWriter writer(*this, kMenuFromDressUp);
    writer.SetBody(record.aero, record.bonnet, record.defColor, record.cusColor);
    writer.SetWing(record.wing);
    writer.SetMuffler(CanHaveTwinMuffler(carType) && hadTwinMuffler);
    writer.SetMirror(record.mirror);
    writer.SetTrunk(record.trunk > 0);
    writer.SetRollbar(hadRollbar);
    writer.SetNeon(getDressUpNeon(record.neonGroup, record.neonItem));
    writer.SetShowroom(isShowroom);
    // The menu's group and item are first turned into a wheel number; a pair without an entry
    // gives the stock wheel.
    writer.SetWheel(getDressUpWheel(record.wheelGroup, record.wheelItem), record.wheelColor);
    writer.SetVinyl(getDressUpStickerType(record.stickerGroup, record.stickerItem), record.stickerColor);
    writer.SetFrame(getDressUpPlateFrame(record.plateGroup, record.plateItem), record.plateColor, kFrameFromDressUp);
}

// Only reports and never corrects. It goes on after a failure, so that one call logs all that is
// wrong.
bool CarDispManager::MenuCarCreateParam::checkParam() const {
    const char* const name = getCarIdName(carType);
    bool isSound = true;

    if (!isFullCar(carType)) {
        Sys::Printf(Sys::kLogWarning, "CarDispManager::MenuCarCreateParam::checkParam() : out carType[%d]\n", carType);
        isSound = false;
    }
    for (int group = 0; group < kCarPartsGroupCount; ++group) {
        const int part = useID.id[group];
        // An offset that ran past the end of its group gives a part of another group, and this
        // finds it.
        if (part != -1 && getCarPartsGroup(part) != group) {
            Sys::Printf(Sys::kLogWarning,
                        "CarDispManager::MenuCarCreateParam::checkParam() :[%s] out useID.id[%d] = name[%d = %s]\n",
                        name, group, part, getCarPartsIdName(part));
            isSound = false;
        }
    }
    if (np.carID != carType) {
        Sys::Printf(Sys::kLogWarning,
                    "CarDispManager::MenuCarCreateParam::checkParam() :[%s] carType[%d] != np.carID[%d]\n", name,
                    carType, np.carID);
        isSound = false;
    }

    // A range from first up to but not including end. np.place is the one entry that sets first,
    // as 0 there means that no region was chosen.
    struct Field {
        const char* outText;  ///< With the car's name and the value.
        int value;
        int end;
        int first = 0;
    };
    const Field fields[] = {
        {"CarDispManager::MenuCarCreateParam::checkParam() :[%s] out wheelType[%d]\n", wheelType, kWheelTypeCount},
        {"CarDispManager::MenuCarCreateParam::checkParam() :[%s] out wheelColor[%d]\n", wheelColor, kWheelColorCount},
        {"CarDispManager::MenuCarCreateParam::checkParam() :[%s] out tireSize[%d]\n", tireSize, 2},
        {"CarDispManager::MenuCarCreateParam::checkParam() :[%s] out neon[%d]\n", neon, kNeonKindCount + 1},
        {"CarDispManager::MenuCarCreateParam::checkParam() :[%s] out vinyl[%d]\n", vinyl, kVinylTypeCount},
        {"CarDispManager::MenuCarCreateParam::checkParam() :[%s] out vinylColor[%d]\n", vinylColor, kVinylColorCount},
        {"CarDispManager::MenuCarCreateParam::checkParam() :[%s] out np.place[%d]\n", np.place, kPlatePlaceCount, 1},
        {"CarDispManager::MenuCarCreateParam::checkParam() :[%s] out np.flame[%d]\n", np.flame, kPlateFrameCount},
        {"CarDispManager::MenuCarCreateParam::checkParam() :[%s] out np.color[%d]\n", np.color, kPlateKindCount},
        {"CarDispManager::MenuCarCreateParam::checkParam() :[%s] out defColor[%d]\n", defColor, kDefaultColorMax},
        {"CarDispManager::MenuCarCreateParam::checkParam() :[%s] out cusColor[%d]\n", cusColor, kCustomColorMax},
    };
    // Each field is judged by itself, so several can be logged for one car.
    for (const Field& field : fields) {
        if (field.value < field.first || field.value >= field.end) {
            Sys::Printf(Sys::kLogWarning, field.outText, name, field.value);
            isSound = false;
        }
    }
    return isSound;
}
