#pragma once

#include <string>

namespace velmar {

class TacMetadataObject;
class TSQLQualifiedName;

// How the query builder sorts objects for display. Each comparer gives negative, 0 or positive and is a
// strict weak order, so that it may drive std::sort.

// Without regard to case.
int CompareIdentifierTexts(const std::u16string& a, const std::u16string& b);
// The database links first (none before one), then the part counts (fewer first), then the parts from the
// leftmost.
int CompareQualifiedNameTexts(const TSQLQualifiedName& a, const TSQLQualifiedName& b);
// Tables 0, views 1, procedures 2, synonyms 3, any other kind last.
int ObjectKindOrder(const TacMetadataObject& object);
// By kind rank alone: two kinds of the same rank are equal.
int CompareObjectKinds(const TacMetadataObject& a, const TacMetadataObject& b);
// Database link, database, schema, display name.
int CompareObjectsByName(const TacMetadataObject& a, const TacMetadataObject& b);
// Kind, then as CompareObjectsByName.
int CompareObjectsByTypeName(const TacMetadataObject& a, const TacMetadataObject& b);
// Database link, database, schema, kind, display name.
int CompareObjectsBySchemaTypeName(const TacMetadataObject& a, const TacMetadataObject& b);

} // namespace velmar
