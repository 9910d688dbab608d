// The link between the cabinets of one shop. Every posted message goes to a multicast group, the sender included; every
// frame received is merged into the state kept for its sender, until that falls silent.
#pragma once

#include <boost/system/error_code.hpp>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace boost::asio {
class io_context;
}
namespace google::protobuf {
class Message;
}
namespace k529::protobuf {
class Message;
}

namespace Sys::Net {

class LinkSealer;
class LinkSealChecker;

inline constexpr char kLinkGroupAddress[] = "225.0.0.1";
inline constexpr uint16_t kLinkPort = 50765;

/// Usable from any thread. Its work runs on the owner's I/O service, which must outlive it.
class Local {
public:
    /// The values are the status words of the network core.
    enum class State { Stopped = 0, Starting = 1, Failed = 2, Running = 3 };

    /// A cabinet that is being heard. Two addresses can claim one pcb id.
    struct Peer {
        int pcbId = 0;
        uint32_t address = 0;   ///< IPv4, in host byte order.
        std::string pcbSerial;  ///< From its heart beat; empty before the first.

        bool operator==(const Peer&) const = default;
    };

    /// Frames of a pcb id above `pcbIdMax` are ignored. Throws boost::system::system_error for a `groupAddress` that is
    /// not dotted IPv4; one that is no multicast address is simply sent to.
    Local(boost::asio::io_context& ioService, const k529::protobuf::Message& prototype, int pcbIdMax,
          const std::string& groupAddress, uint16_t port);
    ~Local();
    Local(const Local&) = delete;
    Local& operator=(const Local&) = delete;

    /// False when the socket cannot be opened or bound. Throws boost::system::system_error, "set_option", when the
    /// group cannot be joined, as without a route; start may then be tried again. Changes nothing when already started,
    /// even after a receive failure: only stop and start bring the link back from that.
    bool start(int pcbId, int groupId);

    /// Drops the peers, and the messages not yet sent.
    void stop();

    /// Sends a copy. False when the link is not running, or the message is null, incomplete or above 1406 bytes.
    bool post_message(const google::protobuf::Message* message);

    State get_status(boost::system::error_code& error) const;

    /// Forgets every peer until its next frame.
    void clear_messages();

    /// Makes `messages` the state of each cabinet by its pcb id, empty for one that is not heard; of two that claim one
    /// id, the higher address wins. With `clear`, the next call sees only the fields received after this one.
    void GetMessages(std::vector<k529::protobuf::Message>& messages, bool clear);

    /// By pcb id, then address.
    std::vector<Peer> GetPeers() const;

    int GetPcbIdMax() const;

    /// The ids apply from the next frame. Cabinets of different groups ignore each other.
    int GetPcbId() const;
    void SetPcbId(int pcbId);
    int GetGroupId() const;
    void SetGroupId(int groupId);

    /// Seals every frame from now on; null for none.
    void SealFrames(std::unique_ptr<LinkSealer> sealer);

    /// Takes a frame of `pcbId` only under a seal that `checker` finds good, of a signer that `mayClaim` accepts, and
    /// newer than the last one taken from that signer; others are dropped. A null checker drops them all. Frames of
    /// other pcb ids are taken as they come, and so is every frame while this cabinet has that pcb id itself.
    void RequireSeal(int pcbId, std::unique_ptr<LinkSealChecker> checker,
                     std::function<bool(const std::string& signer)> mayClaim);

    /// Seconds of silence after which a peer is dropped, applied at its next frame; 0 or less for never. At first 3.
    int GetSessionTimeout() const;
    void SetSessionTimeout(int seconds);

private:
    class Impl;
    std::shared_ptr<Impl> m_pImpl;
};

}  // namespace Sys::Net
