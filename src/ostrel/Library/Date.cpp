// The script class Date: whole seconds since 1970 in 32 bits, which wrap.
#include <chrono>

#include "ostrel/Context.h"
#include "ostrel/Library/Binding.h"
#include "ostrel/Library/Library.h"
#include "ostrel/Platform.h"

namespace ostrel::as20 {

// Keeps one count in `time` and works out the calendar fields from it on demand. A read goes
// through fields_of(), which adds the zone's offset and splits the sum with split_time(). A write
// changes some of those fields and goes back through make_time() and store(), which takes the
// offset off again. Local and UTC members are the same templates with another Zone. The context's
// clock may be null: the offset is then 0, the text is empty and a new date starts at 0.
// install_date() registers the member table and the factory with the script's global object.
class Date final : public Object {
public:
    static const TypeDescriptor kType;
    static constexpr const char* kTypeText = "as20::Date*";

    explicit Date(VM& vm) : Object(vm, kType) {}

    /// Local time minus UTC, in minutes.
    si32 offset() const { return context().clock != nullptr ? context().clock->timezone_offset(time) : 0; }

    si32 time = 0;
};

// The constructor hands this descriptor to Object and install_date() registers its id, so both
// have to go on using the same one.
const TypeDescriptor Date::kType = TypeDescriptor::draw();

}  // namespace ostrel::as20

namespace ostrel::library {
namespace {

namespace chrono = std::chrono;
using as20::Date;
using si64 = std::int64_t;

/// In the order in which arguments name them. Months count from 0, and weekdays from Sunday.
enum Field : ui32 { kYear, kMonth, kDate, kHour, kMinute, kSecond, kMillisecond, kWeekday, kFieldCount };
using Fields = std::array<si32, kFieldCount>;
// Indexed by Field, but with no entry for kWeekday, so read_fields() must not be given a range
// that goes beyond kMillisecond.
constexpr const char* kFieldNames[] = {"year", "month", "date", "hour", "minute", "second", "millisecond"};

enum class Zone { Local, Utc };

// Used in both directions: getYear subtracts it, so 2024 reads as 124, and full_year() adds it to
// short years.
constexpr si32 kShortYearBase = 1900;
constexpr si32 kShortYearLimit = 100;

Fields split_time(chrono::seconds time) {
    // floor() rounds towards the past, which a plain division would not do before 1970. For time
    // -1 the day is -1, 31 December 1969, and the clock gets -1 + 86400 = 86399 seconds, which is
    // 23:59:59.
    const auto day = chrono::floor<chrono::days>(chrono::sys_seconds(time));
    const chrono::year_month_day date(day);
    const chrono::hh_mm_ss clock(time - day.time_since_epoch());
    // The values must stand in the order of Field. chrono counts months from 1, hence the - 1. The
    // 0 is the millisecond, which the stored time cannot hold.
    return {static_cast<si32>(date.year()),
            static_cast<si32>(static_cast<unsigned>(date.month())) - 1,
            static_cast<si32>(static_cast<unsigned>(date.day())),
            static_cast<si32>(clock.hours().count()),
            static_cast<si32>(clock.minutes().count()),
            static_cast<si32>(clock.seconds().count()),
            0,
            static_cast<si32>(chrono::weekday(day).c_encoding())};
}

/// A field outside its range carries into the larger ones.
chrono::seconds make_time(const Fields& fields) {
    // The calendar repeats every 400 years, which brings any year into the range of the standard types.
    constexpr si64 kMonthsPerYear = 12;
    constexpr si64 kMonthsPerCycle = 400 * kMonthsPerYear;
    constexpr si64 kDaysPerCycle = 146097;
    // The 64-bit factor makes the whole sum 64-bit, so a large year cannot overflow here. Year
    // 2024 with month 14 gives 24302 months, which is 5 cycles and 302 months: March of year 25,
    // moved on by 5 * 400 years to March 2025.
    const si64 months = fields[kYear] * kMonthsPerYear + fields[kMonth];
    const chrono::year_month month = chrono::year(0) / chrono::January + chrono::months(months % kMonthsPerCycle);
    // The date counts from 1 and is added as a plain number of days. Date 0 is therefore the last
    // day of the month before, and date 32 in January is 1 February.
    const chrono::days days(months / kMonthsPerCycle * kDaysPerCycle + fields[kDate] - 1);
    // The millisecond and weekday fields take no part, so setting milliseconds leaves the time as
    // it was.
    return chrono::sys_days(month / 1).time_since_epoch() + days + chrono::hours(fields[kHour]) +
           chrono::minutes(fields[kMinute]) + chrono::seconds(fields[kSecond]);
}

// The offset depends on the date's present time as well as on the zone, so it matters whether this
// is called before or after `time` changes.
chrono::minutes offset_of(const Date& date, Zone zone) {
    return chrono::minutes(zone == Zone::Local ? date.offset() : 0);
}

Fields fields_of(const Date& date, Zone zone) {
    // The sum is made in chrono::seconds, so a time near the 32-bit limits does not wrap when the
    // offset is added.
    return split_time(chrono::seconds(date.time) + offset_of(date, zone));
}

si32 store(Date& date, Zone zone, const Fields& fields) {
    // offset_of() still sees the old time here, so what is taken off is the same offset that
    // fields_of() added. The fields that were not changed therefore come back as they were read.
    // The cast to 32 bits is where the result wraps.
    date.time = static_cast<si32>((make_time(fields) - offset_of(date, zone)).count());
    return date.time;
}

// Splits and rebuilds the whole time for one field, so a value out of range has already carried
// into the others when the next call reads them. make_date() depends on this.
si32 set_local(Date& date, Field field, si32 value) {
    Fields fields = fields_of(date, Zone::Local);
    fields[field] = value;
    return store(date, Zone::Local, fields);
}

si32 full_year(si32 year) {
    // Negative years are below the limit too: 99 becomes 1999 and -5 becomes 1895, while 100 stays
    // 100.
    return year < kShortYearLimit ? year + kShortYearBase : year;
}

/// The arguments become the fields from `first` to `last`; those beyond the `required` ones may be missing.
bool read_fields(Call& call, Fields& fields, Field first, Field last, ui32 required) {
    // Arguments count from 1 whatever the first field is. Required ones are read even when
    // missing, so that checked_integer() decides about them; the first missing optional one ends
    // the loop, and later fields keep the values they came with.
    for (ui32 field = first, number = 1; field <= last && (number <= required || call.has(number)); ++field, ++number) {
        const auto value = call.checked_integer(number, first == last ? "value" : kFieldNames[field]);
        if (!value) {
            // Earlier arguments may already be in `fields` by now, so a caller must drop the array
            // on false. The callers here store nothing in that case.
            return false;
        }
        fields[field] = *value;
    }
    return true;
}

template <Zone InZone, Field Which, si32 Base = 0>
Any get_field(Date& date, Call& /*call*/) {
    // Base is 0 except for getYear and getUTCYear.
    return fields_of(date, InZone)[Which] - Base;
}

template <Zone InZone, Field First, Field Last = First>
Any set_fields(Date& date, Call& call) {
    // Starting from the present fields keeps those that the script does not pass: setMonth(5)
    // leaves the date and the time of day to carry over.
    Fields fields = fields_of(date, InZone);
    return read_fields(call, fields, First, Last, 1) ? store(date, InZone, fields) : call.no_result();
}

Any set_year(Date& date, Call& call) {
    const auto year = call.checked_integer(1, "value");
    // Unlike setFullYear, this takes short years, so setYear(99) means 1999.
    return year ? set_local(date, kYear, full_year(*year)) : call.no_result();
}

Any get_time(Date& date, Call& /*call*/) {
    return date.time;
}

Any set_time(Date& date, Call& call) {
    // A failed check keeps the old time and still returns it, where the other setters give
    // no_result().
    date.time = call.checked_integer(1, "value").value_or(date.time);
    return date.time;
}

Any get_timezone_offset(Date& date, Call& /*call*/) {
    return date.offset();
}

Any to_string(Date& date, Call& call) {
    String text(&date.alloc());
    if (abstract::Clock* clock = date.context().clock) {
        clock->format(date.time, text);
    }
    return call.vm().intern(text);
}

Any utc(Call& call) {
    Fields fields{};
    // A date of 0 would mean the day before the month begins, so a missing date has to start at 1.
    // The other fields may stay 0.
    fields[kDate] = 1;
    // Year and month are required, and the year is taken as it stands, without full_year().
    // UTC(1970, 1) is 1 February 1970: 31 days, or 2678400.
    return read_fields(call, fields, kYear, kMillisecond, 2) ? static_cast<si32>(make_time(fields).count())
                                                             : call.no_result();
}

/// The fields are set one at a time, each carrying by itself: year, month, and then from the last argument back.
ObjectPtr make_date(VM& vm) {
    const Ptr<Date> date = vm.make<Date>();
    const Call call(vm, "");
    if (abstract::Clock* clock = vm.context().clock) {
        date->time = static_cast<si32>(clock->now());
    }
    // Copies the time only if the other date is the sole argument.
    if (const Date* other = call.value(1).as<Date>(); other != nullptr && call.count() == 1) {
        date->time = other->time;
    }
    if (call.has(2)) {
        // The order shows in the result. If it is now 31 January 2023, Date(2023, 1, 5) first
        // turns 31 February into 3 March, and the date 5 then gives 5 March.
        set_local(*date, kYear, full_year(call.integer(1)));
        set_local(*date, kMonth, call.integer(2));
    }
    // With more than seven arguments only the year and month are used, which also keeps the index
    // below within the fields up to kMillisecond.
    if (call.count() <= kMillisecond + 1) {
        // Argument n sets field n - 1. The loop stops before arguments 2 and 1, which were handled
        // above.
        for (ui32 number = call.count(); number > kDate; --number) {
            set_local(*date, static_cast<Field>(number - 1), call.integer(number));
        }
    }
    return date;
}

using enum Zone;

// UTC takes no receiver, so it goes through bind and not bind_self. The local setHours, setMinutes
// and setSeconds take one argument, while their UTC forms also accept the smaller fields.
constexpr Member kMembers[] = {
    method("getFullYear", bind_self<get_field<Local, kYear>, "Date_get_full_year">),
    method("getYear", bind_self<get_field<Local, kYear, kShortYearBase>, "Date_get_year">),
    method("getMonth", bind_self<get_field<Local, kMonth>, "Date_get_month">),
    method("getDate", bind_self<get_field<Local, kDate>, "Date_get_date">),
    method("getDay", bind_self<get_field<Local, kWeekday>, "Date_get_day">),
    method("getHours", bind_self<get_field<Local, kHour>, "Date_get_hours">),
    method("getMinutes", bind_self<get_field<Local, kMinute>, "Date_get_minutes">),
    method("getSeconds", bind_self<get_field<Local, kSecond>, "Date_get_seconds">),
    method("getMilliseconds", bind_self<get_field<Local, kMillisecond>, "Date_get_milliseconds">),
    method("getTime", bind_self<get_time, "Date_get_time">),
    method("getTimezoneOffset", bind_self<get_timezone_offset, "Date_get_timezone_offset">),
    method("getUTCFullYear", bind_self<get_field<Utc, kYear>, "Date_get_utc_full_year">),
    method("getUTCYear", bind_self<get_field<Utc, kYear, kShortYearBase>, "Date_get_utc_year">),
    method("getUTCMonth", bind_self<get_field<Utc, kMonth>, "Date_get_utc_month">),
    method("getUTCDate", bind_self<get_field<Utc, kDate>, "Date_get_utc_date">),
    method("getUTCHours", bind_self<get_field<Utc, kHour>, "Date_get_utc_hours">),
    method("getUTCMinutes", bind_self<get_field<Utc, kMinute>, "Date_get_utc_minutes">),
    method("getUTCSeconds", bind_self<get_field<Utc, kSecond>, "Date_get_utc_seconds">),
    method("getUTCMilliseconds", bind_self<get_field<Utc, kMillisecond>, "Date_get_utc_milliseconds">),
    method("setFullYear", bind_self<set_fields<Local, kYear, kDate>, "Date_set_full_year">),
    method("setYear", bind_self<set_year, "Date_set_year">),
    method("setMonth", bind_self<set_fields<Local, kMonth, kDate>, "Date_set_month">),
    method("setDate", bind_self<set_fields<Local, kDate>, "Date_set_date">),
    method("setHours", bind_self<set_fields<Local, kHour>, "Date_set_hours">),
    method("setMinutes", bind_self<set_fields<Local, kMinute>, "Date_set_minutes">),
    method("setSeconds", bind_self<set_fields<Local, kSecond>, "Date_set_seconds">),
    method("setMilliseconds", bind_self<set_fields<Local, kMillisecond>, "Date_set_milliseconds">),
    method("setTime", bind_self<set_time, "Date_set_time">),
    method("setUTCFullYear", bind_self<set_fields<Utc, kYear, kDate>, "Date_set_utc_full_year">),
    method("setUTCMonth", bind_self<set_fields<Utc, kMonth, kDate>, "Date_set_utc_month">),
    method("setUTCDate", bind_self<set_fields<Utc, kDate>, "Date_set_utc_date">),
    method("setUTCHours", bind_self<set_fields<Utc, kHour, kMillisecond>, "Date_set_utc_hours">),
    method("setUTCMinutes", bind_self<set_fields<Utc, kMinute, kMillisecond>, "Date_set_utc_minutes">),
    method("setUTCSeconds", bind_self<set_fields<Utc, kSecond, kMillisecond>, "Date_set_utc_seconds">),
    method("setUTCMilliseconds", bind_self<set_fields<Utc, kMillisecond>, "Date_set_utc_milliseconds">),
    method("toString", bind_self<to_string, "Date_to_string">),
    method("valueOf", bind_self<get_time, "Date_value_of">),
    method("UTC", bind<utc, "Date_utc">),
};

}  // namespace

// The type id has to be that of the objects make_date() creates.
void install_date(Object& global) {
    define_class(global, {.name = "Date", .type = Date::kType.id, .members = kMembers, .factory = make_date});
}

}  // namespace ostrel::library
