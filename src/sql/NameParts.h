#pragma once

#include <string>
#include <vector>

namespace velmar {

// One part of a dotted name as the name rules read it: an identifier (a quoted one is case-sensitive) or
// another kind of token, such as a built-in function name.
struct TacNamePart {
    std::u16string Text;
    bool Identifier = true;
    bool CaseSensitive = false;
    bool operator==(const TacNamePart&) const = default;
};

// A dotted name as the name rules read it: its parts as written, leftmost first (the last one names the
// object), and the part listing of the database link it goes through, if any.
struct TacQualifiedNameParts {
    std::vector<TacNamePart> Parts;
    std::vector<TacNamePart> DatabaseLink;

    // The database link's parts, then the name's own.
    std::vector<TacNamePart> Listing() const {
        std::vector<TacNamePart> listing = DatabaseLink;
        listing.insert(listing.end(), Parts.begin(), Parts.end());
        return listing;
    }
    bool operator==(const TacQualifiedNameParts&) const = default;
};

} // namespace velmar
