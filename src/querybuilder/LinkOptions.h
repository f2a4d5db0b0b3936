#pragma once

#include "sql/UpdatablePersistent.h"

#include <cstdint>

namespace velmar {

enum class TacLinkManipulations : std::uint8_t { lmAllow, lmDeny, lmAllowRelationsOnly };

// How links are made; read when a link is made or edited.
class TacLinkOptions : public TacUpdatablePersistent {
public:
    TacLinkOptions() : TacUpdatablePersistent(nullptr) {}
    std::string ClassName() const override { return "TacLinkOptions"; }
    void Assign(const TacUpdatablePersistent& source) override;
    std::vector<TacPublishedProperty> PublishedProperties() override;

    // Whether the user may make and edit links by dragging fields.
    TacLinkManipulations LinkManipulations() const { return linkManipulations_; }
    void SetLinkManipulations(TacLinkManipulations value) { SetOption(linkManipulations_, value); }
    // What the views ask for when they add a table: links along the metadata's relations, links between
    // fields of equal names.
    bool CreateLinksFromRelations() const { return createLinksFromRelations_; }
    void SetCreateLinksFromRelations(bool value) { SetOption(createLinksFromRelations_, value); }
    bool CreateLinksByIdenticalFieldNames() const { return createLinksByIdenticalFieldNames_; }
    void SetCreateLinksByIdenticalFieldNames(bool value) { SetOption(createLinksByIdenticalFieldNames_, value); }
    // A field may be dropped on another only when their types are compatible.
    bool LinkCompatibleTypesOnly() const { return linkCompatibleTypesOnly_; }
    void SetLinkCompatibleTypesOnly(bool value) { SetOption(linkCompatibleTypesOnly_, value); }
    // New links go to WHERE in a query that has none yet, where the dialect writes no outer joins there. Read
    // when a link is made, so setting it notifies nobody.
    bool CreateWhereJoinsByDefault() const { return createWhereJoinsByDefault_; }
    void SetCreateWhereJoinsByDefault(bool value) { createWhereJoinsByDefault_ = value; }

private:
    TacLinkManipulations linkManipulations_ = TacLinkManipulations::lmAllow;
    bool createLinksFromRelations_ = true;
    bool createLinksByIdenticalFieldNames_ = false;
    bool linkCompatibleTypesOnly_ = false;
    bool createWhereJoinsByDefault_ = false;
};

} // namespace velmar
