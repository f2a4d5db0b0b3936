/*
 * Builds, searches and copies an owning list of metadata fields. The ways of adding end in
 * AddField, which also marks the list as loaded; those that start from a text or a token first
 * make a qualified name and then share AddFieldWith. Searching by text parses it when the context
 * has a syntax provider and passes the result to the search by qualified name. TakeStatistics
 * pairs two lists by position, so it needs lists that hold the same fields in the same order.
 */
#include "sql/metadata/MetadataFieldsList.h"

#include "rtl/Exception.h"
#include "rtl/Unicode.h"
#include "sql/language/QBMessages.h"
#include "sql/metadata/MetadataField.h"
#include "sql/tree/QualifiedName.h"
#include "sql/tree/StatsObjects.h"

#include <algorithm>

namespace velmar {

TacMetadataFieldsList::TacMetadataFieldsList(TacUpdatablePersistent* owner, TacBaseSQLContext& context)
    : TacMetadataCollectionBase(owner, &ItemOf<TacMetadataField>, context) {}

TacMetadataField& TacMetadataFieldsList::AddField() {
    // One added field is enough for the list to count as loaded, which is what
    // LoadMetadataObjectFields tests before it hands a list out.
    Loaded = true;
    return static_cast<TacMetadataField&>(Add());
}

TacMetadataField& TacMetadataFieldsList::AddFieldWith(const TSQLQualifiedName& name, TFieldType fieldType, int size,
                                                      bool nullable, bool readOnly,
                                                      const std::u16string& shortDescription,
                                                      const std::u16string& longDescription,
                                                      const std::u16string& altName) {
    // Carries the new field out of the two nested update blocks.
    TacMetadataField* added = nullptr;
    WithinUpdate([&] {
        TacMetadataField& field = AddField();
        field.WithinUpdate([&] {
            field.SetName(name);
            field.FieldType = fieldType;
            field.Size = size;
            field.Nullable = nullable;
            field.ReadOnly = readOnly;
            field.ShortDescription = shortDescription;
            field.LongDescription = longDescription;
            field.AltName = altName;
            field.Changed();
        });
        added = &field;
    });
    return *added;
}

TacMetadataField& TacMetadataFieldsList::AddFieldByNameText(const std::u16string& text) {
    TastNodeHandle parsed = Context().ParseQualifiedNameQuoted(text);
    const auto* name = parsed ? NodeAs<TSQLQualifiedName>(*parsed) : nullptr;
    // Raised before anything is added, so a bad name leaves the list as it was.
    if (name == nullptr) throw Exception(QBMessageText(acQBBadObjectName));
    return AddFieldWith(*name, ftUnknown, 0, true, false, {}, {}, {});
}

TacMetadataField& TacMetadataFieldsList::AddFieldByToken(const TastToken& token) {
    // Only an identifier token is taken as it stands, as a single name part, so a dot inside it
    // splits nothing. Any other token goes through the parser and can raise the bad name error.
    if (NodeAs<TastTokenIdentifier>(token) == nullptr) return AddFieldByNameText(token.Text());
    TastPtr<TSQLQualifiedName> name = NewNode<TSQLQualifiedName>(Context());
    name->AddPart(token.Clone(Context()));
    return AddFieldWith(*name, ftUnknown, 0, true, false, {}, {}, {});
}

TacMetadataField& TacMetadataFieldsList::AddFieldFrom(const TFieldDef& definition) {
    TacMetadataField* added = nullptr;
    WithinUpdate([&] {
        added = &AddField();
        added->AssignFieldDef(definition);
    });
    return *added;
}

TacMetadataField& TacMetadataFieldsList::GetItem(int index) const {
    return static_cast<TacMetadataField&>(TacMetadataCollectionBase::GetItem(index));
}

int TacMetadataFieldsList::IndexOfName(const std::u16string& text) const {
    if (Context().SyntaxProvider() == nullptr) {
        const std::u16string upper = WideUpperCase(text);
        for (int i = 0; i < GetCount(); ++i) {
            const TSQLQualifiedName& name = GetItem(i).Name();
            // Names of several parts are passed over here: "id" finds a field named ID but not one
            // named t.id.
            if (name.GetCount() == 1 && WideUpperCase(name.GetToken(0)->Text()) == upper) return i;
        }
        return -1;
    }
    TastNodeHandle parsed = Context().ParseQualifiedNameQuoted(text);
    const auto* name = parsed ? NodeAs<TSQLQualifiedName>(*parsed) : nullptr;
    return name != nullptr ? IndexOfQualifiedName(*name) : -1;
}

int TacMetadataFieldsList::IndexOfQualifiedName(const TSQLQualifiedName& name) const {
    for (int i = 0; i < GetCount(); ++i)
        if (GetItem(i).Name().SameName(name)) return i;
    return -1;
}

void TacMetadataFieldsList::Assign(const TacUpdatablePersistent& source) {
    WithinUpdate([&] {
        TacMetadataCollectionBase::Assign(source);
        // Loaded is copied after the base class has copied the items, so the source's value stands
        // at the end. A loaded but empty source therefore gives a loaded, empty list.
        if (const auto* from = dynamic_cast<const TacMetadataFieldsList*>(&source)) {
            Loaded = from->Loaded;
            Changed();
        }
    });
}

int TacMetadataFieldsList::TakeStatistics(const TacMetadataFieldsList& source) {
    int added = 0;
    // Stops at the end of the shorter list; fields beyond it keep their statistics.
    for (int i = 0; i < GetCount() && i < source.GetCount(); ++i) {
        TacMetadataField& field = GetItem(i);
        const TacMetadataField& from = source.GetItem(i);
        // With the same field on both sides, the clearing below would empty the source before it
        // is merged.
        if (&field == &from) continue;
        const int before = field.StatsObjects().GetCount() + field.StatsColumns().GetCount();
        field.StatsObjects().Clear();
        field.StatsColumns().Clear();
        field.StatsObjects().Merge(from.StatsObjects());
        field.StatsColumns().Merge(from.StatsColumns());
        // Taking the same entries again adds nothing, so that merging statistics up reaches its fixed point.
        added += std::max(0, field.StatsObjects().GetCount() + field.StatsColumns().GetCount() - before);
    }
    return added;
}

} // namespace velmar
