/*
 * Works out a scratch card from the number of pieces held, settles a pick on it and turns the
 * results into text. The piece count decides the kind of card and how the prize is placed, while
 * the open bits carry losing picks from one lottery to the next. PlacePrize builds the fields that
 * Pick and ScratchStates read, and Pick returns the open bits for a later PlacePrize call.
 */
#include "APP/Terminal/CarCampaign/Lottery.h"

#include <bit>
#include <vector>

#include "APP/System/Data/Random.h"

namespace tlayout::campaign {
namespace {

constexpr std::uint32_t kTwoFieldPieces = 4;  ///< The first lotteries, below this count, scratch two fields.
constexpr int kFirstFourField = 3;            ///< Field number of the four-field card's first field.
// Counts 14 and 29, one piece short of the first and of the second set.
constexpr std::uint32_t kFinalPieces[] = {kPiecesOfASet - 1, 2 * kPiecesOfASet - 1};
constexpr std::uint32_t kSetBits = (1u << kPiecesOfASet) - 1;

struct Card {
    int first;  ///< Field number.
    int count;
};

Card CardOf(std::uint32_t pieces) {
    return IsFourFieldCard(pieces) ? Card{kFirstFourField, 4} : Card{1, 2};
}

}  // namespace

int DrawFromSystem(int lower, int upper) {
    return Sys::Utility::Random::Create(lower, upper).Next();
}

int SetPosition(std::uint32_t pieces) {
    const std::uint32_t position = pieces < kPiecesOfASet ? pieces : pieces - kPiecesOfASet;
    return static_cast<int>(position < kPiecesOfASet ? position : kPiecesOfASet);
}

bool IsFinalPieceLottery(std::uint32_t pieces) {
    return pieces == kFinalPieces[0] || pieces == kFinalPieces[1];
}

bool IsFourFieldCard(std::uint32_t pieces) {
    return pieces >= kTwoFieldPieces;
}

// Both cards start at bit 0: fields 2 and 4 share the value 2, so the bits can be read only
// together with the kind of card.
std::uint32_t OpenBitOf(int field) {
    return 1u << (field < kFirstFourField ? field - 1 : field - kFirstFourField);
}

Fields PlacePrize(std::uint32_t pieces, std::uint32_t openBits, std::uint32_t cardId, const Draw& draw) {
    Fields fields;
    fields.fill(kNotOnCard);
    const Card card = CardOf(pieces);
    const auto at = [&](int field) -> int& { return fields[field - 1]; };
    // Returns before the open bits, the card id or the draw are used.
    if (pieces == 0) {
        at(1) = kPrize;
        at(2) = kPrize;
        return fields;
    }
    std::vector<int> closed;
    for (int k = 0; k < card.count; ++k) {
        const bool isOpen = ((openBits >> k) & 1u) != 0;
        at(card.first + k) = isOpen ? kScratched : kClosed;
        if (!isOpen) {
            closed.push_back(card.first + k);
        }
    }
    // Needs no draw. Both final counts use the four-field card, so card id 10 gives 10 % 4 = 2 and
    // the prize goes to field 5.
    if (IsFinalPieceLottery(pieces)) {
        at(card.first + static_cast<int>(cardId % static_cast<std::uint32_t>(card.count))) = kPrize;
        return fields;
    }
    // With open bits 0101 the closed fields are 4 and 6, and the draw is from 0 to 1. With none
    // closed it is still called, as 0 to 0, and the range check below drops the result.
    const int upper = closed.empty() ? 0 : static_cast<int>(closed.size()) - 1;
    const int drawn = draw(0, upper);
    if (drawn >= 0 && drawn < static_cast<int>(closed.size())) {
        at(closed[drawn]) = kPrize;
    }
    return fields;
}

// The field must be 1 to 6, since field - 1 is the index.
PickResult Pick(const Fields& fields, int field, std::uint32_t openBits) {
    if (fields[field - 1] == kPrize) {
        return {true, 0};
    }
    return {false, openBits | OpenBitOf(field)};
}

std::string ScratchStates(const Fields& fields, int picked, ScratchDisplay display) {
    std::string text;
    for (int k = 1; k <= kFields; ++k) {
        const int f = fields[k - 1];
        const bool isPicked = k == picked;
        int first = 0;
        int second = 0;
        int third = 0;
        switch (display) {
        case ScratchDisplay::Pick:
            first = f == kScratched ? 2 : 0;
            second = first;
            third = isPicked ? 1 : 0;
            break;
        case ScratchDisplay::Reveal:
            first = f == kPrize ? 1 : 2;
            second = isPicked ? 1 : (f == kScratched ? 2 : 0);
            third = isPicked ? 1 : 0;
            break;
        case ScratchDisplay::Out:
            // A picked field shows 1 with the prize and 2 without it; a prize that was not picked
            // goes back to 0, though Reveal gave it 1.
            first = f == kPrize ? (isPicked ? 1 : 0) : (f == kScratched || isPicked ? 2 : 0);
            second = isPicked || f == kScratched ? 2 : 0;
            break;
        }
        if (k > 1) {
            text += ',';
        }
        text += std::to_string(k) + ':' + std::to_string(first) + ':' + std::to_string(second) + ':' +
                std::to_string(third);
    }
    return text;
}

// Three pieces give binary 111; at 15 the position is 0 again and no bit is set.
std::uint32_t HeldPieceBits(std::uint32_t pieces) {
    return (1u << SetPosition(pieces)) - 1;
}

std::string PieceStates(std::uint32_t pieceBits) {
    std::string text;
    for (int k = 1; k <= kPiecesOfASet; ++k) {
        text += std::to_string(k) + ((pieceBits >> (k - 1)) & 1u ? ":1," : ":0,");
    }
    return text;
}

std::string PieceCount(std::uint32_t pieceBits) {
    return std::to_string(std::popcount(pieceBits & kSetBits)) + "／" + std::to_string(kPiecesOfASet);
}

}  // namespace tlayout::campaign
