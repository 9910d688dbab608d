#include "APP/Network/Store/StoreConnection.h"

namespace Sys {

StoreConnection::StoreConnection(const char* module, const std::string& path) : m_pModule(module) {
    m_database.open(path);
    m_database.wait_when_busy();
}

StoreConnection::~StoreConnection() {
    if (m_bInTransaction) {
        rollback();
    }
}

Database::Statement StoreConnection::prepare(const char* sql) const {
    Database::Statement statement(m_database);
    statement.prepare(sql);
    return statement;
}

bool StoreConnection::begin() {
    m_bInTransaction = Execute("BEGIN TRANSACTION", "begin");
    return m_bInTransaction;
}

bool StoreConnection::commit() {
    m_bInTransaction = false;
    return Execute("COMMIT", "commit");
}

bool StoreConnection::rollback() {
    m_bInTransaction = false;
    return Execute("ROLLBACK", "rollback");
}

bool StoreConnection::Execute(const char* sql, const char* operation) {
    const bool hasSucceeded = m_database.execute(sql);
    if (!hasSucceeded) {
        Printf(kLogError, " %s: %s: failed\n", m_pModule, operation);
    }
    return hasSucceeded;
}

}  // namespace Sys
