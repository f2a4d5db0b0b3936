#pragma once

#include "data/FieldType.h"

#include <string>
#include <string_view>

namespace velmar {

// Field types of the data type names of .NET data providers ("INT32", "STRING"), without regard to case;
// ftUnknown for a name not listed.
TFieldType DbTypeNameToFieldType(std::u16string_view name);
// Field types of JDBC type codes; ftUnknown for a code not listed.
TFieldType SQLTypeCodeToFieldType(int code);
// The name the query builder shows for a field type; empty for types without one.
std::u16string FieldTypeDisplayName(TFieldType type);

} // namespace velmar
