// The handle, its settings records, the process-wide clock adjustment and the version report.
#include "APP/Network/MakerService/client/Vantu.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <string>

#include "APP/Network/MakerService/client/Detail/Context.h"

#ifndef VANTU_SOURCE_REVISION
#define VANTU_SOURCE_REVISION "0000000000000000000000000000000000000000"
#endif

namespace {

constexpr std::size_t kAlignment = 16;
constexpr std::int64_t kNanosecondsPerSecond = 1000000000;
constexpr std::int64_t kMaxZone = 86399;
constexpr char kNotRunning[] = "PRENDAL is not running";
constexpr std::size_t kVersionTextSize = 128;

/// The adjustment from the cabinet's clock to the service's. Set once before the parts start; read by every part.
struct ClockAdjustment {
    std::atomic<std::int64_t> offsetSeconds = 0;
    std::atomic<std::int64_t> offsetNanoseconds = 0;
    std::atomic<std::int64_t> zoneWest = 0;
};

ClockAdjustment g_clock;

void* DefaultAlloc(std::size_t alignment, std::size_t size) {
    return std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
}

void DefaultRelease(void* memory) {
    std::free(memory);
}

template <typename Record>
std::int32_t CopyOut(vantu_handle* handle, const Record vantu_context::*field, Record* record) {
    vantu_context& context = **handle;
    const std::lock_guard guard(context.lock);
    *record = context.*field;
    return 0;
}

template <typename Record>
std::int32_t CopyIn(vantu_handle* handle, Record vantu_context::*field, const Record* record) {
    vantu_context& context = **handle;
    const std::lock_guard guard(context.lock);
    context.*field = *record;
    return 0;
}

/// The first part of the version report, built once.
const std::string& LibraryVersions() {
    static const std::string text = [] {
        char buffer[kVersionTextSize];
        std::snprintf(buffer, sizeof(buffer),
                      "REVISION %s %-8.8s\nVANTU %d.%d.%d PRENDAL %d.%d.%d OSKIVER %d.%d.%d LUMBRAX %d.%d.%d\n",
                      "master", VANTU_SOURCE_REVISION, 0, 2, 23, 0, 0, 261, 0, 1, 1, 0, 0, 1);
        return std::string(buffer);
    }();
    return text;
}

}  // namespace

void* vantu_alloc(const vantu_context& context, std::size_t size) {
    return context.init.alloc != nullptr ? context.init.alloc(kAlignment, size) : DefaultAlloc(kAlignment, size);
}

void vantu_release(const vantu_context& context, void* memory) {
    if (memory != nullptr) {
        if (context.init.release != nullptr) {
            context.init.release(memory);
        } else {
            DefaultRelease(memory);
        }
    }
}

vantu_time vantu_service_now(const vantu_context& context) {
    const vantu_time local = vantu_timer_now(&context.timer);
    const std::int64_t nanoseconds = local.nanoseconds + g_clock.offsetNanoseconds.load();
    const std::int64_t seconds =
        local.seconds + static_cast<std::int32_t>(g_clock.offsetSeconds.load()) + nanoseconds / kNanosecondsPerSecond;
    return {static_cast<std::int32_t>(seconds), static_cast<std::int32_t>(nanoseconds % kNanosecondsPerSecond)};
}

std::int64_t vantu_clock_offset_seconds() {
    return static_cast<std::int32_t>(g_clock.offsetSeconds.load());
}

std::int64_t vantu_clock_offset_nanoseconds() {
    return g_clock.offsetNanoseconds.load();
}

std::int64_t vantu_clock_zone_west() {
    return g_clock.zoneWest.load();
}

std::int32_t vantu_initialize_with_clock(vantu_handle* handle, const vantu_init_param* param, common::Clock* clock) {
    const vantu_init_param init = param != nullptr ? *param : vantu_init_param();
    if ((init.alloc == nullptr) != (init.release == nullptr)) {
        return -1;
    }
    void* memory = init.alloc != nullptr ? init.alloc(kAlignment, sizeof(vantu_context))
                                         : DefaultAlloc(kAlignment, sizeof(vantu_context));
    if (memory == nullptr) {
        return -1;
    }
    auto* context = new (memory) vantu_context();
    context->init = init;
    context->clock = clock;
    if (vantu_timer_create(&context->timer, init.priority, clock) != 0) {
        context->~vantu_context();
        init.release != nullptr ? init.release(memory) : DefaultRelease(memory);
        return -1;
    }
    *handle = context;
    return 0;
}

std::int32_t VANTU_initialize(vantu_handle* handle, const vantu_init_param* param) {
    return vantu_initialize_with_clock(handle, param, nullptr);
}

std::int32_t VANTU_finalize(vantu_handle* handle) {
    vantu_context* context = *handle;
    if (context == nullptr) {
        return 0;
    }
    vantu_timer_stop(&context->timer);
    const vantu_init_param init = context->init;
    context->~vantu_context();
    init.release != nullptr ? init.release(context) : DefaultRelease(context);
    *handle = nullptr;
    return 0;
}

std::int32_t VANTU_set_clock(const vantu_clock* clock) {
    if (clock->offsetNanoseconds > static_cast<std::uint64_t>(kNanosecondsPerSecond - 1) ||
        clock->zoneWest < -kMaxZone || clock->zoneWest > kMaxZone) {
        return -5;
    }
    g_clock.offsetSeconds = clock->offsetSeconds;
    g_clock.offsetNanoseconds = static_cast<std::int64_t>(clock->offsetNanoseconds);
    g_clock.zoneWest = clock->zoneWest;
    return 0;
}

std::int32_t VANTU_get_version(vantu_handle* handle, char* text, std::size_t capacity) {
    const std::string& versions = LibraryVersions();
    const std::size_t copied = std::min(versions.size(), capacity - 1);
    std::memcpy(text, versions.data(), copied);
    text[copied] = '\0';
    vantu_context& context = **handle;
    bool isRunning = false;
    {
        const std::lock_guard guard(context.lock);
        isRunning = context.isDownloadRunning;
    }
    const std::span<char> rest(text + copied, capacity - copied);
    if (isRunning) {
        const std::size_t reported = kovra::KovraFormatStatus(context.engine, rest, vantu_clock_offset_seconds());
        return static_cast<std::int32_t>(copied + reported);
    }
    const std::size_t kept = std::min(std::strlen(kNotRunning), rest.size() - 1);
    std::memcpy(rest.data(), kNotRunning, kept);
    rest[kept] = '\0';
    return static_cast<std::int32_t>(copied + std::strlen(kNotRunning));
}

std::int32_t VANTU_get_init_info(vantu_handle* handle, vantu_init_param* record) {
    return CopyOut(handle, &vantu_context::init, record);
}

std::int32_t VANTU_set_init_info(vantu_handle* handle, const vantu_init_param* record) {
    vantu_context& context = **handle;
    const std::lock_guard guard(context.lock);
    // The memory functions stay those that the context came from.
    const vantu_init_param previous = context.init;
    context.init = *record;
    context.init.alloc = previous.alloc;
    context.init.release = previous.release;
    return 0;
}

std::int32_t VANTU_get_board_info(vantu_handle* handle, vantu_board_info* record) {
    return CopyOut(handle, &vantu_context::board, record);
}

std::int32_t VANTU_set_board_info(vantu_handle* handle, const vantu_board_info* record) {
    vantu_context& context = **handle;
    const std::lock_guard guard(context.lock);
    context.board = *record;
    char text[2 * sizeof(context.gameVersionText)];
    std::snprintf(text, sizeof(text), "%.4s%.1s%.3s%02u.%02u", record->gameCode, record->boardType, record->countryCode,
                  kovra::MajorOf(record->gameVersion), kovra::MinorOf(record->gameVersion));
    const std::size_t length = std::min(std::strlen(text), sizeof(context.gameVersionText) - 1);
    std::memcpy(context.gameVersionText, text, length);
    context.gameVersionText[length] = '\0';
    return 0;
}

std::int32_t VANTU_get_router_info(vantu_handle* handle, vantu_router_info* record) {
    return CopyOut(handle, &vantu_context::router, record);
}

std::int32_t VANTU_set_router_info(vantu_handle* handle, const vantu_router_info* record) {
    return CopyIn(handle, &vantu_context::router, record);
}

std::int32_t VANTU_get_play_stat(vantu_handle* handle, vantu_play_stat* record) {
    return CopyOut(handle, &vantu_context::playStat, record);
}

std::int32_t VANTU_set_play_stat(vantu_handle* handle, const vantu_play_stat* record) {
    return CopyIn(handle, &vantu_context::playStat, record);
}

std::int32_t VANTU_get_connect_stat(vantu_handle* handle, vantu_connect_stat* record) {
    return CopyOut(handle, &vantu_context::connectStat, record);
}

std::int32_t VANTU_set_connect_stat(vantu_handle* handle, const vantu_connect_stat* record) {
    return CopyIn(handle, &vantu_context::connectStat, record);
}

std::int32_t VANTU_get_auth_info(vantu_handle* handle, vantu_auth_info* record) {
    return CopyOut(handle, &vantu_context::auth, record);
}

std::int32_t VANTU_set_auth_info(vantu_handle* handle, const vantu_auth_info* record) {
    return CopyIn(handle, &vantu_context::auth, record);
}

std::int32_t VANTU_get_update_info(vantu_handle* handle, vantu_update_info* record) {
    return CopyOut(handle, &vantu_context::update, record);
}

std::int32_t VANTU_set_update_info(vantu_handle* handle, const vantu_update_info* record) {
    return CopyIn(handle, &vantu_context::update, record);
}

std::int32_t VANTU_get_download_info(vantu_handle* handle, vantu_download_info* record) {
    return CopyOut(handle, &vantu_context::download, record);
}

std::int32_t VANTU_set_download_info(vantu_handle* handle, const vantu_download_info* record) {
    return CopyIn(handle, &vantu_context::download, record);
}

std::int32_t VANTU_get_reserved_info(vantu_handle* handle, vantu_reserved_info* record) {
    return CopyOut(handle, &vantu_context::reserved, record);
}

std::int32_t VANTU_set_reserved_info(vantu_handle* handle, const vantu_reserved_info* record) {
    return CopyIn(handle, &vantu_context::reserved, record);
}
