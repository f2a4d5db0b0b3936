/*
 * Keeps a flat copy of the parameters found in the builder's statement. Reading the count or an
 * item while the list is not valid first asks the builder for its bound statement, and the items
 * then come from Rebuild, which walks the tree and copies each parameter node.
 */
#include "querybuilder/QueryParameters.h"

#include "querybuilder/QueryBuilder.h"
#include "rtl/Exception.h"
#include "sql/SQLContext.h"
#include "sql/tree/ExpressionParameter.h"
#include "sql/tree/SubSelectStatement.h"
#include "sql/tree/Token.h"

namespace velmar {

namespace {

std::u16string UnquotedText(TastToken* part) {
    return part != nullptr ? part->GetSQLText(part->Context().UnquotedPrinter()) : std::u16string();
}

} // namespace

TacParameter::TacParameter(const TSQLExpressionParameter& node)
    : Symbol(UnquotedText(node.Symbol.Get())), Name(UnquotedText(node.Name.Get())),
      DataType(static_cast<TFieldType>(node.DataType)), CompareOperator(node.CompareOperator),
      FieldName(node.FieldName), ObjectName(node.ObjectName), MetadataObject(node.MetadataObject),
      MetadataField(node.MetadataField) {}

int TacParametersList::GetCount() {
    Validate();
    return static_cast<int>(items_.size());
}

const TacParameter& TacParametersList::GetItem(int index) {
    Validate();
    // Checked after Validate, because a rebuild can change the number of items.
    if (index < 0 || index >= static_cast<int>(items_.size()))
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    return *items_[static_cast<std::size_t>(index)];
}

void TacParametersList::Validate() {
    if (!valid_) queryBuilder_.GetBoundStatement();
}

void TacParametersList::Rebuild(const TSQLSelectStatement* statement) {
    Clear();
    if (statement != nullptr)
        statement->ForEachDescendant([&](TastNodeBase& node) {
            if (const auto* parameter = NodeAs<TSQLExpressionParameter>(&node))
                items_.push_back(std::make_unique<TacParameter>(*parameter));
        });
    // Set for a null statement too, so that an empty list counts as current and the next read asks
    // for no build.
    valid_ = true;
}

void TacParametersList::Invalidate() {
    valid_ = false;
    // Destroys the items, so a reference got from GetItem must not be kept past this call or a
    // Rebuild.
    Clear();
}

} // namespace velmar
