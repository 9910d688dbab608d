// The program's one way to SQLite. A handle and its statements belong to one thread at a time.
//
//     Database database;
//     database.open(path);
//     Database::Statement select(database);
//     select.prepare("SELECT car FROM CrownCar WHERE area = ?");
//     select.bind_int(1, area);
//     while (select.next_row()) { ... }
//
// What throws, throws boost::system::system_error with an SQLite result code of Database::category().
#pragma once

#include <boost/system/error_code.hpp>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "APP/System/Error/TableCategory.h"

struct sqlite3;
struct sqlite3_stmt;

namespace Sys {

/// Copies share one connection.
class Database {
public:
    class Statement;

    class Result final : public Error::TableCategory {
    public:
        Result();
    };

    static const Result& category();

    /// Whether the code says that a file is malformed, or no database at all.
    static bool is_damage(const boost::system::error_code& code);

    Database();

    /// Creates a missing file, but not its folder. Throws, with the path as the label.
    void open(const std::string& path);
    void close();

    /// From now on the open connection waits up to a second for another's lock, instead of failing at once.
    void wait_when_busy();

    /// Logs a failure.
    bool execute(const std::string& sql);

    /// Makes the file at `path` a copy of this database. Throws.
    void backup(const std::string& path);

private:
    struct Impl;
    std::shared_ptr<Impl> m_pImpl;
};

/// Columns count from 0 and parameters from 1. It does not keep its connection open.
class Database::Statement {
public:
    explicit Statement(const Database& database);

    bool prepare(std::string_view sql, boost::system::error_code& code);

    /// False for a fault of the text, such as a missing table; any other failure throws.
    bool prepare(std::string_view sql);
    bool is_prepared() const { return m_pStatement != nullptr; }

    /// These throw. Texts and blobs are not copied: they must live until the statement has run.
    void bind_null(int index);
    void bind_int(int index, std::int32_t value);
    void bind_int64(int index, std::int64_t value);
    void bind_double(int index, double value);
    void bind_text(int index, const std::string& text);
    void bind_text(int index, std::string&& text) = delete;
    void bind_blob(int index, const void* data, std::size_t size);
    void reset();

    /// One step; true only when the statement has finished. A row gives false with the code 100.
    bool step(boost::system::error_code& code);

    /// One step; true for a row, false when the statement has finished. Anything else throws.
    bool next_row();
    void run_to_end();

    int column_count() const;
    const char* column_name(int index) const;
    int column_type(int index) const;
    int column_bytes(int index) const;
    std::int32_t column_int(int index) const;
    std::int64_t column_int64(int index) const;
    double column_double(int index) const;
    const char* column_text(int index) const;  ///< Valid until the next step or reset, as is a blob.
    const void* column_blob(int index) const;

    /// A column of the current row by its name. One that is missing or NULL gives nothing, or no bytes.
    std::optional<std::int64_t> number(std::string_view name) const;
    std::string bytes(std::string_view name) const;

private:
    std::optional<int> find_value(std::string_view name) const;

    std::weak_ptr<sqlite3> m_pConnection;
    std::shared_ptr<sqlite3_stmt> m_pStatement;
};

}  // namespace Sys
