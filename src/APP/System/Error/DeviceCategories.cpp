#include "APP/System/Error/DeviceCategories.h"

namespace Sys::Error {
namespace {

constexpr MessageRow kCoinMessages[] = {
    {static_cast<int>(CoinError::Jam), "Coin error1"},
    {static_cast<int>(CoinError::ServiceSwitch), "Coin error2"},
    {static_cast<int>(CoinError::CounterDisconnected), "Coin error3"},
};

constexpr MessageRow kIoMessages[] = {
    {static_cast<int>(IoError::NoBus), "I/O error1"},
    {static_cast<int>(IoError::WrongBoard), "I/O error2"},
    {static_cast<int>(IoError::LinkLost), "I/O error3"},
};

constexpr MessageRow kIcCardMessages[] = {
    {0, "Success"},
    {static_cast<int>(IcCardError::Disconnect), "CARD R/W Disconnect"},
    {static_cast<int>(IcCardError::Initialize), "CARD R/W Initialize error"},
    {static_cast<int>(IcCardError::DisconnectUnit1), "CARD R/W Disconnect(UNIT1)"},
    {static_cast<int>(IcCardError::InitializeUnit1), "CARD R/W Initialize error(UNIT1)"},
    {static_cast<int>(IcCardError::DisconnectUnit2), "CARD R/W Disconnect(UNIT2)"},
    {static_cast<int>(IcCardError::InitializeUnit2), "CARD R/W Initialize error(UNIT2)"},
};

constexpr MessageRow kCameraMessages[] = {
    {static_cast<int>(CameraError::Disconnect), "EnvSensor disconnect error"},
};

constexpr MessageRow kStrPcbMessages[] = {
    {static_cast<int>(StrPcbError::Overrun), "STR PCB overrun error"},
    {static_cast<int>(StrPcbError::Framing), "STR PCB framing error"},
    {static_cast<int>(StrPcbError::Parity), "STR PCB parity error"},
    {static_cast<int>(StrPcbError::Ram), "STR PCB RAM error"},
    {static_cast<int>(StrPcbError::VolumeDevice), "STR Volume device error"},
    {static_cast<int>(StrPcbError::OverCurrent), "STR PCB over current error"},
    {static_cast<int>(StrPcbError::VolumeConnection), "STR Volume connection error"},
    {static_cast<int>(StrPcbError::VolumeOverSpeed), "STR Volume over speed error"},
    {static_cast<int>(StrPcbError::MotorCurrent), "Motor current error"},
    {static_cast<int>(StrPcbError::MotorCurrentSensor), "Motor current sensor  error"},
    {static_cast<int>(StrPcbError::MotorPowerOn), "Motor power ON error"},
    {static_cast<int>(StrPcbError::Link), "STR PCB Link error"},
};

constexpr MessageRow kVenderMessages[] = {
    {static_cast<int>(VenderError::Disconnect), "IC card Vendor disconnect error"},
    {static_cast<int>(VenderError::Initialize), "IC card Vendor Initialize error"},
    {static_cast<int>(VenderError::Jammed), "IC card vendor jammed error"},
    {static_cast<int>(VenderError::CardRead), "IC card read error"},
};

template <class Category>
const Category& TheCategory() {
    static const Category category;
    return category;
}

}  // namespace

detail::CoinCategory::CoinCategory() : TableCategory("Coin", kCoinMessages, "Coin error") {}

const boost::system::error_category& GetCoinCategory() {
    return TheCategory<detail::CoinCategory>();
}

boost::system::error_code make_error_code(CoinError error) {
    return {static_cast<int>(error), GetCoinCategory()};
}

detail::IoCategory::IoCategory() : TableCategory("I/O", kIoMessages, "I/O error") {}

const boost::system::error_category& GetIoCategory() {
    return TheCategory<detail::IoCategory>();
}

boost::system::error_code make_error_code(IoError error) {
    return {static_cast<int>(error), GetIoCategory()};
}

detail::IcCardCategory::IcCardCategory() : TableCategory("IcCard", kIcCardMessages, "IcCard error") {}

const boost::system::error_category& GetIcCardCategory() {
    return TheCategory<detail::IcCardCategory>();
}

boost::system::error_code make_error_code(IcCardError error) {
    return {static_cast<int>(error), GetIcCardCategory()};
}

detail::CameraCategory::CameraCategory() : TableCategory("EnvSensor", kCameraMessages, "EnvSensor error") {}

const boost::system::error_category& GetCameraCategory() {
    return TheCategory<detail::CameraCategory>();
}

boost::system::error_code make_error_code(CameraError error) {
    return {static_cast<int>(error), GetCameraCategory()};
}

detail::StrPcbCategory::StrPcbCategory() : TableCategory("StrPcb", kStrPcbMessages, "StrPcb error") {}

const boost::system::error_category& GetStrPcbCategory() {
    return TheCategory<detail::StrPcbCategory>();
}

boost::system::error_code make_error_code(StrPcbError error) {
    return {static_cast<int>(error), GetStrPcbCategory()};
}

detail::VenderCategory::VenderCategory() : TableCategory("Vendor", kVenderMessages, "Vendor error") {}

const boost::system::error_category& GetVenderCategory() {
    return TheCategory<detail::VenderCategory>();
}

boost::system::error_code make_error_code(VenderError error) {
    return {static_cast<int>(error), GetVenderCategory()};
}

}  // namespace Sys::Error
