// The small records that describe the cabinet rather than a play. A new play keeps them.
#pragma once

#include <array>
#include <cstdint>

namespace Sys::Utility {
class DateTime;
}

namespace Mode {

/// The progress of a check or of a request to a server.
enum ESystemState : int32_t {
    ESystemState_None = 0,  ///< Never started.
    ESystemState_Checking = 1,
    ESystemState_NG = 2,
    ESystemState_OK = 3,
};

/// The card vendor unit and the IC card reader.
struct CabinetSetting {
    bool innerCardReady = false;  ///< A card lies at the vendor's reader, checked and ready to sell.
    bool stackerHasCards = false;
    bool started = false;    ///< The start-up has set this record.
    bool mIcCardRw = false;  ///< The operator uses the reader.
};

/// Which of the other devices the operator uses, as the start-up found it.
struct DeviceSettings {
    bool mMgCardRw = false;
    bool mIcCardVender = false;
    bool mForceFeedback = false;
    bool mTouchPanel = false;
};

struct CabinetState {
    bool watchDevices = false;  ///< Errors of the I/O board are shown. The test mode reports them in its own way.
};

/// What the attract modes show; the cabinet link keeps the shop's screens in step with it.
struct ModeState {
    uint8_t attractMovieId = 0;  ///< 0 to 2.
    uint8_t attractRankingId = 0;
    uint32_t attractRandomSeed = 0;
};

/// The maker's network service, as its client last reported it.
struct VantuStatus {
    ESystemState authentication = ESystemState_None;
    ESystemState update = ESystemState_None;
    ESystemState download = ESystemState_None;
    bool updateAvailable = false;
    bool newerVersion = false;
    int updatePercent = 0;
    uint32_t downloadRevision = 0;
    uint32_t updateRevision = 0;
    int downloadPercent = -1;  ///< -1 without a download.
};

/// When the shop closes, in slots of 15 minutes from midnight.
struct CloseTimeSetting {
    uint8_t closeType = 2;              ///< A Sys::Setting::CloseType; this one is never.
    std::array<uint32_t, 7> weekday{};  ///< From Sunday.
    uint32_t everyDay = 0;

    /// From 15 minutes before the closing time to 30 minutes after it, also across midnight.
    bool IsInClosingWindow(const Sys::Utility::DateTime& localTime) const;

    /// The same for now.
    bool IsInClosingWindow() const;
};

/// What the terminal's team pages hand to each other.
struct TeamIDs {
    uint32_t searchContext = 0;  ///< 1 when the request came from the shop's team list or from a notice.
    uint32_t representativeCar = 0;
};

}  // namespace Mode
