// What the local stores share: their working connection, and their way of failing.
#pragma once

#include <exception>
#include <string>

#include "APP/Network/Store/Database.h"
#include "APP/System/Log/Log.h"

namespace Sys {

/// A database that is open for one operation. A transaction that is left open is rolled back.
class StoreConnection {
public:
    /// `module` is the store's name in the log. Throws when the file cannot be opened.
    StoreConnection(const char* module, const std::string& path);
    ~StoreConnection();
    StoreConnection(const StoreConnection&) = delete;
    StoreConnection& operator=(const StoreConnection&) = delete;

    /// The statement is left unprepared when its table is missing; stepping it then fails.
    Database::Statement prepare(const char* sql) const;
    void backup(const std::string& path) { m_database.backup(path); }

    bool begin();
    bool commit();
    bool rollback();

private:
    bool Execute(const char* sql, const char* operation);

    const char* m_pModule;
    Database m_database;
    bool m_bInTransaction = false;
};

/// Answers what `action` answers; an exception is logged and answers false.
template <typename Action>
bool TryStoreOperation(const char* module, const char* operation, Action action) {
    try {
        return action();
    } catch (const std::exception& error) {
        Printf(kLogError, " %s: %s(): %s\n", module, operation, error.what());
        return false;
    }
}

}  // namespace Sys
