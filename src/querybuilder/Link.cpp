/*
 * Derives the ends, outer flags and cardinalities of a link from one condition tree, and writes
 * changed outer flags back, either into that tree or into the join kind of the joined source.
 * LoadFromCondition is the main path: it collects the datasources the condition uses, maps them to
 * items of the owner group, looks for a field pair and only then works out outer flags and
 * cardinality, because each step reads what the one before it stored. When the join tree is
 * regrouped, narrower methods move the joined source, the sides or the owner group without reading
 * the condition again.
 */
#include "querybuilder/Link.h"

#include "querybuilder/Controls.h"
#include "querybuilder/DataSourceObject.h"
#include "querybuilder/Datasource.h"
#include "querybuilder/DatasourceGroup.h"
#include "querybuilder/QueryBuilder.h"
#include "querybuilder/UnionSubQuery.h"
#include "rtl/CodePage.h"
#include "rtl/Unicode.h"
#include "sql/SQLBuilder.h"
#include "sql/SQLContext.h"
#include "sql/SyntaxProvider.h"
#include "sql/metadata/MetadataContainer.h"
#include "sql/metadata/MetadataField.h"
#include "sql/metadata/MetadataFieldsList.h"
#include "sql/metadata/MetadataObject.h"
#include "sql/metadata/MetadataQualifiedNamesList.h"
#include "sql/tree/ConditionNormalization.h"
#include "sql/tree/DatabaseObject.h"
#include "sql/tree/ExpressionOperation.h"
#include "sql/tree/JoinKinds.h"

#include <algorithm>
#include <utility>

namespace velmar {
namespace {

// Compares pointers and searches linearly, keeping the order of first insertion.
template <class T>
void AddOnce(std::vector<T*>& list, T* item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

// True only when exactly one source is collected from the part and it is this datasource's FROM
// node. An operand that is a constant, or that mixes columns of two sources, gives false.
bool Uses(TastNodeBase* part, const TacDatasource& datasource) {
    if (part == nullptr || datasource.FromNode() == nullptr) return false;
    std::vector<TSQLFromSource*> used;
    part->CollectUsedDatasourcesTree(used);
    return used.size() == 1 && used.front() == datasource.FromNode();
}

// A null item passes through both casts and comes back as null, so callers need not test first.
TacDatasource* FirstDatasourceOf(TacDatasourceBase* item) {
    if (auto* group = dynamic_cast<TacDatasourceGroup*>(item)) return group->FirstDatasource();
    return dynamic_cast<TacDatasource*>(item);
}

// The alternative name is tried only for a name of one part and ignores case; a longer name has to
// match the field's own name under the rules of the SQL context.
bool FieldMatches(const TacBaseSQLContext& context, const TacMetadataField& field, const TSQLQualifiedName& name) {
    if (context.SameQualifiedNameNodes(&field.Name(), &name)) return true;
    return name.GetCount() == 1 && !field.AltName.empty() && WideSameText(name.GetToken(0)->Text(), field.AltName);
}

// Searches only the relations listed at a, so a caller that doesn't know the direction has to call
// twice with the tables and names exchanged. The relation's field names are resolved to metadata
// fields first, so a condition written with a field's alternative name still finds its relation.
const TacMetadataRelation* FindFieldRelation(TacMetadataContainer& container, TacMetadataObject& a,
                                             TacMetadataObject& b, const TSQLQualifiedName& nameA,
                                             const TSQLQualifiedName& nameB) {
    if (nameA.GetCount() != 1 || nameB.GetCount() != 1) return nullptr;
    const TacBaseSQLContext& context = a.Context();
    TacMetadataRelationsList& relations = a.GetRelations();
    for (int i = 0; i < relations.GetCount(); ++i) {
        const TacMetadataRelation& relation = relations.GetRelation(i);
        if (container.FindObject(relation.ChildFullName()) != &b) continue;
        // A link end holds one field, so a relation over a composite key can't be matched to it.
        if (relation.KeyFields().GetCount() != 1 || relation.ChildFields().GetCount() != 1) continue;
        const int keyIndex = a.GetFields().IndexOfQualifiedName(relation.KeyFields().GetItem(0));
        const int childIndex = b.GetFields().IndexOfQualifiedName(relation.ChildFields().GetItem(0));
        if (keyIndex < 0 || childIndex < 0) continue;
        if (FieldMatches(context, a.GetFields().GetField(keyIndex), nameA) &&
            FieldMatches(context, b.GetFields().GetField(childIndex), nameB))
            return &relation;
    }
    return nullptr;
}

} // namespace

const TastNodeClass& JoinKindClassFor(bool leftOuter, bool rightOuter) {
    if (leftOuter && rightOuter) return TSQLJoinKindFull::StaticClass();
    if (leftOuter) return TSQLJoinKindLeft::StaticClass();
    if (rightOuter) return TSQLJoinKindRight::StaticClass();
    return TSQLJoinKindInner::StaticClass();
}

// The result points into the condition tree and is valid only as long as that tree is. For a.id =
// b.x OR A.ID = 0 three columns are collected; the third repeats the first apart from case, so
// a.id and b.x remain and the condition still counts as joining two columns.
std::vector<TSQLObjectColumn*> GetDistinctColumns(TSQLExpressionItem& condition) {
    std::vector<TSQLObjectColumn*> columns;
    condition.CollectUsedColumnsTree(columns);
    if (columns.size() < 2) return columns;
    TSQLBuilder& printer = condition.Context().QuotedPrinter();
    std::vector<TSQLObjectColumn*> distinct;
    std::vector<std::string> texts;
    for (TSQLObjectColumn* column : columns) {
        // Columns written alike in the ANSI code page, case aside, count once.
        std::string text = AnsiToUtf8(Utf8ToAnsi(Utf16ToUtf8(column->GetSQLText(printer))));
        if (std::any_of(texts.begin(), texts.end(), [&](const std::string& t) { return AnsiSameText(t, text); }))
            continue;
        texts.push_back(std::move(text));
        distinct.push_back(column);
    }
    return distinct;
}

// Follows two bindings, from the column to its FROM node and from there to the model object.
// Either one may be unset.
TacDatasource* ModelDatasourceOf(const TSQLObjectColumn& column) {
    const TSQLFromSource* source = column.Datasource.Get();
    return source != nullptr ? dynamic_cast<TacDatasource*>(source->LinkedDatasource.Get()) : nullptr;
}

TacLink::TacLink(TacQueryBuilderControlOwner& owner, TacDatasourceGroup& ownerGroup, TacQueryBuilder& queryBuilder)
    : TacQueryBuilderControlOwner(&owner, &ownerGroup, queryBuilder) {
    // ownerGroup_ is still null here, so this counts as a change of group and enters the link in
    // the group's list.
    SetOwnerGroup(&ownerGroup);
}

TacLink::~TacLink() {
    BeginDestroy();
    // The joined source may be going down together with the link; it is told of the change only
    // while it is still in use.
    if (TacDatasourceBase* joined = JoinedSource(); joined != nullptr && !joined->IsDestroying()) joined->Changed();
    // Takes the link out of its group's list, which would otherwise go on naming a destroyed link.
    SetOwnerGroup(nullptr);
}

TacDatasourceBase* TacLink::JoinedSource() const { return joinedSource_.Get(); }
TacDatasource* TacLink::LeftDatasource() const { return left_.Datasource.Get(); }
TacDatasource* TacLink::RightDatasource() const { return right_.Datasource.Get(); }

void TacLink::Touch() {
    Changed();
    if (TacDatasourceBase* joined = JoinedSource()) joined->Changed();
}

void TacLink::LoadFromCondition(TacDatasourceBase* joinedSource, TastPtr<TSQLExpressionItem> condition,
                                bool inWhereClause, bool isNew) {
    WithinUpdate([&] {
        // Must come before joinedSource_ is overwritten: Touch at the end reaches only the new
        // joined source, yet the old one loses a condition and has changed as well.
        if (TacDatasourceBase* old = JoinedSource(); old != nullptr && old != joinedSource) old->Changed();
        isNew_ = isNew;
        inWhereClause_ = inWhereClause;
        condition_ = std::move(condition);
        isFieldPair_ = false;
        joinedSource_ = joinedSource;
        // The sides come first because UpdateFieldPair rejects a condition by their number.
        UpdateReferencedSources();
        UpdateFieldPair();
        // Follows UpdateFieldPair, which resets both ends and would wipe the flags. The starred
        // operators are also checked against the end datasources it found; for a link that is no
        // field pair these are still empty, so such an operator yields false.
        left_.Outer = UpdateOuter(true);
        right_.Outer = UpdateOuter(false);
        if (condition_ != nullptr) LoadSubQueries(*condition_);
        if (isFieldPair_) {
            UpdateCardinality();
        } else {
            left_.Cardinality = right_.Cardinality = TacRelationCardinality::rcNone;
            // Sets only the datasources of the ends, so the outer flags computed above survive.
            SetDefaultEnds();
        }
        Touch();
    });
}

void TacLink::SetCondition(TastPtr<TSQLExpressionItem> condition) {
    // When handed the very tree it already holds, the link must not end up with two owners for it.
    // Releasing the argument keeps the tree from being destroyed on return.
    if (condition.get() == condition_.get()) {
        (void)condition.release();
        return;
    }
    // The joined source and the clause stay as they were, but an edited link no longer counts as
    // new.
    LoadFromCondition(JoinedSource(), std::move(condition), inWhereClause_, false);
    if (IacLinkControl* control = GetLinkControlIntf()) {
        control->Recalculate();
        control->Repaint();
    }
}

// Sources without a model datasource behind them are skipped, and one used by several columns is
// listed once. The sides are rebuilt straight away because they are derived from this list.
void TacLink::UpdateReferencedSources() {
    referencedSources_.clear();
    if (condition_ != nullptr) {
        std::vector<TSQLFromSource*> used;
        condition_->CollectUsedDatasourcesTree(used);
        for (TSQLFromSource* source : used)
            if (auto* datasource = dynamic_cast<TacDatasource*>(source->LinkedDatasource.Get()))
                AddOnce(referencedSources_, datasource);
    }
    UpdateSides(JoinedSource());
}

// Works from referencedSources_ instead of the condition, so it can be repeated after regrouping.
// Take a group with the items A and G, where G holds B and C, and the condition A.x = C.y with G
// as joined source: G is entered first, then A as a direct item; C is left over, is found inside
// G, and G isn't added again. The sides are G and A.
void TacLink::UpdateSides(TacDatasourceBase* joinedSource) {
    sides_.clear();
    if (joinedSource != nullptr) sides_.push_back(joinedSource);
    if (ownerGroup_ == nullptr) return;
    std::vector<TacDatasource*> leftOver;
    for (TacDatasource* datasource : referencedSources_) {
        if (datasource->Group() == ownerGroup_)
            AddOnce<TacDatasourceBase>(sides_, datasource);
        else
            leftOver.push_back(datasource);
    }
    // Looks for the nested groups that contain the left-over sources and stops once all are
    // placed. A source found in none of them adds no side.
    for (int i = 0; i < ownerGroup_->GetItemCount() && !leftOver.empty(); ++i) {
        auto* nested = dynamic_cast<TacDatasourceGroup*>(&ownerGroup_->GetItem(i));
        if (nested == nullptr) continue;
        const auto contained = std::remove_if(leftOver.begin(), leftOver.end(), [&](TacDatasource* datasource) {
            return nested->Contains(*datasource, true);
        });
        if (contained == leftOver.end()) continue;
        AddOnce<TacDatasourceBase>(sides_, nested);
        leftOver.erase(contained, leftOver.end());
    }
}

// The ends, outer flags and cardinalities stay as they are; only the sides are rebuilt for the new
// item. Both the old and the new item are marked changed.
void TacLink::RepointJoinedSource(TacDatasourceBase& item) {
    if (TacDatasourceBase* old = JoinedSource(); old != nullptr && old != &item) old->Changed();
    joinedSource_ = &item;
    UpdateSides(&item);
    Touch();
}

void TacLink::RemoveSide(const TacDatasourceBase& item) { std::erase(sides_, &item); }

// Starts by emptying both ends, so any early return leaves a link that is no field pair, with no
// datasources, fields or flags from an earlier condition.
void TacLink::UpdateFieldPair() {
    left_ = TEnd();
    right_ = TEnd();
    if (condition_ == nullptr || sides_.empty() || sides_.size() > 2) return;
    const std::vector<TSQLObjectColumn*> columns = GetDistinctColumns(*condition_);
    if (columns.size() != 2) return;
    TacDatasource* first = ModelDatasourceOf(*columns[0]);
    TacDatasource* second = ModelDatasourceOf(*columns[1]);
    if (first == nullptr || second == nullptr || first == second) return;
    TSQLObjectColumn* leftColumn = columns[0];
    TSQLObjectColumn* rightColumn = columns[1];
    // With a joined source the order of the ends follows the FROM clause, not the text. In FROM a
    // JOIN b ON b.id = a.id the first column belongs to b, the joined source, and the second to
    // the earlier a, so they are exchanged and a becomes the left end. If neither order fits, as
    // when both columns belong to earlier items, the link is no field pair. Without a joined
    // source the written order stands.
    if (TacDatasourceBase* joined = JoinedSource(); joined != nullptr && ownerGroup_ != nullptr) {
        if (ownerGroup_->EarlierItemContains(*second, *joined) && joined->Contains(*first, true)) {
            std::swap(first, second);
            std::swap(leftColumn, rightColumn);
        } else if (!(ownerGroup_->EarlierItemContains(*first, *joined) && joined->Contains(*second, true))) {
            return;
        }
    }
    isFieldPair_ = true;
    // Makes a separate name node in the link's own context, so the ends don't point into the
    // condition tree.
    const auto nameOf = [&](const TSQLObjectColumn& column) {
        TastPtr<TSQLQualifiedName> name = NewNode<TSQLQualifiedName>(SQLContext());
        name->Assign(column);
        return name;
    };
    left_.Datasource = first;
    left_.Field = nameOf(*leftColumn);
    right_.Datasource = second;
    right_.Field = nameOf(*rightColumn);
}

// In an ON clause the answer is the join kind of the joined source. In WHERE it has to be read
// from the condition itself, first from the marks on columns and then from a starred operator.
bool TacLink::UpdateOuter(bool left) const {
    TacDatasourceBase* joined = JoinedSource();
    if (!inWhereClause_) {
        const TSQLJoinKind* kind = joined != nullptr ? joined->GetJoinKind() : nullptr;
        if (kind == nullptr) return false;
        return left ? kind->IsLeftOuter() : kind->IsRightOuter();
    }
    if (condition_ == nullptr) return false;
    std::vector<TSQLObjectColumn*> columns;
    condition_->CollectUsedColumnsTree(columns);
    for (TSQLObjectColumn* column : columns) {
        if (!column->OuterJoinMark) continue;
        TacDatasource* datasource = ModelDatasourceOf(*column);
        if (datasource == nullptr || joined == nullptr) continue;
        // The mark stands on the side whose rows may be missing, so it makes the opposite side
        // outer. In a.id = b.id(+) with b as joined source, the marked column lies inside the
        // joined source: asked for left, the test is true == true and a keeps all its rows; asked
        // for right, it fails.
        if (joined->Contains(*datasource, true) == left) return true;
    }
    const TSQLExpressionOperatorBinary* operation = GetBracketedBinaryOperator(condition_.get());
    if (operation == nullptr) return false;
    const std::u16string text = operation->OperatorText();
    // Here the star stands on the side that keeps all its rows, the reverse of the (+) mark. It
    // counts only if the operand beside it uses just the datasource of that end.
    if (left && text == u"*=") return LeftDatasource() != nullptr && Uses(operation->Operand.Get(), *LeftDatasource());
    if (!left && text == u"=*") return RightDatasource() != nullptr && Uses(operation->Right.Get(), *RightDatasource());
    return false;
}

// Both ends stay at rcNone unless each is a database object with a known table and a field, and a
// single-field relation connects the two.
void TacLink::UpdateCardinality() {
    left_.Cardinality = right_.Cardinality = TacRelationCardinality::rcNone;
    auto* leftObject = dynamic_cast<TacDataSourceObject*>(LeftDatasource());
    auto* rightObject = dynamic_cast<TacDataSourceObject*>(RightDatasource());
    if (leftObject == nullptr || rightObject == nullptr || leftObject->GetObjectName() == nullptr ||
        rightObject->GetObjectName() == nullptr || left_.Field == nullptr || right_.Field == nullptr)
        return;
    TacMetadataContainer& container = QueryBuilder().MetadataContainer();
    TacMetadataObject* leftTable = container.FindTable(*leftObject->GetObjectName());
    TacMetadataObject* rightTable = container.FindTable(*rightObject->GetObjectName());
    if (leftTable == nullptr || rightTable == nullptr) return;
    // Tries the relations of the left table first, then those of the right one. In the second case
    // the key belongs to the right end, so the two cardinalities are assigned crosswise.
    const TacMetadataRelation* relation =
        FindFieldRelation(container, *leftTable, *rightTable, *left_.Field, *right_.Field);
    if (relation != nullptr) {
        left_.Cardinality = relation->KeyCardinality();
        right_.Cardinality = relation->ChildCardinality();
    } else if ((relation = FindFieldRelation(container, *rightTable, *leftTable, *right_.Field, *left_.Field))) {
        left_.Cardinality = relation->ChildCardinality();
        right_.Cardinality = relation->KeyCardinality();
    } else {
        return;
    }
    // Applies to both search directions. If the relation was found from the left table and its key
    // cardinality is rcOne, the left end has rcOne up to here and the right end has it afterwards.
    if (relation->ForeignKeySide) std::swap(left_.Cardinality, right_.Cardinality);
}

// The current flag of the other end goes along, so only this side changes: with the right end
// already outer, true asks for a full join and false for a right join.
void TacLink::SetLeftOuter(bool value) { SetJoinKind(JoinKindClassFor(value, right_.Outer)); }

void TacLink::SetRightOuter(bool value) { SetJoinKind(JoinKindClassFor(left_.Outer, value)); }

void TacLink::SetJoinKind(const TastNodeClass& kindClass) {
    // For an ON condition the join kind belongs to the joined source, so the request is passed on
    // and the link's own flags aren't set here.
    if (!inWhereClause_) {
        if (TacDatasourceBase* joined = JoinedSource()) joined->SetJoinKindClass(kindClass);
        return;
    }
    if (!isFieldPair_) return;
    // The node is created only to ask the class which sides it keeps; it never enters the tree.
    const TastPtr<TSQLJoinKind> kind = NodeCast<TSQLJoinKind>(kindClass.Create(SQLContext()));
    const TacBaseSyntaxProvider* provider = SQLContext().SyntaxProvider();
    // The flags are set before the marks because both mark methods are driven by them. A dialect
    // with neither notation gets both flags false, which strips the marks of the two ends from the
    // condition.
    WithinUpdate([&] {
        if (provider != nullptr && (provider->SupportsPlusOuterJoin() || provider->SupportsStarEqualOuterJoin())) {
            left_.Outer = kind->IsLeftOuter() && SupportsOuterMarks();
            right_.Outer = kind->IsRightOuter() && SupportsOuterMarks();
        } else {
            left_.Outer = right_.Outer = false;
        }
        const bool plus = provider != nullptr && provider->SupportsPlusOuterJoin();
        if (!plus) {
            SetStarMark(left_.Outer, LeftDatasource());
            SetStarMark(right_.Outer, RightDatasource());
        }
        // Runs for every dialect: where (+) isn't supported it clears the marks left on the
        // columns of both ends.
        SetPlusMarks();
        Touch();
    });
}

bool TacLink::SupportsOuterMarks() const {
    const TacBaseSyntaxProvider* provider = SQLContext().SyntaxProvider();
    if (provider == nullptr) return false;
    if (provider->SupportsJoinSyntax() || provider->SupportsPlusOuterJoin()) return true;
    if (!provider->SupportsStarEqualOuterJoin()) return false;
    // When the star notation is all the dialect has, the mark becomes part of the operator, so
    // only an equality, plain or already starred, can carry it.
    const TSQLExpressionOperatorBinary* operation = GetBracketedBinaryOperator(condition_.get());
    if (operation == nullptr) return false;
    const std::u16string text = operation->OperatorText();
    return text == u"=" || text == u"*=" || text == u"=*";
}

// Writes the mark in the form UpdateOuter reads: on the columns of the side opposite to the one
// that keeps all rows. Left outer therefore turns a.id = b.id into a.id = b.id(+). Columns of
// other datasources keep their marks.
void TacLink::SetPlusMarks() {
    if (condition_ == nullptr) return;
    const TacBaseSyntaxProvider* provider = SQLContext().SyntaxProvider();
    const bool plus = provider != nullptr && provider->SupportsPlusOuterJoin();
    std::vector<TSQLObjectColumn*> columns;
    condition_->CollectUsedColumnsTree(columns);
    for (TSQLObjectColumn* column : columns) {
        TacDatasource* datasource = ModelDatasourceOf(*column);
        if (datasource != nullptr && datasource == LeftDatasource()) column->OuterJoinMark = plus && right_.Outer;
        if (datasource != nullptr && datasource == RightDatasource()) column->OuterJoinMark = plus && left_.Outer;
    }
}

// Picks the place of the star by the operand that uses the datasource, not by the end of the link.
// With a as left end and the condition b.id = a.id, making a outer finds it in the right operand
// and turns = into =*. The tests of the first and last character keep a second call from doubling
// the star.
void TacLink::SetStarMark(bool on, TacDatasource* datasource) {
    TSQLExpressionOperatorBinary* operation = GetBracketedBinaryOperator(condition_.get());
    if (operation == nullptr || datasource == nullptr || !operation->Operator) return;
    std::u16string& text = operation->Operator->Text;
    // front and back must not be called on an empty string.
    if (text.empty()) return;
    if (Uses(operation->Operand.Get(), *datasource)) {
        if (on && text.front() != u'*') text.insert(text.begin(), u'*');
        if (!on && text.front() == u'*') text.erase(text.begin());
    } else if (operation->Right && Uses(operation->Right.Get(), *datasource)) {
        if (on && text.back() != u'*') text.push_back(u'*');
        if (!on && text.back() == u'*') text.pop_back();
    }
}

// The arguments describe the joined source as the right side. If the right end of a field pair
// lies outside it, the flags are crossed: a left join, passed as true and false, then sets the
// flag of the right end. Only the link is marked changed, as the joined source is where the flags
// come from.
void TacLink::TakeOuterFlags(bool leftOuter, bool rightOuter) {
    TacDatasourceBase* joined = JoinedSource();
    const bool rightInside =
        RightDatasource() != nullptr && joined != nullptr && joined->Contains(*RightDatasource(), true);
    if (!isFieldPair_ || rightInside) {
        left_.Outer = leftOuter;
        right_.Outer = rightOuter;
    } else {
        left_.Outer = rightOuter;
        right_.Outer = leftOuter;
    }
    Changed();
}

void TacLink::SwapEnds() {
    TacDatasourceBase* joined = JoinedSource();
    // Both ends are read before the swap, since afterwards the same calls would return them
    // exchanged.
    TacDatasource* oldLeft = LeftDatasource();
    TacDatasource* oldRight = RightDatasource();
    std::swap(left_, right_);
    // The joined source moves to the opposite end. The previous one is marked changed below, and
    // Touch does the same for the new one.
    joinedSource_ = joined == oldRight ? static_cast<TacDatasourceBase*>(oldLeft) : oldRight;
    if (joined != nullptr) joined->Changed();
    Touch();
}

// Called for a datasource whose place is taken by a group. If A and B are both sides and both go
// into G, the first call turns A, B into G, B; the second finds G present and drops B, so an item
// never stands twice. The referenced sources stay, since they name datasources, not items of the
// group.
void TacLink::ReplaceSide(TacDatasourceBase& datasource, TacDatasourceGroup& group) {
    const auto at = std::find(sides_.begin(), sides_.end(), &datasource);
    if (at != sides_.end()) {
        if (std::find(sides_.begin(), sides_.end(), &group) != sides_.end())
            sides_.erase(at);
        else
            *at = &group;
    }
    if (JoinedSource() == &datasource) {
        joinedSource_ = &group;
        Touch();
    }
}

void TacLink::SetOwnerGroup(TacDatasourceGroup* group) {
    // Without this test the link would be taken out of its group and listed again, with a needless
    // regrouping.
    if (group == ownerGroup_) return;
    TacDatasourceGroup* old = ownerGroup_;
    // A group that is being destroyed still gives up the link, but is spared the update and the
    // regrouping.
    const bool oldAlive = old != nullptr && !old->IsDestroying();
    if (oldAlive) old->BeginUpdate();
    // Both groups are held in an update while the link belongs to one list and not yet to the
    // other; the second function closes what was opened here.
    if (group != nullptr) group->BeginUpdate();
    Finally(
        [&] {
            if (old != nullptr) {
                old->ExtractLink(*this);
                if (oldAlive) old->MarkRegroup();
            }
            ownerGroup_ = group;
            if (group != nullptr) {
                group->AddLinkToList(*this);
                group->MarkRegroup();
            }
            SetParentObject(group);
        },
        [&] {
            if (group != nullptr) group->EndUpdate();
            if (oldAlive) old->EndUpdate();
        });
}

// The left end is the side nearest the end of the group, leaving out the joined source. With D
// joined at index 3 and further sides at 0 and 1, the item at 1 is taken. If the condition touches
// only D, the item just before it, at 2, serves instead. When D is the first item there is none,
// and the left end stays empty.
void TacLink::SetDefaultEnds() {
    TacDatasourceBase* joined = JoinedSource();
    if (ownerGroup_ == nullptr) return;
    TacDatasourceBase* leftItem = nullptr;
    int leftIndex = -1;
    for (TacDatasourceBase* side : sides_) {
        // An index of -1 can never exceed leftIndex, so the joined source and sides not directly
        // in the group are passed over.
        const int index = side != joined ? ownerGroup_->IndexOf(*side) : -1;
        if (index > leftIndex) {
            leftIndex = index;
            leftItem = side;
        }
    }
    if (leftItem == nullptr && joined != nullptr) {
        const int index = ownerGroup_->IndexOf(*joined);
        if (index > 0) leftItem = &ownerGroup_->GetItem(index - 1);
    }
    left_.Datasource = FirstDatasourceOf(leftItem);
    right_.Datasource = FirstDatasourceOf(joined);
}

// Makes the same test as UpdateFieldPair for a joined source, but before any link exists. The
// columns may be written in either order.
bool TacLink::IsJoinCondition(TacDatasourceBase& datasource, TSQLExpressionItem* condition) {
    TacDatasourceGroup* group = datasource.Group();
    if (condition == nullptr || group == nullptr) return false;
    const std::vector<TSQLObjectColumn*> columns = GetDistinctColumns(*condition);
    if (columns.size() != 2) return false;
    TacDatasource* first = ModelDatasourceOf(*columns[0]);
    TacDatasource* second = ModelDatasourceOf(*columns[1]);
    if (first == nullptr || second == nullptr || first == second) return false;
    return (group->EarlierItemContains(*first, datasource) && datasource.Contains(*second, true)) ||
           (group->EarlierItemContains(*second, datasource) && datasource.Contains(*first, true));
}

// Unlike IsJoinCondition it asks nothing about position: the two datasources must only differ and
// belong to the same union sub-query as the group.
bool TacLink::IsWhereJoinCondition(TacDatasourceGroup& group, TSQLExpressionItem* condition) {
    if (GetBracketedBinaryOperator(condition) == nullptr) return false;
    const std::vector<TSQLObjectColumn*> columns = GetDistinctColumns(*condition);
    if (columns.size() != 2) return false;
    const TacDatasource* first = ModelDatasourceOf(*columns[0]);
    const TacDatasource* second = ModelDatasourceOf(*columns[1]);
    return first != nullptr && second != nullptr && first != second &&
           first->UnionSubQuery() == group.UnionSubQuery() && second->UnionSubQuery() == group.UnionSubQuery();
}

bool TacLink::ReferencesDatasource(TacQueryBuilderControlOwner& datasource) {
    if (std::find(referencedSources_.begin(), referencedSources_.end(), &datasource) != referencedSources_.end())
        return true;
    if (JoinedSource() == &datasource) return true;
    // In a group of exactly two items the link counts as joining both, even when its condition,
    // such as 1 = 1, names neither.
    if (ownerGroup_ == nullptr || ownerGroup_->GetItemCount() != 2) return false;
    return &ownerGroup_->GetItem(0) == &datasource || &ownerGroup_->GetItem(1) == &datasource;
}

IacLinkControl* TacLink::GetLinkControlIntf() const { return dynamic_cast<IacLinkControl*>(GetControl(0)); }

} // namespace velmar
