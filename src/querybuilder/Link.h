#pragma once

#include "querybuilder/QueryBuilderControlOwner.h"
#include "rtl/WeakRef.h"
#include "sql/metadata/MetadataRelation.h"
#include "sql/tree/ExpressionItem.h"
#include "sql/tree/QualifiedName.h"

#include <vector>

namespace velmar {

class IacLinkControl;
class TacDatasource;
class TacDatasourceBase;
class TacDatasourceGroup;
class TSQLObjectColumn;

// One join condition between datasources of a union sub-query, drawn as a line between two datasource windows.
// The condition stands either in the ON clause of its joined source or in WHERE. From the condition the link
// derives the ends of the line: when it compares one column of an earlier FROM item with one column inside the
// joined source, it is a field pair and the line runs between those two field rows; the left end is always the
// earlier one. Each end knows whether it keeps all its rows (outer join) and its cardinality from the
// database's foreign-key relations.
class TacLink : public TacQueryBuilderControlOwner {
public:
    // Owned by the root group of the join tree, listed by ownerGroup.
    TacLink(TacQueryBuilderControlOwner& owner, TacDatasourceGroup& ownerGroup, TacQueryBuilder& queryBuilder);
    ~TacLink() override;

    TacDatasourceGroup* OwnerGroup() const { return ownerGroup_; }
    TacDatasourceBase* JoinedSource() const;
    TSQLExpressionItem* GetCondition() const { return condition_.get(); }
    // The datasources the condition refers to.
    const std::vector<TacDatasource*>& ReferencedSources() const { return referencedSources_; }
    // The items of the owner group the condition touches, the joined source first.
    const std::vector<TacDatasourceBase*>& Sides() const { return sides_; }
    bool InWhereClause() const { return inWhereClause_; }
    bool IsFieldPair() const { return isFieldPair_; }
    bool IsNew() const { return isNew_; }
    void ClearNew() { isNew_ = false; }

    TacDatasource* LeftDatasource() const;
    bool LeftOuter() const { return left_.Outer; }
    TSQLQualifiedName* LeftField() const { return left_.Field.get(); }
    TacRelationCardinality LeftCardinality() const { return left_.Cardinality; }
    TacDatasource* RightDatasource() const;
    bool RightOuter() const { return right_.Outer; }
    TSQLQualifiedName* RightField() const { return right_.Field.get(); }
    TacRelationCardinality RightCardinality() const { return right_.Cardinality; }

    // Takes the condition over and derives everything else from it.
    void LoadFromCondition(TacDatasourceBase* joinedSource, TastPtr<TSQLExpressionItem> condition, bool inWhereClause,
                           bool isNew);
    void SetCondition(TastPtr<TSQLExpressionItem> condition);
    void SetLeftOuter(bool value);
    void SetRightOuter(bool value);
    // kindClass is a TSQLJoinKind class.
    void SetJoinKind(const TastNodeClass& kindClass);
    // The outer flags as the join kind of the joined source gives them, seen from the link's ends.
    void TakeOuterFlags(bool leftOuter, bool rightOuter);

    void SwapEnds();
    void ReplaceSide(TacDatasourceBase& datasource, TacDatasourceGroup& group);
    void UpdateSides(TacDatasourceBase* joinedSource);
    // The item no longer stands in the owner group.
    void RemoveSide(const TacDatasourceBase& item);
    // The condition now stands at the item.
    void RepointJoinedSource(TacDatasourceBase& item);
    void SetOwnerGroup(TacDatasourceGroup* group);

    // An ON conjunct of the datasource that joins a column of an earlier item with one inside it.
    static bool IsJoinCondition(TacDatasourceBase& datasource, TSQLExpressionItem* condition);
    // A WHERE conjunct that compares columns of two datasources of the group's union sub-query.
    static bool IsWhereJoinCondition(TacDatasourceGroup& group, TSQLExpressionItem* condition);

    int GetControlCount() override { return 1; }
    // Also true for the joined source, in whose ON clause the condition stands.
    bool ReferencesDatasource(TacQueryBuilderControlOwner& datasource) override;
    IacLinkControl* GetLinkControlIntf() const;

private:
    struct TEnd {
        TacWeakRef<TacDatasource> Datasource;
        bool Outer = false;
        TastPtr<TSQLQualifiedName> Field;
        TacRelationCardinality Cardinality = TacRelationCardinality::rcNone;
    };

    // The ends of a link that is no field pair.
    void SetDefaultEnds();
    void UpdateReferencedSources();
    void UpdateFieldPair();
    bool UpdateOuter(bool left) const;
    void UpdateCardinality();
    void SetPlusMarks();
    void SetStarMark(bool on, TacDatasource* datasource);
    bool SupportsOuterMarks() const;
    // Marks the link and the item whose ON clause it is written into changed.
    void Touch();

    TacDatasourceGroup* ownerGroup_ = nullptr;
    TacWeakRef<TacDatasourceBase> joinedSource_;
    TastPtr<TSQLExpressionItem> condition_;
    std::vector<TacDatasource*> referencedSources_;
    std::vector<TacDatasourceBase*> sides_;
    TEnd left_;
    TEnd right_;
    bool inWhereClause_ = false;
    bool isFieldPair_ = false;
    bool isNew_ = false;
};

// The join kind class for the outer flags: all rows of the left side, all rows of the right side.
const TastNodeClass& JoinKindClassFor(bool leftOuter, bool rightOuter);
// The distinct columns of the condition in order; columns written the same count once.
std::vector<TSQLObjectColumn*> GetDistinctColumns(TSQLExpressionItem& condition);
// The model datasource a column is bound to, or null.
TacDatasource* ModelDatasourceOf(const TSQLObjectColumn& column);

} // namespace velmar
