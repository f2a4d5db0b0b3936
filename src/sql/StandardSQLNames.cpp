/*
 * Two fixed word lists of standard SQL, one appended to a caller's list of names, the other
 * searched for a type name.
 */
#include "sql/StandardSQLNames.h"

#include "rtl/Unicode.h"
#include "sql/WideStrings.h"

namespace velmar {

// The list is not cleared, so names the caller put there earlier stay.
void AddStandardFunctionNames(TacWideStrings& names) {
    for (const char16_t* name : {u"Position", u"Char_Length", u"Character_Length", u"Octet_Length", u"Bit_Length",
                                 u"Extract", u"SubString", u"Upper", u"Lower", u"Convert", u"Translate", u"Trim",
                                 u"Current_Time", u"Current_Timestamp", u"NullIf", u"Coalesce"})
        names.Add(name);
}

// The whole text must match: "VarChar" does, "varchar(20)" does not.
bool IsStandardLengthType(const std::u16string& typeName) {
    for (const char16_t* type : {u"char", u"character", u"nchar", u"national char", u"national character", u"varchar",
                                 u"char varying", u"character varying", u"nvarchar", u"national char varying",
                                 u"national character varying", u"binary", u"varbinary"})
        if (WideSameText(typeName, type)) return true;
    return false;
}

} // namespace velmar
