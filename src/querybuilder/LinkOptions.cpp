#include "querybuilder/LinkOptions.h"

namespace velmar {

void TacLinkOptions::Assign(const TacUpdatablePersistent& source) {
    AssignOptions(*this, source, [this](const TacLinkOptions& from) {
        SetLinkManipulations(from.LinkManipulations());
        SetCreateLinksFromRelations(from.CreateLinksFromRelations());
        SetCreateLinksByIdenticalFieldNames(from.CreateLinksByIdenticalFieldNames());
        SetLinkCompatibleTypesOnly(from.LinkCompatibleTypesOnly());
        SetCreateWhereJoinsByDefault(from.CreateWhereJoinsByDefault());
    });
}

} // namespace velmar
