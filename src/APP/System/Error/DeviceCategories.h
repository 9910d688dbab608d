// The E-numbers of the cabinet's devices, and their categories. The magnetic card unit's are in MgCardCategory.h.
#pragma once

#include "APP/System/Error/TableCategory.h"

namespace Sys::Error {

// The value travels in the error code and picks the message row, so a new enumerator also needs a
// row in its table, or it reads as the general text.
enum class CoinError {
    Jam = 101,
    ServiceSwitch = 102,
    CounterDisconnected = 103,
};

enum class IoError {
    NoBus = 301,
    WrongBoard = 302,
    LinkLost = 303,
};

// The tens digit tells the unit: 70x names none, 71x is unit 1 and 72x unit 2. The last digit is 1
// for a disconnect and 2 for a failed initialization.
enum class IcCardError {
    Disconnect = 701,
    Initialize = 702,
    DisconnectUnit1 = 711,
    InitializeUnit1 = 712,
    DisconnectUnit2 = 721,
    InitializeUnit2 = 722,
};

enum class CameraError {
    Disconnect = 801,
};

enum class StrPcbError {
    Overrun = 2201,
    Framing = 2202,
    Parity = 2203,
    Ram = 2204,
    VolumeDevice = 2205,
    OverCurrent = 2206,
    VolumeConnection = 2207,
    VolumeOverSpeed = 2208,
    MotorCurrent = 2209,
    MotorCurrentSensor = 2210,
    MotorPowerOn = 2211,
    Link = 2212,
};

enum class VenderError {
    Disconnect = 2301,
    Initialize = 2302,
    Jammed = 2303,
    CardRead = 2304,
};

namespace detail {

// The constructor ties the class to its table; message() and name() come from TableCategory.
class CoinCategory final : public TableCategory {
public:
    CoinCategory();
};

class IoCategory final : public TableCategory {
public:
    IoCategory();
};

class IcCardCategory final : public TableCategory {
public:
    IcCardCategory();
};

class CameraCategory final : public TableCategory {
public:
    CameraCategory();
};

class StrPcbCategory final : public TableCategory {
public:
    StrPcbCategory();
};

class VenderCategory final : public TableCategory {
public:
    VenderCategory();
};

}  // namespace detail

// The one instance of each category lives behind these; a second CoinCategory would have another
// address, and its codes would compare unequal.
const boost::system::error_category& GetCoinCategory();
const boost::system::error_category& GetIoCategory();
const boost::system::error_category& GetIcCardCategory();
const boost::system::error_category& GetCameraCategory();
const boost::system::error_category& GetStrPcbCategory();
const boost::system::error_category& GetVenderCategory();

// Overloads found through the enum's namespace when an enumerator is converted, so they must stay
// beside the enums.
boost::system::error_code make_error_code(CoinError error);
boost::system::error_code make_error_code(IoError error);
boost::system::error_code make_error_code(IcCardError error);
boost::system::error_code make_error_code(CameraError error);
boost::system::error_code make_error_code(StrPcbError error);
boost::system::error_code make_error_code(VenderError error);

}  // namespace Sys::Error

// The trait enables the implicit conversion: with it, code == CoinError::Jam compiles and goes
// through make_error_code. An enum added above needs its own specialization.
template <>
struct boost::system::is_error_code_enum<Sys::Error::CoinError> : std::true_type {};
template <>
struct boost::system::is_error_code_enum<Sys::Error::IoError> : std::true_type {};
template <>
struct boost::system::is_error_code_enum<Sys::Error::IcCardError> : std::true_type {};
template <>
struct boost::system::is_error_code_enum<Sys::Error::CameraError> : std::true_type {};
template <>
struct boost::system::is_error_code_enum<Sys::Error::StrPcbError> : std::true_type {};
template <>
struct boost::system::is_error_code_enum<Sys::Error::VenderError> : std::true_type {};
