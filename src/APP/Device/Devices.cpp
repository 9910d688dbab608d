/*
 * Steps the cabinet's units once a frame and ends six of them at shutdown, in the reverse of the
 * order in which they are stepped. InputControl comes last in the step, after the units have moved
 * on.
 */
#include "APP/Device/Devices.h"

#include "APP/Device/Camera/OkaoSample.h"
#include "APP/Device/Camera/USBCamera.h"
#include "APP/Device/Frame/Instance.h"
#include "APP/Device/IcCard/IcCard.h"
#include "APP/Device/Input/InputControl.h"
#include "APP/Device/Input/TouchIo.h"
#include "APP/Device/Jvs/JvioControl.h"
#include "APP/Device/MgCard/MgCard.h"
#include "APP/Device/Serial/DeviceSetting.h"
#include "APP/Device/Vender/CardVender.h"
#include "APP/Device/Wheel/FFBIo.h"
#include "APP/Device/Wheel/ForceFeedBack.h"

namespace Sys::Device {

void UpdateDevices() {
    IcCard::Update();
    CardVender::Update();
    MgCard::Update();
    ForceFeedBack::Update();
    FFBIo::Update();
    TouchIo::Update();
    USBCamera::Update();
    OkaoSample::Update();
    JvioControl::Update();
    InputControl::Update();
}

// Dropping the settings comes last and gives up just the reference held here.
void FinalizeDevices() {
    OkaoSample::Finalize();
    USBCamera::Finalize();
    TouchIo::Finalize();
    MgCard::Finalize();
    CardVender::Finalize();
    IcCard::Finalize();
    // A unit that is still running keeps the settings that it has.
    Instance<DeviceSetting>().reset();
}

}  // namespace Sys::Device
