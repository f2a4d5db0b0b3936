/*
 * Gathers the values a run could not write whole and turns them into lines for its end message.
 * Note merges losses as they come, so ValueLossLines only formats the entries it is given, in
 * their order, with ValueLossText supplying the reason.
 */
#include "export/ValueLoss.h"

#include <algorithm>

namespace velmar {

void TValueLosses::Note(const std::string& column, TValueLoss reason, int row) {
    // The search is linear, but the list grows only with new pairs of column and reason, not with
    // rows.
    const auto entry = std::find_if(entries_.begin(), entries_.end(),
                                    [&](const TValueLossEntry& e) { return e.Reason == reason && e.Column == column; });
    if (entry != entries_.end()) {
        // The row stays that of the first call, even when a later call brings a lower one.
        ++entry->Count;
        return;
    }
    entries_.push_back({column, reason, 1, row});
}

const char* ValueLossText(TValueLoss reason) {
    switch (reason) {
    case TValueLoss::Characters: return "characters the file cannot hold, replaced";
    case TValueLoss::TextCut: return "text cut to what its field or cell holds";
    case TValueLoss::TimeDropped: return "time of day dropped from a date field";
    case TValueLoss::FractionDropped: return "fractions of a second dropped";
    case TValueLoss::DateBeforeCalendar: return "dates before 15 October 1582, which readers show as blank";
    case TValueLoss::NumberRounded: return "numbers the format holds with fewer digits";
    case TValueLoss::OutOfRange: return "numbers past the range of their field, left empty";
    case TValueLoss::NotFinite: return "infinities or NaN the format has no value for";
    case TValueLoss::WrongKind: return "values that are no value of the column's kind";
    case TValueLoss::Picture: return "pictures the format has no place for";
    case TValueLoss::PastLastColumn: return "cells past the format's last column";
    case TValueLoss::EmptyAsNull: return "empty texts stored as NULL in a column that takes no text";
    case TValueLoss::NullAsNo: return "NULLs stored as No in a Yes/No field";
    case TValueLoss::RequiredNotHeld: return "values a column that requires one could not hold, their rows left out";
    // Shares the return after the switch, which also answers for a value outside the enumeration.
    case TValueLoss::RowRefused: break;
    }
    return "values of rows the table refused";
}

std::vector<std::string> ValueLossLines(const std::vector<TValueLossEntry>& entries) {
    std::vector<std::string> lines;
    for (const TValueLossEntry& entry : entries) {
        // Column NAME with reason TextCut, count 3 and first row 12 becomes "NAME: 3 values, text
        // cut to what its field or cell holds (first in row 12)".
        std::string line = (entry.Column.empty() ? std::string("titles, header and footer") : entry.Column) + ": " +
                           std::to_string(entry.Count) + (entry.Count == 1 ? " value, " : " values, ") +
                           ValueLossText(entry.Reason);
        if (entry.FirstRow > 0) line += " (first in row " + std::to_string(entry.FirstRow) + ")";
        lines.push_back(std::move(line));
    }
    return lines;
}

} // namespace velmar
