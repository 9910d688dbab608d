// The one window in which the cabinet shows an error over whatever is on the screen, and the network icon.
// Main thread only. Without a window, every function but MakeError does nothing and answers false, success or "".
#pragma once

#include <boost/system/error_code.hpp>
#include <string>

/// Loads the window's texture. Both answer false when there is nothing to do.
bool CreateErrorMessage();
bool DeleteErrorMessage();

/// Once a frame, between the renderer's BeginFrame and end.
void DrawErrorMessage();

/// Opens the window, with the error lamp and a sound; an open one shows the newer error instead. Refused while the
/// operator asks for the test mode. Only E-number 604 shows its sub-code.
bool SetErrorMessage(const boost::system::error_code& error, int subCode = 0);
/// Closes it and switches the lamp off.
void ClearErrorMessage();
bool IsErrorMessageDisp();
/// The last one, also after the window has closed.
boost::system::error_code GetErrorMessageCode();

/// Switch the network icon on and off; the window itself does not depend on them.
void SetErrorMessageForceDisp();
void ResetErrorMessageForceDisp();

/// What happened, and what to do about it.
std::string GetErrorMessageText(const boost::system::error_code& error);
std::string GetErrorMessageSubText(const boost::system::error_code& error);

/// The E-number with the category that owns its range; outside all ranges, the general debug error.
boost::system::error_code MakeError(int number);
