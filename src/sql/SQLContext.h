#pragma once

#include "rtl/Event.h"
#include "sql/SQLBuilder.h"
#include "sql/UpdatablePersistent.h"

#include <functional>
#include <memory>
#include <string>

namespace velmar {

class TacBaseSyntaxProvider;

// The hub every syntax-tree node lives in: it links the dialect (syntax provider), keeps the one-line
// printers the nodes use for names, and tells the nodes when the dialect changes so that they re-choose
// their extenders.
class TacBaseSQLContext : public TacUpdatablePersistent {
public:
    using TSyntaxChangedHandler = std::function<void(TacBaseSQLContext* sender)>;

    explicit TacBaseSQLContext(TacUpdatablePersistent* owner = nullptr);
    ~TacBaseSQLContext() override;
    std::string ClassName() const override { return "TacBaseSQLContext"; }

    TacBaseSyntaxProvider* SyntaxProvider() const { return syntaxProvider_; }
    void SetSyntaxProvider(TacBaseSyntaxProvider* provider);

    // Fired with the context when a pending syntax change is applied (at once, or at the end of the
    // outermost update).
    EventToken AddSyntaxChangedHandler(TSyntaxChangedHandler handler) {
        return onSyntaxChanged_.Add(std::move(handler));
    }
    void RemoveSyntaxChangedHandler(EventToken token) { onSyntaxChanged_.Remove(token); }

    TSQLBuilderFast& DefaultPrinter() const { return *defaultPrinter_; }
    TSQLBuilderFast& QuotedPrinter() const { return *quotedPrinter_; }
    TSQLBuilderFast& UnquotedPrinter() const { return *unquotedPrinter_; }
    TSQLBuilderFast& ExpandedPrinter() const { return *expandedPrinter_; }
    TSQLBuilderFast& ExpandedUnquotedPrinter() const { return *expandedUnquotedPrinter_; }
    TSQLBuilderFast& UnquotedPrinter2() const { return *unquotedPrinter2_; }

protected:
    void DoChange() override;

private:
    void SyntaxChanged();

    TacBaseSyntaxProvider* syntaxProvider_ = nullptr;
    EventToken providerChangeToken_ = 0;
    EventToken providerDestroyToken_ = 0;
    bool syntaxChanged_ = false;
    MulticastEvent<TacBaseSQLContext*> onSyntaxChanged_;
    std::unique_ptr<TSQLBuilderFast> defaultPrinter_;
    std::unique_ptr<TSQLBuilderFast> quotedPrinter_;
    std::unique_ptr<TSQLBuilderFast> unquotedPrinter_;
    std::unique_ptr<TSQLBuilderFast> expandedPrinter_;
    std::unique_ptr<TSQLBuilderFast> expandedUnquotedPrinter_;
    std::unique_ptr<TSQLBuilderFast> unquotedPrinter2_;
};

} // namespace velmar
