/*
 * Moves a car's look between the game's DressUp and the protocol's Car. One table pairs each
 * DressUp member with the getter and setter of its Car field, and reading, writing and partial
 * updates all loop over it, so they cover the same parts.
 */
#include "APP/Game/PlayState/Records/RaceCarInfo.h"

namespace Mode {
namespace {

using k529::protobuf::Car;

struct DressUpField {
    uint32_t DressUp::*member;
    uint32_t (Car::*get)() const;
    void (Car::*set)(uint32_t);
};

// A part without a row is silently passed over by all three functions. Since every member has the
// same type, a row that pairs the wrong member and accessor still compiles.
constexpr DressUpField kDressUpFields[] = {
    {&DressUp::defaultColor, &Car::default_color, &Car::set_default_color},
    {&DressUp::customColor, &Car::custom_color, &Car::set_custom_color},
    {&DressUp::wheel, &Car::wheel, &Car::set_wheel},
    {&DressUp::wheelColor, &Car::wheel_color, &Car::set_wheel_color},
    {&DressUp::aero, &Car::aero, &Car::set_aero},
    {&DressUp::bonnet, &Car::bonnet, &Car::set_bonnet},
    {&DressUp::wing, &Car::wing, &Car::set_wing},
    {&DressUp::mirror, &Car::mirror, &Car::set_mirror},
    {&DressUp::sticker, &Car::sticker, &Car::set_sticker},
    {&DressUp::stickerColor, &Car::sticker_color, &Car::set_sticker_color},
    {&DressUp::neon, &Car::neon, &Car::set_neon},
    {&DressUp::trunk, &Car::trunk, &Car::set_trunk},
    {&DressUp::plate, &Car::plate, &Car::set_plate},
    {&DressUp::plateColor, &Car::plate_color, &Car::set_plate_color},
    {&DressUp::specialSticker, &Car::special_sticker, &Car::set_special_sticker},
    {&DressUp::specialStickerColor, &Car::special_sticker_color, &Car::set_special_sticker_color},
};

}  // namespace

void ResetCar(Car& car) {
    // Has to come first, as it would wipe whatever was set before it; it also drops the ids.
    car.Clear();
    SetDressUp(car, DressUp());
    car.set_tune_power(0);
    car.set_tune_handling(0);
    car.set_title(0);
    car.set_level(ClassInfo::kNovice);
}

DressUp GetDressUp(const Car& car) {
    DressUp dressUp;
    for (const DressUpField& field : kDressUpFields) {
        dressUp.*field.member = (car.*field.get)();
    }
    return dressUp;
}

void SetDressUp(Car& car, const DressUp& dressUp) {
    for (const DressUpField& field : kDressUpFields) {
        (car.*field.set)(dressUp.*field.member);
    }
}

void ChangeDressUp(Car& car, const DressUp& before, const DressUp& after) {
    for (const DressUpField& field : kDressUpFields) {
        // The car's own value is not looked at. With a wheel of 2 before and 5 after, the car gets
        // 5 whatever it had; with 2 in both, a car that has 9 keeps it.
        if (after.*field.member != before.*field.member) {
            (car.*field.set)(after.*field.member);
        }
    }
}

}  // namespace Mode
