/*
 * Copies what a parameter knows of its compared column from one node to another, and writes
 * parameters and system variables with no space requested between prefix and name.
 */
#include "sql/tree/ExpressionParameter.h"

#include "sql/SQLBuilder.h"
#include "sql/tree/Token.h"

namespace velmar {

void TSQLExpressionParameter::Assign(const TastNodeBase& source) {
    Inherited::Assign(source);
    // The base copy also runs for a source of another node class; the column details here then
    // keep their old values.
    if (const auto* parameter = NodeAs<TSQLExpressionParameter>(source)) {
        DataType = parameter->DataType;
        CompareOperator = parameter->CompareOperator;
        FieldName = parameter->FieldName;
        ObjectName = parameter->ObjectName;
        MetadataObject = parameter->MetadataObject;
        MetadataField = parameter->MetadataField;
    }
}

void TSQLExpressionParameter::DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    BuildChildSQL(Symbol.Get(), builder, format, false);
    BuildChildSQL(Name.Get(), builder, format, false);
}

void TSQLExpressionVariable::DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    builder.AppendSymbol(u"@@");
    BuildChildSQL(Name.Get(), builder, format, false);
}

} // namespace velmar
