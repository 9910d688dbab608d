/*
 * Holds the message tables of six device families and the categories that serve them. An
 * enumerator passes through make_error_code, which joins its number to the family's single
 * category object; message() on that code then searches the family's table, and a number without a
 * row gets the family's general text. The six groups differ only in their tables and names, so a
 * new family needs the same four pieces here: table, constructor, Get function and
 * make_error_code.
 */
#include "APP/System/Error/DeviceCategories.h"

namespace Sys::Error {
namespace {

// Value 101 reads "Coin error1": the text counts within the family, not by E-number.
constexpr MessageRow kCoinMessages[] = {
    {CoinError::Jam, "Coin error1"},
    {CoinError::ServiceSwitch, "Coin error2"},
    {CoinError::CounterDisconnected, "Coin error3"},
};

constexpr MessageRow kIoMessages[] = {
    {IoError::NoBus, "I/O error1"},
    {IoError::WrongBoard, "I/O error2"},
    {IoError::LinkLost, "I/O error3"},
};

// The only table here with a row for 0, so a zero code of this category reads "Success" instead of
// "IcCard error".
constexpr MessageRow kIcCardMessages[] = {
    {0, "Success"},
    {IcCardError::Disconnect, "CARD R/W Disconnect"},
    {IcCardError::Initialize, "CARD R/W Initialize error"},
    {IcCardError::DisconnectUnit1, "CARD R/W Disconnect(UNIT1)"},
    {IcCardError::InitializeUnit1, "CARD R/W Initialize error(UNIT1)"},
    {IcCardError::DisconnectUnit2, "CARD R/W Disconnect(UNIT2)"},
    {IcCardError::InitializeUnit2, "CARD R/W Initialize error(UNIT2)"},
};

// The device is called Camera in the code and EnvSensor in its text and category name.
constexpr MessageRow kCameraMessages[] = {
    {CameraError::Disconnect, "EnvSensor disconnect error"},
};

// Each StrPcbError from 2201 to 2212 has a row, so the general "StrPcb error" answers only numbers
// outside the enum.
constexpr MessageRow kStrPcbMessages[] = {
    {StrPcbError::Overrun, "STR PCB overrun error"},
    {StrPcbError::Framing, "STR PCB framing error"},
    {StrPcbError::Parity, "STR PCB parity error"},
    {StrPcbError::Ram, "STR PCB RAM error"},
    {StrPcbError::VolumeDevice, "STR Volume device error"},
    {StrPcbError::OverCurrent, "STR PCB over current error"},
    {StrPcbError::VolumeConnection, "STR Volume connection error"},
    {StrPcbError::VolumeOverSpeed, "STR Volume over speed error"},
    {StrPcbError::MotorCurrent, "Motor current error"},
    {StrPcbError::MotorCurrentSensor, "Motor current sensor  error"},
    {StrPcbError::MotorPowerOn, "Motor power ON error"},
    {StrPcbError::Link, "STR PCB Link error"},
};

constexpr MessageRow kVenderMessages[] = {
    {VenderError::Disconnect, "IC card Vendor disconnect error"},
    {VenderError::Initialize, "IC card Vendor Initialize error"},
    {VenderError::Jammed, "IC card vendor jammed error"},
    {VenderError::CardRead, "IC card read error"},
};

// One function-local static per category type: the first call builds it, thread-safely, and later
// calls return the same address, which codes compare.
template <class Category>
const Category& TheCategory() {
    static const Category category;
    return category;
}

}  // namespace

// The base stores a span over the rows, so the table must stay a static constant.
detail::CoinCategory::CoinCategory() : TableCategory("Coin", kCoinMessages, "Coin error") {}

const boost::system::error_category& GetCoinCategory() {
    return TheCategory<detail::CoinCategory>();
}

boost::system::error_code make_error_code(CoinError error) {
    // The cast gives the E-number itself, so CoinError::Jam becomes the value 101 in the coin
    // category.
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
