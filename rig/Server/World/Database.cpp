/*
 * Runs SQL on one SQLite connection and returns complete results, so that no open cursor outlives
 * a call. Run prepares, binds by position, steps to the end and copies each row, and First builds
 * on it. Failures pass through Check, which reads the connection's latest error and so must
 * directly follow the call it judges.
 */
#include "rig/Server/World/Database.h"

#include <sqlite3.h>

#include <algorithm>
#include <stdexcept>

namespace rig {
namespace {

int Bind(sqlite3_stmt* statement, int index, const SqlValue& value) {
    if (value.IsBytes()) {
        const std::string bytes = value.Bytes();
        // SQLITE_TRANSIENT makes SQLite take its own copy, since the local string is gone before
        // the statement runs.
        return sqlite3_bind_blob64(statement, index, bytes.data(), bytes.size(), SQLITE_TRANSIENT);
    }
    return value.IsNumber() ? sqlite3_bind_int64(statement, index, value.Number())
                            : sqlite3_bind_null(statement, index);
}

SqlValue ReadColumn(sqlite3_stmt* statement, int column) {
    if (sqlite3_column_type(statement, column) == SQLITE_INTEGER) {
        return sqlite3_column_int64(statement, column);
    }
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, column));
    // SQLite gives a null pointer for an empty blob too, so empty bytes come back as NULL.
    return bytes ? SqlValue(std::string(bytes, sqlite3_column_bytes(statement, column))) : SqlValue();
}

}  // namespace

const SqlValue& SqlRow::At(std::string_view column) const {
    // The first match wins when a join yields two columns of one name.
    const auto cell = std::ranges::find_if(m_cells, [&](const auto& cell) { return cell.first == column; });
    if (cell == m_cells.end()) {
        throw std::runtime_error("no column " + std::string(column));
    }
    return cell->second;
}

Database::Database(const std::filesystem::path& file, const char* schema) : m_pConnection(nullptr, sqlite3_close) {
    std::filesystem::create_directories(std::filesystem::absolute(file).parent_path());
    sqlite3* connection = nullptr;
    const int result = sqlite3_open(file.c_str(), &connection);
    // Owned before the check, because a failed open can still leave a handle, which holds the
    // error text and must be closed.
    m_pConnection.reset(connection);
    Check(result == SQLITE_OK);
    // The rig may write beside a running server: one waits for the other's transaction.
    constexpr int kBusyMilliseconds = 5000;
    sqlite3_busy_timeout(connection, kBusyMilliseconds);
    // This runs at every opening, so the schema must tolerate tables that exist.
    Check(sqlite3_exec(connection, schema, nullptr, nullptr, nullptr) == SQLITE_OK);
}

std::vector<SqlRow> Database::Run(const char* statement, const std::vector<SqlValue>& parameters) {
    sqlite3_stmt* prepared = nullptr;
    Check(sqlite3_prepare_v2(m_pConnection.get(), statement, -1, &prepared, nullptr) == SQLITE_OK);
    // Finalizes the statement even when a bind or step throws.
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> owner(prepared, sqlite3_finalize);
    int index = 0;
    for (const SqlValue& parameter : parameters) {
        Check(Bind(prepared, ++index, parameter) == SQLITE_OK);
    }
    std::vector<SqlRow> rows;
    int result = SQLITE_OK;
    while ((result = sqlite3_step(prepared)) == SQLITE_ROW) {
        SqlRow& row = rows.emplace_back();
        for (int column = 0; column < sqlite3_column_count(prepared); ++column) {
            row.Add(sqlite3_column_name(prepared, column), ReadColumn(prepared, column));
        }
    }
    // An error also ends the loop, and without this check the rows so far would pass for the whole
    // result.
    Check(result == SQLITE_DONE);
    return rows;
}

std::optional<SqlRow> Database::First(const char* statement, const std::vector<SqlValue>& parameters) {
    // The whole query runs, and rows after the first are dropped.
    const std::vector<SqlRow> rows = Run(statement, parameters);
    return rows.empty() ? std::nullopt : std::optional(rows.front());
}

void Database::Check(bool isGood) const {
    if (!isGood) {
        throw std::runtime_error(std::string("database: ") + sqlite3_errmsg(m_pConnection.get()));
    }
}

}  // namespace rig
