#pragma once

#include <string>
#include <vector>

namespace velmar {

// The parts of table names as statements write them. A qualified name
// (schema.table, catalog.schema.table) is a name of several parts; a part may
// be quoted ("...", [...], `...`). Quoting them is SQLNames.h's.

// The parts of a qualified name, each as written: dots inside a quoted part do
// not split it.
std::vector<std::string> SplitQualifiedName(const std::string& name);
// The qualified name a text starts with, as written: plain parts end at a
// blank, a bracket, a comma or a semicolon, quoted parts at their closing
// quote.
std::string LeadingQualifiedName(const std::string& text);
// Whether a part is written between double quotes, brackets or back quotes.
bool IsQuotedNamePart(const std::string& part);
// The name a part stands for: a quoted part without its quotes and with doubled
// closing quotes made single.
std::string UnquotedNamePart(const std::string& part);

} // namespace velmar
