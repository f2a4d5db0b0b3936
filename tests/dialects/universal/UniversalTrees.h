#pragma once

#include "dialects/DialectTrees.h"
#include "dialects/universal/UniversalSyntaxProvider.h"

#include <regex>
#include <string>

namespace velmar::test {

// The universal dialect set to the server its texts are run on, SQLite: its quotes and case rule, chosen
// without a connection to ask.
struct UniversalTrees : DialectTrees<TacUniversalSyntaxProvider> {
    UniversalTrees() {
        Provider.SetPreferredServer(TacUniversalSyntaxServerType::ustSQLite);
        Provider.UpdateActiveDescriptor(Context);
    }

    // The dialect writes OUTER and an expression alias's AS whether or not the text had them, so a text read
    // back has them.
    static std::string ComparableShape(const std::string& shape) {
        static const std::regex written("(JoinKind(Left|Right|Full)|AliasExpressionAlias)\\[(OUTER|AS)\\]");
        return std::regex_replace(shape, written, "$1");
    }
};

} // namespace velmar::test
