#pragma once

#include "dialects/sql2003/SQL2003SyntaxProvider.h"
#include "dialects/sql92/SQL92Trees.h"

namespace velmar::test {

// A context reading SQL:2003 through the dialect's tree builders, on the entries of the SQL-92 reader.
struct SQL2003Trees : SQL92Trees {
    TacSQL2003SyntaxProvider Dialect;

    SQL2003Trees() { Context.SetSyntaxProvider(&Dialect); }
};

} // namespace velmar::test
