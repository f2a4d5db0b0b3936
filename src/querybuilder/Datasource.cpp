/*
 * Models one FROM entry and keeps its syntax node, the select list and an optional window in
 * agreement. LoadFromNode takes the node, sorts its fields, attaches FieldsChanged to them and
 * works out the object kind. From then on a change of the fields list passes through FieldsChanged
 * to the window, the checked fields and the caption, while AfterChange refreshes the last two. The
 * window may be missing at any time, so calls to it go through GetDatasourceControlIntf and a null
 * test, and the geometry and caption are stored here as well.
 */
#include "querybuilder/Datasource.h"

#include "querybuilder/DatasourceControl.h"
#include "querybuilder/QueryBuilder.h"
#include "querybuilder/QueryBuilderMessages.h"
#include "querybuilder/SelectItem.h"
#include "querybuilder/SelectList.h"
#include "querybuilder/UnionSubQuery.h"
#include "rtl/Unicode.h"
#include "sql/SQLContext.h"
#include "sql/SyntaxProvider.h"
#include "sql/XMLDom.h"
#include "sql/metadata/MetadataContainer.h"
#include "sql/metadata/MetadataField.h"
#include "sql/metadata/MetadataFieldsList.h"
#include "sql/metadata/MetadataObject.h"
#include "sql/tree/DatabaseObject.h"
#include "sql/tree/FromObject.h"

#include <algorithm>

namespace velmar {

namespace {

const TacMetadataField& AsField(const TacMetadataCollectionItemBase& item) {
    return static_cast<const TacMetadataField&>(item);
}

// The digits are plain ASCII, so widening them one by one gives valid UTF-16.
std::u16string Number(std::size_t value) {
    const std::string digits = std::to_string(value);
    return {digits.begin(), digits.end()};
}

} // namespace

TacDatasource::TacDatasource(TacQueryBuilderControlOwner& owner, TacQueryBuilder& queryBuilder)
    : TacDatasourceBase(owner, queryBuilder) {
    syntaxChangedToken_ = SQLContext().AddSyntaxChangedHandler([this](TacBaseSQLContext*) { SyntaxChanged(); });
}

TacDatasource::~TacDatasource() {
    // The cleanup has to happen in this body: DatasourceGone receives the object as a
    // TacDatasource, and once the body ends only the base part is left. Both handlers removed here
    // capture this and must not outlive it.
    BeginDestroy();
    SQLContext().RemoveSyntaxChangedHandler(syntaxChangedToken_);
    // Its group regroups, and everything that refers to it goes.
    if (TacUnionSubQuery* unionSubQuery = UnionSubQuery()) unionSubQuery->DatasourceGone(*this);
    checkedFields_.clear();
    if (attachedFields_ != nullptr) attachedFields_->RemoveChangeHandler(fieldsChangedToken_);
}

// An empty result covers three cases alike: no node, no alias, and an alias node without a name.
std::u16string TacDatasource::GetAlias() const {
    const TSQLAliasObjectAlias* alias = GetAliasNode();
    return alias != nullptr && alias->AliasName ? alias->AliasName->Text() : std::u16string();
}

TSQLAliasObjectAlias* TacDatasource::GetAliasNode() const {
    return FromNode() != nullptr ? FromNode()->Alias.Get() : nullptr;
}

void TacDatasource::SetAlias(const std::u16string& text) {
    if (FromNode() == nullptr || text == GetAlias()) return;
    TSQLAliasObjectAlias* alias = GetAliasNode();
    if (text.empty()) {
        // An empty text removes the alias node altogether instead of leaving one with an empty
        // name.
        FromNode()->Alias.Reset();
    } else if (alias != nullptr && alias->AliasName) {
        // Only the name token changes, so whatever else the alias node holds is kept. The new name
        // is marked as not case sensitive, just as for a newly made alias below.
        alias->AliasName->SetText(text);
        alias->AliasName->CaseSensitive = false;
    } else {
        TastPtr<TSQLAliasObjectAlias> made = NewNode<TSQLAliasObjectAlias>(SQLContext());
        made->AliasName.Reset(TastTokenIdentifier::CreateWithCase(SQLContext(), text, false));
        FromNode()->Alias.Reset(std::move(made));
    }
    // Inside a union sub-query the change is announced for the whole of it, not just for this
    // entry.
    if (TacUnionSubQuery* unionSubQuery = UnionSubQuery())
        unionSubQuery->ChangedAll();
    else
        ChangedAll();
}

TacMetadataFieldsList* TacDatasource::GetFields() const {
    return FromNode() != nullptr ? &FromNode()->Fields() : nullptr;
}

TacMetadataObject* TacDatasource::GetMetadataObject() const {
    return FromNode() != nullptr ? FromNode()->GetMetadataObject() : nullptr;
}

std::u16string TacDatasource::GetDisplayName() {
    std::u16string alias = GetAlias();
    if (!alias.empty() || FromNode() == nullptr) return alias;
    return FromNode()->GetSourceSQLText(SQLContext().DefaultPrinter());
}

// Each read through a live window also refreshes the stored value, so the last geometry read is
// still there once the window is gone.
int TacDatasource::Geometry(int& stored, int (IacDatasourceControl::*get)() const) const {
    if (const IacDatasourceControl* window = GetDatasourceControlIntf()) stored = (window->*get)();
    return stored;
}

void TacDatasource::SetGeometry(int& stored, int value, void (IacDatasourceControl::*set)(int),
                                int (IacDatasourceControl::*get)() const) {
    stored = value;
    if (IacDatasourceControl* window = GetDatasourceControlIntf()) {
        (window->*set)(value);
        // The value is read back because the window may settle on another one than it was given;
        // the stored copy follows the window.
        stored = (window->*get)();
    }
}

int TacDatasource::GetLeft() { return Geometry(left_, &IacDatasourceControl::GetLeft); }
int TacDatasource::GetTop() { return Geometry(top_, &IacDatasourceControl::GetTop); }
int TacDatasource::GetWidth() { return Geometry(width_, &IacDatasourceControl::GetWidth); }
int TacDatasource::GetHeight() { return Geometry(height_, &IacDatasourceControl::GetHeight); }

void TacDatasource::SetLeft(int value) {
    SetGeometry(left_, value, &IacDatasourceControl::SetLeft, &IacDatasourceControl::GetLeft);
}

void TacDatasource::SetTop(int value) {
    SetGeometry(top_, value, &IacDatasourceControl::SetTop, &IacDatasourceControl::GetTop);
}

void TacDatasource::SetWidth(int value) {
    SetGeometry(width_, value, &IacDatasourceControl::SetWidth, &IacDatasourceControl::GetWidth);
}

void TacDatasource::SetHeight(int value) {
    SetGeometry(height_, value, &IacDatasourceControl::SetHeight, &IacDatasourceControl::GetHeight);
}

bool TacDatasource::LoadFromNode(TastPtr<TSQLFromSource> node) {
    bool joined = false;
    WithinUpdate([&] {
        // The base class must take the node first, because all the steps below read it through
        // FromNode. Sorting precedes AttachFields, so this first sort runs before FieldsChanged
        // listens to the list of this node.
        joined = TacDatasourceBase::LoadFromNode(std::move(node));
        SortFields();
        AttachFields();
        LoadSubQueries(*FromNode());
        DetermineKind();
    });
    return joined;
}

// A token is only meaningful to the list that issued it, so attachedFields_ remembers that list,
// whatever GetFields returns by now.
void TacDatasource::AttachFields() {
    if (attachedFields_ != nullptr) attachedFields_->RemoveChangeHandler(fieldsChangedToken_);
    attachedFields_ = GetFields();
    if (attachedFields_ != nullptr)
        fieldsChangedToken_ = attachedFields_->AddChangeHandler([this](TacUpdatablePersistent*) { FieldsChanged(); });
}

// The metadata container is asked for a table, then a view, then a procedure, and the first hit
// decides: a name known both as a table and as a view gives okTable. A name found nowhere gives
// okOther.
void TacDatasource::DetermineKind() {
    TSQLFromSource* node = FromNode();
    if (node == nullptr) {
        objectKind_ = okOther;
        return;
    }
    try {
        TacMetadataContainer& container = QueryBuilder().MetadataContainer();
        if (const auto* object = NodeAs<TSQLFromObject>(node)) {
            const TSQLDatabaseObject* name = object->ObjectName.Get();
            if (name == nullptr)
                objectKind_ = okOther;
            else if (container.FindTable(*name) != nullptr)
                objectKind_ = okTable;
            else if (container.FindView(*name) != nullptr)
                objectKind_ = okView;
            else if (container.FindProcedure(*name) != nullptr)
                objectKind_ = okProcedure;
            else
                objectKind_ = okOther;
        } else if (NodeAs<TSQLFromQuery>(node) != nullptr) {
            objectKind_ = okDerivedTable;
        } else if (const auto* function = NodeAs<TSQLFromFunction>(node)) {
            const TSQLDatabaseObject* name = function->FunctionName.Get();
            // A function call counts as a table function only if the container knows a procedure
            // of that name.
            objectKind_ = name != nullptr && container.FindProcedure(*name) != nullptr ? okTableFunction : okOther;
        } else {
            objectKind_ = okOther;
        }
    } catch (const std::exception&) {
        // A lookup that throws does not stop the loading: the entry is treated as a table and
        // still gets its icon.
        objectKind_ = okTable;
    }
    UpdateIcon();
}

int TacDatasource::GetImageIndex() const {
    const TacAddObjectFormOptions& options = QueryBuilder().AddObjectFormOptions();
    switch (objectKind_) {
    case okView: return options.ImageIndexViews();
    case okProcedure: return options.ImageIndexProcs();
    case okDerivedTable: return options.ImageIndexQueries();
    // Tables, table functions and okOther share the table image.
    default: return options.ImageIndexTables();
    }
}

// Without an image at that index the window keeps the one it has.
void TacDatasource::UpdateIcon() {
    IacDatasourceControl* window = GetDatasourceControlIntf();
    const std::string* image = ImageAt(QueryBuilder().AddObjectFormOptions().ImageListSmall(), GetImageIndex());
    if (window != nullptr && image != nullptr) window->SetImage(*image);
}

// The result is null both when there is no control and when the control does not implement the
// interface, so callers test for it.
IacDatasourceControl* TacDatasource::GetDatasourceControlIntf() const {
    return dynamic_cast<IacDatasourceControl*>(GetDatasourceControl());
}

// Rebuilds the list from the select list: first the null entry for "*", then the fields in their
// own order. With the fields id, name and city, an output row for "*" and one for city, the result
// is null, city. A row whose output is off does not count.
void TacDatasource::CollectCheckedFields() {
    checkedFields_.clear();
    TacMetadataFieldsList* fields = GetFields();
    if (fields == nullptr || UnionSubQuery() == nullptr) return;
    const TacSelectList& list = UnionSubQuery()->SelectList();
    const TacBaseSyntaxProvider* provider = SQLContext().SyntaxProvider();
    // The "*" row is considered only if the dialect allows it and the options do not hide it;
    // otherwise an existing output row for it stays out of the count in the caption.
    if (provider != nullptr && provider->AllowsObjectAllColumns() &&
        !QueryBuilder().FieldsListOptions().HideAsteriskItem())
        if (const TacSelectItem* all = list.FindField(*this, nullptr); all != nullptr && all->Output())
            checkedFields_.push_back(nullptr);
    for (int i = 0; i < fields->GetCount(); ++i)
        if (const TacSelectItem* item = list.FindField(*this, &fields->GetItem(i).Name());
            item != nullptr && item->Output())
            checkedFields_.push_back(&fields->GetItem(i));
}

// Here the caption is refreshed only if there is a window, whereas AfterChange sets it in either
// case.
void TacDatasource::UpdateFieldsList() {
    if (FromNode() == nullptr) return;
    CollectCheckedFields();
    if (IacDatasourceControl* window = GetDatasourceControlIntf()) {
        window->SetCheckedFields(checkedFields_);
        UpdateCaption();
    }
}

void TacDatasource::AfterChange() {
    TacDatasourceBase::AfterChange();
    // The fields are collected before the caption is made, because the caption shows their number.
    CollectCheckedFields();
    UpdateCaption();
}

void TacDatasource::UpdateCaption() {
    std::u16string text = GetDisplayName();
    const std::size_t count = checkedFields_.size();
    if (QueryBuilder().TableChecksCountInCaption && count > 0) {
        // The null entry for "*" is not a field and is left out of the number. Two checked fields
        // give "(2)", "*" alone gives "(*)", and "*" with two fields, three entries in all, gives
        // "(*2)".
        const bool all = std::find(checkedFields_.begin(), checkedFields_.end(), nullptr) != checkedFields_.end();
        std::u16string prefix;
        if (!all)
            prefix = u"(" + Number(count) + u")";
        else if (count == 1)
            prefix = u"(*)";
        else
            prefix = u"(*" + Number(count - 1) + u")";
        text = prefix + text;
    }
    TacQueryBuilder& builder = QueryBuilder();
    // The handler runs after the prefix is added, and what text holds when it returns becomes the
    // caption.
    if (builder.OnCustomizeDatasourceCaption && UnionSubQuery() != nullptr)
        builder.OnCustomizeDatasourceCaption(builder, *UnionSubQuery(), *this, text);
    SetCaption(text);
}

void TacDatasource::SetCaption(const std::u16string& text) {
    caption_ = text;
    if (IacDatasourceControl* window = GetDatasourceControlIntf()) window->SetCaption(text);
}

// An alternative name, where there is one, takes the place of the real name. The real name is
// compared without its quotes, so quoting does not affect the order.
int TacDatasource::CompareFieldNames(const TacMetadataCollectionItemBase& a, const TacMetadataCollectionItemBase& b) {
    const auto name = [](const TacMetadataField& field) {
        return field.AltName.empty() ? field.GetNameStrNotQuoted() : field.AltName;
    };
    return WideCompareText(name(AsField(a)), name(AsField(b)));
}

int TacDatasource::CompareFieldDescriptions(const TacMetadataCollectionItemBase& a,
                                            const TacMetadataCollectionItemBase& b) {
    const int result = WideCompareText(AsField(a).ShortDescription, AsField(b).ShortDescription);
    // Equal descriptions fall back to the name, which keeps fields without any description in name
    // order instead of an arbitrary one.
    return result != 0 ? result : CompareFieldNames(a, b);
}

int TacDatasource::CompareFieldLongDescriptions(const TacMetadataCollectionItemBase& a,
                                                const TacMetadataCollectionItemBase& b) {
    const int result = WideCompareText(AsField(a).LongDescription, AsField(b).LongDescription);
    return result != 0 ? result : CompareFieldNames(a, b);
}

// Keeps the key fields in their relative order: a, K1, b, K2 becomes K1, a, b, K2 at index 1 and
// K1, K2, a, b at index 3. Since next never passes i, fields move only towards the front and the
// scan misses none.
void TacDatasource::MoveKeyFieldsFirst(TacMetadataFieldsList& fields) {
    int next = 0;
    for (int i = 0; i < fields.GetCount(); ++i)
        if (fields.GetField(i).PrimaryKey) fields.Move(i, next++);
}

void TacDatasource::SortFields() {
    TacMetadataFieldsList* fields = GetFields();
    if (fields == nullptr) return;
    const TacFieldsListOptions& options = QueryBuilder().FieldsListOptions();
    fields->WithinUpdate([&] {
        switch (options.SortType()) {
        case TacFieldsListSortType::flsNone:
            // Without sorting, the order is that of the metadata object, copied anew because an
            // earlier sort may have changed the list. An entry without such an object keeps its
            // fields as they stand.
            if (TacMetadataObject* object = GetMetadataObject()) fields->Assign(object->GetFields());
            break;
        case TacFieldsListSortType::flsName: fields->Sort(CompareFieldNames); break;
        case TacFieldsListSortType::flsDescription:
            fields->Sort(options.DescriptionColumnOptions().ShowLongDescription() ? CompareFieldLongDescriptions
                                                                                  : CompareFieldDescriptions);
            break;
        }
        // This comes after the sort, which would otherwise scatter the key fields again.
        if (options.KeyFieldsFirst()) MoveKeyFieldsFirst(*fields);
    });
    // The customizing call gets the list in its final order, after the update block above has
    // ended.
    QueryBuilder().DoCustomizeDatasourceFieldsList(*this, *fields);
}

// Unbinds the node, gathers the common table expressions and sources visible to it and binds it
// again with them. Binding needs the dialect, so nothing happens without a syntax provider. The
// fields are sorted afterwards because rebinding reads them anew.
void TacDatasource::ReloadFields() {
    TSQLFromSource* node = FromNode();
    if (node == nullptr || SQLContext().SyntaxProvider() == nullptr || IsDestroying()) return;
    node->Fields().WithinUpdate([&] {
        node->UnbindTree(true);
        std::vector<TSQLWithClauseItem*> ctes;
        std::vector<TSQLFromSource*> datasources;
        CollectVisibleSources(ctes, datasources, true);
        node->PrepareAndFixup(ctes, datasources);
        SortFields();
    });
}

void TacDatasource::SyntaxChanged() {
    // ReloadFields is virtual: a derived table takes its fields from the sub-query again instead
    // of rebinding its node.
    ReloadFields();
    if (IacDatasourceControl* window = GetDatasourceControlIntf()) window->AdjustHeight();
}

void TacDatasource::FieldsChanged() {
    if (IsDestroying()) return;
    if (IacDatasourceControl* window = GetDatasourceControlIntf()) {
        // The window needs the new fields before UpdateFieldsList tells it which of them are
        // checked.
        window->SetFields(SQLContext(), *GetFields());
        window->AdjustHeight();
    }
    // The model keeps its references sound with or without a window.
    UpdateFieldsList();
    // Only fields that come from a sub-query are compared with their former state; for other
    // entries, references to missing fields are left alone.
    if (HasSubQueryFields()) WithinUpdate([&] { RemoveVanishedFieldReferences(); });
}

// Uses previousFields_ as a snapshot from the last call. Fields that still exist are deleted from
// it, so the vanished ones remain: from id, name, city to id, town leaves name and city, whose
// references are then removed. A renamed field therefore counts as vanished. The first call has
// nothing to compare with and only takes the snapshot.
void TacDatasource::RemoveVanishedFieldReferences() {
    const TacMetadataFieldsList* fields = GetFields();
    if (fields == nullptr) return;
    if (previousFields_ != nullptr) {
        // Counting down keeps the remaining indexes valid while items are deleted.
        for (int i = previousFields_->GetCount() - 1; i >= 0; --i)
            if (fields->IndexOfQualifiedName(previousFields_->GetField(i).Name()) >= 0) previousFields_->Delete(i);
        if (previousFields_->GetCount() > 0 && UnionSubQuery() != nullptr)
            UnionSubQuery()->RemoveColumnReferences(*FromNode(), *previousFields_);
    } else {
        previousFields_ = std::make_unique<TacMetadataFieldsList>(SQLContext());
    }
    previousFields_->Clear();
    previousFields_->Assign(*fields);
}

TacPopupMenu* TacDatasource::GetPopupMenu(TControl* forControl) {
    TacQueryBuilder& builder = QueryBuilder();
    builder.ClearPopupMenu();
    // The items capture this, so they may be used only while the datasource exists.
    builder.AddPopupMenuItem(nullptr, MenuCaption(acQBCheckAll), true, false, false, [this] { CheckAll(); });
    builder.AddPopupMenuItem(nullptr, MenuCaption(acQBUncheckAll), true, false, false, [this] { UncheckAll(); });
    builder.AddPopupMenuItem(nullptr, u"-", true, false, false, nullptr);
    AddDatasourceMenuItems();
    return ValidatedPopupMenu(forControl);
}

void TacDatasource::AddDatasourceMenuItems() {
    TacQueryBuilder& builder = QueryBuilder();
    builder.AddPopupMenuItem(nullptr, MenuCaption(acQBRemove), true, false, false, [this] { DeleteClick(); });
    // Derived classes add their own items at this place, between removing and editing.
    AddItemsAfterRemove();
    builder.AddPopupMenuItem(nullptr, MenuCaption(acQBEdit), true, false, true, [this] { PropertiesClick(); });
    builder.AddPopupMenuItem(nullptr, MenuCaption(acQBAftofitHeight), true, false, false,
                             [this] { AutofitHeightClick(); });
}

TacPopupMenu* TacDatasource::ValidatedPopupMenu(TControl* forControl) {
    QueryBuilder().DoValidatePopupMenu(*this, forControl);
    return &QueryBuilder().PopupMenu();
}

void TacDatasource::AutofitHeightClick() {
    if (IacDatasourceControl* window = GetDatasourceControlIntf()) window->AdjustHeight();
}

void TacDatasource::SaveLayoutToXML(pugi::xml_node parent, TSQLBuilder& builder) {
    pugi::xml_node element = parent.append_child("DataSource");
    // The SQL text is the key under which loading finds the element again, so both sides need a
    // builder that prints the entry the same way.
    element.append_attribute("SQL").set_value(Utf16ToUtf8(GetSQL(builder)).c_str());
    element.append_attribute("X").set_value(GetLeft());
    element.append_attribute("Y").set_value(GetTop());
    element.append_attribute("Height").set_value(GetHeight());
    element.append_attribute("Width").set_value(GetWidth());
}

void TacDatasource::LoadLayoutFromXML(pugi::xml_node element, TSQLBuilder& builder) {
    const pugi::xml_node found =
        FindChildElementByAttribute(element, "DataSource", "SQL", Value(Utf16ToUtf8(GetSQL(builder))));
    // No matching element leaves the geometry untouched. In a matching one, a missing attribute
    // reads as 0.
    if (!found) return;
    SetLeft(found.attribute("X").as_int());
    SetTop(found.attribute("Y").as_int());
    SetHeight(found.attribute("Height").as_int());
    SetWidth(found.attribute("Width").as_int());
}

bool TacDatasource::AskDelete() {
    // Nobody is asked when the deletion was already approved, or when the owner is missing or
    // being destroyed itself.
    if (deleteApproved_ || OwnerObject() == nullptr || OwnerObject()->IsDestroying()) return true;
    bool allow = true;
    TacQueryBuilder& builder = QueryBuilder();
    if (builder.OnBeforeDeleteDatasource && UnionSubQuery() != nullptr)
        builder.OnBeforeDeleteDatasource(builder, *UnionSubQuery(), *this, allow);
    // Only approval is remembered; after a refusal the next attempt asks again.
    if (allow) deleteApproved_ = true;
    return allow;
}

void TacDatasource::CheckAll() {
    TacMetadataFieldsList* fields = GetFields();
    if (fields == nullptr || UnionSubQuery() == nullptr) return;
    TacSelectList& list = UnionSubQuery()->SelectList();
    list.WithinUpdate([&] {
        for (int i = 0; i < fields->GetCount(); ++i) {
            const TSQLQualifiedName& name = fields->GetItem(i).Name();
            TacSelectItem* item = list.FindField(*this, &name);
            (item != nullptr ? *item : list.AddField(*this, &name)).SetOutput(true);
        }
    });
}

void TacDatasource::UncheckAll() {
    TacMetadataFieldsList* fields = GetFields();
    if (fields == nullptr || UnionSubQuery() == nullptr) return;
    TacSelectList& list = UnionSubQuery()->SelectList();
    list.WithinUpdate([&] {
        // Only field names are passed, so a row for "*" is not removed here.
        for (int i = 0; i < fields->GetCount(); ++i) list.RemoveField(*this, &fields->GetItem(i).Name());
    });
}

void TacDatasource::DeleteClick() {
    // Nothing may touch the object after Free.
    if (AskDelete()) Free();
}

void TacDatasource::FreeSelf() {
    if (IsDestroying()) return;
    // The approval is set first, so an AskDelete on the way answers true without raising the
    // event.
    deleteApproved_ = true;
    Free();
}

} // namespace velmar
