// The list builders of the team pages: each turns server records into the rows of a list movie, whose text fields end
// in the row's two-digit number, and keeps the list's page. A builder formats text and nothing else: no input, no
// drawing, no requests.
//
//     builder.Initialize(...);                    // the page starts: captions loaded, lists emptied
//     for (record : response) builder.AddRecord(record);
//     builder.RefreshTeamListInfoDispRecord(-1, -1);
//     for (int row = 0; const auto* shown = builder.GetTeamListInfoDispRecord(row); ++row) ...copy its texts...
//     builder.NextPage() / builder.PrevPage(10), the movie scrolls, then Refresh(-1, -1) again
//
// The list keeps two pages of rows: the first half is the page at rest, the second the page that scrolls in; a page
// change leaves the page that was left in the first half and the new one in the second, and the refresh after the
// scroll brings the new one to rest. Rows past the end are filler rows, with empty texts. Server texts are only ever
// arguments of the message formats. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "APP/System/Protobuf/k529.pb.h"

namespace tlayout {

namespace pb = k529::protobuf;

/// One text field of a list movie and what it shows.
struct TeamListText {
    std::string key;
    std::string text;
};

/// The paging that the car list and the team list share: E entries, n a page, the current page p.
struct ListPaging {
    int page = 0;     ///< May be -1 after PrevPage on an empty list.
    int perPage = 0;  ///< Entries a page.

    /// ceil(entries / perPage); 0 without entries.
    int PageCount(std::size_t entries) const;
    /// One back, wrapping to the last; answers the page before.
    int Prev(std::size_t entries);
    /// One on, wrapping to the first.
    void Next(std::size_t entries);
    /// The first entry of the current page, brought back once into the list when it lies beyond its end.
    std::size_t Start(std::size_t entries) const;
};

// ---- The cars of people: a team's members and its applicants -------------------------------------------------------

/// A person with his car, as a car list shows him.
struct TeamCarInfoRecord {
    std::uint32_t userId = 0;
    pb::Car car;  ///< The own row of the members' list carries the player's team car.
    std::int32_t ownedCars = 0;
    std::int32_t limit = 0;   ///< An applicant's expiry, seconds since 1970; unused for members.
    std::int32_t leader = 0;  ///< 1 for the team's leader on the members' list.
    std::int32_t own = 0;     ///< 1 for the player's own row on the members' list.
};

inline constexpr std::size_t kTeamCarPairs = 9;

struct TeamCarInfoDispRecord {
    std::array<TeamListText, kTeamCarPairs> texts;  ///< The last has no key: the row-state template.
    std::int32_t entry = 0;                         ///< Place in the entry list.
    std::uint32_t userId = 0;
    std::int32_t own = 0;
    std::int32_t filler = 0;  ///< 1 for a row with nothing to show.

    /// The row state, whose one "%d" the page fills with the picture's state.
    const std::string& RowState() const { return texts[kTeamCarPairs - 1].text; }
};

class TerminalTeamCarInfoInterface {
public:
    virtual ~TerminalTeamCarInfoInterface() = default;
    virtual void SetOwner(std::uint32_t owner) = 0;
    virtual const TeamListText* GetFixedTextTable() const = 0;
    virtual void AddRecord(const TeamCarInfoRecord& record) = 0;
    virtual const TeamCarInfoDispRecord* GetTeamCarInfoDispRecord(int row) const = 0;
    virtual void RefreshTeamCarInfoDispRecord(int scroll, int fromPage) = 0;
    virtual void PrevPage(int scroll) = 0;
    virtual void NextPage() = 0;
    virtual int GetDispRecordNum() const = 0;
};

/// Mode 2 lists a team's members (8 rows, 4 a page); modes 0 and 1 list applicants (8 rows, 3 a page, with spacer
/// rows while scrolling), 1 with the captions of the notices after the login.
class TerminalTeamCarInfo final : public TerminalTeamCarInfoInterface {
public:
    enum CarListMode : int { kApplicants = 0, kNoticeApplicants = 1, kMembers = 2 };
    static constexpr std::size_t kFixedTexts = 16;

    void Initialize(int mode, int displayRows, int perPage);

    void SetOwner(std::uint32_t owner) override { m_uiOwner = owner; }
    const TeamListText* GetFixedTextTable() const override { return m_fixedTexts.data(); }
    void AddRecord(const TeamCarInfoRecord& record) override { m_entries.push_back(record); }
    const TeamCarInfoDispRecord* GetTeamCarInfoDispRecord(int row) const override;
    void RefreshTeamCarInfoDispRecord(int scroll, int fromPage) override;
    void PrevPage(int scroll) override;
    void NextPage() override;
    int GetDispRecordNum() const override { return m_niDisplayRows; }

    int GetPage() const { return m_paging.page; }
    int GetPageCount() const { return m_paging.PageCount(m_entries.size()); }
    std::size_t GetRecordCount() const { return m_entries.size(); }

private:
    void LoadFixedTexts();
    void SetTeamCarInfoOneDispRecord(int row, std::size_t entry);

    std::uint32_t m_uiOwner = 0;
    std::array<TeamListText, kFixedTexts> m_fixedTexts;
    std::vector<TeamCarInfoRecord> m_entries;
    std::vector<TeamCarInfoDispRecord> m_rows;
    int m_niMode = kMembers;
    int m_niDisplayRows = 0;
    ListPaging m_paging;
};

// ---- One team in full, for the search's detail view ----------------------------------------------------------------

inline constexpr std::size_t kTeamInfoPairs = 6;

struct TeamInfoDispRecord {
    std::array<TeamListText, kTeamInfoPairs> texts;
};

class TerminalTeamInfoInterface {
public:
    virtual ~TerminalTeamInfoInterface() = default;
    virtual void SetOwner(std::uint32_t owner) = 0;
    virtual const TeamListText* GetFixedTextTable() const = 0;
    virtual void AddRecord(const pb::Team& team) = 0;
    virtual const TeamInfoDispRecord* GetTeamInfoDispRecord(int row) const = 0;
    virtual void RefreshTeamInfoDispRecord(int scroll, int fromPage) = 0;
    virtual void PrevPage(int scroll) = 0;
    virtual void NextPage() = 0;
    virtual int GetDispRecordNum() const = 0;
};

/// Eight rows that wrap from the last team to the first without fillers; a page step moves the view four teams.
class TerminalTeamInfo final : public TerminalTeamInfoInterface {
public:
    static constexpr std::size_t kFixedTexts = 11;
    static constexpr int kDisplayRows = 8;

    void Initialize();

    void SetOwner(std::uint32_t owner) override { m_uiOwner = owner; }
    const TeamListText* GetFixedTextTable() const override { return m_fixedTexts.data(); }
    void AddRecord(const pb::Team& team) override { m_entries.push_back(team); }
    const TeamInfoDispRecord* GetTeamInfoDispRecord(int row) const override;
    /// Both arguments are ignored.
    void RefreshTeamInfoDispRecord(int scroll, int fromPage) override;
    void PrevPage(int scroll) override;
    void NextPage() override;
    int GetDispRecordNum() const override { return kDisplayRows; }

    int GetPage() const { return m_niPage; }

private:
    void SetTeamInfoOneDispRecord(int row, const pb::Team& team);

    std::uint32_t m_uiOwner = 0;
    std::array<TeamListText, kFixedTexts> m_fixedTexts;
    std::vector<pb::Team> m_entries;
    std::vector<TeamInfoDispRecord> m_rows;
    int m_niPage = 0;
    int m_niStep = 0;  ///< Teams a page step moves.
};

// ---- The teams that a search found
// -----------------------------------------------------------------------------------

inline constexpr std::size_t kTeamListPairs = 7;

struct TeamListInfoDispRecord {
    std::array<TeamListText, kTeamListPairs> texts;  ///< The last has no key: the row state.
    std::int32_t entry = 0;
    std::uint32_t teamId = 0;
    std::int32_t locked = 0;  ///< Full, closed or not recruiting.
    std::int32_t filler = 0;

    const std::string& RowState() const { return texts[kTeamListPairs - 1].text; }
};

class TerminalTeamListInfoInterface {
public:
    virtual ~TerminalTeamListInfoInterface() = default;
    virtual void SetOwner(std::uint32_t owner) = 0;
    virtual const TeamListText* GetFixedTextTable() const = 0;
    virtual void AddRecord(const pb::Team& team) = 0;
    virtual const TeamListInfoDispRecord* GetTeamListInfoDispRecord(int row) const = 0;
    virtual void RefreshTeamListInfoDispRecord(int scroll, int fromPage) = 0;
    virtual void PrevPage(int scroll) = 0;
    virtual void NextPage() = 0;
    virtual int GetDispRecordNum() const = 0;
};

/// Twenty rows, ten teams a page; the second half always wraps to the first team.
class TerminalTeamListInfo final : public TerminalTeamListInfoInterface {
public:
    static constexpr int kDisplayRows = 20;
    static constexpr int kPerPage = 10;

    void Initialize(int startPage);

    void SetOwner(std::uint32_t owner) override { m_uiOwner = owner; }
    const TeamListText* GetFixedTextTable() const override { return &m_fixedText; }
    void AddRecord(const pb::Team& team) override { m_entries.push_back(team); }
    const TeamListInfoDispRecord* GetTeamListInfoDispRecord(int row) const override;
    void RefreshTeamListInfoDispRecord(int scroll, int fromPage) override;
    void PrevPage(int scroll) override;
    void NextPage() override;
    int GetDispRecordNum() const override { return kDisplayRows; }

    int GetPage() const { return m_paging.page; }
    int GetPageCount() const { return m_paging.PageCount(m_entries.size()); }
    std::size_t GetRecordCount() const { return m_entries.size(); }

private:
    void SetTeamListInfoOneDispRecord(int row, std::size_t entry);

    std::uint32_t m_uiOwner = 0;
    TeamListText m_fixedText;  ///< Nothing fills it.
    std::vector<pb::Team> m_entries;
    std::vector<TeamListInfoDispRecord> m_rows;
    ListPaging m_paging;
};

/// "2031.  3.  5" style: the local date of a time in seconds, "%4d. %2d. %2d".
std::string makeTeamDateText(std::uint32_t seconds);
/// Local calendar days from a founding (UTC seconds, 0 for none) to today; a founding ahead of the clock counts as
/// today.
int teamDaysSince(std::uint32_t createdAt);
/// The message text of that id, as the database has it.
std::string teamMessage(int id);

}  // namespace tlayout
