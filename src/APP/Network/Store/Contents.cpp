#include "APP/Network/Store/Contents.h"

#include <openssl/sha.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <ctime>
#include <mutex>

#include "APP/Network/Core/Network.h"
#include "APP/Network/Http/Detail/Ascii.h"
#include "APP/Network/Http/URI.h"
#include "APP/Network/Store/StoreFiles.h"
#include "APP/System/Protobuf/service.pb.h"
#include "common/Clock.h"
#include "common/SharedInstance.h"
#include "engine/File/Descriptor.h"

namespace Sys {
namespace {

constexpr char kModule[] = "contents";

constexpr StoreFiles::Table kTables[] = {
    {"create_contents", "SELECT count(*) as total FROM Contents",
     "CREATE TABLE Contents (file_id integer primary key not null,file_type integer,file_size integer,url text,"
     "sha1sum blob,not_before integer,not_after integer)"},
};

std::atomic<const common::Clock*> g_pClock = &common::Clock::System();  ///< Of the validity windows.

struct ListedFile {
    std::size_t size = 0;
    std::string url;
    std::string sha1sum;
    std::time_t notBefore = 0;  ///< The first and the last second in which it may be shown.
    std::time_t notAfter = 0;

    bool HasBegun() const { return notBefore <= Now(); }
    bool HasExpired() const { return notAfter < Now(); }

private:
    static std::time_t Now() { return g_pClock.load()->UtcSeconds(); }
};

std::string MakePath(int fileIndex) {
    char path[256];
    std::snprintf(path, sizeof path, "save/database%02d/contents.db", fileIndex);
    return path;
}

/// The last segment of a URL's path; nothing when it could name anything but a file in the contents folder.
std::optional<std::string> FileNameOf(const URI::Component& path) {
    const std::size_t slash = path ? path->rfind('/') : std::string::npos;
    if (slash == std::string::npos) {
        return std::nullopt;
    }
    std::string name = path->substr(slash + 1);
    const auto isUnsafe = [](char c) { return c == '\\' || Http::Detail::IsControl(c); };
    if (name.empty() || name == "." || name == ".." || std::ranges::any_of(name, isUnsafe)) {
        return std::nullopt;
    }
    return name;
}

std::string Sha1Of(std::span<const std::uint8_t> bytes) {
    std::string digest(SHA_DIGEST_LENGTH, '\0');
    SHA1(bytes.data(), bytes.size(), reinterpret_cast<unsigned char*>(digest.data()));
    return digest;
}

/// Answers what `action` answers; an exception is logged and answers false.
template <typename Action>
bool TryForType(const char* operation, int fileType, Action action) {
    try {
        return action();
    } catch (const std::exception& error) {
        Printf(kLogError, " %s: %s(): %s, file_type=%d\n", kModule, operation, error.what(), fileType);
        return false;
    }
}

}  // namespace

void Contents::UseClock(const common::Clock& clock) {
    g_pClock = &clock;
}

/// Lives for one operation, or until the download that it started has ended.
class Contents::Impl : public StoreFiles, public std::enable_shared_from_this<Impl> {
public:
    static std::shared_ptr<Impl> Get() { return common::SharedInstance<Impl>(); }

    Impl() : StoreFiles(kModule, kTables, MakePath(kPrimaryIndex), MakePath(kBackupIndex)) {
        Printf(kLogInfo, " %s: contents=%s\n", kModule, GetPath().c_str());
        Printf(kLogInfo, " %s:   backup=%s\n", kModule, GetBackupPath().c_str());
    }

    std::optional<ListedFile> FindCurrent(int fileType) const;
    bool download(const std::string& url, int fileType);

private:
    bool BeginDownload(int fileType);
    void done(const boost::system::error_code& error);

    std::mutex m_mutex;
    std::optional<int> m_runningType;  ///< Of the download in flight.
};

std::optional<ListedFile> Contents::Impl::FindCurrent(int fileType) const {
    const StoreConnection connection = Connect();
    Database::Statement select =
        connection.prepare("SELECT * FROM Contents WHERE file_type = ? ORDER BY file_id DESC LIMIT 1");
    if (select.is_prepared()) {
        select.bind_int(1, fileType);
    }
    if (!select.next_row()) {
        return std::nullopt;
    }
    return ListedFile{
        .size = static_cast<std::size_t>(std::max<std::int64_t>(select.number("file_size").value_or(0), 0)),
        .url = select.bytes("url"),
        .sha1sum = select.bytes("sha1sum"),
        .notBefore = select.number("not_before").value_or(0),
        .notAfter = select.number("not_after").value_or(0),
    };
}

bool Contents::Impl::download(const std::string& url, int fileType) {
    const std::optional<std::string> name = FileNameOf(URI(url).GetPath());
    if (!name) {
        Printf(kLogError, " %s: %s(): path not found, url=%s\n", kModule, "download", url.c_str());
        return false;
    }
    if (!BeginDownload(fileType)) {
        Printf(kLogWarning, " %s: %s(): busy, url=%s\n", kModule, "download", url.c_str());
        return false;
    }
    Printf(kLogInfo, " %s: %s(): start, url=%s\n", kModule, "download", url.c_str());
    Network::Download(url, "save/contents/" + *name,
                      [self = shared_from_this()](const boost::system::error_code& error) { self->done(error); });
    return true;
}

bool Contents::Impl::BeginDownload(int fileType) {
    const std::scoped_lock lock(m_mutex);
    if (m_runningType) {
        Printf(kLogInfo, " %s: %s(): now downloading, file_type=%d\n", kModule, "download", *m_runningType);
        return false;
    }
    m_runningType = fileType;
    return true;
}

void Contents::Impl::done(const boost::system::error_code& error) {
    const std::scoped_lock lock(m_mutex);
    if (error) {
        Printf(kLogError, " %s: %s(): %s, file_type=%d\n", kModule, "done", error.message().c_str(), *m_runningType);
    } else {
        Printf(kLogInfo, " %s: %s(): downloaded, file_type=%d\n", kModule, "done", *m_runningType);
    }
    m_runningType.reset();
}

void Contents::create() {
    Impl::Get()->create();
}

void Contents::destroy() {
    Impl::Get()->destroy();
}

void Contents::save(const k529::protobuf::FileList& list) {
    Write(list, false);
}

void Contents::replace(const k529::protobuf::FileList& list) {
    Write(list, true);
}

void Contents::Write(const k529::protobuf::FileList& list, bool replaces) {
    TryStoreOperation(kModule, replaces ? "replace" : "save", [&] {
        StoreConnection connection = Impl::Get()->Connect();
        Database::Statement insert = connection.prepare(
            "INSERT OR REPLACE INTO Contents (file_id, file_type, file_size, url, sha1sum, not_before, not_after) "
            "VALUES (?, ?, ?, ?, ?, ?, ?)");
        if (!insert.is_prepared() || !connection.begin()) {
            return false;
        }
        if (replaces) {
            connection.prepare("DELETE FROM Contents").run_to_end();
        }
        for (const k529::protobuf::FileList::FileInfo& file : list.files()) {
            insert.bind_int(1, static_cast<std::int32_t>(file.file_id()));
            insert.bind_int(2, file.file_type());
            insert.bind_int(3, static_cast<std::int32_t>(file.file_size()));
            insert.bind_text(4, file.url());
            insert.bind_blob(5, file.sha1sum().data(), file.sha1sum().size());
            insert.bind_int(6, static_cast<std::int32_t>(file.not_before()));
            insert.bind_int(7, static_cast<std::int32_t>(file.not_after()));
            insert.run_to_end();
            insert.reset();
        }
        return connection.commit();
    });
}

void Contents::load_async(int fileType, Qo::File::Descriptor& descriptor) {
    constexpr const char* kOperation = "load_async";
    const bool hasStarted = TryForType(kOperation, fileType, [&] {
        const std::optional<ListedFile> file = Impl::Get()->FindCurrent(fileType);
        const URI::Component path = file && !file->HasExpired() ? URI(file->url).GetPath() : std::nullopt;
        const std::optional<std::string> name = FileNameOf(path);
        if (!name) {
            Printf(kLogError, " %s: %s(): not found, file_type=%d\n", kModule, kOperation, fileType);
            return false;
        }
        Printf(kLogInfo, " %s: %s(): url=%s\n", kModule, kOperation, file->url.c_str());
        Printf(kLogInfo, " %s: %s(): path=%s\n", kModule, kOperation, path->c_str());
        Printf(kLogInfo, " %s: %s(): file_name=%s\n", kModule, kOperation, name->c_str());
        descriptor.Load("sim:save/contents/" + *name);
        return true;
    });
    if (!hasStarted) {
        descriptor.Reset();
    }
}

void Contents::reload(int fileType) {
    TryForType("reload", fileType, [&] {
        const std::shared_ptr<Impl> store = Impl::Get();
        const std::optional<ListedFile> file = store->FindCurrent(fileType);
        if (!file || file->HasExpired()) {
            Printf(kLogWarning, " %s: %s(): not found, file_type=%d\n", kModule, "reload", fileType);
            return false;
        }
        return store->download(file->url, fileType);
    });
}

bool Contents::is_valid(int fileType, const Qo::File::Descriptor* descriptor) {
    constexpr const char* kOperation = "is_valid";
    return descriptor != nullptr && TryForType(kOperation, fileType, [&] {
               const std::shared_ptr<Impl> store = Impl::Get();
               if (const std::optional<ListedFile> file = store->FindCurrent(fileType)) {
                   const std::span<const std::uint8_t> copy = descriptor->Buffer();
                   if (copy.size() == file->size && file->sha1sum.empty()) {
                       Printf(kLogWarning, " %s: %s(): no sha1sum, file_type=%d\n", kModule, kOperation, fileType);
                       return false;
                   }
                   if (copy.size() == file->size && Sha1Of(copy) == file->sha1sum) {
                       return file->HasBegun() && !file->HasExpired();
                   }
                   Printf(kLogWarning, " %s: %s(): file broken, file_type=%d\n", kModule, kOperation, fileType);
                   if (!file->HasExpired()) {
                       store->download(file->url, fileType);
                   }
               }
               Printf(kLogWarning, " %s: %s(): invalid, file_type=%d\n", kModule, kOperation, fileType);
               return false;
           });
}

}  // namespace Sys
