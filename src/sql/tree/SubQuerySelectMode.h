/*
 * Defines the words that can stand between SELECT and the select list, one class per word. The
 * base class does the writing and asks the virtual Keyword() for the text, so the kinds differ
 * only in their class and their word. Code that needs to know which mode a query uses can tell it
 * from the node's class.
 */
#pragma once

#include "sql/tree/NodeBase.h"

namespace velmar {

// The word between SELECT and the select list; each kind writes a space and its keyword.
class TSQLSubQuerySelectMode : public TastNode {
    VELMAR_NODE_CLASS(TSQLSubQuerySelectMode, TastNode)

    void DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit TSQLSubQuerySelectMode(TacBaseSQLContext& context) : TastNode(context) {}
    // The pointer must stay valid while the word is written; the kinds below return string
    // literals, which last as long as the program.
    virtual const char16_t* Keyword() const = 0;
};

class TSQLSubQuerySelectModeAll : public TSQLSubQuerySelectMode {
    VELMAR_NODE_CLASS(TSQLSubQuerySelectModeAll, TSQLSubQuerySelectMode)

protected:
    explicit TSQLSubQuerySelectModeAll(TacBaseSQLContext& context) : TSQLSubQuerySelectMode(context) {}
    const char16_t* Keyword() const override { return u"All"; }
};

class TSQLSubQuerySelectModeDistinct : public TSQLSubQuerySelectMode {
    VELMAR_NODE_CLASS(TSQLSubQuerySelectModeDistinct, TSQLSubQuerySelectMode)

protected:
    explicit TSQLSubQuerySelectModeDistinct(TacBaseSQLContext& context) : TSQLSubQuerySelectMode(context) {}
    const char16_t* Keyword() const override { return u"Distinct"; }
};

class TSQLSubQuerySelectModeDistinctRow : public TSQLSubQuerySelectMode {
    VELMAR_NODE_CLASS(TSQLSubQuerySelectModeDistinctRow, TSQLSubQuerySelectMode)

protected:
    explicit TSQLSubQuerySelectModeDistinctRow(TacBaseSQLContext& context) : TSQLSubQuerySelectMode(context) {}
    // One word, with no space between its two halves.
    const char16_t* Keyword() const override { return u"DistinctRow"; }
};

class TSQLSubQuerySelectModeUnique : public TSQLSubQuerySelectMode {
    VELMAR_NODE_CLASS(TSQLSubQuerySelectModeUnique, TSQLSubQuerySelectMode)

protected:
    explicit TSQLSubQuerySelectModeUnique(TacBaseSQLContext& context) : TSQLSubQuerySelectMode(context) {}
    const char16_t* Keyword() const override { return u"Unique"; }
};

} // namespace velmar
