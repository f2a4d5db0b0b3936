#include "querybuilder/DefaultSyntaxProvider.h"

#include "dialects/sql92/SQL92SyntaxProvider.h"

namespace velmar {

std::unique_ptr<TacBaseSyntaxProvider> CreateDefaultSyntaxProvider() {
    return std::make_unique<TacSQL92SyntaxProvider>();
}

} // namespace velmar
