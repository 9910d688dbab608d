// A store's database file and its backup, and the start-up check that repairs one from the other.
#pragma once

#include <span>
#include <string>

#include "APP/Network/Store/StoreConnection.h"

namespace Sys {

class StoreFiles {
public:
    struct Table {
        const char* operation;  ///< Its name in the log.
        const char* countSql;   ///< Yields the column "total".
        const char* createSql;
    };

    static constexpr int kPrimaryIndex = 0;
    static constexpr int kBackupIndex = 1;

    /// The tables must be constants. Neither file's folder is ever made here.
    StoreFiles(const char* module, std::span<const Table> tables, std::string path, std::string backupPath);

    const std::string& GetPath() const { return m_path; }
    const std::string& GetBackupPath() const { return m_backupPath; }
    StoreConnection Connect() const { return {m_pModule, m_path}; }

    /// Sees to it that the tables exist, and refreshes the backup. A damaged or lost file comes back from the backup;
    /// when both are damaged the store starts empty.
    bool create() const;

    /// Empties both files.
    bool destroy() const;

private:
    enum class Condition { Blank, Filled, Damaged };

    Condition Examine(const std::string& path) const;
    bool EnsureTable(const Table& table) const;
    bool EnsureTables() const;
    void RefreshBackup(const char* purpose) const;
    bool Repair() const;
    void Restore() const;
    bool Renew() const;

    const char* m_pModule;
    std::span<const Table> m_tables;
    std::string m_path;
    std::string m_backupPath;
};

}  // namespace Sys
