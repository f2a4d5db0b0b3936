#pragma once

#include "rtl/Exception.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velmar {

class TStringList;

// A section, key or value that cannot be written into an ini file without changing its structure.
VELMAR_EXCEPTION_CLASS(EIniFileException, Exception);

// An ini file: "[section]" lines, each followed by "key=value" lines; lines starting with ";" are
// comments. Section and key names compare ignoring case; names and values are trimmed when read, and a
// value enclosed in matching double or single quotes loses them. Only the first section of a name is
// read. The file is read once when the object is made (a missing or unreadable file reads as empty);
// every write is saved at once, keeping the other lines, comments and order of the file and its kind of
// line break (CR LF for a new file). Text is UTF-8 (a file that is not is read in the ANSI code page).
class TIniFile {
public:
    explicit TIniFile(std::string fileName);

    const std::string& FileName() const { return fileName_; }

    std::string ReadString(std::string_view section, std::string_view ident, std::string_view fallback) const;
    // Decimal, or hexadecimal after "$" or "0x"; anything else gives the fallback.
    std::int32_t ReadInteger(std::string_view section, std::string_view ident, std::int32_t fallback) const;
    // An integer other than 0 is true.
    bool ReadBool(std::string_view section, std::string_view ident, bool fallback) const;

    // These clear the list first: the section names, the keys of a section, its "key=value" lines.
    void ReadSections(TStringList& strings) const;
    void ReadSection(std::string_view section, TStringList& strings) const;
    void ReadSectionValues(std::string_view section, TStringList& strings) const;
    // True when the section has at least one key.
    bool SectionExists(std::string_view section) const;
    bool ValueExists(std::string_view section, std::string_view ident) const;

    // A failed save raises EFCreateError and leaves the object as it was. A section name holding "]",
    // a key holding "=", names that are empty or start a comment, and line breaks in any of them raise
    // EIniFileException.
    void WriteString(std::string_view section, std::string_view ident, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view ident, std::int32_t value);
    void WriteBool(std::string_view section, std::string_view ident, bool value);
    // Removes every section of the name with all its lines.
    void EraseSection(std::string_view section);
    void DeleteKey(std::string_view section, std::string_view ident);
    // Saves the content to the file.
    void UpdateFile();

private:
    struct Range {
        std::size_t Begin; // the section line
        std::size_t End; // the next section line, or the end
    };
    bool FindSection(std::string_view section, Range& range) const;
    // The keys and values of the first section of the name, in file order.
    std::vector<std::pair<std::string, std::string>> SectionEntries(std::string_view section) const;
    // Index of the first line of the key in the range, or npos.
    std::size_t FindKey(const Range& range, std::string_view ident) const;
    void Save(std::vector<std::string> lines);

    std::string fileName_;
    std::vector<std::string> lines_;
    std::string lineBreak_ = "\r\n";
    // The file began with a UTF-8 byte-order mark, so a save writes it back: without it, a mark that
    // followed it would be read as the file's own and change the first line.
    bool byteOrderMark_ = false;
};

} // namespace velmar
