// Opening the bus and bringing it up.
#include <cstdio>
#include <thread>

#include "APP/Device/Jvs/Library/Bus.h"
#include "common/ByteWriter.h"

using namespace Sys::Device;
using namespace Sys::Device::Jvs;
using namespace Sys::Device::JvsWire;

namespace {

constexpr std::size_t kOptionLetters = 8;
constexpr std::size_t kMaxIdentityLength = 100;
constexpr int kRequestTries = 8;
constexpr std::chrono::milliseconds kResetPause{30};
constexpr char kRevision[] = "0.50";
constexpr char kMasterIdentity[] = "Q9JVIO master";

/// Whether the reply is whole, and its first command has been carried out.
bool IsAcknowledged(const Packet& reply) {
    common::ByteReader reader(reply.data);
    return reply.intact && reader.Read<std::uint8_t>() == kStatusOk && reader.Read<std::uint8_t>() == kReportOk;
}

void ResetBus(Bus& bus) {
    // The standard asks for the command twice.
    bus.Write(kBroadcast, {kReset, kResetArgument});
    bus.Write(kBroadcast, {kReset, kResetArgument});
    for (Board& board : bus.boards) {
        board.link = Board::Link::Nothing;
        board.failedPolls = 0;
        board.transaction.reset();
    }
    bus.nodeCount = 0;
    ++bus.resetCount;
    bus.deadline = Clock::now() + kResetPause;
    bus.step = Bus::Step::FirstAddress;
}

void OfferAddress(Bus& bus) {
    bus.currentNode = bus.nodeCount + 1;
    bus.Ask(kBroadcast, {kSetAddress, static_cast<std::uint8_t>(bus.currentNode)});
    bus.step = Bus::Step::Address;
}

void Enquire(Bus& bus, int node) {
    bus.currentNode = node;
    bus.Ask(node, {kIdentify, kCommandRevision, kJvsRevision, kCommunicationRevision, kFeatures});
    bus.step = Bus::Step::Enquiry;
}

/// A serial port has no sense line, so the chain ends where an address finds no taker.
void AwaitAddress(Bus& bus) {
    const Packet* const reply = bus.Read();
    if (reply && IsAcknowledged(*reply)) {
        bus.boards[++bus.nodeCount].link = Board::Link::Addressed;
        if (bus.nodeCount + 1 < JvioNodeImage::kNodeLimit) {
            OfferAddress(bus);
        } else {
            Enquire(bus, 1);
        }
    } else if (reply || bus.IsOverdue()) {
        if (bus.nodeCount > 0) {
            Enquire(bus, 1);
        } else {
            ++bus.refusedAddresses;
            bus.step = Bus::Step::Reset;
        }
    }
}

bool ParseEnquiry(const Packet& reply, Board& board, std::string& identity) {
    constexpr int kRevisionCount = 3;
    common::ByteReader reader(reply.data);
    reader.Skip(sizeof(Status) + sizeof(Report));
    identity = reader.ReadTerminatedText().substr(0, kMaxIdentityLength);
    reader.Skip(kRevisionCount * (sizeof(Report) + sizeof(std::uint8_t)));
    const bool hasFeatures = reader.Read<std::uint8_t>() == kReportOk;

    board.features.clear();
    while (const auto code = reader.Read<std::uint8_t>()) {
        board.features.push_back({code, reader.Read<decltype(Feature::parameters)>()});
    }
    return IsAcknowledged(reply) && hasFeatures && reader.IsOk();
}

void AwaitEnquiry(Bus& bus) {
    const int node = bus.currentNode;
    const Packet* const reply = bus.Read();
    if (reply && ParseEnquiry(*reply, bus.boards[node], bus.records[node].identity)) {
        bus.boards[node].link = Board::Link::Up;
        if (node < bus.nodeCount) {
            Enquire(bus, node + 1);
        } else {
            bus.step = Bus::Step::Up;
        }
    } else if (reply || bus.IsOverdue()) {
        // Counted too: a board that takes its address and then talks nonsense must not keep the start-up waiting.
        ++bus.refusedAddresses;
        bus.step = Bus::Step::Reset;
    }
}

bool Request(Bus& bus, int node, const common::Bytes& data) {
    for (int attempt = 0; attempt < kRequestTries; ++attempt) {
        bus.Ask(node, data);
        const Packet* reply = nullptr;
        while (!(reply = bus.Read()) && !bus.IsOverdue()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (reply && IsAcknowledged(*reply)) {
            return true;
        }
    }
    return false;
}

/// Runs the request for one node, or with node 0 for each.
template <class Function>
int ForNodes(int node, Function request) {
    const Bus& bus = TheBus();
    if (node < 0 || node > bus.nodeCount) {
        return Q9JVIO_NO_SUCH_NODE;
    }
    if (node != 0) {
        return request(node) ? 1 : Q9JVIO_NOT_SUPPORTED;
    }
    for (int each = 1; each <= bus.nodeCount; ++each) {
        request(each);
    }
    return 1;
}

template <class... Arguments>
std::string Line(const char* format, Arguments... arguments) {
    char text[96];
    std::snprintf(text, sizeof(text), format, arguments...);
    return text;
}

std::string DescribeMaster(const Bus& bus) {
    const std::string name = Line("Master (%s):  ", kRevision);
    if (bus.step == Bus::Step::Up) {
        return name + std::to_string(bus.pollCount);
    }
    if (!bus.port.IsOpen() || bus.refusedAddresses > 0) {
        return name + "Not Connect Cable";
    }
    return name + Line("Reset %d", bus.resetCount);
}

std::string DescribeLink(int node, const Board& board) {
    if (board.link == Board::Link::Nothing) {
        return Line("I/O Board %d:  Nothing", node);
    }
    if (board.link == Board::Link::Addressed) {
        return Line("I/O Board %d:  Address", node);
    }
    return board.failedPolls == 0 ? Line("I/O Board %d:  Link OK", node)
                                  : Line("I/O Board %d:  Link Error %d", node, board.failedPolls);
}

}  // namespace

Bus& Jvs::TheBus() {
    static auto* const bus = new Bus;
    return *bus;
}

bool Bus::Write(int node, common::ByteSpan data) {
    EncodePacket(static_cast<std::uint8_t>(node), data, wire);
    return port.Write(wire) == static_cast<int>(wire.size());
}

const Packet* Bus::Read() {
    // Bounded, so that a line full of noise cannot hold the caller.
    constexpr int kMaxBytes = 1024;
    std::uint8_t byte = 0;
    for (int count = 0; count < kMaxBytes && port.Read({&byte, 1}) > 0; ++count) {
        if (parser.Feed(byte, received) && received.node == kMaster) {
            return &received;
        }
    }
    return nullptr;
}

void Bus::Ask(int node, common::Bytes data) {
    std::array<std::uint8_t, 4096> stale;
    port.Read(stale);
    parser = {};
    Write(node, common::ByteSpan(data));
    deadline = Clock::now() + kRequestTimeout;
}

std::mutex& Q9JVIO_GetMutex() {
    static std::mutex mutex;
    return mutex;
}

void Q9JVIO_SetPort(std::string path, int baudRate) {
    TheBus().path = std::move(path);
    TheBus().baud = std::min(ToBaud(baudRate), Baud::k115200);
}

int Q9JVIO_Open(std::string_view options, std::string& report) {
    Q9JVIO_Close();
    Bus& bus = TheBus();
    bus.reconnect = options.substr(0, kOptionLetters).find('R') != std::string_view::npos;

    const SerialParam param{.baud = bus.baud};
    Terminal::OpenResult result = bus.port.Open(bus.path, param);
    if (result == Terminal::OpenResult::Opened) {
        // The flag holds from the next opening on.
        bus.port.SetLowLatency();
        result = bus.port.Open(bus.path, param);
    }
    report = bus.path + (bus.port.IsOpen() ? " is open" : " does not open");
    return static_cast<int>(result);
}

void Q9JVIO_Close() {
    Bus& bus = TheBus();
    bus.port.Close();
    bus.step = Bus::Step::Reset;
    bus.resetCount = 0;
    bus.refusedAddresses = 0;
    bus.nodeCount = 0;
    bus.pollCount = 0;
    bus.replyOutstanding = false;
    bus.records.fill({});
    bus.boards.fill({});
}

int Q9JVIO_Initialize(std::string& report) {
    Bus& bus = TheBus();
    switch (bus.step) {
    case Bus::Step::Reset:
        ResetBus(bus);
        break;
    case Bus::Step::FirstAddress:
        if (bus.IsOverdue()) {
            OfferAddress(bus);
        }
        break;
    case Bus::Step::Address:
        AwaitAddress(bus);
        break;
    case Bus::Step::Enquiry:
        AwaitEnquiry(bus);
        break;
    case Bus::Step::Up:
        break;
    }
    report = DescribeMaster(bus);
    return bus.step == Bus::Step::Up ? 0 : 1;
}

int Q9JVIO_GetRefusedAddressCount() {
    return TheBus().refusedAddresses;
}

int Q9JVIO_GetNodeCount() {
    return TheBus().nodeCount;
}

Q9JVIO_Node& Q9JVIO_GetNode(int node) {
    return TheBus().records.at(node);
}

int Q9JVIO_GetLastError() {
    return TheBus().port.GetLastError();
}

int Q9JVIO_SetMainBoardId(int node, std::string_view text) {
    common::ByteWriter request;
    request.Write(kMainBoardId);
    request.WriteTerminatedText(text.substr(0, kMaxIdentityLength));
    return ForNodes(node, [&](int each) { return Request(TheBus(), each, request.View()); });
}

int Q9JVIO_SetBoardParam(int node, std::uint8_t parameter, std::uint8_t value, std::uint8_t key) {
    return ForNodes(node, [&](int each) {
        Board& board = TheBus().boards[each];
        if (parameter == Q9JVIO_REPEATED_PARAM) {
            board.repeatedValue = value;
        }
        return board.TakesMakerCommands() && Request(TheBus(), each, {kSetParameter, parameter, value, key});
    });
}

std::string Q9JVIO_GetStatusText(int kind, int index) {
    enum Index { kLink, kIdentity, kFeatureList };
    const Bus& bus = TheBus();
    if (kind == 0) {
        return index == kLink ? DescribeMaster(bus) : kMasterIdentity;
    }
    if (kind < 0 || kind >= JvioNodeImage::kNodeLimit) {
        return {};
    }
    const Board& board = bus.boards[kind];
    if (index == kLink) {
        return DescribeLink(kind, board);
    }
    if (board.link != Board::Link::Up || (index != kIdentity && index != kFeatureList)) {
        return {};
    }
    if (index == kIdentity) {
        return bus.records[kind].identity;
    }
    return Line(" %dP-%dSw,%dCoin,%dAdin,%dGout,%dAdout,%dSpi", board.Offers('P'), board.Offers('B'), board.Offers('C'),
                board.Offers('A'), board.Offers('G'), board.Offers('O'), board.OffersOption('S'));
}
