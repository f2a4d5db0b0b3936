#pragma once

#include "rtl/Event.h"
#include "sql/NameParts.h"
#include "sql/NodeHandle.h"
#include "sql/SQLBuilder.h"
#include "sql/SyntaxProvider.h"
#include "sql/UpdatablePersistent.h"
#include "sql/tree/LiveNodeLink.h"

#include <array>
#include <bit>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace velmar {

class TacBaseMetadataProvider;
class TacBaseParser;
enum class TacParseEntry;
struct TacQBMessage;
class TacWideStrings;
class TacBaseScanner;
class TacBaseSyntaxProvider;
class TacMetadataContainer;
class TacMetadataFieldsList;
class TacMetadataFilter;
class TacMetadataObject;
class TacMetadataProcedure;
class TastTokenIdentifier;
class TSQLFromObject;
class TSQLQualifiedName;

// The hub every syntax-tree node lives in: it links the dialect (syntax provider), the connection
// (metadata provider) and the metadata model, reads texts into nodes through the dialect, keeps the
// one-line printers the nodes use for names, holds the dialect's name rules, and tells the nodes when the
// dialect changes so that they re-choose their extenders.
class TacBaseSQLContext : public TacUpdatablePersistent {
public:
    using TSyntaxChangedHandler = std::function<void(TacBaseSQLContext* sender)>;

    explicit TacBaseSQLContext(TacUpdatablePersistent* owner = nullptr);
    ~TacBaseSQLContext() override;
    std::string ClassName() const override { return "TacBaseSQLContext"; }
    // From another context, within one update: its providers and the options of its six printers.
    void Assign(const TacUpdatablePersistent& source) override;

    TacBaseSyntaxProvider* SyntaxProvider() const { return syntaxProvider_; }
    void SetSyntaxProvider(TacBaseSyntaxProvider* provider);
    TacBaseMetadataProvider* MetadataProvider() const { return metadataProvider_; }
    void SetMetadataProvider(TacBaseMetadataProvider* provider);
    TacMetadataContainer* MetadataContainer() const { return metadataContainer_; }
    void SetMetadataContainer(TacMetadataContainer* container);

    // Fired with the context when a pending syntax change is applied (at once, or at the end of the
    // outermost update). A handler added while it fires is called in the same firing.
    EventToken AddSyntaxChangedHandler(TSyntaxChangedHandler handler) {
        return onSyntaxChanged_.Add(std::move(handler));
    }
    void RemoveSyntaxChangedHandler(EventToken token) { onSyntaxChanged_.Remove(token); }
    // The live nodes get their ContextChanged on every syntax change, before the handlers above, in the order
    // they joined; a node that joins while they are called is called in the same round, one that leaves is
    // not called any more. Every node joins and leaves, so both are here rather than out of line.
    void JoinLiveNodes(TacLiveNodeLink& link) {
        link.Prev = lastLiveNode_;
        link.Next = nullptr;
        (lastLiveNode_ != nullptr ? lastLiveNode_->Next : firstLiveNode_) = &link;
        lastLiveNode_ = &link;
    }
    void LeaveLiveNodes(TacLiveNodeLink& link) {
        // A node whose making failed before it joined has a link that is not in the list.
        if (link.Prev == nullptr && firstLiveNode_ != &link) return;
        if (!liveNodeWalks_.empty()) MoveLiveNodeWalks(link);
        (link.Prev != nullptr ? link.Prev->Next : firstLiveNode_) = link.Next;
        (link.Next != nullptr ? link.Next->Prev : lastLiveNode_) = link.Prev;
        link = {};
    }

    // The syntax provider's FindExtenderClass(nodeClass, true), kept per class until the provider, its
    // settings or its registrations change; null without a provider. Every node made asks, so the kept answer
    // is read here rather than out of line.
    const TastNodeClass* ExtenderClassFor(const TastNodeClass& nodeClass) {
        if (syntaxProvider_ == nullptr) return nullptr;
        if (extenderRegistryVersion_ == syntaxProvider_->ExtenderRegistryVersion())
            if (const CachedExtenderClass* kept = KeptExtenderClass(nodeClass)) return kept->Extender;
        return LookUpExtenderClass(nodeClass);
    }

    TSQLBuilderFast& DefaultPrinter() const { return *defaultPrinter_; }
    TSQLBuilderFast& QuotedPrinter() const { return *quotedPrinter_; }
    TSQLBuilderFast& UnquotedPrinter() const { return *unquotedPrinter_; }
    TSQLBuilderFast& ExpandedPrinter() const { return *expandedPrinter_; }
    TSQLBuilderFast& ExpandedUnquotedPrinter() const { return *expandedUnquotedPrinter_; }
    TSQLBuilderFast& UnquotedPrinter2() const { return *unquotedPrinter2_; }

    // The dialect's scanner and a parser over it, made on first use and kept until the syntax changes. The
    // parse entries never use them.
    TacBaseScanner& GetScanner();
    TacBaseParser& GetParser();

    // The parse entries read the text with a fresh scanner and parser of the syntax provider and hand a
    // complete parse to the provider's tree builder. Without a syntax provider they raise Exception
    // "acQBNoSyntaxProvider". A text that does not parse makes ParseSelectStatement and ParseFromObject raise
    // EacSQLError ("acQBBadSelectStatement", "acQBBadFromObjectExpression") naming the unexpected token; the
    // others give no node. ParseQualifiedName and ParseIdentifier need no provider: without one the text is
    // taken as it stands, as a one-part name or an identifier that is not case-sensitive.
    TastNodeHandle ParseSelectStatement(const std::u16string& text);
    TastNodeHandle ParseFromObject(const std::u16string& text);
    TastNodeHandle ParseExpression(const std::u16string& text);
    // A link condition is a full condition; a criteria cell is not, and says whether the row's expression
    // is itself a condition.
    TastNodeHandle ParseCondition(const std::u16string& text, bool fullCondition, bool leftOperandIsCondition);
    TastNodeHandle ParseSelectItem(const std::u16string& text);
    // Why ParseCondition or ParseSelectItem gives no node for the text: the unexpected token and where it
    // stands, in the current language; empty when the text parses.
    std::string ConditionParseError(const std::u16string& text, bool fullCondition, bool leftOperandIsCondition);
    std::string SelectItemParseError(const std::u16string& text);
    // No node for an empty text.
    TastNodeHandle ParseQualifiedName(const std::u16string& text);
    // Blanks and comments are not skipped: a name with either around it does not parse. No node for an empty
    // text.
    TastNodeHandle ParseIdentifier(const std::u16string& text);
    // The text as it stands; else within the dialect's quotes.
    TastNodeHandle ParseQualifiedNameQuoted(const std::u16string& text);
    // The text as it stands; else within the dialect's quotes; else so with every closing quote doubled.
    TastNodeHandle ParseIdentifierQuoted(const std::u16string& text);
    // Whether the text may be written without identifier quotes: the dialect reads it as one identifier
    // and the provider accepts it plainly. Uses the kept scanner and parser; builds no tree.
    bool IsPlainIdentifier(const std::u16string& text);
    // A new FROM source naming a copy of the name (when given), its name bound to it, and with a copy of the
    // alias (when given) as its alias name.
    TastPtr<TSQLFromObject> CreateFromObject(const TSQLQualifiedName* name, const TastTokenIdentifier* alias);

    // Metadata loading goes to the syntax provider, which raises Exception "acQBNoSyntaxProvider" when there
    // is none. The database is the one to load; null for the connection's default.
    void LoadObjects(TacMetadataContainer& container, const TacMetadataFilter* filter,
                     const TSQLQualifiedName* database);
    void LoadRelations(TacMetadataContainer& container, const TacMetadataFilter* filter,
                       const TSQLQualifiedName* database);
    void LoadUserAggregates(TacMetadataContainer& container, const TSQLQualifiedName* database);
    // An object's fields on demand, each kind through its own steps of the syntax provider.
    void LoadTableFields(TacMetadataObject& table);
    void LoadViewFields(TacMetadataObject& view);
    void LoadProcedureFields(TacMetadataProcedure& procedure);
    void LoadSynonymFields(TacMetadataObject& synonym);
    void LoadQueryFields(const std::u16string& sql, TacMetadataFieldsList& fields);
    // Whether the connection can select from the object: a query of it that returns no rows opens. Nothing
    // is sent where the connection cannot run SQL, and any error of the query answers false.
    bool CanSelectFrom(const std::u16string& objectText);

    // Name rules of the dialect. An identifier compares by its text folded as the case rule of the dialect
    // folds unquoted names (upper case without a provider); a quoted one keeps its text unless the dialect
    // ignores case altogether.
    std::u16string NormalizedIdentifierText(const TacNamePart& identifier) const;
    // A hash of the normalized text, made without building it for the usual ASCII name: identifiers the
    // rules call the same hash alike.
    std::size_t NormalizedIdentifierHash(std::u16string_view text, bool caseSensitive) const;
    int CompareIdentifiers(const TacNamePart& a, const TacNamePart& b) const;
    bool SameIdentifier(const TacNamePart& a, const TacNamePart& b) const;
    // Identifiers as above; any other part by its text without regard to case.
    int CompareNameParts(const TacNamePart& a, const TacNamePart& b) const;
    // A name with fewer parts in its listing sorts first; else the parts decide from the rightmost one.
    int CompareQualifiedNames(const TacQualifiedNameParts& a, const TacQualifiedNameParts& b) const;
    // Null and a name without parts are the same.
    bool SameQualifiedName(const TacQualifiedNameParts* a, const TacQualifiedNameParts* b) const;
    // Tree names as above, each by the parts it reports (a bound name by those of its datasource). Null is
    // the same only as null.
    int CompareQualifiedNameNodes(const TSQLQualifiedName& a, const TSQLQualifiedName& b) const;
    bool SameQualifiedNameNodes(const TSQLQualifiedName* a, const TSQLQualifiedName* b) const;
    static bool IsEmptyQualifiedName(const TacQualifiedNameParts* name);
    // The object name; none when it is empty.
    std::optional<TacNamePart> GetObjectNamePart(const TacQualifiedNameParts& name) const;
    // The schema: the part left of the object name in a dialect with schemas. Raises Exception
    // "acQBNoSyntaxProvider" without a syntax provider.
    std::optional<TacNamePart> GetSchemaNamePart(const TacQualifiedNameParts& name) const;
    // What stands left of the schema (of the object name in a dialect without schemas); none when empty.
    std::optional<TacQualifiedNameParts> GetDatabaseQualifier(const TacQualifiedNameParts& name) const;
    // Whether the name is among the dialect's listed names of that kind.
    bool IsStarAggregate(const TacQualifiedNameParts& name) const;
    bool IsNonDistinctAggregate(const TacQualifiedNameParts& name) const;
    bool IsDistinctAggregate(const TacQualifiedNameParts& name) const;
    // Whether the metadata container lists the name among the user-defined aggregates, as written or completed
    // with the database and schema it would be read in.
    bool IsUserAggregate(const TSQLQualifiedName& name) const;
    bool IsBuiltinFunction(const TacQualifiedNameParts& name) const;
    // The aggregate's name as the dialect lists it (star aggregates first, then those without and those with
    // DISTINCT); none when it lists no such aggregate.
    std::optional<TacQualifiedNameParts> NormalizeAggregateName(const TacQualifiedNameParts& name) const;
    // The function's name as the dialect lists it among its built-in functions; none when it does not.
    std::optional<TacQualifiedNameParts> NormalizeFunctionName(const TacQualifiedNameParts& name) const;

protected:
    void DoChange() override;

private:
    class EntryRun;
    enum class Blanks { Skip, Keep };

    void SyntaxChanged();
    void NotifyLiveNodes();
    // The running walks whose next node is the one leaving go on to the node after it.
    void MoveLiveNodeWalks(const TacLiveNodeLink& leaving);
    TacBaseSyntaxProvider& RequireSyntaxProvider() const;
    // The entry's records from a fresh scanner and parser over the text, handed to build; no node when the
    // text does not parse and failure is null, else the error of failure.
    template <class Build>
    TastNodeHandle ParseEntry(TacParseEntry entry, const std::u16string& text, const TacQBMessage* failure,
                              Blanks blanks, Build build, bool fullCondition = true,
                              bool leftOperandIsCondition = false);
    std::string EntryParseError(TacParseEntry entry, const std::u16string& text, bool fullCondition,
                                bool leftOperandIsCondition);
    using NamesList = void (TacBaseSyntaxProvider::*)(TacWideStrings&) const;
    std::optional<TacQualifiedNameParts> FindListedName(const TacQualifiedNameParts& name, NamesList list) const;

    TacBaseSyntaxProvider* syntaxProvider_ = nullptr;
    EventToken providerChangeToken_ = 0;
    EventToken providerDestroyToken_ = 0;
    TacBaseMetadataProvider* metadataProvider_ = nullptr;
    EventToken metadataProviderDestroyToken_ = 0;
    TacMetadataContainer* metadataContainer_ = nullptr;
    bool syntaxChanged_ = false;
    MulticastEvent<TacBaseSQLContext*> onSyntaxChanged_{MulticastEventOrder::CallsHandlersAddedWhileRaising};
    TacLiveNodeLink* firstLiveNode_ = nullptr;
    TacLiveNodeLink* lastLiveNode_ = nullptr;
    // The next link of each running walk of the live nodes, moved on when that node leaves.
    std::vector<TacLiveNodeLink**> liveNodeWalks_;
    std::unordered_map<const TastNodeClass*, const TastNodeClass*> extenderClasses_;
    // The answers of extenderClasses_ last looked up, two per hash of the class, the later first: every node
    // made asks, and a tree is made of a few classes, of which two may share a hash.
    struct CachedExtenderClass {
        const TastNodeClass* Node = nullptr;
        const TastNodeClass* Extender = nullptr;
    };
    static constexpr std::size_t kCachedExtenderSets = 64;
    std::array<CachedExtenderClass, 2 * kCachedExtenderSets> cachedExtenderClasses_{};
    // The low bits of the classes' addresses repeat in strides, so that with them the few classes of a tree would
    // share a set more often than by chance: the hash takes the high bits of a multiple of the address.
    CachedExtenderClass* CachedExtenderSet(const TastNodeClass& nodeClass) {
        static_assert(std::has_single_bit(kCachedExtenderSets));
        constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15u;
        constexpr int kSetBits = std::countr_zero(kCachedExtenderSets);
        const std::uint64_t hash =
            static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(&nodeClass)) * kMultiplier;
        return &cachedExtenderClasses_[static_cast<std::size_t>(hash >> (64 - kSetBits)) * 2];
    }
    // The kept answer for the class; null when there is none.
    const CachedExtenderClass* KeptExtenderClass(const TastNodeClass& nodeClass) {
        const CachedExtenderClass* set = CachedExtenderSet(nodeClass);
        if (set[0].Node == &nodeClass) return &set[0];
        if (set[1].Node == &nodeClass) return &set[1];
        return nullptr;
    }
    // ExtenderClassFor when the answer kept for the class is missing or out of date.
    const TastNodeClass* LookUpExtenderClass(const TastNodeClass& nodeClass);
    void ForgetExtenderClasses();
    // The provider's name lists as names, read on first use until the syntax changes: builders ask them of
    // every function call.
    struct ListedNames {
        NamesList List;
        std::vector<TacQualifiedNameParts> Names;
    };
    mutable std::vector<ListedNames> listedNames_;
    std::uint64_t extenderRegistryVersion_ = 0;
    std::unique_ptr<TSQLBuilderFast> defaultPrinter_;
    std::unique_ptr<TSQLBuilderFast> quotedPrinter_;
    std::unique_ptr<TSQLBuilderFast> unquotedPrinter_;
    std::unique_ptr<TSQLBuilderFast> expandedPrinter_;
    std::unique_ptr<TSQLBuilderFast> expandedUnquotedPrinter_;
    std::unique_ptr<TSQLBuilderFast> unquotedPrinter2_;
    // Declared after the scanner whose tokens it reads, so that it goes first.
    std::unique_ptr<TacBaseScanner> scanner_;
    std::unique_ptr<TacBaseParser> parser_;
};

} // namespace velmar
