// What a cabinet's disk holds of its records, read from its save files as the game reads them at its start: of each
// save file's two copies the first that is intact. For checking what a cabinet has saved while it is off.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "APP/Setting/BookKeep/BookKeepRecord.h"
#include "APP/Setting/ErrorLog/ErrorLog.h"
#include "APP/Setting/SettingData.h"

namespace rig {

/// One save file: the body that the game would take, and which copy it came from.
struct SavedFile {
    enum class Copy { None, First, Second };

    Copy copy = Copy::None;
    std::vector<std::uint8_t> body;
    /// Copies that are there but not intact, which the game passes over; also after the one that it takes.
    int damagedCopies = 0;
};

/// The rows of every table of a database, as text; empty when it cannot be opened or is damaged.
struct SavedDatabase {
    std::string rows;
    std::string damage;  ///< What SQLite says of it.

    bool operator==(const SavedDatabase&) const = default;
};

struct SavedRecords {
    std::optional<Sys::Setting::SettingData> settings;  ///< None: the game starts with the factory's.
    /// By kind; an empty one for a kind without a usable copy.
    std::vector<std::vector<BookKeepRecord>> books;
    std::vector<ErrorLogRecord> errorLists[Sys::ErrorLog::kBothLists];  ///< Newest first.
    int damagedCopies = 0;                                              ///< Of all the files together.
    /// By name, such as "contents.db": what the game opens, the copy in "save/database00", unless that has no tables
    /// or is damaged; then the backup in "save/database01", from which the game restores it.
    std::map<std::string, SavedDatabase> databases;
};

/// `folder` and `name` as the game names them: "bookkeep" and "BK_DriveOpe.bin" for "save/bookkeep00/BK_DriveOpe.bin"
/// and its mirror in "save/bookkeep01".
SavedFile ReadSavedFile(const std::filesystem::path& cabinet, const std::string& folder, const std::string& name);

/// Opens a copy of the database and of its journal, so that SQLite's recovery leaves the cabinet's disk alone.
SavedDatabase ReadSavedDatabase(const std::filesystem::path& database);

SavedRecords ReadSavedRecords(const std::filesystem::path& cabinet);

}  // namespace rig
