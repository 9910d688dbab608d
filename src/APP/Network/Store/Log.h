// A relay cabinet's record of its requests to the game server, kept until it is uploaded. Any thread.
#pragma once

#include <ctime>
#include <iosfwd>
#include <memory>

#include "APP/Network/Core/Parts.h"
#include "common/Clock.h"

namespace Sys::Net {

/// The operations of all handles run one at a time. Times are seconds since 1970 UTC.
class Log final : public LogPart {
public:
    explicit Log(const common::Clock& clock = common::Clock::System());

    /// Makes the table, without which nothing is recorded; false when it exists. Throws when the file cannot be opened.
    bool create();

    /// Never waits: while another connection holds the file, the record is lost.
    bool put(const std::string& pcbSerial, const std::string& method, int statusCode,
             std::chrono::milliseconds responseTime, const std::string& message) override;

    /// Writes the records from `since` on as comma-separated lines. False when there are none.
    bool get(std::ostream& output, std::time_t since);

    /// Deletes the records up to and including `before`. False when the table is missing or broken.
    bool clear(std::time_t before);

    /// Returns once no other operation is running.
    bool wait_idle();

private:
    struct Impl;

    const common::Clock& m_clock;
    std::shared_ptr<Impl> m_pImpl;
};

}  // namespace Sys::Net
