#pragma once

#include "dialects/DialectTrees.h"

#include "dialects/firebird/FirebirdSyntaxProvider.h"

namespace velmar::test {

// A context reading Firebird's SQL through the dialect's tree builders, for Firebird 2.5 unless set otherwise.
struct FirebirdTrees : DialectTrees<TacFirebirdSyntaxProvider> {
    FirebirdTrees() { Provider.SetServerVersion(TacFirebirdSyntaxProvider::TacFirebirdServerVersion::svFirebird2_5); }
};

} // namespace velmar::test
