/*
 * Turns the records the parser made of an Oracle query into the syntax tree. Each method takes a
 * view of one grammar rule, asks which alternative or optional parts were read, makes the node and
 * calls the methods of the nested rules for its children, so control runs from the statement down
 * and finished nodes are handed back up. Shapes shared with other dialects are left to
 * TacSelectTreeBuilder, which finds its way by the label table below. Clauses that only Oracle has
 * are put on extenders of the shared nodes. An optional part is opened with Construct only after
 * Taken has confirmed it.
 */
#include "dialects/oracle/OracleTreeBuilder.h"

#include "dialects/oracle/OracleExtenders.h"
#include "dialects/oracle/OracleModelClause.h"
#include "dialects/oracle/OracleNodes.h"
#include "rtl/StrToNumber.h"
#include "rtl/Unicode.h"
#include "sql/tree/AliasExpression.h"
#include "sql/tree/DatabaseObject.h"
#include "sql/tree/ExpressionItem.h"
#include "sql/tree/ExpressionsList.h"
#include "sql/tree/FromGroup.h"
#include "sql/tree/FromObject.h"
#include "sql/tree/NodeWithList.h"
#include "sql/tree/OrderByClause.h"
#include "sql/tree/QualifiedName.h"
#include "sql/tree/SelectItem.h"
#include "sql/tree/SubQuerySelectExpression.h"
#include "sql/tree/SubQuerySelectMode.h"
#include "sql/tree/SubSelectStatement.h"
#include "sql/tree/WithClause.h"

namespace velmar {

using G = grammar::oracle;
using namespace oracle;

namespace {

// The shared builders' names, with those of the productions this grammar writes in their shapes under names of
// its own: the FROM group, the joins with their flat kind group, the alias, the arguments, CASE and the constants.
constexpr TacSelectLabels OracleSelectLabels() {
    // The labels taken from the grammar as a whole come first, and the assignments after them
    // replace single groups. In the other order the general labels would overwrite the Oracle
    // ones.
    TacSelectLabels labels = SelectLabelsOf<G>();
    labels.FromGroup = FromGroupLabelsOf<G::FromItems>();
    labels.Join = JoinLabelsOf<G::JoinClause>();
    labels.AliasObjectAlias = AliasLabelsOf<G::ObjectAlias>();
    labels.ArgumentList.Items = G::FunctionArguments::Items;
    labels.ExpressionCaseFunction = CaseLabelsOf<G::CaseExpression>();
    labels.ExpressionConstant = ConstantLabelsOf<G::Constant, G::StringLiteral>();
    return labels;
}

// Computed at compile time and kept for the life of the program, so it outlives each builder that
// hands it to its base class.
constexpr TacSelectLabels kOracleSelectLabels = OracleSelectLabels();

// The statement and the sub-query, each read by the names of its own rule, fill their WITH clause, chain and
// ORDER BY alike.
template <class Rule>
void FillQueries(const OracleTreeBuilder& builder, const TacRecordView& view, TSQLSubSelectStatement& statement) {
    // Rule supplies only labels, so a rule used here has to name its parts WithPart, Headed, With,
    // Chain, OrderBy and Clause. The WITH part is a choice that is present in the record either
    // way, hence the test of its decision; ORDER BY is an optional part, hence Taken.
    const TacRecordView withPart = view.Construct(Rule::WithPart);
    if (withPart.Decision() == Rule::Headed)
        statement.WithClause.Reset(builder.MakeWithClause(withPart.Sub(Rule::With)));
    builder.MakeSubQueryExpressions(view.Sub(Rule::Chain), statement);
    if (view.Taken(Rule::OrderBy))
        statement.OrderBy.Reset(builder.MakeOrderByClause(view.Construct(Rule::OrderBy).Sub(Rule::Clause)));
}

// Shared by the RULES clause and the single rule, whose grammar rules have labels of their own;
// the caller passes the ones that fit its view. ALL belongs to the UPSERT alternative, so it is
// asked for only once that alternative is known. UPSERT ALL gives UpsertAll, UPSERT alone gives
// Upsert, and None records that no mode was written.
ToraModelUpdateMode UpdateModeOf(const TacRecordView& mode, int update, int upsert, TacConstructLabel upsertAll) {
    if (mode.Decision() == update) return ToraModelUpdateMode::Update;
    if (mode.Decision() != upsert) return ToraModelUpdateMode::None;
    return mode.Taken(upsertAll) ? ToraModelUpdateMode::UpsertAll : ToraModelUpdateMode::Upsert;
}

} // namespace

OracleTreeBuilder::OracleTreeBuilder(TacBaseSQLContext& context) : TacSelectTreeBuilder(context, kOracleSelectLabels) {}

// The closing ';' or '/' ends the statement and is not kept.
TastPtr<TSQLSelectStatement> OracleTreeBuilder::MakeSelectStatement(const TacRecordView& view) const {
    using R = G::SelectStatement;
    TastPtr<TSQLSelectStatement> statement = New<TSQLSelectStatement>();
    FillQueries<R>(*this, view, *statement);
    // FOR UPDATE and the restriction share one extender, which is asked for only when at least one
    // of them was read. A plain SELECT leaves its node without Oracle's additions.
    if (view.Taken(R::Locking) || view.Taken(R::Restricted)) {
        ToraSQLSelectStatementExtender& extender = ExtenderOf<ToraSQLSelectStatementExtender>(*statement);
        if (view.Taken(R::Locking))
            extender.ForUpdateClause.Reset(MakeForUpdateClause(view.Construct(R::Locking).Sub(R::ForUpdate)));
        if (view.Taken(R::Restricted))
            extender.RestrictionClause.Reset(
                MakeSubQueryRestrictionClause(view.Construct(R::Restricted).Sub(R::Restriction)));
    }
    return statement;
}

TastPtr<TSQLWithClause> OracleTreeBuilder::MakeWithClause(const TacRecordView& view) const {
    return ListOf<TSQLWithClause>(view, [&](const TacRecordView& item) {
        using R = G::WithClauseItem;
        // Only a name and a query are read from an item: the rule has no label to offer for a
        // column list, so none is given.
        return WithClauseItem(item, {.Name = R::Name, .Query = R::Query, .ColumnList = std::nullopt, .Columns = {}},
                              {});
    });
}

// WAIT's count is read strictly: a number outside the 32-bit range ends the parse with a conversion error.
TastPtr<ToraSQLForUpdateClause> OracleTreeBuilder::MakeForUpdateClause(const TacRecordView& view) const {
    using R = G::ForUpdateClause;
    TastPtr<ToraSQLForUpdateClause> clause = New<ToraSQLForUpdateClause>();
    // The columns of FOR UPDATE OF are added in the order written; without OF the clause has no
    // items.
    if (view.Taken(R::Columns))
        ForEachProduction(view.Construct(R::Columns),
                          [&](const TacRecordView& column) { clause->Add(MakeObjectColumn(column)); });
    // When neither NOWAIT nor WAIT was written, the wait mode keeps the value the new node starts
    // with.
    if (view.Taken(R::Waiting)) {
        const TacRecordView mode = view.Construct(R::Waiting).Construct(R::Mode);
        if (mode.Decision() == R::NoWait) {
            clause->WaitMode = ToraWaitMode::NoWait;
        } else {
            clause->WaitMode = ToraWaitMode::Wait;
            // The record's text is UTF-16 and the conversion takes UTF-8. WAIT 5 ends up as the
            // mode Wait with 5 seconds.
            clause->WaitSeconds = StrToInt(Utf16ToUtf8(mode.Text(R::Seconds)));
        }
    }
    return clause;
}

TastPtr<ToraSQLSubQueryRestrictionClause>
OracleTreeBuilder::MakeSubQueryRestrictionClause(const TacRecordView& view) const {
    using R = G::SubQueryRestrictionClause;
    TastPtr<ToraSQLSubQueryRestrictionClause> clause = New<ToraSQLSubQueryRestrictionClause>();
    const TacRecordView kind = view.Construct(R::Kind);
    // Only the check option changes Kind and can carry a constraint name. The other alternative
    // leaves both fields as the new node has them.
    if (kind.Decision() == R::CheckOption) {
        clause->Kind = ToraRestrictionKind::CheckOption;
        if (kind.Taken(R::Constrained))
            clause->Constraint.Reset(MakeSearchCondition(kind.Construct(R::Constrained).Sub(R::Constraint)));
    }
    return clause;
}

TastPtr<TSQLSubSelectStatement> OracleTreeBuilder::MakeSubSelectStatement(const TacRecordView& view) const {
    // Nested queries come back to this method, from FROM sources and from MODEL's reference
    // models, so each level of nesting runs inside its own Descend.
    return Descend([&] {
        TastPtr<TSQLSubSelectStatement> statement = New<TSQLSubSelectStatement>();
        FillQueries<G::SubSelectStatement>(*this, view, *statement);
        return statement;
    });
}

TastPtr<TSQLSubQuerySelectExpression> OracleTreeBuilder::MakeSubQuerySelectExpression(const TacRecordView& view) const {
    using R = G::SubQuerySelectExpression;
    // The base builds the parts that all dialects share; the hierarchical and MODEL clauses are
    // then added to the finished block.
    TastPtr<TSQLSubQuerySelectExpression> block = TacSelectTreeBuilder::MakeSubQuerySelectExpression(view);
    const TacRecordView hierarchy = view.Construct(R::HierarchyPart);
    const bool hierarchical = hierarchy.Decision() == R::Hierarchical;
    // One extender serves both clauses, and a block with neither does not ask for it.
    if (hierarchical || view.Taken(R::Modelled)) {
        ToraSQLSubQueryExtender& extender = ExtenderOf<ToraSQLSubQueryExtender>(*block);
        if (hierarchical) extender.HierarchicalClause.Reset(MakeHierarchicalQueryClause(hierarchy.Sub(R::Hierarchy)));
        if (view.Taken(R::Modelled))
            extender.ModelClause.Reset(MakeModelClause(view.Construct(R::Modelled).Sub(R::Model)));
    }
    return block;
}

void OracleTreeBuilder::MakeSelectClause(const TacRecordView& view, TSQLSubQuerySelectExpression& block) const {
    TacSelectTreeBuilder::MakeSelectClause(view, block);
    // UNIQUE is Oracle's synonym for DISTINCT and gets a mode node of its own, so the tree keeps
    // which word was written. The base has to run first, because this Reset replaces whatever mode
    // it set.
    if (view.Branch(G::SelectClause::Mode) == G::SelectClause::Unique)
        block.SelectMode.Reset(New<TSQLSubQuerySelectModeUnique>());
}

TastPtr<TSQLOrderByClause> OracleTreeBuilder::MakeOrderByClause(const TacRecordView& view) const {
    TastPtr<TSQLOrderByClause> clause = TacSelectTreeBuilder::MakeOrderByClause(view);
    // Set from ORDER SIBLINGS BY. It is assigned in both cases, so a plain ORDER BY gives false.
    // Statements, sub-queries and model rules all get their ordering from here.
    clause->Siblings = view.Taken(G::OrderByClause::Siblings);
    return clause;
}

// START WITH before or after CONNECT BY makes the same node.
TastPtr<ToraSQLHierarchicalQueryClause>
OracleTreeBuilder::MakeHierarchicalQueryClause(const TacRecordView& view) const {
    using R = G::HierarchicalQueryClause;
    TastPtr<ToraSQLHierarchicalQueryClause> clause = New<ToraSQLHierarchicalQueryClause>();
    const TacRecordView form = view.Construct(R::Form);
    // This form also covers a CONNECT BY with no START WITH at all: "connect by prior id = mgr"
    // comes here with Started not taken, and the start condition stays empty.
    if (form.Decision() == R::StartFirst) {
        if (form.Taken(R::Started))
            clause->StartWithCondition.Reset(MakeSearchCondition(form.Construct(R::Started).Sub(R::Start)));
        clause->NoCycle = form.Branch(R::Cycle) == R::NoCycle;
        clause->ConnectByCondition.Reset(MakeSearchCondition(form.Sub(R::Connect)));
    } else {
        // Here CONNECT BY was read first and START WITH follows. This form exists only when both
        // are written, so neither needs a Taken test. Its parts have labels of their own; those of
        // the other form would not find them.
        clause->NoCycle = form.Branch(R::TrailingCycle) == R::NoCycle;
        clause->ConnectByCondition.Reset(MakeSearchCondition(form.Sub(R::LeadingConnect)));
        clause->StartWithCondition.Reset(MakeSearchCondition(form.Sub(R::TrailingStart)));
    }
    return clause;
}

TastPtr<TSQLSelectItem> OracleTreeBuilder::MakeSelectItem(const TacRecordView& view) const {
    // The shared code builds the item and calls back for the alias name alone, which lets Oracle
    // accept an alias in single quotes.
    return SelectItem(view, [&](const TacRecordView& name, TSQLAliasExpression& alias) { MakeAliasName(name, alias); });
}

// An alias in single quotes keeps its quotes.
void OracleTreeBuilder::MakeAliasName(const TacRecordView& view, TSQLAliasExpression& alias) const {
    using R = G::AliasName;
    // Both alternatives keep their operand under the label Name, so the decision is what tells an
    // identifier from a string. The alias total becomes an identifier node, 'Total' a string
    // literal node.
    const TacRecordView form = view.Construct(R::Form);
    if (form.Decision() == R::Word)
        alias.AliasName.Reset(MakeIdentifier(form.Sub(R::Name)));
    else
        alias.AliasName.Reset(MakeStringLiteral(form.Sub(R::Name)));
}

TastPtr<TSQLFromSource> OracleTreeBuilder::MakeFromObject(const TacRecordView& view) const {
    using R = G::FromObject;
    const TacRecordView form = view.Construct(R::Form);
    // A bracketed group is returned at once; an alias is looked for only on a single source.
    if (form.Decision() == R::Bracketed) {
        TastPtr<TSQLFromGroup> group = New<TSQLFromGroup>();
        MakeFromGroup(form.Sub(R::Group), *group);
        return group;
    }
    TastPtr<TSQLFromSource> source = MakeFromSource(form.Sub(R::Source));
    // The alias is set here for each kind of source that MakeFromSource can return, so its
    // branches need not deal with aliases.
    if (form.Taken(R::Aliased)) source->Alias.Reset(MakeAliasObjectAlias(form.Construct(R::Aliased).Sub(R::Alias)));
    return source;
}

TastPtr<TSQLFromSource> OracleTreeBuilder::MakeFromSource(const TacRecordView& view) const {
    using R = G::FromSource;
    const TacRecordView form = view.Construct(R::Form);
    // PARTITION and SAMPLE after a table, ONLY's or a plain one.
    const auto addClauses = [&](TSQLFromObject& object, TacConstructLabel partitioned, TacConstructLabel sampled) {
        if (!form.Taken(partitioned) && !form.Taken(sampled)) return;
        ToraSQLFromObjectExtender& extender = ExtenderOf<ToraSQLFromObjectExtender>(object);
        if (form.Taken(partitioned))
            extender.PartitionClause.Reset(MakePartitionClause(form.Construct(partitioned).Sub(R::Partition)));
        if (form.Taken(sampled)) extender.SampleClause.Reset(MakeSampleClause(form.Construct(sampled).Sub(R::Sample)));
    };
    switch (form.Decision()) {
    case R::Function: {
        TastPtr<TSQLFromFunction> function = New<TSQLFromFunction>();
        function->FunctionName.Reset(MakeDatabaseObject(form.Sub(R::Name)));
        function->Arguments.Reset(MakeArgumentList(form.Sub(R::Arguments)));
        return function;
    }
    case R::Only: {
        // ONLY (name) gets its own node class, which addClauses still accepts as a TSQLFromObject,
        // so PARTITION and SAMPLE are stored as they are for a plain table.
        TastPtr<ToraSQLFromObjectOnly> object = New<ToraSQLFromObjectOnly>();
        object->ObjectName.Reset(MakeDatabaseObject(form.Sub(R::OnlyName)));
        addClauses(*object, R::OnlyPartitioned, R::OnlySampled);
        return object;
    }
    case R::Table: {
        TastPtr<TSQLFromObject> object = New<TSQLFromObject>();
        object->ObjectName.Reset(MakeDatabaseObject(form.Sub(R::Name)));
        addClauses(*object, R::Partitioned, R::Sampled);
        return object;
    }
    case R::Collection: {
        // A collection holds a full expression where the table and function sources hold an object
        // name.
        TastPtr<ToraSQLFromCollection> collection = New<ToraSQLFromCollection>();
        collection->CollectionExpression.Reset(MakeExpression(form.Sub(R::CollectionExpression)));
        return collection;
    }
    // The alternative left over is the sub-query. A new alternative in the grammar needs a case of
    // its own above, or it would be read here as a query.
    default: {
        TastPtr<TSQLFromQuery> query = New<TSQLFromQuery>();
        query->Statement.Reset(MakeSubSelectStatement(form.Sub(R::Query)));
        // WITH CHECK OPTION and its like go on the query's extender, and only when written.
        if (form.Taken(R::Restricted))
            ExtenderOf<ToraSQLFromQueryExtender>(*query).RestrictionClause.Reset(
                MakeSubQueryRestrictionClause(form.Construct(R::Restricted).Sub(R::Restriction)));
        return query;
    }
    }
}

TastPtr<ToraSQLPartitionClause> OracleTreeBuilder::MakePartitionClause(const TacRecordView& view) const {
    using R = G::PartitionClause;
    TastPtr<ToraSQLPartitionClause> clause = New<ToraSQLPartitionClause>();
    // SUBPARTITION is the case tested for; the other branch means PARTITION.
    clause->Kind =
        view.Branch(R::Kind) == R::Subpartition ? ToraPartitionKind::SubPartition : ToraPartitionKind::Partition;
    clause->Name.Reset(MakeIdentifier(view.Sub(R::Name)));
    return clause;
}

// The numbers keep the text that was read.
TastPtr<ToraSQLSampleClause> OracleTreeBuilder::MakeSampleClause(const TacRecordView& view) const {
    using R = G::SampleClause;
    TastPtr<ToraSQLSampleClause> clause = New<ToraSQLSampleClause>();
    clause->Block = view.Taken(R::Block);
    // The texts are copied into strings that the node owns and are not converted to numbers:
    // SAMPLE (0.10) keeps "0.10" and is not shortened to 0.1.
    clause->Percent = std::u16string(view.Construct(R::PercentForm).Text(R::Percent));
    const TacRecordView seed = view.Construct(R::SeedPart);
    // Without SEED the field stays as the new node has it.
    if (seed.Decision() == R::Seeded) clause->Seed = std::u16string(seed.Construct(R::SeedForm).Text(R::Seed));
    return clause;
}

TastPtr<ToraSQLModelClause> OracleTreeBuilder::MakeModelClause(const TacRecordView& view) const {
    using R = G::ModelClause;
    TastPtr<ToraSQLModelClause> clause = New<ToraSQLModelClause>();
    // These cell options belong to the whole MODEL clause. Each reference model and the main model
    // can have their own, read by the same method and stored on their own nodes.
    if (view.Taken(R::Referencing))
        clause->CellReferenceOptions.Reset(
            MakeModelCellReferenceOptions(view.Construct(R::Referencing).Sub(R::Options)));
    if (view.Taken(R::Returning)) {
        TastPtr<ToraSQLModelReturnRowsClause> rows = New<ToraSQLModelReturnRowsClause>();
        const TacRecordView returnRows = view.Construct(R::Returning).Sub(R::ReturnRows);
        // Only RETURN UPDATED ROWS changes the kind; otherwise the new node's value stands. The
        // node is made even then, so the tree shows that a RETURN clause was written.
        if (returnRows.Branch(G::ModelReturnRowsClause::Kind) == G::ModelReturnRowsClause::Updated)
            rows->Kind = ToraModelReturnRows::Updated;
        clause->ReturnRows.Reset(std::move(rows));
    }
    // Reference models are added in the order written, possibly none. The main model after them is
    // a required part of the rule and is read without a test.
    ForEachProduction(view.Construct(R::References),
                      [&](const TacRecordView& reference) { clause->Add(MakeModelReference(reference)); });
    clause->MainModel.Reset(MakeModelMain(view.Sub(R::Main)));
    return clause;
}

TastPtr<ToraSQLModelCellReferenceOptions>
OracleTreeBuilder::MakeModelCellReferenceOptions(const TacRecordView& view) const {
    using R = G::ModelCellReferenceOptions;
    TastPtr<ToraSQLModelCellReferenceOptions> options = New<ToraSQLModelCellReferenceOptions>();
    // The NAV and UNIQUE choices are independent of each other. When one is not written, its
    // default branch leaves the mode the new node starts with, so writing only KEEP NAV does not
    // touch the unique mode.
    switch (view.Branch(R::Nav)) {
    case R::IgnoreNav: options->NavMode = ToraModelNavMode::IgnoreNav; break;
    case R::KeepNav: options->NavMode = ToraModelNavMode::KeepNav; break;
    default: break;
    }
    switch (view.Branch(R::Unique)) {
    case R::UniqueDimension: options->UniqueMode = ToraModelUniqueMode::UniqueDimension; break;
    case R::UniqueSingleReference: options->UniqueMode = ToraModelUniqueMode::UniqueSingleReference; break;
    default: break;
    }
    return options;
}

TastPtr<ToraSQLModelReference> OracleTreeBuilder::MakeModelReference(const TacRecordView& view) const {
    using R = G::ModelReference;
    TastPtr<ToraSQLModelReference> reference = New<ToraSQLModelReference>();
    // Name, query and columns are required by the rule and read directly; only the cell options
    // need a test.
    reference->Name.Reset(MakeIdentifier(view.Sub(R::Name)));
    reference->Query.Reset(MakeSubSelectStatement(view.Sub(R::Query)));
    reference->ColumnClauses.Reset(MakeModelColumnClauses(view.Sub(R::Columns)));
    if (view.Taken(R::Referencing))
        reference->CellReferenceOptions.Reset(
            MakeModelCellReferenceOptions(view.Construct(R::Referencing).Sub(R::Options)));
    return reference;
}

TastPtr<ToraSQLModelMain> OracleTreeBuilder::MakeModelMain(const TacRecordView& view) const {
    using R = G::ModelMain;
    TastPtr<ToraSQLModelMain> main = New<ToraSQLModelMain>();
    // Unlike a reference model, the main model may go without a name, and MainName then stays
    // empty.
    if (view.Taken(R::Named)) main->MainName.Reset(MakeIdentifier(view.Construct(R::Named).Sub(R::Name)));
    main->ColumnClauses.Reset(MakeModelColumnClauses(view.Sub(R::Columns)));
    if (view.Taken(R::Referencing))
        main->CellReferenceOptions.Reset(MakeModelCellReferenceOptions(view.Construct(R::Referencing).Sub(R::Options)));
    main->RulesClause.Reset(MakeModelRulesClause(view.Sub(R::Rules)));
    return main;
}

TastPtr<ToraSQLModelColumnClauses> OracleTreeBuilder::MakeModelColumnClauses(const TacRecordView& view) const {
    using R = G::ModelColumnClauses;
    TastPtr<ToraSQLModelColumnClauses> clauses = New<ToraSQLModelColumnClauses>();
    // PARTITION BY is optional, while the dimensions and measures at the end are read without a
    // test. The partition alias sits inside the PARTITION BY part, so it can be reached only from
    // this branch.
    if (view.Taken(R::Partitioned)) {
        const TacRecordView partitioned = view.Construct(R::Partitioned);
        clauses->PartitionBy.Reset(ListOf<ToraSQLQueryPartitionClause>(
            partitioned.Sub(R::Partition), [&](const TacRecordView& item) { return MakeExpression(item); }));
        if (partitioned.Taken(R::PartitionAliased))
            clauses->PartitionAlias.Reset(
                MakeIdentifier(partitioned.Construct(R::PartitionAliased).Sub(R::PartitionAlias)));
    }
    clauses->Dimensions.Reset(MakeModelColumnsList(view.Sub(R::Dimensions)));
    clauses->Measures.Reset(MakeModelColumnsList(view.Sub(R::Measures)));
    return clauses;
}

TastPtr<ToraSQLModelColumnsList> OracleTreeBuilder::MakeModelColumnsList(const TacRecordView& view) const {
    using R = G::ModelColumn;
    // Serves both DIMENSION BY and MEASURES, whose items have the same form: an expression with an
    // optional alias.
    return ListOf<ToraSQLModelColumnsList>(view, [&](const TacRecordView& item) {
        TastPtr<ToraSQLModelColumn> column = New<ToraSQLModelColumn>();
        column->Expression.Reset(MakeExpression(item.Sub(R::Value)));
        if (item.Taken(R::Aliased)) {
            const TacRecordView aliased = item.Construct(R::Aliased);
            // This node is a TSQLAliasExpression, so MakeAliasName can fill it just as it does for
            // a select item, single quotes included.
            TastPtr<TSQLAliasExpressionAlias> alias = New<TSQLAliasExpressionAlias>();
            // Keeps whether AS was written: "sum(x) as s" gives true, "sum(x) s" gives false.
            alias->AsWritten = aliased.Taken(R::As);
            MakeAliasName(aliased.Sub(R::Alias), *alias);
            column->Alias.Reset(std::move(alias));
        }
        return column;
    });
}

TastPtr<ToraSQLModelRulesClause> OracleTreeBuilder::MakeModelRulesClause(const TacRecordView& view) const {
    using R = G::ModelRulesClause;
    TastPtr<ToraSQLModelRulesClause> rules = New<ToraSQLModelRulesClause>();
    // This is the mode written for the clause as a whole; a single rule may carry its own, which
    // MakeModelRuleItem stores on the rule.
    rules->UpdateMode = UpdateModeOf(view.Construct(R::UpdateMode), R::Update, R::Upsert, R::UpsertAll);
    const TacRecordView order = view.Construct(R::OrderMode);
    // Without an ORDER keyword pair the order mode keeps the new node's value, so an order that
    // was written as sequential can be told from the automatic one only inside this branch.
    if (order.Decision() == R::Ordered)
        rules->OrderMode =
            order.Branch(R::Order) == R::Automatic ? ToraModelOrderMode::Automatic : ToraModelOrderMode::Sequental;
    if (view.Taken(R::Iterated)) {
        const TacRecordView iterated = view.Construct(R::Iterated);
        // The count stays a number token with the text that was read, not a converted value. UNTIL
        // is a part of ITERATE and is therefore asked for inside this branch.
        rules->IterateCount.Reset(NewToken<TastTokenNumber>(Context(), std::u16string(iterated.Text(R::Count))));
        if (iterated.Taken(R::Bounded))
            rules->UntilCondition.Reset(MakeSearchCondition(iterated.Construct(R::Bounded).Sub(R::Until)));
    }
    // The grammar splits the list into a required first rule and repeated further ones, with
    // rounds counted from 1. Three rules are First plus rounds 1 and 2, which is why the loop
    // includes its upper bound.
    rules->Add(MakeModelRuleItem(view.Sub(R::First)));
    for (int round = 1; round <= view.Rounds(R::Rest); ++round)
        rules->Add(MakeModelRuleItem(view.Round(R::Rest, round).Sub(R::Next)));
    return rules;
}

TastPtr<ToraSQLModelRuleItem> OracleTreeBuilder::MakeModelRuleItem(const TacRecordView& view) const {
    using R = G::ModelRuleItem;
    TastPtr<ToraSQLModelRuleItem> item = New<ToraSQLModelRuleItem>();
    // None here means that the rule itself names no mode; the mode of the whole RULES clause is
    // not copied down.
    item->UpdateMode = UpdateModeOf(view.Construct(R::UpdateMode), R::Update, R::Upsert, R::UpsertAll);
    item->CellAssignment.Reset(MakeModelCellAssignment(view.Sub(R::Cell)));
    // The ordering belongs to the cell on the left of the assignment and is optional; the cell and
    // the value are both required.
    if (view.Taken(R::Ordered)) item->OrderBy.Reset(MakeOrderByClause(view.Construct(R::Ordered).Sub(R::Order)));
    item->Value.Reset(MakeExpression(view.Sub(R::Value)));
    return item;
}

// Each argument is a condition (d > 1) or a value, as the grammar read it.
TastPtr<ToraSQLModelCellAssignment> OracleTreeBuilder::MakeModelCellAssignment(const TacRecordView& view) const {
    using R = G::ModelCellAssignment;
    using A = G::ModelCellArgument;
    TastPtr<ToraSQLModelCellAssignment> cell = New<ToraSQLModelCellAssignment>();
    cell->MeasureColumn.Reset(MakeObjectColumn(view.Sub(R::Measure)));
    // The grammar has already decided the form of each argument, and both forms share the label
    // Operand. In s[d > 1, 2001] the first argument becomes a search condition and the second an
    // expression.
    const auto addArgument = [&](const TacRecordView& argument) {
        const TacRecordView form = argument.Construct(A::Form);
        if (form.Decision() == A::Condition)
            cell->Add(MakeSearchCondition(form.Sub(A::Operand)));
        else
            cell->Add(MakeExpression(form.Sub(A::Operand)));
    };
    // The same split as in the RULES list: one required argument, then the rounds from 1. The
    // order of adding matters, because an argument written as a plain value is matched to its
    // dimension by position.
    addArgument(view.Sub(R::First));
    for (int round = 1; round <= view.Rounds(R::Rest); ++round) addArgument(view.Round(R::Rest, round).Sub(R::Next));
    return cell;
}

} // namespace velmar
