#include "APP/Network/Http/RequestHandlerBase.h"

namespace Sys::Http {

void RequestHandlerBase::HandleRequest(const Request& /*request*/, Reply& reply, Completion completion) {
    reply = StockReply(kNotImplemented);
    FinishReply(reply);
    completion();
}

}  // namespace Sys::Http
