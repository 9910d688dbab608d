#include "APP/Device/Lamp/LampIO.h"

#include "APP/Device/Frame/Instance.h"
#include "APP/Device/Jvs/JvioControl.h"

namespace Sys::Device {
namespace {

struct Lamps {
    std::uint8_t buttons = 0;  ///< ControlOutput bits.
    std::uint8_t cabinet = 0;  ///< LampOutput bits.
    std::uint16_t levels = 0;
};

void Switch(std::uint8_t Lamps::*output, std::uint8_t bits, bool on) {
    if (Lamps* lamps = Instance<Lamps>().get()) {
        lamps->*output = on ? lamps->*output | bits : lamps->*output & ~bits;
    }
}

void StoreLevel(LampLevelShift shift, int level) {
    if (Lamps* lamps = Instance<Lamps>().get()) {
        lamps->levels = (lamps->levels & ~(kMaxLampLevel << shift)) | std::clamp(level, 0, kMaxLampLevel) << shift;
    }
}

}  // namespace

void LampIO::Initialize() {
    EnsureInstance<Lamps>();
}

void LampIO::Finalize() {
    Instance<Lamps>().reset();
}

void LampIO::Update() {
    if (const Lamps* lamps = Instance<Lamps>().get()) {
        JvioControl::SetGeneralOutput(kIoBoardNode, kControlOutputByte, lamps->buttons,
                                      kOutputVsLamp | kOutputViewLamp);
        JvioControl::SetGeneralOutput(kIoBoardNode, kLampOutputByte, lamps->cabinet,
                                      kOutputDimmableLamp | kOutputColorLamp);
        JvioControl::SetAnalogOutput(kIoBoardNode, kLampLevelChannel, lamps->levels, UINT16_MAX);
    }
}

void LampIO::ViewLampOn() {
    Switch(&Lamps::buttons, kOutputViewLamp, true);
}

void LampIO::ViewLampOff() {
    Switch(&Lamps::buttons, kOutputViewLamp, false);
}

bool LampIO::IsViewLampLit() {
    return Instance<Lamps>() && (Instance<Lamps>()->buttons & kOutputViewLamp) != 0;
}

void LampIO::VsLampOn() {
    Switch(&Lamps::buttons, kOutputVsLamp, true);
}

void LampIO::VsLampOff() {
    Switch(&Lamps::buttons, kOutputVsLamp, false);
}

void LampIO::LampOn() {
    Switch(&Lamps::cabinet, kOutputDimmableLamp, true);
}

void LampIO::LampOff() {
    Switch(&Lamps::cabinet, kOutputDimmableLamp, false);
}

void LampIO::SetLevel(int level) {
    StoreLevel(kDimmableShift, level);
}

void LampIO::ColorOn() {
    Switch(&Lamps::cabinet, kOutputColorLamp, true);
}

void LampIO::ColorOff() {
    Switch(&Lamps::cabinet, kOutputColorLamp, false);
}

void LampIO::SetColor(int red, int green, int blue) {
    StoreLevel(kRedShift, red);
    StoreLevel(kGreenShift, green);
    StoreLevel(kBlueShift, blue);
}

}  // namespace Sys::Device
