// The IC card readers' library: two slots, each of which runs one request at a time on the library's thread.
//
// A request answers TRXRW_TAKEN, and its completion follows; or it answers a refusal, and nothing follows. Completions
// run on the library's thread and must not call the library. Any thread.
#pragma once

#include <functional>
#include <string>

#include "APP/Device/Wire/IcCardResponse.h"

enum trxrw_result {
    TRXRW_OK = 0,
    TRXRW_TAKEN = 1,
    TRXRW_CANCELLED = 3,
    TRXRW_BUSY = -1,
    TRXRW_CANNOT_OPEN = -2,
    TRXRW_BAD_ARGUMENT = -100,
    TRXRW_NOT_INITIALIZED = -101,
    TRXRW_NO_CARD = -200,
    TRXRW_READ_FAILED = -201,
    TRXRW_NOT_ATTACHED = -300,
    TRXRW_READER_LOST = -301,
    TRXRW_READER_FAULT = -302,
    TRXRW_UNSUPPORTED_CARD = -400,
    TRXRW_UNREADABLE_CARD = -401,
};

inline constexpr int TRXRW_DIRECT_LINK = 0x10000;       ///< For trxrw_attach.
inline constexpr int TRXRW_PAUSED_POLLING = 0x1000000;  ///< For trxrw_wait_touch: 10 ms between polls.

/// The card is null unless a touch wait has read one.
using trxrw_completion = std::function<void(int result, const Sys::Device::IcCardResponse* card)>;

/// Later calls do nothing.
void trxrw_init();

int trxrw_attach(int slot, const std::string& path, int flags, trxrw_completion completion);
/// Closes the reader and drops its request. No completion runs after this has returned.
void trxrw_detach(int slot);

int trxrw_reset(int slot, trxrw_completion completion);
int trxrw_req_led(int slot, int pattern, trxrw_completion completion);
int trxrw_req_beep(int slot, int pattern, trxrw_completion completion);

/// These two wait for a card: without limit for 0 seconds or less, and for 2147484 or more.
int trxrw_wait_touch(int slot, int seconds, int flags, trxrw_completion completion);
int trxrw_send_url(int slot, int seconds, int argument, const Sys::Device::IcCardResponse* header,
                   const std::string& address, const std::string& extra, trxrw_completion completion);

/// Ends a wait for a card with TRXRW_CANCELLED. The other requests are too short to stop.
void trxrw_cancel(int slot);

/// 1, 0, or -1 when there is no such slot.
int trxrw_is_busy(int slot);
