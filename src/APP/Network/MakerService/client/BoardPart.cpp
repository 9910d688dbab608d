// The board authentication: one exchange a cycle, on the timer thread, and the schedule of the next one.
#include <charconv>
#include <cstring>
#include <ctime>

#include "APP/Network/MakerService/client/Detail/FormPosts.h"

namespace {

constexpr std::int32_t kRetryInterval = 3600;
constexpr std::int32_t kSecondsPerDay = 86400;
constexpr std::int64_t kNanosecondsPerSecond = 1000000000;
constexpr char kAccepted[] = "001";

vantu_context& ContextOf(vantu_timer_entry* entry) {
    return *static_cast<vantu_context*>(entry->user);
}

void InvalidateResult(vantu_timer_entry* entry) {
    vantu_context& context = ContextOf(entry);
    const std::lock_guard guard(context.lock);
    context.isResultValid = false;
}

bool IsLinked(const vantu_timer_entry& entry) {
    return entry.next != &entry;
}

/// AUTH_INTERVAL in seconds; a reply without a positive number means the hour's retry.
std::int32_t ReadInterval(const char* text) {
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text, text + std::strlen(text), value);
    return error == std::errc() && end != text && value > 0 ? value : kRetryInterval;
}

/// The next time on the schedule, in the service's seconds.
std::int64_t NextTime(const vantu_auth_info& auth, std::int64_t t, std::int32_t interval) {
    if (auth.timeOfDay >= 1 && auth.timeOfDay <= kSecondsPerDay) {
        return vantu_grid_time_after(t, auth.timeOfDay % kSecondsPerDay, interval);
    }
    return t + interval;
}

}  // namespace

std::int64_t vantu_grid_time_after(std::int64_t t, std::int32_t base, std::int32_t step) {
    const std::time_t local = static_cast<std::time_t>(t - vantu_clock_zone_west());
    std::tm broken{};
    gmtime_r(&local, &broken);
    const std::int64_t midnight = t - broken.tm_hour * 3600 - broken.tm_min * 60 - broken.tm_sec;
    std::int64_t first = midnight + base;
    while (first > t) {
        first -= kSecondsPerDay;
    }
    const std::int64_t steps = (t - first) / step + 1;
    return first + steps * step;
}

int vantu_board_cycle(vantu_timer_entry* entry, const vantu_time&) {
    vantu_context& context = ContextOf(entry);
    const std::int64_t t = vantu_service_now(context).seconds;
    vantu_auth_reply received;
    std::int32_t code = vantu_post_boardauth(context, received);

    const std::lock_guard guard(context.lock);
    vantu_auth_result& result = context.result;
    std::int32_t interval = kRetryInterval;
    const vantu_auth_reply* effective = &received;
    if (code != 0) {
        result.receivedCode = code;
        result.receivedTime = static_cast<std::int32_t>(t);
        result.receivedInterval = kRetryInterval;
        result.receivedReply = received;
        const bool hasAccepted = context.acceptedTime != 0;
        if (context.auth.offlineGrace == 1 && hasAccepted && t - context.acceptedTime < context.auth.gracePeriod) {
            interval = context.acceptedInterval;
            effective = &context.acceptedReply;
            code = 0;
        }
    } else {
        interval = ReadInterval(received.authInterval);
        if (std::strcmp(received.results, kAccepted) == 0) {
            std::memcpy(context.serviceCountry, received.countryCode, sizeof(context.serviceCountry));
            std::memcpy(context.servicePlace, received.placeId, sizeof(context.servicePlace));
        } else {
            code = -1;
        }
        result.receivedCode = code;
        result.receivedTime = static_cast<std::int32_t>(t);
        result.receivedInterval = interval;
        result.receivedReply = received;
        if (code == 0) {
            context.acceptedTime = static_cast<std::int32_t>(t);
            context.acceptedInterval = interval;
            context.acceptedReply = received;
        }
    }
    result.code = code;
    result.time = static_cast<std::int32_t>(t);
    result.interval = interval;
    result.reply = *effective;

    if (context.auth.periodic == 0) {
        result.nextTime = kVantuTimeNever;
        entry->due = {kVantuTimeNever, 0};
    } else {
        const std::int64_t next = NextTime(context.auth, t, interval);
        result.nextTime = static_cast<std::int32_t>(next);
        std::int64_t seconds = next - vantu_clock_offset_seconds();
        std::int64_t nanoseconds = -vantu_clock_offset_nanoseconds();
        if (nanoseconds < 0) {
            nanoseconds += kNanosecondsPerSecond;
            --seconds;
        }
        entry->due = {static_cast<std::int32_t>(seconds), static_cast<std::int32_t>(nanoseconds)};
    }
    context.isResultValid = true;
    return 1;
}

std::int32_t VANTU_board_main(vantu_handle* handle) {
    vantu_context& context = **handle;
    vantu_timer_entry& entry = context.boardEntry;
    if (IsLinked(entry)) {
        return 0;
    }
    bool isPeriodic = false;
    {
        const std::lock_guard guard(context.lock);
        isPeriodic = context.auth.periodic != 0;
    }
    entry.addHook = InvalidateResult;
    entry.removeHook = InvalidateResult;
    entry.callback = vantu_board_cycle;
    entry.user = &context;
    entry.due = isPeriodic ? vantu_time{} : vantu_time{kVantuTimeNever, 0};
    vantu_timer_add(&context.timer, &entry);
    vantu_timer_wake(&context.timer);
    return 0;
}

std::int32_t VANTU_board_request(vantu_handle* handle) {
    vantu_context& context = **handle;
    if (!IsLinked(context.boardEntry)) {
        return -4;
    }
    vantu_timer_run_now(&context.boardEntry);
    const std::lock_guard guard(context.lock);
    return context.isResultValid ? context.result.code : -4;
}

std::int32_t VANTU_board_exit(vantu_handle* handle) {
    vantu_context& context = **handle;
    if (IsLinked(context.boardEntry)) {
        vantu_timer_remove(&context.boardEntry);
    }
    return 0;
}

std::int32_t VANTU_board_get_auth_result(vantu_handle* handle, vantu_auth_result* result) {
    vantu_context& context = **handle;
    const std::lock_guard guard(context.lock);
    if (!context.isResultValid) {
        return -4;
    }
    *result = context.result;
    return 0;
}
