#pragma once

#include "sql/SyntaxProvider.h"
#include "sql/WideStrings.h"

#include <string>
#include <vector>

namespace velmar::test {

// What one of the provider's list operations gives, on a list that held something before.
inline std::vector<std::u16string> Listed(void (TacBaseSyntaxProvider::*list)(TacWideStrings&) const,
                                          const TacBaseSyntaxProvider& provider) {
    TacWideStrings texts;
    texts.Add(u"left over");
    (provider.*list)(texts);
    std::vector<std::u16string> names;
    for (int i = 0; i < texts.GetCount(); ++i) names.push_back(texts.Get(i));
    return names;
}

} // namespace velmar::test
