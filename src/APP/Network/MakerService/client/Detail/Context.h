// The state behind one client handle. Only the library's own sources and its tests include this.
#pragma once

#include <chrono>
#include <mutex>

#include "APP/Network/MakerService/client/Timer/VantuTimer.h"
#include "APP/Network/MakerService/client/Vantu.h"
#include "APP/Network/MakerService/engine/Kovra.h"

namespace common {
class Clock;
}

/// Lives in one block from the handle's allocator.
struct vantu_context {
    /// Guards the settings records, the results and the pending report fields.
    std::mutex lock;

    vantu_init_param init;
    vantu_board_info board;
    char gameVersionText[14] = {};  ///< Game code, board type, country code and "%02d.%02d".
    vantu_router_info router;
    vantu_play_stat playStat;
    vantu_connect_stat connectStat;
    vantu_auth_info auth;
    vantu_update_info update;
    vantu_download_info download;
    vantu_reserved_info reserved;

    /// The wall clock of the timer and of the exchanges; the system's unless a test gives its own.
    common::Clock* clock = nullptr;
    vantu_timer timer;
    vantu_timer_entry boardEntry;
    vantu_timer_entry checkEntry;  ///< The update check.
    vantu_timer_entry stateEntry;  ///< The download-state report.
    vantu_timer_entry errorEntry;  ///< The download-error report.

    // The board authentication.
    bool isResultValid = false;
    vantu_auth_result result;
    std::int32_t acceptedTime = 0;  ///< The last acceptance; all 0 until there is one.
    std::int32_t acceptedInterval = 0;
    vantu_auth_reply acceptedReply;
    char serviceCountry[4] = {};  ///< COUNTRY_CD and PLACE_ID of the last acceptance, for the later requests.
    char servicePlace[9] = {};

    // The download part.
    bool isDownloadRunning = false;
    std::int32_t checkResult = -3;  ///< Of the last update check.
    vantu_version latestVersion = 0;
    std::int32_t infoInterval = 0;     ///< Seconds between state reports while this cabinet uses the file server.
    std::int32_t lanInfoInterval = 0;  ///< The same otherwise.
    vantu_version pendingVersion = 0;  ///< What the next state report names.
    vantu_version errorVersion = 0;
    char errorText[256] = {};
    std::int32_t errorCode = 0;  ///< 0: no error report waits.
    /// How long a second of the engine's pauses lasts; tests shorten it.
    std::chrono::microseconds enginePauseSecond = std::chrono::seconds(1);
    kovra::KovraEngine engine;
};

/// VANTU_initialize with a wall clock of the test's own. 0 or -1.
std::int32_t vantu_initialize_with_clock(vantu_handle* handle, const vantu_init_param* param, common::Clock* clock);

/// The service's time: the wall clock plus the process-wide offset.
vantu_time vantu_service_now(const vantu_context& context);
/// The process-wide adjustment: the offset's seconds (its low 32 bits) and nanoseconds, and the zone west of UTC.
std::int64_t vantu_clock_offset_seconds();
std::int64_t vantu_clock_offset_nanoseconds();
std::int64_t vantu_clock_zone_west();

/// Memory from the handle's allocator, aligned to 16; released with vantu_release.
void* vantu_alloc(const vantu_context& context, std::size_t size);
void vantu_release(const vantu_context& context, void* memory);

// The timer entries' callbacks.
int vantu_board_cycle(vantu_timer_entry* entry, const vantu_time& now);
int vantu_check_cycle(vantu_timer_entry* entry, const vantu_time& now);
int vantu_state_cycle(vantu_timer_entry* entry, const vantu_time& now);
int vantu_error_cycle(vantu_timer_entry* entry, const vantu_time& now);

/// The first point of the grid from local midnight + `base` in steps of `step` seconds that is later than `t`. The
/// local day follows the process-wide zone.
std::int64_t vantu_grid_time_after(std::int64_t t, std::int32_t base, std::int32_t step);
