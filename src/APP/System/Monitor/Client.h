// The game's end of the monitor's queues. Nothing here waits.
#pragma once

#include <boost/system/error_code.hpp>
#include <memory>

namespace Sys::protobuf {
class Command;
class Reply;
}  // namespace Sys::protobuf

namespace Sys::Monitor {

/// A handle to the one client of the process. Calls must not overlap.
class Client {
public:
    /// Throws boost::system::system_error when the queues do not exist: see Queues.h.
    Client();

    /// A command with a new sequence number drops what is left of the one before. One that sets the date overtakes.
    bool Send(const protobuf::Command& command);

    /// Takes one reply, which holds every status of its sequence so far. True, with `reply` untouched, when none waits.
    bool Receive(protobuf::Reply& reply);

    /// Of the last Send.
    boost::system::error_code GetError() const;

private:
    class Impl;
    std::shared_ptr<Impl> m_pImpl;
};

}  // namespace Sys::Monitor
