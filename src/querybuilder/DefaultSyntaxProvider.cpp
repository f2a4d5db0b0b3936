/*
 * Makes the universal dialect the starting one; the caller owns the new provider.
 */
#include "querybuilder/DefaultSyntaxProvider.h"

#include "dialects/universal/UniversalSyntaxProvider.h"

namespace velmar {

std::unique_ptr<TacBaseSyntaxProvider> CreateDefaultSyntaxProvider() {
    return std::make_unique<TacUniversalSyntaxProvider>();
}

} // namespace velmar
