/*
 * Ties a syntax provider, a metadata provider and a set of SQL printers together, and turns text
 * into syntax tree nodes. Parsing goes through ParseEntry, which runs a fresh scanner and parser
 * from the syntax provider, lets the provider build the nodes and then marks builtin words. A
 * syntax change is recorded first by SyntaxChanged and carried out in DoChange, which drops the
 * shared scanner and parser and tells the live nodes. Metadata loading is forwarded to the syntax
 * provider. Apart from some name parsing, work that needs the syntax provider raises an exception
 * when none is set.
 */
#include "sql/SQLContext.h"

#include "data/TDataSet.h"
#include "rtl/Format.h"
#include "rtl/Unicode.h"
#include "sql/SQLError.h"
#include "sql/SyntaxProvider.h"
#include "sql/engine/BaseParser.h"
#include "sql/engine/Dialect.h"
#include "sql/language/QBMessages.h"
#include "sql/metadata/MetadataProvider.h"
#include "sql/tree/BuiltinWords.h"
#include "sql/tree/DatabaseObject.h"
#include "sql/tree/FromObject.h"
#include "sql/tree/Token.h"

#include <array>

namespace velmar {

namespace {

// Builds one of the context's preset printers. Both parenthesising options are turned off for each
// of them; the expanded kind also stops using alternative names and expands virtual fields and
// objects.
std::unique_ptr<TSQLBuilderFast> MakePrinter(TacIdentQuotation quotation, bool expanded) {
    auto printer = std::make_unique<TSQLBuilderFast>();
    printer->SetParenthesizeANDGroups(false);
    printer->SetParenthesizeSingleCriterion(false);
    if (quotation != printer->QuoteIdentifiers()) printer->SetQuoteIdentifiers(quotation);
    if (expanded) {
        printer->SetUseAltNames(false);
        printer->SetExpandVirtualFields(true);
        printer->SetExpandVirtualObjects(true);
    }
    return printer;
}

// A name the program wrapped in the dialect's quotes to read it was not written in them: it is written as the
// quoting asks, bare where the catalogue queries want it bare.
void ForgetWrittenQuotes(TastNodeBase& node) {
    if (auto* identifier = NodeAs<TastTokenIdentifier>(&node)) {
        identifier->DoubleQuoted = false;
        identifier->Bracketed = false;
    }
    TastNodeList children;
    node.GetChildren(children);
    // Recurses through the whole subtree, because a qualified name keeps its identifiers in child
    // nodes.
    for (TastNodeBase* child : children) ForgetWrittenQuotes(*child);
}

// Accepts an empty handle, so callers can pass on a failed parse without testing it first.
TastNodeHandle WrappedByUs(TastNodeHandle parsed) {
    if (parsed) ForgetWrittenQuotes(*parsed);
    return parsed;
}

} // namespace

// The default and the expanded printer take their quotation from a newly made TSQLBuilderFast, so
// they follow that class's own default instead of repeating it here.
TacBaseSQLContext::TacBaseSQLContext(TacUpdatablePersistent* owner)
    : TacUpdatablePersistent(owner), defaultPrinter_(MakePrinter(TSQLBuilderFast().QuoteIdentifiers(), false)),
      quotedPrinter_(MakePrinter(TacIdentQuotation::icAll, false)),
      unquotedPrinter_(MakePrinter(TacIdentQuotation::icNone, false)),
      expandedPrinter_(MakePrinter(TSQLBuilderFast().QuoteIdentifiers(), true)),
      expandedUnquotedPrinter_(MakePrinter(TacIdentQuotation::icNone, true)),
      unquotedPrinter2_(MakePrinter(TacIdentQuotation::icNone, false)) {}

// The handlers registered with the providers capture this context. Clearing the providers here
// removes those handlers, so a provider that outlives the context cannot call into a destroyed
// object.
TacBaseSQLContext::~TacBaseSQLContext() {
    SetMetadataContainer(nullptr);
    SetMetadataProvider(nullptr);
    SetSyntaxProvider(nullptr);
}

// The providers are shared with the source by pointer, while the printers are copied by value into
// the ones this context owns. The metadata container is not taken over.
void TacBaseSQLContext::Assign(const TacUpdatablePersistent& source) {
    AssignOptions(*this, source, [this](const TacBaseSQLContext& from) {
        SetSyntaxProvider(from.SyntaxProvider());
        SetMetadataProvider(from.MetadataProvider());
        const std::array<std::pair<TSQLBuilderFast*, const TSQLBuilderFast*>, 6> printers = {{
            {defaultPrinter_.get(), from.defaultPrinter_.get()},
            {quotedPrinter_.get(), from.quotedPrinter_.get()},
            {unquotedPrinter_.get(), from.unquotedPrinter_.get()},
            {expandedPrinter_.get(), from.expandedPrinter_.get()},
            {expandedUnquotedPrinter_.get(), from.expandedUnquotedPrinter_.get()},
            {unquotedPrinter2_.get(), from.unquotedPrinter2_.get()},
        }};
        for (const auto& [own, theirs] : printers) {
            // The pointers are equal only when a context is assigned to itself, as each context
            // owns its printers.
            if (own == theirs) continue;
            own->Assign(*theirs);
            Changed();
        }
    });
}

// Setting the provider already in use does nothing, so caches and parser survive. Otherwise the
// old provider is detached, the new one is attached and the change is treated as a syntax change,
// all inside one update.
void TacBaseSQLContext::SetSyntaxProvider(TacBaseSyntaxProvider* provider) {
    if (provider == syntaxProvider_) return;
    WithinUpdate([&] {
        if (syntaxProvider_ != nullptr) {
            // Must happen before the new registration below, which overwrites the tokens needed to
            // remove the old handlers.
            syntaxProvider_->RemoveChangeHandler(providerChangeToken_);
            syntaxProvider_->RemoveDestroyHandler(providerDestroyToken_);
        }
        syntaxProvider_ = provider;
        if (provider != nullptr) {
            // A change inside the provider has the same effect as replacing it, since scanner,
            // parser and cached classes all derive from it.
            providerChangeToken_ = provider->AddChangeHandler(
                [this](TacUpdatablePersistent*) { WithinUpdate([this] { SyntaxChanged(); }); });
            providerDestroyToken_ =
                provider->AddDestroyHandler([this](TacUpdatablePersistent*) { SetSyntaxProvider(nullptr); });
        }
        SyntaxChanged();
    });
}

// Follows the provider's destruction so that no dangling pointer is kept. Unlike the syntax
// provider, it has no change handler, and replacing it leaves parser and scanner alone.
void TacBaseSQLContext::SetMetadataProvider(TacBaseMetadataProvider* provider) {
    if (provider == metadataProvider_) return;
    if (metadataProvider_ != nullptr) metadataProvider_->RemoveDestroyHandler(metadataProviderDestroyToken_);
    metadataProvider_ = provider;
    if (provider != nullptr)
        metadataProviderDestroyToken_ =
            provider->AddDestroyHandler([this](TacUpdatablePersistent*) { SetMetadataProvider(nullptr); });
    Changed();
}

// Stores the pointer only; the context does not own the container.
void TacBaseSQLContext::SetMetadataContainer(TacMetadataContainer* container) {
    if (container == metadataContainer_) return;
    metadataContainer_ = container;
    Changed();
}

// Clears the cached lookups at once but only flags the rest. The parser, the scanner and the live
// nodes are dealt with when DoChange runs.
void TacBaseSQLContext::SyntaxChanged() {
    syntaxChanged_ = true;
    ForgetExtenderClasses();
    listedNames_.clear();
    Changed();
}

void TacBaseSQLContext::DoChange() {
    if (syntaxChanged_) {
        // The parser was created over the scanner, so it has to go first. Both are made again on
        // demand by GetParser and GetScanner, and they are already gone when nodes and handlers
        // are notified, so a request from there gets new ones.
        parser_.reset();
        scanner_.reset();
        NotifyLiveNodes();
        onSyntaxChanged_(this);
    }
    syntaxChanged_ = false;
    TacUpdatablePersistent::DoChange();
}

// Keeps running walks valid when a node leaves the live list: a walk about to visit that node is
// moved on to its successor. It has to be called while leaving.Next still points into the list.
void TacBaseSQLContext::MoveLiveNodeWalks(const TacLiveNodeLink& leaving) {
    for (TacLiveNodeLink** next : liveNodeWalks_)
        if (*next == &leaving) *next = leaving.Next;
}

// Tells each live node about the change while allowing nodes to disappear during the walk. The
// address of the local next pointer is registered so that MoveLiveNodeWalks can correct it. With
// nodes A, B and C, next is B while A is being notified; if that removes B, next becomes C.
void TacBaseSQLContext::NotifyLiveNodes() {
    TacLiveNodeLink* next = firstLiveNode_;
    liveNodeWalks_.push_back(&next);
    // Unregisters the walk even if a node throws, since the stored address points into this stack
    // frame. Walks may nest, and the inner one ends first, so removing the last entry is correct.
    struct WalkGuard {
        std::vector<TacLiveNodeLink**>& Walks;
        ~WalkGuard() { Walks.pop_back(); }
    } guard{liveNodeWalks_};
    while (next != nullptr) {
        TastNode& node = TastNode::OfLiveNodeLink(*next);
        // Advance before the call, because the node may leave the list while handling it.
        next = next->Next;
        node.ContextChanged(this);
    }
}

void TacBaseSQLContext::ForgetExtenderClasses() {
    extenderClasses_.clear();
    cachedExtenderClasses_.fill({});
}

// Finds the extender class for a node class in three steps: the small cache, then the map, then
// the provider. A change in the provider's registry version empties both stores first, so answers
// from an older registry are not returned. A syntax provider must be set.
const TastNodeClass* TacBaseSQLContext::LookUpExtenderClass(const TastNodeClass& nodeClass) {
    if (extenderRegistryVersion_ != syntaxProvider_->ExtenderRegistryVersion()) {
        ForgetExtenderClasses();
        extenderRegistryVersion_ = syntaxProvider_->ExtenderRegistryVersion();
    }
    if (const CachedExtenderClass* kept = KeptExtenderClass(nodeClass)) return kept->Extender;
    // The null placeholder is replaced by the provider's answer. If that answer is null it is kept
    // too, so the provider is not asked again for the same class.
    const auto [entry, added] = extenderClasses_.try_emplace(&nodeClass, nullptr);
    if (added) {
        try {
            entry->second = syntaxProvider_->FindExtenderClass(nodeClass, true);
        } catch (...) {
            // Without this the placeholder would remain and later calls would take it for a real
            // answer of no extender.
            extenderClasses_.erase(entry);
            throw;
        }
    }
    CachedExtenderClass* set = CachedExtenderSet(nodeClass);
    // Each set holds two entries with the newest in front: the former first entry moves to second
    // place and the former second one is dropped from the small cache, though it stays in the map.
    set[1] = set[0];
    set[0] = {&nodeClass, entry->second};
    return entry->second;
}

TacBaseSyntaxProvider& TacBaseSQLContext::RequireSyntaxProvider() const {
    if (syntaxProvider_ == nullptr) throw Exception(QBMessageText(acQBNoSyntaxProvider));
    return *syntaxProvider_;
}

TacBaseScanner& TacBaseSQLContext::GetScanner() {
    if (!scanner_) scanner_ = RequireSyntaxProvider().CreateScanner();
    return *scanner_;
}

// The shared parser reads from the shared scanner, so text given to GetScanner().Tokenize is what
// this parser recognises next.
TacBaseParser& TacBaseSQLContext::GetParser() {
    if (!parser_) {
        TacBaseScanner& scanner = GetScanner();
        parser_ = RequireSyntaxProvider().CreateParser(scanner);
    }
    return *parser_;
}

namespace {

// Whether the dialect reads the text as one plain identifier, known without reading it: true for ASCII
// letters, digits and underscores beginning with a letter that make none of the dialect's keywords, which
// every dialect scanner reads as one identifier. False where the full reading is needed (keywords, which
// some dialects take as names, and any other text).
bool IsPlainWord(const TacBaseSyntaxProvider& provider, const std::u16string& text) {
    const TacDialect* dialect = provider.GetDialect();
    if (dialect == nullptr) return false;
    auto isLetter = [](char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); };
    // The text must not be empty, as front() is undefined then; IsPlainIdentifier tests for that
    // beforehand. For example, item_1 passes the character tests, while 1item fails here and "my
    // item" fails at the blank.
    if (!isLetter(text.front())) return false;
    for (const char16_t c : text)
        if (!isLetter(c) && !(c >= u'0' && c <= u'9') && c != u'_') return false;
    return !dialect->IsKeyword(text);
}

} // namespace

// A fresh scanner of the syntax provider over the text and a parser over that scanner, set for one parse.
class TacBaseSQLContext::EntryRun {
public:
    EntryRun(const TacBaseSyntaxProvider& provider, const std::u16string& text, Blanks blanks, bool fullCondition,
             bool leftOperandIsCondition)
        : scanner_(provider.CreateScanner()) {
        // The flags have to be set before Tokenize, which is when the text is read.
        if (blanks == Blanks::Keep) {
            scanner_->SkipComments = false;
            scanner_->SkipWhitespace = false;
        }
        scanner_->Tokenize(text);
        parser_ = provider.CreateParser(*scanner_);
        parser_->FullCondition = fullCondition;
        parser_->ConditionLeftOperand = leftOperandIsCondition;
    }

    TacBaseParser& Parser() const { return *parser_; }

private:
    // Declared before the parser so that it is destroyed after it; the parser works over this
    // scanner.
    std::unique_ptr<TacBaseScanner> scanner_;
    std::unique_ptr<TacBaseParser> parser_;
};

template <class Build>
TastNodeHandle TacBaseSQLContext::ParseEntry(TacParseEntry entry, const std::u16string& text,
                                             const TacQBMessage* failure, Blanks blanks, Build build,
                                             bool fullCondition, bool leftOperandIsCondition) {
    // With a failure message, text that does not fit the entry raises an exception; with a null
    // one the result is an empty handle. A missing syntax provider raises in both cases.
    const TacBaseSyntaxProvider& provider = RequireSyntaxProvider();
    const EntryRun run(provider, text, blanks, fullCondition, leftOperandIsCondition);
    TacBaseParser& parser = run.Parser();
    if (failure != nullptr)
        parser.RecognizeOrRaise(entry, *failure);
    else if (!parser.Recognize(entry))
        return {};
    // The nodes are built while run is still in scope, because the records come from its parser.
    // The build argument is a pointer to a provider method and is called on the current provider.
    TastNodeHandle node = (provider.*build)(*this, parser.BuildRecords());
    if (node) MarkBuiltinWords(*node);
    return node;
}

// Tries the text without building nodes. An empty result means it was recognised; otherwise the
// message names the unexpected token with its line and column.
std::string TacBaseSQLContext::EntryParseError(TacParseEntry entry, const std::u16string& text, bool fullCondition,
                                               bool leftOperandIsCondition) {
    const EntryRun run(RequireSyntaxProvider(), text, Blanks::Skip, fullCondition, leftOperandIsCondition);
    if (run.Parser().Recognize(entry)) return {};
    const TacToken& token = run.Parser().UnexpectedToken();
    return Format(QBMessageText(acQBUnexpectedTokenAt), {Utf16ToUtf8(token.Text), token.Line, token.Col});
}

std::string TacBaseSQLContext::ConditionParseError(const std::u16string& text, bool fullCondition,
                                                   bool leftOperandIsCondition) {
    return EntryParseError(TacParseEntry::SearchCondition, text, fullCondition, leftOperandIsCondition);
}

std::string TacBaseSQLContext::SelectItemParseError(const std::u16string& text) {
    return EntryParseError(TacParseEntry::SelectItem, text, true, false);
}

TastNodeHandle TacBaseSQLContext::ParseSelectStatement(const std::u16string& text) {
    return ParseEntry(TacParseEntry::SelectStatement, text, &acQBBadSelectStatement, Blanks::Skip,
                      &TacBaseSyntaxProvider::BuildSelectStatement);
}

TastNodeHandle TacBaseSQLContext::ParseFromObject(const std::u16string& text) {
    return ParseEntry(TacParseEntry::FromObject, text, &acQBBadFromObjectExpression, Blanks::Skip,
                      &TacBaseSyntaxProvider::BuildFromObject);
}

// No failure message is passed, so unreadable text gives an empty handle that the caller has to
// check. ParseSelectStatement and ParseFromObject raise instead.
TastNodeHandle TacBaseSQLContext::ParseExpression(const std::u16string& text) {
    return ParseEntry(TacParseEntry::Expression, text, nullptr, Blanks::Skip, &TacBaseSyntaxProvider::BuildExpression);
}

TastNodeHandle TacBaseSQLContext::ParseCondition(const std::u16string& text, bool fullCondition,
                                                 bool leftOperandIsCondition) {
    return ParseEntry(TacParseEntry::SearchCondition, text, nullptr, Blanks::Skip,
                      &TacBaseSyntaxProvider::BuildSearchCondition, fullCondition, leftOperandIsCondition);
}

TastNodeHandle TacBaseSQLContext::ParseSelectItem(const std::u16string& text) {
    return ParseEntry(TacParseEntry::SelectItem, text, nullptr, Blanks::Skip, &TacBaseSyntaxProvider::BuildSelectItem);
}

TastNodeHandle TacBaseSQLContext::ParseQualifiedName(const std::u16string& text) {
    if (text.empty()) return {};
    // Without a dialect there are no rules for splitting, so the text is passed on whole:
    // sales.orders is added as one name, dot included.
    if (syntaxProvider_ == nullptr) {
        TastPtr<TSQLQualifiedName> name = NewNode<TSQLQualifiedName>(*this);
        name->AddName(text, false);
        return name;
    }
    return ParseEntry(TacParseEntry::DatabaseObject, text, nullptr, Blanks::Skip,
                      &TacBaseSyntaxProvider::BuildDatabaseObject);
}

TastNodeHandle TacBaseSQLContext::ParseIdentifier(const std::u16string& text) {
    if (text.empty()) return {};
    if (syntaxProvider_ == nullptr) return TastTokenIdentifier::CreateWithCase(*this, text, false);
    // Blanks and comments are kept as tokens here, so they reach the parser instead of being
    // dropped silently around the name.
    return ParseEntry(TacParseEntry::Identifier, text, nullptr, Blanks::Keep, &TacBaseSyntaxProvider::BuildIdentifier);
}

// Reads the text as written first and wraps it in the dialect's quotes only if that fails. With
// double quotes, order details is retried as "order details", and the quote marks on the resulting
// identifiers are then forgotten.
TastNodeHandle TacBaseSQLContext::ParseQualifiedNameQuoted(const std::u16string& text) {
    if (text.empty()) return {};
    TastNodeHandle name = ParseQualifiedName(text);
    if (name || syntaxProvider_ == nullptr) return name;
    return WrappedByUs(
        ParseQualifiedName(syntaxProvider_->GetOpeningQuote() + text + syntaxProvider_->GetClosingQuote()));
}

// Makes up to three attempts: the text as it is, the text in quotes, and the text in quotes with
// each closing quote inside it doubled. With brackets, a]b is tried as [a]b] and then as [a]]b].
// If the last attempt fails too, the handle is empty.
TastNodeHandle TacBaseSQLContext::ParseIdentifierQuoted(const std::u16string& text) {
    TastNodeHandle identifier = ParseIdentifier(text);
    if (identifier || syntaxProvider_ == nullptr) return identifier;
    const std::u16string opening = syntaxProvider_->GetOpeningQuote();
    const std::u16string closing = syntaxProvider_->GetClosingQuote();
    identifier = ParseIdentifier(opening + text + closing);
    if (identifier) return WrappedByUs(std::move(identifier));
    std::u16string doubled;
    for (std::size_t at = 0; at < text.size();) {
        // An empty closing quote would match at every position without advancing, and the loop
        // would never end.
        if (!closing.empty() && text.compare(at, closing.size(), closing) == 0) {
            doubled += closing + closing;
            at += closing.size();
        } else {
            doubled += text[at++];
        }
    }
    return WrappedByUs(ParseIdentifier(opening + doubled + closing));
}

// Tells whether the text can stand as an identifier without quotes. Simple words skip the scanner,
// the rest is recognised by the shared parser, and in both cases the provider has the last word.
bool TacBaseSQLContext::IsPlainIdentifier(const std::u16string& text) {
    if (text.empty()) return false;
    const TacBaseSyntaxProvider& provider = RequireSyntaxProvider();
    if (IsPlainWord(provider, text)) return provider.AcceptsPlainIdentifier(text);
    const std::u16string opening = provider.GetOpeningQuote();
    // Text that begins with the opening quote is already quoted and so not plain. The test for an
    // empty quote is needed because every string starts with an empty one.
    if (!opening.empty() && text.starts_with(opening)) return false;
    TacBaseScanner& scanner = GetScanner();
    scanner.SkipComments = false;
    scanner.SkipWhitespace = false;
    scanner.Tokenize(text);
    if (!GetParser().Recognize(TacParseEntry::Identifier)) return false;
    return provider.AcceptsPlainIdentifier(text);
}

// Both arguments may be null. The name is copied and the alias cloned into this context, so the
// caller keeps its own nodes.
TastPtr<TSQLFromObject> TacBaseSQLContext::CreateFromObject(const TSQLQualifiedName* name,
                                                            const TastTokenIdentifier* alias) {
    TastPtr<TSQLFromObject> source = NewNode<TSQLFromObject>(*this);
    TastPtr<TSQLDatabaseObject> object = NewNode<TSQLDatabaseObject>(*this);
    if (name != nullptr) object->Assign(*name);
    // Set before the object is moved into the source on the next line, after which the local
    // handle no longer holds it.
    object->Datasource = source.get();
    source->ObjectName.Reset(std::move(object));
    if (alias != nullptr) {
        TastPtr<TSQLAliasObjectAlias> objectAlias = NewNode<TSQLAliasObjectAlias>(*this);
        objectAlias->AliasName.Reset(alias->Clone(*this));
        source->Alias.Reset(std::move(objectAlias));
    }
    return source;
}

// Like the other load methods below, this only forwards to the syntax provider, passing this
// context along, and raises when no provider is set.
void TacBaseSQLContext::LoadObjects(TacMetadataContainer& container, const TacMetadataFilter* filter,
                                    const TSQLQualifiedName* database) {
    RequireSyntaxProvider().LoadObjects(*this, container, filter, database);
}

void TacBaseSQLContext::LoadRelations(TacMetadataContainer& container, const TacMetadataFilter* filter,
                                      const TSQLQualifiedName* database) {
    RequireSyntaxProvider().LoadRelations(*this, container, filter, database);
}

void TacBaseSQLContext::LoadUserAggregates(TacMetadataContainer& container, const TSQLQualifiedName* database) {
    RequireSyntaxProvider().LoadUserAggregates(*this, container, database);
}

void TacBaseSQLContext::LoadTableFields(TacMetadataObject& table) {
    RequireSyntaxProvider().LoadTableFields(*this, table);
}

void TacBaseSQLContext::LoadViewFields(TacMetadataObject& view) { RequireSyntaxProvider().LoadViewFields(*this, view); }

void TacBaseSQLContext::LoadProcedureFields(TacMetadataProcedure& procedure) {
    RequireSyntaxProvider().LoadProcedureFields(*this, procedure);
}

void TacBaseSQLContext::LoadSynonymFields(TacMetadataObject& synonym) {
    RequireSyntaxProvider().LoadSynonymFields(*this, synonym);
}

void TacBaseSQLContext::LoadQueryFields(const std::u16string& sql, TacMetadataFieldsList& fields) {
    RequireSyntaxProvider().LoadQueryFields(*this, sql, fields);
}

// Answers by running a probe query on the metadata provider. The condition 0<>0 is false for every
// row, so the probe returns no data and only shows whether the source can be selected from. A
// provider that is absent or cannot execute SQL gives false.
bool TacBaseSQLContext::CanSelectFrom(const std::u16string& objectText) {
    if (metadataProvider_ == nullptr || !metadataProvider_->CanExecSQL()) return false;
    try {
        const std::unique_ptr<TDataSet> probe =
            metadataProvider_->OpenSQL(u"select 1 as dummy_value from " + objectText + u" where 0<>0");
        // Opening belongs inside the try block: any exception, here or while the query is created,
        // counts as a no.
        probe->Open();
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace velmar
