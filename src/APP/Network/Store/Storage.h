// The shop's crowns and rankings on the relay's disk. Each operation opens the file anew, so any thread may call.
#pragma once

#include <memory>

namespace k529::protobuf {
class Car;
class Ranking;
}  // namespace k529::protobuf

namespace Sys {

/// Failures are logged. Nothing can be loaded or saved until `create` has made the tables.
class Storage {
public:
    Storage();

    bool create();   ///< Also repairs the file from its backup, or else refreshes the backup.
    bool destroy();  ///< Empties both.

    bool load_crown(int area, k529::protobuf::Car& car);
    bool save_crown(int area, const k529::protobuf::Car& car);
    bool remove_crown(int area);  ///< The area falls back to its default holder.

    /// Appends every stored list, by ascending type. False when there is none.
    bool load_ranking(k529::protobuf::Ranking& ranking);

    /// All or nothing. Stored ranks that the lists do not have stay.
    bool save_ranking(const k529::protobuf::Ranking& ranking);

private:
    class Impl;
    std::shared_ptr<const Impl> m_pImpl;
};

}  // namespace Sys
