// The state that the files of the JVS library share.
#pragma once

#include <chrono>
#include <initializer_list>
#include <map>
#include <optional>
#include <span>
#include <vector>

#include "APP/Device/Jvs/Library/Q9JVIO.h"
#include "APP/Device/Serial/Terminal.h"
#include "APP/Device/Wire/JvsWire.h"

namespace Sys::Device::Jvs {

using Clock = std::chrono::steady_clock;

/// How long a node may take over a request outside the polls.
inline constexpr std::chrono::milliseconds kRequestTimeout{150};

/// What a board must do exactly once. It is sent again, under the same number, until a reply to it has come.
struct Transaction {
    std::uint8_t number = 0;
    std::array<JvioCounter, JvioNodeImage::kSlots> coins{};
    bool configureSerial = false;
    std::array<std::uint8_t, JvioNodeImage::kSerialBytes> serial{};
    std::size_t serialCount = 0;

    std::span<const std::uint8_t> Serial() const { return std::span(serial).first(serialCount); }
};

struct Board {
    enum class Link { Nothing, Addressed, Up };

    Link link = Link::Nothing;
    int failedPolls = 0;  ///< In a row.
    std::vector<JvsWire::Feature> features;
    std::map<char, int> functions;  ///< Those in use, by letter.
    std::map<char, int> options;
    std::uint8_t repeatedValue = 0;
    bool repeatParam = false;
    std::uint8_t lastNumber = 0;
    std::optional<Transaction> transaction;

    const JvsWire::Feature* Find(std::uint8_t code) const;
    bool TakesMakerCommands() const { return Find(JvsWire::kFeatureMaker) != nullptr; }
    /// How many of a function or option the board has reported.
    int Offers(char letter) const;
    int OffersOption(char letter) const;
};

struct Bus {
    enum class Step { Reset, FirstAddress, Address, Enquiry, Up };

    /// False when the port did not take all of it.
    bool Write(int node, common::ByteSpan data);
    bool Write(int node, std::initializer_list<std::uint8_t> data) { return Write(node, common::ByteSpan(data)); }
    /// The next packet for the master, null for none yet. It stays until the next read.
    const JvsWire::Packet* Read();
    /// Drops old replies, writes, and starts the time-out.
    void Ask(int node, common::Bytes data);
    bool IsOverdue() const { return Clock::now() >= deadline; }

    std::string path;
    Baud baud = Baud::k115200;
    Terminal port;
    JvsWire::PacketParser parser;
    JvsWire::Packet received;  ///< The last packet read.
    common::Bytes wire;        ///< The last packet written, as it went out.
    bool reconnect = false;

    Step step = Step::Reset;
    int currentNode = 0;  ///< The one being addressed, asked or polled.
    Clock::time_point deadline;
    int resetCount = 0;
    int refusedAddresses = 0;
    int nodeCount = 0;
    int pollCount = 0;
    bool replyOutstanding = false;

    std::array<Q9JVIO_Node, JvioNodeImage::kNodeLimit> records;
    std::array<Board, JvioNodeImage::kNodeLimit> boards;
};

/// It is never destroyed, since the board's thread may still run when the process ends.
Bus& TheBus();

}  // namespace Sys::Device::Jvs
