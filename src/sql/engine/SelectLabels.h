#pragma once

#include "sql/engine/GrammarLabel.h"
#include "sql/engine/PredicateLabels.h"

#include <concepts>

namespace velmar {

// The names of what the shared SELECT builders read (TacSelectTreeBuilder), one group per production, as a
// dialect's grammar gives them. SelectLabelsOf fills a group from the grammar's names where the grammar gives the
// production the group's key name (First, Chain, Clause, Mode, Direction, Sources, Joins,
// Inside, Written, As, Items, Aliased, CountOffset, ElseBranch, FirstStart, Escaped), and then every name of the group must
// be there: a missing one fails to compile. A group the grammar does not name stays empty, for a dialect that
// builds that production itself; a dialect whose
// production of the shape has another name fills the group from it with the group's own function (PGSQL's
// JoinedTable is a Join).
struct TacSelectLabels {
    // SubQuery:First { ( :Union UNION | :Except EXCEPT | :Intersect INTERSECT ):Operator [ ALL ]:All
    // SubQuery }:Rounds, where ALL may stand in the UNION branch, the operator may be UNION alone and MINUS
    // (:Minus) may stand for EXCEPT.
    struct QueriesLabels {
        TacItemLabel First;
        TacConstructLabel Rounds, Operator, All;
        int Union = 0, Except = 1, Intersect = 2, Minus = -1;
    } SubQueryExpressions;
    // ( :Block SubQuerySelectExpression:Select | :Bracketed '(' SubQueryExpressions:Chain ')' ):Form
    struct QueryLabels {
        TacConstructLabel Form;
        int Block = 0;
        TacItemLabel Select, Chain;
    } SubQueryExpression;
    // SelectClause:Clause [ FromClause:Sources ]:From [ WHERE SearchCondition:Condition ]:Where
    // [ GroupByList:Groups ]:GroupBy [ HAVING SearchCondition:Condition ]:Having
    struct BlockLabels {
        TacItemLabel Clause, Sources, Condition, Groups;
        TacConstructLabel From, Where, GroupBy, Having;
    } SubQuerySelectExpression;
    // SELECT ( :Plain nothing | :All ALL | :Distinct DISTINCT ):Mode SelectItems:Items
    struct SelectClauseLabels {
        TacConstructLabel Mode;
        int All = 1, Distinct = 2;
        TacItemLabel Items;
    } SelectClause;
    // Expression:Value [ ( :Asc ASC | :Desc DESC ):Order ]:Direction
    // [ NULLS ( :NullsFirst FIRST | :NullsLast LAST ):NullsOrder ]:Nulls, the NULLS order optional.
    struct OrderByItemLabels {
        TacItemLabel Value;
        TacConstructLabel Direction, Order, Nulls, NullsOrder;
        int Desc = 1, NullsFirst = 0;
    } OrderByItem;
    // FROM [ FromGroup:Group ]:Sources
    struct FromClauseLabels {
        TacConstructLabel Sources;
        TacItemLabel Group;
    } FromClause;
    // FromObject:First { Join:Next }:Joins
    struct FromGroupLabels {
        TacItemLabel First, Next;
        TacConstructLabel Joins;
    } FromGroup;
    // ( :Bracketed '(' ( :Grouped FromGroup:Group ')' | :Derived SubSelectStatement:Query ')'
    //   [ AliasObjectAlias:Alias ]:QueryAlias ):Inside
    // | :Function DatabaseObject:Name '(' ArgumentList:Arguments ')' [ AliasObjectAlias:Alias ]:FunctionAlias
    // | :Table DatabaseObject:Name [ AliasObjectAlias:Alias ]:TableAlias ):Form
    struct FromObjectLabels {
        TacConstructLabel Form, Inside, QueryAlias, FunctionAlias, TableAlias;
        int Bracketed = 0, Function = 1, Grouped = 0;
        TacItemLabel Group, Query, Name, Arguments, Alias;
    } FromObject;
    // ( :Listed ',' FromObject:ListedSource | :Cross CROSS JOIN FromObject:Source
    // | :Qualified ( :Named ( :Inner INNER | :Outer ( :Left LEFT | :Right RIGHT | :Full FULL ):Side
    //   [ OUTER ]:OuterWord ):Kind | :Bare nothing ):Written JOIN FromObject:Source [ Join { Join } ]:Nested
    //   ON SearchCondition:Condition ):Form, the nested joins optional.
    // Without Written the kind's group is flat: ( :Inner INNER | :Outer ( ... ):Side [ OUTER ]:OuterWord
    // | :Bare nothing ):Kind.
    struct JoinLabels {
        TacConstructLabel Form, Written, Kind, Side, OuterWord, Nested;
        int Listed = 0, Cross = 1, Named = 0, Outer = 1, Left = 0, Right = 1;
        TacItemLabel ListedSource, Source, Condition;
        bool FlatKind = false;
        int Inner = 0;
    } Join;
    // [ AS ]:As Identifier:Name
    struct AliasLabels {
        TacConstructLabel As;
        TacItemLabel Name;
    } AliasObjectAlias;
    // [ Expression { ',' Expression } ]:Items
    struct ArgumentListLabels {
        TacConstructLabel Items;
    } ArgumentList;
    // ( :Star '*' | :TableStar DatabaseObject:Table '.*' | Expression:Value [ [ AS ]:As Alias:Alias ]:Aliased ):Form,
    // or with AS required: [ AS:AsWord Alias:Alias ]:Aliased.
    struct SelectItemLabels {
        TacConstructLabel Form, Aliased, As;
        int Star = 0, TableStar = 1;
        TacItemLabel Table, Value, Alias, AsWord;
        bool AsRequired = false;
    } SelectItem;
    // LIMIT ( :CountOffset integer:Count OFFSET integer:Offset
    // | :OffsetCount integer:LeadingOffset ',' integer:TrailingCount | :CountOnly integer:Count ):Form
    struct LimitLabels {
        TacConstructLabel Form;
        int CountOffset = 0, OffsetCount = 1;
        TacItemLabel Count, Offset, LeadingOffset, TrailingCount;
    } Limit;
    // CASE ( :Simple ... | :Searched ... ):Form [ ELSE Expression:Else ]:ElseBranch END
    struct CaseLabels {
        TacConstructLabel Form, ElseBranch;
        int Searched = 1;
        TacItemLabel Else;
    } ExpressionCaseFunction;
    // '(' Expression:FirstStart ',' Expression:FirstEnd ')' OVERLAPS '(' Expression:SecondStart ','
    // Expression:SecondEnd ')'
    struct OverlapsLabels {
        TacItemLabel FirstStart, FirstEnd, SecondStart, SecondEnd;
    } Overlaps;
    // ( :Integer integer:Value | :Real real:Value | :Hex hex_literal:Value | :Null NULL | :String TokenString:Value
    // | :Escaped escape_literal:Value | fixed word:Value ... ):Form, with TokenString = string:Text
    struct ConstantLabels {
        TacConstructLabel Form;
        int Integer = -1, Real = -1, Hex = -1, Null = -1, String = -1, Escaped = -1;
        TacItemLabel Value, StringText;
    } ExpressionConstant;
    // The predicate with its tests (TacPredicateLabels shows the form).
    TacPredicateLabels Predicate;
};

// The groups from a production's names, for a production of the group's shape under another name.
template <class P>
constexpr TacSelectLabels::JoinLabels JoinLabelsOf() {
    TacSelectLabels::JoinLabels l;
    l.Form = P::Form;
    l.Kind = P::Kind;
    l.Side = P::Side;
    l.OuterWord = P::OuterWord;
    l.Listed = P::Listed;
    l.Cross = P::Cross;
    l.Inner = P::Inner;
    l.Outer = P::Outer;
    l.Left = P::Left;
    l.Right = P::Right;
    l.ListedSource = P::ListedSource;
    l.Source = P::Source;
    l.Condition = P::Condition;
    if constexpr (requires { P::Written; }) {
        l.Written = P::Written;
        l.Named = P::Named;
    } else {
        l.FlatKind = true;
    }
    if constexpr (requires { P::Nested; }) l.Nested = P::Nested;
    return l;
}

template <class P>
constexpr TacSelectLabels::FromGroupLabels FromGroupLabelsOf() {
    return {P::First, P::Next, P::Joins};
}

template <class P>
constexpr TacSelectLabels::CaseLabels CaseLabelsOf() {
    return {P::Form, P::ElseBranch, P::Searched, P::Else};
}

// The constant's names and those of its string production (TokenString or another name of that shape).
template <class P, class Text>
constexpr TacSelectLabels::ConstantLabels ConstantLabelsOf() {
    return {P::Form, P::Integer, P::Real, P::Hex, P::Null, P::String, P::Escaped, P::Value, Text::Text};
}

template <class P>
constexpr TacSelectLabels::AliasLabels AliasLabelsOf() {
    return {P::As, P::Name};
}

template <class P>
constexpr TacSelectLabels::OverlapsLabels OverlapsLabelsOf() {
    return {P::FirstStart, P::FirstEnd, P::SecondStart, P::SecondEnd};
}

// The labels of the shared SELECT builders from the grammar names G (GrammarNames.h of a dialect).
template <class G>
constexpr TacSelectLabels SelectLabelsOf() {
    TacSelectLabels l;
    if constexpr (requires { G::SubQueryExpressions::First; }) {
        using P = typename G::SubQueryExpressions;
        l.SubQueryExpressions.First = P::First;
        l.SubQueryExpressions.Rounds = P::Rounds;
        if constexpr (requires { P::Minus; })
            l.SubQueryExpressions = {P::First, P::Rounds, P::Operator, P::All, P::Union, -1, P::Intersect, P::Minus};
        else if constexpr (requires { P::Operator; })
            l.SubQueryExpressions = {P::First, P::Rounds, P::Operator, P::All, P::Union, P::Except, P::Intersect};
        else if constexpr (requires { P::All; })
            l.SubQueryExpressions.All = P::All;
    }
    if constexpr (requires { G::SubQueryExpression::Chain; }) {
        using P = typename G::SubQueryExpression;
        l.SubQueryExpression = {P::Form, P::Block, P::Select, P::Chain};
    }
    if constexpr (requires { G::SubQuerySelectExpression::Clause; }) {
        using P = typename G::SubQuerySelectExpression;
        l.SubQuerySelectExpression = {P::Clause, P::Sources, P::Condition, P::Groups,
                                      P::From,   P::Where,   P::GroupBy,   P::Having};
    }
    if constexpr (requires { G::SelectClause::Mode; }) {
        using P = typename G::SelectClause;
        l.SelectClause = {P::Mode, P::All, P::Distinct, P::Items};
    }
    if constexpr (requires { G::OrderByItem::Direction; }) {
        using P = typename G::OrderByItem;
        l.OrderByItem.Value = P::Value;
        l.OrderByItem.Direction = P::Direction;
        l.OrderByItem.Order = P::Order;
        l.OrderByItem.Desc = P::Desc;
        if constexpr (requires { P::Nulls; }) {
            l.OrderByItem.Nulls = P::Nulls;
            l.OrderByItem.NullsOrder = P::NullsOrder;
            l.OrderByItem.NullsFirst = P::NullsFirst;
        }
    }
    if constexpr (requires { G::FromClause::Sources; }) {
        using P = typename G::FromClause;
        l.FromClause = {P::Sources, P::Group};
    }
    if constexpr (requires { G::FromGroup::Joins; }) l.FromGroup = FromGroupLabelsOf<typename G::FromGroup>();
    if constexpr (requires { G::FromObject::Inside; }) {
        using P = typename G::FromObject;
        l.FromObject = {P::Form,      P::Inside,    P::QueryAlias, P::FunctionAlias, P::TableAlias,
                        P::Bracketed, P::Function,  P::Grouped,    P::Group,         P::Query,
                        P::Name,      P::Arguments, P::Alias};
    }
    if constexpr (requires { G::Join::Written; }) l.Join = JoinLabelsOf<typename G::Join>();
    if constexpr (requires { G::AliasObjectAlias::As; })
        l.AliasObjectAlias = AliasLabelsOf<typename G::AliasObjectAlias>();
    if constexpr (requires { G::ArgumentList::Items; }) l.ArgumentList.Items = G::ArgumentList::Items;
    if constexpr (requires { G::SelectItem::Aliased; }) {
        using P = typename G::SelectItem;
        l.SelectItem.Form = P::Form;
        l.SelectItem.Aliased = P::Aliased;
        l.SelectItem.Star = P::Star;
        l.SelectItem.TableStar = P::TableStar;
        l.SelectItem.Table = P::Table;
        l.SelectItem.Value = P::Value;
        l.SelectItem.Alias = P::Alias;
        if constexpr (requires { P::AsWord; }) {
            l.SelectItem.AsWord = P::AsWord;
            l.SelectItem.AsRequired = true;
        } else {
            l.SelectItem.As = P::As;
        }
    }
    if constexpr (requires { G::Limit::CountOffset; }) {
        using P = typename G::Limit;
        l.Limit = {P::Form, P::CountOffset, P::OffsetCount, P::Count, P::Offset, P::LeadingOffset, P::TrailingCount};
    }
    if constexpr (requires { G::ExpressionCaseFunction::ElseBranch; })
        l.ExpressionCaseFunction = CaseLabelsOf<typename G::ExpressionCaseFunction>();
    if constexpr (requires { G::ExpressionConstant::Escaped; })
        l.ExpressionConstant = ConstantLabelsOf<typename G::ExpressionConstant, typename G::TokenString>();
    if constexpr (requires { G::Overlaps::FirstStart; }) l.Overlaps = OverlapsLabelsOf<typename G::Overlaps>();
    if constexpr (requires { G::ExpressionOverlaps::FirstStart; })
        l.Overlaps = OverlapsLabelsOf<typename G::ExpressionOverlaps>();
    if constexpr (requires {
                      { G::Predicate::Tested } -> std::convertible_to<int>;
                      G::Predicate::Tail;
                  })
        l.Predicate = PredicateLabelsOf<G>();
    return l;
}

// The same, kept for the life of the program, for the builders to hold.
template <class G>
inline constexpr TacSelectLabels kSelectLabels = SelectLabelsOf<G>();

} // namespace velmar
