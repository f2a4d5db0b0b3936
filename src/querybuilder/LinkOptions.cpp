/*
 * Copies the link options through their setters and publishes each one by name with its default.
 */
#include "querybuilder/LinkOptions.h"

#include <array>

namespace velmar {
namespace {

// Stands in the order of TacLinkManipulations: lmDeny has the value 1 and its name is at index 1.
// A new enumerator needs its name at the matching place.
constexpr std::array<const char*, 3> LinkManipulationsNames{"lmAllow", "lmDeny", "lmAllowRelationsOnly"};

} // namespace

void TacLinkOptions::Assign(const TacUpdatablePersistent& source) {
    AssignOptions(*this, source, [this](const TacLinkOptions& from) {
        SetLinkManipulations(from.LinkManipulations());
        SetCreateLinksFromRelations(from.CreateLinksFromRelations());
        SetCreateLinksByIdenticalFieldNames(from.CreateLinksByIdenticalFieldNames());
        SetLinkCompatibleTypesOnly(from.LinkCompatibleTypesOnly());
        SetCreateWhereJoinsByDefault(from.CreateWhereJoinsByDefault());
    });
}

std::vector<TacPublishedProperty> TacLinkOptions::PublishedProperties() {
    // The defaults repeat the initial values of the members in the class. Change both together, or
    // a fresh object would no longer match its published defaults.
    return {
        EnumProperty("LinkManipulations", linkManipulations_, TacLinkManipulations::lmAllow, LinkManipulationsNames),
        BoolProperty("CreateLinksFromRelations", createLinksFromRelations_, true),
        BoolProperty("CreateLinksByIdenticalFieldNames", createLinksByIdenticalFieldNames_, false),
        BoolProperty("LinkCompatibleTypesOnly", linkCompatibleTypesOnly_, false),
        BoolProperty("CreateWhereJoinsByDefault", createWhereJoinsByDefault_, false)};
}

} // namespace velmar
