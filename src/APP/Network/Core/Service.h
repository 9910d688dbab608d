// The base of classes that talk to the game server by operation name and want the answers on their own thread.
//
//     bool FillPing(k529::protobuf::PingRequest& request) override;        // asked by Request("ping")
//     bool OnPing(const k529::protobuf::PingResponse& response) override;  // called by a later Update
#pragma once

#include <boost/system/error_code.hpp>
#include <memory>
#include <string>
#include <vector>

#include "APP/Network/Core/Operations.h"

namespace google::protobuf {
class Message;
}

namespace Sys {

/// One thread only. It may be destroyed while requests are out; their answers are dropped. Each request is a pending
/// call that Update looks at once a frame.
class Service {
public:
    explicit Service(std::string logName = "service");
    virtual ~Service();
    Service(const Service&) = delete;
    Service& operator=(const Service&) = delete;

    /// Has the request filled, and sends it. False for an unknown name, a hook that declines or an incomplete request.
    bool Request(const std::string& operation);

    /// Hands each answer that has come back to its hook, followed by OnDispatched.
    void Update();

    /// Whether a request has not come back yet. One that has may still be waiting for Update.
    bool IsBusy() const;

protected:
    /// Of the response being dispatched: why the call failed, or ServerError::Refused for a non-zero `error`.
    const boost::system::error_code& GetError() const { return m_error; }

    /// A fill hook answers whether it has filled the request, a response hook whether it has handled the response.
    /// Response hooks also run for failed calls, with an empty response.
#define SYS_DECLARE_HOOKS(name, RequestType, ResponseType)       \
    virtual bool Fill##name(k529::protobuf::RequestType&) {      \
        return false;                                            \
    }                                                            \
    virtual bool On##name(const k529::protobuf::ResponseType&) { \
        return false;                                            \
    }
    SYS_SERVER_OPERATIONS(SYS_DECLARE_HOOKS)
#undef SYS_DECLARE_HOOKS

    virtual void OnDispatched() {}

private:
    struct Call;

    bool Fill(google::protobuf::Message& request);
    bool Dispatch(const google::protobuf::Message& response);

    std::string m_logName;
    std::vector<std::shared_ptr<Call>> m_calls;  ///< Sent and not yet dispatched.
    boost::system::error_code m_error;
};

}  // namespace Sys
