#pragma once

#include "rtl/StackRoom.h"
#include "sql/NameParts.h"
#include "sql/engine/RecordView.h"
#include "sql/tree/NodeBase.h"
#include "sql/tree/Token.h"

#include <array>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace velmar {

class TacBaseSQLContext;
class TacTokenVocabulary;
class TSQLExpressionAnd;
class TSQLExpressionItem;
class TSQLExpressionOr;
class TSQLExpressionsList;
class TSQLQualifiedName;
class TastNodeWithList;
class TastTokenIdentifier;

// The words a grammar fixes, each under the mixed-case text the tree stores for it whatever the case of the
// SQL text ("SmallInt", "Char_Length", "Current_Date"), looked up by token kind. Names are the grammar's
// token names (keywords in capitals); a name the vocabulary lacks is a fault of the table and raises
// EInvalidOperation when the table is made.
class TacFixedTexts {
public:
    struct Entry {
        std::string_view Name;
        std::u16string_view Text;
    };
    TacFixedTexts(const TacTokenVocabulary& vocabulary, std::initializer_list<Entry> entries);
    // The words of shared lists (StandardTypeWords, DateTimeFieldWords, ...) and then the entries.
    TacFixedTexts(const TacTokenVocabulary& vocabulary, std::initializer_list<std::span<const Entry>> wordLists,
                  std::initializer_list<Entry> entries);
    // The types of the first standard: the exact and approximate numbers and CHARACTER.
    static std::span<const Entry> BasicTypeWords();
    // The types the later standard adds to those: national and varying characters, BIT, the dates and times,
    // the intervals.
    static std::span<const Entry> ExtendedTypeWords();
    // NULL and the user words of the standard's constants.
    static std::span<const Entry> ValueWords();
    // The built-in functions of the standard that a call names by a keyword.
    static std::span<const Entry> StandardFunctionWords();
    // The datetime fields of the standard, YEAR to TIMEZONE_MINUTE.
    static std::span<const Entry> DateTimeFieldWords();

    // The fixed text of the token's kind; raises EInvalidOperation for a kind the table lacks.
    const std::u16string& operator[](const TacToken& token) const;
    bool Has(const TacToken& token) const { return texts_.contains(token.Kind); }

private:
    void Add(const TacTokenVocabulary& vocabulary, const Entry& entry);

    std::unordered_map<int, std::u16string> texts_;
};

// The token list of a standard data type: the type's words in their fixed spelling, its numbers as written and
// '(' ',' ')' as symbols. PRECISION, VARYING, WITH, LOCAL, ZONE, TO, the TIME after WITH or LOCAL and a word right
// after a number (the unit of VARCHAR2(10 BYTE)) stand apart from what is before them; NATIONAL, INTERVAL and TO
// from what follows them.
class TacTypeTokens {
public:
    // The names are the grammar's; a dialect lacking one of them but LOCAL raises EInvalidOperation.
    TacTypeTokens(const TacTokenVocabulary& vocabulary, const TacFixedTexts& words);
    // Adds the tokens of the record in text order, its sub-productions (the fields of an interval) entered.
    void Add(const TacRecordView& view, TastNodeWithList& tokens) const;

private:
    void Add(const TacRecordView& view, TastNodeWithList& tokens, int& previous) const;

    const TacFixedTexts& words_;
    int integer_, lParen_, comma_, rParen_, precision_, varying_, with_, local_, time_, zone_, to_, national_,
        interval_;
};

// What the tree builders of every dialect share. A dialect's builder derives from it and has one Make<Prod>
// per production of its grammar that reads that production's record; the patterns that recur across
// productions and dialects are here: the leaves of a record with its constructs opened, dotted names,
// lists, flat AND/OR collections, left-nested binary operations, quoted identifiers, fixed words, and the
// stack room that lets a builder nest as deep as the engine accepts.
// The names of a prefix production ( :Prefixed prefix itself:Inner | :Operand operand:Operand ):Form, read by
// NotChain and PrefixChain; PrefixLabelsOf<grammar::its_dialect::Production>() gives them.
struct TacPrefixLabels {
    TacConstructLabel Form;
    int Prefixed;
    TacItemLabel Inner, Operand;
};

template <class P>
constexpr TacPrefixLabels PrefixLabelsOf() {
    return {P::Form, P::Prefixed, P::Inner, P::Operand};
}

class TacTreeBuilder {
public:
    explicit TacTreeBuilder(TacBaseSQLContext& context) : context_(context) {}

    TacBaseSQLContext& Context() const { return context_; }

    template <class T>
    TastPtr<T> New() const {
        return NewNode<T>(context_);
    }

    // The extender of class Extender that the dialect's provider gives the node; raises EInvalidOperation when
    // the node has none, as when it was made under another provider than the builders' own.
    template <class Extender>
    static Extender& ExtenderOf(TastNode& node) {
        return NodeCast<Extender>(RequiredExtender(node));
    }
    static TastExtender& RequiredExtender(TastNode& node);

    // Visits the tokens and sub-productions of the record in text order, its options, branches and rounds
    // opened; sub-productions are not entered.
    template <class Visit>
    static void ForEachLeaf(const TacRecordView& view, Visit&& visit) {
        for (const TacRecordItem item : view) {
            if (item.IsConstruct())
                ForEachLeaf(item.Record(), visit);
            else
                visit(item);
        }
    }
    // Visits the sub-productions among the leaves.
    template <class Visit>
    static void ForEachProduction(const TacRecordView& view, Visit&& visit) {
        ForEachLeaf(view, [&](const TacRecordItem& item) {
            if (!item.IsToken()) visit(item.Record());
        });
    }
    // The first token of the text the record covers; raises EInvalidOperation when it covers none.
    static const TacToken& FirstToken(const TacRecordView& view);
    // The name a parameter mark or a server variable's word is followed by, kept as written: no layout quotes
    // it, since no server reads a mark followed by a quoted name as the same parameter.
    TastPtr<TastToken> NameAsWritten(const TacRecordView& view) const;
    // The record's tokens kept as written, for a clause that changes what the statement returns but that no node
    // of the tree holds (FOR XML, FOR BROWSE): the words a space apart, each comma (the token of the kind given)
    // right after the word before it.
    TastPtr<TastNodeWithList> WordsAsWritten(const TacRecordView& view, int commaKind) const;

    // The index of the named production in the grammar of the view's records, -1 where it lacks one. Where a
    // grammar marks a production %passthrough, its builder gets the record of the production passed through in
    // place of its own where that stands alone, and tells the two apart by their indices.
    static int ProductionIndex(const TacRecordView& view, std::string_view name);
    template <std::size_t N>
    static std::array<int, N> ProductionIndices(const TacRecordView& view,
                                                const std::array<std::string_view, N>& names) {
        std::array<int, N> indices{};
        for (std::size_t i = 0; i < N; ++i) indices[i] = ProductionIndex(view, names[i]);
        return indices;
    }
    // Where the grammar marks a production %passthrough, a branch of the alternatives that begin its rule which
    // holds one production beside options and repetitions leaves that production's record in place of its own;
    // the production's builder tells the branch by the record.
    struct LoneBranches {
        int Production = -1;
        // Per production index, the branch that holds it alone, else -1.
        std::vector<int> Branches;
        // The branch whose production's record the view is, or -1 where it is the production's own record.
        int Of(const TacRecordView& view) const {
            return view.Production() == Production ? -1 : Branches[static_cast<std::size_t>(view.Production())];
        }
    };
    static LoneBranches LoneProductionBranches(const TacRecordView& view, std::string_view name);

    // Runs one step of the descent into a nested production, on a fresh stack when this one runs short, so
    // that the deepest text the engine accepts builds on any thread. Every builder that can lead back to
    // itself goes through it.
    template <class Step>
    static auto Descend(Step&& step) -> decltype(step()) {
        decltype(step()) result;
        CallWithStackRoom([&] { result = step(); });
        return result;
    }

    // An identifier token: a quoted identifier loses the quotes, reads each doubled closing quote as one and
    // is case-sensitive; any other token keeps its text and is not.
    TastPtr<TastTokenIdentifier> Identifier(const TacToken& token, bool quoted, std::u16string_view openQuote,
                                            std::u16string_view closeQuote) const;
    // A name in double quotes on a server that reads them as a string's unless told otherwise: the same, and
    // written back in its double quotes by every printer.
    TastPtr<TastTokenIdentifier> DoubleQuotedIdentifier(const TacToken& token) const;
    // A name in brackets on a server that reads a name in its double quotes as a string where no column has it:
    // the same, and written back in its brackets by every printer.
    TastPtr<TastTokenIdentifier> BracketedIdentifier(const TacToken& token) const;

    // A token of class T holding the text of the token at the position of the record. A long text (a string
    // literal of a page or more) stays in the scanner's copy of the statement, shared, until the token's text is
    // first read, so that building and freeing the tree does not copy it.
    template <class T>
    TastPtr<T> TokenWithText(const TacRecordView& view, TacItemLabel element) const {
        return TokenWithText<T>(view, view.Token(element));
    }
    // The same with a token of the view's statement.
    template <class T>
    TastPtr<T> TokenWithText(const TacRecordView& view, const TacToken& token) const {
        if (TacSharedText shared = SharedLongText(view, token.Text); shared.Whole != nullptr)
            return NewToken<T>(context_, std::move(shared));
        return NewToken<T>(context_, std::u16string(token.Text));
    }

    // A dotted name of class Name from the sub-productions of the record, each made into a part by part
    // (leftmost first in the text); the parts are stored right to left, so part 0 is the rightmost.
    template <class Name, class Part>
    TastPtr<Name> DottedName(const TacRecordView& view, Part&& part) const {
        TastPtr<Name> name = New<Name>();
        ForEachProduction(view, [&](const TacRecordView& item) { name->InsertToken(0, part(item)); });
        return name;
    }

    // The same for a name whose leading parts may be empty (db..t): an empty identifier stands where a dot (the
    // token of the kind given) follows no part, and a word of the name that is no identifier (IDENTITYCOL) is a
    // keyword in the spelling `words` gives it.
    template <class Name, class Part>
    TastPtr<Name> DottedNameWithEmptyParts(const TacRecordView& view, int dotKind, const TacFixedTexts& words,
                                           Part&& part) const {
        TastPtr<Name> name = New<Name>();
        bool partRead = false;
        ForEachLeaf(view, [&](const TacRecordItem& leaf) {
            if (!leaf.IsToken()) {
                name->InsertToken(0, part(leaf.Record()));
                partRead = true;
                return;
            }
            const TacToken& token = leaf.Token();
            if (token.Kind != dotKind) {
                name->InsertToken(0, NewToken<TastTokenKeyword>(context_, words[token]));
                return;
            }
            if (!partRead) name->InsertToken(0, NewToken<TastTokenIdentifier>(context_, std::u16string()));
            partRead = false;
        });
        return name;
    }

    // A list of class List holding one node per sub-production of the record, in order.
    template <class List, class Item>
    TastPtr<List> ListOf(const TacRecordView& view, Item&& item) const {
        TastPtr<List> list = New<List>();
        ForEachProduction(view, [&](const TacRecordView& element) { list->Add(item(element)); });
        return list;
    }

    // Operands joined by one logical word: a single operand stands for itself, more make one flat
    // collection of class Collection. An operand may be null (a criteria cell's missing operand) and keeps
    // its place.
    template <class Collection, class Operand>
    TastPtr<TSQLExpressionItem> Collect(const TacRecordView& view, Operand&& operand) const {
        if (const TacRecordView sole = view.SoleProduction()) return operand(sole);
        TastPtr<TSQLExpressionItem> first;
        TastPtr<Collection> collection;
        bool started = false;
        ForEachProduction(view, [&](const TacRecordView& item) {
            if (!started) {
                started = true;
                first = operand(item);
                return;
            }
            if (!collection) {
                collection = New<Collection>();
                collection->AddExpression(std::move(first));
            }
            collection->AddExpression(operand(item));
        });
        if (collection) return collection;
        return first;
    }

    // Operands with an operator token before each but the first, as binary operations that nest to the left
    // (a - b - c is (a - b) - c), each keeping its operator's text as written.
    template <class Operand>
    TastPtr<TSQLExpressionItem> BinaryChain(const TacRecordView& view, Operand&& operand) const {
        if (const TacRecordView sole = view.SoleProduction()) return operand(sole);
        TastPtr<TSQLExpressionItem> result;
        const TacToken* pending = nullptr;
        ForEachLeaf(view, [&](const TacRecordItem& leaf) {
            if (leaf.IsToken())
                pending = &leaf.Token();
            else if (!result)
                result = operand(leaf.Record());
            else
                result = BinaryOperation(std::move(result), std::u16string(pending->Text), operand(leaf.Record()));
        });
        return result;
    }
    TastPtr<TSQLExpressionItem> BinaryOperation(TastPtr<TSQLExpressionItem> left, const std::u16string& op,
                                                TastPtr<TSQLExpressionItem> right) const;

    // NOT NOT ... x: a production ( :Prefixed NOT itself:Inner | :Operand operand:Operand ):Form. One NOT node per
    // NOT, counted first so that a long run does not recurse.
    template <class Operand>
    TastPtr<TSQLExpressionItem> NotChain(const TacRecordView& view, const TacPrefixLabels& labels,
                                         Operand&& operand) const {
        int nots = 0;
        TastPtr<TSQLExpressionItem> result = operand(PrefixRun(view, labels, [&](const TacRecordView&) { ++nots; }));
        for (; nots > 0; --nots) result = NotOperation(std::move(result));
        return result;
    }
    // The condition most grammars write alike: Or = And { OR And }, And = Not { AND Not }, Not = { NOT }
    // predicate, with the productions' indices given. Each level is marked %passthrough, so the record of a
    // lower level may stand for a higher one.
    struct ConditionLevels {
        int Or, And, Not;
    };
    template <class Predicate>
    TastPtr<TSQLExpressionItem> ConditionChain(const TacRecordView& view, const ConditionLevels& levels,
                                               const TacPrefixLabels& notLabels, Predicate&& predicate) const {
        const auto notLevel = [&](const TacRecordView& factor) -> TastPtr<TSQLExpressionItem> {
            if (factor.Production() != levels.Not) return predicate(factor);
            return NotChain(factor, notLabels, predicate);
        };
        const auto andLevel = [&](const TacRecordView& term) -> TastPtr<TSQLExpressionItem> {
            if (term.Production() != levels.And) return notLevel(term);
            return Collect<TSQLExpressionAnd>(term, notLevel);
        };
        if (view.Production() != levels.Or) return andLevel(view);
        return Collect<TSQLExpressionOr>(view, andLevel);
    }
    // Signs before an operand, in records of the form ( :Prefixed ( sign ) itself:Inner | :Operand
    // operand:Operand ):Form: prefix operations that nest one per sign (- - x is -(-x)), each keeping its sign as
    // written. The signs are collected first, so that a long run does not recurse.
    template <class Operand>
    TastPtr<TSQLExpressionItem> PrefixChain(const TacRecordView& view, const TacPrefixLabels& labels,
                                            Operand&& operand) const {
        std::vector<const TacToken*> signs;
        TastPtr<TSQLExpressionItem> result = operand(
            PrefixRun(view, labels, [&](const TacRecordView& branch) { signs.push_back(&FirstToken(branch)); }));
        for (auto sign = signs.rbegin(); sign != signs.rend(); ++sign)
            result = PrefixOperation((*sign)->Text, std::move(result));
        return result;
    }
    TastPtr<TSQLExpressionItem> NotOperation(TastPtr<TSQLExpressionItem> operand) const;
    TastPtr<TSQLExpressionItem> PrefixOperation(std::u16string_view sign, TastPtr<TSQLExpressionItem> operand) const;
    // Tokens and nodes kept as read (a call with keywords between its arguments, a typed literal), as one
    // expression written item after item.
    TastPtr<TSQLExpressionItem> NodesExpression(TastPtr<TastNodeWithList> body) const;
    // A call written with '*' (COUNT(*)): an aggregate without arguments, whatever the name.
    TastPtr<TSQLExpressionItem> StarAggregate(TastPtr<TSQLQualifiedName> name) const;
    // A call with an argument list (null for empty brackets): an aggregate when the context lists the name as
    // one (respelt as listed), when the metadata lists it as a user-defined aggregate (kept as written) or
    // when DISTINCT was written; else a plain function, ALL then being dropped. An aggregate always gets a
    // list, empty for SUM(), so that it is written back as written and not as SUM(*).
    TastPtr<TSQLExpressionItem> FunctionCall(TastPtr<TSQLQualifiedName> name, bool distinct,
                                             TastPtr<TSQLExpressionsList> arguments) const;

    // The name's parts as the name rules read them, leftmost first.
    static TacQualifiedNameParts NameParts(const TSQLQualifiedName& name);
    // Gives the name's parts the texts of the listed spelling, where it has as many parts.
    static void Respell(TSQLQualifiedName& name, const TacQualifiedNameParts& spelling);

private:
    // The text of a token of the view's statement as a part of its scanner's shared copy of the text where it is
    // long; no Whole otherwise.
    static TacSharedText SharedLongText(const TacRecordView& view, std::u16string_view text);

    // Visits the branches of a run of records of the form ( prefix itself | operand ) in text order and returns
    // the operand's record. Where the grammar passes the innermost level through, the operand's record stands
    // in the last prefix's branch in place of the level's.
    template <class Visit>
    static TacRecordView PrefixRun(const TacRecordView& view, const TacPrefixLabels& labels, Visit&& visit) {
        for (TacRecordView level = view;;) {
            const TacRecordView branch = level.Construct(labels.Form);
            if (branch.Decision() != labels.Prefixed) return branch.Sub(labels.Operand);
            visit(branch);
            level = branch.Sub(labels.Inner);
            if (level.Production() != view.Production()) return level;
        }
    }

    TacBaseSQLContext& context_;
};

} // namespace velmar
