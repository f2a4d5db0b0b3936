#include "dialects/auto/SyntaxProviderRegistration.h"

#include "dialects/sql2003/SQL2003Dialect.h"
#include "dialects/sql2003/SQL2003SyntaxProvider.h"
#include "dialects/sql92/SQL92Dialect.h"
#include "dialects/sql92/SQL92SyntaxProvider.h"
#include "sql/SyntaxProvidersList.h"

#include <mutex>

namespace velmar {

namespace {

// The registry's entry for a provider class, at the rank of its dialect.
template <class Provider>
const TacSyntaxProviderClass& ProviderClass(const char* name, const TacDialect& dialect) {
    static const TacSyntaxProviderClass providerClass{name, &TacSyntaxProviderClass::Construct<Provider>,
                                                      dialect.Rank()};
    return providerClass;
}

} // namespace

void RegisterSyntaxProviders() {
    static std::once_flag registered;
    std::call_once(registered, [] {
        TacSyntaxProvidersList& list = GetSyntaxProvidersList();
        list.Register(ProviderClass<TacSQL92SyntaxProvider>("TacSQL92SyntaxProvider", kSQL92Dialect));
        list.Register(ProviderClass<TacSQL2003SyntaxProvider>("TacSQL2003SyntaxProvider", kSQL2003Dialect));
    });
}

} // namespace velmar
