#pragma once

#include "sql/SyntaxProvider.h"

#include <string>
#include <vector>

namespace velmar {

// What the providers of the two standard dialects (SQL-92 and SQL:2003) share: the case rule that ignores case,
// the standard's set operators and length types, and a switch that reads objects, relations, the current
// database and columns from the INFORMATION_SCHEMA views before asking the metadata provider.
class TacInformationSchemaSyntaxProvider : public TacBaseSyntaxProvider {
public:
    explicit TacInformationSchemaSyntaxProvider(TacUpdatablePersistent* owner);
    // The case rule, then the switch.
    std::vector<TacPublishedProperty> PublishedProperties() override;

    // A plain option: changing it notifies nobody and counts from the next metadata load.
    bool UseInformationSchema() const { return useInformationSchema_; }
    void SetUseInformationSchema(bool value) { useInformationSchema_ = value; }

    void GetSetOperators(TacWideStrings& operators) const override;
    // Only the character and binary types carry a length.
    bool HasNoLength(const std::u16string& typeName) const override;

    void LoadObjects(TacBaseSQLContext& context, TacMetadataContainer& container, const TacMetadataFilter* filter,
                     const TSQLQualifiedName* database) override;
    void LoadRelations(TacBaseSQLContext& context, TacMetadataContainer& container, const TacMetadataFilter* filter,
                       const TSQLQualifiedName* database) override;
    TastNodeHandle GetDefaultDatabase(TacBaseSQLContext& context) override;
    // With the switch, the object's columns and primary key from INFORMATION_SCHEMA.COLUMNS, when the three
    // column views open; an error of the column query passes to the caller.
    void LoadFieldsFromCatalog(TacBaseSQLContext& context, TacMetadataObject& object) override;

protected:
    // The base assignment, and the switch only from a source of the same dialect.
    template <class Dialect>
    void AssignWithinDialect(const TacUpdatablePersistent& source) {
        const auto* from = dynamic_cast<const Dialect*>(&source);
        WithinUpdate([&] {
            TacBaseSyntaxProvider::Assign(source);
            if (from != nullptr) useInformationSchema_ = from->UseInformationSchema();
        });
    }

private:
    bool useInformationSchema_ = false;
};

} // namespace velmar
