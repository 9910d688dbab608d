#include "APP/Network/Store/TakeOverStore.h"

#include <cstdio>
#include <ctime>

#include "APP/Network/Store/StoreFiles.h"
#include "common/SharedInstance.h"

namespace Sys {
namespace {

constexpr char kModule[] = "take_over";

constexpr StoreFiles::Table kTables[] = {
    {"create_take_over", "SELECT count(*) as total FROM TakeOver",
     "CREATE TABLE TakeOver (succession_id integer primary key not null,recorded_at integer)"},
};

std::string MakePath(int fileIndex) {
    char path[64];
    std::snprintf(path, sizeof path, "save/database%02d/take_over.db", fileIndex);
    return path;
}

}  // namespace

class TakeOverStore::Impl : public StoreFiles {
public:
    Impl() : StoreFiles(kModule, kTables, MakePath(kPrimaryIndex), MakePath(kBackupIndex)) {}
};

TakeOverStore::TakeOverStore() : m_pImpl(common::SharedInstance<Impl>()) {}

bool TakeOverStore::create() {
    return m_pImpl->create();
}

bool TakeOverStore::record(std::uint32_t successionId) {
    return TryStoreOperation(kModule, "record", [&] {
        const StoreConnection connection = m_pImpl->Connect();
        Database::Statement insert =
            connection.prepare("INSERT OR REPLACE INTO TakeOver (succession_id, recorded_at) VALUES (?, ?)");
        if (insert.is_prepared()) {
            insert.bind_int64(1, successionId);
            insert.bind_int64(2, static_cast<std::int64_t>(std::time(nullptr)));
        }
        insert.run_to_end();
        Printf(kLogInfo, " %s: record(): succession_id=%u\n", kModule, successionId);
        return true;
    });
}

bool TakeOverStore::forget(std::uint32_t successionId) {
    return TryStoreOperation(kModule, "forget", [&] {
        const StoreConnection connection = m_pImpl->Connect();
        Database::Statement remove = connection.prepare("DELETE FROM TakeOver WHERE succession_id = ?");
        if (remove.is_prepared()) {
            remove.bind_int64(1, successionId);
        }
        remove.run_to_end();
        Printf(kLogInfo, " %s: forget(): succession_id=%u\n", kModule, successionId);
        return true;
    });
}

std::optional<std::vector<std::uint32_t>> TakeOverStore::pending() {
    std::vector<std::uint32_t> ids;
    const bool read = TryStoreOperation(kModule, "pending", [&] {
        const StoreConnection connection = m_pImpl->Connect();
        Database::Statement select =
            connection.prepare("SELECT succession_id FROM TakeOver ORDER BY recorded_at, succession_id");
        while (select.next_row()) {
            ids.push_back(static_cast<std::uint32_t>(select.number("succession_id").value_or(0)));
        }
        return true;
    });
    if (!read) {
        return std::nullopt;
    }
    return ids;
}

}  // namespace Sys
