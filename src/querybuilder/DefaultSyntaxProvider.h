#pragma once

#include <memory>

namespace velmar {

class TacBaseSyntaxProvider;

// The provider of the dialect a query builder starts with.
std::unique_ptr<TacBaseSyntaxProvider> CreateDefaultSyntaxProvider();

} // namespace velmar
