/*
 * Searches builder source text one line at a time with a single regular expression and records
 * each match under its line number, counted from 1.
 */
#include "layering/BuilderReads.h"

#include <regex>

namespace velmar::test {

std::vector<NumericRead> FindNumericReads(std::string_view text) {
    // The call patterns end at the first digit, so view.Sub(12) is reported as .Sub(1, while a
    // case label is matched up to its colon.
    static const std::regex read(R"(\.(Construct|Taken|Sub|Branch|Rounds|Round|Token|Text|IsToken)\(\s*\d)"
                                 R"(|\bcase\s+\d+\s*:|Decision\(\)\s*(==|!=|<=|>=|<|>)\s*\d)"
                                 R"(|TokenWithText<[^>]*>\([^,()]*,\s*\d)");
    std::vector<NumericRead> reads;
    int lineNumber = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // A last line without a newline ends at the end of the text.
        if (end == std::string_view::npos) end = text.size();
        std::string line(text.substr(start, end - start));
        start = end + 1;
        ++lineNumber;
        if (const std::size_t comment = line.find("//"); comment != std::string::npos) line.resize(comment);
        for (auto match = std::sregex_iterator(line.begin(), line.end(), read); match != std::sregex_iterator();
             ++match)
            reads.push_back({lineNumber, match->str()});
    }
    return reads;
}

} // namespace velmar::test
