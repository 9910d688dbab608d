// What the dress-up screens after a target battle need to know about a kind of part: which list shows it, how a list
// position becomes a choice, how a choice changes the car, and what the result window then says. Pure rules over
// dress-up records; the screens apply them to their movies and to menu car 2. Any thread.
#pragma once

#include "APP/Game/Car/Tables/DressUp.h"

namespace dressup {

inline constexpr int kFirstRow = 1;                   ///< The rows of the tuning table that a battle can give.
inline constexpr int kLastRow = kDressUpTuningCount;  ///< Rows outside 1 to 105 are never read.

// Choices that are not a part number.
inline constexpr int kChoiceNone = 0;     ///< The standard part, or none.
inline constexpr int kChoiceKeep = -1;    ///< Keep what the car has.
inline constexpr int kChoiceNoWing = -2;  ///< The wing list's extra item; on the twin screens it means keep.

// List offsets: how many leading items a list has before its first part, plus one.
inline constexpr int kListOffset = 3;
inline constexpr int kWingListOffset = 4;  ///< The wing list with its no-wing item.

inline constexpr int kStickersPerGroup = 8;
inline constexpr int kStickerListLength = 31;  ///< All four groups, once the list is set up.
inline constexpr int kRemovedNumber = 100;     ///< "parts_select01" of a window that takes a part off.

/// The cover and list of one kind of part.
struct KindInfo {
    int listSlot;    ///< Which of the screen's list movies; 9 has none.
    int itemsMax;    ///< The list's length before it is set up.
    int iconCode;    ///< "parts_select00" of the part movies.
    int headerType;  ///< Only this header of the four is drawn.
    int subInfo;
    int footerKeys;
    int title;
    int startCamera;    ///< The close-up slot of the dress-up screen.
    int fittingCamera;  ///< The fitting-motion slot when the part changed.
};

inline constexpr int kNoListSlot = 9;
inline constexpr int kUnchangedFittingCamera = 9;
inline constexpr int kEndViewCamera = 10;

/// A kind outside 0 to 18 answers the wheel row's list with camera 0, so that nothing indexes beyond a table.
const KindInfo& GetKindInfo(int kind);

inline bool IsWheelKind(int kind) {
    return kind >= kDressUpWheel1 && kind <= kDressUpWheel4;
}
inline bool IsStickerKind(int kind) {
    return kind >= kDressUpSticker1 && kind <= kDressUpSticker4;
}
inline bool IsNeonKind(int kind) {
    return kind == kDressUpNeon1 || kind == kDressUpNeon2;
}
inline bool IsPlateKind(int kind) {
    return kind >= kDressUpPlate1 && kind <= kDressUpPlate3;
}

/// The tuning row clamped to the rows that exist: row 0 (the sentinel) outside 1 to 105.
DressUpPartsInfo GetRow(int row);

/// The number that the lists show: the sticker groups count on from each other (group 11's first is 17).
int GetListNumber(int kind, int number);
struct Sticker {
    int group;
    int number;
};
/// A list number of the sticker list back to its group and number; 0 and below give group 1, number 0.
Sticker SplitStickerNumber(int listNumber);

/// A list position (1-based) to a choice.
int CursorToSelection(int position, int listOffset);

/// Seconds that the player has to choose: longer for the later parts, whose lists are longer.
int GetListSeconds(int kind, int number);

/// Colours that the part under the cursor can take; at least 1, and 0 for the list's "none" sticker.
int GetColorCount(int kind, int selection);

/// Menu car 2's record after the preview of `selection`; `chip` is the list's colour under the cursor.
void ApplyPreview(DressUpRecord& car, const DressUpRecord& cur, int kind, int selection, int chip);

/// Fits a gained part in its standard form.
void FitGainedPart(DressUpRecord& record, int kind, int number);

/// What the result window shows, or that there is none.
struct ResultWindow {
    bool changed = true;
    int text = 0;          ///< "window_txt_select00": 1 takes a part off, 2 replaces or removes a fitted one.
    bool removal = false;  ///< "parts_select01" then shows kRemovedNumber.
    int shown = 0;         ///< The part number that it shows, less one.
};
ResultWindow GetResultWindow(int kind, int selection, int listOffset, const DressUpRecord& cur,
                             const DressUpRecord& car, int partNumber);

/// Whether the car may be shown without its wing, given its aero.
bool CanRemoveWing(int carId, int aero);

// The works variables of the get-parts and sticker movies, by car id. A car id outside the table has code 0.
int GetWorksCode(int carId);
int GetRufFlag(int carId);
int GetStripeKind(int carId);

}  // namespace dressup
