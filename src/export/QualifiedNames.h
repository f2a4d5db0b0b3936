#pragma once

#include <string>
#include <vector>

namespace velmar {

// Table and column names as the statements sent to a database write them. A
// qualified name (schema.table, catalog.schema.table) is a name of several
// parts; each part is quoted on its own, so that the server still reads the
// dots between them. A part the user already quoted ("...", [...], `...`) is
// left as written.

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
// A name as one identifier between double quotes, inner double quotes doubled,
// whatever it holds.
std::string QuoteIdentifier(const std::string& name);
// A part already quoted as written, any other part as QuoteIdentifier writes
// it.
std::string QuoteNamePart(const std::string& part);
// Every part of a qualified name quoted, joined by dots.
std::string QuoteQualifiedName(const std::string& name);

} // namespace velmar
