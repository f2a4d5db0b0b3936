#include "dialects/sybase/SybaseSyntaxProvider.h"

#include "dialects/sybase/SybaseDialect.h"
#include "dialects/sybase/SybaseExtenders.h"
#include "dialects/sybase/SybaseTreeBuilder.h"
#include "sql/engine/DialectSyntaxProviderImpl.h"
#include "sql/tree/SubQuerySelectExpression.h"
#include "sql/tree/SubSelectStatement.h"

namespace velmar {

template class TacDialectSyntaxProvider<SybaseTreeBuilder>;

TacSybaseSyntaxProvider::TacSybaseSyntaxProvider(TacUpdatablePersistent* owner) : TacDialectSyntaxProvider(owner) {
    RegisterExtender(TSQLSubQuerySelectExpression::StaticClass(),
                     sybase::TSybaseSubQuerySelectExpressionExtender::StaticClass());
    RegisterExtender(TSQLSelectStatement::StaticClass(), sybase::TSybaseSelectStatementExtender::StaticClass());
    SetIdentCaseSens(TacIdentCaseSensitivity::icsNonSensitive);
}

void TacSybaseSyntaxProvider::Assign(const TacUpdatablePersistent& source) {
    WithinUpdate([&] {
        TacBaseSyntaxProvider::Assign(source);
        if (const auto* from = dynamic_cast<const TacSybaseSyntaxProvider*>(&source))
            SetServerVersion(from->ServerVersion());
    });
}

const TacDialect* TacSybaseSyntaxProvider::GetDialect() const { return &kSybaseDialect; }

void TacSybaseSyntaxProvider::SetServerVersion(TacQBServerVersionSybase value) {
    if (serverVersion_ == value) return;
    serverVersion_ = value;
    Changed();
}

} // namespace velmar
