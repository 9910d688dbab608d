// What the play state needs of the I/O board. The cabinet's is JvsIoBoard, in a library of its own, so that the many
// users of the play state need not link the devices.
#pragma once

#include <boost/system/error_code.hpp>

namespace Mode {

class IoBoard {
public:
    virtual ~IoBoard() = default;

    /// Each takes one off the board's count; false when there is none.
    virtual bool TakeCoin() = 0;
    virtual bool TakeServicePress() = 0;

    virtual void SetCoinLock(bool locked) = 0;
    virtual bool IsTestSwitchOn() const = 0;

    /// Of the board itself, or else of the coin acceptor.
    virtual boost::system::error_code GetError() const = 0;
};

}  // namespace Mode
