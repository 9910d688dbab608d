#include "APP/Network/Store/EventLog.h"

#include <sqlite3.h>

#include <ctime>
#include <mutex>

#include "APP/Network/Store/StoreConnection.h"
#include "common/SharedInstance.h"

namespace Sys {
namespace {

constexpr char kModule[] = "eventlog";

/// What is null is stored as NULL.
struct Event {
    std::string category;
    const std::string& name;
    const std::string* status = nullptr;
    const std::string* content = nullptr;
};

}  // namespace

class EventLog::Impl {
public:
    static std::shared_ptr<Impl> GetInstance() { return common::SharedInstance<Impl>(); }

    /// Opens the file for one action, which no other overlaps.
    template <typename Action>
    bool WithDatabase(Action action) {
        const std::scoped_lock lock(m_mutex);
        Database database;
        database.open("eventlog.db");
        return action(database);
    }

    bool Put(const char* operation, const Event& event);

private:
    std::mutex m_mutex;
};

bool EventLog::Impl::Put(const char* operation, const Event& event) {
    const auto put = [&](Database& database) {
        Database::Statement insert(database);
        if (!insert.prepare("INSERT INTO event_log (datetime, category, name, status, summary, content)"
                            "VALUES (?, ?, ?, ?, ?, ?)")) {
            return false;
        }
        insert.bind_int(1, static_cast<std::int32_t>(std::time(nullptr)));
        insert.bind_text(2, event.category);
        insert.bind_text(3, event.name);
        if (event.status != nullptr) {
            insert.bind_text(4, *event.status);
        }
        if (event.content != nullptr) {
            insert.bind_blob(6, event.content->data(), event.content->size());
        }
        boost::system::error_code code;
        return insert.step(code);
    };
    return TryStoreOperation(kModule, operation, [&] { return WithDatabase(put); });
}

EventLog::EventLog() : m_pImpl(Impl::GetInstance()) {}

bool EventLog::createTable() {
    return m_pImpl->WithDatabase([](Database& database) {
        return database.execute(
            "CREATE TABLE event_log (seq_num integer primary key,datetime integer not null,category text not null,"
            "name text not null,status text,summary text,content blob)");
    });
}

bool EventLog::putRequest(const std::string& name) {
    return m_pImpl->Put("putRequest", {.category = "REQ", .name = name});
}

bool EventLog::putRequest(const std::string& name, const std::string& content) {
    return m_pImpl->Put("putRequest", {.category = "REQ", .name = name, .content = &content});
}

bool EventLog::putResponse(const std::string& name, const std::string& status, const std::string& content) {
    return m_pImpl->Put("putResponse", {.category = "RES", .name = name, .status = &status, .content = &content});
}

bool EventLog::getLastResponse(const std::string& name, std::string& status, std::string& content) {
    constexpr const char* kOperation = "getLastResponse";
    const std::string category = "RES";
    const auto get = [&](Database& database) {
        Database::Statement select(database);
        if (select.prepare("SELECT * FROM event_log WHERE category = ? and name = ? ORDER BY seq_num DESC LIMIT 1")) {
            select.bind_text(1, category);
            select.bind_text(2, name);
        }
        boost::system::error_code code;
        if (select.step(code)) {
            Printf(kLogWarning, " %s: %s(): not found\n", kModule, kOperation);
            return false;
        }
        if (code.value() != SQLITE_ROW) {
            Printf(kLogWarning, " %s: %s(): %s\n", kModule, kOperation, code.message().c_str());
            return false;
        }
        status = select.bytes("status");
        content = select.bytes("content");
        return true;
    };
    return TryStoreOperation(kModule, kOperation, [&] { return m_pImpl->WithDatabase(get); });
}

}  // namespace Sys
