// The cars of a race as the protocol describes them. Apart from GameInfo.h, because the messages are slow to compile.
#pragma once

#include "APP/Game/PlayState/Records/UserData.h"
#include "APP/System/Protobuf/k529.pb.h"

namespace Mode {

/// Makes it the car of a player without data: complete, standard in every part, and without ids.
void ResetCar(k529::protobuf::Car& car);

DressUp GetDressUp(const k529::protobuf::Car& car);
void SetDressUp(k529::protobuf::Car& car, const DressUp& dressUp);

/// Writes only what differs between the two.
void ChangeDressUp(k529::protobuf::Car& car, const DressUp& before, const DressUp& after);

struct RaceCarInfo {
    RaceCarInfo() { ResetCar(car); }
    explicit RaceCarInfo(k529::protobuf::Car described) : car(std::move(described)) {}

    k529::protobuf::Car car;
    uint32_t starCount = 0;
    uint32_t consecutiveWins = 0;
    uint32_t ownedMeters = 0;
};

}  // namespace Mode
