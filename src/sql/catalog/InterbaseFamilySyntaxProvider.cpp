/*
 * Supplies the dialect rules shared by InterBase and Firebird and routes metadata loading to the
 * RDB$ catalogue first. Objects and relations fall back to the base provider when the catalogue
 * loader answers 0, while fields come from the catalogue loader alone. The class adds no state of
 * its own, so the results depend on the arguments and the connection.
 */
#include "sql/catalog/InterbaseFamilySyntaxProvider.h"

#include "rtl/Unicode.h"
#include "sql/catalog/InterbaseCatalog.h"
#include "sql/catalog/InterbaseFields.h"

#include <algorithm>

namespace velmar {

void TacInterbaseFamilySyntaxProvider::GetComparisonOperators(TacWideStrings& operators) const {
    // Besides the usual comparisons the dialect has the negated forms !< and !>, which mean the
    // same as >= and <=.
    FillNames(operators, {u"=", u"<", u">", u"<=", u">=", u"!<", u"!>", u"<>", u"!="});
}

// The answer is negative: varchar gives false because its length is shown, integer gives true. The
// whole name is compared, so it must come without a length; varchar(20) would match no entry.
bool TacInterbaseFamilySyntaxProvider::HasNoLength(const std::u16string& typeName) const {
    // The character types as SQL names them, and as the catalogue does (RDB$TYPES: TEXT, VARYING, CSTRING), which is
    // how the fields loaded from it name their types.
    static constexpr std::u16string_view kCharacterTypes[] = {u"char",
                                                              u"character",
                                                              u"nchar",
                                                              u"national char",
                                                              u"national character",
                                                              u"varchar",
                                                              u"char varying",
                                                              u"character varying",
                                                              u"text",
                                                              u"varying",
                                                              u"cstring"};
    return std::ranges::none_of(kCharacterTypes,
                                [&](std::u16string_view type) { return WideSameText(typeName, type); });
}

void TacInterbaseFamilySyntaxProvider::LoadObjects(TacBaseSQLContext& context, TacMetadataContainer& container,
                                                   const TacMetadataFilter* filter, const TSQLQualifiedName* database) {
    // Any result but 0 ends the load here. Calling the base provider as well would bring in the
    // same objects from a second source.
    if (InterbaseLoadObjects(context, container, filter, database) != 0) return;
    TacBaseSyntaxProvider::LoadObjects(context, container, filter, database);
}

void TacInterbaseFamilySyntaxProvider::LoadRelations(TacBaseSQLContext& context, TacMetadataContainer& container,
                                                     const TacMetadataFilter* filter,
                                                     const TSQLQualifiedName* database) {
    // The loader passes on the result of the relations fetch, so a fetch that answers 0 leads to
    // the base provider just as unreadable index tables do.
    if (InterbaseLoadRelations(context, container, filter, database) != 0) return;
    TacBaseSyntaxProvider::LoadRelations(context, container, filter, database);
}

void TacInterbaseFamilySyntaxProvider::LoadFieldsFromCatalog(TacBaseSQLContext& context, TacMetadataObject& object) {
    // The loader returns nothing, so unreadable system tables leave the fields as they are, with
    // no second attempt here.
    InterbaseLoadFields(context, object);
}

// The context variables of InterBase and Firebird, and the calls Firebird reads as its own forms.
std::span<const std::string_view> TacInterbaseFamilySyntaxProvider::OwnWords() const {
    // The returned span only points at this array; static storage keeps it valid after the call.
    static constexpr std::string_view kWords[] = {"coalesce",
                                                  "current_connection",
                                                  "current_transaction",
                                                  "deleting",
                                                  "gdscode",
                                                  "inserting",
                                                  "nullif",
                                                  "row_count",
                                                  "sqlcode",
                                                  "sqlstate",
                                                  "updating"};
    return kWords;
}

} // namespace velmar
