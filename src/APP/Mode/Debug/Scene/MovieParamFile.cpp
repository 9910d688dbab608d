/*
 * Turns the tagged text of a shot into plain records, and those records into a car message and a
 * usable output name. parseMovieParamFile goes through the lists in order, picks the target record
 * by the list's type and lets ReadCar or ReadShot fill it seed by seed. The scanner's position is
 * the state they share: the readers search only as far as the closing seed tag, and the parser
 * alone moves past it. FillShotCar and SafeOutputName work on the finished records and need no
 * scanner.
 */
#include "APP/Mode/Debug/Scene/MovieParamFile.h"

#include <cstdio>

#include "APP/Game/Event/Data/ScannerBase.h"
#include "APP/Mode/Debug/Scene/ParamLists.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Protobuf/k529.pb.h"

namespace {

void ReadCar(ScannerBase& scanner, ShotCarRecord& car) {
    for (int field = 0; field < EventSceneCarParams::kCount; ++field) {
        // Starts at 0 for every field, so a missing tag gives 0 and not the value of the field
        // before it.
        std::int32_t value = 0;
        scanner.ReadInt(value, kMovieCarParamTags[field], "</SEED>");
        car.values[static_cast<std::size_t>(field)] = value;
    }
}

void ReadShot(ScannerBase& scanner, ShotRecord& shot) {
    constexpr const char* kMotionTags[kShotMotionCount] = {"<MED_FILE>", "<MED_FILE_2>", "<MED_FILE_3>"};
    constexpr const char* kColorTags[4] = {"<BG_COLOR_R>", "<BG_COLOR_G>", "<BG_COLOR_B>", "<BG_COLOR_A>"};
    for (int motion = 0; motion < kShotMotionCount; ++motion) {
        std::string& name = shot.motionFiles[static_cast<std::size_t>(motion)];
        name.clear();
        scanner.ReadText(name, kMotionTags[motion], "</SEED>");
    }
    shot.outputName.clear();
    scanner.ReadText(shot.outputName, "<OUT_PUT_FILE>", "</SEED>");
    for (int channel = 0; channel < 4; ++channel) {
        std::int32_t value = 0;
        scanner.ReadInt(value, kColorTags[channel], "</SEED>");
        shot.background[static_cast<std::size_t>(channel)] = value;
    }
    for (int car = 0; car < kShotCarCount; ++car) {
        char tag[32];
        std::int32_t value = 0;
        // Tags count cars from 1 and the arrays from 0: car 0 reads <CAR1_VISIBLE>, car 11 reads
        // <CAR12_VISIBLE>.
        std::snprintf(tag, sizeof tag, "<CAR%d_VISIBLE>", car + 1);
        scanner.ReadInt(value, tag, "</SEED>");
        // Only exactly 1 makes a car visible; 0, a missing tag or a number such as 2 hides it.
        shot.visible[static_cast<std::size_t>(car)] = value == 1;
        value = 0;
        std::snprintf(tag, sizeof tag, "<CAR%d_DP_MODE>", car + 1);
        scanner.ReadInt(value, tag, "</SEED>");
        shot.displayModes[static_cast<std::size_t>(car)] = value;
    }
}

}  // namespace

MovieParamFile parseMovieParamFile(std::span<const std::uint8_t> text) {
    MovieParamFile file;
    ScannerBase scanner;
    OpenParamLists(scanner, text);
    std::string type;
    while (ReadListType(scanner, type)) {
        Sys::Printf(Sys::kLogInfo, "===========WhileLOOP [%s] \n", type.c_str());
        // Counted before the type is looked at, so lists that are then passed over are included.
        ++file.listCount;
        int car = -1;
        for (int slot = 0; slot < kShotCarCount; ++slot) {
            char name[32];
            std::snprintf(name, sizeof name, "CAR_PARAM_%d", slot + 1);
            // CAR_PARAM_1 selects slot 0 and CAR_PARAM_12 slot 11. For any other type car stays
            // -1, which keeps it from being used as an index.
            if (type == name) {
                car = slot;
            }
        }
        const bool shot = type == "OPTION_PARAM";
        // The closing list tag bounds the search, so a seed of the following list is not taken for
        // this one. A list of an unknown type skips the loop and is passed over as a whole.
        while ((car >= 0 || shot) && scanner.HasBefore("<SEED>", "</LIST>")) {
            if (car >= 0) {
                ReadCar(scanner, file.cars[static_cast<std::size_t>(car)]);
            } else {
                ReadShot(scanner, file.shot);
            }
            // An unclosed seed or list ends the text: nothing after it could be read in order.
            if (!scanner.SkipTo("</SEED>")) {
                return file;
            }
        }
        if (!scanner.SkipTo("</LIST>")) {
            return file;
        }
        // The result is not needed: after the last list there is no further type to find, and
        // ReadListType ends the loop.
        scanner.SkipTo("<LIST>");
    }
    return file;
}

void FillShotCar(k529::protobuf::Car& car, const ShotCarRecord& record) {
    const auto value = [&](int field) {
        // A negative number wraps in the conversion: -1 becomes 4294967295.
        return static_cast<std::uint32_t>(record.values[static_cast<std::size_t>(field)]);
    };
    // The numbers are positions in kMovieCarParamTags, so a change in the order of those tags has
    // to be repeated here.
    car.set_car_id(value(0));
    car.set_region_id(value(1));
    car.set_manufacturer(value(2));
    car.set_model(value(3));
    car.set_visual_model(value(4));
    car.set_default_color(value(5));
    car.set_custom_color(value(6));
    car.set_wheel(value(7));
    car.set_wheel_color(value(8));
    car.set_aero(value(9));
    car.set_bonnet(value(10));
    car.set_wing(value(11));
    car.set_mirror(value(12));
    car.set_sticker(value(13));
    car.set_sticker_color(value(14));
    car.set_neon(value(15));
    car.set_trunk(value(16));
    car.set_plate(value(17));
    car.set_plate_color(value(18));
    car.set_special_sticker(value(19));
    car.set_special_sticker_color(value(20));
    car.set_tune_power(value(21));
    car.set_tune_handling(value(22));
    car.set_title(value(23));
    car.set_level(value(24));
    car.set_team_id(value(25));
    car.set_team_sticker_font(value(26));
    car.set_last_played_at(value(27));
    car.set_aura(value(28));
    // The record holds numbers only, so the texts and the team sticker flag get fixed values,
    // replacing whatever the message held before.
    car.set_name("");
    car.set_search_code("");
    car.set_team_name("");
    car.set_team_sticker(false);
}

std::string SafeOutputName(const std::string& name) {
    std::string safe;
    for (const char c : name) {
        // Works byte by byte: "../shot 1" becomes ".._shot_1", and a letter stored as two bytes in
        // UTF-8 becomes two underscores.
        const bool kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                          c == '-' || c == '.';
        safe += kept ? c : '_';
    }
    // Catches "." and "..", which would name a folder and not a file; an empty name also ends up
    // here and stays empty.
    if (safe.find_first_not_of('.') == std::string::npos) {
        safe.clear();
    }
    return safe;
}
