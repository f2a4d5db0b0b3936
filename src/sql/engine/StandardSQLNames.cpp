#include "sql/engine/StandardSQLNames.h"

#include "sql/WideStrings.h"

namespace velmar {

void AddStandardFunctionNames(TacWideStrings& names) {
    for (const char16_t* name : {u"Position", u"Char_Length", u"Character_Length", u"Octet_Length", u"Bit_Length",
                                 u"Extract", u"SubString", u"Upper", u"Lower", u"Convert", u"Translate", u"Trim",
                                 u"Current_Time", u"Current_Timestamp", u"NullIf", u"Coalesce"})
        names.Add(name);
}

} // namespace velmar
