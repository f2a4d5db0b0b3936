/*
 * Builds data type nodes: a user-defined type by its name, any other type as a flat list of words,
 * numbers, symbols and nested nodes. MakeTypeItems starts the spacing state and AddTypeItems walks
 * the record's leaves, calling itself for productions without a node of their own. That state is
 * passed by reference through the walk, so spacing stays right across production borders. Interval
 * literals use the same walk for their qualifiers.
 */
#include "dialects/sql2003/SQL2003FixedTexts.h"
#include "dialects/sql2003/SQL2003Scanner.h"
#include "dialects/sql2003/SQL2003TreeBuilder.h"
#include "sql/tree/NodeWithList.h"
#include "sql/tree/QualifiedName.h"
#include "sql/tree/SQLType.h"

namespace velmar {

// A ROW type's fields hold types of their own, so that types nest.
TastPtr<TSQLType> SQL2003TreeBuilder::MakeDataType(const TacRecordView& view) const {
    return Descend([&]() -> TastPtr<TSQLType> {
        const TacRecordView branch = view.Construct(Grammar::DataType::Kind);
        if (branch.Decision() == Grammar::DataType::User)
            return MakeTypeUser(branch.Sub(Grammar::DataType::Type), Grammar::TypeUser::Name);
        TastPtr<TastTokenList> tokens = New<TastTokenList>();
        MakeTypeItems(branch, *tokens);
        TastPtr<TSQLTypeStandard> standard = New<TSQLTypeStandard>();
        standard->Tokens.Reset(std::move(tokens));
        return standard;
    });
}

void SQL2003TreeBuilder::MakeTypeItems(const TacRecordView& view, TastNodeWithList& items) const {
    // None makes the first item come out without a space before it.
    TypeItem previous = TypeItem::None;
    AddTypeItems(view, items, previous, true);
}

// A word, a number or a node stands apart from a word, a number, a node or a ')' before it, and from a ','
// except between the two precisions of SECOND.
void SQL2003TreeBuilder::AddTypeItems(const TacRecordView& view, TastNodeWithList& items, TypeItem& previous,
                                      bool spaceAfterComma) const {
    ForEachLeaf(view, [&](const TacRecordItem& leaf) {
        // In Decimal(10, 2), 10 follows an opening bracket and gets no space, while 2 follows a
        // comma and gets one. Brackets and commas themselves never ask for a space.
        const bool spaced = previous == TypeItem::Word || previous == TypeItem::Close ||
                            (previous == TypeItem::Comma && spaceAfterComma);
        if (!leaf.IsToken()) {
            const TacRecordView part = leaf.Record();
            const std::string& name = part.ProductionName();
            TastPtr<TastNode> node;
            if (name == "QualifiedName")
                node = MakeQualifiedName(part);
            else if (name == "Identifier")
                node = MakeIdentifier(part);
            else if (name == "DataType")
                node = MakeDataType(part);
            // A production without a node is flattened into the same list. The comma rule is set
            // afresh for each production entered, not inherited, so it is off just for the direct
            // leaves of SingleDatetimeField: Second(2,3).
            if (!node) {
                AddTypeItems(part, items, previous, name != "SingleDatetimeField");
                return;
            }
            items.AddNode(std::move(node), spaced, 2);
            previous = TypeItem::Word;
            return;
        }
        const TacToken& token = leaf.Token();
        // Brackets and commas record their own state and return; the other cases break out to be
        // recorded as a word.
        switch (token.Kind) {
        case sql2003LParen:
            items.AddSymbol(u"(");
            previous = TypeItem::Open;
            return;
        case sql2003RParen:
            items.AddSymbol(u")");
            previous = TypeItem::Close;
            return;
        case sql2003Comma:
            items.AddSymbol(u",");
            previous = TypeItem::Comma;
            return;
        case sql2003Integer: items.AddNumber(std::u16string(token.Text), spaced, 2); break;
        default: {
            const std::u16string& word = SQL2003FixedTexts()[token];
            // The length of the text alone decides, so any one-character text reaching this case
            // is added as a symbol: in 10K the K is one.
            if (word.size() == 1)
                items.AddSymbol(word, spaced, 2); // the multipliers K, M and G
            else
                items.AddKeyword(word, spaced, 2);
            break;
        }
        }
        previous = TypeItem::Word;
    });
}

} // namespace velmar
