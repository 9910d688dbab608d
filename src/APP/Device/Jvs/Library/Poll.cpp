// The poll of a node, and its reply.
#include <array>
#include <span>

#include "APP/Device/Jvs/Library/Bus.h"
#include "common/ByteWriter.h"

using namespace Sys::Device;
using namespace Sys::Device::Jvs;
using namespace Sys::Device::JvsWire;
using common::ByteReader;

namespace {

constexpr int kServiceDebouncePolls = 2;
// Well below the 180 failures that JvioThread allows, so with reconnection on the library restarts
// the bus before the thread gives up.
constexpr int kPollsBeforeReconnection = 60;

// Rounds up: 18 bits need (18 + 7) / 8 = 3 bytes, and 0 bits need none.
constexpr std::uint8_t BytesFor(int bits) {
    return (bits + 7) / 8;
}

/// Switches come most significant first; an odd byte is the upper half of its word.
void ReadSwitchWords(ByteReader& reader, int byteCount, std::span<std::uint16_t> words) {
    // Three bytes fill two words: the first takes bytes 0 and 1, the second takes byte 2 shifted
    // up by 8.
    for (int i = 0; 2 * i < byteCount; ++i) {
        words[i] = 2 * i + 1 < byteCount ? reader.ReadBigEndian<std::uint16_t>() : reader.Read<std::uint8_t>() << 8;
    }
}

/// What reads a command's part of the reply.
enum class ReplyPart : std::uint8_t {
    // For commands whose reply is the report byte alone.
    None,
    PollNumber,
    DipSwitches,
    SerialConfigured,
    SerialExchange,
    CoinIncrease,
    CoinDecrease,
    Switches,
    Coins,
    Analog,
    Key,
    GeneralSwitches,
};

struct Reader {
    ReplyPart part = ReplyPart::None;
    std::uint8_t first = 0;   ///< The players, coin slots, channels, bytes or serial limit that the part reads.
    std::uint8_t second = 0;  ///< The switch bytes of each player.
};

/// Each command is added together with what reads its part of the reply. The one poll of the bus is built anew for
/// each request into the room that it already has, since the board is polled every few milliseconds.
class Poll {
public:
    /// Of one request: the maker's, a change of each coin slot in both directions, the inputs and the outputs.
    static constexpr std::size_t kMostCommands = 6 + 3 * JvioNodeImage::kSlots + 5 + 2;

    // Needs board.transaction to be set. The reply is read in the order in which the commands are
    // added here, and the poll number has to come first, because IsStale looks for it there.
    void Build(Board& board, const Q9JVIO_Node& record) {
        m_pBoard = &board;
        m_transaction = *board.transaction;
        m_request.Clear();
        m_niReaders = 0;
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
        // Skips the status and the first command's report to reach the number. A repeated poll
        // keeps its number, so a late reply to its first sending still counts as the answer.
        ByteReader reader(reply.data);
        reader.Skip(sizeof(Status) + sizeof(Report));
        const auto number = reader.Read<std::uint8_t>();
        // A reply that is damaged or too short to hold a number is not stale; it goes on to Apply,
        // which refuses it.
        return m_pBoard->TakesMakerCommands() && reply.intact && reader.IsOk() && number != m_transaction.number;
    }

    /// Changes the record only when all of the reply is sound.
    bool Apply(const Packet& reply, Q9JVIO_Node& record) {
        // The parts are read into a copy, so a fault in the last one leaves the record as it was.
        m_next = record;
        ByteReader reader(reply.data);
        bool sound = reply.intact && reader.Read<std::uint8_t>() == kStatusOk;
        for (const Reader& read : std::span(m_readers).first(m_niReaders)) {
            // One report precedes each part. After a bad one nothing more is read, since the place
            // of the later parts would be uncertain.
            sound = sound && reader.Read<std::uint8_t>() == kReportOk;
            if (sound) {
                Read(read, reader, m_next);
            }
        }
        // Bytes left over refuse the reply as well, as they show that it does not fit the request.
        if (!sound || !reader.IsOk() || !reader.IsAtEnd()) {
            return false;
        }
        record = m_next;
        return true;
    }

private:
    // Reports are matched to commands by position, so each command must pass through here exactly
    // once. Whatever the caller writes to m_request next still belongs to this command.
    void Add(Command command, std::initializer_list<std::uint8_t> parameters, Reader reader = {}) {
        m_request.Write(command);
        m_request.WriteArray(parameters);
        m_readers[m_niReaders++] = reader;
    }

    /// How many of a function or option are in use.
    static std::uint8_t InUse(const std::map<char, int>& uses, char letter) {
        // A letter that was never chosen is missing from the map and counts as 0, like one that
        // was turned off.
        const auto use = uses.find(letter);
        return use != uses.end() ? static_cast<std::uint8_t>(use->second) : 0;
    }

    std::uint8_t Uses(char letter) const { return InUse(m_pBoard->functions, letter); }

    void AddMakerCommands(const Q9JVIO_Node& record) {
        Add(kPollNumber, {m_transaction.number}, {ReplyPart::PollNumber});
        if (m_pBoard->repeatParam) {
            Add(kSetParameter, {Q9JVIO_REPEATED_PARAM, m_pBoard->repeatedValue, 0});
        }
        if (InUse(m_pBoard->options, 'D') > 0) {
            Add(kReadDipSwitches, {}, {ReplyPart::DipSwitches});
        }
        // Slots count from 1 on the wire and from 0 in the record.
        for (std::uint8_t slot = 1; slot <= Uses('C'); ++slot) {
            Add(kMechCoinMode, {slot, static_cast<std::uint8_t>(record.coins[slot - 1].mechMode)});
        }
        if (m_transaction.configureSerial) {
            Add(kSerialConfigure, {record.serialConfig[0], record.serialConfig[1]}, {ReplyPart::SerialConfigured});
        }
        // Sent even when there is nothing to write, since the same command fetches the bytes that
        // the board has received.
        if (const std::uint8_t limit = InUse(m_pBoard->options, 'S'); limit > 0) {
            Add(kSerialExchange, {limit, static_cast<std::uint8_t>(m_transaction.serialCount)},
                {ReplyPart::SerialExchange, limit});
            m_request.WriteBytes(m_transaction.Serial());
        }
    }

    /// Before the coins are read, so that the counts in the reply include the changes.
    void AddCoinChanges() {
        // The amounts come from the transaction and not the record, so a repeated poll asks for
        // the same change under the same number.
        for (int slot = 0; slot < Uses('C'); ++slot) {
            AddCoinChange(kIncreaseCoins, slot, m_transaction.coins[slot].pendingIncrease, ReplyPart::CoinIncrease);
            AddCoinChange(kDecreaseCoins, slot, m_transaction.coins[slot].pendingDecrease, ReplyPart::CoinDecrease);
        }
    }

    void AddCoinChange(Command command, int slot, std::uint16_t amount, ReplyPart part) {
        if (amount != 0) {
            Add(command, {static_cast<std::uint8_t>(slot + 1)}, {part, static_cast<std::uint8_t>(slot)});
            m_request.WriteBigEndian(amount);
        }
    }

    void AddInputs() {
        // The test switch is read even of a board whose features were never chosen.
        const std::uint8_t players = Uses('P');
        // With no features chosen both numbers are 0, and this part of the reply is a single byte.
        const std::uint8_t bytes = BytesFor(Uses('B'));
        Add(kReadSwitches, {players, bytes}, {ReplyPart::Switches, players, bytes});
        if (const std::uint8_t slots = Uses('C')) {
            Add(kReadCoins, {slots}, {ReplyPart::Coins, slots});
        }
        if (const std::uint8_t channels = Uses('A')) {
            Add(kReadAnalog, {channels}, {ReplyPart::Analog, channels});
        }
        if (Uses('K') > 0) {
            Add(kReadKey, {}, {ReplyPart::Key});
        }
        if (const std::uint8_t count = BytesFor(Uses('W'))) {
            Add(kReadGeneralSwitches, {count}, {ReplyPart::GeneralSwitches, count});
        }
    }

    void AddOutputs(const Q9JVIO_Node& record) {
        // Taken from the record and not the transaction, so a repeated poll still carries the
        // newest outputs.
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

    // Each case must take exactly the bytes of its part, or all the parts after it are read from
    // the wrong place.
    void Read(const Reader& read, ByteReader& reader, Q9JVIO_Node& node) const {
        switch (read.part) {
        case ReplyPart::None:
            break;
        case ReplyPart::PollNumber:
            // IsStale has already compared the number.
            reader.Skip(1);
            break;
        case ReplyPart::DipSwitches:
            node.dipSwitches = reader.Read<std::uint8_t>();
            break;
        case ReplyPart::SerialConfigured:
            node.serialConfigRequested = false;
            break;
        case ReplyPart::SerialExchange:
            ReadSerialExchange(read.first, reader, node);
            break;
        case ReplyPart::CoinIncrease:
            // The change is confirmed, so RequestChange can hand over the next one. The new count
            // comes with the Coins part of the same reply.
            node.coins[read.first].pendingIncrease = 0;
            break;
        case ReplyPart::CoinDecrease:
            node.coins[read.first].pendingDecrease = 0;
            break;
        case ReplyPart::Switches:
            node.testSwitches = reader.Read<std::uint8_t>();
            for (int player = 0; player < read.first; ++player) {
                // A player's words start at a multiple of four however few bytes are read, so
                // player 1 starts at word 4. Q9JVIO_EndCycle relies on these places.
                ReadSwitchWords(reader, read.second, std::span(node.switches).subspan(player * node.kWordsPerPlayer));
            }
            break;
        case ReplyPart::Coins:
            for (JvioCoinSlot& slot : std::span(node.coins).first(read.first)) {
                const auto word = reader.ReadBigEndian<std::uint16_t>();
                // One word carries both values: kMaxCoinCount serves as the mask of the count, and
                // the condition sits in the bits from kCoinConditionShift up.
                slot.count = word & kMaxCoinCount;
                slot.condition = static_cast<CoinCondition>(word >> kCoinConditionShift);
            }
            break;
        case ReplyPart::Analog:
            for (std::uint16_t& value : std::span(node.analogInputs).first(read.first)) {
                value = reader.ReadBigEndian<std::uint16_t>();
            }
            break;
        case ReplyPart::Key:
            node.key = reader.Read<std::uint8_t>();
            break;
        case ReplyPart::GeneralSwitches:
            ReadSwitchWords(reader, read.first, node.generalSwitches);
            break;
        }
    }

    void ReadSerialExchange(std::uint8_t limit, ByteReader& reader, Q9JVIO_Node& node) const {
        const std::span<const std::uint8_t> sent = m_transaction.Serial();
        const auto accepted = reader.Read<std::uint8_t>();
        node.serialCount = reader.Read<std::uint8_t>();
        // Checked before anything is copied: the board cannot take more than was sent, and the
        // limit is at most the room in serialBytes. Fail makes Apply refuse the whole reply.
        if (accepted > sent.size() || node.serialCount > limit) {
            reader.Fail();
            return;
        }
        std::ranges::copy(reader.ReadBytes(node.serialCount), node.serialBytes.begin());
        // What the board had no room for goes back, unless newer bytes have taken its place.
        if (node.transmitCount == 0) {
            // Of 16 bytes sent and 10 accepted, the last 6 move to the front and go out with the
            // next transaction.
            node.transmitCount = sent.size() - accepted;
            std::copy(sent.begin() + accepted, sent.end(), node.transmitBytes.begin());
        }
    }

    Board* m_pBoard = nullptr;
    Transaction m_transaction;
    common::ByteWriter m_request;
    std::array<Reader, kMostCommands> m_readers{};
    // Entries of m_readers from here on are left over from earlier requests.
    std::size_t m_niReaders = 0;
    Q9JVIO_Node m_next;  ///< The record as the reply changes it, until all of the reply has been read.
};

/// The poll that was sent last, if any. Like the bus it is never destroyed.
Poll& LastPoll() {
    static auto* const poll = new Poll;
    return *poll;
}

Transaction BeginTransaction(Board& board, Q9JVIO_Node& record) {
    Transaction transaction;
    // Wraps from 255 to 0, which is enough because numbers are only compared for equality.
    transaction.number = ++board.lastNumber;
    std::ranges::copy(record.coins, transaction.coins.begin());
    transaction.configureSerial = record.serialConfigRequested;
    // A message longer than the record's room is dropped whole.
    if (record.transmitCount <= record.transmitBytes.size()) {
        std::copy_n(record.transmitBytes.begin(), record.transmitCount, transaction.serial.begin());
        transaction.serialCount = record.transmitCount;
    }
    // The bytes now belong to the transaction. The zero also tells ReadSerialExchange that no
    // newer ones have come since.
    record.transmitCount = 0;
    return transaction;
}

/// Counts the last poll as failed unless it has been answered.
void CloseLastPoll(Bus& bus) {
    // The exchange makes a poll count once, though both Q9JVIO_EndCycle and the next Q9JVIO_Send
    // call this.
    if (!std::exchange(bus.replyOutstanding, false)) {
        return;
    }
    if (++bus.boards[bus.currentNode].failedPolls >= kPollsBeforeReconnection && bus.reconnect) {
        bus.step = Bus::Step::Reset;
    }
}

void CountService(JvioServiceSlot& slot, bool closed) {
    // No command tells the board of service counts, so the pending change is made right here.
    slot.count += std::exchange(slot.pendingIncrease, 0) - std::exchange(slot.pendingDecrease, 0);
    // A press counts at the second closed poll in a row: debounce goes from 0 to 1 to 2 and then
    // stays at 2 until the switch opens, so holding it adds no more.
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
        // Bringing the bus up can take several calls, one in each poll cycle. No poll goes out
        // meanwhile, and Q9JVIO_Receive answers the same code.
        Q9JVIO_Initialize(report);
        return Q9JVIO_TRY_RECONNECTION;
    }
    if (node < 1 || node > bus.nodeCount) {
        return Q9JVIO_NO_SUCH_NODE;
    }

    Board& board = bus.boards[node];
    Q9JVIO_Node& record = bus.records[node];
    // A transaction that is still here was never confirmed and goes out again under its old
    // number. Newer coin changes and serial bytes wait in the record until it is done.
    if (!board.transaction) {
        board.transaction = BeginTransaction(board, record);
    }
    record.serialCount = 0;
    bus.currentNode = node;
    // Set before the write, so that a failed write counts as a failed poll too.
    bus.replyOutstanding = true;
    ++bus.pollCount;
    Poll& poll = LastPoll();
    poll.Build(board, record);
    return bus.Write(node, poll.GetRequest()) ? 1 : Q9JVIO_PORT_FAILED;
}

// Answers 1 once a reply is in the record, 0 while none has come and the caller may look again,
// and otherwise an error code.
int Q9JVIO_Receive() {
    Bus& bus = TheBus();
    if (!bus.replyOutstanding) {
        return bus.reconnect ? Q9JVIO_TRY_RECONNECTION : Q9JVIO_NO_NODES;
    }
    const Packet* reply = bus.Read();
    while (reply != nullptr && LastPoll().IsStale(*reply)) {
        reply = bus.Read();
    }
    if (reply == nullptr) {
        return bus.port.GetLastError() == 0 ? 0 : Q9JVIO_PORT_FAILED;
    }
    // The transaction and replyOutstanding stay set, so CloseLastPoll counts a failure and the
    // next send repeats the transaction.
    if (!LastPoll().Apply(*reply, bus.records[bus.currentNode])) {
        return Q9JVIO_BAD_REPLY;
    }
    Board& board = bus.boards[bus.currentNode];
    board.transaction.reset();
    board.failedPolls = 0;
    bus.replyOutstanding = false;
    return 1;
}

// Call it once in each cycle, after the wait for the reply: the debouncing counts calls, not time.
void Q9JVIO_EndCycle() {
    Bus& bus = TheBus();
    CloseLastPoll(bus);
    // One more than nodeCount, since record 0 is the master's.
    for (Q9JVIO_Node& record : std::span(bus.records).first(bus.nodeCount + 1)) {
        for (int player = 0; player < JvioNodeImage::kPlayers; ++player) {
            const std::uint16_t switches = record.switches[player * JvioNodeImage::kWordsPerPlayer];
            // Service slot n belongs to the switch of player n, so kPlayers must not exceed
            // kSlots.
            CountService(record.services[player], (switches & kSwitchService) != 0);
        }
    }
}
