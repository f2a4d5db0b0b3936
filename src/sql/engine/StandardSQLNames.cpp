/*
 * Supplies two fixed word lists for the generic dialects: function names, appended to a list the
 * caller owns, and value words, handed out as a view of static storage.
 */
#include "sql/engine/StandardSQLNames.h"

#include "sql/WideStrings.h"

namespace velmar {

void AddStandardFunctionNames(TacWideStrings& names) {
    // Current_Time and Current_Timestamp also stand among the value words below, in lower case, so
    // a change to either name concerns both lists.
    for (const char16_t* name : {u"Position", u"Char_Length", u"Character_Length", u"Octet_Length", u"Bit_Length",
                                 u"Extract", u"SubString", u"Upper", u"Lower", u"Convert", u"Translate", u"Trim",
                                 u"Current_Time", u"Current_Timestamp", u"NullIf", u"Coalesce"})
        names.Add(name);
}

std::span<const std::string_view> StandardValueWords() {
    // Static storage keeps the returned span valid after the call. A new word goes in lower case
    // at its sorted place, since the header promises both; a word that begins another comes first,
    // as "localtime" before "localtimestamp".
    static constexpr std::string_view kWords[] = {"current_catalog",
                                                  "current_date",
                                                  "current_path",
                                                  "current_role",
                                                  "current_schema",
                                                  "current_time",
                                                  "current_timestamp",
                                                  "current_user",
                                                  "false",
                                                  "localtime",
                                                  "localtimestamp",
                                                  "null",
                                                  "session_user",
                                                  "system_user",
                                                  "true",
                                                  "unknown",
                                                  "user"};
    return kWords;
}

} // namespace velmar
