#include "sql/SQLContext.h"

#include "sql/SyntaxProvider.h"

namespace velmar {

namespace {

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

} // namespace

TacBaseSQLContext::TacBaseSQLContext(TacUpdatablePersistent* owner)
    : TacUpdatablePersistent(owner), defaultPrinter_(MakePrinter(TSQLBuilderFast().QuoteIdentifiers(), false)),
      quotedPrinter_(MakePrinter(TacIdentQuotation::icAll, false)),
      unquotedPrinter_(MakePrinter(TacIdentQuotation::icNone, false)),
      expandedPrinter_(MakePrinter(TSQLBuilderFast().QuoteIdentifiers(), true)),
      expandedUnquotedPrinter_(MakePrinter(TacIdentQuotation::icNone, true)),
      unquotedPrinter2_(MakePrinter(TacIdentQuotation::icNone, false)) {}

TacBaseSQLContext::~TacBaseSQLContext() { SetSyntaxProvider(nullptr); }

void TacBaseSQLContext::SetSyntaxProvider(TacBaseSyntaxProvider* provider) {
    if (provider == syntaxProvider_) return;
    WithinUpdate([&] {
        if (syntaxProvider_ != nullptr) {
            syntaxProvider_->RemoveChangeHandler(providerChangeToken_);
            syntaxProvider_->RemoveDestroyHandler(providerDestroyToken_);
        }
        syntaxProvider_ = provider;
        if (provider != nullptr) {
            providerChangeToken_ = provider->AddChangeHandler(
                [this](TacUpdatablePersistent*) { WithinUpdate([this] { SyntaxChanged(); }); });
            providerDestroyToken_ =
                provider->AddDestroyHandler([this](TacUpdatablePersistent*) { SetSyntaxProvider(nullptr); });
        }
        SyntaxChanged();
    });
}

void TacBaseSQLContext::SyntaxChanged() {
    syntaxChanged_ = true;
    Changed();
}

void TacBaseSQLContext::DoChange() {
    if (syntaxChanged_) onSyntaxChanged_(this);
    syntaxChanged_ = false;
    TacUpdatablePersistent::DoChange();
}

} // namespace velmar
