// Choosing which of a board's features the polls use.
#include "APP/Device/Jvs/Library/Bus.h"

using namespace Sys::Device;
using namespace Sys::Device::Jvs;
using namespace Sys::Device::JvsWire;

namespace {

/// Where a feature holds its count.
enum Count { kFirst, kSecond, kThird, kFirstTwo, kPresence };

// The limits keep what Poll reads and writes inside the arrays of JvioNodeImage: 4 for C is
// kSlots, 16 for A fills analogInputs, and 240 for G is 30 bytes. Raise one only together with its
// array.
struct LetterRow {
    char letter;
    int limit;
    FeatureCode feature;
    Count count;
};

constexpr LetterRow kFunctions[] = {
    {'A', 16, kFeatureAnalogInputs, kFirst}, {'B', 64, kFeatureSwitches, kSecond},
    {'C', 4, kFeatureCoins, kFirst},         {'G', 240, kFeatureGeneralOutputs, kFirst},
    {'H', 8, kFeatureHoppers, kFirst},       {'K', 1, kFeatureKeys, kPresence},
    {'O', 8, kFeatureAnalogOutputs, kFirst}, {'P', 4, kFeatureSwitches, kFirst},
    {'R', 8, kFeatureRotary, kFirst},        {'S', 2, kFeatureScreenPositions, kThird},
    {'T', 1, kFeatureCharacters, kPresence}, {'W', 64, kFeatureGeneralSwitches, kFirstTwo},
};

// All of them are parameters of one feature, so a board without kFeatureMaker offers none.
constexpr LetterRow kOptions[] = {
    {'D', 1, kFeatureMaker, kSecond},
    {'H', 8, kFeatureMaker, kThird},
    {'S', JvioNodeImage::kSerialBytes, kFeatureMaker, kFirst},
};

const LetterRow* FindRow(std::span<const LetterRow> rows, char letter) {
    const auto row = std::ranges::find(rows, letter, &LetterRow::letter);
    return row != rows.end() ? &*row : nullptr;
}

int Offered(const Board& board, const LetterRow* row) {
    const Feature* feature = row != nullptr ? board.Find(row->feature) : nullptr;
    if (feature == nullptr) {
        return 0;
    }
    // Parameter bytes 1 and 44 make 300, which Use then lowers to the limit of 64.
    if (row->count == kFirstTwo) {
        return common::ByteReader(feature->parameters).ReadBigEndian<std::uint16_t>();
    }
    // The value of Count serves as the index here, so kFirst, kSecond and kThird must stay 0, 1
    // and 2.
    return row->count == kPresence ? 1 : feature->parameters[row->count];
}

// Answers the count now in use, or a code for the refusal, which leaves the map alone. A request
// for 18 gets 18 from a board that offers 32, and 6 from one that offers 6. Zero or less stores 0,
// which ends the use.
int Use(int node, const LetterRow* row, int count, std::map<char, int> Board::*uses) {
    Bus& bus = TheBus();
    if (bus.nodeCount == 0) {
        return Q9JVIO_NO_NODES;
    }
    if (node < 1 || node > bus.nodeCount) {
        return Q9JVIO_NO_SUCH_NODE;
    }
    if (row == nullptr) {
        return Q9JVIO_UNKNOWN_LETTER;
    }
    // A limit of 1 marks something that is on or off, so a larger count is taken as on.
    const bool isSwitch = row->limit == 1;
    if (count > row->limit && !isSwitch) {
        return Q9JVIO_TOO_MANY;
    }
    Board& board = bus.boards[node];
    const int offered = std::min(Offered(board, row), row->limit);
    if (offered == 0) {
        return Q9JVIO_NOT_SUPPORTED;
    }
    return (board.*uses)[row->letter] = std::clamp(count, 0, offered);
}

bool IsBoardNumber(int node) {
    // Node 0 is the master. The upper bound is the size of the tables and not nodeCount, so the
    // bus need not be up.
    return node >= 1 && node < JvioNodeImage::kNodeLimit;
}

}  // namespace

const Feature* Board::Find(std::uint8_t code) const {
    const auto feature = std::ranges::find(features, code, &Feature::code);
    return feature != features.end() ? &*feature : nullptr;
}

int Board::Offers(char letter) const {
    // Not cut down to the row's limit, unlike what Use grants.
    return Offered(*this, FindRow(kFunctions, letter));
}

int Board::OffersOption(char letter) const {
    return Offered(*this, FindRow(kOptions, letter));
}

int Q9JVIO_UseFunction(int node, char letter, int count) {
    return Use(node, FindRow(kFunctions, letter), count, &Board::functions);
}

int Q9JVIO_UseOption(int node, char letter, int value) {
    return Use(node, FindRow(kOptions, letter), value, &Board::options);
}

int Q9JVIO_SetParamRepeat(int node, bool on) {
    if (!IsBoardNumber(node) || !TheBus().boards[node].TakesMakerCommands()) {
        return -1;
    }
    TheBus().boards[node].repeatParam = on;
    return on;
}

void SetMechCoin(int node, int slot, std::uint16_t mode) {
    if (IsBoardNumber(node) && slot >= 0 && slot < JvioNodeImage::kSlots) {
        // The next Poll::Build picks this up, and sends its low byte if the slot is in use.
        TheBus().records[node].coins[slot].mechMode = mode;
    }
}
