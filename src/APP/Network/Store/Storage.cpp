#include "APP/Network/Store/Storage.h"

#include <cstdio>

#include "APP/Network/Store/StoreFiles.h"
#include "APP/System/Protobuf/service.pb.h"
#include "APP/System/Version/VersionInfo.h"
#include "common/SharedInstance.h"

namespace Sys {
namespace {

namespace pb = k529::protobuf;

constexpr char kModule[] = "storage";
constexpr int kTitleNumber = 529;

constexpr StoreFiles::Table kTables[] = {
    {"create_crown", "SELECT count(*) as total FROM CrownCar",
     "CREATE TABLE CrownCar (area integer primary key not null,car_id integer,car blob)"},
    {"create_ranking", "SELECT count(*) as total FROM Ranking",
     "CREATE TABLE Ranking (ranking_type integer not null,rank integer not null,entry blob,"
     "CONSTRAINT ranking_pkey PRIMARY KEY(ranking_type, rank))"},
};

const char* LanguageCode() {
    switch (VersionInfo::GetInstance().GetLocale()) {
    case VersionInfo::KIND_JP:
        return "jp";
    case VersionInfo::KIND_CN:
        return "cn";
    default:
        return "en";
    }
}

std::string MakePath(int fileIndex) {
    char path[256];
    std::snprintf(path, sizeof path, "save/database%02d/k%d%s.db", fileIndex, kTitleNumber, LanguageCode());
    return path;
}

/// False when a required field is missing.
bool Serialize(const google::protobuf::Message& message, std::string& bytes) {
    return message.IsInitialized() && message.SerializeToString(&bytes);
}

}  // namespace

class Storage::Impl : public StoreFiles {
public:
    Impl() : StoreFiles(kModule, kTables, MakePath(kPrimaryIndex), MakePath(kBackupIndex)) {
        Printf(kLogInfo, " %s: storage=%s\n", kModule, GetPath().c_str());
        Printf(kLogInfo, " %s:  backup=%s\n", kModule, GetBackupPath().c_str());
    }
};

Storage::Storage() : m_pImpl(common::SharedInstance<Impl>()) {}

bool Storage::create() {
    return m_pImpl->create();
}

bool Storage::destroy() {
    return m_pImpl->destroy();
}

bool Storage::load_crown(int area, pb::Car& car) {
    return TryStoreOperation(kModule, "load_crown", [&] {
        const StoreConnection connection = m_pImpl->Connect();
        Database::Statement select = connection.prepare("SELECT car FROM CrownCar WHERE area = ?");
        if (select.is_prepared()) {
            select.bind_int(1, area);
        }
        if (select.next_row() && car.ParseFromString(select.bytes("car"))) {
            return true;
        }
        Printf(kLogError, " %s: %s(): not found, area_id=%d\n", kModule, "load_crown", area);
        return false;
    });
}

bool Storage::save_crown(int area, const pb::Car& car) {
    std::string bytes;
    if (!Serialize(car, bytes)) {
        return false;
    }
    return TryStoreOperation(kModule, "save_crown", [&] {
        const StoreConnection connection = m_pImpl->Connect();
        Database::Statement insert =
            connection.prepare("INSERT OR REPLACE INTO CrownCar (area, car_id, car) VALUES (?, ?, ?)");
        if (insert.is_prepared()) {
            insert.bind_int(1, area);
            if (car.has_car_id()) {
                insert.bind_int(2, static_cast<std::int32_t>(car.car_id()));
            } else {
                insert.bind_null(2);
            }
            insert.bind_blob(3, bytes.data(), bytes.size());
        }
        insert.run_to_end();
        return true;
    });
}

bool Storage::remove_crown(int area) {
    return TryStoreOperation(kModule, "remove_crown", [&] {
        const StoreConnection connection = m_pImpl->Connect();
        Database::Statement remove = connection.prepare("DELETE FROM CrownCar WHERE area = ?");
        if (remove.is_prepared()) {
            remove.bind_int(1, area);
        }
        remove.run_to_end();
        return true;
    });
}

bool Storage::load_ranking(pb::Ranking& ranking) {
    return TryStoreOperation(kModule, "load_ranking", [&] {
        const StoreConnection connection = m_pImpl->Connect();
        Database::Statement select = connection.prepare("SELECT * FROM Ranking ORDER BY ranking_type, rank");
        pb::Ranking::List* list = nullptr;
        while (select.next_row()) {
            const int type = static_cast<int>(select.number("ranking_type").value_or(-1));
            if (!pb::RankingType_IsValid(type)) {
                continue;
            }
            if (list == nullptr || list->ranking_type() != type) {
                list = ranking.add_lists();
                list->set_ranking_type(static_cast<pb::RankingType>(type));
            }
            pb::Ranking::Entry& entry = *list->add_top_records();
            if (!entry.ParseFromString(select.bytes("entry"))) {
                return false;
            }
            entry.set_rank(static_cast<std::uint32_t>(select.number("rank").value_or(0)));
        }
        if (list == nullptr) {
            Printf(kLogError, " %s: %s(): ranking not found\n", kModule, "load_ranking");
        }
        return list != nullptr;
    });
}

bool Storage::save_ranking(const pb::Ranking& ranking) {
    return TryStoreOperation(kModule, "save_ranking", [&] {
        StoreConnection connection = m_pImpl->Connect();
        Database::Statement insert =
            connection.prepare("INSERT OR REPLACE INTO Ranking (ranking_type, rank, entry) VALUES (?, ?, ?)");
        if (!insert.is_prepared() || !connection.begin()) {
            return false;
        }
        std::string bytes;
        for (const pb::Ranking::List& list : ranking.lists()) {
            for (const pb::Ranking::Entry& entry : list.top_records()) {
                if (!Serialize(entry, bytes)) {
                    return false;
                }
                insert.bind_int(1, list.ranking_type());
                insert.bind_int(2, static_cast<std::int32_t>(entry.rank()));
                insert.bind_blob(3, bytes.data(), bytes.size());
                insert.run_to_end();
                insert.reset();
            }
        }
        return connection.commit();
    });
}

}  // namespace Sys
