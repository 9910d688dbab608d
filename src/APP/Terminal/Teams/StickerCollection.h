// The content of the team sticker collection: from the answer of a sticker update it makes the two counters, the
// medals of the total, the twenty rows of five plates with the stickers just earned merged in, and the texts of the
// prize, earned-stickers and medal windows. The page asks for it three times a visit, as the display advances:
//
//     Stage::First        the counters before the update, the new stickers' places still empty
//     Stage::Conversion   a new medal is pending: the new stickers placed and every filled plate highlighted
//     Stage::Final        the counters after the update, the new stickers placed and marked new
//
// A hundred entries become a medal: in the final stage a list of more than 99 starts again with what lies beyond the
// hundred. Counters stop at 9,999,999; only the first ten earned stickers count. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "APP/System/Protobuf/service.pb.h"
#include "APP/Terminal/Teams/StickerListBuilder.h"

namespace tlayout {

/// What the stages leave for the page: the medal that is new and the list rows to show after the windows. The page
/// clears it at the start of each visit; a stage writes only what it finds.
struct StickerCollectionMarks {
    int m_iMedalKeta = 0;       ///< 9 million, 8 hundred thousand, 7 ten thousand, 6 thousand, 5 hundred; 0 none.
    int m_ScrollPos_5_4_4 = 0;  ///< The list row shown when the earned-stickers window closes.
    int m_ScrollPos_5_4_5 = 0;  ///< The list row shown when the medal window closes.
};

/// The texts of one stage.
struct StickerCollectionTexts {
    std::vector<TeamListText> texts;  ///< For the page text table; an existing entry is replaced.
    std::string earnedPlateStates;    ///< The earned-stickers window's "list_plate_states"; empty without any.
    std::string medalButtonStates;    ///< The medal window's "btn_states".
    std::string medalPlateStates;     ///< The medal window's "list_plate_states".
};

enum class StickerStage : int { First = 0, Conversion = 1, Final = 2 };

inline constexpr int kMostEarnedStickers = 10;
inline constexpr std::uint32_t kLargestStickerCounter = 9'999'999;
inline constexpr int kStickerTeamRows = 20;

/// Rebuilds the builder's rows and refreshes it at rest; the builder keeps its start row unless the final stage
/// places a new entry on the last plate.
StickerCollectionTexts getStickerInfo(const pb::UpdateTeamStickersResponse& response, StickerStage stage,
                                      TerminalTeamStickerInfo& builder, StickerCollectionMarks& marks);

}  // namespace tlayout
