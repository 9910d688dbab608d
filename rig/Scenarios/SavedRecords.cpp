/*
 * Reads a cabinet's settings, bookkeeping, error lists and databases from its save folder into one
 * SavedRecords. The first three pass through ReadSavedFile, which chooses between two mirrored
 * copies and hands on the body without its head. The databases go through ReadSavedDatabase, which
 * turns their tables into text, and the backup is read in the same way when the main one yields no
 * rows or reports damage. ReadSavedRecords joins the results and adds up the damaged copies.
 */
#include "rig/Scenarios/SavedRecords.h"

#include <sqlite3.h>

#include <cstdlib>
#include <memory>
#include <system_error>

#include "APP/Setting/SettingLuaReader.h"
#include "APP/System/File/SavePackFormat.h"
#include "common/HostFile.h"

namespace rig {

SavedFile ReadSavedFile(const std::filesystem::path& cabinet, const std::string& folder, const std::string& name) {
    SavedFile file;
    // Both copies are looked at even after a good one is found, so that damage in the second is
    // still counted.
    for (const SavedFile::Copy copy : {SavedFile::Copy::First, SavedFile::Copy::Second}) {
        const char* suffix = copy == SavedFile::Copy::First ? "00" : "01";
        const std::optional<common::Bytes> bytes = common::ReadHostFile(cabinet / "save" / (folder + suffix) / name);
        if (!bytes) {
            // A copy that is not there is no damage: with 00 missing and 01 good, the result is
            // Second with damagedCopies at 0.
            continue;
        }
        if (Sys::Utility::CheckSavePack(*bytes) != Sys::Utility::SavePackVerdict::Good) {
            ++file.damagedCopies;
        } else if (file.copy == SavedFile::Copy::None) {
            file.copy = copy;
            file.body.assign(bytes->begin() + sizeof(Sys::Utility::SavePackHead), bytes->end());
        }
    }
    return file;
}

namespace {

/// Each row as its values between bars, a line to a row.
int AppendRow(void* text, int columns, char** values, char**) {
    std::string& rows = *static_cast<std::string*>(text);
    for (int column = 0; column < columns; ++column) {
        rows.append(values[column] != nullptr ? values[column] : "NULL").append("|");
    }
    rows += '\n';
    // Another value would make sqlite3_exec stop the query at this row.
    return SQLITE_OK;
}

}  // namespace

SavedDatabase ReadSavedDatabase(const std::filesystem::path& database) {
    namespace fs = std::filesystem;
    std::string folder = fs::temp_directory_path() / "cabinet-database-XXXXXX";
    if (mkdtemp(folder.data()) == nullptr) {
        throw std::system_error(errno, std::generic_category(), "cannot create " + folder);
    }
    // Declared before the connection and so destroyed after it: the database is closed before its
    // folder is removed, also on the early return.
    const std::unique_ptr<const std::string, void (*)(const std::string*)> removal(
        &folder, [](const std::string* path) { fs::remove_all(*path); });
    const fs::path copy = fs::path(folder) / database.filename();
    fs::copy_file(database, copy);
    if (const fs::path journal = database.string() + "-journal"; fs::exists(journal)) {
        // SQLite looks for a journal by name beside its database, so this copy must be named after
        // the copied file.
        fs::copy_file(journal, copy.string() + "-journal");
    }

    SavedDatabase saved;
    sqlite3* opened = nullptr;
    const int result = sqlite3_open(copy.c_str(), &opened);
    // sqlite3_open can give a handle even when it fails, so the handle is owned before the result
    // is looked at.
    const std::unique_ptr<sqlite3, int (*)(sqlite3*)> connection(opened, sqlite3_close);
    std::string tables;
    const auto run = [&](const std::string& sql, std::string& text) {
        char* message = nullptr;
        if (sqlite3_exec(connection.get(), sql.c_str(), AppendRow, &text, &message) != SQLITE_OK &&
            saved.damage.empty()) {
            saved.damage = message != nullptr ? message : "failed";
        }
        sqlite3_free(message);
    };
    if (result != SQLITE_OK) {
        saved.damage = sqlite3_errstr(result);
        return saved;
    }
    std::string check;
    run("PRAGMA integrity_check", check);
    // AppendRow closes a value with a bar and a row with a line break, so a lone "ok" arrives in
    // this form.
    if (check != "ok|\n") {
        saved.damage += check;
    }
    run("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name", tables);
    // Each name is followed by two characters: with "car" first, its end is 3 and the next name
    // begins at 5.
    for (size_t begin = 0, end = 0; (end = tables.find("|\n", begin)) != std::string::npos; begin = end + 2) {
        const std::string table = tables.substr(begin, end - begin);
        saved.rows += table + ":\n";
        // Sorted by the first column, so that the text does not hang on the order in which the
        // rows are stored.
        run("SELECT * FROM \"" + table + "\" ORDER BY 1", saved.rows);
    }
    return saved;
}

SavedRecords ReadSavedRecords(const std::filesystem::path& cabinet) {
    SavedRecords records;
    const SavedFile settings = ReadSavedFile(cabinet, "setting", "Setting.lua");
    records.damagedCopies += settings.damagedCopies;
    if (settings.copy != SavedFile::Copy::None) {
        records.settings = Sys::Setting::SettingScript("SavedRecords").ReadParams(settings.body);
    }

    for (uint8_t kind = 0; kind < Sys::BookKeep::kKindCount; ++kind) {
        const SavedFile books =
            ReadSavedFile(cabinet, "bookkeep", Sys::BookKeep::GetKindDesc(Sys::BookKeep::Kind{kind}).fileName);
        records.damagedCopies += books.damagedCopies;
        common::ByteReader reader(books.body);
        // The division drops an incomplete record at the end. An empty body gives no records but
        // still an entry, which keeps the index equal to the kind.
        records.books.push_back(reader.ReadArray<BookKeepRecord>(reader.Size() / sizeof(BookKeepRecord)));
    }

    constexpr const char* kErrorFiles[] = {"error_log_disp.bin", "error_log_send.bin"};
    for (const Sys::ErrorLog::Lists list : {Sys::ErrorLog::kDisp, Sys::ErrorLog::kSend}) {
        const SavedFile errors = ReadSavedFile(cabinet, "errorlog", kErrorFiles[list]);
        records.damagedCopies += errors.damagedCopies;
        common::ByteReader reader(errors.body);
        records.errorLists[list] = reader.ReadArray<ErrorLogRecord>(
            std::min(reader.Size() / sizeof(ErrorLogRecord), Sys::ErrorLog::Manager::kCapacity));
    }

    for (const std::filesystem::directory_entry& entry :
         std::filesystem::directory_iterator(cabinet / "save/database00")) {
        if (entry.path().extension() != ".db") {
            continue;
        }
        SavedDatabase database = ReadSavedDatabase(entry.path());
        const std::filesystem::path backup = cabinet / "save/database01" / entry.path().filename();
        // A damaged database may still have given some rows, so the damage is tested as well as
        // the rows.
        if ((database.rows.empty() || !database.damage.empty()) && std::filesystem::exists(backup)) {
            database = ReadSavedDatabase(backup);
        }
        records.databases[entry.path().filename().string()] = database;
    }
    return records;
}

}  // namespace rig
