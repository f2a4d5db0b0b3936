/*
 * Builds the display orders from small three-way comparers. A combined comparer runs its keys in
 * turn and returns the first result that is not 0, so a later key matters only among objects equal
 * in all earlier ones. The three object orders share the same prefix, kind and display name steps
 * and differ only in which they use and in what sequence.
 */
#include "sql/metadata/MetadataComparers.h"

#include "rtl/Unicode.h"
#include "sql/SQLContext.h"
#include "sql/metadata/MetadataObject.h"
#include "sql/tree/QualifiedName.h"

#include <climits>

namespace velmar {

int CompareIdentifierTexts(const std::u16string& a, const std::u16string& b) { return WideCompareText(a, b); }

int CompareQualifiedNameTexts(const TSQLQualifiedName& a, const TSQLQualifiedName& b) {
    const TSQLQualifiedName* linkA = a.DatabaseLink.Get();
    const TSQLQualifiedName* linkB = b.DatabaseLink.Get();
    // Past this line either both names have a link or neither has, so testing linkA alone is
    // enough below.
    if ((linkA == nullptr) != (linkB == nullptr)) return linkA == nullptr ? -1 : 1;
    if (linkA != nullptr)
        if (const int links = CompareQualifiedNameTexts(*linkA, *linkB)) return links;
    // Equal counts are what let the loop below use one index for both names.
    if (a.GetCount() != b.GetCount()) return a.GetCount() < b.GetCount() ? -1 : 1;
    // Index 0 is the rightmost part, so counting down starts at the left: hr.z sorts before
    // sales.b because hr is compared with sales first.
    for (int i = a.GetCount() - 1; i >= 0; --i)
        if (const int parts = CompareIdentifierTexts(a.GetToken(i)->Text(), b.GetToken(i)->Text())) return parts;
    return 0;
}

int ObjectKindOrder(const TacMetadataObject& object) {
    if (IsMetadataObjectOf<TacMetadataTable>(object)) return 0;
    if (IsMetadataObjectOf<TacMetadataView>(object)) return 1;
    if (IsMetadataObjectOf<TacMetadataProcedure>(object)) return 2;
    if (IsMetadataObjectOf<TacMetadataSynonym>(object)) return 3;
    return INT_MAX;
}

int CompareObjectKinds(const TacMetadataObject& a, const TacMetadataObject& b) {
    const int orderA = ObjectKindOrder(a);
    const int orderB = ObjectKindOrder(b);
    return orderA < orderB ? -1 : orderA > orderB ? 1 : 0;
}

namespace {

std::u16string DisplayName(const TacMetadataObject& object) {
    // The order depends on a printer setting of the object's context, so a list sorted before that
    // setting changes may no longer be in order. An empty alternative name falls back to the real
    // one.
    if (object.Context().UnquotedPrinter2().UseAltNames() && !object.AltName().empty()) return object.AltName();
    return object.GetNameText();
}

int ComparePrefixes(const TacMetadataObject& a, const TacMetadataObject& b) {
    if (const int links = CompareQualifiedNameTexts(a.DBLink(), b.DBLink())) return links;
    if (const int databases = CompareQualifiedNameTexts(a.Database(), b.Database())) return databases;
    return CompareIdentifierTexts(a.Schema().Text(), b.Schema().Text());
}

int CompareDisplayNames(const TacMetadataObject& a, const TacMetadataObject& b) {
    return WideCompareText(DisplayName(a), DisplayName(b));
}

} // namespace

int CompareObjectsByName(const TacMetadataObject& a, const TacMetadataObject& b) {
    if (const int prefixes = ComparePrefixes(a, b)) return prefixes;
    return CompareDisplayNames(a, b);
}

int CompareObjectsByTypeName(const TacMetadataObject& a, const TacMetadataObject& b) {
    // Kind outranks the whole name: a table Z comes before a view A, even across schemas.
    if (const int kinds = CompareObjectKinds(a, b)) return kinds;
    return CompareObjectsByName(a, b);
}

int CompareObjectsBySchemaTypeName(const TacMetadataObject& a, const TacMetadataObject& b) {
    if (const int prefixes = ComparePrefixes(a, b)) return prefixes;
    // Kind counts only within one link, database and schema, so the objects of a schema stay
    // together.
    if (const int kinds = CompareObjectKinds(a, b)) return kinds;
    return CompareDisplayNames(a, b);
}

} // namespace velmar
