#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velmar {

// What Add does on a sorted list with a string that is already in it.
enum TDuplicates { dupIgnore, dupAccept, dupError };

// An ordered list of UTF-8 strings, optionally kept sorted, with "name=value" access and line and
// comma-separated text forms. Comparisons ignore case unless CaseSensitive is set (Unicode case folding;
// order by code point). Bad indexes raise EListError "List index out of bounds (%d)".
class TStringList {
public:
    int Count() const { return static_cast<int>(strings_.size()); }
    const std::string& Strings(int index) const;
    // Raises EListError "Operation not allowed on sorted list" on a sorted list.
    void SetStrings(int index, std::string text);

    // On a sorted list the string goes to its place (and Duplicates applies); otherwise at the end.
    // Returns its index.
    int Add(std::string text);
    // Raises EListError "Operation not allowed on sorted list" on a sorted list.
    void Insert(int index, std::string text);
    void Delete(int index);
    void Clear() { strings_.clear(); }
    int IndexOf(std::string_view text) const;

    // Every string followed by CR LF. Setting it replaces the list with the lines of the text, split at
    // CR LF, LF or CR; a line break at the very end makes no empty last line. When a line is refused
    // (dupError) the list stays as it was.
    std::string Text() const;
    void SetText(std::string_view text);

    // The strings joined by commas; a string holding a blank, a control character, a quote or a comma
    // is quoted with doubled inner quotes. Setting it splits at commas and at blanks outside quotes.
    std::string CommaText() const;
    void SetCommaText(std::string_view text);

    // "name=value" lines: the text before the first "=" of a line, and the text after it ("" for a line
    // without "=").
    std::string Names(int index) const;
    std::string ValueFromIndex(int index) const;
    int IndexOfName(std::string_view name) const;
    std::string Values(std::string_view name) const;
    // Replaces the value of the first line with this name, or adds a line; an empty value deletes it.
    void SetValues(std::string_view name, std::string_view value);

    bool Sorted() const { return sorted_; }
    void SetSorted(bool sorted);
    TDuplicates Duplicates() const { return duplicates_; }
    void SetDuplicates(TDuplicates duplicates) { duplicates_ = duplicates; }
    bool CaseSensitive() const { return caseSensitive_; }
    void SetCaseSensitive(bool caseSensitive);

    // Text files: UTF-8, or the ANSI code page when the file is not UTF-8. Loading raises EFOpenError
    // "Cannot open file \"%s\". <system error text>" and leaves the list as it was; saving writes the
    // lines with CR LF and raises EFCreateError "Cannot create file \"%s\". <system error text>".
    void LoadFromFile(const std::string& fileName);
    void SaveToFile(const std::string& fileName) const;

private:
    int Compare(std::string_view a, std::string_view b) const;
    // Index of the first string not before text in a sorted list, and whether it equals text.
    bool Find(std::string_view text, int& index) const;
    void Sort();
    // An empty list with the same settings, which a text is split into before it replaces the strings.
    TStringList EmptyCopy() const;
    void CheckIndex(int index, int limit) const;
    void CheckNotSorted() const;

    std::vector<std::string> strings_;
    bool sorted_ = false;
    TDuplicates duplicates_ = dupIgnore;
    bool caseSensitive_ = false;
};

} // namespace velmar
