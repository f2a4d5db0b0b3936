/*
 * Turns a date-time into text by walking a pattern once, left to right, and appending to the
 * caller's string. A run of one letter is a token whose length picks the form, and tokens that
 * stand for a whole date or time run the walk again on a pattern from the settings. The date and
 * the time are each decoded when a token first needs them, then kept for the rest of that writer's
 * work. The public functions all end in the FormatDateTime that fills a given string, which makes
 * one writer per call.
 */
#include "rtl/DateTimeFormat.h"
#include "rtl/DateTime.h"

#include <cctype>
#include <charconv>
#include <string_view>

namespace velmar {

namespace {

// Only ASCII letters change, whatever the locale, so the bytes of UTF-8 text pass through as they
// are.
char UpperLetter(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool StartsWithNoCase(std::string_view text, std::size_t at, std::string_view prefix) {
    // `at` must not lie past the end of text, or the unsigned subtraction wraps round and the test
    // lets everything through.
    if (text.size() - at < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (UpperLetter(text[at + i]) != UpperLetter(prefix[i])) return false;
    return true;
}

// The number with zeros before it up to `digits` digits.
void AppendPadded(std::string& out, int value, int digits) {
    char text[16];
    const char* end = std::to_chars(text, text + sizeof text, value).ptr;
    const auto length = static_cast<int>(end - text);
    // A number wider than `digits` is written whole: 7 in 2 digits gives "07", 2024 in 2 digits
    // gives "2024".
    if (length < digits) out.append(static_cast<std::size_t>(digits - length), '0');
    out.append(text, static_cast<std::size_t>(end - text));
}

// Whether an hour at `from` is shown on the 12-hour clock: an am/pm marker follows before the next hour.
bool TwelveHourClock(std::string_view format, std::size_t from) {
    for (std::size_t i = from; i < format.size(); ++i) {
        const char c = format[i];
        // A marker belongs to the nearest hour before it, so in "h a/p h" the first hour is on the
        // 12-hour clock and the second is not.
        if (c == 'h' || c == 'H') return false;
        if (c == '"' || c == '\'') {
            const auto close = format.find(c, i + 1);
            // An unclosed quote makes the rest of the pattern literal, as in Write, so no marker
            // can follow.
            if (close == std::string_view::npos) return false;
            i = close;
        } else if (StartsWithNoCase(format, i, "am/pm") || StartsWithNoCase(format, i, "a/p") ||
                   StartsWithNoCase(format, i, "ampm")) {
            return true;
        }
    }
    return false;
}

// Writes one value. The settings are held by reference and must outlive the writer.
class DateTimeWriter {
public:
    DateTimeWriter(TDateTime value, const FormatSettings& fs) : value_(value), fs_(fs) {}

    // Patterns nest (ddddd, c, t...) at most two levels deep, so a format that names itself ends.
    void Write(std::string& out, std::string_view format, int level = 0) {
        // The caller's pattern is level 0. With "c" whose short date format is itself "ddddd",
        // levels 1 and 2 run and level 3 writes nothing.
        if (level > 2) return;
        char lastToken = ' ';
        std::size_t i = 0;
        while (i < format.size()) {
            const char c = format[i];
            char token = UpperLetter(c);
            // The marker is a word rather than a run of one letter, so it is taken before runs are
            // counted. Recording it as the last token makes an "m" after it a month again.
            if (token == 'A') {
                i += AmPm(out, format, i);
                lastToken = 'A';
                continue;
            }
            if (c == '"' || c == '\'') {
                const auto close = format.find(c, i + 1);
                // An unclosed quote takes everything up to the end; `i` then lies past the end and
                // the loop stops.
                const auto end = close == std::string_view::npos ? format.size() : close;
                out.append(format.substr(i + 1, end - i - 1));
                i = end + 1;
                continue;
            }
            std::size_t count = 1;
            if (token >= 'A' && token <= 'Z') {
                while (i + count < format.size() && UpperLetter(format[i + count]) == token) ++count;
                // An "m" run whose last letter token was an hour means minutes. Punctuation and
                // quoted text leave lastToken alone, so "hh:mm" works, while in "hh:mm mm" the
                // second run is a month because the first was recorded as minutes.
                if (token == 'M' && lastToken == 'H') token = 'N';
                lastToken = token;
            }
            i += count;
            const int n = static_cast<int>(count);
            switch (token) {
            // One or two letters give two digits (2024 as "24"), three or more give four.
            case 'Y': AppendPadded(out, n <= 2 ? Date().Year % 100 : Date().Year, n <= 2 ? 2 : 4); break;
            case 'M':
                if (n <= 2)
                    AppendPadded(out, Date().Month, n);
                else
                    out +=
                        (n == 3 ? fs_.ShortMonthNames : fs_.LongMonthNames)[static_cast<std::size_t>(Date().Month - 1)];
                break;
            case 'D':
                if (n <= 2)
                    AppendPadded(out, Date().Day, n);
                else if (n <= 4)
                    out += (n == 3 ? fs_.ShortDayNames
                                   : fs_.LongDayNames)[static_cast<std::size_t>(DayOfWeek(value_) - 1)];
                else
                    Write(out, n == 5 ? fs_.ShortDateFormat : fs_.LongDateFormat, level + 1);
                break;
            case 'H': {
                int hour = Time().Hour;
                // `i` is already past this hour's run, so the search starts behind it. Hour 0
                // shows as 12 and 13 as 1.
                if (TwelveHourClock(format, i)) hour = hour == 0 ? 12 : hour > 12 ? hour - 12 : hour;
                AppendPadded(out, hour, std::min(n, 2));
                break;
            }
            case 'N': AppendPadded(out, Time().Minute, std::min(n, 2)); break;
            case 'S': AppendPadded(out, Time().Second, std::min(n, 2)); break;
            case 'Z': AppendPadded(out, Time().MSec, std::min(n, 3)); break;
            case 'T': Write(out, n == 1 ? fs_.ShortTimeFormat : fs_.LongTimeFormat, level + 1); break;
            case 'C':
                Write(out, fs_.ShortDateFormat, level + 1);
                // Midnight shows the date alone. Milliseconds are not looked at, so 00:00:00.250
                // counts as midnight too.
                if (Time().Hour != 0 || Time().Minute != 0 || Time().Second != 0) {
                    out += ' ';
                    Write(out, fs_.LongTimeFormat, level + 1);
                }
                break;
            case '/': out += fs_.DateSeparator; break;
            case ':': out += fs_.TimeSeparator; break;
            // A letter run with no meaning is copied as written; `i` has already moved past it,
            // hence the step back by `count`.
            default: out.append(format.substr(i - count, count)); break;
            }
        }
    }

private:
    struct DateParts {
        int Year = 0, Month = 0, Day = 0;
    };
    struct TimeParts {
        int Hour = 0, Minute = 0, Second = 0, MSec = 0;
    };

    // Decoded when the format first asks: most formats show only a date or only a time.
    const DateParts& Date() {
        // Decoding raises EConvertError for a value outside the calendar, so a pattern of quoted
        // text alone accepts such a value.
        if (!dateDecoded_) {
            DecodeDate(value_, date_.Year, date_.Month, date_.Day);
            dateDecoded_ = true;
        }
        return date_;
    }
    const TimeParts& Time() {
        if (!timeDecoded_) {
            DecodeTime(value_, time_.Hour, time_.Minute, time_.Second, time_.MSec);
            timeDecoded_ = true;
        }
        return time_;
    }

    TDateTime value_;
    const FormatSettings& fs_;
    DateParts date_;
    TimeParts time_;
    bool dateDecoded_ = false;
    bool timeDecoded_ = false;

    // Writes the am/pm marker at `at`, or the letter itself; returns the characters consumed.
    std::size_t AmPm(std::string& out, std::string_view format, std::size_t at) {
        const bool pm = Time().Hour >= 12;
        if (StartsWithNoCase(format, at, "am/pm")) {
            // The marker is copied from the pattern, which keeps its case: "AM/PM" gives "PM" and
            // "am/pm" gives "pm". Offset 3 skips "am/".
            out.append(format.substr(at + (pm ? 3 : 0), 2));
            return 5;
        }
        if (StartsWithNoCase(format, at, "a/p")) {
            out += format[at + (pm ? 2 : 0)];
            return 3;
        }
        if (StartsWithNoCase(format, at, "ampm")) {
            out += pm ? fs_.TimePMString : fs_.TimeAMString;
            return 4;
        }
        out += format[at];
        return 1;
    }
};

} // namespace

std::string FormatDateTime(const std::string& format, TDateTime value) {
    return FormatDateTime(format, value, DefaultFormatSettings());
}

std::string FormatDateTime(const std::string& format, TDateTime value, const FormatSettings& fs) {
    std::string out;
    FormatDateTime(format, value, fs, out);
    return out;
}

void FormatDateTime(const std::string& format, TDateTime value, const FormatSettings& fs, std::string& text) {
    // text must not be the same string as format, which is read only after this. If decoding
    // raises, text keeps what was written so far.
    text.clear();
    // The conditional makes a temporary string that lives until Write returns, so the view Write
    // takes of it stays valid.
    DateTimeWriter(value, fs).Write(text, format.empty() ? "c" : format);
}

std::string DateToStr(TDateTime value) { return DateToStr(value, DefaultFormatSettings()); }

// Five d's select the settings' short date format.
std::string DateToStr(TDateTime value, const FormatSettings& fs) { return FormatDateTime("ddddd", value, fs); }

std::string TimeToStr(TDateTime value) { return TimeToStr(value, DefaultFormatSettings()); }

// Two t's select the long time format; a single one would select the short.
std::string TimeToStr(TDateTime value, const FormatSettings& fs) { return FormatDateTime("tt", value, fs); }

std::string DateTimeToStr(TDateTime value) { return DateTimeToStr(value, DefaultFormatSettings()); }

std::string DateTimeToStr(TDateTime value, const FormatSettings& fs) { return FormatDateTime("c", value, fs); }

} // namespace velmar
