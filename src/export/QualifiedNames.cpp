/*
 * Scans table names one character at a time; the only state is the closing quote being waited for,
 * 0 outside quotes. LeadingQualifiedName cuts a name off the front of a text, SplitQualifiedName
 * divides it at unquoted dots, and UnquotedNamePart yields a part's bare name. The first two keep
 * quotes as written, so IsQuotedNamePart still works on their results.
 */
#include "export/QualifiedNames.h"

#include <string_view>

namespace velmar {

namespace {

// The closing quote of a part that opens with c, or 0 when c opens no quoted
// part.
char ClosingQuote(char c) {
    switch (c) {
    case '"': return '"';
    case '[': return ']';
    case '`': return '`';
    default: return 0;
    }
}

} // namespace

std::string LeadingQualifiedName(const std::string& text) {
    std::string name;
    char closing = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (closing) {
            if (c == closing) {
                // Both quotes of a doubled pair are kept: this branch adds the first, the addition
                // at the loop's end the second.
                if (i + 1 < text.size() && text[i + 1] == closing)
                    name += text[i++];
                else
                    closing = 0;
            }
        } else if ((name.empty() || name.back() == '.') && ClosingQuote(c)) {
            closing = ClosingQuote(c);
        } else if (static_cast<unsigned char>(c) <= ' ' || std::string_view("(),;").find(c) != std::string_view::npos) {
            break;
        }
        name += c;
    }
    return name;
}

std::vector<std::string> SplitQualifiedName(const std::string& name) {
    // Starting with one part means an empty name gives one empty part.
    std::vector<std::string> parts(1);
    char closing = 0;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        std::string& part = parts.back();
        if (closing) {
            part += c;
            // A doubled closing quote is one character of the name, not its end.
            if (c == closing) {
                if (i + 1 < name.size() && name[i + 1] == closing)
                    part += name[++i];
                else
                    closing = 0;
            }
        } else if (c == '.') {
            parts.emplace_back();
        } else {
            if (part.empty()) closing = ClosingQuote(c);
            part += c;
        }
    }
    return parts;
}

bool IsQuotedNamePart(const std::string& part) {
    // The size check keeps a lone quote from counting as both ends.
    const char closing = part.size() >= 2 ? ClosingQuote(part.front()) : 0;
    return closing && part.back() == closing;
}

std::string UnquotedNamePart(const std::string& part) {
    if (!IsQuotedNamePart(part)) return part;
    const char closing = part.back();
    std::string name;
    for (std::size_t i = 1; i + 1 < part.size(); ++i) {
        name += part[i];
        // [a]]b] gives a]b: the second of two closing quotes is stepped over.
        if (part[i] == closing && part[i + 1] == closing) ++i;
    }
    return name;
}

} // namespace velmar
