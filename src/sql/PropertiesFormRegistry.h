#pragma once

#include "sql/SyntaxProvider.h"

#include <initializer_list>
#include <string>
#include <string_view>

namespace velmar {

// Whether a properties form edits the query-model object.
using TacPropertiesFormEdits = bool (*)(TacQueryBuilderControlOwner& object);

// The properties dialogs of the query model's objects, by the name of their form class. The dialects' syntax
// providers name the forms they offer; the layers that draw register each form at start-up with the test of
// the objects it edits and the function that makes it, so that a dialect answers with a dialog it cannot
// include. A name nobody registered answers none: without the windows the model goes without the dialog.
class TacPropertiesFormRegistry {
public:
    // Replaces an earlier registration under the same name.
    static void Register(std::u16string_view formClassName, TacPropertiesFormEdits edits,
                         TacQBPropertiesFormClass make);
    static void Unregister(std::u16string_view formClassName);
    // The first registered form of the names that edits the object; null for none.
    static TacQBPropertiesFormClass Find(TacQueryBuilderControlOwner& object,
                                         std::initializer_list<std::u16string_view> formClassNames);
};

// The forms of the query builder's own objects, which every dialect offers.
inline constexpr std::u16string_view kLinkPropsForm = u"TacLinkPropsForm";
inline constexpr std::u16string_view kDatasourcePropsForm = u"TacDatasourcePropsForm";

} // namespace velmar
