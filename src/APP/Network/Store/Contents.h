// The files that the game server offers, such as the promotion picture: their list, and their local copies.
//
// A screen calls load_async, later is_valid, and reload when the copy was missing. Nobody is told when a download has
// ended: the file is simply there for the next load. Failures are logged.
#pragma once

namespace common {
class Clock;
}

namespace k529::protobuf {
class FileList;
}

namespace Sys {

namespace Qo::File {
class Descriptor;
}

/// The current file of a type is the listed one with the highest id.
class Contents {
public:
    Contents() = delete;

    /// The clock that the files' windows of validity are read on: the system clock, unless a test replaces it.
    static void UseClock(const common::Clock& clock);

    static void create();   ///< Also repairs the list from its backup, or else refreshes the backup.
    static void destroy();  ///< Empties the list and its backup. The copies stay.
    static void save(const k529::protobuf::FileList& list);
    /// The list in place of the one before, in one transaction: a save cut short by the power leaves one or the other.
    static void replace(const k529::protobuf::FileList& list);

    /// Starts loading the local copy. Without a current file, or when it has expired, the descriptor is reset.
    static void load_async(int fileType, Qo::File::Descriptor& descriptor);

    /// Starts downloading the current file, unless it has expired or another download is running.
    static void reload(int fileType);

    /// Whether the loaded copy is the listed file, and may be shown now. A damaged one is downloaded again.
    static bool is_valid(int fileType, const Qo::File::Descriptor* descriptor);

private:
    class Impl;
    static void Write(const k529::protobuf::FileList& list, bool replaces);
};

}  // namespace Sys
