// The car campaign's scratch lottery and pieces: where the prize lies on a card, what a pick does to it, and the texts
// that the lottery and piece movies read. A set has fifteen pieces; the first four lotteries scratch a card of two
// fields (1 and 2), the later ones a card of four (3 to 6). Pure functions; any thread.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace tlayout::campaign {

constexpr int kPiecesOfASet = 15;
constexpr int kFields = 6;

/// What a field of the lottery holds.
enum FieldValue : int {
    kNotOnCard = -1,
    kClosed = 0,     ///< Not scratched yet, without the prize.
    kScratched = 1,  ///< Scratched in vain in an earlier lottery.
    kPrize = 2,
};

/// Fields 1 to 6 at indexes 0 to 5.
using Fields = std::array<int, kFields>;

/// A number in the closed range [lower, upper].
using Draw = std::function<int(int lower, int upper)>;
/// Draws once from a fresh generator of the system's random source.
int DrawFromSystem(int lower, int upper);

/// The piece of the current set that the next lottery is for: the count within the second set from 15 on, and never
/// past a whole set (a count of 30 and more shows every piece as held).
int SetPosition(std::uint32_t pieces);
/// The lottery that awards a set's last piece; its prize field is fixed for the player.
bool IsFinalPieceLottery(std::uint32_t pieces);
bool IsFourFieldCard(std::uint32_t pieces);
/// The open bit of a field of the card in use.
std::uint32_t OpenBitOf(int field);

/// The card of the next lottery. The first lottery wins on both fields; the final piece lies in the field that the
/// player's card id names, also when it was scratched before; otherwise one closed field, each with the same chance,
/// holds it, and a card without a closed field has none.
Fields PlacePrize(std::uint32_t pieces, std::uint32_t openBits, std::uint32_t cardId,
                  const Draw& draw = DrawFromSystem);

struct PickResult {
    bool won = false;
    std::uint32_t openBits = 0;  ///< What the lottery's save carries: 0 after a win, the next card starts unscratched.
};
PickResult Pick(const Fields& fields, int field, std::uint32_t openBits);

/// "scratch_states" for the three moments of a draw: the pick, the reveal and the way out. `picked` is 1 to 6, or -1
/// for none yet.
enum class ScratchDisplay { Pick, Reveal, Out };
std::string ScratchStates(const Fields& fields, int picked, ScratchDisplay display);

/// The pieces held before the lottery of the set position, as bits 0 to 14.
std::uint32_t HeldPieceBits(std::uint32_t pieces);
/// "piece_states": 1:1,2:0,... with a comma after every item, the last one too.
std::string PieceStates(std::uint32_t pieceBits);
/// "text_camp_piece_info00": the held pieces of fifteen, as 3／15.
std::string PieceCount(std::uint32_t pieceBits);

}  // namespace tlayout::campaign
