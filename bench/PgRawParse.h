#pragma once

#include <pg_query.h>

#include <string>

// The raw parse is not in the public header (its own header needs the server's headers); its result
// starts with the tree and ends with the error.
extern "C" {
struct PgQueryRawParseResult {
    void* Tree;
    char* StderrBuffer;
    PgQueryError* Error;
};
PgQueryRawParseResult pg_query_raw_parse(const char* input);
void* pg_query_enter_memory_context();
void pg_query_exit_memory_context(void* context);
void pg_query_free_error(PgQueryError* error);
}

namespace velmar::bench {

// libpg_query's raw parse of the text: the PostgreSQL grammar building its raw parse tree, no JSON or protobuf
// output, in a memory context of its own that is freed again. Whether the text parsed.
inline bool PgRawParse(const std::string& sql) {
    void* context = pg_query_enter_memory_context();
    PgQueryRawParseResult result = pg_query_raw_parse(sql.c_str());
    const bool ok = result.Error == nullptr;
    if (result.Error) pg_query_free_error(result.Error);
    pg_query_exit_memory_context(context);
    return ok;
}

} // namespace velmar::bench
