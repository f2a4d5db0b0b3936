#include "dialects/postgresql/PGSQLFromValueFunction.h"

#include "sql/engine/KeywordText.h"
#include "sql/tree/DatabaseObject.h"

#include <array>
#include <string_view>

namespace velmar {

void TPGSQLFromValueFunction::BuildSourceSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    if (FunctionName) FunctionName->BuildObjectName(builder, format);
}

// The probe query names the word as the text does: the base would call it with brackets.
void TPGSQLFromValueFunction::LoadFields() { TSQLFromSource::LoadFields(); }

bool TPGSQLFromValueFunction::IsValueFunctionWord(const std::u16string& word) {
    // In lower case and sorted.
    static constexpr std::array<std::string_view, 11> kWords = {
        "current_catalog", "current_date", "current_role",   "current_schema", "current_time", "current_timestamp",
        "current_user",    "localtime",    "localtimestamp", "session_user",   "user"};
    return IsKeywordOfList(kWords, word);
}

} // namespace velmar
