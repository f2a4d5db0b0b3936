#pragma once

#include "rtl/Value.h"

namespace velmar {

// Dates and times, as days since 1899-12-30. Decoding cuts a fraction of a millisecond rather than rounding
// it up into the next second or day (a value within the double's precision below a millisecond of the same
// day is that millisecond); a value before 0001-01-01, after 9999-12-31 or not a number
// raises EConvertError ("'%s' is not a valid date and time") wherever it is decoded or formatted.
TDateTime EncodeDate(int year, int month, int day); // EConvertError on a bad date
TDateTime EncodeTime(int hour, int minute, int second, int millisecond); // EConvertError on a bad time
bool TryEncodeDate(int year, int month, int day, TDateTime& result);
bool TryEncodeTime(int hour, int minute, int second, int millisecond, TDateTime& result);
// Whether the value lies within the calendar decoding reads, 0001-01-01 to 9999-12-31.
bool IsInCalendar(TDateTime value);
void DecodeDate(TDateTime value, int& year, int& month, int& day);
void DecodeTime(TDateTime value, int& hour, int& minute, int& second, int& millisecond);
// True when the value holds a part of a millisecond (beyond the double's own precision) that decoding cuts;
// false for a value outside the calendar.
bool HasTimeBelowMillisecond(TDateTime value);
// The date-time as decoding reads it, without the part of a millisecond that decoding cuts.
TDateTime CutBelowMillisecond(TDateTime value);
// The date-time as decoding reads it, without its milliseconds.
TDateTime WholeSecond(TDateTime value);
// The date-time with a part of a millisecond that decoding cuts (and HasTimeBelowMillisecond tells of): a value
// whose double is too coarse to hold the part itself (a microsecond near year 1) moves by the fewest steps of the
// double that decoding reads as such a part, within the same millisecond.
TDateTime WithTimeBelowMillisecond(TDateTime value);
// The date (a whole day) with a time of day within it. Where the sum rounds to the next day (a time a part of a
// millisecond before midnight, on a date whose double holds no finer steps), it stays the day's last instant the
// double holds, which decoding reads as the day's last millisecond.
TDateTime ComposeDateTime(TDateTime date, TDateTime time);
int DayOfWeek(TDateTime value); // 1 = Sunday
bool IsLeapYear(int year);
TDateTime Now();
TDateTime Date();

// The year a two-digit year stands for: the one within the hundred years that start `centuryWindow`
// years before `currentYear` (no window, 0, puts it in the current century).
int ExpandTwoDigitYear(int twoDigitYear, int currentYear, int centuryWindow);

} // namespace velmar
