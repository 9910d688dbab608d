// The terminal's side of the magnetic card reader, writer and printer, which serves the take-over of a car from a card
// of the previous title: each operation issues one command or tests the unit's last reply, and answers 1 (yes, or
// started), 2 (no, or not started) or 0 (the unit is in error). Beside it, the check whether a card may be taken over
// and the two car records that the take-over reads from a card. Main thread only.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

class clK527CardData;

namespace tlayout {

/// The answers of CMCard.
enum MgResult : int { kMgDeviceError = 0, kMgYes = 1, kMgNo = 2 };

class CMCard {
public:
    static int isCardInserted();
    static int isCardOut();
    static int isBusy();
    static int failedCommand();
    static int nothing();
    static int occuredReadError();
    static int occuredWriteError();
    /// Any of the three may be null; 2 when all are.
    static int getStatusChars(char* first, char* second, char* third);
    static int getErrorCode();

    static int waitRead();
    static int eject();
    static int cancel();
    /// The status command: 1, or 0 when the enabled unit reports an error.
    static int updateRWState();
    /// Writes the card of `image` back with its transferred flag set.
    static int writeDtor(std::span<const std::uint8_t> image);
    static int printSetting();
    /// Prints "USED" (in the Japanese edition its kanji) and `text` on the card.
    static int printSucceeded(std::string_view text);
    /// Copies the last read into `buffer` when it holds a whole card: 1, or 0.
    static int chkReadData(std::span<std::uint8_t> buffer);
    static void clearState();

    /// 1 the card may not be taken over; 3 a car of the first codes, below 15; 2 any other.
    static int judgeSuccessionCard(std::span<const std::uint8_t> image);

    /// The printed line, for a text and the edition.
    static std::string makeSucceededLine(std::string_view text, bool japanese);
};

/// The previous title's car as the take-over sends it.
struct Q7pCarRecord {
    std::string name;  ///< UTF-8.
    std::uint32_t mark = 0;
    std::int32_t hasZolt2NoLosePoint = 0;
    std::uint32_t id1 = 0;
    std::uint32_t id2 = 0;
    std::uint32_t tunePower = 0;
    std::uint32_t tuneHandling = 0;
    std::uint32_t dress = 0;
    std::uint32_t renewal = 0;
    std::uint32_t carClass = 0;
    std::uint32_t odoCount = 0;
    std::uint32_t joinPlayCount = 0;
    std::uint32_t joinStarCount = 0;
    std::int32_t hasStoryNoLosePoint = 0;
    std::int32_t hasStoryLose = 0;
    std::uint32_t targetPlayCount = 0;
    std::uint32_t targetWinCount = 0;
    std::uint32_t storySuccessiveVictoryCount = 0;
    std::int32_t hasStoryNoLosePoint2 = 0;
    std::int32_t hasStoryClearPoint = 0;
    std::uint32_t zoltCoin = 0;
    std::uint32_t storySuccessiveVictoryCountMax = 0;
    std::uint32_t storyClearCount = 0;
    std::uint32_t modelIndex = 0;  ///< The card's car code.
    std::uint32_t m_uiCustomColor = 0;
    std::uint32_t m_uiWheel = 0;
    std::uint32_t m_uiAero = 0;
    std::uint32_t m_uiMirror = 0;
    std::uint32_t m_uiBonnet = 0;
    std::uint32_t m_uiWing = 0;
    std::uint32_t m_uiNeon = 0;
    std::uint32_t m_uiVinyl = 0;
};

/// The same car in this title's values, in the order of the stored car's fields.
struct Q7p2Q8CarRecord {
    std::string name;
    std::uint32_t manufacturer = 0;
    std::uint32_t model = 0;
    std::uint32_t visualModel = 0;
    std::uint32_t defaultColor = 0;
    std::uint32_t m_uiCustomColor = 0;
    std::uint32_t m_uiWheel = 0;
    std::uint32_t m_uiWheelColor = 0;
    std::uint32_t m_uiAero = 0;
    std::uint32_t m_uiBonnet = 0;
    std::uint32_t m_uiWing = 0;
    std::uint32_t m_uiMirror = 0;
    std::uint32_t m_uiSticker = 0;
    std::uint32_t m_uiStickerColor = 0;
    std::uint32_t m_uiNeon = 0;
    std::uint32_t trunk = 0;
    std::uint32_t plate = 0;
    std::uint32_t plateColor = 0;
    std::uint32_t specialSticker = 0;
    std::uint32_t specialStickerColor = 0;
    std::uint32_t tunePower = 0;
    std::uint32_t tuneHandling = 0;
    std::uint32_t title = 0;
    std::uint32_t level = 0;
    bool teamSticker = false;
};

void fillQ7pCarRecord(const clK527CardData& card, Q7pCarRecord& record);
/// `teamMember`: the player belongs to a team, whose sticker the car then carries.
void convertQ7pCar(const Q7pCarRecord& previous, Q7p2Q8CarRecord& converted, const std::string& name, bool teamMember);
void readQ7pCarRecord(std::span<const std::uint8_t> image, Q7pCarRecord& record);
int readSuccessionCar(std::span<const std::uint8_t> image, Q7pCarRecord& record, Q7p2Q8CarRecord& converted,
                      const std::string& name, bool teamMember);

}  // namespace tlayout
