/*
 * Ties the query model to its SQL text, its metadata and its views. Text set from outside is
 * scanned, parsed and loaded into a fresh top query, which then replaces the old one; text the
 * model cannot hold may instead be kept as it stands, in sleep mode. Changes in the model arrive
 * at NotifySQLUpdated, which drops the derived statement and tells the host and the attached SQL
 * builders. The bound statement, its parameters and its statistics are made again on request.
 * Update locks are counted here and mirrored on the top query, and events about the active
 * sub-query wait until the last lock is released.
 */
#include "querybuilder/QueryBuilder.h"

#include "querybuilder/BaseSQLBuilder.h"
#include "querybuilder/Datasource.h"
#include "querybuilder/QueryBuilderMessages.h"
#include "querybuilder/QueryParameters.h"
#include "querybuilder/QueryStatistics.h"
#include "querybuilder/SubQuery.h"
#include "querybuilder/UnionSubQuery.h"
#include "querybuilder/WaitCursor.h"
#include "rtl/Finally.h"
#include "rtl/Format.h"
#include "rtl/Unicode.h"
#include "sql/SQLError.h"
#include "sql/SyntaxProvider.h"
#include "sql/engine/BaseScanner.h"
#include "sql/language/LanguageManager.h"
#include "sql/metadata/MetadataContainer.h"
#include "sql/metadata/MetadataFilter.h"
#include "sql/metadata/MetadataObject.h"
#include "sql/tree/DatabaseObject.h"
#include "sql/tree/FromGroup.h"
#include "sql/tree/FromObject.h"
#include "sql/tree/OrderByClause.h"
#include "sql/tree/QualifiedName.h"
#include "sql/tree/SelectItem.h"
#include "sql/tree/SubQuerySelectMode.h"
#include "sql/tree/TreeStatistics.h"
#include "sql/tree/WithClause.h"

#include <algorithm>
#include <array>

namespace velmar {

namespace {

// Control characters count as blank too, and so does an empty text.
bool IsBlank(const std::u16string& text) {
    return std::all_of(text.begin(), text.end(), [](char16_t c) { return c <= u' '; });
}

// The statement of an empty query: everything from nothing, from an empty FROM clause where the dialect
// requires one.
TastPtr<TSQLSelectStatement> DefaultStatement(TacBaseSQLContext& context, bool requiresFrom) {
    TastPtr<TSQLSubQuerySelectExpression> block = NewNode<TSQLSubQuerySelectExpression>(context);
    TastPtr<TSQLSelectItems> items = NewNode<TSQLSelectItems>(context);
    items->Add(NewNode<TSQLSelectItemAllColumns>(context));
    block->SelectItems.Reset(std::move(items));
    if (requiresFrom) block->FromClause.Reset(NewNode<TSQLFromClause>(context));
    TastPtr<TSQLSelectStatement> statement = NewNode<TSQLSelectStatement>(context);
    statement->Add(std::move(block));
    return statement;
}

bool SelectsOnlyAll(const TSQLSelectItems* items) {
    // A missing or empty select list counts as selecting everything, just like a lone "*".
    if (items == nullptr || items->GetCount() == 0) return true;
    return items->GetCount() == 1 && NodeAs<TSQLSelectItemAllColumns>(items->GetItem(0)) != nullptr;
}

} // namespace

TacQueryBuilder::TacQueryBuilder(TacBaseSyntaxProvider* syntaxProvider)
    : sqlContext_(std::make_unique<TacBaseSQLContext>(nullptr)), unionSubQueryFactory_(DefaultUnionSubQueryFactory()) {
    // Registered before the syntax provider is set below, at which time query_ is still null;
    // SQLContextChanged tests for that.
    syntaxChangedToken_ = sqlContext_->AddSyntaxChangedHandler([this](TacBaseSQLContext*) { SQLContextChanged(); });
    metadataContainer_ = std::make_unique<TacMetadataContainer>(nullptr, *sqlContext_);
    metadataContainer_->GetMetadataObjectVisible = [this](TacMetadataContainer&, TacMetadataObject& object,
                                                          bool& visible) { IsObjectVisible(object, visible); };
    sqlContext_->SetMetadataContainer(metadataContainer_.get());
    metadataChangedToken_ =
        metadataContainer_->AddChangeHandler([this](TacUpdatablePersistent*) { MetadataChanged(); });
    fieldsListOptions_.AddChangeHandler([this](TacUpdatablePersistent*) {
        for (TacDatasource* datasource : GetAllDatasources()) datasource->SortFields();
    });
    languageWatcher_.OnLocalize = [this](TacQBLocalizerBase*) { LanguageChanged(); };
    metadataFilter_ = std::make_unique<TacMetadataFilter>();
    queryStatistics_ = std::make_unique<TacQueryStatistics>(*this, *sqlContext_);
    parameters_ = std::make_unique<TacParametersList>(*this);
    linkPainter_ = std::make_unique<TacQueryBuilderLinkPainterAccess>(this);
    // Set before the top query is made, so that the first nodes are created in a context that
    // already has its dialect.
    sqlContext_->SetSyntaxProvider(syntaxProvider);
    query_ = std::make_unique<TacQuery>(*this);
    activeSubQuery_ = query_.get();
    // The starting model is an empty statement with one added SELECT block. Both steps share one
    // update, so the half-built state is not announced.
    WithinUpdate([&] {
        query_->LoadFromStatement(NewNode<TSQLSelectStatement>(*sqlContext_));
        query_->AddUnionSubQuery();
    });
}

TacQueryBuilder::~TacQueryBuilder() {
    // Taken off first, because clearing the syntax provider further down would otherwise call back
    // into a builder that is being torn down.
    sqlContext_->RemoveSyntaxChangedHandler(syntaxChangedToken_);
    // From here on ClearQuery leaves no SELECT block behind, NotifySQLUpdated is silent and no
    // active sub-query events are raised by UnregisterSubQuery.
    destroying_ = true;
    ClearQuery();
    DestroyControls();
    // Freed directly: DestroyControls posts no message during destruction, so nothing else would
    // empty this list.
    releasedControls_.clear();
    linkPainter_.reset();
    // Runs over a copy, since a builder that detaches itself in the call changes sqlBuilders_.
    for (TacBaseSQLBuilder* builder : std::vector<TacBaseSQLBuilder*>(sqlBuilders_)) builder->QueryBuilderGone();
    sqlContext_->SetSyntaxProvider(nullptr);
    sqlContext_->SetMetadataProvider(nullptr);
    activeSubQuery_ = nullptr;
    // The query and the statement hold nodes made in the context, so both go before it; the
    // context itself is freed last.
    query_.reset();
    queryStatement_.reset();
    // The statistics hold nodes of the context.
    queryStatistics_.reset();
    // The context lets go of the container before the container is freed.
    sqlContext_->SetMetadataContainer(nullptr);
    metadataContainer_->RemoveChangeHandler(metadataChangedToken_);
    metadataContainer_.reset();
    sqlContext_.reset();
}

TacBaseSyntaxProvider* TacQueryBuilder::SyntaxProvider() const { return sqlContext_->SyntaxProvider(); }

void TacQueryBuilder::SetSyntaxProvider(TacBaseSyntaxProvider* provider) { sqlContext_->SetSyntaxProvider(provider); }

TacBaseMetadataProvider* TacQueryBuilder::MetadataProvider() const { return sqlContext_->MetadataProvider(); }

void TacQueryBuilder::SetMetadataProvider(TacBaseMetadataProvider* provider) {
    sqlContext_->SetMetadataProvider(provider);
}

bool TacQueryBuilder::WorkOffline() const { return metadataContainer_->Offline(); }

void TacQueryBuilder::SetWorkOffline(bool value) { metadataContainer_->SetOffline(value); }

void TacQueryBuilder::ReloadMetadata() {
    BeginWaitCursor();
    Finally(
        [&] {
            metadataContainer_->WithinUpdate([&] {
                // Both providers are tested before Clear, so a missing one raises with the loaded
                // metadata still in place. The wait cursor is ended in either case.
                if (SyntaxProvider() == nullptr) throw Exception(QBMessageText(acQBNoSyntaxProvider));
                if (MetadataProvider() == nullptr) throw Exception(QBMessageText(acQBNoMetadataProvider));
                metadataContainer_->Clear();
                metadataContainer_->LoadMetadata(metadataFilter_.get(), nullptr);
                RefreshDatasources();
            });
        },
        [] { EndWaitCursor(); });
}

void TacQueryBuilder::RefreshDatasources() {
    WithinUpdate([&] {
        // A reload may free select items and the sub-queries inside them, so the datasources are gathered first.
        std::vector<TacWeakRef<TacWeakTarget>> datasources;
        for (TacDatasource* datasource : GetAllDatasources())
            datasources.emplace_back(static_cast<TacWeakTarget*>(datasource));
        // A weak reference gives null for a datasource that an earlier reload freed, and that one
        // is skipped.
        for (const TacWeakRef<TacWeakTarget>& datasource : datasources)
            if (auto* alive = dynamic_cast<TacDatasource*>(datasource.Get())) alive->ReloadFields();
    });
}

template <class Kind>
void TacQueryBuilder::GetObjectNames(std::vector<std::u16string>& names, bool system) const {
    names.clear();
    for (int i = 0; i < metadataContainer_->GetCount(); ++i) {
        const TacMetadataObject& object = metadataContainer_->GetObject(i);
        // Gives either the system objects or the others, not both, and leaves out those hidden by
        // the filter events.
        if (IsMetadataObjectOf<Kind>(object) && object.Visible && object.System == system)
            names.push_back(object.FullName().Clone(*sqlContext_)->GetNameStrNotQuoted());
    }
}

void TacQueryBuilder::GetTableNames(std::vector<std::u16string>& names, bool system) const {
    GetObjectNames<TacMetadataTable>(names, system);
}

void TacQueryBuilder::GetViewNames(std::vector<std::u16string>& names, bool system) const {
    GetObjectNames<TacMetadataView>(names, system);
}

bool TacQueryBuilder::IsTableName(const TSQLQualifiedName& name) const {
    return metadataContainer_->FindTable(name) != nullptr;
}

bool TacQueryBuilder::IsViewName(const TSQLQualifiedName& name) const {
    return metadataContainer_->FindView(name) != nullptr;
}

bool TacQueryBuilder::IsProcedureName(const TSQLQualifiedName& name) const {
    return metadataContainer_->FindProcedure(name) != nullptr;
}

std::vector<TSQLBuilderFast*> TacQueryBuilder::Printers() const {
    TacBaseSQLContext& c = *sqlContext_;
    return {&c.DefaultPrinter(),  &c.QuotedPrinter(),           &c.UnquotedPrinter(),
            &c.ExpandedPrinter(), &c.ExpandedUnquotedPrinter(), &c.UnquotedPrinter2()};
}

template <class Value>
void TacQueryBuilder::SetAllPrinters(void (TSQLBuilder::*set)(Value), Value value) {
    // One lock over the printers groups their changes, so that the context does not report the
    // query's SQL as changed once per printer.
    sqlContext_->WithinUpdate([&] {
        for (TSQLBuilderFast* printer : Printers()) (printer->*set)(value);
    });
}

TacObjectPrefixSkipping TacQueryBuilder::ObjectPrefixSkipping() const {
    return sqlContext_->DefaultPrinter().ObjectPrefixSkipping();
}

void TacQueryBuilder::SetObjectPrefixSkipping(TacObjectPrefixSkipping value) {
    // The test matters because a real change throws the current query away; setting the same value
    // again must keep it.
    if (value == ObjectPrefixSkipping()) return;
    SetAllPrinters(&TSQLBuilder::SetObjectPrefixSkipping, value);
    ClearQuery();
}

TacSkipKeywordMode TacQueryBuilder::OuterKeywordInLinks() const {
    return sqlContext_->DefaultPrinter().OuterKeywordInLinks();
}

void TacQueryBuilder::SetOuterKeywordInLinks(TacSkipKeywordMode value) {
    SetAllPrinters(&TSQLBuilder::SetOuterKeywordInLinks, value);
}

TacSkipKeywordMode TacQueryBuilder::InnerKeywordInLinks() const {
    return sqlContext_->DefaultPrinter().InnerKeywordInLinks();
}

void TacQueryBuilder::SetInnerKeywordInLinks(TacSkipKeywordMode value) {
    SetAllPrinters(&TSQLBuilder::SetInnerKeywordInLinks, value);
}

TacSkipKeywordMode TacQueryBuilder::AsKeywordInExpressionAlias() const {
    return sqlContext_->DefaultPrinter().AsKeywordInExpressionAlias();
}

void TacQueryBuilder::SetAsKeywordInExpressionAlias(TacSkipKeywordMode value) {
    SetAllPrinters(&TSQLBuilder::SetAsKeywordInExpressionAlias, value);
}

TacSkipKeywordMode TacQueryBuilder::AsKeywordInObjectAlias() const {
    return sqlContext_->DefaultPrinter().AsKeywordInObjectAlias();
}

void TacQueryBuilder::SetAsKeywordInObjectAlias(TacSkipKeywordMode value) {
    SetAllPrinters(&TSQLBuilder::SetAsKeywordInObjectAlias, value);
}

bool TacQueryBuilder::UseAltNames() const { return sqlContext_->DefaultPrinter().UseAltNames(); }

void TacQueryBuilder::SetUseAltNames(bool value) {
    // The expanded printers keep writing real names.
    sqlContext_->WithinUpdate([&] {
        for (TSQLBuilderFast* printer : {&sqlContext_->DefaultPrinter(), &sqlContext_->QuotedPrinter(),
                                         &sqlContext_->UnquotedPrinter(), &sqlContext_->UnquotedPrinter2()})
            printer->SetUseAltNames(value);
    });
    UseAltNamesChanged();
}

bool TacQueryBuilder::QuoteAllIdentifiers() const {
    return sqlContext_->DefaultPrinter().QuoteIdentifiers() == TacIdentQuotation::icAll;
}

void TacQueryBuilder::SetQuoteAllIdentifiers(bool value) {
    if (value == QuoteAllIdentifiers()) return;
    const TacIdentQuotation quotation = value ? TacIdentQuotation::icAll : TacIdentQuotation::icIfNeed;
    // The default and expanded printers follow this setting. The quoted and unquoted printers keep
    // their own way of quoting.
    sqlContext_->DefaultPrinter().SetQuoteIdentifiers(quotation);
    sqlContext_->ExpandedPrinter().SetQuoteIdentifiers(quotation);
    ClearQuery();
}

// Out-of-range sizes are pulled to the nearest limit: -5 becomes 0 and 250 becomes 100.
void TacQueryBuilder::SetGridSize(int value) { gridSize_ = std::clamp(value, 0, 100); }

void TacQueryBuilder::SetFieldsListOptions(const TacFieldsListOptions& value) {
    if (&value != &fieldsListOptions_) fieldsListOptions_.Assign(value);
}

void TacQueryBuilder::SetLinkOptions(const TacLinkOptions& value) {
    if (&value != &linkOptions_) linkOptions_.Assign(value);
}

void TacQueryBuilder::SetCanReorderDatasources(bool value) {
    if (value == canReorderDatasources_) return;
    canReorderDatasources_ = value;
    ClearQuery();
}

std::u16string TacQueryBuilder::StatementText(TastNode& statement) {
    return statement.GetSQLText(sqlContext_->ExpandedPrinter());
}

std::u16string TacQueryBuilder::QueryText() {
    if (asleep_) return sleepText_;
    // Written from the model's own node, which has the shape of the statement built from it; the statement's
    // copy, binding and statistics are made only for those who ask for the statement.
    TastNode* node = query_->GetNode();
    // An empty query reads as an empty text rather than as "SELECT *", which is the reverse of a
    // blank text being loaded as the default statement.
    if (node == nullptr || IsEmptyStatement(NodeCast<TSQLSelectStatement>(*node))) return {};
    return node->GetSQLText(sqlContext_->ExpandedPrinter());
}

void TacQueryBuilder::SetQueryText(const std::u16string& text) { DoSetQueryText(text); }

void TacQueryBuilder::DoSetQueryText(const std::u16string& text) {
    // A blank text skips the scan and goes on to the parser, which makes the default statement of
    // it; so clearing the text also ends sleep mode.
    if (AllowSleepMode && !IsBlank(text) && !IsQueryTextLoadable(text)) {
        if (!asleep_) EnterSleepMode();
        SetSleepText(text);
        return;
    }
    TastPtr<TSQLSelectStatement> statement = ParseQueryText(text);
    // Null means that OnSQLError has taken the error; the model stays as it was.
    if (!statement) return;
    // Left only once the text parsed, so that a text in error keeps the kept text as well.
    if (asleep_) LeaveSleepMode();
    TastNode* current = query_->GetNode();
    // Both sides are written by the same printer, so a text that differs just in spacing or layout
    // leaves the model, its controls and its active sub-query alone.
    if (current != nullptr && StatementText(*current) == StatementText(*statement)) return;
    LoadStatement(std::move(statement));
    PostFreeControls();
}

void TacQueryBuilder::LoadStatement(TastPtr<TSQLSelectStatement> statement) {
    // Built beside the current query, which stays in place if loading throws.
    auto fresh = std::make_unique<TacQuery>(*this);
    // One lock over the whole load: each object's change is delivered once at its end, and objects added
    // meanwhile do not make every step walk the tree loaded so far.
    fresh->WithinUpdate([&] { fresh->LoadFromStatement(std::move(statement)); });
    InstallQuery(std::move(fresh));
}

void TacQueryBuilder::InstallQuery(std::unique_ptr<TacQuery> query) {
    // The new top query takes over the locks the builder holds on the old one.
    for (int i = 0; i < updateCount_; ++i) query->BeginUpdate();
    std::unique_ptr<TacQuery> old = std::exchange(query_, std::move(query));
    // Done before the old query is freed, so that the active pointer does not refer into it. A
    // null active sub-query stays null.
    if (activeSubQuery_ != nullptr) SetActiveSubQuery(query_.get());
    // query_ already points to the new query, so a change the old one delivers now is not taken
    // for a change of the SQL.
    for (int i = 0; i < updateCount_; ++i) old->EndUpdate();
    old.reset();
    if (controlsCreated_) query_->CreateControls();
    // Changes delivered while the query was loading beside the old one told nobody; this one
    // reports the new SQL.
    query_->Changed();
}

bool TacQueryBuilder::IsQueryTextLoadable(const std::u16string& text) const {
    TacBaseSyntaxProvider* provider = SyntaxProvider();
    if (provider == nullptr) throw Exception(QBMessageText(acQBNoSyntaxProvider));
    std::unique_ptr<TacBaseScanner> scanner = provider->CreateScanner();
    scanner->Tokenize(text);
    const std::vector<TacToken>& tokens = scanner->Tokens();
    // Opening brackets are skipped, so "((SELECT" is judged by SELECT. A text of nothing but
    // brackets has no first word and is not loadable.
    auto first = std::find_if(tokens.begin(), tokens.end(), [](const TacToken& t) { return t.Text != u"("; });
    if (first == tokens.end()) return false;
    const std::u16string word = WideUpperCase(first->Text);
    if (word != u"SELECT" && word != u"WITH") return false;
    // A WITH clause may lead a data-changing statement as well as a query. A VALUES list (SQLite's, in FROM, after
    // IN or between set operators) has no place among the model's SELECT blocks: the text is kept as written.
    return std::none_of(tokens.begin(), tokens.end(), [&](const TacToken& t) {
        const std::u16string upper = WideUpperCase(t.Text);
        return upper == u"VALUES" || (word == u"WITH" && (upper == u"INSERT" || upper == u"UPDATE" ||
                                                          upper == u"DELETE" || upper == u"MERGE"));
    });
}

// The metadata holds the objects of the connection's default database; a query that names a table of another
// database loads that database's objects first, so that its tables bind as the default one's do. A database
// that cannot be read leaves its tables unknown, as before.
void TacQueryBuilder::LoadDatabasesNamedBy(TSQLSelectStatement& statement) {
    TacMetadataContainer& container = *metadataContainer_;
    const TacBaseSyntaxProvider* provider = SyntaxProvider();
    if (!container.HasMetadata || container.Offline() || MetadataProvider() == nullptr || provider == nullptr ||
        !provider->SupportsDatabases())
        return;
    TastNodeList descendants;
    statement.GetDescendants(descendants);
    for (TastNodeBase* node : descendants) {
        const auto* object = NodeAs<TSQLFromObject>(node);
        // Skipped are objects without a name, those reached through a database link, and those the
        // container already knows.
        if (object == nullptr || !object->ObjectName || object->ObjectName->DatabaseLink ||
            container.FindObject(*object->ObjectName) != nullptr)
            continue;
        TastPtr<TSQLQualifiedName> database = NewNode<TSQLQualifiedName>(*sqlContext_);
        database->AppendParts(*object->ObjectName);
        // Cuts the name down to its database part. With schemas, db.dbo.Orders loses Orders and
        // then dbo, leaving db; dbo.Orders leaves nothing and is passed over as belonging to the
        // default database.
        database->ExtractLastPart();
        if (provider->SupportsSchemas() && database->GetCount() > 0) database->ExtractLastPart();
        if (database->GetCount() == 0 || database->SameName(container.DefaultDatabase())) continue;
        // If the container holds at least one object of that database, it counts as loaded. An
        // unknown table in it then does not start another load, and two tables of one database
        // load it once.
        bool loaded = false;
        for (int i = 0; i < container.GetCount() && !loaded; ++i)
            loaded = container.GetObject(i).Database().SameName(*database);
        if (loaded) continue;
        try {
            container.LoadMetadata(metadataFilter_.get(), database.get());
        } catch (const Exception&) {
            // Left unknown: the query is shown or refused as any query naming an unknown table.
        }
    }
}

TastPtr<TSQLSelectStatement> TacQueryBuilder::ParseQueryText(const std::u16string& text) {
    TacBaseSyntaxProvider* provider = SyntaxProvider();
    if (provider == nullptr) throw Exception(QBMessageText(acQBNoSyntaxProvider));
    try {
        TastPtr<TSQLSelectStatement> statement =
            IsBlank(text) ? DefaultStatement(*sqlContext_, provider->RequiresFromClause())
                          : NodeCast<TSQLSelectStatement>(sqlContext_->ParseSelectStatement(text));
        statement->BeforePrepareTree();
        // Has to come before PrepareAndFixup, which binds the names to the metadata; objects
        // loaded later would leave these tables unbound.
        LoadDatabasesNamedBy(*statement);
        statement->PrepareAndFixup({}, {});
        if (ParsingErrorOnUnknownObjects) {
            TastNodeList descendants;
            statement->GetDescendants(descendants);
            for (TastNodeBase* node : descendants) {
                auto* object = NodeAs<TSQLFromObject>(node);
                // A FROM object naming a WITH query has no metadata object but is known all the
                // same, so BoundCTE exempts it from the error.
                if (object == nullptr || !object->ObjectName || object->GetMetadataObject() != nullptr ||
                    object->BoundCTE)
                    continue;
                const std::u16string name = object->ObjectName->GetObjectNameText(sqlContext_->DefaultPrinter());
                throw EacSQLError::CreateWithText(
                    Format(QBMessageText(acQBUnknownObjectName), {Value(Utf16ToUtf8(name))}), name);
            }
        }
        return statement;
    } catch (const EacSQLError& error) {
        // With a handler, the error ends here and the caller gets null; without one it goes on to
        // the caller. Other exceptions, such as the one for a missing syntax provider, pass
        // through in both cases.
        if (!OnSQLError) throw;
        OnSQLError(*this, text, error.Message(), error.TokenText, TacPos{error.Pos, error.Col, error.Line});
        return nullptr;
    }
}

void TacQueryBuilder::ClearQueryModel() {
    query_->Clear();
    // Names start from Query1 again, since the blocks that used them are gone.
    queryNameCounter_ = 1;
}

TastPtr<TastTokenIdentifier> TacQueryBuilder::CreateUniqueQueryName() {
    TastPtr<TastTokenIdentifier> name = TastTokenIdentifier::CreateWithCase(SQLContext(), u"Query", false);
    const auto unused = [&] {
        for (const TacSubQuery* subQuery : subQueries_)
            for (int i = 0; i < subQuery->GetUnionSubQueryCount(); ++i) {
                const auto* block = dynamic_cast<const TacUnionSubQuery*>(&subQuery->GetUnionSubQuery(i));
                // One block that uses the name is enough to reject it, in whichever sub-query it
                // lies.
                if (block != nullptr && !block->IsNameUnused(*name)) return false;
            }
        return true;
    };
    // The counter moves on with each try: at 1, with Query1 and Query2 in use, the result is
    // Query3 and the next call starts with Query4.
    do name->SetText(u"Query" + Utf8ToUtf16(std::to_string(queryNameCounter_++)));
    while (!unused());
    return name;
}

void TacQueryBuilder::ClearQuery() {
    WithinUpdate([&] {
        ClearQueryModel();
        // An emptied model still keeps one SELECT block to work in, except during destruction. The
        // lock joins the clearing and the adding into one change.
        if (!destroying_) query_->AddUnionSubQuery();
    });
}

void TacQueryBuilder::BeginUpdate() {
    ++updateCount_;
    query_->BeginUpdate();
}

void TacQueryBuilder::EndUpdate() {
    --updateCount_;
    // The count drops first, so events raised while the query delivers its changes already see the
    // new count. Finally runs the second part even when that delivery throws.
    Finally([&] { query_->EndUpdate(); },
            [&] {
                if (updateCount_ != 0 || destroying_) return;
                if (std::exchange(activeSubQueryChangePending_, false)) {
                    // DoActiveSubQueryChanged raises the union sub-query event as well, so a
                    // pending one is dropped here instead of being raised twice.
                    activeUnionSubQueryChangePending_ = false;
                    DoActiveSubQueryChanged();
                } else if (std::exchange(activeUnionSubQueryChangePending_, false)) {
                    DoActiveUnionSubQueryChanged();
                }
            });
}

TSQLSelectStatement& TacQueryBuilder::GetQueryStatement() {
    TSQLSelectStatement& statement = GetBoundStatement();
    // The statistics are made separately, so those who need just the bound statement can call
    // GetBoundStatement and skip that work.
    if (!statementStatisticsMade_) MakeStatementStatistics();
    return statement;
}

TSQLSelectStatement& TacQueryBuilder::GetBoundStatement() {
    if (!queryStatement_) BindQueryStatement();
    return *queryStatement_;
}

TacQueryStatistics& TacQueryBuilder::QueryStatistics() {
    if (!statementStatisticsMade_) GetQueryStatement();
    return *queryStatistics_;
}

TacParametersList& TacQueryBuilder::BuildQueryStatement() {
    // Binds anew even when a statement is present, unlike GetBoundStatement, which keeps the one
    // it has.
    BindQueryStatement();
    MakeStatementStatistics();
    return *parameters_;
}

void TacQueryBuilder::BindQueryStatement() {
    // Dropped before the new one is built, so a failure in binding leaves no outdated statement
    // behind.
    queryStatement_.reset();
    statementStatisticsMade_ = false;
    TastPtr<TSQLSelectStatement> statement = NodeCast<TSQLSelectStatement>(query_->CreateNodeCopy());
    // Works on a copy of the model's node: the old bindings are removed and the names resolved
    // afresh, while the nodes the model uses keep theirs.
    statement->UnbindTree(true);
    statement->PrepareAndFixup({}, {});
    queryStatement_ = std::move(statement);
    parameters_->Rebuild(queryStatement_.get());
}

void TacQueryBuilder::MakeStatementStatistics() {
    MakeTreeStatistics(*queryStatement_);
    // Set before Fill, so that a request for the statement or its statistics made during Fill does
    // not start the work again.
    statementStatisticsMade_ = true;
    queryStatistics_->Fill(*queryStatement_);
}

void TacQueryBuilder::InvalidateQueryStatement() {
    queryStatistics_->Reset();
    parameters_->Invalidate();
    queryStatement_.reset();
}

bool TacQueryBuilder::IsEmptyStatement(const TSQLSelectStatement& statement) {
    if (statement.GetCount() != 1) return false;
    const auto* block = NodeAs<TSQLSubQuerySelectExpression>(statement.GetItem(0));
    if (block == nullptr) return false;
    // A FROM clause without entries counts as none, so the default statement of a dialect that
    // requires FROM is still recognised as empty.
    const bool hasFrom = block->FromClause && block->FromClause->GetCount() > 0;
    const bool hasWith = statement.WithClause && statement.WithClause->GetCount() > 0;
    const bool hasOrderBy =
        (block->OrderBy && block->OrderBy->GetCount() > 0) || (statement.OrderBy && statement.OrderBy->GetCount() > 0);
    const bool distinct = NodeAs<TSQLSubQuerySelectModeDistinct>(block->SelectMode.Get()) != nullptr;
    return SelectsOnlyAll(block->SelectItems.Get()) && !hasFrom && !hasWith && !block->Where && !hasOrderBy &&
           !distinct;
}

void TacQueryBuilder::NotifySQLUpdated() {
    // The host's handlers may refer to what goes with the builder.
    if (destroying_) return;
    bool wake = true;
    // A change in the model while a text is kept would replace that text, so the host may refuse
    // by setting wake to false. Without a handler the change is accepted.
    if (asleep_ && !settingSleepText_ && OnWakeQuery) OnWakeQuery(*this, wake);
    if (!wake) {
        // Posted rather than done at once, because the model is still in the middle of delivering
        // the refused change.
        PostMessage(TPostedMessage::UndoRefusedChange);
        return;
    }
    // Comes before OnSQLUpdated, so that a handler reading QueryText gets the model's SQL and not
    // the kept text.
    if (!settingSleepText_ && asleep_) LeaveSleepMode();
    InvalidateQueryStatement();
    if (OnSQLUpdated) OnSQLUpdated(*this);
    for (TacBaseSQLBuilder* builder : std::vector<TacBaseSQLBuilder*>(sqlBuilders_)) builder->SQLUpdated();
}

void TacQueryBuilder::SetSleepText(const std::u16string& text) {
    if (text == sleepText_) return;
    // While set, the notice caused by clearing the model neither asks the host about waking nor
    // ends sleep mode, which would erase the text being stored.
    settingSleepText_ = true;
    Finally(
        [&] {
            WithinUpdate([&] {
                ClearQuery();
                sleepText_ = text;
                NotifySQLUpdated();
            });
        },
        [&] { settingSleepText_ = false; });
}

void TacQueryBuilder::EnterSleepMode() {
    asleep_ = true;
    if (OnSleep) OnSleep(*this);
}

void TacQueryBuilder::LeaveSleepMode() {
    // Already false and emptied when OnWake runs, so the handler sees the builder awake.
    asleep_ = false;
    sleepText_.clear();
    if (OnWake) OnWake(*this);
}

void TacQueryBuilder::PostMessage(TPostedMessage message) {
    // A message already waiting is not queued twice: ten released controls need one FreeControls.
    if (std::find(postedMessages_.begin(), postedMessages_.end(), message) == postedMessages_.end())
        postedMessages_.push_back(message);
    if (views_ != nullptr) views_->MessagesPosted();
}

void TacQueryBuilder::PostFreeControls() {
    if (!releasedControls_.empty()) PostMessage(TPostedMessage::FreeControls);
}

void TacQueryBuilder::ProcessPostedMessages() {
    // The queue is emptied before the work starts, so messages posted during it are kept for the
    // next round.
    const std::vector<TPostedMessage> messages = std::exchange(postedMessages_, {});
    for (TPostedMessage message : messages) {
        if (message == TPostedMessage::FreeControls)
            releasedControls_.clear();
        else
            UndoRefusedChange();
    }
}

void TacQueryBuilder::UndoRefusedChange() {
    // Clearing the model is itself a change; with the flag set it does not ask the host again, and
    // the kept text stays the query's text.
    settingSleepText_ = true;
    Finally([&] { ClearQuery(); }, [&] { settingSleepText_ = false; });
}

void TacQueryBuilder::SetActiveSubQuery(TacSubQuery* subQuery) {
    if (subQuery == activeSubQuery_) return;
    // Stored before the sheet is activated, so a sheet that reports the activation back here finds
    // nothing to change and the call ends.
    activeSubQuery_ = subQuery;
    if (subQuery != nullptr && controlsCreated_)
        if (auto* sheet = dynamic_cast<IacSubQueryControl*>(subQuery->GetControl(0))) sheet->Activate();
    DoActiveSubQueryChanged();
}

void TacQueryBuilder::DoActiveSubQueryChanged() {
    if (updateCount_ > 0) {
        // Several changes under one lock leave a single event, raised by EndUpdate for the
        // sub-query that is active by then.
        activeSubQueryChangePending_ = true;
        return;
    }
    if (activeSubQuery_ != nullptr) UpdateQueryStructureTree(*activeSubQuery_);
    if (OnActiveSubQueryChanged) OnActiveSubQueryChanged(*this);
    if (OnActiveUnionSubQueryChanged) OnActiveUnionSubQueryChanged(*this);
}

void TacQueryBuilder::UpdateQueryStructureTree(TacQueryBuilderControlOwner& object) {
    if (treeOptions_.TreeVisible()) QueryStructureTreeShows(object);
}

void TacQueryBuilder::DoActiveUnionSubQueryChanged() {
    if (updateCount_ > 0) {
        activeUnionSubQueryChangePending_ = true;
        return;
    }
    if (OnActiveUnionSubQueryChanged) OnActiveUnionSubQueryChanged(*this);
}

TacSubQuery& TacQueryBuilder::GetSubQuery(int index) const {
    if (index < 0 || index >= GetSubQueryCount())
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    return *subQueries_[static_cast<std::size_t>(index)];
}

void TacQueryBuilder::RegisterSubQuery(TacSubQuery& subQuery) { subQueries_.push_back(&subQuery); }

void TacQueryBuilder::UnregisterSubQuery(TacSubQuery& subQuery) {
    std::erase(subQueries_, &subQuery);
    if (activeSubQuery_ != &subQuery) return;
    // Falls back to the top query. When the top query itself goes, there is nothing to fall back
    // to: query_ is either already null or still that very object, and the active one becomes
    // null.
    activeSubQuery_ = query_ && query_.get() != &subQuery ? query_.get() : nullptr;
    if (!destroying_) DoActiveSubQueryChanged();
}

void TacQueryBuilder::AttachSQLBuilder(TacBaseSQLBuilder& builder) { sqlBuilders_.push_back(&builder); }

void TacQueryBuilder::DetachSQLBuilder(TacBaseSQLBuilder& builder) { std::erase(sqlBuilders_, &builder); }

void TacQueryBuilder::SetViews(IacQueryBuilderViews* views) {
    if (views == views_) return;
    // Done while views_ still names the old views, which get the message to free the released
    // controls. CreateControls has to be called again for the new ones.
    DestroyControls();
    views_ = views;
}

void TacQueryBuilder::CreateControls() {
    if (controlsCreated_ || views_ == nullptr) return;
    // Set before the controls are made, so that a nested call returns at once.
    controlsCreated_ = true;
    query_->CreateControls();
}

void TacQueryBuilder::DestroyControls() {
    if (!controlsCreated_) return;
    query_->DestroyControls();
    controlsCreated_ = false;
    if (!destroying_) PostFreeControls();
}

void TacQueryBuilder::ReleaseControl(std::unique_ptr<TControl> control) {
    // The control is kept alive until FreeControls is processed, so it can be released from inside
    // one of its own events.
    if (control) releasedControls_.push_back(std::move(control));
}

void TacQueryBuilder::DoAfterCreateControl(TacQueryBuilderControlOwner& owner, TControl& control) {
    if (OnAfterCreateControl) OnAfterCreateControl(*this, owner, control);
}

void TacQueryBuilder::DoBeforeDestroyControl(TacQueryBuilderControlOwner& owner, TControl& control) {
    if (OnBeforeDestroyControl) OnBeforeDestroyControl(*this, owner, control);
}

bool TacQueryBuilder::DoBeforePropertiesDialog(TacQueryBuilderControlOwner& owner) {
    bool allow = true;
    if (OnBeforePropertiesDialog) OnBeforePropertiesDialog(*this, owner, allow);
    return allow;
}

void TacQueryBuilder::DoAfterPropertiesDialog(TacQueryBuilderControlOwner& owner) {
    if (OnAfterPropertiesDialog) OnAfterPropertiesDialog(*this, owner);
}

std::vector<TacDatasource*> TacQueryBuilder::GetAllDatasources() const {
    std::vector<TacDatasource*> list;
    for (TacSubQuery* subQuery : subQueries_)
        for (int i = 0; i < subQuery->GetUnionSubQueryCount(); ++i)
            if (auto* block = dynamic_cast<TacUnionSubQuery*>(&subQuery->GetUnionSubQuery(i))) {
                const std::vector<TacDatasource*> own = block->GetDatasources();
                list.insert(list.end(), own.begin(), own.end());
            }
    return list;
}

void TacQueryBuilder::DoCustomizeDatasourceFieldsList(TacDatasource& datasource, TacMetadataFieldsList& fields) {
    if (OnCustomizeDatasourceFieldsList) OnCustomizeDatasourceFieldsList(*this, datasource, fields);
}

TacMenuItem& TacQueryBuilder::AddPopupMenuItem(TacMenuItem* parent, std::u16string caption, bool enabled, bool checked,
                                               bool isDefault, std::function<void()> onClick) {
    return popupMenu_.Add(parent, std::move(caption), enabled, checked, isDefault, std::move(onClick));
}

void TacQueryBuilder::DoValidatePopupMenu(TacQueryBuilderControlOwner& owner, TControl* forControl) {
    if (OnValidatePopupMenu) OnValidatePopupMenu(*this, owner, forControl, popupMenu_);
}

void TacQueryBuilder::ShowUserMessage(std::uint8_t id) {
    static constexpr std::array kMessages{&acQBColumnNameAlreadyUsed, &acQBDeletingAliasCauseConflict,
                                          &acQBSelectingExpressionCauseConflict};
    // Ids run from 0 to 2 in the order of kMessages, so a new message belongs at the end of that
    // array.
    if (id >= kMessages.size()) throw Exception("Unknown user message ID: " + std::to_string(id));
    const TacUserMessageParams params{id, Utf8ToUtf16(QBMessageText(*kMessages[id]))};
    // A host handler replaces the views' warning; the two are not shown together.
    if (OnUserMessage)
        OnUserMessage(*this, params);
    else if (views_ != nullptr)
        views_->ShowWarning(params.MessageText);
}

void TacQueryBuilder::RunReportingErrors(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::exception& error) {
        if (views_ != nullptr) views_->ShowWarning(Utf8ToUtf16(error.what()));
    }
}

TacUnionSubQuery* TacQueryBuilder::ActiveUnionSubQuery() const {
    return activeSubQuery_ == nullptr ? nullptr
                                      : dynamic_cast<TacUnionSubQuery*>(activeSubQuery_->ActiveUnionSubQuery());
}

bool TacQueryBuilder::DoWorkAreaDragOver(const std::any& source, int x, int y, TDragState state) {
    TacUnionSubQuery* sender = ActiveUnionSubQuery();
    if (!OnDragOver || sender == nullptr) return false;
    // A handler that does not touch the value accepts the drag; without a handler or an active
    // union sub-query it is refused.
    bool accept = true;
    OnDragOver(*sender, source, x, y, state, accept);
    return accept;
}

void TacQueryBuilder::DoWorkAreaDragDrop(const std::any& source, int x, int y) {
    if (TacUnionSubQuery* sender = ActiveUnionSubQuery(); OnDragDrop && sender != nullptr)
        OnDragDrop(*sender, source, x, y);
}

void TacQueryBuilder::SetLinkPainter(std::unique_ptr<TacQueryBuilderLinkPainter> painter) {
    // A null painter is allowed: the links are then drawn by the default one, and
    // LinkPainterClassName gives an empty name.
    linkPainter_ = std::move(painter);
    ApplySettings();
}

std::string TacQueryBuilder::LinkPainterClassName() const {
    return linkPainter_ ? linkPainter_->ClassName() : std::string();
}

void TacQueryBuilder::SetLinkPainterClassName(const std::string& value) {
    SetLinkPainter(LinkPainters().CreatePainter(value, this));
}

void TacQueryBuilder::ApplySettings() {
    if (controlsCreated_) query_->UpdateControls();
    SettingsApplied();
}

void TacQueryBuilder::LanguageChanged() {
    const TacQBLanguageSourceBase* language = GetLanguageManager().CurrentSource();
    const std::uint8_t charset = language != nullptr ? language->CharSet() : DEFAULT_CHARSET;
    // The three fonts take the language's character set before ApplySettings passes them on to the
    // controls. Without a current language the default set is used and the text direction is left
    // unset.
    for (TacFont* font : {&treeFont_, &tableFont_, &gridFont_}) font->Charset = charset;
    biDiMode_ = language != nullptr ? std::optional(language->BiDiMode()) : std::nullopt;
    ApplySettings();
}

void TacQueryBuilder::MetadataChanged() {
    // The container's handler exists before the statistics are made and remains after the
    // destructor has freed them, so they can be null here.
    if (queryStatistics_) queryStatistics_->Reset();
}

bool TacQueryBuilder::DoDatasourceFieldAdding(TacDatasource& datasource, TacMetadataField* field) {
    bool allow = true;
    // A datasource outside a union sub-query has no block to name in the event, so the host is not
    // asked and the field is allowed.
    if (OnDatasourceFieldAdding && datasource.UnionSubQuery() != nullptr)
        OnDatasourceFieldAdding(*this, *datasource.UnionSubQuery(), datasource, field, allow);
    return allow;
}

void TacQueryBuilder::DoDatasourceFieldAdded(TacDatasource& datasource, TacMetadataField* field,
                                             TacSelectItem& selectItem) {
    if (OnDatasourceFieldAdded && datasource.UnionSubQuery() != nullptr)
        OnDatasourceFieldAdded(*this, *datasource.UnionSubQuery(), datasource, field, selectItem);
}

bool TacQueryBuilder::DoDatasourceFieldRemoving(TacDatasource& datasource, TacMetadataField* field) {
    bool allow = true;
    if (OnDatasourceFieldRemoving && datasource.UnionSubQuery() != nullptr)
        OnDatasourceFieldRemoving(*this, *datasource.UnionSubQuery(), datasource, field, allow);
    return allow;
}

void TacQueryBuilder::DoDatasourceFieldRemoved(TacDatasource& datasource, TacMetadataField* field) {
    if (OnDatasourceFieldRemoved && datasource.UnionSubQuery() != nullptr)
        OnDatasourceFieldRemoved(*this, *datasource.UnionSubQuery(), datasource, field);
}

void TacQueryBuilder::SQLContextChanged() {
    // Also called from the constructor, when the provider is set before there is a query to report
    // on.
    if (!destroying_ && query_) NotifySQLUpdated();
}

void TacQueryBuilder::IsObjectVisible(TacMetadataObject& object, bool& visible) {
    visible = true;
    const TacFilterDatabaseObjectEvent* filter = nullptr;
    if (IsMetadataObjectOf<TacMetadataTable>(object))
        filter = &OnFilterTable;
    else if (IsMetadataObjectOf<TacMetadataView>(object))
        filter = &OnFilterView;
    else if (IsMetadataObjectOf<TacMetadataProcedure>(object))
        filter = &OnFilterProcedure;
    else if (IsMetadataObjectOf<TacMetadataSynonym>(object))
        filter = &OnFilterSynonym;
    // The handler starts from visible and may hide the object. An object of a kind without a
    // filter, or whose filter is not set, stays visible.
    if (filter != nullptr && *filter) (*filter)(*this, object.GetQualifiedNameStr(), visible);
}

} // namespace velmar
