/*
 * Reads dataset columns for the fetchers so that a missing column and a null give the same empty
 * text or zero, and finds the context's syntax provider for them.
 */
#include "sql/metadata/MetadataFetcherColumns.h"

#include "data/TDataSet.h"
#include "rtl/Exception.h"
#include "rtl/Unicode.h"
#include "sql/SQLContext.h"
#include "sql/SyntaxProvider.h"
#include "sql/language/QBMessages.h"

#include <algorithm>

namespace velmar {

namespace {

// Counts everything up to U+0020, so tabs and line ends are trimmed too; a no-break space (U+00A0)
// stays.
bool IsBlankOrControl(char16_t c) { return c <= u' '; }

} // namespace

std::u16string TrimFetchedText(const std::u16string& text, bool trim) {
    if (!trim) return text;
    const auto first = std::find_if_not(text.begin(), text.end(), IsBlankOrControl);
    // base() points one past the last character kept. In a text of blanks only, first is the end
    // and last the beginning, so the comparison fails and the result is empty.
    const auto last = std::find_if_not(text.rbegin(), text.rend(), IsBlankOrControl).base();
    return first < last ? std::u16string(first, last) : std::u16string();
}

std::u16string ColumnText(const TField* column) {
    if (column == nullptr || column->IsNull()) return {};
    return Utf8ToUtf16(column->AsString());
}

int ColumnInteger(const TField* column) {
    if (column == nullptr || column->IsNull() || column->AsString().empty()) return 0;
    return column->AsInteger();
}

TField* FindColumn(const TDataSet& dataSet, const std::string& name) {
    return name.empty() ? nullptr : dataSet.FindField(name);
}

TField* RequireColumn(const TDataSet& dataSet, const std::string& name) { return dataSet.FieldByName(name); }

TacBaseSyntaxProvider& FetcherSyntaxProvider(const TacBaseSQLContext& context) {
    if (context.SyntaxProvider() == nullptr) throw Exception(QBMessageText(acQBNoSyntaxProvider));
    return *context.SyntaxProvider();
}

// Answers false without a provider, where FetcherSyntaxProvider raises.
bool FetcherCaseSensitive(const TacBaseSQLContext& context) {
    return context.SyntaxProvider() != nullptr && context.SyntaxProvider()->IdentCaseSensitive();
}

} // namespace velmar
