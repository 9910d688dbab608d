/*
 * Converts times between hours, minutes and seconds and a plain count of seconds, and does the
 * averages and percentages on that count.
 */
#include "APP/Setting/BookKeep/BookKeepRecord.h"

#include <algorithm>
#include <bit>

namespace {

constexpr uint64_t kSecondsPerMinute = 60;
constexpr uint64_t kSecondsPerHour = 3600;
constexpr uint64_t kMaxHours = 999999;

}  // namespace

uint64_t BookKeepTime::GetSeconds() const {
    return hours * kSecondsPerHour + minutes * kSecondsPerMinute + seconds;
}

void BookKeepTime::SetSeconds(uint64_t total) {
    // Only the hours are capped, which keeps them within their 20 bits; 3661 seconds become 1
    // hour, 1 minute and 1 second.
    hours = std::min(total / kSecondsPerHour, kMaxHours);
    minutes = total % kSecondsPerHour / kSecondsPerMinute;
    seconds = total % kSecondsPerMinute;
}

BookKeepTime BookKeepTime::Average(const BookKeepTime& total, uint32_t count) {
    BookKeepTime average;
    average.SetSeconds(count == 0 ? 0 : total.GetSeconds() / count);
    return average;
}

uint32_t BookKeepTime::Percent(const BookKeepTime& part, const BookKeepTime& whole) {
    return Sys::BookKeep::Percentage(part.GetSeconds(), whole.GetSeconds());
}

namespace Sys::BookKeep {

uint32_t Percentage(uint64_t part, uint64_t whole) {
    // Multiplying before dividing keeps the result from collapsing to 0: 1 of 3 gives 33.
    return whole == 0 ? 0 : std::min(part, whole) * 100 / whole;
}

BookKeepRecord::Value Item::Read(ItemType type, Span span) const {
    // kBothSpans is 2, one past the last value, so it reads as 0 too.
    return GetType() == type && span < kBothSpans ? m_pRecord->values[span] : BookKeepRecord::Value();
}

BookKeepTime Item::GetTime(Span span) const {
    return std::bit_cast<BookKeepTime>(Read(ItemType::Time, span));
}

}  // namespace Sys::BookKeep
