/*
 * Parses ini text from a byte stream into ordered sections of lines and edits those lines by name.
 * LoadFromStream decodes the bytes to UTF-16 and passes them to SetText, which routes each trimmed
 * line into the section opened last. Loading adds to what is held, so replacing the content needs
 * Clear first. SetText and WriteValue create missing sections through GetOrAddSection, while reads
 * and DeleteKey leave the list of sections as it is.
 */
#include "sql/WideStringMemIniFile.h"

#include "rtl/Unicode.h"

namespace velmar {

namespace {

// Tabs, NUL and other controls up to U+0020 count as blank, but a no-break space (U+00A0) does not
// and survives trimming.
bool IsBlankOrControl(char16_t c) { return c <= u' '; }

std::u16string TrimWide(const std::u16string& text) {
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && IsBlankOrControl(text[first])) {
        ++first;
    }
    while (last > first && IsBlankOrControl(text[last - 1])) {
        --last;
    }
    return text.substr(first, last - first);
}

std::u16string Utf16LittleEndianToWide(std::string_view bytes) {
    // The division drops an odd last byte: 5 bytes give 2 code units.
    std::u16string text(bytes.size() / 2, u'\0');
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The casts keep bytes from 0x80 upward from being sign-extended into the other half; the
        // bytes 3D D8 give 0xD83D.
        text[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                        (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
    }
    return text;
}

} // namespace

bool HasUtf8Bom(std::string_view bytes) { return bytes.starts_with("\xEF\xBB\xBF"); }
bool HasUtf16Bom(std::string_view bytes) { return bytes.starts_with("\xFF\xFE"); }

// For key "SQL" the names "SQL" and "SQL.1" match and "SQLText" does not. The character after the
// key is read only when the name is longer than the key.
bool IsEntryOfKey(const std::u16string& name, const std::u16string& key) {
    return WideStartsWith(name, key) && (name.size() == key.size() || name[key.size()] == u'.');
}

void TacWideStringMemIniFile::LoadFromStream(std::istream& stream) {
    std::string bytes;
    char buffer[4096];
    // A short last block puts the stream in a failed state but still has a gcount, so it gets its
    // own pass: 5000 bytes arrive as 4096 and 904.
    while (stream.read(buffer, sizeof buffer) || stream.gcount() > 0) {
        bytes.append(buffer, static_cast<std::size_t>(stream.gcount()));
    }
    const std::string_view view(bytes);
    if (HasUtf16Bom(view)) {
        SetText(Utf16LittleEndianToWide(view.substr(2)));
    } else {
        // The mark has to be cut off in both branches, or it would stand in front of the first
        // line and hide a "[name]" there.
        SetText(Utf8ToUtf16(HasUtf8Bom(view) ? view.substr(3) : view));
    }
}

void TacWideStringMemIniFile::SetText(const std::u16string& text) {
    TacWideStrings* current = nullptr;
    for (const std::u16string& rawLine : SplitLines(text)) {
        const std::u16string line = TrimWide(rawLine);
        if (line.empty() || line.front() == u';') {
            continue;
        }
        if (line.size() >= 2 && line.front() == u'[' && line.back() == u']') {
            // "[ Main ]" and "[Main]" open the same section, and "[]" opens the one with the empty
            // name.
            current = &GetOrAddSection(TrimWide(line.substr(1, line.size() - 2)));
        } else if (current != nullptr) {
            // Add keeps a repeated name as a further line; a later WriteValue replaces just the
            // first of them.
            current->Add(line);
        }
    }
}

TacWideStrings* TacWideStringMemIniFile::FindSection(const std::u16string& name) {
    for (Section& section : sections_) {
        if (section.Name == name) {
            return &section.Lines;
        }
    }
    return nullptr;
}

const TacWideStrings* TacWideStringMemIniFile::FindSection(const std::u16string& name) const {
    return const_cast<TacWideStringMemIniFile*>(this)->FindSection(name);
}

TacWideStrings& TacWideStringMemIniFile::GetOrAddSection(const std::u16string& name) {
    if (TacWideStrings* found = FindSection(name)) {
        return *found;
    }
    // A deque's push_back leaves references to its elements valid, so section pointers handed out
    // earlier survive a new section. Clear ends them.
    sections_.push_back({name, {}});
    return sections_.back().Lines;
}

TacWideStrings TacWideStringMemIniFile::ReadSectionLines(const std::u16string& section) const {
    const TacWideStrings* found = FindSection(section);
    return found == nullptr ? TacWideStrings() : *found;
}

void TacWideStringMemIniFile::WriteValue(const std::u16string& section, const std::u16string& name,
                                         const std::u16string& value) {
    GetOrAddSection(section).SetValue(name, value);
}

void TacWideStringMemIniFile::DeleteKey(const std::u16string& section, const std::u16string& key) {
    TacWideStrings* lines = FindSection(section);
    if (lines == nullptr) {
        return;
    }
    // Backwards, because Delete moves the later lines down by one and a forward walk would skip
    // the line after each removed one.
    for (int i = lines->GetCount() - 1; i >= 0; --i) {
        if (IsEntryOfKey(lines->GetName(i), key)) {
            lines->Delete(i);
        }
    }
}

std::vector<std::u16string> TacWideStringMemIniFile::SectionNames() const {
    std::vector<std::u16string> names;
    for (const Section& section : sections_) {
        names.push_back(section.Name);
    }
    return names;
}

} // namespace velmar
