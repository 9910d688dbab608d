#include "APP/Network/Store/Database.h"

#include <sqlite3.h>

#include <boost/system/system_error.hpp>
#include <chrono>

#include "APP/System/Log/Log.h"

namespace Sys {
namespace {

using boost::system::error_code;
using boost::system::system_error;

constexpr std::chrono::milliseconds kLongestWait{1000};
constexpr int kPagesPerBackupStep = 4;

constexpr Error::MessageRow kMessages[] = {
    {SQLITE_OK, "Successful result"},
    {SQLITE_ERROR, "SQL error or missing database"},
    {SQLITE_INTERNAL, "Internal logic error in SQLite"},
    {SQLITE_PERM, "Access permission denied"},
    {SQLITE_ABORT, "Callback routine requested an abort"},
    {SQLITE_BUSY, "The database file is locked"},
    {SQLITE_LOCKED, "A table in the database is locked"},
    {SQLITE_NOMEM, "A malloc() failed"},
    {SQLITE_READONLY, "Attempt to write a readonly database"},
    {SQLITE_INTERRUPT, "Operation terminated by sqlite3_interrupt()"},
    {SQLITE_IOERR, "Some kind of disk I/O error occurred"},
    {SQLITE_CORRUPT, "The database disk image is malformed"},
    {SQLITE_NOTFOUND, "Unknown opcode in sqlite3_file_control()"},
    {SQLITE_FULL, "Insertion failed because database is full"},
    {SQLITE_CANTOPEN, "Unable to open the database file"},
    {SQLITE_PROTOCOL, "Database lock protocol error"},
    {SQLITE_EMPTY, "Database is empty"},
    {SQLITE_SCHEMA, "The database schema changed"},
    {SQLITE_TOOBIG, "String or BLOB exceeds size limit"},
    {SQLITE_CONSTRAINT, "Abort due to constraint violation"},
    {SQLITE_MISMATCH, "Data type mismatch"},
    {SQLITE_MISUSE, "Library used incorrectly"},
    {SQLITE_NOLFS, "Uses OS features not supported on host"},
    {SQLITE_AUTH, "Authorization denied"},
    {SQLITE_FORMAT, "Auxiliary database format error"},
    {SQLITE_RANGE, "2nd parameter to sqlite3_bind out of range"},
    {SQLITE_NOTADB, "File opened that is not a database file"},
    {SQLITE_ROW, "sqlite3_step() has another row ready"},
    {SQLITE_DONE, "sqlite3_step() has finished executing"},
};

error_code MakeCode(int result) {
    return {result, Database::category()};
}

void Check(int result, const std::string& label) {
    if (result != SQLITE_OK) {
        throw system_error(MakeCode(result), label);
    }
}

/// Answers the result of the last step.
int CopyPages(sqlite3_backup* backup) {
    const auto deadline = std::chrono::steady_clock::now() + kLongestWait;
    for (;;) {
        const int result = sqlite3_backup_step(backup, kPagesPerBackupStep);
        const bool isLocked = result == SQLITE_BUSY || result == SQLITE_LOCKED;
        if (isLocked && std::chrono::steady_clock::now() < deadline) {
            sqlite3_sleep(1);
        } else if (result != SQLITE_OK) {
            return result;
        }
    }
}

}  // namespace

Database::Result::Result() : TableCategory("Database", kMessages, "Database error") {}

const Database::Result& Database::category() {
    static const Result instance;
    return instance;
}

bool Database::is_damage(const error_code& code) {
    return code == MakeCode(SQLITE_CORRUPT) || code == MakeCode(SQLITE_NOTADB);
}

struct Database::Impl {
    std::shared_ptr<sqlite3> connection;
};

Database::Database() : m_pImpl(std::make_shared<Impl>()) {}

void Database::open(const std::string& path) {
    sqlite3* opened = nullptr;
    const int result = sqlite3_open(path.c_str(), &opened);
    std::shared_ptr<sqlite3> connection(opened, sqlite3_close_v2);  // A failed open leaves a handle too.
    Check(result, path);
    m_pImpl->connection = std::move(connection);
}

void Database::close() {
    m_pImpl->connection.reset();
}

void Database::wait_when_busy() {
    if (m_pImpl->connection) {
        sqlite3_busy_timeout(m_pImpl->connection.get(), static_cast<int>(kLongestWait.count()));
    }
}

bool Database::execute(const std::string& sql) {
    char* message = nullptr;
    const int result = sqlite3_exec(m_pImpl->connection.get(), sql.c_str(), nullptr, nullptr, &message);
    if (result != SQLITE_OK) {
        Printf(kLogError, " %s: %s(): %s, res=%d\n", "database", "execute",
               message != nullptr ? message : sqlite3_errstr(result), result);
    }
    sqlite3_free(message);
    return result == SQLITE_OK;
}

void Database::backup(const std::string& path) {
    Check(m_pImpl->connection ? SQLITE_OK : SQLITE_MISUSE, "backup");
    Database copy;
    copy.open(path);
    sqlite3* destination = copy.m_pImpl->connection.get();

    int lastStep = SQLITE_DONE;
    if (sqlite3_backup* backup = sqlite3_backup_init(destination, "main", m_pImpl->connection.get(), "main")) {
        lastStep = CopyPages(backup);
        sqlite3_backup_finish(backup);
    }
    Check(lastStep == SQLITE_DONE ? sqlite3_errcode(destination) : lastStep, "backup");
}

Database::Statement::Statement(const Database& database) : m_pConnection(database.m_pImpl->connection) {}

bool Database::Statement::prepare(std::string_view sql, error_code& code) {
    const std::shared_ptr<sqlite3> connection = m_pConnection.lock();
    if (!connection) {
        code = MakeCode(SQLITE_MISUSE);
        return false;
    }
    sqlite3_stmt* prepared = nullptr;
    const int result =
        sqlite3_prepare_v2(connection.get(), sql.data(), static_cast<int>(sql.size()), &prepared, nullptr);
    m_pStatement.reset(prepared, sqlite3_finalize);
    code = MakeCode(result);
    return result == SQLITE_OK || result == SQLITE_SCHEMA;
}

bool Database::Statement::prepare(std::string_view sql) {
    error_code code;
    const bool isPrepared = prepare(sql, code);
    if (!isPrepared && code.value() != SQLITE_ERROR) {
        throw system_error(code, "prepare");
    }
    return isPrepared;
}

void Database::Statement::bind_null(int index) {
    Check(sqlite3_bind_null(m_pStatement.get(), index), "bind_null");
}

void Database::Statement::bind_int(int index, std::int32_t value) {
    Check(sqlite3_bind_int(m_pStatement.get(), index, value), "bind_int");
}

void Database::Statement::bind_int64(int index, std::int64_t value) {
    Check(sqlite3_bind_int64(m_pStatement.get(), index, value), "bind_int64");
}

void Database::Statement::bind_double(int index, double value) {
    Check(sqlite3_bind_double(m_pStatement.get(), index, value), "bind_double");
}

void Database::Statement::bind_text(int index, const std::string& text) {
    Check(sqlite3_bind_text64(m_pStatement.get(), index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8),
          "bind_text");
}

void Database::Statement::bind_blob(int index, const void* data, std::size_t size) {
    // A null pointer would store NULL instead of an empty blob.
    Check(sqlite3_bind_blob64(m_pStatement.get(), index, size > 0 ? data : "", size, SQLITE_STATIC), "bind_blob");
}

void Database::Statement::reset() {
    Check(sqlite3_reset(m_pStatement.get()), "reset");
}

bool Database::Statement::step(error_code& code) {
    code = MakeCode(is_prepared() ? sqlite3_step(m_pStatement.get()) : SQLITE_MISUSE);
    return code.value() == SQLITE_DONE;
}

bool Database::Statement::next_row() {
    error_code code;
    if (step(code)) {
        return false;
    }
    if (code.value() != SQLITE_ROW) {
        throw system_error(code);
    }
    return true;
}

void Database::Statement::run_to_end() {
    while (next_row()) {
    }
}

int Database::Statement::column_count() const {
    return sqlite3_column_count(m_pStatement.get());
}

const char* Database::Statement::column_name(int index) const {
    return sqlite3_column_name(m_pStatement.get(), index);
}

int Database::Statement::column_type(int index) const {
    return sqlite3_column_type(m_pStatement.get(), index);
}

int Database::Statement::column_bytes(int index) const {
    return sqlite3_column_bytes(m_pStatement.get(), index);
}

std::int32_t Database::Statement::column_int(int index) const {
    return sqlite3_column_int(m_pStatement.get(), index);
}

std::int64_t Database::Statement::column_int64(int index) const {
    return sqlite3_column_int64(m_pStatement.get(), index);
}

double Database::Statement::column_double(int index) const {
    return sqlite3_column_double(m_pStatement.get(), index);
}

const char* Database::Statement::column_text(int index) const {
    return reinterpret_cast<const char*>(sqlite3_column_text(m_pStatement.get(), index));
}

const void* Database::Statement::column_blob(int index) const {
    return sqlite3_column_blob(m_pStatement.get(), index);
}

std::optional<std::int64_t> Database::Statement::number(std::string_view name) const {
    const std::optional<int> index = find_value(name);
    return index ? std::optional(column_int64(*index)) : std::nullopt;
}

std::string Database::Statement::bytes(std::string_view name) const {
    const std::optional<int> index = find_value(name);
    const auto* data = index ? static_cast<const char*>(column_blob(*index)) : nullptr;
    return data != nullptr ? std::string(data, column_bytes(*index)) : std::string();
}

std::optional<int> Database::Statement::find_value(std::string_view name) const {
    for (int index = 0; index < column_count(); ++index) {
        if (column_name(index) == name && column_type(index) != SQLITE_NULL) {
            return index;
        }
    }
    return std::nullopt;
}

}  // namespace Sys
