// The poll of a node, and its reply.
#include <functional>

#include "APP/Device/Jvs/Library/Bus.h"
#include "common/ByteWriter.h"

using namespace Sys::Device;
using namespace Sys::Device::Jvs;
using namespace Sys::Device::JvsWire;
using common::ByteReader;

namespace {

constexpr int kServiceDebouncePolls = 2;
constexpr int kPollsBeforeReconnection = 60;

constexpr std::uint8_t BytesFor(int bits) {
    return (bits + 7) / 8;
}

/// Switches come most significant first; an odd byte is the upper half of its word.
void ReadSwitchWords(ByteReader& reader, int byteCount, std::span<std::uint16_t> words) {
    for (int i = 0; 2 * i < byteCount; ++i) {
        words[i] = 2 * i + 1 < byteCount ? reader.ReadBigEndian<std::uint16_t>() : reader.Read<std::uint8_t>() << 8;
    }
}

/// Each command is added together with the code that reads its part of the reply.
class Poll {
public:
    Poll(Board& board, const Q9JVIO_Node& record) : m_board(board), m_transaction(*board.transaction) {
        if (board.TakesMakerCommands()) {
            AddMakerCommands(record);
        }
        AddCoinChanges();
        AddInputs();
        AddOutputs(record);
    }

    const common::Bytes& GetRequest() const { return m_request.View(); }

    /// A late reply to an earlier transaction.
    bool IsStale(const Packet& reply) const {
        ByteReader reader(reply.data);
        reader.Skip(sizeof(Status) + sizeof(Report));
        const auto number = reader.Read<std::uint8_t>();
        return m_board.TakesMakerCommands() && reply.intact && reader.IsOk() && number != m_transaction.number;
    }

    /// Changes the record only when all of the reply is sound.
    bool Apply(const Packet& reply, Q9JVIO_Node& record) const {
        Q9JVIO_Node next = record;
        ByteReader reader(reply.data);
        bool sound = reply.intact && reader.Read<std::uint8_t>() == kStatusOk;
        for (const Reader& read : m_readers) {
            sound = sound && reader.Read<std::uint8_t>() == kReportOk;
            if (sound && read) {
                read(reader, next);
            }
        }
        if (!sound || !reader.IsOk() || !reader.IsAtEnd()) {
            return false;
        }
        record = std::move(next);
        return true;
    }

private:
    using Reader = std::function<void(ByteReader&, Q9JVIO_Node&)>;

    void Add(Command command, std::initializer_list<std::uint8_t> parameters, Reader reader = {}) {
        m_request.Write(command);
        m_request.WriteArray(parameters);
        m_readers.push_back(std::move(reader));
    }

    std::uint8_t Uses(char letter) const { return m_board.functions[letter]; }

    void AddMakerCommands(const Q9JVIO_Node& record) {
        Add(kPollNumber, {m_transaction.number}, [](ByteReader& reader, Q9JVIO_Node&) { reader.Skip(1); });
        if (m_board.repeatParam) {
            Add(kSetParameter, {Q9JVIO_REPEATED_PARAM, m_board.repeatedValue, 0});
        }
        if (m_board.options['D'] > 0) {
            Add(kReadDipSwitches, {},
                [](ByteReader& reader, Q9JVIO_Node& node) { node.dipSwitches = reader.Read<std::uint8_t>(); });
        }
        for (std::uint8_t slot = 1; slot <= Uses('C'); ++slot) {
            Add(kMechCoinMode, {slot, static_cast<std::uint8_t>(record.coins[slot - 1].mechMode)});
        }
        if (m_transaction.configureSerial) {
            Add(kSerialConfigure, {record.serialConfig[0], record.serialConfig[1]},
                [](ByteReader&, Q9JVIO_Node& node) { node.serialConfigRequested = false; });
        }
        if (m_board.options['S'] > 0) {
            AddSerialExchange(m_board.options['S']);
        }
    }

    void AddSerialExchange(std::uint8_t limit) {
        const auto readBack = [limit, sent = m_transaction.serial](ByteReader& reader, Q9JVIO_Node& node) {
            const auto accepted = reader.Read<std::uint8_t>();
            node.serialCount = reader.Read<std::uint8_t>();
            if (accepted > sent.size() || node.serialCount > limit) {
                reader.Fail();
                return;
            }
            std::ranges::copy(reader.ReadBytes(node.serialCount), node.serialBytes.begin());
            // What the board had no room for goes back, unless newer bytes have taken its place.
            if (node.transmitCount == 0) {
                node.transmitCount = sent.size() - accepted;
                std::copy(sent.begin() + accepted, sent.end(), node.transmitBytes.begin());
            }
        };
        Add(kSerialExchange, {limit, static_cast<std::uint8_t>(m_transaction.serial.size())}, readBack);
        m_request.WriteBytes(m_transaction.serial);
    }

    /// Before the coins are read, so that the counts in the reply include the changes.
    void AddCoinChanges() {
        for (int slot = 0; slot < Uses('C'); ++slot) {
            AddCoinChange(kIncreaseCoins, slot, &JvioCounter::pendingIncrease);
            AddCoinChange(kDecreaseCoins, slot, &JvioCounter::pendingDecrease);
        }
    }

    void AddCoinChange(Command command, int slot, std::uint16_t JvioCounter::*pending) {
        if (const std::uint16_t amount = m_transaction.coins[slot].*pending; amount != 0) {
            Add(command, {static_cast<std::uint8_t>(slot + 1)},
                [slot, pending](ByteReader&, Q9JVIO_Node& node) { node.coins[slot].*pending = 0; });
            m_request.WriteBigEndian(amount);
        }
    }

    void AddInputs() {
        // The test switch is read even of a board whose features were never chosen.
        const std::uint8_t players = Uses('P');
        const std::uint8_t bytes = BytesFor(Uses('B'));
        Add(kReadSwitches, {players, bytes}, [players, bytes](ByteReader& reader, Q9JVIO_Node& node) {
            node.testSwitches = reader.Read<std::uint8_t>();
            for (int player = 0; player < players; ++player) {
                ReadSwitchWords(reader, bytes, std::span(node.switches).subspan(player * node.kWordsPerPlayer));
            }
        });
        if (const std::uint8_t slots = Uses('C')) {
            Add(kReadCoins, {slots}, [slots](ByteReader& reader, Q9JVIO_Node& node) {
                for (JvioCoinSlot& slot : std::span(node.coins).first(slots)) {
                    const auto word = reader.ReadBigEndian<std::uint16_t>();
                    slot.count = word & kMaxCoinCount;
                    slot.condition = static_cast<CoinCondition>(word >> kCoinConditionShift);
                }
            });
        }
        if (const std::uint8_t channels = Uses('A')) {
            Add(kReadAnalog, {channels}, [channels](ByteReader& reader, Q9JVIO_Node& node) {
                for (std::uint16_t& value : std::span(node.analogInputs).first(channels)) {
                    value = reader.ReadBigEndian<std::uint16_t>();
                }
            });
        }
        if (Uses('K') > 0) {
            Add(kReadKey, {}, [](ByteReader& reader, Q9JVIO_Node& node) { node.key = reader.Read<std::uint8_t>(); });
        }
        if (const std::uint8_t count = BytesFor(Uses('W'))) {
            Add(kReadGeneralSwitches, {count}, [count](ByteReader& reader, Q9JVIO_Node& node) {
                ReadSwitchWords(reader, count, node.generalSwitches);
            });
        }
    }

    void AddOutputs(const Q9JVIO_Node& record) {
        if (const std::uint8_t count = BytesFor(Uses('G'))) {
            Add(kWriteGeneral, {count});
            m_request.WriteBytes(std::span(record.generalOutputs).first(count));
        }
        if (const std::uint8_t channels = Uses('O')) {
            Add(kWriteAnalog, {channels});
            for (const std::uint16_t value : std::span(record.analogOutputs).first(channels)) {
                m_request.WriteBigEndian(value);
            }
        }
    }

    Board& m_board;
    const Transaction m_transaction;
    common::ByteWriter m_request;
    std::vector<Reader> m_readers;
};

/// The poll that was sent last. Like the bus it is never destroyed.
std::optional<Poll>& LastPoll() {
    static auto* const poll = new std::optional<Poll>;
    return *poll;
}

Transaction BeginTransaction(Board& board, Q9JVIO_Node& record) {
    Transaction transaction;
    transaction.number = ++board.lastNumber;
    std::ranges::copy(record.coins, transaction.coins.begin());
    transaction.configureSerial = record.serialConfigRequested;
    if (record.transmitCount <= record.transmitBytes.size()) {
        transaction.serial.assign(record.transmitBytes.begin(), record.transmitBytes.begin() + record.transmitCount);
    }
    record.transmitCount = 0;
    return transaction;
}

/// Counts the last poll as failed unless it has been answered.
void CloseLastPoll(Bus& bus) {
    if (!std::exchange(bus.replyOutstanding, false)) {
        return;
    }
    if (++bus.boards[bus.currentNode].failedPolls >= kPollsBeforeReconnection && bus.reconnect) {
        bus.step = Bus::Step::Reset;
    }
}

void CountService(JvioServiceSlot& slot, bool closed) {
    slot.count += std::exchange(slot.pendingIncrease, 0) - std::exchange(slot.pendingDecrease, 0);
    if (!closed) {
        slot.debounce = 0;
    } else if (slot.debounce < kServiceDebouncePolls && ++slot.debounce == kServiceDebouncePolls) {
        slot.count = std::min(slot.count + 1, kMaxCoinCount);
    }
}

}  // namespace

int Q9JVIO_Send(int node) {
    Bus& bus = TheBus();
    CloseLastPoll(bus);
    if (bus.step != Bus::Step::Up) {
        if (!bus.reconnect) {
            return Q9JVIO_NO_NODES;
        }
        std::string report;
        Q9JVIO_Initialize(report);
        return Q9JVIO_TRY_RECONNECTION;
    }
    if (node < 1 || node > bus.nodeCount) {
        return Q9JVIO_NO_SUCH_NODE;
    }

    Board& board = bus.boards[node];
    Q9JVIO_Node& record = bus.records[node];
    if (!board.transaction) {
        board.transaction = BeginTransaction(board, record);
    }
    record.serialCount = 0;
    bus.currentNode = node;
    bus.replyOutstanding = true;
    ++bus.pollCount;
    return bus.Write(node, LastPoll().emplace(board, record).GetRequest()) ? 1 : Q9JVIO_PORT_FAILED;
}

int Q9JVIO_Receive() {
    Bus& bus = TheBus();
    if (!bus.replyOutstanding) {
        return bus.reconnect ? Q9JVIO_TRY_RECONNECTION : Q9JVIO_NO_NODES;
    }
    std::optional<Packet> reply = bus.Read();
    while (reply && LastPoll()->IsStale(*reply)) {
        reply = bus.Read();
    }
    if (!reply) {
        return bus.port.GetLastError() == 0 ? 0 : Q9JVIO_PORT_FAILED;
    }
    if (!LastPoll()->Apply(*reply, bus.records[bus.currentNode])) {
        return Q9JVIO_BAD_REPLY;
    }
    Board& board = bus.boards[bus.currentNode];
    board.transaction.reset();
    board.failedPolls = 0;
    bus.replyOutstanding = false;
    return 1;
}

void Q9JVIO_EndCycle() {
    Bus& bus = TheBus();
    CloseLastPoll(bus);
    for (Q9JVIO_Node& record : std::span(bus.records).first(bus.nodeCount + 1)) {
        for (int player = 0; player < JvioNodeImage::kPlayers; ++player) {
            const std::uint16_t switches = record.switches[player * JvioNodeImage::kWordsPerPlayer];
            CountService(record.services[player], (switches & kSwitchService) != 0);
        }
    }
}
