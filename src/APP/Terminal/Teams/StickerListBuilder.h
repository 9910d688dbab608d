// The list builder of the team sticker collection: the page hands it rows of medals and rows of five team plates, and
// it turns the ten rows around the first row shown into the list movie's texts and one plate-state text a row. It also
// holds the captions of the two counters above the list. A builder formats text and nothing else: no input, no
// drawing, no requests.
//
//     stickers.Initialize();  stickers.m_iScrollStep = 1;
//     stickers.ClearRecords();  for (row : rows) stickers.AddRecord(row);  stickers.SetOwner(rows.size());
//     stickers.RefreshTeamStickerInfoDispRecord(-1, -1, 0);
//     stickers.m_iScrollStep = 5;  stickers.NextPage();  ...the movie scrolls...  Refresh(-1, -1, 0) again
//
// The list has no end: past the last row it goes on with the first. At rest the first five display rows show the rows
// from `m_iStartRow` and the next five those that follow; after PrevPage the first five show the rows from the old
// start and the next five those before it, so that the movie can scroll back. Only the first five rows carry texts at
// rest. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "APP/Terminal/Teams/TeamListBuilders.h"

namespace tlayout {

inline constexpr int kStickerSlots = 5;  ///< Plates in a row.

/// One plate of a team row: the other team's sticker and how it is shown.
struct TeamStickerSlot {
    std::uint32_t teamId = 0;
    std::string teamName;
    bool hasName = false;     ///< False shows "no team" in place of a name.
    std::uint32_t count = 0;  ///< Stickers of that team.
    std::uint32_t state = 0;  ///< Bits 0 to 14 the plate state, bit 15 the highlight.
};

/// A row of the collection, as the page builds it.
struct TeamStickerRowRecord {
    static constexpr int kNothing = 0;
    static constexpr int kFirstMedalRow = 1;  ///< Kinds 1 to 10: a row of medals, two kinds for each medal.
    static constexpr int kFirstTeamRow = 11;  ///< Kinds 11 to 30: a row of team plates.
    static constexpr std::uint32_t kHighlight = 0x8000;

    int kind = kNothing;
    std::array<TeamStickerSlot, kStickerSlots> slots;  ///< Team rows only.
    int firstNumber = 0;  ///< Team rows: the number shown on the first plate; each further plate shows one more.
    int filled = 0;       ///< Medal rows: the medals in the row (1 to 5); team rows: the filled plates.
};

inline constexpr std::size_t kStickerPairs = 3 * kStickerSlots;

struct TeamStickerDispRecord {
    std::array<TeamListText, kStickerPairs> texts;  ///< Five numbers, five team names, five counts.
    std::string plateStates;                        ///< "plate:state:highlight" for the row's five plates.
    int entry = 0;                                  ///< The row record it was made from.
};

/// The operations that the sticker list shares with the other team list builders; its refresh knows whether the
/// list is scrolling, and its owner word is the number of rows the page added.
class TerminalTeamStickerInfoInterface {
public:
    virtual ~TerminalTeamStickerInfoInterface() = default;
    virtual void SetOwner(int rows) = 0;
    virtual const TeamListText* GetFixedTextTable() const = 0;
    virtual void AddRecord(const TeamStickerRowRecord& record) = 0;
    virtual const TeamStickerDispRecord* GetTeamStickerInfoDispRecord(unsigned row) const = 0;
    virtual void RefreshTeamStickerInfoDispRecord(int scroll, int fromRow, int scrolling) = 0;
    virtual void PrevPage(int scroll) = 0;
    virtual void NextPage() = 0;
    virtual int GetDispRecordNum() const = 0;
};

/// Ten display rows over the collection's rows, moved by `m_iScrollStep` rows at a time.
class TerminalTeamStickerInfo final : public TerminalTeamStickerInfoInterface {
public:
    static constexpr int kDisplayRows = 10;
    static constexpr int kFixedTexts = 2;  ///< The today and total counters' keys and formats.

    /// Loads the captions, empties both lists, start row 0, step 5.
    void Initialize();

    void SetOwner(int rows) override { m_iRowCount = rows; }
    const TeamListText* GetFixedTextTable() const override { return m_fixedTexts.data(); }
    void ClearRecords() { m_entries.clear(); }
    void AddRecord(const TeamStickerRowRecord& record) override { m_entries.push_back(record); }
    std::size_t GetRecordCount() const { return m_entries.size(); }
    /// Null past row 9, past the display list and for every row of an empty list.
    const TeamStickerDispRecord* GetTeamStickerInfoDispRecord(unsigned row) const override;
    /// `scroll` above 0 after PrevPage from the row `fromRow`; `scrolling` 0 at rest.
    void RefreshTeamStickerInfoDispRecord(int scroll, int fromRow, int scrolling) override;
    void PrevPage(int scroll) override;
    void NextPage() override;
    int GetDispRecordNum() const override { return kDisplayRows; }

    int m_iRowCount = 0;    ///< The rows that the page added, as it told SetOwner.
    int m_iStartRow = 0;    ///< The row shown in display row 0.
    int m_iScrollStep = 0;  ///< Rows moved by PrevPage and NextPage: 1 or 5.

private:
    TeamStickerDispRecord SetTeamStickerInfoOneDispRecord(int row, const TeamStickerRowRecord& record,
                                                          int scrolling) const;

    std::array<TeamListText, kFixedTexts> m_fixedTexts;
    std::vector<TeamStickerRowRecord> m_entries;
    std::vector<TeamStickerDispRecord> m_rows;
};

}  // namespace tlayout
