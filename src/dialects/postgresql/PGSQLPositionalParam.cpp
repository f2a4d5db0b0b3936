/*
 * Copies a positional parameter and writes it as $ and its decimal number.
 */
#include "dialects/postgresql/PGSQLPositionalParam.h"

#include "sql/SQLBuilder.h"

#include <string>

namespace velmar {

void TPGSQLPositionalParam::Assign(const TastNodeBase& source) {
    Inherited::Assign(source);
    if (const auto* param = NodeAs<TPGSQLPositionalParam>(source)) Number = param->Number;
}

void TPGSQLPositionalParam::DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& /*format*/) {
    builder.AppendSymbol(u"$");
    // Decimal digits are ASCII, so widening each char gives the right UTF-16 text.
    const std::string digits = std::to_string(Number);
    builder.AppendNumber(std::u16string(digits.begin(), digits.end()));
}

} // namespace velmar
