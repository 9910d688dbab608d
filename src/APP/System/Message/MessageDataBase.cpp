/*
 * Loads up to two message tables over several frames and finds texts by id, the resident table
 * first. A request hands the path to the table's file; each Update then moves one step at most,
 * from request through reading and indexing to ready. Indexing collects ids and text pointers from
 * the file and condenses rising ids into runs, which the lookup searches. The database has one
 * state and each table its own, so loading one table leaves the other's index in place.
 */
#include "APP/System/Message/MessageDataBase.h"

#include <algorithm>

#include "APP/System/Log/Log.h"
#include "APP/System/Message/MessageFormat.h"

namespace Sys {

void MessageDataBase::LoadMessageDataBase(const char* residentPath, const char* sectionPath) {
    if (residentPath == nullptr && sectionPath == nullptr) {
        Printf(kLogError, "[%s] None ResidentTableFileName And SectionTableFileName \n", __func__);
        return;
    }
    // Checked once for both tables, because StartLoading for the first already changes the state.
    if (m_eState != State::Empty && m_eState != State::Released) {
        return;
    }
    if (residentPath != nullptr) {
        StartLoading(kResident, residentPath);
    }
    if (sectionPath != nullptr) {
        StartLoading(kSection, sectionPath);
    }
}

void MessageDataBase::ReleaseMessageDataBase() {
    Release(kResident, TableState::Released);
    Release(kSection, TableState::Released);
    // IsReady answers false from here until a new load has finished.
    m_eState = State::Released;
}

void MessageDataBase::LoadSectionMessageDataBase(const char* sectionPath) {
    if (sectionPath == nullptr) {
        Printf(kLogError, "[%s] None SectionTableFileName \n", __func__);
    } else if (m_tables[kSection].file.IsParsed()) {
        Printf(kLogWarning, "Already Exist SectionDataBaseFile !!!\n");
    } else {
        StartLoading(kSection, sectionPath);
    }
}

void MessageDataBase::ReleaseSectionMessageDataBase() {
    // The database state is left alone, so a ready resident table goes on answering.
    Release(kSection, TableState::SectionReleased);
}

void MessageDataBase::Update() {
    switch (m_eState) {
    case State::LoadRequested:
        AdvanceTables(TableState::LoadRequested, TableState::Reading);
        // The answer is not used here: the file may already be parsed now, but the next Update
        // polls again before moving on.
        PollFiles();
        m_eState = State::Reading;
        break;
    case State::Reading:
        // While a file stays busy the state remains Reading, and nothing is indexed.
        if (!PollFiles()) {
            AdvanceTables(TableState::Reading, TableState::Read);
            m_eState = State::Indexing;
        }
        break;
    case State::Indexing:
        for (const TableType type : {kResident, kSection}) {
            // Only freshly read tables are indexed, so a resident table indexed earlier is skipped
            // when a section is loaded later. A table that fails here keeps an empty list, which
            // lookups pass over, and the database still becomes ready.
            if (m_tables[type].state == TableState::Read && SetTableInfo(type)) {
                m_tables[type].state = TableState::Indexed;
            }
        }
        m_eState = State::Ready;
        break;
    case State::Empty:
    case State::Ready:
    case State::Released:
        break;
    }
}

const MessageDataBase::Entry* MessageDataBase::GetMessageListInfo(std::int32_t id) const {
    if (id < 0) {
        return nullptr;
    }
    for (const TableType type : {kResident, kSection}) {
        const Table& table = m_tables[type];
        if (table.pMessageList.empty()) {
            continue;
        }
        // The first table that has entries sets the limit. If the resident one ends at 500, id 600
        // is refused even when the section table holds it; without resident entries the section's
        // own largest id counts.
        if (id > table.MaxMessageID) {
            Printf(kLogWarning, "[%s] Over MessageID[%d]:%d/%d \n", __func__, type, id, table.MaxMessageID);
            return nullptr;
        }
        // An entry without a text does not end the search, so the section table can supply a text
        // that the resident one leaves empty.
        if (const Entry* const entry = table.Find(id); entry != nullptr && entry->text != nullptr) {
            return entry;
        }
    }
    return nullptr;
}

const MessageDataBase::Entry* MessageDataBase::Table::Find(std::int32_t id) const {
    const auto run =
        std::ranges::find_if(runs, [id](const Run& each) { return id >= each.firstId && id <= each.lastId; });
    // Within a run the position follows from the id: in a run that starts at entry 3 with id 100,
    // id 102 is entry 5. The first run that fits wins when an id occurs twice.
    return run != runs.end() ? &pMessageList[run->firstEntry + (id - run->firstId)] : nullptr;
}

void MessageDataBase::StartLoading(TableType type, const char* path) {
    // Releasing first drops the old entries and marks the table as requested, which is what Update
    // advances.
    Release(type, TableState::LoadRequested);
    m_tables[type].file.Load(path);
    // A ready database goes back to the start here, so IsReady is false while a section loads; the
    // resident index can still be searched.
    m_eState = State::LoadRequested;
}

/// The entries go first: they point into the file.
void MessageDataBase::Release(TableType type, TableState state) {
    DeleteMessageList(type);
    m_tables[type].file.Release();
    m_tables[type].state = state;
}

void MessageDataBase::AdvanceTables(TableState from, TableState to) {
    for (Table& table : m_tables) {
        if (table.state == from) {
            table.state = to;
        }
    }
}

/// True while either is busy.
bool MessageDataBase::PollFiles() {
    // The section file is polled only when the resident one is not busy.
    return m_tables[kResident].file.Poll() || m_tables[kSection].file.Poll();
}

bool MessageDataBase::SetTableInfo(TableType type) {
    Table& table = m_tables[type];
    if (!table.file.IsParsed()) {
        Printf(kLogError, "[%s] None MessageDBFile TableType:%d \n", __func__, type);
        return false;
    }
    table.MessageNum = table.file.GetMessageNum();
    table.MaxMessageID = table.file.GetMaxMessageID();
    Printf(kLogInfo, "\n");
    Printf(kLogInfo, "[MessageDataBase::%s]\n", __func__);
    Printf(kLogInfo, "---------------------------------------\n");
    Printf(kLogInfo, "---- TableType:%d\n", type);
    Printf(kLogInfo, "---- MessageNum:%d MaxMessageID:%d\n", table.MessageNum, table.MaxMessageID);
    Printf(kLogInfo, "---------------------------------------\n");
    Printf(kLogInfo, "\n");
    return CreateMessageList(type);
}

bool MessageDataBase::CreateMessageList(TableType type) {
    Table& table = m_tables[type];
    if (!table.pMessageList.empty()) {
        Printf(kLogError, "[%s] Already Create pMessageList[%d] \n", __func__, type);
        return false;
    }
    if (table.MessageNum <= 0) {
        Printf(kLogError, "[%s] Error MessageNum[%d]:%d  \n", __func__, type, table.MessageNum);
        return false;
    }
    if (table.MaxMessageID <= 0) {
        Printf(kLogError, "[%s] Error MaxMessageID[%d]:%d  \n", __func__, type, table.MaxMessageID);
        return false;
    }
    try {
        // Built in a local list and moved in last: if memory runs out, the table's list stays
        // empty, and lookups skip the table.
        std::vector<Entry> entries;
        for (int index = 0; index < table.MessageNum; ++index) {
            entries.push_back({table.file.GetMessageID(index), table.file.GetMessage(index)});
        }
        table.runs = FindRuns(entries);
        table.pMessageList = std::move(entries);
    } catch (const std::bad_alloc&) {
        Printf(kLogError, "[%s] Error Create pMessageList[%d] \n", __func__, type);
        return false;
    }
    return true;
}

void MessageDataBase::DeleteMessageList(TableType type) {
    Table& table = m_tables[type];
    table.pMessageList.clear();
    table.runs.clear();
    table.MessageNum = 0;
    table.MaxMessageID = 0;
}

// Ids 10, 11, 12, 20 and 21 give two runs, from entry 0 for 10 to 12 and from entry 3 for 20 to
// 21. The comparison with the next id is done in 64 bits, so a last id of INT32_MAX does not
// overflow.
std::vector<MessageDataBase::Run> MessageDataBase::FindRuns(const std::vector<Entry>& entries) {
    std::vector<Run> runs;
    for (std::size_t index = 0; index < entries.size(); ++index) {
        const std::int32_t id = entries[index].id;
        if (!runs.empty() && id == 0) {
            // The id 0 takes the open run's slot.
            runs.back() = {index, id, id};
        } else if (!runs.empty() && id == std::int64_t{runs.back().lastId} + 1) {
            runs.back().lastId = id;
        } else if (runs.size() < MessageFormat::kMaxRuns) {
            runs.push_back({index, id, id});
        } else {
            // Once the run limit is reached, the remaining entries stay in the list but cannot be
            // found by id.
            break;
        }
    }
    return runs;
}

}  // namespace Sys
