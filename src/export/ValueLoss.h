#pragma once

#include <string>
#include <vector>

namespace velmar {

// Why a value could not be written whole.
enum class TValueLoss {
    Characters, // characters the file or its fonts cannot hold, replaced
    TextCut, // a text longer than its field or cell holds
    TimeDropped, // a date field keeps no time of day
    FractionDropped, // a part of a millisecond the format's date-times do not hold
    DateBeforeCalendar, // a date before the first day the format's readers show
    NumberRounded, // a number the format holds with fewer digits
    OutOfRange, // a number past the range of its field, left empty
    NotFinite, // an infinity or NaN the format has no value for
    WrongKind, // a value (a text, a number) that is no value of its column's kind
    Picture, // a picture the format has no place for
    PastLastColumn, // a cell beyond the format's last column
    EmptyAsNull, // an empty text in a column that takes no text, stored as NULL
    NullAsNo, // a NULL in a Yes/No field, which reads back as No
    RowRefused, // the values of a row the table refused
    RequiredNotHeld, // a value its field cannot hold (or none) in a column that requires one: the row is left out
};

// The losses of one reason in one column (an empty name: titles, header and footer), with the first row of
// data they happened in (0 outside the rows).
struct TValueLossEntry {
    std::string Column;
    TValueLoss Reason = TValueLoss::Characters;
    int Count = 0;
    int FirstRow = 0;
};

// The losses of a run, one entry per column and reason in the order they first happened: as many as the
// columns and reasons, whatever the number of rows.
class TValueLosses {
public:
    void Note(const std::string& column, TValueLoss reason, int row);
    const std::vector<TValueLossEntry>& Entries() const { return entries_; }
    void Clear() { entries_.clear(); }

private:
    std::vector<TValueLossEntry> entries_;
};

// The reason as the end message of a run says it.
const char* ValueLossText(TValueLoss reason);

// One line per entry: the column, how many values, why, and the first row ("NAME: 3 values, ... (first in row
// 12)").
std::vector<std::string> ValueLossLines(const std::vector<TValueLossEntry>& entries);

} // namespace velmar
