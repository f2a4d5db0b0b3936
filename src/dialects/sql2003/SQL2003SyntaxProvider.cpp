/*
 * Supplies what the SQL context asks of the SQL:2003 dialect beyond parsing: its dialect object,
 * its property forms, the copying of settings and the list of built-in function names. Scanning
 * and tree building come from the base template, which is instantiated here over
 * SQL2003TreeBuilder. The overrides keep no state of their own, so they can be called in any
 * order.
 */
#include "dialects/sql2003/SQL2003SyntaxProvider.h"

#include "dialects/sql2003/SQL2003Dialect.h"
#include "dialects/sql2003/SQL2003TreeBuilder.h"
#include "sql/PropertiesFormRegistry.h"
#include "sql/WideStrings.h"
#include "sql/engine/DialectSyntaxProviderImpl.h"

namespace velmar {

// Matches the extern template declaration in the header, which stops other sources from
// instantiating the template themselves; without this line their uses of its non-inline members
// would not link. SQL2003TreeBuilder must be complete here, hence the include of its header.
template class TacDialectSyntaxProvider<SQL2003TreeBuilder, TacInformationSchemaSyntaxProvider>;

TacSQL2003SyntaxProvider::TacSQL2003SyntaxProvider(TacUpdatablePersistent* owner) : TacDialectSyntaxProvider(owner) {}

// Returns the address of a shared object: callers get the same pointer from each provider and must
// not delete it.
const TacDialect* TacSQL2003SyntaxProvider::GetDialect() const { return &kSQL2003Dialect; }

TacQBPropertiesFormClass TacSQL2003SyntaxProvider::GetPropertiesFormClass(TacQueryBuilderControlOwner& object) const {
    return TacPropertiesFormRegistry::Find(object, {kLinkPropsForm, kDatasourcePropsForm});
}

void TacSQL2003SyntaxProvider::Assign(const TacUpdatablePersistent& source) {
    AssignWithinDialect<TacSQL2003SyntaxProvider>(source);
}

void TacSQL2003SyntaxProvider::GetBuiltinFunctionNames(TacWideStrings& names) const {
    // Cleared first, so a list that is filled twice holds the names once.
    names.Clear();
    for (const char16_t* name : {u"Position",
                                 u"Char_Length",
                                 u"Character_Length",
                                 u"Octet_Length",
                                 u"Extract",
                                 u"Cardinality",
                                 u"Abs",
                                 u"Mod",
                                 u"Ln",
                                 u"Exp",
                                 u"Power",
                                 u"SqRt",
                                 u"Floor",
                                 u"Ceil",
                                 u"Ceiling",
                                 u"Width_Bucket",
                                 u"SubString",
                                 u"Upper",
                                 u"Lower",
                                 u"Convert",
                                 u"Translate",
                                 u"Trim",
                                 u"Overlay",
                                 u"Normalize",
                                 u"Current_Time",
                                 u"LocalTime",
                                 u"Current_Timestamp",
                                 u"LocalTimestamp",
                                 u"NullIf",
                                 u"Coalesce",
                                 u"Set"})
        names.Add(name);
}

} // namespace velmar
