/*
 * Sorts each reported error into the operator's list, the server's list or both by its number,
 * puts it at the front and saves the changed lists. Nothing is accepted until IsLoaded has moved
 * the bodies read by Load into the records. One mutex guards both lists, so errors may come from
 * any thread, but file jobs are started on the main thread alone. A save asked for elsewhere, or
 * while a job runs, is marked as pending and Update starts it later.
 */
#include "APP/Setting/ErrorLog/ErrorLog.h"

#include <ctime>
#include <optional>

#include "APP/System/Error/MgCardCategory.h"
#include "APP/System/Error/OtherCategory.h"
#include "APP/System/Error/ProtocolCategory.h"
#include "APP/System/Log/Log.h"
#include "common/ByteWriter.h"

namespace Sys::ErrorLog {
namespace {

struct NumberRange {
    int first;
    int last;
    Lists lists;
};

constexpr NumberRange kRecordedNumbers[] = {
    {1, 99, kSend},            // debug
    {101, 399, kBothLists},    // coins, main board, I/O board
    {501, 509, kBothLists},    // local network
    {510, 539, kSend},         // authentication, game server, maker's service
    {550, 559, kSend},         // protocol
    {601, 799, kBothLists},    // magnetic and IC cards
    {801, 899, kSend},         // camera
    {901, 999, kSend},         // wireless router
    {2001, 2099, kBothLists},  // software update
    {2201, 2299, kBothLists},  // steering board
    {2301, 2399, kBothLists},  // card vendor
    {2401, 2499, kBothLists},  // other
};

std::mutex g_instanceMutex;
std::shared_ptr<Manager> g_pInstance;

// Named errors are decided before the table, whatever their number. Otherwise the number picks the
// range: 505 goes to both lists, 520 to the send list only, and 545 lies in a gap and is not
// recorded.
std::optional<Lists> ListsFor(const boost::system::error_code& error) {
    using Net::Error::ProtocolError;
    if (error == Error::MgCardError::Read || error == Error::OtherError::DuplicateBoardId) {
        return std::nullopt;
    }
    if (error == ProtocolError::Revision || error == ProtocolError::InternalServer ||
        error == ProtocolError::Certificate) {
        return kBothLists;
    }
    for (const NumberRange& range : kRecordedNumbers) {
        if (error.value() >= range.first && error.value() <= range.last) {
            return range.lists;
        }
    }
    return std::nullopt;
}

}  // namespace

void Put(const boost::system::error_code& error) {
    const std::optional<Lists> lists = ListsFor(error);
    if (!lists) {
        Printf(kLogWarning, " ErrorLog::%s(): E%04d is not recorded\n", __func__, error.value());
    } else if (const std::shared_ptr<Manager> manager = Manager::GetInstance()) {
        manager->Put(error.value(), std::time(nullptr), *lists);
    }
}

std::shared_ptr<Manager> Manager::Initialize() {
    const std::lock_guard lock(g_instanceMutex);
    if (!g_pInstance) {
        g_pInstance = std::make_shared<Manager>();
        Utility::UpdateManager::Register(g_pInstance);
    }
    return g_pInstance;
}

std::shared_ptr<Manager> Manager::GetInstance() {
    const std::lock_guard lock(g_instanceMutex);
    return g_pInstance;
}

void Manager::Finalize() {
    if (const std::shared_ptr<Manager> manager = GetInstance()) {
        // Put refuses from here on, so new errors cannot prolong the wait below.
        manager->Disable();
        Utility::UpdateManager::RunUntil([&manager] { return !manager->IsSaving(); });
    }
    // Taken only after the wait, because GetInstance needs the same mutex and would block other
    // threads meanwhile.
    const std::lock_guard lock(g_instanceMutex);
    g_pInstance.reset();
}

Manager::Manager() : m_lists{{{{"errorlog", "error_log_disp.bin"}}, {{"errorlog", "error_log_send.bin"}}}} {
    Printf(kLogInfo, "constract ErrorLog::Manager()\n");
}

Manager::~Manager() {
    Printf(kLogInfo, "destract ErrorLog::Manager()\n");
}

void Manager::Load() {
    const std::lock_guard lock(m_mutex);
    for (ErrorLogList& list : m_lists) {
        list.file.Read();
    }
}

bool Manager::IsLoaded() {
    const std::lock_guard lock(m_mutex);
    // HasEnded is false without a job, so this stays false until Load has been called. Both lists
    // are taken over together, once.
    if (!m_bLoaded && m_lists[kDisp].file.HasEnded() && m_lists[kSend].file.HasEnded()) {
        for (ErrorLogList& list : m_lists) {
            common::ByteReader reader(list.file.GetBody());
            // Only whole records count, and at most 20: a body of 20 bytes yields two records of 8
            // bytes, and an empty one yields an empty list.
            list.records =
                reader.ReadArray<ErrorLogRecord>(std::min(reader.Size() / sizeof(ErrorLogRecord), kCapacity));
            list.file.ReleaseBody();
        }
        m_bLoaded = true;
    }
    return m_bLoaded;
}

bool Manager::Update() {
    const std::lock_guard lock(m_mutex);
    for (const Lists list : {kDisp, kSend}) {
        // IsBusy comes first because it also logs a failed write, which has to happen even when no
        // save is pending.
        if (!m_lists[list].file.IsBusy() && m_lists[list].savePending) {
            SaveList(list);
        }
    }
    return true;
}

bool Manager::IsSaving() {
    const std::lock_guard lock(m_mutex);
    return std::any_of(m_lists.begin(), m_lists.end(),
                       [](ErrorLogList& list) { return list.file.IsBusy() || list.savePending; });
}

template <typename Function>
void Manager::ChangeAndSave(Lists lists, Function change) {
    for (const Lists list : {kDisp, kSend}) {
        if (lists == list || lists == kBothLists) {
            change(m_lists[list].records);
            SaveList(list);
        }
    }
}

bool Manager::Put(uint32_t number, uint32_t time, Lists lists) {
    const std::lock_guard lock(m_mutex);
    if (m_bDisabled || !m_bLoaded) {
        return false;
    }
    ChangeAndSave(lists, [=](std::vector<ErrorLogRecord>& records) {
        // The newest goes in front, so cutting the tail drops the oldest: with 20 records present,
        // the 21st falls off.
        records.insert(records.begin(), {number, time});
        records.resize(std::min(records.size(), kCapacity));
    });
    return true;
}

void Manager::Clear(Lists lists) {
    const std::lock_guard lock(m_mutex);
    ChangeAndSave(lists, [](std::vector<ErrorLogRecord>& records) { records.clear(); });
}

bool Manager::SaveList(Lists which) {
    // Put and Clear already hold this lock when they get here, so the mutex has to be recursive.
    const std::lock_guard lock(m_mutex);
    if (!m_bLoaded || which >= kBothLists) {
        return false;
    }
    // File jobs belong to the main thread.
    ErrorLogList& list = m_lists[which];
    // A pending save keeps no copy of the records. Update writes them as they are by then, so
    // three errors put during one write need only one more.
    list.savePending = std::this_thread::get_id() != m_mainThread || list.file.IsBusy();
    if (list.savePending) {
        return false;
    }
    common::ByteWriter body;
    body.WriteArray(list.records);
    // An empty list is stored as no file at all, which the next Load reads as an empty body.
    return list.records.empty() ? list.file.Remove() : list.file.Write(body.View());
}

ErrorLogRecord Manager::GetEntry(size_t n, Lists list) {
    const std::lock_guard lock(m_mutex);
    // GetCount is 0 for kBothLists, so that value never indexes the array.
    return n < GetCount(list) ? m_lists[list].records[n] : ErrorLogRecord();
}

size_t Manager::GetCount(Lists list) {
    const std::lock_guard lock(m_mutex);
    return list < kBothLists ? m_lists[list].records.size() : 0;
}

}  // namespace Sys::ErrorLog
