// The IC card readers. Start a request on a channel, wait until it is no longer busy, then ask IsError and GetResult.
// A channel that does not exist answers false, 0 or null.
#pragma once

#include <boost/system/error_code.hpp>
#include <string>

#include "APP/Device/Wire/IcCardResponse.h"

namespace Sys::Device {

class IcCard {
public:
    enum Channel { kPlayer = 0, kVender = 1 };

    /// The values of GetResult that are no errors of the reader.
    enum Result {
        kOk = 0,
        kCancelled = 3,
        kNoCard = -200,  ///< None was touched in time.
        kReadFailed = -201,
        kUnsupportedCard = -400,
        kUnreadableCard = -401,
    };

    static constexpr int kNoTimeLimit = -1;
    static constexpr int kPausedPolling = 0x1000000;  ///< The flags that the game waits with.
    static constexpr int kLedOff = 0;

    /// The drive cabinet has two channels, the terminal one. Each attaches its reader, and is busy until then.
    static void Create(bool twoChannels);
    static void Finalize();
    static bool IsCreated();
    static void Update();

    /// A disabled channel takes only Reset, and its errors are not logged. Answers the previous setting.
    static bool SetEnable(int channel, bool enable);
    static bool GetEnable(int channel);

    static bool IsBusy(int channel);
    static bool IsError(int channel);
    static boost::system::error_code GetErrorCode(int channel);  ///< An Error::IcCardError.
    static int GetResult(int channel);
    /// The card of the last successful WaitTouch.
    static const IcCardResponse* GetResponse(int channel);

    /// Each answers whether it was taken. In error only Reset is.
    static bool Reset(int channel);
    static bool WaitTouch(int channel, int seconds, int flags);
    static bool ReqLed(int channel, int pattern);   ///< 0 to 12.
    static bool ReqBeep(int channel, int pattern);  ///< 0 to 5.
    /// Pushes an address of up to 184 characters and a title of up to 32 to a phone: to that of `header`, which is
    /// copied, or to any when it is null.
    static bool SendUrl(int channel, const std::string& address, const std::string& title, const IcCardResponse* header,
                        int seconds, int argument);

    /// The request ends soon after; a wait ends with kCancelled.
    static bool Cancel(int channel);
};

}  // namespace Sys::Device
