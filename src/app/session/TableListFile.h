#pragma once

#include <string>
#include <string_view>

namespace velmar {

class TDataSet;

// velmardatabase.xml, the copy of the table list written when the list is emptied. Table names may
// hold what XML 1.0 has no room for, not even as a character reference: the control characters other
// than tab, line feed and carriage return, U+FFFE and U+FFFF, and bytes that are not UTF-8. Each byte
// of such a character or sequence is written as \xNN (two upper-case hexadecimal digits) and a
// backslash as \\, so that every XML reader takes the file, the names stay readable and each reads
// back to the one name it was.
std::string TableListText(std::string_view text);

// Writes a list of text fields as an XML data packet, every text as TableListText makes it; the list
// keeps its rows and its current row. EFCreateError when the file cannot be written.
void SaveTableList(TDataSet& list, const std::string& fileName);

} // namespace velmar
