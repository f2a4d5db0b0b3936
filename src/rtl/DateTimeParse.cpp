/*
 * Reads dates and times from text by the separators, field order and am/pm words of the settings.
 * A scanner keeps one position in the text, which its Date and Time methods move forward as they
 * consume fields. Inside the scanner a mismatch is a false result and the position is not put
 * back, so another reading of the same text needs a new scanner. The public functions also require
 * that nothing but blanks is left, and turn a failure into EConvertError.
 */
#include "rtl/DateTimeParse.h"
#include "rtl/DateTime.h"
#include "rtl/Exception.h"
#include "rtl/StringUtils.h"

#include <cmath>
#include <string_view>

namespace velmar {

namespace {

enum class DateOrder { MDY, DMY, YMD };

// The order of day, month and year is the order of their first letters in the short date format.
DateOrder OrderOf(const std::string& shortDateFormat) {
    // Letters inside quotes are passed over, so a quoted "Day" ahead of "m/d/yy" does not make the
    // order day first.
    char quote = 0;
    for (const char c : shortDateFormat) {
        if (quote) {
            if (c == quote) quote = 0;
            continue;
        }
        switch (c) {
        case '"':
        case '\'': quote = c; break;
        case 'd':
        case 'D': return DateOrder::DMY;
        case 'y':
        case 'Y': return DateOrder::YMD;
        case 'm':
        case 'M': return DateOrder::MDY;
        default: break;
        }
    }
    // A format without any of the three letters reads as month, day, year.
    return DateOrder::MDY;
}

class DateTimeScanner {
public:
    DateTimeScanner(std::string_view text, const FormatSettings& fs) : text_(text), fs_(fs) {}

    bool AtEnd() {
        // Skipping blanks here does no harm before a further read, as Number, Separator and Marker
        // skip them as well.
        SkipBlanks();
        return pos_ == text_.size();
    }

    bool Date(TDateTime& value) {
        int first = 0, second = 0, third = 0;
        int firstDigits = 0, thirdDigits = 0, unused = 0;
        if (!Number(first, firstDigits) || !Separator(fs_.DateSeparator) || !Number(second, unused)) return false;
        // A second separator commits to a third number: "3/4" is complete, "3/4/" fails.
        const bool withYear = Separator(fs_.DateSeparator);
        if (withYear && !Number(third, thirdDigits)) return false;

        // A year of -1 means none was given. Two numbers are then month and day, except in
        // day-first order, so "3/4" is March 4 in year-first order too.
        int year = -1, month = first, day = second, yearDigits = 4;
        switch (OrderOf(fs_.ShortDateFormat)) {
        case DateOrder::MDY:
            if (withYear) year = third, yearDigits = thirdDigits;
            break;
        case DateOrder::DMY:
            day = first, month = second;
            if (withYear) year = third, yearDigits = thirdDigits;
            break;
        case DateOrder::YMD:
            if (withYear) year = first, yearDigits = firstDigits, month = second, day = third;
            break;
        }
        // The digit count tells "99", which is expanded to a full year, from "0099", which is the
        // year 99. With a current year of 2024 and a window of 50 the hundred years start at 1974:
        // "74" becomes 1974 and "73" becomes 2073.
        if (year < 0 || (year <= 99 && yearDigits <= 2)) {
            int currentYear = 0, currentMonth = 0, currentDay = 0;
            // The qualifier is needed because the member Date hides the function that gives
            // today's date.
            DecodeDate(velmar::Date(), currentYear, currentMonth, currentDay);
            year = year < 0 ? currentYear : ExpandTwoDigitYear(year, currentYear, fs_.TwoDigitYearCenturyWindow);
        }
        return TryEncodeDate(year, month, day, value);
    }

    // hour[:minute[:second[.fraction]]] with an am/pm marker before or after; an hour alone needs the marker.
    bool Time(TDateTime& value) {
        int baseHour = Marker();
        int hour = 0, minute = 0, second = 0, msec = 0, digits = 0;
        if (!Number(hour, digits)) return false;
        const bool hourOnly = !Separator(fs_.TimeSeparator);
        if (!hourOnly) {
            if (!Number(minute, digits)) return false;
            if (Separator(fs_.TimeSeparator)) {
                if (!Number(second, digits)) return false;
                if (Separator(fs_.DecimalSeparator) && !Fraction(msec)) return false;
            }
        }
        // A trailing marker is looked for only when none came first, so in "AM 5:00 PM" the "PM"
        // stays unread and the caller's end check fails.
        if (baseHour < 0) baseHour = Marker();
        if (baseHour >= 0) {
            // With a marker the hour must be 1 to 12. The remainder turns 12 into 0 before the
            // offset is added: 12 AM is 0, 12 PM is 12 and 5 PM is 17.
            if (hour == 0 || hour > 12) return false;
            hour = hour % 12 + baseHour;
        } else if (hourOnly) {
            return false;
        }
        return TryEncodeTime(hour, minute, second, msec, value);
    }

private:
    std::string_view text_;
    const FormatSettings& fs_;
    std::size_t pos_ = 0;

    // Control characters count as blanks. The unsigned cast in the test keeps UTF-8 bytes above
    // 127 from comparing as negative and being skipped.
    void SkipBlanks() {
        while (pos_ < text_.size() && static_cast<unsigned char>(text_[pos_]) <= ' ') ++pos_;
    }

    bool Number(int& value, int& digits) {
        SkipBlanks();
        value = 0;
        digits = 0;
        while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') {
            // Four digits at most, leading zeros included, so the value cannot overflow and
            // "00005" fails.
            if (++digits > 4) return false;
            value = value * 10 + (text_[pos_++] - '0');
        }
        return digits > 0;
    }

    // Digits after the decimal separator, as milliseconds: ".5" is 500.
    bool Fraction(int& msec) {
        int digits = 0;
        msec = 0;
        while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') {
            // Digits past the third are read but cut, not rounded: ".1239" is 123. The loop below
            // scales short fractions, so ".05" goes from 5 to 50.
            if (digits++ < 3) msec = msec * 10 + (text_[pos_] - '0');
            ++pos_;
        }
        for (int i = digits; i < 3; ++i) msec *= 10;
        return digits > 0;
    }

    bool Separator(const std::string& separator) {
        SkipBlanks();
        // An empty separator would match anywhere without moving on, so it counts as absent. On a
        // mismatch only the blanks before it have been consumed.
        if (separator.empty() || text_.substr(pos_, separator.size()) != separator) return false;
        pos_ += separator.size();
        return true;
    }

    bool Word(const std::string& word) {
        // An empty marker in the settings is no match, which lets Marker fall back to the plain
        // "AM" and "PM".
        if (word.empty() || text_.size() - pos_ < word.size()) return false;
        if (!SameText(std::string(text_.substr(pos_, word.size())), word)) return false;
        pos_ += word.size();
        return true;
    }

    // 0 after an am marker, 12 after a pm marker, -1 when there is none.
    int Marker() {
        SkipBlanks();
        if (Word(fs_.TimeAMString) || Word("AM")) return 0;
        if (Word(fs_.TimePMString) || Word("PM")) return 12;
        return -1;
    }
};

TDateTime Compose(TDateTime date, TDateTime time) { return ComposeDateTime(date, time); }

// It does not return, which lets StrToDateTime end with a call to it and no return statement.
[[noreturn]] void Invalid(const char* what, const std::string& text) {
    throw EConvertError("'" + text + "' is not a valid " + what);
}

} // namespace

TDateTime StrToDate(const std::string& text) { return StrToDate(text, DefaultFormatSettings()); }

TDateTime StrToDate(const std::string& text, const FormatSettings& fs) {
    DateTimeScanner scanner(text, fs);
    TDateTime value = 0;
    if (!scanner.Date(value) || !scanner.AtEnd()) Invalid("date", text);
    return value;
}

TDateTime StrToTime(const std::string& text) { return StrToTime(text, DefaultFormatSettings()); }

TDateTime StrToTime(const std::string& text, const FormatSettings& fs) {
    DateTimeScanner scanner(text, fs);
    TDateTime value = 0;
    if (!scanner.Time(value) || !scanner.AtEnd()) Invalid("time", text);
    return value;
}

TDateTime StrToDateTime(const std::string& text) { return StrToDateTime(text, DefaultFormatSettings()); }

TDateTime StrToDateTime(const std::string& text, const FormatSettings& fs) {
    DateTimeScanner scanner(text, fs);
    TDateTime date = 0;
    TDateTime time = 0;
    // A date alone is enough: the time then stays 0, the start of that day.
    if (scanner.Date(date) && (scanner.AtEnd() || (scanner.Time(time) && scanner.AtEnd()))) return Compose(date, time);
    // The first scanner may have consumed part of the text, so the time-only reading starts again
    // from the beginning. With "/" between date fields, "10:30" fails as a date and is read here,
    // giving a bare fraction of a day.
    DateTimeScanner timeOnly(text, fs);
    if (timeOnly.Time(time) && timeOnly.AtEnd()) return time;
    Invalid("date and time", text);
}

} // namespace velmar
