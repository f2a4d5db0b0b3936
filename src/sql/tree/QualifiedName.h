#pragma once

#include "sql/SQLContext.h"
#include "sql/tree/NodeWithList.h"

#include <string>
#include <vector>

namespace velmar {

// A dotted SQL name: object names (database.schema.object, with a database link written after "@"),
// column references and object references. The parts are held right to left: index 0 is the rightmost
// printed part (the object or column name), the last index the outermost qualifier.
class TSQLQualifiedName : public TastTokenList {
    VELMAR_NODE_CLASS(TSQLQualifiedName, TastTokenList)

    TastChild<TSQLQualifiedName> DatabaseLink{*this, StaticClass()};

    // The token becomes the rightmost part.
    void AddPart(TastPtr<TastToken> token) { InsertToken(0, std::move(token)); }
    // A new identifier with the text as given (not parsed) as the rightmost part.
    void AddName(const std::u16string& name, bool caseSensitive);
    // The text read as an SQL identifier as the rightmost part.
    void AddPartText(const std::u16string& text);
    // The token becomes the new leftmost part.
    void AddQualifier(TastPtr<TastToken> token) { TastTokenList::Add(std::move(token)); }
    // Copies of the name's parts follow this name's parts on the right, in their order.
    void AppendParts(const TSQLQualifiedName& name);
    // Removes the rightmost part without freeing it; null when there is none.
    TastPtr<TastToken> ExtractLastPart();
    void DeleteOutermostPart();
    // Frees all parts and the database link.
    void Clear();
    bool IsEmpty() const { return GetCount() == 0 && !DatabaseLink; }
    // Whether this name has at least the parts of name and, compared from the leftmost parts inwards, each
    // part of name is the same as this name's.
    bool StartsWith(const TSQLQualifiedName& name) const;
    // Whether both names are the same by the context's name rules.
    bool SameName(const TSQLQualifiedName& name) const;
    // The name as the context's name rules read it.
    TacQualifiedNameParts NameParts() const;
    TastPtr<TSQLQualifiedName> Clone(TacBaseSQLContext& context) const;

    // The parts from the leftmost to the rightmost, "." between them.
    void WriteParts(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format);
    virtual void BuildParts(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format);
    // "@" and the link, when there is one.
    virtual void BuildLink(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format);
    virtual void BuildName(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format);
    // The link's parts, then the own parts from the leftmost to the rightmost.
    virtual void GetParts(std::vector<TastToken*>& list) const;
    void DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override {
        BuildName(builder, format);
    }

    // The parts only, with the context's default printer.
    std::u16string GetPartsText();
    // The whole name with the context's default, expanded and unquoted printers.
    std::u16string GetNameStr() { return GetSQLText(Context().DefaultPrinter()); }
    std::u16string GetRealNameStr() { return GetSQLText(Context().ExpandedPrinter()); }
    std::u16string GetNameStrNotQuoted() { return GetSQLText(Context().UnquotedPrinter()); }

protected:
    explicit TSQLQualifiedName(TacBaseSQLContext& context) : TastTokenList(context) {}
};

} // namespace velmar
