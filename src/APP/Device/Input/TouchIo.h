// The touch panel's controller: has it test itself, and then follows its reports. TouchInput::SetEnable creates it.
#pragma once

#include <boost/system/error_code.hpp>

#include "APP/Device/Wire/TouchWire.h"

class TouchIo {
public:
    static constexpr int kDiagnosticGood = 0;
    static constexpr int kNoController = 2;

    static void Create();
    static void Finalize();
    static bool IsCreated();

    /// Clears the error and begins again with the self-test.
    static void Restart();
    static void Update();

    /// The controller has answered the self-test, well or badly.
    static bool IsDiagnosticFinished();
    static int GetDiagnosticResult();

    /// The self-test failed, which goes to the error log, or was not answered, which is for the caller to record.
    static bool IsError();
    static boost::system::error_code GetErrorCode();  ///< Error::OtherError::TouchPanel.

    /// The panel in this frame. Every touch lasts at least one frame.
    static Sys::Device::TouchWire::Report GetReport();

private:
    class impl;
};
