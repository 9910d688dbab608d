// How the card units keep their last error.
#pragma once

#include "APP/Setting/ErrorLog/ErrorLog.h"
#include "APP/System/Error/BasicCategory.h"

namespace Sys::Device {

class DeviceError {
public:
    bool IsSet() const { return m_bSet; }
    const boost::system::error_code& GetCode() const { return m_code; }

    /// The errors of a unit that the operator has disabled stay out of the error log.
    void Raise(const boost::system::error_code& code, bool unitEnabled) {
        if (unitEnabled) {
            ErrorLog::Put(code);
        }
        m_bSet = true;
        m_code = code;
    }

    /// The code stays readable.
    void Clear() { m_bSet = false; }
    void ForgetCode() { m_code = Error::Success(); }

private:
    bool m_bSet = false;
    boost::system::error_code m_code = Error::Success();
};

}  // namespace Sys::Device
