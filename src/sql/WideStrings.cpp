/*
 * Keeps an ordered list of UTF-16 lines that can also be read as name=value pairs, with free
 * functions to split, compare and convert such text. Names are not stored apart: NamePart cuts
 * them out of the line at each lookup, so name searches are linear scans and Put can change a
 * line's name. Access by a caller's index passes CheckIndex, which throws EListError, while the
 * searches return -1 for no match. Both sorts feed one QuickSort that reorders the lines in place.
 */
#include "sql/WideStrings.h"

#include "rtl/Exception.h"
#include "rtl/Format.h"
#include "rtl/StrToNumber.h"
#include "rtl/Unicode.h"

namespace velmar {

namespace {

void CheckIndex(int index, int count) {
    if (index < 0 || index >= count) {
        throw EListError(Format("List index out of bounds (%d)", {index}));
    }
}

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

} // namespace

int TacWideStrings::Add(std::u16string text) {
    items_.push_back(std::move(text));
    return GetCount() - 1;
}

void TacWideStrings::Delete(int index) {
    CheckIndex(index, GetCount());
    items_.erase(items_.begin() + index);
}

const std::u16string& TacWideStrings::Get(int index) const {
    CheckIndex(index, GetCount());
    return items_[index];
}

void TacWideStrings::Put(int index, std::u16string text) {
    CheckIndex(index, GetCount());
    items_[index] = std::move(text);
}

std::u16string TacWideStrings::GetName(int index) const { return NamePart(Get(index)); }

std::u16string TacWideStrings::GetValueFromIndex(int index) const {
    const std::u16string& text = Get(index);
    // The first "=" decides, so "a=b=c" has the value "b=c". A line without "=" gives the same
    // empty result as "a=".
    const auto equals = text.find(u'=');
    return equals == std::u16string::npos ? std::u16string() : text.substr(equals + 1);
}

int TacWideStrings::IndexOf(const std::u16string& text) const {
    for (int i = 0; i < GetCount(); ++i) {
        if (items_[i] == text) {
            return i;
        }
    }
    return -1;
}

int TacWideStrings::IndexOfName(const std::u16string& name) const {
    for (int i = 0; i < GetCount(); ++i) {
        if (NamePart(items_[i]) == name) {
            return i;
        }
    }
    return -1;
}

// The name must hold no "=", since the line would then be read back under a shorter name. An empty
// value leaves "name=" in the list and does not remove the line.
void TacWideStrings::SetValue(const std::u16string& name, const std::u16string& value) {
    const int index = IndexOfName(name);
    if (index < 0) {
        Add(name + u"=" + value);
    } else {
        items_[index] = name + u"=" + value;
    }
}

void TacWideStrings::SetText(const std::u16string& text) { items_ = SplitLines(text); }

void TacWideStrings::Sort(const CompareFunction& compare) {
    // The comparison takes positions, not texts, so it reads whatever QuickSort has swapped into
    // them by then.
    QuickSort(0, GetCount() - 1, [&](int a, int b) { return compare(items_[a], items_[b]); });
}

void TacWideStrings::SortByName(const CompareFunction& compare) {
    QuickSort(0, GetCount() - 1, [&](int a, int b) { return compare(NamePart(items_[a]), NamePart(items_[b])); });
}

// The middle element is the pivot; the two ends move inward until the compare stops them and out-of-place
// pairs are exchanged; the left part is sorted by recursion and the loop goes on with the right part.
void TacWideStrings::QuickSort(int left, int right, const std::function<int(int, int)>& compare) {
    // Also ends the sort of an empty list, for which right is -1.
    if (left >= right) {
        return;
    }
    int i = 0;
    do {
        i = left;
        int j = right;
        int pivot = (left + right) / 2;
        do {
            // Neither scan tests the bounds. The pivot, which must compare as 0 with itself, or an
            // element already exchanged stops it, so compare has to be a consistent order.
            while (compare(i, pivot) < 0) {
                ++i;
            }
            while (compare(j, pivot) > 0) {
                --j;
            }
            // Texts equal to the pivot stop both scans and are exchanged too, so equal items can
            // change places.
            if (i <= j) {
                if (i != j) {
                    std::swap(items_[i], items_[j]);
                }
                // The pivot is an index and has to follow its text when a swap moves it. In A, C,
                // B the pivot C at 1 is exchanged with B at 2, and pivot becomes 2.
                if (pivot == i) {
                    pivot = j;
                } else if (pivot == j) {
                    pivot = i;
                }
                ++i;
                --j;
            }
        } while (i <= j);
        if (left < j) {
            QuickSort(left, j, compare);
        }
        left = i;
    } while (i < right);
}

std::u16string NamePart(const std::u16string& text) {
    const auto equals = text.find(u'=');
    return equals == std::u16string::npos ? text : text.substr(0, equals);
}

int LineBreakLength(const std::u16string& text, std::size_t pos) {
    if (pos >= text.size()) {
        return 0;
    }
    switch (text[pos]) {
    case u'\r': return pos + 1 < text.size() && text[pos + 1] == u'\n' ? 2 : 1;
    case u'\n':
    case u'\f':
    case u'\u0085':
    case u'\u2028':
    case u'\u2029': return 1;
    default: return 0;
    }
}

std::vector<std::u16string> SplitLines(const std::u16string& text) {
    std::vector<std::u16string> lines;
    std::size_t lineStart = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const int breakLength = LineBreakLength(text, pos);
        if (breakLength > 0) {
            // A break right after another one adds nothing: "a", CR LF, CR LF, "b" gives the two
            // lines "a" and "b".
            if (pos > lineStart) {
                lines.push_back(text.substr(lineStart, pos - lineStart));
            }
            pos += breakLength;
            lineStart = pos;
        } else {
            // A surrogate pair is stepped over as one character; a lone surrogate counts as one
            // unit.
            pos += IsHighSurrogate(text[pos]) && pos + 1 < text.size() && IsLowSurrogate(text[pos + 1]) ? 2 : 1;
        }
    }
    if (pos > lineStart) {
        lines.push_back(text.substr(lineStart));
    }
    return lines;
}

bool WideStartsWith(const std::u16string& text, const std::u16string& prefix) {
    // compare clamps the length to the text, so a text shorter than the prefix is simply unequal,
    // and an empty prefix matches any text.
    return text.compare(0, prefix.size(), prefix) == 0;
}

bool TryWideToInt(const std::u16string& text, int& value) {
    std::int32_t result = 0;
    // On failure value keeps what the caller put in, which CompareAsIntegers relies on for its
    // default of 0.
    if (!TryStrToInt(Utf16ToUtf8(text), result)) {
        return false;
    }
    value = result;
    return true;
}

// A text that is not an integer counts as 0, so "x" equals "0" and sorts after "-1".
int CompareAsIntegers(const std::u16string& a, const std::u16string& b) {
    int left = 0;
    int right = 0;
    TryWideToInt(a, left);
    TryWideToInt(b, right);
    // Comparing instead of subtracting avoids overflow, as with -2147483648 and 1.
    return left < right ? -1 : (left > right ? 1 : 0);
}

} // namespace velmar
