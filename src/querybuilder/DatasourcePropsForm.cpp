/*
 * Connects the two text entries of a dialog to one FROM datasource. LoadProperties must run first:
 * it sets the datasource pointers and keeps the loaded texts, against which the later steps detect
 * edits. ValidateProperties only parses and checks for name clashes, while SaveProperties writes
 * the alias and then the expression name.
 */
#include "querybuilder/DatasourcePropsForm.h"

#include "querybuilder/DataSourceObject.h"
#include "querybuilder/DataSourceQuery.h"
#include "querybuilder/QueryBuilder.h"
#include "querybuilder/QueryBuilderMessages.h"
#include "querybuilder/SubQuery.h"
#include "querybuilder/UnionSubQuery.h"
#include "rtl/Exception.h"
#include "rtl/Format.h"
#include "rtl/Unicode.h"
#include "sql/SQLContext.h"
#include "sql/language/QBMessages.h"
#include "sql/tree/FromSource.h"
#include "sql/tree/Token.h"

namespace velmar {

namespace {

// Text that yields no identifier token ends in an exception, so callers can dereference the result
// unchecked.
TastPtr<TastTokenIdentifier> ParseName(TacBaseSQLContext& context, const std::u16string& text) {
    TastPtr<TastTokenIdentifier> name = NodeCast<TastTokenIdentifier>(context.ParseIdentifierQuoted(text));
    if (!name) throw Exception(QBMessageText(acQBBadObjectName));
    return name;
}

[[noreturn]] void RaiseDuplicate(const TacQBMessage& message, const std::u16string& text) {
    throw Exception(Format(QBMessageText(message), {Utf16ToUtf8(text)}));
}

} // namespace

bool TacDatasourcePropsForm::Edits(TacQueryBuilderControlOwner& object) {
    return dynamic_cast<TacDatasource*>(&object) != nullptr;
}

void TacDatasourcePropsForm::LoadProperties() {
    TacQBPropertiesForm::LoadProperties();
    datasource_ = &dynamic_cast<TacDatasource&>(*EditedObject());
    objectDatasource_ = dynamic_cast<TacDataSourceObject*>(datasource_);
    TSQLFromSource* node = datasource_->FromNode();
    eObj = node != nullptr ? node->GetSourceSQLText(SQLContext()->DefaultPrinter()) : std::u16string();
    eAlias = datasource_->GetAlias();
    // Validation and saving dereference objectDatasource_ and its CTESubQuery() with only this
    // flag as guard, so it must stay true whenever either is null.
    eObjReadOnly = objectDatasource_ == nullptr || objectDatasource_->CTESubQuery() == nullptr;
    loadedObj_ = eObj;
    loadedAlias_ = eAlias;
}

void TacDatasourcePropsForm::ValidateProperties() {
    TacQBPropertiesForm::ValidateProperties();
    // An unchanged alias is neither parsed nor checked. An empty one has no name to compare;
    // SaveProperties decides what it becomes.
    if (!eAlias.empty() && eAlias != loadedAlias_) {
        const TastPtr<TastTokenIdentifier> alias = ParseName(*SQLContext(), eAlias);
        // The datasource's own name does not count: a new case of the same alias is a rename.
        TacUnionSubQuery* unionSubQuery = datasource_->UnionSubQuery();
        if (unionSubQuery != nullptr && !unionSubQuery->IsNameUnused(*alias, datasource_))
            RaiseDuplicate(acQBDuplicatedAlias, eAlias);
    }
    if (!eObjReadOnly && eObj != loadedObj_) {
        const TastPtr<TastTokenIdentifier> name = ParseName(*SQLContext(), eObj);
        if (!objectDatasource_->CTESubQuery()->IsValidCTEName(*name)) RaiseDuplicate(acQBDuplicatedName, eObj);
    }
}

void TacDatasourcePropsForm::SaveProperties() {
    TacQBPropertiesForm::SaveProperties();
    // Parsed before anything changes, so that a name that does not parse leaves the datasource as it was.
    TastPtr<TastTokenIdentifier> cteName;
    // cteName stays null for a read-only or unedited entry, and that null later skips the rename.
    if (!eObjReadOnly && eObj != loadedObj_) cteName = ParseName(*SQLContext(), eObj);
    // A cleared alias of a TacDataSourceQuery is replaced by a generated unique name; other
    // datasources take the empty alias as entered.
    if (eAlias != datasource_->GetAlias()) {
        if (eAlias.empty() && dynamic_cast<TacDataSourceQuery*>(datasource_) != nullptr)
            datasource_->SetAlias(datasource_->QueryBuilder().CreateUniqueQueryName()->Text());
        else
            datasource_->SetAlias(eAlias);
    }
    if (cteName) objectDatasource_->CTESubQuery()->RenameCTE(*cteName);
}

} // namespace velmar
