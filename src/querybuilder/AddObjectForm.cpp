/*
 * Fills the lists of metadata objects a user can add to a query, one list per kind, and adds the
 * selected ones to the active union sub-query. FillFilterEntries collects the databases and
 * schemas to filter by, and the chosen entry then decides which objects FillLists takes and how
 * their captions are shortened. Add receives positions in those lists, so they must come from the
 * latest fill. The lists point at the container's objects without owning them, so the objects must
 * outlive the lists.
 */
#include "querybuilder/AddObjectForm.h"

#include "querybuilder/PopupMenu.h"
#include "querybuilder/QueryBuilder.h"
#include "querybuilder/QueryBuilderMessages.h"
#include "querybuilder/SubQuery.h"
#include "querybuilder/UnionSubQuery.h"
#include "sql/SQLContext.h"
#include "sql/metadata/MetadataContainer.h"
#include "sql/metadata/MetadataObject.h"

#include <algorithm>

namespace velmar {

namespace {

bool IsOfPage(const TacMetadataObject& object, TacAddObjectForm::TPage page) {
    switch (page) {
    case TacAddObjectForm::tsTables: return dynamic_cast<const TacMetadataTable*>(&object) != nullptr;
    case TacAddObjectForm::tsViews: return dynamic_cast<const TacMetadataView*>(&object) != nullptr;
    case TacAddObjectForm::tsProcedures: return dynamic_cast<const TacMetadataProcedure*>(&object) != nullptr;
    case TacAddObjectForm::tsSynonyms: return dynamic_cast<const TacMetadataSynonym*>(&object) != nullptr;
    }
    return false;
}

TastPtr<TSQLQualifiedName> CopyOf(TacBaseSQLContext& context, const TSQLQualifiedName& name) {
    return name.Clone(context);
}

} // namespace

TacAddObjectForm::TacAddObjectForm(TacQueryBuilder& builder) : builder_(builder) {}

TacAddObjectForm::~TacAddObjectForm() = default;

bool TacAddObjectForm::PageVisible(TPage page) const {
    const TacAddObjectFormOptions& options = builder_.AddObjectFormOptions();
    switch (page) {
    case tsTables: return options.TablesVisible();
    case tsViews: return options.ViewsVisible();
    case tsProcedures: return options.ProceduresVisible();
    case tsSynonyms: return options.SynonymsVisible();
    }
    return false;
}

// Item 0 of the filter stands for all objects, so item 1 is entries_[0]. An index out of range
// also gives null, which callers treat as no filter. The pointer is valid only until entries_
// changes.
const TSQLQualifiedName* TacAddObjectForm::ChosenEntry() const {
    if (cbSchemasIndex < 1 || cbSchemasIndex > static_cast<int>(entries_.size())) return nullptr;
    return entries_[static_cast<std::size_t>(cbSchemasIndex - 1)].get();
}

// Drops an empty name and a duplicate. Two entries are the same only if both their names and their
// database links match, so one name reached through two links gives two entries.
void TacAddObjectForm::AddEntry(TastPtr<TSQLQualifiedName> entry) {
    if (entry->GetCount() == 0) return;
    TacBaseSQLContext& context = builder_.SQLContext();
    const auto same = [&](const TastPtr<TSQLQualifiedName>& other) {
        return context.SameQualifiedNameNodes(other.get(), entry.get()) &&
               context.SameQualifiedNameNodes(other->DatabaseLink.Get(), entry->DatabaseLink.Get());
    };
    if (std::none_of(entries_.begin(), entries_.end(), same)) entries_.push_back(std::move(entry));
}

void TacAddObjectForm::FillFilterEntries() {
    TacBaseSQLContext& context = builder_.SQLContext();
    const TSQLQualifiedName* chosen = ChosenEntry();
    // The chosen entry lives in entries_, so it has to be copied before the clear below destroys
    // it.
    TastPtr<TSQLQualifiedName> remembered = chosen != nullptr ? CopyOf(context, *chosen) : nullptr;
    entries_.clear();
    const TacMetadataContainer& container = builder_.MetadataContainer();
    for (int i = 0; i < container.GetCount(); ++i) {
        const TacMetadataObject& object = container.GetObject(i);
        TastPtr<TSQLQualifiedName> database = CopyOf(context, object.Database());
        if (object.DBLink().GetCount() > 0) database->DatabaseLink.Reset(object.DBLink().Clone(context));
        // Copied before the move on the next line gives the database entry away. An object
        // Sales.dbo.Orders thus yields the entries Sales and Sales.dbo, while an object without a
        // schema yields just the first.
        TastPtr<TSQLQualifiedName> withSchema = CopyOf(context, *database);
        AddEntry(std::move(database));
        if (object.Schema().Text().empty()) continue;
        withSchema->AddPart(NodeCast<TastToken>(object.Schema().CreateClone(context)));
        AddEntry(std::move(withSchema));
    }
    // The order compares name parts and ignores links, so the stable sort keeps entries that
    // differ only in their link in the order they were found.
    std::stable_sort(entries_.begin(), entries_.end(), [&](const auto& a, const auto& b) {
        return context.CompareQualifiedNames(a->NameParts(), b->NameParts()) < 0;
    });
    // The caption for all objects must stay first, because ChosenEntry counts on the items being
    // shifted by one against entries_.
    cbSchemasItems = {MenuCaption(acQBAllObjects)};
    for (const auto& entry : entries_) cbSchemasItems.push_back(entry->GetNameStrNotQuoted());
    cbSchemasEnabled = cbSchemasItems.size() > 1 && !cbSchemasItems[1].empty();
    // The filter falls back to all objects unless the entry chosen before is found again in the
    // new list.
    cbSchemasIndex = 0;
    if (remembered == nullptr) return;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (context.SameQualifiedNameNodes(entries_[i].get(), remembered.get()) &&
            context.SameQualifiedNameNodes(entries_[i]->DatabaseLink.Get(), remembered->DatabaseLink.Get())) {
            cbSchemasIndex = static_cast<int>(i) + 1;
            break;
        }
    }
}

// An object reached through a database link passes only under an entry with an equal link, and a
// local object only under an entry without one. After that the object's full name has to start
// with the entry's parts.
bool TacAddObjectForm::Passes(const TacMetadataObject& object) const {
    const TSQLQualifiedName* entry = ChosenEntry();
    if (entry == nullptr) return true;
    const TSQLQualifiedName& name = object.FullName();
    const TSQLQualifiedName* link = name.DatabaseLink.Get();
    const TSQLQualifiedName* entryLink = entry->DatabaseLink.Get();
    if ((link != nullptr) != (entryLink != nullptr)) return false;
    if (link != nullptr && builder_.SQLContext().CompareQualifiedNames(link->NameParts(), entryLink->NameParts()) != 0)
        return false;
    return name.StartsWith(*entry);
}

// An alternative name wins outright. Otherwise two names compete and the one with fewer parts is
// shown, the builder's own form on a tie. Under the filter Sales.dbo, the full name
// Sales.dbo.Orders loses two parts and becomes Orders, which beats a builder form of dbo.Orders.
std::u16string TacAddObjectForm::CaptionOf(const TacMetadataObject& object) const {
    if (!object.AltName().empty()) return object.AltName();
    TastPtr<TSQLQualifiedName> skipped = object.BuildQualifiedName(true, true, true, builder_.ObjectPrefixSkipping());
    TastPtr<TSQLQualifiedName> full = object.BuildQualifiedName(true, true, true, TacObjectPrefixSkipping::opsSkipNone);
    if (const TSQLQualifiedName* entry = ChosenEntry()) {
        for (int i = 0; i < entry->GetCount() && full->GetCount() > 0; ++i) full->DeleteOutermostPart();
        if (entry->DatabaseLink) full->DatabaseLink.Reset();
    }
    return full->GetCount() < skipped->GetCount() ? full->GetNameStrNotQuoted() : skipped->GetNameStrNotQuoted();
}

int TacAddObjectForm::PageImageIndex(TPage page) const {
    const TacAddObjectFormOptions& options = builder_.AddObjectFormOptions();
    return page == tsTables       ? options.ImageIndexTables()
           : page == tsViews      ? options.ImageIndexViews()
           : page == tsProcedures ? options.ImageIndexProcs()
                                  : options.ImageIndexSynonyms();
}

void TacAddObjectForm::FillList(TPage page) {
    const int image = PageImageIndex(page);
    std::vector<TItem>& items = items_[page];
    items.clear();
    const TacMetadataContainer& container = builder_.MetadataContainer();
    for (int i = 0; i < container.GetCount(); ++i) {
        TacMetadataObject& object = container.GetObject(i);
        // Skipped objects leave no gap, so a position in the list is not the object's position in
        // the container.
        if (!object.Visible || !IsOfPage(object, page) || !Passes(object)) continue;
        const std::u16string& description =
            object.ShortDescription.empty() ? object.LongDescription : object.ShortDescription;
        items.push_back({&object, CaptionOf(object), description, image});
    }
}

void TacAddObjectForm::FillLists() {
    for (int page = 0; page < kPageCount; ++page) {
        if (PageVisible(static_cast<TPage>(page)))
            FillList(static_cast<TPage>(page));
        else
            items_[static_cast<std::size_t>(page)].clear();
    }
}

void TacAddObjectForm::Add(TPage page, const std::vector<int>& selected) {
    TacSubQuery* subQuery = builder_.ActiveSubQuery();
    auto* unionSubQuery =
        subQuery != nullptr ? dynamic_cast<TacUnionSubQuery*>(subQuery->ActiveUnionSubQuery()) : nullptr;
    // Without an active union sub-query there is nowhere to add to, and the selection is ignored.
    if (unionSubQuery == nullptr) return;
    const std::vector<TItem>& items = items_[page];
    for (int index : selected) {
        // A position outside the list is skipped and the rest of the selection is still added.
        if (index < 0 || index >= static_cast<int>(items.size())) continue;
        const TItem& item = items[static_cast<std::size_t>(index)];
        TacMetadataObject& object = *item.Object;
        if (page == tsProcedures) {
            TastPtr<TSQLQualifiedName> name = CopyOf(builder_.SQLContext(), object.FullName());
            // A procedure is passed by its name text, together with its caption and an underscore:
            // the caption GetRates gives GetRates_.
            unionSubQuery->AddProcedure(name->GetNameStr(), item.Caption + u"_");
            continue;
        }
        TacDatasource* added = unionSubQuery->AddObject(object.FullName());
        // Links are created only for a table that was really added, and only when the builder's
        // options ask for them. As this runs after each table, a later one in the selection finds
        // the earlier ones already added.
        if (page == tsTables && added != nullptr && builder_.LinkOptions().CreateLinksFromRelations())
            unionSubQuery->CreateLinksFromRelations(*added);
    }
}

} // namespace velmar
