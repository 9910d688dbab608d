// The terminal's record of the take-overs of previous titles' cards that are not yet complete on the game server. A
// take-over is recorded before its card is written and forgotten once the server has made its car, so that a card
// spent at a power cut still gets its car at the next start-up. Each operation opens the file anew; main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace Sys {

/// Failures are logged. Nothing is kept until `create` has made the table.
class TakeOverStore {
public:
    TakeOverStore();

    bool create();  ///< Also repairs the file from its backup, or else refreshes the backup.

    /// Durable once it answers true: the file is synced before the answer.
    bool record(std::uint32_t successionId);
    bool forget(std::uint32_t successionId);

    /// Every recorded take-over, oldest first; nothing when the file cannot be read.
    std::optional<std::vector<std::uint32_t>> pending();

private:
    class Impl;
    std::shared_ptr<const Impl> m_pImpl;
};

}  // namespace Sys
