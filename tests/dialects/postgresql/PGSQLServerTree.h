#pragma once

#include <regex>
#include <string>

#ifdef VELMAR_HAVE_PG_QUERY
extern "C" {
#include <pg_query.h>
}
#endif

namespace velmar::test {

#ifdef VELMAR_HAVE_PG_QUERY
// PostgreSQL's own parser's (libpg_query) tree of the statement without token positions, or its error: two texts
// mean the same to the server where their trees are equal.
inline std::string ServerTree(const std::string& sql) {
    PgQueryParseResult result = pg_query_parse(sql.c_str());
    const std::string tree = result.error != nullptr
                                 ? std::string("error: ") + result.error->message
                                 : std::regex_replace(result.parse_tree, std::regex(R"("location":-?\d+,?)"), "");
    pg_query_free_parse_result(result);
    return tree;
}
#endif

} // namespace velmar::test
