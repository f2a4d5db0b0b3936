#pragma once

#include "sql/tree/FromSource.h"

namespace velmar {

class TSQLJoinKindCross : public TSQLJoinKind {
    VELMAR_NODE_CLASS(TSQLJoinKindCross, TSQLJoinKind)

    void DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit TSQLJoinKindCross(TacBaseSQLContext& context) : TSQLJoinKind(context) {}
};

// [INNER] JOIN; InnerWritten: INNER stood in the SQL text. Keyed: the join has no ON, and the server joins along the
// tables' foreign key; INNER, which asks for ON, is then never written.
class TSQLJoinKindInner : public TSQLJoinKind {
    VELMAR_NODE_CLASS(TSQLJoinKindInner, TSQLJoinKind)

    bool InnerWritten = true;
    bool Keyed = false;

    void Assign(const TastNodeBase& source) override;
    void DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit TSQLJoinKindInner(TacBaseSQLContext& context) : TSQLJoinKind(context) {}
};

// LEFT, RIGHT or FULL [OUTER] JOIN; OuterWritten: OUTER stood in the SQL text.
class TSQLJoinKindOuter : public TSQLJoinKind {
    VELMAR_NODE_CLASS(TSQLJoinKindOuter, TSQLJoinKind)

    bool OuterWritten = false;

    void Assign(const TastNodeBase& source) override;
    // OUTER and a space, when the text had it or the builder or the dialect asks for it.
    void BuildOuterKeyword(TSQLBuilder& builder);
    void DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit TSQLJoinKindOuter(TacBaseSQLContext& context) : TSQLJoinKind(context) {}
    virtual const char16_t* SideKeyword() const = 0;
};

class TSQLJoinKindLeft : public TSQLJoinKindOuter {
    VELMAR_NODE_CLASS(TSQLJoinKindLeft, TSQLJoinKindOuter)

    bool IsLeftOuter() const override { return true; }

protected:
    explicit TSQLJoinKindLeft(TacBaseSQLContext& context) : TSQLJoinKindOuter(context) {}
    const char16_t* SideKeyword() const override { return u"Left"; }
};

class TSQLJoinKindRight : public TSQLJoinKindOuter {
    VELMAR_NODE_CLASS(TSQLJoinKindRight, TSQLJoinKindOuter)

    bool IsRightOuter() const override { return true; }

protected:
    explicit TSQLJoinKindRight(TacBaseSQLContext& context) : TSQLJoinKindOuter(context) {}
    const char16_t* SideKeyword() const override { return u"Right"; }
};

class TSQLJoinKindFull : public TSQLJoinKindOuter {
    VELMAR_NODE_CLASS(TSQLJoinKindFull, TSQLJoinKindOuter)

    bool IsLeftOuter() const override { return true; }
    bool IsRightOuter() const override { return true; }

protected:
    explicit TSQLJoinKindFull(TacBaseSQLContext& context) : TSQLJoinKindOuter(context) {}
    const char16_t* SideKeyword() const override { return u"Full"; }
};

} // namespace velmar
