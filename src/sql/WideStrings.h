#pragma once

#include <functional>
#include <string>
#include <vector>

namespace velmar {

// An ordered list of wide texts. A text of the form name=value has a name part (the text before the first
// "=", or the whole text) and a value part (the text after the first "=", or empty); names compare exactly.
class TacWideStrings {
public:
    // <0, 0 or >0, as a sort compares two texts (Sort) or two name parts (SortByName).
    using CompareFunction = std::function<int(const std::u16string&, const std::u16string&)>;

    int Add(std::u16string text);
    void Clear() { items_.clear(); }
    void Delete(int index);
    int GetCount() const { return static_cast<int>(items_.size()); }
    const std::u16string& Get(int index) const;
    void Put(int index, std::u16string text);
    std::u16string GetName(int index) const;
    std::u16string GetValueFromIndex(int index) const;
    int IndexOf(const std::u16string& text) const;
    int IndexOfName(const std::u16string& name) const;
    // Replaces the first line named name by name=value, or appends name=value.
    void SetValue(const std::u16string& name, const std::u16string& value);
    // Replaces the content by the lines of text (SplitLines: no empty lines).
    void SetText(const std::u16string& text);
    // Quicksorts as the class library's string lists do: the order of equal items follows that algorithm.
    void Sort(const CompareFunction& compare);
    void SortByName(const CompareFunction& compare);

private:
    void QuickSort(int left, int right, const std::function<int(int, int)>& compare);

    std::vector<std::u16string> items_;
};

// The name part of a name=value text.
std::u16string NamePart(const std::u16string& text);
// The length of the line break at pos: 2 for CR LF; 1 for LF, CR, form feed, U+0085, U+2028, U+2029; else 0.
int LineBreakLength(const std::u16string& text, std::size_t pos);
// The non-empty lines of text, split at every kind of line break LineBreakLength knows; the characters after
// the last break form the last line.
std::vector<std::u16string> SplitLines(const std::u16string& text);
bool WideStartsWith(const std::u16string& text, const std::u16string& prefix);
// Compares two texts that hold integers by their values.
int CompareAsIntegers(const std::u16string& a, const std::u16string& b);
// Reads an integer the way the class library's StrToInt does; false when text is not one.
bool TryWideToInt(const std::u16string& text, int& value);

} // namespace velmar
