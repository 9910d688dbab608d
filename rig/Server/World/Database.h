// SQLite with bound parameters and whole results. Every failure throws std::runtime_error.
#pragma once

#include <concepts>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

struct sqlite3;

namespace rig {

/// NULL, an integer, or bytes. Texts are stored as bytes too, and so compare exactly.
class SqlValue {
public:
    SqlValue() = default;
    SqlValue(std::integral auto number) : m_value(static_cast<std::int64_t>(number)) {}
    SqlValue(std::string bytes) : m_value(std::move(bytes)) {}

    /// For the optional fields of a query.
    static SqlValue If(bool isPresent, SqlValue value) { return isPresent ? std::move(value) : SqlValue(); }

    bool IsNull() const { return std::holds_alternative<std::monostate>(m_value); }
    bool IsNumber() const { return std::holds_alternative<std::int64_t>(m_value); }
    bool IsBytes() const { return std::holds_alternative<std::string>(m_value); }
    std::int64_t Number() const { return IsNumber() ? std::get<std::int64_t>(m_value) : 0; }
    std::string Bytes() const { return IsBytes() ? std::get<std::string>(m_value) : std::string(); }

private:
    std::variant<std::monostate, std::int64_t, std::string> m_value;
};

/// A result row, by column name.
class SqlRow {
public:
    void Add(std::string column, SqlValue value) { m_cells.emplace_back(std::move(column), std::move(value)); }
    std::int64_t Number(std::string_view column) const { return At(column).Number(); }
    std::string Bytes(std::string_view column) const { return At(column).Bytes(); }
    const SqlValue& Value(std::string_view column) const { return At(column); }

    template <class Message>
    Message Parse(std::string_view column) const {
        Message message;
        message.ParsePartialFromString(Bytes(column));
        return message;
    }

private:
    const SqlValue& At(std::string_view column) const;

    std::vector<std::pair<std::string, SqlValue>> m_cells;
};

class Database {
public:
    /// Creates the file and its folder if need be, and runs the statements of `schema`.
    Database(const std::filesystem::path& file, const char* schema);

    std::vector<SqlRow> Run(const char* statement, const std::vector<SqlValue>& parameters = {});
    std::optional<SqlRow> First(const char* statement, const std::vector<SqlValue>& parameters = {});

private:
    void Check(bool isGood) const;

    std::unique_ptr<sqlite3, int (*)(sqlite3*)> m_pConnection;
};

}  // namespace rig
