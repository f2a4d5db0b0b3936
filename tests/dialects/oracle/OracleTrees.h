#pragma once

#include "dialects/DialectTrees.h"

#include "dialects/oracle/OracleSyntaxProvider.h"

namespace velmar::test {

// A context reading Oracle's SQL through the dialect's tree builders, for the newest server unless set otherwise.
struct OracleTrees : DialectTrees<TacOracleSyntaxProvider> {
    OracleTrees() { Provider.SetServerVersion(TacQBServerVersionOracle::svOracle11); }
};

} // namespace velmar::test
