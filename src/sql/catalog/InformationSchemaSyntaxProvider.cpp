/*
 * Puts the INFORMATION_SCHEMA routines in front of the base provider's own loading, under a switch
 * that is off at first. With the switch on, objects, relations and the current database are asked
 * of the ANSI routines, and a 0 or an empty name passes the request on to the base class. Columns
 * have no such second step here.
 */
#include "sql/catalog/InformationSchemaSyntaxProvider.h"

#include "sql/WideStrings.h"
#include "sql/catalog/ANSICatalog.h"

namespace velmar {

TacInformationSchemaSyntaxProvider::TacInformationSchemaSyntaxProvider(TacUpdatablePersistent* owner)
    : TacBaseSyntaxProvider(owner) {
    SetIdentCaseSens(TacIdentCaseSensitivity::icsNonSensitive);
}

std::vector<TacPublishedProperty> TacInformationSchemaSyntaxProvider::PublishedProperties() {
    // The accessors capture this, so the returned list must not be used after the provider is
    // gone.
    TacPublishedProperty useInformationSchema{
        "UseInformationSchema", [this] { return BoolPropertyText(useInformationSchema_); },
        [this](const std::string& text) { useInformationSchema_ = BoolFromPropertyText(text); },
        BoolPropertyText(false), nullptr};
    return {IdentCaseSensProperty(TacIdentCaseSensitivity::icsNonSensitive), std::move(useInformationSchema)};
}

void TacInformationSchemaSyntaxProvider::GetSetOperators(TacWideStrings& operators) const {
    TacBaseSyntaxProvider::GetSetOperators(operators);
    operators.Add(u"Except");
    operators.Add(u"Intersect");
}

// A type name that is not recognised as a standard type with a length counts as having none.
bool TacInformationSchemaSyntaxProvider::HasNoLength(const std::u16string& typeName) const {
    return !IsStandardTypeWithLength(typeName);
}

void TacInformationSchemaSyntaxProvider::LoadObjects(TacBaseSQLContext& context, TacMetadataContainer& container,
                                                     const TacMetadataFilter* filter,
                                                     const TSQLQualifiedName* database) {
    // The order of the operands matters: with the switch off the catalogue is not queried at all,
    // and a nonzero answer ends the load so that the base does not add the same objects again.
    if (useInformationSchema_ && ANSILoadObjects(context, container, filter, database) != 0) return;
    TacBaseSyntaxProvider::LoadObjects(context, container, filter, database);
}

void TacInformationSchemaSyntaxProvider::LoadRelations(TacBaseSQLContext& context, TacMetadataContainer& container,
                                                       const TacMetadataFilter* filter,
                                                       const TSQLQualifiedName* database) {
    if (useInformationSchema_ && ANSILoadRelations(context, container, filter, database) != 0) return;
    TacBaseSyntaxProvider::LoadRelations(context, container, filter, database);
}

TastNodeHandle TacInformationSchemaSyntaxProvider::GetDefaultDatabase(TacBaseSQLContext& context) {
    if (useInformationSchema_) {
        TastNodeHandle name = ANSIGetDefaultDatabase(context);
        if (name) return name;
    }
    return TacBaseSyntaxProvider::GetDefaultDatabase(context);
}

void TacInformationSchemaSyntaxProvider::LoadFieldsFromCatalog(TacBaseSQLContext& context, TacMetadataObject& object) {
    // With the switch off the object is left as it was.
    if (useInformationSchema_) ANSILoadFields(context, object);
}

} // namespace velmar
