/*
 * Keeps an item of a set-operator chain in step with its group, its expression node and its
 * operator glyph. Operator changes are written to the node and marked as changes inside one
 * update, then passed to the glyph if controls exist. Moves between groups go through
 * SetUnionGroup, which tells both groups and has the parent sub-query put its union sub-queries in
 * order again.
 */
#include "querybuilder/QueryBase.h"

#include "querybuilder/PopupMenu.h"
#include "querybuilder/QueryBuilder.h"
#include "querybuilder/SubQuery.h"
#include "querybuilder/UnionGroup.h"
#include "rtl/Unicode.h"
#include "sql/SQLContext.h"
#include "sql/SQLTextHelpers.h"
#include "sql/SyntaxProvider.h"
#include "sql/WideStrings.h"

namespace velmar {

namespace {

// An owner that is itself a query item passes on its own sub-query, so nested groups share one.
// Another kind of owner gives null.
TacSubQuery* ParentSubQueryOf(TacQueryBuilderControlOwner& owner) {
    auto* item = dynamic_cast<TacQueryBase*>(&owner);
    return item == nullptr ? nullptr : item->ParentSubQuery();
}

std::u16string WithoutAll(const std::u16string& text) {
    return ReplaceTextW(text, u" ALL", u"", rfReplaceAll | rfIgnoreCase);
}

} // namespace

TacQueryBase::TacQueryBase(TacQueryBuilderControlOwner& owner, TacQueryBuilder& queryBuilder)
    : TacQueryBuilderControlOwner(&owner, &owner, queryBuilder), parentSubQuery_(ParentSubQueryOf(owner)) {}

TacQueryBase::TacQueryBase(TacQueryBuilder& queryBuilder)
    : TacQueryBuilderControlOwner(nullptr, nullptr, queryBuilder) {}

TacQueryBase::~TacQueryBase() {
    BeginDestroy();
    // The group lists this item by address, so the item has to leave it before its memory goes.
    SetUnionGroup(nullptr);
    expression_.reset();
}

void TacQueryBase::SetUnionGroup(TacUnionGroup* group) {
    if (group == unionGroup_) return;
    if (TacUnionGroup* old = unionGroup_) {
        old->RemoveItem(*this);
        if (!old->IsDestroying()) old->Changed();
    }
    unionGroup_ = group;
    // Outside a group, changes are reported to the owner again.
    SetParentObject(group != nullptr ? group : OwnerObject());
    if (group != nullptr) {
        group->AppendItem(*this);
        group->Changed();
        RealignUnionBar();
    }
    if (parentSubQuery_ != nullptr && !parentSubQuery_->IsDestroying()) parentSubQuery_->SortUnionSubQueries();
}

void TacQueryBase::SetExpression(TastPtr<TSQLSubQueryExpression> expression) {
    expression_ = std::move(expression);
    if (ControlsCreated()) UpdateUnionOperatorControl();
}

std::u16string TacQueryBase::GetOperatorKeyword() const {
    return expression_ ? expression_->OperatorText : std::u16string();
}

std::u16string TacQueryBase::GetOperatorText() const {
    return expression_ ? expression_->GetOperatorText(SQLContext().DefaultPrinter()) : std::u16string();
}

void TacQueryBase::SetOperatorKeyword(const std::u16string& text) {
    // Without an expression there is no operator to store, so the call does nothing.
    if (!expression_ || WideSameText(text, expression_->OperatorText)) return;
    const std::u16string keyword = WithoutAll(text);
    WithinUpdate([&] {
        expression_->OperatorText = keyword;
        Changed();
    });
    if (ControlsCreated()) PassOperatorToControl();
}

void TacQueryBase::SetAllFlag(bool value) {
    if (!expression_) return;
    WithinUpdate([&] {
        expression_->All = value;
        Changed();
    });
    if (ControlsCreated()) PassOperatorToControl();
}

void TacQueryBase::SetOperatorText(const std::u16string& text) {
    if (WideSameText(text, GetOperatorText())) return;
    std::u16string keyword = WideUpperCase(text);
    // "Union All" becomes "UNION ALL"; the " ALL" is found and cut, leaving the keyword "UNION"
    // and the flag true. A plain "Union" clears the flag.
    const bool all = keyword.find(u" ALL") != std::u16string::npos;
    if (all) keyword = WithoutAll(keyword);
    // Joins the two setters' changes into one update, so that no notice goes out with the new
    // keyword and the old flag.
    WithinUpdate([&] {
        SetOperatorKeyword(keyword);
        SetAllFlag(all);
    });
}

void TacQueryBase::PassOperatorToControl() {
    if (auto* glyph = dynamic_cast<IacUnionOperatorControl*>(GetUnionOperatorControl())) {
        glyph->SetOperatorText(GetOperatorKeyword());
        glyph->SetAll(expression_ && expression_->All);
    }
}

void TacQueryBase::UpdateUnionOperatorControl() {
    TControl* control = GetUnionOperatorControl();
    if (control == nullptr) return;
    // Index 0 has no item before it to be joined to, so its glyph is hidden.
    const bool visible = expression_ && unionGroup_ != nullptr && unionGroup_->IndexOf(*this) > 0;
    control->SetVisible(visible);
    if (visible) PassOperatorToControl();
}

TacPopupMenu* TacQueryBase::GetOperatorPopupMenu(TControl* forControl) {
    TacQueryBuilder& builder = QueryBuilder();
    builder.ClearPopupMenu();
    TacWideStrings operators;
    if (const TacBaseSyntaxProvider* provider = SQLContext().SyntaxProvider()) provider->GetSetOperators(operators);
    const std::u16string current = GetOperatorText();
    for (int i = 0; i < operators.GetCount(); ++i) {
        const std::u16string text = operators.Get(i);
        // The caption is captured by value because it ends with the loop pass. The item itself is
        // captured by pointer, so it must outlive these menu entries.
        builder.AddPopupMenuItem(nullptr, text, true, WideSameText(text, current), false,
                                 [this, text] { SetOperatorText(text); });
    }
    // Comes last, so that the host's handler sees the finished menu and can alter it.
    builder.DoValidatePopupMenu(*this, forControl);
    return &builder.PopupMenu();
}

void TacQueryBase::RealignUnionBar() {
    if (parentSubQuery_ != nullptr && parentSubQuery_->ControlsCreated()) parentSubQuery_->RealignUnionBar();
}

int TacQueryBase::MoveItemAfter(TacQueryBase& item) {
    int offset = 0;
    if (item.UnionGroup() != unionGroup_) {
        item.SetUnionGroup(unionGroup_);
        // SetUnionGroup has put the newcomer at the end of the group, so its place is one past
        // this item: with this item at index 1, the target is 2.
        offset = 1;
    }
    const int target = unionGroup_->IndexOf(*this) + offset;
    unionGroup_->MoveItem(unionGroup_->IndexOf(item), target);
    Changed();
    RealignUnionBar();
    return target;
}

int TacQueryBase::MoveItemBefore(TacQueryBase& item) {
    // Returns at once for an item already in this group; a newcomer is appended first and then
    // moved to this item's index.
    item.SetUnionGroup(unionGroup_);
    const int target = unionGroup_->IndexOf(*this);
    unionGroup_->MoveItem(unionGroup_->IndexOf(item), target);
    Changed();
    RealignUnionBar();
    return target;
}

} // namespace velmar
