// The resident and the section table of messages: their loading over several frames, and their index by id.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "APP/System/Message/MessageDataBaseFile.h"

namespace Sys {

/// MessageDBManagerInterface describes the operations.
class MessageDataBase {
public:
    struct Entry {
        std::int32_t id;
        const char* text;  ///< Null when it has none. It belongs to the table's file.
    };

    void LoadMessageDataBase(const char* residentPath, const char* sectionPath);
    void ReleaseMessageDataBase();
    void LoadSectionMessageDataBase(const char* sectionPath);
    void ReleaseSectionMessageDataBase();

    void Update();
    bool IsReady() const { return m_eState == State::Empty || m_eState == State::Ready; }

    /// The id's entry if it has a text, else null. An id beyond the resident table's largest is never found.
    const Entry* GetMessageListInfo(std::int32_t id) const;

private:
    enum class State { Empty, LoadRequested, Reading, Indexing, Ready, Released };
    enum class TableState { None, LoadRequested, Reading, Read, Indexed, Released, SectionReleased };
    enum TableType { kResident, kSection, kTableCount };

    /// Entries whose ids rise by one.
    struct Run {
        std::size_t firstEntry;
        std::int32_t firstId;
        std::int32_t lastId;
    };

    struct Table {
        MessageDataBaseFile file;
        TableState state = TableState::None;
        std::int32_t MessageNum = 0;
        std::int32_t MaxMessageID = 0;
        std::vector<Entry> pMessageList;  ///< In file order; empty until the index is built.
        std::vector<Run> runs;

        const Entry* Find(std::int32_t id) const;
    };

    void StartLoading(TableType type, const char* path);
    void Release(TableType type, TableState state);
    void AdvanceTables(TableState from, TableState to);
    bool PollFiles();

    bool SetTableInfo(TableType type);
    bool CreateMessageList(TableType type);
    void DeleteMessageList(TableType type);
    static std::vector<Run> FindRuns(const std::vector<Entry>& entries);

    State m_eState = State::Empty;
    std::array<Table, kTableCount> m_tables;
};

}  // namespace Sys
