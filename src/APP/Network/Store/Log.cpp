#include "APP/Network/Store/Log.h"

#include <iomanip>
#include <mutex>
#include <ostream>

#include "APP/Network/Http/URI.h"
#include "APP/Network/Store/StoreConnection.h"
#include "common/SharedInstance.h"

namespace Sys::Net {
namespace {

constexpr char kModule[] = "networklog";
constexpr char kPath[] = "save/database00/net_log.db";

/// Empty for a text that is no URI, so that one odd record cannot hold up every export.
std::string PathOf(const std::string& method) {
    try {
        return URI(method).GetRawPath().value_or("");
    } catch (const std::invalid_argument&) {
        return {};
    }
}

void WriteRecord(std::ostream& output, const Database::Statement& row) {
    const std::time_t time = row.number("datetime").value_or(0);
    if (std::tm date{}; gmtime_r(&time, &date) != nullptr) {
        output << std::put_time(&date, "%Y-%m-%d %H:%M:%S");
    }
    output << ',' << row.bytes("pcb_serial") << ',' << PathOf(row.bytes("method"));
    output << ',' << row.bytes("status_code") << ',' << row.bytes("response_time") << ',';
    if (const std::string message = row.bytes("message"); !message.empty()) {
        output << std::quoted(message, '"', '"');
    }
    output << "\r\n";
}

}  // namespace

struct Log::Impl {
    std::mutex mutex;
};

Log::Log(const common::Clock& clock) : m_clock(clock), m_pImpl(common::SharedInstance<Impl>()) {}

bool Log::create() {
    const std::scoped_lock lock(m_pImpl->mutex);
    Database database;
    database.open(kPath);
    return database.execute(
        "CREATE TABLE network_log (seq_num integer primary key,datetime integer not null,pcb_serial text not null,"
        "method text not null,status_code integer not null,response_time not null,message text)");
}

bool Log::put(const std::string& pcbSerial, const std::string& method, int statusCode,
              std::chrono::milliseconds responseTime, const std::string& message) {
    const std::scoped_lock lock(m_pImpl->mutex);
    return TryStoreOperation(kModule, "put", [&] {
        Database database;
        database.open(kPath);
        Database::Statement insert(database);
        if (!insert.prepare(
                "INSERT INTO network_log (datetime, pcb_serial, method, status_code, response_time, message)"
                "VALUES (?, ?, ?, ?, ?, ?)")) {
            return false;
        }
        insert.bind_int64(1, m_clock.UtcSeconds());
        insert.bind_text(2, pcbSerial);
        insert.bind_text(3, method);
        insert.bind_int(4, statusCode);
        insert.bind_int64(5, responseTime.count());
        if (message.empty()) {
            insert.bind_null(6);
        } else {
            insert.bind_text(6, message);
        }
        boost::system::error_code code;
        return insert.step(code);
    });
}

bool Log::get(std::ostream& output, std::time_t since) {
    const std::scoped_lock lock(m_pImpl->mutex);
    return TryStoreOperation(kModule, "get", [&] {
        const StoreConnection connection(kModule, kPath);
        Database::Statement select =
            connection.prepare("SELECT * FROM network_log WHERE datetime >= ? ORDER BY seq_num");
        if (select.is_prepared()) {
            select.bind_int64(1, since);
        }
        int count = 0;
        for (; select.next_row(); ++count) {
            WriteRecord(output, select);
        }
        if (count == 0) {
            Printf(kLogWarning, " %s: %s(): log not found\n", kModule, "get");
            return false;
        }
        Printf(kLogInfo, " %s: %s(): log_count=%d\n", kModule, "get", count);
        return true;
    });
}

bool Log::clear(std::time_t before) {
    const std::scoped_lock lock(m_pImpl->mutex);
    return TryStoreOperation(kModule, "clear", [&] {
        const StoreConnection connection(kModule, kPath);
        Database::Statement erase = connection.prepare("DELETE FROM network_log WHERE datetime <= ?");
        if (!erase.is_prepared()) {
            return false;
        }
        erase.bind_int64(1, before);
        erase.run_to_end();
        return true;
    });
}

bool Log::wait_idle() {
    const std::scoped_lock lock(m_pImpl->mutex);
    return true;
}

}  // namespace Sys::Net
