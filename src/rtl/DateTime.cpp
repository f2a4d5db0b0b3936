#include "rtl/DateTime.h"
#include "rtl/Exception.h"
#include "rtl/FloatFormat.h"

#include <cmath>
#include <cstdint>
#include <ctime>

namespace velmar {

namespace {

constexpr std::int64_t kMSecsPerDay = 86'400'000;
// Days from 1970-01-01 back to 1899-12-30.
constexpr std::int64_t kUnixDateDelta = 25'569;
constexpr double kMinDateTime = -693'593.0; // 0001-01-01
constexpr double kMaxDateTime = 2'958'466.0; // the day after 9999-12-31
// How far multiplying a fraction of a day by the milliseconds of a day may miss, in milliseconds.
constexpr double kProductPrecision = 1e-6;

std::int64_t DaysFromCivil(std::int64_t year, unsigned month, unsigned day) {
    year -= month <= 2;
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const auto yearOfEra = static_cast<unsigned>(year - era * 400);
    const unsigned dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146'097 + static_cast<std::int64_t>(dayOfEra) - 719'468;
}

void CivilFromDays(std::int64_t days, int& year, int& month, int& day) {
    days += 719'468;
    const std::int64_t era = (days >= 0 ? days : days - 146'096) / 146'097;
    const auto dayOfEra = static_cast<unsigned>(days - era * 146'097);
    const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36'524 - dayOfEra / 146'096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned monthIndex = (5 * dayOfYear + 2) / 153;
    day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    year = static_cast<int>(static_cast<std::int64_t>(yearOfEra) + era * 400 + (month <= 2));
}

// The day number and the milliseconds of the day of a date-time. A fraction of a millisecond is cut, never
// rounded up: 23:59:59.9999 stays in its second and its day (on 9999-12-31 it would else become a year no
// calendar shows). Only a value within the double's own precision below a millisecond of the same day is
// that millisecond, as date-times made of whole milliseconds lie just below them as often as on them.
struct DayAndTime {
    std::int64_t Day;
    std::int64_t MSec;
    bool BelowMSecCut = false; // a part of a millisecond, beyond the double's precision, was cut
};

DayAndTime Split(TDateTime value) {
    if (!IsInCalendar(value)) throw EConvertError("'" + FloatToStr(value) + "' is not a valid date and time");
    DayAndTime result{static_cast<std::int64_t>(std::trunc(value)), 0};
    const double msec = std::fabs(value - static_cast<double>(result.Day)) * kMSecsPerDay;
    const double precision =
        (std::nextafter(std::fabs(value), kMaxDateTime) - std::fabs(value)) * kMSecsPerDay + kProductPrecision;
    result.MSec = static_cast<std::int64_t>(std::floor(msec));
    if (static_cast<double>(result.MSec + 1) - msec <= precision && result.MSec + 1 < kMSecsPerDay)
        ++result.MSec;
    else
        result.BelowMSecCut = msec - static_cast<double>(result.MSec) > precision;
    return result;
}

const int kDaysInMonth[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

} // namespace

bool IsInCalendar(TDateTime value) { return value > kMinDateTime - 1 && value < kMaxDateTime; }

bool IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

bool TryEncodeDate(int year, int month, int day, TDateTime& result) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
    const int last = kDaysInMonth[month - 1] + (month == 2 && IsLeapYear(year) ? 1 : 0);
    if (day > last) return false;
    result = static_cast<double>(DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) +
                                 kUnixDateDelta);
    return true;
}

bool TryEncodeTime(int hour, int minute, int second, int millisecond, TDateTime& result) {
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 ||
        millisecond > 999)
        return false;
    const std::int64_t msec = ((hour * 60LL + minute) * 60 + second) * 1000 + millisecond;
    result = static_cast<double>(msec) / kMSecsPerDay;
    return true;
}

TDateTime EncodeDate(int year, int month, int day) {
    TDateTime result = 0;
    if (!TryEncodeDate(year, month, day, result)) throw EConvertError("Invalid argument to date encode");
    return result;
}

TDateTime EncodeTime(int hour, int minute, int second, int millisecond) {
    TDateTime result = 0;
    if (!TryEncodeTime(hour, minute, second, millisecond, result))
        throw EConvertError("Invalid argument to time encode");
    return result;
}

void DecodeDate(TDateTime value, int& year, int& month, int& day) {
    CivilFromDays(Split(value).Day - kUnixDateDelta, year, month, day);
}

void DecodeTime(TDateTime value, int& hour, int& minute, int& second, int& millisecond) {
    const std::int64_t msec = Split(value).MSec;
    hour = static_cast<int>(msec / 3'600'000);
    minute = static_cast<int>(msec / 60'000 % 60);
    second = static_cast<int>(msec / 1000 % 60);
    millisecond = static_cast<int>(msec % 1000);
}

TDateTime CutBelowMillisecond(TDateTime value) {
    const DayAndTime split = Split(value);
    const double time = static_cast<double>(split.MSec) / kMSecsPerDay;
    return static_cast<double>(split.Day) + (value < 0 ? -time : time);
}

TDateTime WholeSecond(TDateTime value) {
    const DayAndTime split = Split(value);
    const double time = static_cast<double>(split.MSec / 1000 * 1000) / kMSecsPerDay;
    return static_cast<double>(split.Day) + (value < 0 ? -time : time);
}

TDateTime WithTimeBelowMillisecond(TDateTime value) {
    if (!IsInCalendar(value) || HasTimeBelowMillisecond(value)) return value;
    // Past what decoding takes for the double's own imprecision: two of its steps and twice the product's miss. A
    // time of day counts away from the day's start, on either side of day 0.
    const double magnitude = std::fabs(value);
    const double step = std::nextafter(magnitude, kMaxDateTime) - magnitude;
    const double part = 2 * step + 2 * kProductPrecision / kMSecsPerDay;
    return value < 0 ? value - part : value + part;
}

bool HasTimeBelowMillisecond(TDateTime value) { return IsInCalendar(value) && Split(value).BelowMSecCut; }

TDateTime ComposeDateTime(TDateTime date, TDateTime time) {
    if (date < 0) {
        const TDateTime result = date - time;
        return result <= date - 1 ? std::nextafter(date - 1, date) : result;
    }
    const TDateTime result = date + time;
    return result >= date + 1 ? std::nextafter(date + 1, date) : result;
}

int DayOfWeek(TDateTime value) {
    // Day 0, 1899-12-30, was a Saturday.
    const std::int64_t day = Split(value).Day;
    return static_cast<int>(((day + 6) % 7 + 7) % 7) + 1;
}

TDateTime Now() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    localtime_r(&now.tv_sec, &local);
    return EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) +
           EncodeTime(local.tm_hour, local.tm_min, std::min(local.tm_sec, 59),
                      static_cast<int>(now.tv_nsec / 1'000'000));
}

TDateTime Date() { return std::trunc(Now()); }

int ExpandTwoDigitYear(int year, int currentYear, int centuryWindow) {
    const int pivot = currentYear - centuryWindow;
    int result = year + pivot / 100 * 100;
    if (centuryWindow > 0 && result < pivot) result += 100;
    return result;
}

} // namespace velmar
