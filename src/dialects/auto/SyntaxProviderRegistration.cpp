#include "dialects/auto/SyntaxProviderRegistration.h"

#include "dialects/sql92/SQL92Dialect.h"
#include "dialects/sql92/SQL92SyntaxProvider.h"
#include "sql/SyntaxProvidersList.h"

#include <mutex>

namespace velmar {

void RegisterSyntaxProviders() {
    static std::once_flag registered;
    std::call_once(registered, [] {
        static const TacSyntaxProviderClass sql92{
            "TacSQL92SyntaxProvider", &TacSyntaxProviderClass::Construct<TacSQL92SyntaxProvider>, kSQL92Dialect.Rank()};
        for (const TacSyntaxProviderClass* providerClass : {&sql92}) GetSyntaxProvidersList().Register(*providerClass);
    });
}

} // namespace velmar
