// Names the standing changes of a result that waits in the stock, so that they can be undone if the server refuses it.
#pragma once

namespace Sys::Net {

/// The stocked request itself, which stays alive until the server has answered it; null for a result already taken.
using PendingTicket = const void*;

}  // namespace Sys::Net
