#pragma once

#include <string>

namespace velmar {

class TDataSet;
class TField;
class TacBaseSQLContext;
class TacBaseSyntaxProvider;

// Column reading shared by the metadata fetchers.

// The text with leading and trailing blanks and control characters removed when trim is set.
std::u16string TrimFetchedText(const std::u16string& text, bool trim);
// The column's text in the current row; empty without the column or for a null.
std::u16string ColumnText(const TField* column);
// The column's integer value; 0 without the column, for a null or for an empty text.
int ColumnInteger(const TField* column);
// The named column of the dataset; none for an empty name or a column it lacks. Names compare without regard
// to case.
TField* FindColumn(const TDataSet& dataSet, const std::string& name);
// The named column; EDatabaseError "Field '<name>' not found" when the dataset lacks it.
TField* RequireColumn(const TDataSet& dataSet, const std::string& name);

// The context's syntax provider; Exception "acQBNoSyntaxProvider" when it has none.
TacBaseSyntaxProvider& FetcherSyntaxProvider(const TacBaseSQLContext& context);
// Whether the dialect reads names case-sensitively; the fetchers mark the names they read so.
bool FetcherCaseSensitive(const TacBaseSQLContext& context);

} // namespace velmar
