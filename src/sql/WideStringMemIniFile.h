#pragma once

#include "sql/WideStrings.h"

#include <deque>
#include <istream>
#include <string>
#include <string_view>

namespace velmar {

// An ini text held in memory as wide text: sections in first-seen order, each with its lines as written.
// Section names compare exactly (case-sensitive).
class TacWideStringMemIniFile {
public:
    // Reads the rest of the stream: UTF-16 little-endian after the bytes FF FE, else UTF-8 (after the
    // bytes EF BB BF when present), and adds it with SetText.
    void LoadFromStream(std::istream& stream);
    // Adds the sections and lines of an ini text to what is held: lines are trimmed, empty lines and lines
    // starting with ";" skipped, "[name]" starts or continues a section, other lines are kept unchanged in
    // the current section, and lines before the first section are dropped.
    void SetText(const std::u16string& text);
    TacWideStrings* FindSection(const std::u16string& name);
    const TacWideStrings* FindSection(const std::u16string& name) const;
    TacWideStrings& GetOrAddSection(const std::u16string& name);
    // A copy of the section's lines; none for a missing section.
    TacWideStrings ReadSectionLines(const std::u16string& section) const;
    // Sets name=value in the section, creating the section when it is missing.
    void WriteValue(const std::u16string& section, const std::u16string& name, const std::u16string& value);
    // Removes the entry key and its numbered parts key.N and key.ItemN from the section.
    void DeleteKey(const std::u16string& section, const std::u16string& key);
    void Clear() { sections_.clear(); }
    std::vector<std::u16string> SectionNames() const;

private:
    struct Section {
        std::u16string Name;
        TacWideStrings Lines;
    };
    std::deque<Section> sections_;
};

bool HasUtf8Bom(std::string_view bytes);
bool HasUtf16Bom(std::string_view bytes);
// The entry name is key itself or key followed by "." and a suffix (the numbered lines and list items).
bool IsEntryOfKey(const std::u16string& name, const std::u16string& key);

} // namespace velmar
