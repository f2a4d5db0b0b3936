/*
 * Copies and publishes the dialog's four size limits, each published minimum having the
 * constructor's value as its default.
 */
#include "querybuilder/AddObjectSizeConstraints.h"

namespace velmar {

// The defaults are not copied: a target built with 430 by 430 keeps those, whatever minimums it
// takes over.
void TacAddObjectSizeConstraints::Assign(const TacUpdatablePersistent& source) {
    AssignOptions(*this, source, [this](const TacAddObjectSizeConstraints& from) {
        SetMinWidth(from.MinWidth());
        SetMinHeight(from.MinHeight());
        SetMaxWidth(from.MaxWidth());
        SetMaxHeight(from.MaxHeight());
    });
}

std::vector<TacPublishedProperty> TacAddObjectSizeConstraints::PublishedProperties() {
    return {IntProperty("MaxHeight", maxHeight_, 0), IntProperty("MaxWidth", maxWidth_, 0),
            IntProperty("MinHeight", minHeight_, defaultMinHeight_),
            IntProperty("MinWidth", minWidth_, defaultMinWidth_)};
}

} // namespace velmar
