/*
 * Serves file requests from a directory of the host. HostPath joins the root, the current
 * directory and the requested path, and the result goes to the host's own calls. Checked and
 * CheckedLookup turn a failed call into a Code and leave its errno with the owning FileSystem.
 * Open and FindFirst enter what they opened into the owner's tables and answer a handle, which
 * Close and FindClose take out again. Those tables and the current directory are used here without
 * a lock, so the operations belong on the request thread.
 */
#include "engine/File/HostDevice.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>

#include "engine/Core/Text.h"
#include "engine/File/FileSystem.h"

namespace QO::File {

namespace {

constexpr std::int32_t kHostDeviceKind = 13505013;
// The process's umask cuts both modes down: with 022 a new file gets 0644 and a new directory
// 0755.
constexpr mode_t kFileMode = 0666;
constexpr mode_t kDirectoryMode = 0777;
constexpr int kFirstYear = 1900;  // Of std::tm.

// CheckedLookup reports these as NO_SUCH_FILE; another error, such as EACCES, stays SYSTEM.
constexpr int kNotThereErrors[] = {ENOENT, EBADF, EFAULT, ENOTDIR, EISDIR, ENAMETOOLONG, ELOOP};

/// Joins the pieces, with one slash for every run of slashes and backslashes. Nothing when they do not fit.
std::optional<PathText> Normalize(std::initializer_list<std::string_view> pieces) {
    PathText path;
    for (const std::string_view piece : pieces) {
        for (char character : piece) {
            character = character == '\\' ? '/' : character;
            // Looks at the text joined so far, so a run is folded across pieces too: "data/" and
            // "/a" give "data/a".
            const bool isRepeatedSlash = character == '/' && path.View().ends_with('/');
            if (!isRepeatedSlash && !path.Append({&character, 1})) {
                return std::nullopt;
            }
        }
    }
    return path;
}

// Counts the depth by component and stops at the first step below 0: "a/../b" goes 1, 0, 1 and
// passes, while "../a" is refused although it would end at 0. Expects plain slashes, as Normalize
// leaves them.
bool ClimbsAboveRoot(std::string_view path) {
    int depth = 0;
    while (!path.empty() && depth >= 0) {
        const std::string_view component = path.substr(0, path.find('/'));
        if (component == "..") {
            --depth;
        } else if (!component.empty() && component != ".") {
            ++depth;
        }
        // The last component has no slash behind it, so the step is capped at what is left.
        path.remove_prefix(std::min(component.size() + 1, path.size()));
    }
    return depth < 0;
}

// Access cannot be passed on as a number: Read is 1, but O_RDONLY is 0. None gives nothing, which
// Open answers with INVALID_ARGUMENT.
std::optional<int> OpenFlags(Access access) {
    switch (access) {
    case Access::Read:
        return O_RDONLY;
    case Access::Write:
        return O_WRONLY;
    case Access::ReadWrite:
        return O_RDWR;
    default:
        return std::nullopt;
    }
}

// std::tm counts months from 0 and years from 1900: a tm_mon of 11 and a tm_year of 100 become
// month 12 of 2000. ToTime undoes both.
DateTime ToDateTime(std::time_t time) {
    std::tm local{};
    localtime_r(&time, &local);
    return {
        .second = static_cast<std::uint8_t>(local.tm_sec),
        .minute = static_cast<std::uint8_t>(local.tm_min),
        .hour = static_cast<std::uint8_t>(local.tm_hour),
        .day = static_cast<std::uint8_t>(local.tm_mday),
        .month = static_cast<std::uint8_t>(local.tm_mon + 1),
        .year = static_cast<std::uint16_t>(local.tm_year + kFirstYear),
    };
}

std::time_t ToTime(const DateTime& time) {
    std::tm local{};
    local.tm_sec = time.second;
    local.tm_min = time.minute;
    local.tm_hour = time.hour;
    local.tm_mday = time.day;
    local.tm_mon = time.month - 1;
    local.tm_year = time.year - kFirstYear;
    local.tm_isdst = -1;  // As the zone has it on that day, or a copy's time would move by an hour in summer.
    return std::mktime(&local);
}

// The changed time is st_ctime, the last change of the file's status, and not its creation.
FindData Describe(std::string_view name, const struct stat& status, std::uint32_t attributes) {
    FindData data = {
        .size = status.st_size,
        .changed = ToDateTime(status.st_ctime),
        .accessed = ToDateTime(status.st_atime),
        .modified = ToDateTime(status.st_mtime),
        .attributes = FindData::kExists | attributes,
    };
    // A longer name is cut at 255 bytes. The array starts zeroed, so the terminator is already
    // there.
    name.copy(data.name, sizeof(data.name) - 1);
    return data;
}

}  // namespace

HostDevice::HostDevice(FileSystem& owner, std::string_view name, const PathText& root)
    : Device(owner, name), m_root(root) {}

std::optional<PathText> HostDevice::HostPath(std::string_view path) const {
    return HostPath(m_currentDirectory.View(), path);
}

// The climb is checked before the root goes in front. With root "/srv/x", the path "../y" would
// only bring the count from 2 to 1 and pass. A leading slash does not lead back to the root: "a/"
// and "/b" give "a/b".
std::optional<PathText> HostDevice::HostPath(std::string_view directory, std::string_view path) const {
    const std::optional<PathText> belowRoot = Normalize({directory, path});
    if (!belowRoot || ClimbsAboveRoot(belowRoot->View())) {
        return std::nullopt;
    }
    return Normalize({m_root.View(), "/", belowRoot->View()});
}

// Reads the errno of the call just made, so no other host call may come between. A success resets
// the recorded error to 0, and a descriptor or byte count passes through unchanged.
template <class Result>
Result HostDevice::Checked(Result result) {
    m_owner.SetLastSystemError(result < 0 ? errno : 0);
    return result < 0 ? Result{SYSTEM} : result;
}

std::int32_t HostDevice::CheckedLookup(int result) {
    const bool isNotThere = result < 0 && std::ranges::count(kNotThereErrors, errno) != 0;
    // The errno is recorded even when the answer becomes NO_SUCH_FILE.
    const std::int32_t checked = Checked(result);
    return isNotThere ? NO_SUCH_FILE : checked;
}

std::int32_t HostDevice::Kind() const {
    return kHostDeviceKind;
}

std::int32_t HostDevice::PrepareUnmount() {
    return SUCCEEDED;
}

std::int32_t HostDevice::Open(const char* path, Access access, Disposition disposition, int priority, std::uint32_t) {
    const std::optional<PathText> hostPath = HostPath(path);
    std::optional<int> flags = OpenFlags(access);
    if (!hostPath || !flags) {
        return INVALID_ARGUMENT;
    }

    struct stat status {};
    const std::int32_t lookup = CheckedLookup(stat(hostPath->CString(), &status));
    const bool exists = lookup == SUCCEEDED;
    const bool mustExist = disposition == Disposition::OpenExisting || disposition == Disposition::TruncateExisting;
    // Past this point the file either exists, or is missing under a disposition that may create
    // it.
    if (lookup == SYSTEM || (!exists && mustExist)) {
        return lookup;
    }
    if (exists && disposition == Disposition::CreateNew) {
        return EXISTENT_FILE;
    }
    // Asked before anything is deleted or truncated, so that a refused open leaves the old file alone.
    if (m_owner.files.IsFull()) {
        return TOO_MANY_OPEN_FILE;
    }
    // Deleting makes a new file instead of emptying the old one, so a descriptor still open on the
    // old one keeps its contents.
    if (exists && disposition == Disposition::CreateAlways) {
        if (const std::int32_t removed = Remove(path); removed < 0) {
            return removed;
        }
    }

    *flags |= (mustExist ? 0 : O_CREAT) | (disposition == Disposition::TruncateExisting ? O_TRUNC : 0);
    const int hostFile = Checked(open(hostPath->CString(), *flags | O_CLOEXEC, kFileMode));
    // Add needs a free slot. The one seen above is still free, because only this thread changes
    // the table.
    return hostFile < 0 ? hostFile : m_owner.files.Add(m_owner.TakeHandle(), *this, priority, hostFile);
}

std::int32_t HostDevice::Close(OpenFile& file) {
    // The host releases the descriptor even when it reports a failure: a second close could hit somebody else's file.
    const std::int32_t result = Checked(close(file.hostFile));
    // This destroys the entry, so the reference must not be used afterwards.
    m_owner.files.Remove(file);
    return result;
}

std::int64_t HostDevice::Read(OpenFile& file, void* buffer, std::int64_t size) {
    // A unit of 0 sets no limit. With 0x8000, a read of 0x12000 bytes moves at most 0x8000, and
    // the caller has to ask again for the rest.
    if (const std::int64_t unit = file.readUnit; unit != 0) {
        size = std::min(size, unit);
    }
    // A signal can interrupt the call before a byte has moved; it is then repeated instead of
    // reported.
    return Checked(TEMP_FAILURE_RETRY(read(file.hostFile, buffer, size)));
}

// The host may take fewer bytes than offered; the result is the number it took.
std::int64_t HostDevice::Write(OpenFile& file, const void* buffer, std::int64_t size) {
    return Checked(TEMP_FAILURE_RETRY(write(file.hostFile, buffer, size)));
}

// Answers the new position from the start of the file, whatever the origin. Current with offset 0
// therefore tells the position without moving it.
std::int64_t HostDevice::Seek(OpenFile& file, std::int64_t offset, Origin origin) {
    switch (origin) {
    case Origin::Start:
        return Checked(lseek(file.hostFile, offset, SEEK_SET));
    case Origin::Current:
        return Checked(lseek(file.hostFile, offset, SEEK_CUR));
    case Origin::End:
        return Checked(lseek(file.hostFile, offset, SEEK_END));
    }
    return INVALID_ARGUMENT;
}

// Asks the descriptor, so the read position stays where it is.
std::int64_t HostDevice::GetSize(OpenFile& file) {
    struct stat status {};
    const std::int32_t result = Checked(fstat(file.hostFile, &status));
    return result < 0 ? result : status.st_size;
}

std::int32_t HostDevice::Remove(const char* path) {
    const std::optional<PathText> hostPath = HostPath(path);
    return hostPath ? CheckedLookup(unlink(hostPath->CString())) : INVALID_ARGUMENT;
}

std::int32_t HostDevice::Copy(const char*, Device&, const char*, std::uint32_t) {
    return NOT_IMPLEMENTED;
}

std::int32_t HostDevice::Move(const char* source, Device& target, const char* destination, std::uint32_t) {
    // The layer moves by copying and deleting, which would leave nothing of a file that is its own destination.
    const auto statusOf = [](const std::optional<PathText>& path, struct stat& status) {
        return path && lstat(path->CString(), &status) == 0;
    };
    struct stat from {};
    struct stat to {};
    // The cast relies on mounts being HostDevice objects, as FileSystem::MountSlot holds them. An
    // invalid or missing path is not reported here; it only makes the comparison fail.
    const bool bothExist =
        statusOf(HostPath(source), from) && statusOf(static_cast<HostDevice&>(target).HostPath(destination), to);
    // Device and inode number together identify a file, so another spelling, a hard link or a
    // second mount over the same directory is recognised too.
    return bothExist && from.st_dev == to.st_dev && from.st_ino == to.st_ino ? INVALID_ARGUMENT : NOT_IMPLEMENTED;
}

std::int32_t HostDevice::GetFileInfo(const char* path, FindData& info) {
    const std::optional<PathText> hostPath = HostPath(path);
    if (!hostPath) {
        return INVALID_ARGUMENT;
    }
    struct stat status {};
    if (const std::int32_t lookup = CheckedLookup(stat(hostPath->CString(), &status)); lookup < 0) {
        return lookup;
    }
    // A slash in the first place stays part of the name.
    std::string_view name = path;
    // "data/a.bin" gives "a.bin", while "/a.bin" stays whole.
    if (const std::size_t slash = name.rfind('/'); slash != std::string_view::npos && slash != 0) {
        name.remove_prefix(slash + 1);
    }
    info = Describe(name, status, FindData::kFromGetInfo);
    return SUCCEEDED;
}

std::int32_t HostDevice::SetFileTime(const char* path, const FindData& info) {
    const std::optional<PathText> hostPath = HostPath(path);
    // Only these two times are set, in whole seconds. The host keeps the changed time itself.
    const utimbuf times = {.actime = ToTime(info.accessed), .modtime = ToTime(info.modified)};
    // This is not a CheckedLookup, so a missing file answers SYSTEM.
    return hostPath ? Checked(utime(hostPath->CString(), &times)) : INVALID_ARGUMENT;
}

std::int32_t HostDevice::GetCurrentDirectory(char* buffer, std::size_t length) {
    // The terminator is written only when room is left: "data/" gets one in 6 bytes, but not in 5.
    if (const std::size_t copied = m_currentDirectory.View().copy(buffer, length); copied < length) {
        buffer[copied] = '\0';
    }
    return SUCCEEDED;
}

// The path counts from the root, not from the current directory: with "a/" current, "b" leads to
// "b/" and not to "a/b/".
std::int32_t HostDevice::ChangeDirectory(const char* path) {
    const std::optional<PathText> directory = Normalize({path, "/"});
    const std::optional<PathText> hostPath = HostPath("", path);
    if (!directory || !hostPath) {
        return INVALID_ARGUMENT;
    }
    DIR* stream = opendir(hostPath->CString());
    // A null stream carries no number, so -1 stands for the failure and opendir's errno is judged.
    const std::int32_t result = stream != nullptr ? Checked(closedir(stream)) : CheckedLookup(-1);
    if (result == SUCCEEDED) {
        // Set only after success, so a failed change keeps the old directory.
        m_currentDirectory = directory->View() == "/" ? PathText() : *directory;
    }
    return result;
}

// Makes a single level. A missing parent and a directory that is already there both answer SYSTEM.
std::int32_t HostDevice::MakeDirectory(const char* path) {
    const std::optional<PathText> hostPath = HostPath(path);
    return hostPath ? Checked(mkdir(hostPath->CString(), kDirectoryMode)) : INVALID_ARGUMENT;
}

std::int32_t HostDevice::RemoveDirectory(const char* path) {
    const std::optional<PathText> hostPath = HostPath(path);
    return hostPath ? Checked(rmdir(hostPath->CString())) : INVALID_ARGUMENT;
}

// The stream belongs to this method until Add hands it to the search. A failure before that closes
// it here; later FindClose does.
std::int32_t HostDevice::FindFirst(std::string_view directory, std::string_view pattern, FindData& found) {
    const std::optional<PathText> hostPath = HostPath(directory);
    // The search needs its own copy, because FindNext matches against it after this call has
    // returned.
    PathText keptPattern;
    if (!hostPath || !keptPattern.Append(pattern)) {
        return INVALID_ARGUMENT;
    }
    DIR* stream = opendir(hostPath->CString());
    if (stream == nullptr) {
        return CheckedLookup(-1);
    }
    std::int32_t result = NextMatch(stream, pattern, found);
    // Checked after the match, so a search without one answers NO_FILE_ENTRY even when the table
    // is full.
    if (result == SUCCEEDED && m_owner.searches.IsFull()) {
        result = TOO_MANY_FIND_FILE;
    }
    if (result != SUCCEEDED) {
        closedir(stream);
        return result;
    }
    return m_owner.searches.Add(m_owner.TakeHandle(), *this, keptPattern, stream);
}

std::int32_t HostDevice::FindNext(FindContext& search, FindData& found) {
    return NextMatch(static_cast<DIR*>(search.stream), search.pattern.View(), found);
}

std::int32_t HostDevice::FindClose(FindContext& search) {
    const std::int32_t result = Checked(closedir(static_cast<DIR*>(search.stream)));
    m_owner.searches.Remove(search);
    return result;
}

std::int32_t HostDevice::NextMatch(DIR* stream, std::string_view pattern, FindData& found) {
    const dirent* entry = nullptr;
    do {
        // readdir returns null both at the end and on an error, and sets errno only for the error.
        // Without this reset an old errno would turn the end into SYSTEM.
        errno = 0;
        entry = readdir(stream);
        if (entry == nullptr) {
            return Checked(errno != 0 ? -1 : 0) < 0 ? SYSTEM : NO_FILE_ENTRY;
        }
    } while (!qoWildcardMatch(entry->d_name, pattern));

    struct stat status {};
    // The name is looked up relative to the open directory, so no host path has to be joined. Flag
    // 0 follows links, so a link to a directory counts as a directory.
    const std::int32_t result = CheckedLookup(fstatat(dirfd(stream), entry->d_name, &status, 0));
    if (result == SUCCEEDED) {
        found = Describe(entry->d_name, status, S_ISDIR(status.st_mode) ? FindData::kDirectory : 0);
    }
    return result;
}

std::int32_t HostDevice::DeviceControl(const char*) {
    return INVALID_OPERATION;
}

}  // namespace QO::File
