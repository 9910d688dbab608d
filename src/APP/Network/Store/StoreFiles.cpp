#include "APP/Network/Store/StoreFiles.h"

#include <algorithm>
#include <boost/system/system_error.hpp>
#include <fstream>

namespace Sys {
namespace {

using boost::system::system_error;

constexpr char kCreate[] = "create";

/// A file of no length is an empty database.
bool EmptyFile(const std::string& path) {
    return std::ofstream(path, std::ios::trunc).is_open();
}

}  // namespace

StoreFiles::StoreFiles(const char* module, std::span<const Table> tables, std::string path, std::string backupPath)
    : m_pModule(module), m_tables(tables), m_path(std::move(path)), m_backupPath(std::move(backupPath)) {}

bool StoreFiles::create() const {
    try {
        if (Examine(m_path) == Condition::Blank && Examine(m_backupPath) == Condition::Filled) {
            return Repair();
        }
        EnsureTables();
        RefreshBackup("backup...");
        Printf(kLogInfo, " %s: %s(): succeed\n", m_pModule, kCreate);
        return true;
    } catch (const system_error& error) {
        Printf(kLogError, " %s: %s(): %s\n", m_pModule, kCreate, error.what());
        return Database::is_damage(error.code()) && Repair();
    }
}

bool StoreFiles::destroy() const {
    const bool hasEmptiedPrimary = EmptyFile(m_path);
    const bool hasEmptiedBackup = EmptyFile(m_backupPath);
    return hasEmptiedPrimary && hasEmptiedBackup;
}

StoreFiles::Condition StoreFiles::Examine(const std::string& path) const {
    try {
        const StoreConnection connection(m_pModule, path);
        const auto exists = [&](const Table& table) { return connection.prepare(table.countSql).is_prepared(); };
        return std::ranges::any_of(m_tables, exists) ? Condition::Filled : Condition::Blank;
    } catch (const system_error& error) {
        if (!Database::is_damage(error.code())) {
            throw;
        }
        return Condition::Damaged;
    }
}

/// True when the table had to be made.
bool StoreFiles::EnsureTable(const Table& table) const {
    const StoreConnection connection = Connect();
    if (Database::Statement count = connection.prepare(table.countSql); count.is_prepared() && count.next_row()) {
        Printf(kLogInfo, " %s: %s(): total=%d\n", m_pModule, table.operation,
               static_cast<int>(count.number("total").value_or(0)));
        return false;
    }
    Printf(kLogWarning, " %s: %s(): table not found\n", m_pModule, table.operation);
    connection.prepare(table.createSql).run_to_end();
    return true;
}

/// True when every one had to be made.
bool StoreFiles::EnsureTables() const {
    bool wasBlank = true;
    for (const Table& table : m_tables) {
        wasBlank &= EnsureTable(table);
    }
    return wasBlank;
}

void StoreFiles::RefreshBackup(const char* purpose) const {
    Printf(kLogInfo, " %s: %s(): %s\n", m_pModule, kCreate, purpose);
    // SQLite will not copy onto a damaged file, and its refusal would be taken for damage of the good one.
    if (Examine(m_backupPath) == Condition::Damaged) {
        EmptyFile(m_backupPath);
    }
    Connect().backup(m_backupPath);
}

bool StoreFiles::Repair() const {
    return TryStoreOperation(m_pModule, kCreate, [this] {
        try {
            Restore();
            return true;
        } catch (const system_error& error) {
            if (!Database::is_damage(error.code())) {
                Printf(kLogError, " %s: %s(): can't recover: %s\n", m_pModule, kCreate, error.what());
                return false;
            }
        }
        return Renew();
    });
}

void StoreFiles::Restore() const {
    EmptyFile(m_path);
    StoreConnection(m_pModule, m_backupPath).backup(m_path);
    if (EnsureTables()) {
        RefreshBackup("recover...");
        Printf(kLogWarning, " %s: %s(): succeed: recover\n", m_pModule, kCreate);
    } else {
        Printf(kLogWarning, " %s: %s(): succeed: restore\n", m_pModule, kCreate);
    }
}

bool StoreFiles::Renew() const {
    Printf(kLogWarning, " %s: %s(): broken: renew...\n", m_pModule, kCreate);
    if (!destroy()) {
        Printf(kLogError, " %s: %s(): failed: renew\n", m_pModule, kCreate);
        return false;
    }
    EnsureTables();
    RefreshBackup("backup...");
    Printf(kLogWarning, " %s: %s(): succeed: renew\n", m_pModule, kCreate);
    return true;
}

}  // namespace Sys
