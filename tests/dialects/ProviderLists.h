#pragma once

#include "sql/SyntaxProvider.h"
#include "sql/WideStrings.h"

#include <string>
#include <vector>

namespace velmar::test {

// The texts one of the provider's list answers gives, into a list that held a text before.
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
