#pragma once

#include "sql/SyntaxProvider.h"

#include <functional>
#include <memory>

namespace velmar::test {

// A fresh provider of one dialect, for tables of cases that run over several dialects.
using ProviderFactory = std::function<std::unique_ptr<TacBaseSyntaxProvider>()>;

template <class Provider>
ProviderFactory MakeProvider() {
    return [] { return std::make_unique<Provider>(); };
}

} // namespace velmar::test
