/*
 * Compares the car before the visit with the car that the editor has dressed, and sends the
 * difference as a whole Car. init() takes the starting record from the reference car and sets up
 * the editor, initwiat() is polled until the loads are over, and pressButton() then passes each
 * button to the editor. On OK the preview car's record is read back from the display, turned into
 * stored part numbers and laid over the loaded car. The starting record also serves to undo
 * changes, so it has to stay as init() left it.
 */
#include "APP/Terminal/Framework/DressUpTab.h"

#include "APP/Game/Car/Display/CarDispManager.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Protobuf/service.pb.h"
#include "APP/Terminal/Framework/LocalShared.h"
#include "APP/Terminal/Framework/RequestBuilders.h"
#include "APP/Terminal/Framework/RequestHolders.h"

namespace tlayout {
namespace {

namespace pb = k529::protobuf;

constexpr int kNeonGroupSize = 6;  ///< The spots follow the six straight neons.

}  // namespace

void applyDressUpToCar(const DressUpRecord& record, pb::Car& car) {
    const DressUpWheelInfo* wheel = getDressUpWheelInfo(record.wheelGroup, record.wheelItem);
    // Item 0, or an item without wheel info, is stored as wheel 0; the null check has to stay in
    // front of the read.
    car.set_wheel(record.wheelItem != 0 && wheel != nullptr ? static_cast<std::uint32_t>(wheel->wheel) : 0);
    car.set_wheel_color(record.wheelColor);
    car.set_aero(record.aero);
    car.set_bonnet(record.bonnet);
    car.set_wing(record.wing == -1 ? kWingRemoved : record.wing);
    car.set_mirror(record.mirror);
    car.set_trunk(record.trunk);
    // Both neon groups share one stored number: item 2 of kDressUpNeon2 becomes 2 + 6 = 8, while
    // item 2 of another group stays 2. Item 0 stays 0 in either.
    car.set_neon(record.neonItem != 0 && record.neonGroup == kDressUpNeon2 ? record.neonItem + kNeonGroupSize
                                                                           : record.neonItem);
    car.set_plate(getDressUpPlateFrame(record.plateGroup, record.plateItem));
    car.set_plate_color(record.plateColor);
    // A car wears one kind of sticker, so each branch clears the other kind's fields; the car
    // passed in may still hold them from its last save.
    if (record.stickerGroup == kDressUpSpecialSticker) {
        car.set_sticker(0);
        car.set_sticker_color(0);
        car.set_special_sticker(record.stickerItem);
        car.set_special_sticker_color(record.stickerColor);
    } else {
        car.set_sticker(getDressUpStickerType(record.stickerGroup, record.stickerItem));
        car.set_sticker_color(record.stickerColor);
        car.set_special_sticker(0);
        car.set_special_sticker_color(0);
    }
}

CC091_1Tab::CC091_1Tab(std::string_view layout, std::string_view buttons, CLocalShared& shared)
    : CTLayoutSelectEventInOut(layout, buttons), m_rShared(shared) {}

int CC091_1Tab::referenceCar() const {
    return m_rShared.m_valueStore.exists(kKeyCarRenderSlot) ? m_rShared.m_valueStore.getInt(kKeyCarRenderSlot)
                                                            : kDressUpReferenceCar;
}

// The record is reset first, so that without a display it holds defaults and not the last visit's
// car. The button states are asked for only after the editor's init(), and clearing the flag lets
// initwiat() start the editor anew.
void CC091_1Tab::init() {
    m_start.init();
    if (CarDispManager* display = CarDispManager::GetInstance(); display != nullptr) {
        display->GetMenuCarDressUp(referenceCar(), m_start);
    }
    m_editor.init(*this, m_rShared.m_pageTexts, m_rShared.m_rHolders.m_loadCar.response());
    setBtnStatesText(m_editor.getBtnStatesText());
    m_bStarted = false;
}

// The preview is updated before the loading test, so that parts go on the car during the wait as
// well. A missing display counts as loaded, and the flag keeps further calls from starting the
// editor again.
bool CC091_1Tab::initwiat() {
    updatePreview();
    CarDispManager* display = CarDispManager::GetInstance();
    if ((display != nullptr && display->IsLoading()) || m_editor.isLoading()) {
        return false;
    }
    if (!m_bStarted) {
        m_bStarted = true;
        m_editor.start();
    }
    return true;
}

void CC091_1Tab::updatePreview() {
    // A part whose model is still to load is put on the car once it has come: the menu scene's update, once a frame,
    // carries the display's loads on.
    m_editor.updatePreview();
    m_editor.updateCamera();
}

void CC091_1Tab::resetPreview() {
    if (CarDispManager* display = CarDispManager::GetInstance(); display != nullptr) {
        display->SetMenuCarDressUp(referenceCar(), &m_start);
    }
}

bool CC091_1Tab::pressButton(int id) {
    CarDispManager* display = CarDispManager::GetInstance();
    // Both the reference car and the preview car go back to the starting record before the editor
    // hears of the button.
    if (id == kDressUpReset && display != nullptr) {
        display->SetMenuCarDressUp(referenceCar(), &m_start);
        display->SetMenuCarDressUp(kDressUpPreviewCar, &m_start);
    }
    m_editor.onEvent(id);
    if (id != C091_1BtnIDOK) {
        return false;
    }
    // Starting from a copy of m_start means that without a display the two compare equal, and OK
    // then sends nothing, just as for an unchanged car.
    DressUpRecord preview = m_start;
    if (display != nullptr) {
        display->GetMenuCarDressUp(kDressUpPreviewCar, preview);
    }
    if (preview == m_start) {
        return false;
    }
    sendUpdateCar(preview);
    return true;
}

void CC091_1Tab::sendUpdateCar(const DressUpRecord& record) {
    const pb::LoadCarResponse& loaded = m_rShared.m_rHolders.m_loadCar.response();
    // The loaded car is the base, so fields that a dress-up record doesn't cover keep their loaded
    // values in the update.
    pb::Car car = loaded.has_car() ? loaded.car() : pb::Car::default_instance();
    applyDressUpToCar(record, car);
    m_rShared.m_rHolders.m_updateCar.send(
        &pb::Rpc::update_car, [&](pb::UpdateCarRequest& request) { makeUpdateCarRequestFromCar(request, car); });
    Sys::Printf(Sys::kLogInfoT, "CC091_1Tab UpdateCar car %u\n", car.car_id());
}

}  // namespace tlayout
