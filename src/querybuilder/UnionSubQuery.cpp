/*
 * Models one SELECT block for editing: a datasource group holds its sources and links, a select
 * list its rows and criteria, and the node it was loaded from stays as a shell for what is left.
 * Loading moves the clauses out of the shell into these two; building clones the shell and writes
 * them back. Adding a table, derived table or CTE ends in AddSource, which binds, names and places
 * the source, and field links end in CreateFieldLink. The rest finds free places on the diagram,
 * saves layouts and serves the menus that copy, bracket, move and remove the block.
 */
#include "querybuilder/UnionSubQuery.h"

#include "querybuilder/Controls.h"
#include "querybuilder/DataSourceObject.h"
#include "querybuilder/DataSourceQuery.h"
#include "querybuilder/DatasourceGroup.h"
#include "querybuilder/DatasourceReferences.h"
#include "querybuilder/Link.h"
#include "querybuilder/PopupMenu.h"
#include "querybuilder/ProcedureParams.h"
#include "querybuilder/QueryBuilder.h"
#include "querybuilder/QueryBuilderMessages.h"
#include "querybuilder/QueryBuilderViews.h"
#include "querybuilder/SelectItem.h"
#include "querybuilder/SelectList.h"
#include "querybuilder/SubQuery.h"
#include "rtl/Exception.h"
#include "rtl/Unicode.h"
#include "sql/SQLBuilder.h"
#include "sql/SQLContext.h"
#include "sql/SyntaxProvider.h"
#include "sql/language/QBMessages.h"
#include "sql/metadata/MetadataContainer.h"
#include "sql/metadata/MetadataField.h"
#include "sql/metadata/MetadataFieldsList.h"
#include "sql/metadata/MetadataObject.h"
#include "sql/metadata/MetadataQualifiedNamesList.h"
#include "sql/metadata/MetadataRelation.h"
#include "sql/tree/DatabaseObject.h"
#include "sql/tree/ExpressionColumn.h"
#include "sql/tree/ExpressionItem.h"
#include "sql/tree/ExpressionOperation.h"
#include "sql/tree/FromGroup.h"
#include "sql/tree/FromObject.h"
#include "sql/tree/GroupByList.h"
#include "sql/tree/OrderByClause.h"
#include "sql/tree/QualifiedNamesList.h"
#include "sql/tree/SelectItem.h"
#include "sql/tree/SubSelectStatement.h"
#include "sql/tree/WithClause.h"

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

namespace velmar {

namespace {

// The key fields of the relation: those it lists, else the primary key of its key object.
std::vector<const TSQLQualifiedName*> RelationKeyFields(const TacMetadataRelation& relation, TacMetadataObject& key) {
    // The pointers refer to names held by the relation or by the key object's fields, so the
    // result must not outlive that metadata.
    std::vector<const TSQLQualifiedName*> keyFields;
    const TSQLQualifiedNamesList& listed = relation.KeyFields().Names();
    for (int i = 0; i < listed.GetCount(); ++i) keyFields.push_back(listed.GetItem(i));
    if (keyFields.empty()) {
        // The primary key comes in the order of the field list. That order matters:
        // CreateRelationLinks pairs key and child fields by position.
        const TacMetadataFieldsList& fields = key.GetFields();
        for (int i = 0; i < fields.GetCount(); ++i)
            if (fields.GetField(i).PrimaryKey) keyFields.push_back(&fields.GetField(i).Name());
    }
    return keyFields;
}

// The object the datasource is bound to, followed through synonyms.
const TacMetadataObject* ResolveSynonymTarget(const TacDatasource& datasource) {
    // An unbound datasource gives null, and so does a synonym without a referenced object: the
    // cast of null fails and ends the loop.
    const TacMetadataObject* target = datasource.GetMetadataObject();
    // The bound makes the walk end even when synonyms refer to each other in a circle; after 20
    // steps the result may still be a synonym.
    for (int step = 0; step < 20; ++step) {
        const auto* synonym = dynamic_cast<const TacMetadataSynonym*>(target);
        if (synonym == nullptr) break;
        target = synonym->GetReferencedObject();
    }
    return target;
}

} // namespace

TacUnionSubQuery::TacUnionSubQuery(TacQueryBuilderControlOwner& owner, TacQueryBuilder& queryBuilder)
    : TacUnionSubQueryBase(owner, queryBuilder), selectList_(&New<TacSelectList>(*this, queryBuilder)) {
    datasourceGroup_ = &New<TacDatasourceGroup>(*this, queryBuilder);
}

TacUnionSubQuery::~TacUnionSubQuery() {
    // The active role goes on first, because the search for a successor needs this block at its
    // place in the sub-query's flat list.
    PassActiveRole();
    // Marking the block as being destroyed before its children go makes DatasourceGone take its
    // short way: it just detaches the datasource instead of editing clauses of a block that is on
    // its way out.
    BeginDestroy();
    // The datasources and links leave the join tree as they go, so they go while it stands.
    FreeChildObjects();
}

void TacUnionSubQuery::PassActiveRole() {
    TacSubQuery* subQuery = ParentSubQuery();
    if (subQuery == nullptr || subQuery->IsDestroying()) return;
    const int count = subQuery->GetUnionSubQueryCount();
    // The right neighbour takes over, and for the last block the left one: of A, B, C the end of B
    // activates C, and the end of C (index 2, count 3) activates B. A block that stands alone or
    // is not in the list leaves null, so nothing is active.
    int index = 0;
    while (index < count && &subQuery->GetUnionSubQuery(index) != this) ++index;
    TacUnionSubQueryBase* next = nullptr;
    if (count > 1 && index < count) next = &subQuery->GetUnionSubQuery(index + 1 < count ? index + 1 : index - 1);
    subQuery->SetActiveUnionSubQuery(next);
}

TSQLSubQuerySelectExpression* TacUnionSubQuery::SelectExpression() const {
    return NodeAs<TSQLSubQuerySelectExpression>(Expression());
}

void TacUnionSubQuery::LoadFromSelectExpression(TastPtr<TSQLSubQuerySelectExpression> node) {
    // The whole load is one update, so the half-filled states between the steps stay inside the
    // lock.
    WithinUpdate([&] {
        // The block owns the node from here on. The steps below take clauses out of it by Release,
        // and what they leave is what BuildNode later clones.
        SetExpression(TastPtr<TSQLSubQueryExpression>(node.release()));
        TSQLSubQuerySelectExpression* shell = SelectExpression();
        // The datasources own the sub-queries of their entries, the links those of their conditions and the rows
        // of the select list those of their expressions and criteria; the block owns those of the clauses left
        // in the shell. The joins in WHERE become links before the rest of WHERE becomes criteria.
        LoadFromClause(*shell);
        // Links join datasources, so they can be made once LoadFromClause has filled the group.
        LoadLinks(*shell);
        LoadSelectList(*shell);
        LoadSubQueries(*shell);
        Changed();
    });
}

void TacUnionSubQuery::LoadFromClause(TSQLSubQuerySelectExpression& shell) {
    // A SELECT without FROM leaves the group without sources.
    if (!shell.FromClause) return;
    datasourceGroup_->LoadFromNode(TastPtr<TSQLFromSource>(shell.FromClause.Release()));
}

void TacUnionSubQuery::LoadLinks(TSQLSubQuerySelectExpression& shell) {
    // Without a FROM node there is nothing to join, and the whole of WHERE is left for
    // LoadSelectList to turn into criteria.
    if (datasourceGroup_->FromNode() == nullptr) return;
    datasourceGroup_->CreatePendingLinks();
    // The group takes the whole WHERE condition and hands back what it did not make into links;
    // that remainder goes back into the shell. With the option off, or without a syntax provider,
    // joins written in WHERE stay there and become criteria.
    if (shell.Where && SQLContext().SyntaxProvider() != nullptr && QueryBuilder().LoadJoinsFromWhereClause)
        shell.Where.Reset(datasourceGroup_->LoadJoinsFromWhere(shell.Where.Release()));
}

void TacUnionSubQuery::LoadSelectList(TSQLSubQuerySelectExpression& shell) {
    // Each part is released from the shell to the select list. Left behind, it would have two
    // owners in the model, and a later edit of the list would not show in the shell's copy.
    selectList_->LoadSelectItems(shell.SelectItems.Release());
    selectList_->ResetConditionsTypes();
    selectList_->SetGroupByList(shell.GroupBy.Release());
    // WHERE and HAVING go to the same rows by the same call; the condition type tells them apart,
    // and BuildSelectList asks for them separately by that type again.
    if (shell.Where) selectList_->LoadConditions(shell.Where.Release(), TacSelectItem::ctWhere);
    if (shell.Having) selectList_->LoadConditions(shell.Having.Release(), TacSelectItem::ctHaving);
    selectList_->SplitLoadedAggregates();
}

TastPtr<TastNode> TacUnionSubQuery::BuildNode() {
    // The shell itself is not written to: the clauses go into a clone, so the block can be built
    // again and again from the same state. A block without a shell has no SQL and gives null.
    TSQLSubQuerySelectExpression* shell = SelectExpression();
    if (shell == nullptr) return nullptr;
    TastPtr<TastNode> copy = shell->Clone(SQLContext());
    auto& select = NodeCast<TSQLSubQuerySelectExpression>(*copy);
    // The order matters: BuildSelectList replaces WHERE with the criteria, and BuildFromClause
    // then appends the links to it. The other way round the links in WHERE would be overwritten.
    BuildSelectList(select);
    BuildFromClause(select);
    return copy;
}

void TacUnionSubQuery::BuildSelectList(TSQLSubQuerySelectExpression& copy) {
    // The four clauses are replaced outright, so whatever the clone brought along for them is
    // dropped in favour of the model's state.
    copy.SelectItems.Reset(NodeCast<TSQLSelectItems>(TastPtr<TastNodeBase>(selectList_->CreateNodeCopy().release())));
    copy.Where.Reset(selectList_->BuildCondition(ctsWhere));
    copy.GroupBy.Reset(selectList_->BuildGroupByList());
    copy.Having.Reset(selectList_->BuildCondition(ctsHaving));
}

void TacUnionSubQuery::BuildFromClause(TSQLSubQuerySelectExpression& copy) {
    TastPtr<TastNode> from = datasourceGroup_->CreateNodeCopy();
    copy.FromClause.Reset(NodeCast<TSQLFromClause>(TastPtr<TastNodeBase>(from.release())));
    // The criteria already in WHERE are handed over and come back together with the conditions of
    // the links that are written there rather than in FROM.
    copy.Where.Reset(datasourceGroup_->AppendWhereLinks(copy.Where.Release()));
}

std::vector<TacDatasource*> TacUnionSubQuery::GetDatasources() const {
    // The list is a copy made at the call. A caller may add or remove datasources while it walks
    // the list, but must not use an entry that has been freed meanwhile.
    std::vector<TacDatasource*> list;
    datasourceGroup_->CollectDatasources(list);
    return list;
}

void TacUnionSubQuery::CollectVisibleSources(std::vector<TSQLWithClauseItem*>& ctes,
                                             std::vector<TSQLFromSource*>& datasources, bool addDatasources) {
    if (addDatasources) {
        // The own sources are gathered in a list of their own first, so that one insert at the
        // front keeps their order; inserting them one by one at the front would turn it round.
        std::vector<TSQLFromSource*> own;
        for (TacDatasource* datasource : GetDatasources())
            if (datasource->FromNode() != nullptr) own.push_back(datasource->FromNode());
        // Names bind to the last source that fits, so the sources of the blocks around this one go in front.
        datasources.insert(datasources.begin(), own.begin(), own.end());
    }
    TacUnionSubQueryBase::CollectVisibleSources(ctes, datasources, addDatasources);
}

namespace {

// The column's own name, without the qualifier that stands for its datasource.
TastPtr<TSQLQualifiedName> ColumnName(const TSQLObjectColumn& column) {
    // A column without a first token gives an empty name rather than null, so callers can use the
    // result without a test.
    TastPtr<TSQLQualifiedName> name = NewNode<TSQLQualifiedName>(column.Context());
    if (const TastToken* part = column.GetToken(0))
        name->AddPart(NodeCast<TastToken>(part->CreateClone(column.Context())));
    return name;
}

} // namespace

void TacUnionSubQuery::DatasourceGone(TacDatasource& datasource) {
    TacDatasourceGroup* group = datasource.Group();
    // During the block's destruction, or when the datasource has no group or no node, there are no
    // clauses to tidy up, and detaching it is enough.
    if (IsDestroying() || group == nullptr || datasource.FromNode() == nullptr) {
        datasource.SetGroup(nullptr);
        return;
    }
    WithinUpdate([&] {
        group->MarkRegroup();
        // The node serves as the identity by which columns are recognised, so the reference is
        // taken while the datasource still holds it and is used before the group lets go.
        const TSQLFromSource& node = *datasource.FromNode();
        // The links go here, with every model object that refers to the datasource.
        RemoveReferencesTo(datasource);
        // The sort order is handled apart, because for a single SELECT it stands in the
        // sub-query's statement, outside this block's shell.
        RemoveFromOrderBy(node);
        datasource.SetGroup(nullptr);
        Changed();
    });
}

bool TacUnionSubQuery::ReferencesDatasource(TacQueryBuilderControlOwner& datasource) {
    // The answer is false whatever is found, so the block does not count as an object that refers
    // to the datasource. The work is a side effect: the clauses that stayed in the shell drop
    // their references to the source's node.
    const auto* source = dynamic_cast<TacDatasource*>(&datasource);
    TSQLSubQuerySelectExpression* shell = SelectExpression();
    if (source != nullptr && source->FromNode() != nullptr && shell != nullptr)
        shell->RemoveDatasourceReferences(*source->FromNode());
    return false;
}

// Serves two callers with two kinds of argument: DatasourceGone passes the source's node,
// RemoveColumnReferences a predicate over parts of the tree. RemoveReferencesIn has to accept
// both.
template <class TWhat>
void TacUnionSubQuery::RemoveFromOrderBy(const TWhat& what) {
    if (TSQLSubQuerySelectExpression* shell = SelectExpression()) RemoveReferencesIn(shell->OrderBy, what);
    // The sort order of a single SELECT stands in the sub-query's statement.
    if (TSQLSubSelectStatement* statement = ParentSubQuery()->GetSubQueryExpression()) {
        // The statement belongs to the sub-query and not to this block, so the sub-query is told
        // of the change itself; the callers' own Changed covers just the block.
        RemoveReferencesIn(statement->OrderBy, what);
        ParentSubQuery()->Changed();
    }
}

void TacUnionSubQuery::RemoveColumnReferences(const TSQLFromSource& node, const TacMetadataFieldsList& names) {
    // A part counts as a use when a column anywhere below it belongs to this source and has one of
    // the names. Both tests are needed: when two sources a and b both have a field id, taking id
    // away from a must leave b.id alone.
    const TacUsesPredicate uses = [&](TastNodeBase& part) {
        std::vector<TSQLObjectColumn*> columns;
        part.CollectUsedColumnsTree(columns);
        return std::any_of(columns.begin(), columns.end(), [&](const TSQLObjectColumn* column) {
            return column->Datasource.Get() == &node && names.IndexOfQualifiedName(*ColumnName(*column)) >= 0;
        });
    };
    // The same predicate goes over the select list and over the sort order, inside one update, so
    // the two do not disagree in between.
    WithinUpdate([&] {
        SelectList().RemoveUses(uses);
        RemoveFromOrderBy(uses);
        Changed();
    });
}

TastPtr<TastTokenIdentifier> TacUnionSubQuery::GetReferenceName(const TSQLFromSource& source) const {
    // The sources of a name are tried in order: alias, bound metadata object, bound CTE, name as
    // written. An alias hides the others, since the rest of the query then refers to the source by
    // it. The result is a fresh copy that the caller owns.
    if (source.Alias && source.Alias->AliasName)
        return NodeCast<TastTokenIdentifier>(source.Alias->AliasName->CreateClone(SQLContext()));
    if (const TacMetadataObject* object = source.GetMetadataObject())
        return NodeCast<TastTokenIdentifier>(object->Name().CreateClone(SQLContext()));
    const auto* fromObject = NodeAs<TSQLFromObject>(source);
    // What is not a named object, such as a derived table, has no name without an alias. The null
    // makes AddSource invent one.
    if (fromObject == nullptr) return nullptr;
    if (const TSQLWithClauseItem* cte = fromObject->BoundCTE.Get(); cte != nullptr && cte->Name)
        return NodeCast<TastTokenIdentifier>(cte->Name->CreateClone(SQLContext()));
    const TSQLDatabaseObject* name = fromObject->ObjectName.Get();
    // Of a name written in several parts the last one is the reference name, provided that it is
    // an identifier.
    if (name == nullptr || name->GetCount() == 0) return nullptr;
    if (auto* last = NodeAs<TastTokenIdentifier>(name->GetToken(name->GetCount() - 1)))
        return NodeCast<TastTokenIdentifier>(last->CreateClone(SQLContext()));
    return nullptr;
}

bool TacUnionSubQuery::IsNameUnused(const TastTokenIdentifier& name, const TacDatasource* except) const {
    // Compares reference names rather than object names: a table that has an alias leaves its own
    // name free. The exception lets a datasource be tested against the others without meeting
    // itself.
    for (TacDatasource* datasource : GetDatasources()) {
        if (datasource == except || datasource->FromNode() == nullptr) continue;
        TastPtr<TastTokenIdentifier> used = GetReferenceName(*datasource->FromNode());
        // The comparison is the context's, not one of plain text, so the rules for identifiers are
        // the same here as elsewhere in the context. A source without a name cannot clash.
        if (used != nullptr && SQLContext().CompareIdentifiers(used->NamePart(), name.NamePart()) == 0) return false;
    }
    return true;
}

TastPtr<TastTokenIdentifier> TacUnionSubQuery::MakeUniqueAlias(const std::u16string& base) const {
    TastPtr<TastTokenIdentifier> candidate = TastTokenIdentifier::CreateWithCase(SQLContext(), base, false);
    candidate->SetText(base);
    // The base is tried bare, then with 1, 2 and so on: with Query and Query1 taken, the candidate
    // goes from Query to Query1 to Query2 and stops there. The upper bound keeps the counter from
    // overflowing.
    for (int counter = 1; !IsNameUnused(*candidate) && counter < std::numeric_limits<int>::max(); ++counter)
        candidate->SetText(base + Utf8ToUtf16(std::to_string(counter)));
    return candidate;
}

TacDatasource* TacUnionSubQuery::AddObject(const TSQLQualifiedName& name, const TastTokenIdentifier* alias) {
    return AddObjectAt(name, 0, 0, alias);
}

TacDatasource* TacUnionSubQuery::AddObjectAt(const TSQLQualifiedName& name, int left, int top,
                                             const TastTokenIdentifier* alias) {
    return AddSource(SQLContext().CreateFromObject(&name, alias), left, top);
}

TacDatasource* TacUnionSubQuery::AddMetadataObject(TacMetadataObject& object, int left, int top,
                                                   const TastTokenIdentifier* alias) {
    return AddSource(CreateSQLFromObject(SQLContext(), object, alias), left, top);
}

TacDatasource* TacUnionSubQuery::AddObjectByText(const std::u16string& text, const std::u16string& aliasText) {
    return AddObjectByTextAt(text, 0, 0, aliasText);
}

TacDatasource* TacUnionSubQuery::AddObjectByTextAt(const std::u16string& text, int left, int top,
                                                   const std::u16string& aliasText) {
    // The text may bring an alias of its own. It stays when aliasText is empty, because
    // AddFromSource replaces an alias name just when it is given one.
    TastPtr<TSQLFromSource> source = NodeCast<TSQLFromSource>(SQLContext().ParseFromObject(text));
    TastPtr<TastTokenIdentifier> alias;
    if (!aliasText.empty()) alias = NodeCast<TastTokenIdentifier>(SQLContext().ParseIdentifierQuoted(aliasText));
    return AddFromSource(std::move(source), left, top, alias.get());
}

TacDatasource* TacUnionSubQuery::AddProcedure(const std::u16string& nameText, const std::u16string& aliasText) {
    return AddProcedureByName(nameText, aliasText);
}

TacDatasource* TacUnionSubQuery::AddProcedureByName(const std::u16string& nameText, const std::u16string& aliasText) {
    TastNodeHandle parsed;
    // A name that cannot be parsed is reported with the builder's own message instead of the
    // parser's, the same one as for text that parses to something other than a qualified name.
    try {
        parsed = SQLContext().ParseQualifiedNameQuoted(nameText);
    } catch (const Exception&) {
        throw Exception(QBMessageText(acQBBadObjectName));
    }
    auto* name = NodeAs<TSQLQualifiedName>(parsed.get());
    if (name == nullptr) throw Exception(QBMessageText(acQBBadObjectName));
    TastPtr<TastTokenIdentifier> alias;
    if (!aliasText.empty()) alias = NodeCast<TastTokenIdentifier>(SQLContext().ParseIdentifierQuoted(aliasText));
    return EditProcedureCall(*name, alias.get());
}

TacDatasource* TacUnionSubQuery::EditProcedureCall(TSQLQualifiedName& name, TastTokenIdentifier* alias) {
    IacQueryBuilderViews* views = QueryBuilder().Views();
    const std::unique_ptr<TacProcedureParams> dialog = views != nullptr ? views->CreateProcedureParams() : nullptr;
    const TacBaseSyntaxProvider* provider = SQLContext().SyntaxProvider();
    // Null here means that nothing was added and is no error: there are no views to show the
    // dialog, no syntax provider to write the call, or, below, the user left the dialog without
    // OK.
    if (dialog == nullptr || provider == nullptr) return nullptr;
    if (dialog->Execute(name.GetNameStr()) != TModalResult::mrOk) return nullptr;
    // The alias goes back to SQL text because AddObjectByText parses it again; an empty text
    // stands for none.
    const std::u16string aliasText = alias != nullptr ? alias->GetSQLText(SQLContext().DefaultPrinter()) : u"";
    // The provider puts the call into the form its syntax wants for a function used as a table.
    // The result is then parsed and added like text typed in by the user.
    return AddObjectByText(provider->WrapTableFunction(dialog->GetCallText()), aliasText);
}

TacDatasource* TacUnionSubQuery::AddFromSource(TastPtr<TSQLFromSource> source, int left, int top,
                                               const TastTokenIdentifier* alias) {
    // Without a syntax provider this returns null, whereas AddSource raises; callers of this
    // method therefore have to test the result.
    if (SQLContext().SyntaxProvider() == nullptr) return nullptr;
    if (alias != nullptr) {
        // An alias node that is already there is kept and just its name replaced.
        if (!source->Alias) source->Alias.Reset(NewNode<TSQLAliasObjectAlias>(SQLContext()));
        source->Alias->AliasName.Reset(NodeCast<TastTokenIdentifier>(alias->CreateClone(SQLContext())));
    }
    return AddSource(std::move(source), left, top);
}

TacDatasource* TacUnionSubQuery::AddSource(TastPtr<TSQLFromSource> source, int left, int top) {
    if (SQLContext().SyntaxProvider() == nullptr) throw Exception(QBMessageText(acQBNoSyntaxProvider));
    // Resolves the source against the CTEs and datasources visible from this block. It runs before
    // the naming, because GetReferenceName looks at the bound metadata object and the bound CTE.
    const auto bind = [&] {
        std::vector<TSQLWithClauseItem*> ctes;
        std::vector<TSQLFromSource*> datasources;
        CollectVisibleSources(ctes, datasources, true);
        source->PrepareAndFixup(ctes, datasources);
    };
    bind();
    TastPtr<TastTokenIdentifier> name = GetReferenceName(*source);
    // A new alias is made when the source has no name or when another datasource of the block uses
    // the name. Adding orders a second time finds orders taken and gives the alias orders1.
    if (name == nullptr || !IsNameUnused(*name)) {
        std::u16string base;
        if (name != nullptr) {
            const TacMetadataObject* object = source->GetMetadataObject();
            // An alternative name of the object is preferred as the base. It may well be free, and
            // then it becomes the alias without a number.
            base = object != nullptr && !object->AltName().empty() ? object->AltName() : name->Text();
        } else {
            base = NodeAs<TSQLFromQuery>(source.get()) != nullptr ? u"Query" : u"Object";
        }
        TastPtr<TSQLAliasObjectAlias> alias = NewNode<TSQLAliasObjectAlias>(SQLContext());
        alias->AliasName.Reset(MakeUniqueAlias(base));
        source->Alias.Reset(std::move(alias));
    }
    TacQueryBuilder& builder = QueryBuilder();
    bool allow = true;
    if (builder.OnBeforeAddDatasource) {
        builder.OnBeforeAddDatasource(builder, *this, *source, allow, left, top);
        // The handler has had the source in its hands, so it is bound afresh before it enters the
        // model.
        if (allow) bind();
    }
    // A refusal leaves the model as it was: the source has not joined the group yet and is freed
    // on return.
    if (!allow) return nullptr;
    TacDatasource* datasource = nullptr;
    // The position is set inside the same update that adds the datasource, so the window is not
    // seen first at one place and then at another.
    datasourceGroup_->WithinUpdate([&] {
        datasource = &datasourceGroup_->AddDatasource(std::move(source));
        datasource->SetLeft(left);
        datasource->SetTop(top);
    });
    // Controls follow the update and come before the event, so a handler of OnAfterAddDatasource
    // meets a finished datasource, with its window if the block shows any.
    if (ControlsCreated() && datasource->CanCreateControls()) datasource->CreateControls();
    if (builder.OnAfterAddDatasource) builder.OnAfterAddDatasource(builder, *this, *datasource);
    return datasource;
}

TastPtr<TSQLExpressionColumn> TacUnionSubQuery::CreateColumnExpression(TacDatasource& datasource,
                                                                       const TSQLQualifiedName& name) {
    TastPtr<TSQLObjectColumn> column = NewNode<TSQLObjectColumn>(SQLContext());
    // The name starts out as the caller gave it and stays so when the fields do not know it; the
    // column is then bound to the source but to no metadata field.
    column->Assign(name);
    if (TSQLFromSource* node = datasource.FromNode()) {
        column->Datasource = node;
        const TacBaseSyntaxProvider* provider = SQLContext().SyntaxProvider();
        const int index = provider != nullptr ? provider->FindFieldIndex(name, node->Fields()) : -1;
        if (index >= 0) {
            const TacMetadataField& field = node->Fields().GetField(index);
            // For a known field the metadata's own spelling replaces the given one. Assign has
            // already filled the column, so without Clear the parts would be appended to the old
            // ones.
            column->Clear();
            column->AppendParts(field.Name());
            column->SetMetadataField(&field);
        }
    }
    TastPtr<TSQLExpressionColumn> expression = NewNode<TSQLExpressionColumn>(SQLContext());
    expression->Column.Reset(std::move(column));
    return expression;
}

TacLink* TacUnionSubQuery::CreateFieldLink(TacDatasource& left, const TSQLQualifiedName& leftField,
                                           TacDatasource& right, const TSQLQualifiedName& rightField) {
    // The condition is left field = right field, with both columns bound to the nodes of their
    // datasources. The operands keep the caller's order, which is why FindFieldLink has to be
    // asked both ways round.
    TastPtr<TSQLExpressionOperatorBinary> condition = TSQLExpressionOperatorBinary::CreateWithOperands(
        SQLContext(), CreateColumnExpression(left, leftField), TSQLOperator::CreateWithText(SQLContext(), u"="),
        CreateColumnExpression(right, rightField));
    // The style of the links already in the block and the options decide whether the condition is
    // written in FROM or in WHERE.
    TacLink* link = datasourceGroup_->AddLink(nullptr, std::move(condition), !NewLinksUseJoinSyntax(), true);
    if (link == nullptr) return nullptr;
    if (ControlsCreated() && link->CanCreateControls()) link->CreateControls();
    // The line is recalculated after the controls are made; before that there is no control to
    // place.
    if (IacLinkControl* control = link->GetLinkControlIntf()) control->Recalculate();
    return link;
}

TacLink* TacUnionSubQuery::FindFieldLink(const TacDatasource& left, const TSQLQualifiedName& leftField,
                                         const TacDatasource& right, const TSQLQualifiedName& rightField) const {
    return datasourceGroup_->FindFieldLink(left, leftField, right, rightField);
}

int TacUnionSubQuery::CreateLinksByIdenticalFieldNames(TacDatasource& datasource) {
    // Synonyms are followed so that a table and a synonym of it count as one object.
    const TacMetadataObject* target = ResolveSynonymTarget(datasource);
    int count = 0;
    datasource.WithinUpdate([&] {
        for (TacDatasource* other : GetDatasources()) {
            // Derived tables and other sources that are no objects take no part, nor does the
            // datasource itself.
            if (other == &datasource || dynamic_cast<TacDataSourceObject*>(other) == nullptr) continue;
            // Two windows of one table share the whole field list and would be joined on each of
            // their fields, so such pairs are left out. When the new datasource is bound to no
            // object, nothing can be told about sameness and the pair is tried.
            if (target == nullptr || ResolveSynonymTarget(*other) != target)
                count += CreateSameNameLinks(*other, datasource);
        }
    });
    return count;
}

int TacUnionSubQuery::CreateSameNameLinks(TacDatasource& from, TacDatasource& to) {
    const TacMetadataFieldsList* fromFields = from.GetFields();
    const TacMetadataFieldsList* toFields = to.GetFields();
    // Without known fields on either side there is nothing to compare.
    if (fromFields == nullptr || toFields == nullptr) return 0;
    int count = 0;
    for (int i = 0; i < fromFields->GetCount(); ++i) {
        const TSQLQualifiedName& fromName = fromFields->GetField(i).Name();
        const int index = toFields->IndexOfQualifiedName(fromName);
        if (index < 0) continue;
        const TSQLQualifiedName& toName = toFields->GetField(index).Name();
        // A link made before is recognised in both directions, so a second run over the same two
        // datasources adds nothing for a pair that is already linked.
        if (FindFieldLink(from, fromName, to, toName) != nullptr ||
            FindFieldLink(to, toName, from, fromName) != nullptr)
            continue;
        if (CreateFieldLink(from, fromName, to, toName) != nullptr) ++count;
    }
    return count;
}

const TacMetadataRelation* TacUnionSubQuery::FindFieldRelation(const TacDatasource& from,
                                                               const TacMetadataField& fromField,
                                                               const TacDatasource& to,
                                                               const TacMetadataField& toField) const {
    const TacBaseSQLContext& context = SQLContext();
    // A relation fits when it leads from the key object to the child and consists of exactly this
    // pair of fields. One with a key of two fields is no match for a single pair, even if that
    // pair is a part of it.
    const auto find = [&](TacMetadataObject& key, const TacMetadataField& keyField, const TacMetadataObject& child,
                          const TacMetadataField& childField) -> const TacMetadataRelation* {
        const TacMetadataRelationsList& relations = key.GetRelations();
        for (int r = 0; r < relations.GetCount(); ++r) {
            const TacMetadataRelation& relation = relations.GetRelation(r);
            const std::vector<const TSQLQualifiedName*> keyFields = RelationKeyFields(relation, key);
            const TSQLQualifiedNamesList& childFields = relation.ChildFields().Names();
            if (context.SameQualifiedNameNodes(&child.FullName(), &relation.ChildFullName()) && keyFields.size() == 1 &&
                childFields.GetCount() == 1 && context.SameQualifiedNameNodes(keyFields.front(), &keyField.Name()) &&
                context.SameQualifiedNameNodes(childFields.GetItem(0), &childField.Name()))
                return &relation;
        }
        return nullptr;
    };
    TacMetadataObject* fromObject = from.GetMetadataObject();
    TacMetadataObject* toObject = to.GetMetadataObject();
    if (fromObject == nullptr || toObject == nullptr) return nullptr;
    // The user may draw the line from either end, so the first datasource is tried as the key side
    // and then as the child side. The result points into the metadata of one of the two objects.
    if (const TacMetadataRelation* relation = find(*fromObject, fromField, *toObject, toField)) return relation;
    return find(*toObject, toField, *fromObject, fromField);
}

bool TacUnionSubQuery::CanLinkFields(TacDatasource& from, TacMetadataField* fromField, TacDatasource& to,
                                     TacMetadataField* toField) {
    if (&from == &to || fromField == nullptr || toField == nullptr) return false;
    // The same pair linked the other way round is the same condition, so both orders are tested.
    if (FindFieldLink(from, fromField->Name(), to, toField->Name()) != nullptr ||
        FindFieldLink(to, toField->Name(), from, fromField->Name()) != nullptr)
        return false;
    TacQueryBuilder& builder = QueryBuilder();
    const TacLinkOptions& options = builder.LinkOptions();
    // Looked up before the options are read, because the handler of OnLinkDragOver receives the
    // relation as well, also where the mode does not ask for one.
    const TacMetadataRelation* relation = FindFieldRelation(from, *fromField, to, *toField);
    switch (options.LinkManipulations()) {
    case TacLinkManipulations::lmDeny: return false;
    case TacLinkManipulations::lmAllowRelationsOnly:
        if (relation == nullptr) return false;
        break;
    case TacLinkManipulations::lmAllow: break;
    }
    if (options.LinkCompatibleTypesOnly() && fromField->FieldType != toField->FieldType) return false;
    // The handler has the last word, but just on pairs that passed the tests above: it can refuse
    // a link, not permit one that the options forbid.
    bool allow = true;
    if (builder.OnLinkDragOver) builder.OnLinkDragOver(builder, *this, from, *fromField, to, *toField, relation, allow);
    return allow;
}

TacLink* TacUnionSubQuery::LinkFields(TacDatasource& from, TacMetadataField& fromField, TacDatasource& to,
                                      TacMetadataField& toField) {
    // The rules of CanLinkFields are not applied again here; what decides at this point is the
    // handler. Null stands both for its refusal and for a link that the group did not make, and
    // OnLinkCreated is raised for neither.
    TacQueryBuilder& builder = QueryBuilder();
    bool allow = true;
    if (builder.OnLinkCreating)
        builder.OnLinkCreating(builder, *this, from, fromField, to, toField,
                               FindFieldRelation(from, fromField, to, toField), allow);
    if (!allow) return nullptr;
    TacLink* link = CreateFieldLink(from, fromField.Name(), to, toField.Name());
    if (link != nullptr && builder.OnLinkCreated) builder.OnLinkCreated(builder, *link);
    return link;
}

int TacUnionSubQuery::CreateLinksFromRelations(TacDatasource& datasource) {
    int count = 0;
    datasource.WithinUpdate([&] {
        // The partners are fixed before the first link is made, and both passes go over this same
        // list.
        std::vector<TacDatasource*> others;
        for (TacDatasource* other : GetDatasources())
            if (other != &datasource && dynamic_cast<TacDataSourceObject*>(other) != nullptr) others.push_back(other);
        // First pass: the datasource is the key side, and the others refer to it. The second pass
        // below turns the roles round.
        for (TacDatasource* other : others) count += CreateRelationLinks(datasource, *other);
        // Between two datasources of one table the first pass followed every relation of the table to itself
        // already; following them back as well would join each row only to a row that points back at it.
        for (TacDatasource* other : others)
            if (other->GetMetadataObject() == nullptr || other->GetMetadataObject() != datasource.GetMetadataObject())
                count += CreateRelationLinks(*other, datasource);
    });
    return count;
}

int TacUnionSubQuery::CreateRelationLinks(TacDatasource& keySide, TacDatasource& childSide) {
    const auto* keyObject = dynamic_cast<TacDataSourceObject*>(&keySide);
    const auto* childObject = dynamic_cast<TacDataSourceObject*>(&childSide);
    if (keyObject == nullptr || childObject == nullptr || keyObject->GetObjectName() == nullptr) return 0;
    TacMetadataContainer& container = QueryBuilder().MetadataContainer();
    // Both objects are looked up in the container by the names the datasources carry, not taken
    // from the datasources' bound metadata.
    TacMetadataObject* key = container.FindObject(*keyObject->GetObjectName());
    if (key == nullptr) return 0;
    const TSQLQualifiedName* childName = childObject->GetObjectName();
    const TacMetadataObject* child = childName != nullptr ? container.FindObject(*childName) : nullptr;
    const TacBaseSQLContext& context = SQLContext();
    int count = 0;
    TacMetadataRelationsList& relations = key->GetRelations();
    for (int r = 0; r < relations.GetCount(); ++r) {
        const TacMetadataRelation& relation = relations.GetRelation(r);
        // A relation can name a child that the container does not hold. The name as written in the
        // query is therefore compared too, so the link can still be made.
        const bool matches =
            (child != nullptr && context.SameQualifiedNameNodes(&child->FullName(), &relation.ChildFullName())) ||
            context.SameQualifiedNameNodes(childName, &relation.ChildFullName());
        if (!matches) continue;
        ++count;
        const std::vector<const TSQLQualifiedName*> keyFields = RelationKeyFields(relation, *key);
        const TSQLQualifiedNamesList& childFields = relation.ChildFields().Names();
        // Fields are paired by position up to the end of the shorter list: two key fields and one
        // child field give one link.
        const int pairs = std::min(static_cast<int>(keyFields.size()), childFields.GetCount());
        for (int i = 0; i < pairs; ++i)
            if (CreateFieldLink(keySide, *keyFields[i], childSide, *childFields.GetItem(i)) != nullptr) ++count;
    }
    return count;
}

bool TacUnionSubQuery::NewLinksUseJoinSyntax() const {
    const TacBaseSyntaxProvider* provider = SQLContext().SyntaxProvider();
    // The answers go from the firmest ground to the weakest: what the syntax can do, then what the
    // block already uses, then the option. A link in an ON clause settles it for join syntax,
    // whatever the option says.
    if (provider == nullptr) return true;
    if (!provider->SupportsJoinSyntax()) return false;
    if (HasOnClauseLinks()) return true;
    const bool createWhereJoins = QueryBuilder().LinkOptions().CreateWhereJoinsByDefault();
    // Where the syntax has no outer joins in WHERE, the option alone decides. Where it has them,
    // links already in WHERE also keep new ones there: with one such link, none in ON and the
    // option off, the first case gives join syntax and the second does not.
    if (!provider->SupportsPlusOuterJoin() && !provider->SupportsStarEqualOuterJoin()) return !createWhereJoins;
    return !HasWhereClauseLinks() && !createWhereJoins;
}

bool TacUnionSubQuery::HasOnClauseLinks() const {
    // A block without links answers no here and in HasWhereClauseLinks, which leaves the choice to
    // the option.
    std::vector<TacLink*> links;
    datasourceGroup_->CollectAllLinks(links);
    return std::any_of(links.begin(), links.end(), [](const TacLink* link) { return !link->InWhereClause(); });
}

bool TacUnionSubQuery::HasWhereClauseLinks() const {
    std::vector<TacLink*> links;
    datasourceGroup_->CollectAllLinks(links);
    return std::any_of(links.begin(), links.end(), [](const TacLink* link) { return link->InWhereClause(); });
}

int TacUnionSubQuery::DiagramWidth() const {
    int width = 0;
    // Each source of the width is asked when the one before gave 0: the work area, the panel, the
    // builder's views, and at last 800. A width below 300 counts as 500, so 250 gives 500 while
    // 300 stays 300, and a panel not yet laid out still leaves room for columns.
    if (auto* panel = dynamic_cast<IacUnionSubQueryControl*>(GetControl(0))) {
        width = panel->WorkAreaClientWidth();
        if (width == 0) width = panel->ClientWidth();
    }
    if (width == 0 && QueryBuilder().Views() != nullptr) width = QueryBuilder().Views()->ClientWidth();
    if (width == 0) width = 800;
    return width < 300 ? 500 : width;
}

void TacUnionSubQuery::FindFreePosition(TacDatasource& datasource, int& left, int& top) {
    const TacQueryBuilder& builder = QueryBuilder();
    const int width = DiagramWidth();
    // A grid of 0 means no snapping, which also keeps the modulo below from dividing by zero. With
    // a grid of 50, 130 lands at 100.
    const int grid = builder.SnapToGrid ? builder.GridSize() : 0;
    // Where a window asked to stand at a coordinate lands.
    const auto snap = [grid](int value) { return grid != 0 ? value - value % grid : value; };
    // The datasource itself is left out, or its present place would count as taken.
    std::vector<TacDiagramRect> windows;
    for (TacDatasource* window : GetDatasources())
        if (window != &datasource)
            windows.push_back({window->GetLeft(), window->GetTop(), window->GetWidth(), window->GetHeight()});
    // Without a panel the rectangle stays as it is made by default.
    TacDiagramRect covered;
    if (auto* panel = dynamic_cast<IacUnionSubQueryControl*>(GetControl(0))) covered = panel->CoveredArea();
    const int newWidth = datasource.GetWidth();
    const int newHeight = datasource.GetHeight();
    // A window placed in a column stands at its x, or where the grid took that x.
    const auto inColumn = [&](const TacDiagramRect& window, int x) {
        return window.Left == x || window.Left == snap(x);
    };
    // A column is as wide as its widest window, so that a window wider than the default is not covered by
    // the next column's.
    const auto columnWidth = [&](int x) {
        // With a default of 150 and a window 220 wide in the column at 10, the next column starts
        // at 10 + 220 + 60 = 290 instead of 220.
        int widest = builder.DefaultTableWidth;
        for (const TacDiagramRect& window : windows)
            if (inColumn(window, x)) widest = std::max(widest, window.Width);
        return widest;
    };
    // The first place of a column, from the top, that no window stands at and that the new window would not
    // overlap another or the covered area at.
    const auto freeTop = [&](int x, bool passStacked) {
        // The value of y grows in each round, by a step past a stacked window or past the bottom
        // of what is overlapped, so the search ends once it is below the lowest obstacle.
        int y = 10;
        while (true) {
            // Windows that stand exactly at this place are stepped over by their height and a gap
            // of 20, even if they would not overlap the new one, as one of height 0 would not.
            const auto stacked = std::find_if(windows.begin(), windows.end(), [&](const TacDiagramRect& window) {
                return passStacked && inColumn(window, x) && (window.Top == y || window.Top == snap(y));
            });
            if (stacked != windows.end()) {
                // Snapping never takes y back to where it was, or a coarse grid would scan for ever.
                const int next = y + std::max(stacked->Height, 0) + 20;
                y = grid != 0 && snap(next) > y ? snap(next) : next;
                continue;
            }
            // The test uses the place where the grid would really put the window, while the result
            // is y before that snapping.
            const TacDiagramRect place{snap(x), snap(y), newWidth, newHeight};
            // The value -1 stands for no overlap. A real bottom cannot be negative, since the
            // place tested starts at 0 or below on the screen.
            int bottom = -1;
            for (const TacDiagramRect& other : windows)
                if (other.Overlaps(place)) bottom = std::max(bottom, other.Bottom());
            if (covered.Overlaps(place)) bottom = std::max(bottom, covered.Bottom());
            if (bottom < 0) return y;
            // Below what it overlaps, on the grid but never above that bottom edge.
            const int next = bottom + 20;
            // For an overlapped bottom of 110 and a grid of 50, next is 130 and snaps to 100,
            // which is above 110, so one more grid step gives 150.
            y = snap(next) < bottom ? snap(next) + grid : snap(next);
        }
    };
    left = 10;
    top = 10;
    bool found = false;
    // Columns are tried while the window still fits. With a width of 800, a new window of 200 and
    // columns of 150, x is 10, 220 and 430; at 640 the window would end at 840.
    for (int x = 10; x + newWidth < width; x += columnWidth(x) + 60) {
        const int y = freeTop(x, true);
        // The highest free place wins. The comparison is strict, so among columns of equal height
        // the leftmost is kept.
        if (!found || y < top) {
            left = x;
            top = y;
            found = true;
        }
    }
    // A window too wide for even the first column goes there, below what it would overlap.
    if (!found) top = freeTop(left, false);
}

void TacUnionSubQuery::SaveLayoutToXML(pugi::xml_node parent, TSQLBuilder& builder) {
    // The block writes an element of its own below the parent, while LoadLayoutFromXML expects
    // that element itself. A caller that saved below a root has to pass the root's child.
    datasourceGroup_->SaveLayoutToXML(parent.append_child("UnionSubQuery"), builder);
}

void TacUnionSubQuery::LoadLayoutFromXML(pugi::xml_node element, TSQLBuilder& builder) {
    datasourceGroup_->LoadLayoutFromXML(element, builder);
}

TastPtr<TSQLSubQuerySelectExpression> TacUnionSubQuery::GetSelectExpressionCopy() {
    // The copy belongs to the caller and is separate from the shell; a block without a node gives
    // null.
    TastPtr<TastNode> copy = CreateNodeCopy();
    if (copy == nullptr) return nullptr;
    return NodeCast<TSQLSubQuerySelectExpression>(TastPtr<TastNodeBase>(copy.release()));
}

void TacUnionSubQuery::AddDerivedTableClick() {
    datasourceGroup_->WithinUpdate([&] {
        // The new query gets an empty select list and an empty FROM clause rather than none, so
        // that it is a complete SELECT node to be filled in later.
        TastPtr<TSQLSubQuerySelectExpression> select = NewNode<TSQLSubQuerySelectExpression>(SQLContext());
        select->SelectItems.Reset(NewNode<TSQLSelectItems>(SQLContext()));
        select->FromClause.Reset(NewNode<TSQLFromClause>(SQLContext()));
        TastPtr<TSQLSubSelectStatement> statement = NewNode<TSQLSubSelectStatement>(SQLContext());
        statement->Add(std::move(select));
        TastPtr<TSQLFromQuery> source = NewNode<TSQLFromQuery>(SQLContext());
        source->Statement.Reset(std::move(statement));
        source->Alias.Reset(NewNode<TSQLAliasObjectAlias>(SQLContext()));
        // The name is given before AddSource, which then keeps it unless a datasource of this
        // block already uses it.
        source->Alias->AliasName.Reset(QueryBuilder().CreateUniqueQueryName());
        AddSource(std::move(source));
    });
}

void TacUnionSubQuery::AddNewCTEClick() {
    TastPtr<TastTokenIdentifier> name = QueryBuilder().CreateUniqueQueryName();
    TacSubQuery& parent = *ParentSubQuery();
    // Within a CTE the new one goes in at that CTE's index and so stands in front of it, since a
    // WITH item can refer to those before it. Elsewhere the end of the list will do.
    if (parent.IsCTE())
        QueryBuilder().Query().InsertCTE(parent.GetCTEIndex(), nullptr, *name);
    else
        QueryBuilder().Query().AppendCTE(nullptr, *name);
    // The reference comes last: AddSource binds the name against the visible CTEs, and the new one
    // has to be among them by then.
    AddCTEReference(*name);
}

void TacUnionSubQuery::AddCTEReferenceClick(const TSQLWithClauseItem& cte) {
    if (cte.Name) AddCTEReference(*cte.Name);
}

TacDatasource* TacUnionSubQuery::AddCTEReference(const TastTokenIdentifier& name) {
    TastPtr<TSQLQualifiedName> objectName = NewNode<TSQLQualifiedName>(SQLContext());
    objectName->AddPart(NodeCast<TastToken>(name.CreateClone(SQLContext())));
    TastPtr<TastTokenIdentifier> alias;
    // An alias is made just when the name is taken, as when the same CTE is added to the block
    // twice.
    if (!IsNameUnused(name)) alias = MakeUniqueAlias(objectName->GetSQLText(SQLContext().DefaultPrinter()));
    return AddObject(*objectName, alias.get());
}

TacPopupMenu* TacUnionSubQuery::GetPopupMenu(TControl* forControl) {
    TacQueryBuilder& builder = QueryBuilder();
    // The builder has a single popup menu, which is emptied and filled again for each request. The
    // pointer returned is to that menu and stays the builder's.
    builder.ClearPopupMenu();
    builder.AddPopupMenuItem(nullptr, MenuCaption(acMoveLeft), CanMoveLeft(), false, false,
                             [this] { MoveLeftClick(); });
    builder.AddPopupMenuItem(nullptr, MenuCaption(acMoveRight), CanMoveRight(), false, false,
                             [this] { MoveRightClick(); });
    builder.AddPopupMenuItem(nullptr, u"-", true, false, false, nullptr);
    FillUnionMenu(nullptr);
    // The validation follows the last item, so that it works on the complete menu.
    builder.DoValidatePopupMenu(*this, forControl);
    return &builder.PopupMenu();
}

TacPopupMenu* TacUnionSubQuery::GetWorkAreaPopupMenu(TControl* workArea) {
    TacQueryBuilder& builder = QueryBuilder();
    const TacBaseSyntaxProvider* provider = SQLContext().SyntaxProvider();
    TacSubQuery& parent = *ParentSubQuery();
    builder.ClearPopupMenu();
    if (builder.AddObjectFormOptions().Enabled())
        builder.AddPopupMenuItem(nullptr, MenuCaption(acAddObject), true, false, false, [this] { AddObjectClick(); });
    // A syntax may allow derived tables at the top and not inside a sub-query, so the kind of the
    // parent chooses which permission counts.
    const bool derivedTables = provider != nullptr && (parent.IsInnerQuery() ? provider->AllowsDerivedTablesInSubQuery()
                                                                             : provider->AllowsDerivedTables());
    builder.AddPopupMenuItem(nullptr, MenuCaption(acAddSubQuery), derivedTables, false, false,
                             [this] { AddDerivedTableClick(); });
    if (provider != nullptr && provider->SupportsCommonTableExpressions()) {
        TacMenuItem& cteMenu = builder.AddPopupMenuItem(nullptr, MenuCaption(acAddCTE), true, false, false, nullptr);
        builder.AddPopupMenuItem(&cteMenu, MenuCaption(acAddNewCTE), true, false, false, [this] { AddNewCTEClick(); });
        // The expressions offered come from the WITH clause of the outermost query, also when this
        // block lies deep in a sub-query.
        const TSQLSubSelectStatement* top = builder.Query().GetSubQueryExpression();
        if (const TSQLWithClause* with = top != nullptr ? top->WithClause.Get() : nullptr) {
            // An expression offers those before it, and itself from its second union member on where recursion
            // is allowed.
            int last = with->GetCount() - 1;
            if (parent.IsCTE()) {
                const int index = parent.GetCTEIndex();
                // In the CTE at index 2 the first union member is offered 0 and 1; a later member
                // is offered 2 as well, where recursion is allowed. In the CTE at index 0 the
                // first member gets last = -1, and the loop does not run.
                last = provider->SupportsRecursiveCTE() && parent.GetFirstUnionSubQuery() != this ? index : index - 1;
            }
            for (int i = 0; i <= last && i < with->GetCount(); ++i) {
                const auto* cte = NodeAs<TSQLWithClauseItem>(with->GetItem(i));
                if (cte == nullptr || !cte->Name) continue;
                // The command keeps a plain pointer to the WITH item, so the menu has to be
                // rebuilt once the clause changes.
                builder.AddPopupMenuItem(&cteMenu, cte->Name->GetSQLText(SQLContext().DefaultPrinter()), true, false,
                                         false, [this, cte] { AddCTEReferenceClick(*cte); });
            }
        }
    }
    TacMenuItem& unionMenu =
        builder.AddPopupMenuItem(nullptr, MenuCaption(acUnionSubMenu), true, false, false, nullptr);
    FillUnionMenu(&unionMenu);
    builder.AddPopupMenuItem(nullptr, MenuCaption(acQBEdit),
                             provider != nullptr && provider->GetPropertiesFormClass(*this) != nullptr, false, true,
                             [this] { PropertiesClick(); });
    builder.DoValidatePopupMenu(*this, workArea);
    return &builder.PopupMenu();
}

void TacUnionSubQuery::FillUnionMenu(TacMenuItem* parent) {
    // Null as the parent puts the commands on the menu's top level, as GetPopupMenu wants; the
    // work area passes its submenu.
    TacQueryBuilder& builder = QueryBuilder();
    const bool unions = CanAddUnionSubQuery();
    builder.AddPopupMenuItem(parent, MenuCaption(acQBNewUnionSubQuery), unions, false, false,
                             [this] { NewUnionSubQueryClick(); });
    builder.AddPopupMenuItem(parent, MenuCaption(acQBCopyToNewUnionSubQuery), unions, false, false,
                             [this] { CopyToNewUnionSubQueryClick(); });
    builder.AddPopupMenuItem(parent, MenuCaption(acQBEncloseInBrackets), CanEncloseInBrackets(), false, false,
                             [this] { EncloseInBracketsClick(); });
    builder.AddPopupMenuItem(parent, MenuCaption(acQBRemove), CanRemove(), false, false, [this] { RemoveClick(); });
}

void TacUnionSubQuery::AddObjectClick() {
    if (IacQueryBuilderViews* views = QueryBuilder().Views()) views->ShowAddObjectDialog();
}

bool TacUnionSubQuery::CanMoveLeft() const {
    // The first block of a bracket group can still move left, out of the brackets. At the top
    // level the first one has nowhere to go. CanMoveRight is the mirror of this for the last
    // block.
    return UnionGroup()->IsBracketGroup() || UnionGroup()->IndexOf(*this) > 0;
}

bool TacUnionSubQuery::CanMoveRight() const {
    return UnionGroup()->IsBracketGroup() || UnionGroup()->IndexOf(*this) < UnionGroup()->GetCount() - 1;
}

bool TacUnionSubQuery::CanAddUnionSubQuery() const {
    const TacBaseSyntaxProvider* provider = SQLContext().SyntaxProvider();
    if (provider == nullptr) return false;
    // Unions inside a sub-query have a permission of their own, and brackets likewise in
    // CanEncloseInBrackets. Without a provider the answer is no, and the menu shows the commands
    // disabled.
    return ParentSubQuery()->IsInnerQuery() ? provider->AllowsUnionSubQueriesInSubQuery()
                                            : provider->AllowsUnionSubQueries();
}

bool TacUnionSubQuery::CanEncloseInBrackets() const {
    const TacBaseSyntaxProvider* provider = SQLContext().SyntaxProvider();
    if (provider == nullptr) return false;
    return ParentSubQuery()->IsInnerQuery() ? provider->AllowsUnionBracketsInSubQuery()
                                            : provider->AllowsUnionBrackets();
}

bool TacUnionSubQuery::CanRemove() const { return ParentSubQuery()->GetUnionSubQueryCount() > 1; }

void TacUnionSubQuery::NewUnionSubQueryClick() {
    TacUnionGroup& group = *UnionGroup();
    // The group stays locked until the new member is the active one, so both show as one change.
    group.WithinUpdate([&] {
        if (TacUnionSubQueryBase* made = group.AddUnionSubQuery()) ParentSubQuery()->SetActiveUnionSubQuery(made);
    });
}

void TacUnionSubQuery::CopyToNewUnionSubQueryClick() {
    TacUnionGroup& group = *UnionGroup();
    group.WithinUpdate([&] {
        TacUnionSubQueryBase* made = group.AddUnionSubQuery();
        // The group gives none while it is being destroyed, and then there is nothing to copy
        // into.
        if (made == nullptr) return;
        TastPtr<TSQLSubQuerySelectExpression> copy = GetSelectExpressionCopy();
        // The copied columns still refer to the datasources of this block. They are unbound first
        // and then bound again, so that the copy does not hang on nodes it does not own.
        copy->UnbindTree(true);
        std::vector<TSQLWithClauseItem*> ctes;
        std::vector<TSQLFromSource*> datasources;
        CollectVisibleSources(ctes, datasources, true);
        copy->PrepareAndFixup(ctes, datasources);
        // The layout follows the load, because it is applied to datasources and these come into
        // being here.
        made->LoadFromSelectExpression(std::move(copy));
        // Both blocks print their datasources with one printer, so that equal datasources give equal texts.
        TSQLBuilderFast printer;
        printer.Assign(SQLContext().ExpandedPrinter());
        printer.SetExpandVirtualFields(false);
        printer.SetExpandVirtualObjects(false);
        pugi::xml_document layout;
        // A throwaway document carries the positions from one block to the other. SaveLayoutToXML
        // makes the root's single child, and that child is what the load is given.
        pugi::xml_node root = layout.append_child("root");
        SaveLayoutToXML(root, printer);
        if (auto* block = dynamic_cast<TacUnionSubQuery*>(made)) block->LoadLayoutFromXML(root.first_child(), printer);
        ParentSubQuery()->SetActiveUnionSubQuery(made);
    });
}

void TacUnionSubQuery::EncloseInBracketsClick() {
    // Taken before the block changes hands: after SetUnionGroup the block's own UnionGroup is the
    // new bracket group.
    TacUnionGroup& group = *UnionGroup();
    WithinUpdate([&] {
        TacUnionGroup* brackets = group.AddBracketsGroup();
        if (brackets == nullptr) return;
        // The brackets are made at the end and moved to the block's place, and then the block goes
        // inside: for B in A B C the chain runs A B C (), A () B C, A (B) C.
        group.MoveItem(group.IndexOf(*brackets), group.IndexOf(*this));
        SetUnionGroup(brackets);
        // The brackets now stand where the block stood, so they take over the set operator that
        // joins it to what comes before.
        brackets->SetOperatorText(GetOperatorText());
    });
}

void TacUnionSubQuery::RemoveClick() {
    // A sub-query keeps at least one SELECT block: without one it has no SQL.
    if (!CanRemove()) return;
    // Read before Free, which ends this object; nothing after it may touch a member. The brackets
    // go afterwards, if the block was the last thing in them.
    TacUnionGroup* group = UnionGroup();
    Free();
    TacUnionGroup::FreeEmptyBrackets(group);
}

void TacUnionSubQuery::MoveLeftClick() {
    TacUnionGroup& group = *UnionGroup();
    const int index = group.IndexOf(*this);
    // Three cases: out through the left bracket, into a bracket group on the left, or past a plain
    // neighbour.
    if (index == 0) {
        if (!group.IsBracketGroup()) return;
        // The block comes to stand in front of the brackets, in the position they had in the
        // chain, so it takes their operator. This has to be read while the group still exists.
        SetOperatorText(group.GetOperatorText());
        group.ReleaseLeading(*this);
        // The brackets may be freed here, so the group reference is dead from this point on.
        TacUnionGroup::FreeEmptyBrackets(&group);
    } else if (auto* brackets = dynamic_cast<TacUnionGroup*>(&group.GetItem(index - 1))) {
        // The block enters the neighbour at its end, as the last item inside the brackets.
        brackets->AbsorbFollowing(*this);
    } else {
        group.WithinUpdate([&] {
            // When the block becomes the first item, the former first one comes second and takes
            // the operator that stood between them: A UNION B becomes B UNION A.
            if (index == 1) group.GetItem(0).SetOperatorText(GetOperatorText());
            group.MoveItem(index, index - 1);
        });
    }
    ParentSubQuery()->RealignUnionBar();
}

void TacUnionSubQuery::MoveRightClick() {
    TacUnionGroup& group = *UnionGroup();
    const int index = group.IndexOf(*this);
    // The same three cases as in MoveLeftClick, mirrored. Behind the brackets the block keeps its
    // own operator, so none is copied here.
    if (index == group.GetCount() - 1) {
        if (!group.IsBracketGroup()) return;
        group.ReleaseTrailing(*this);
        TacUnionGroup::FreeEmptyBrackets(&group);
    } else if (auto* brackets = dynamic_cast<TacUnionGroup*>(&group.GetItem(index + 1))) {
        // The block goes in at the front, so the former first item becomes the second and needs an
        // operator. It takes the one that joined the brackets to the chain: A UNION (B EXCEPT C)
        // becomes (A UNION B EXCEPT C). It is set before the move, while that item is still at
        // index 0.
        if (brackets->GetCount() > 0) brackets->GetItem(0).SetOperatorText(brackets->GetOperatorText());
        brackets->AbsorbPreceding(*this);
    } else {
        group.WithinUpdate([&] {
            // The first block becomes the second and takes the operator of the item it passes, so
            // that A UNION B becomes B UNION A.
            if (index == 0) SetOperatorText(group.GetItem(1).GetOperatorText());
            group.MoveItem(index, index + 1);
        });
    }
    ParentSubQuery()->RealignUnionBar();
}

} // namespace velmar
