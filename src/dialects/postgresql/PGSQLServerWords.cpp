/*
 * Holds a fixed, read-only table of PostgreSQL keywords and lends it out as a span, with no state
 * beyond the table. In this dialect the syntax provider's IsOwnWord asks it after the base
 * provider has said no, so the table widens the set of words that count as the dialect's own
 * beyond those the base provider knows. The table carries no mark of a word's category: "select"
 * and "name" stand side by side, and a caller can learn only that a word is listed, not whether
 * the server would accept it bare in some position.
 */
#include "dialects/postgresql/PGSQLServerWords.h"

#include <array>

namespace velmar {

namespace {

// The server's keyword list, in lower case and sorted.
constexpr std::array<std::string_view, 460> kWords = {
    "abort", "absolute", "access", "action", "add", "admin", "after", "aggregate", "all", "also", "alter", "always",
    "analyse", "analyze", "and", "any", "array", "as", "asc", "asensitive", "assertion", "assignment", "asymmetric",
    "at", "atomic", "attach", "attribute", "authorization", "backward", "before", "begin", "between", "bigint",
    "binary", "bit", "boolean", "both", "breadth", "by", "cache", "call", "called", "cascade", "cascaded", "case",
    "cast", "catalog", "chain", "char", "character", "characteristics", "check", "checkpoint", "class", "close",
    "cluster", "coalesce", "collate", "collation", "column", "columns", "comment", "comments", "commit",
    "committed", "compression", "concurrently", "configuration", "conflict", "connection", "constraint",
    "constraints", "content", "continue", "conversion", "copy", "cost", "create", "cross", "csv", "cube", "current",
    "current_catalog", "current_date", "current_role", "current_schema", "current_time", "current_timestamp",
    "current_user", "cursor", "cycle", "data", "database", "day", "deallocate", "dec", "decimal", "declare",
    "default", "defaults", "deferrable", "deferred", "definer", "delete", "delimiter", "delimiters", "depends",
    "depth", "desc", "detach", "dictionary", "disable", "discard", "distinct", "do", "document", "domain", "double",
    "drop", "each", "else", "enable", "encoding", "encrypted", "end", "enum", "escape", "event", "except",
    "exclude", "excluding", "exclusive", "execute", "exists", "explain", "expression", "extension", "external",
    "extract", "false", "family", "fetch", "filter", "finalize", "first", "float", "following", "for", "force",
    "foreign", "forward", "freeze", "from", "full", "function", "functions", "generated", "global", "grant",
    "granted", "greatest", "group", "grouping", "groups", "handler", "having", "header", "hold", "hour", "identity",
    "if", "ilike", "immediate", "immutable", "implicit", "import", "in", "include", "including", "increment",
    "index", "indexes", "inherit", "inherits", "initially", "inline", "inner", "inout", "input", "insensitive",
    "insert", "instead", "int", "integer", "intersect", "interval", "into", "invoker", "is", "isnull", "isolation",
    "join", "key", "label", "language", "large", "last", "lateral", "leading", "leakproof", "least", "left",
    "level", "like", "limit", "listen", "load", "local", "localtime", "localtimestamp", "location", "lock",
    "locked", "logged", "mapping", "match", "matched", "materialized", "maxvalue", "merge", "method", "minute",
    "minvalue", "mode", "month", "move", "name", "names", "national", "natural", "nchar", "new", "next", "nfc",
    "nfd", "nfkc", "nfkd", "no", "none", "normalize", "normalized", "not", "nothing", "notify", "notnull", "nowait",
    "null", "nullif", "nulls", "numeric", "object", "of", "off", "offset", "oids", "old", "on", "only", "operator",
    "option", "options", "or", "order", "ordinality", "others", "out", "outer", "over", "overlaps", "overlay",
    "overriding", "owned", "owner", "parallel", "parameter", "parser", "partial", "partition", "passing",
    "password", "placing", "plans", "policy", "position", "preceding", "precision", "prepare", "prepared",
    "preserve", "primary", "prior", "privileges", "procedural", "procedure", "procedures", "program", "publication",
    "quote", "range", "read", "real", "reassign", "recheck", "recursive", "ref", "references", "referencing",
    "refresh", "reindex", "relative", "release", "rename", "repeatable", "replace", "replica", "reset", "restart",
    "restrict", "return", "returning", "returns", "revoke", "right", "role", "rollback", "rollup", "routine",
    "routines", "row", "rows", "rule", "savepoint", "schema", "schemas", "scroll", "search", "second", "security",
    "select", "sequence", "sequences", "serializable", "server", "session", "session_user", "set", "setof", "sets",
    "share", "show", "similar", "simple", "skip", "smallint", "snapshot", "some", "sql", "stable", "standalone",
    "start", "statement", "statistics", "stdin", "stdout", "storage", "stored", "strict", "strip", "subscription",
    "substring", "support", "symmetric", "sysid", "system", "table", "tables", "tablesample", "tablespace", "temp",
    "template", "temporary", "text", "then", "ties", "time", "timestamp", "to", "trailing", "transaction",
    "transform", "treat", "trigger", "trim", "true", "truncate", "trusted", "type", "types", "uescape", "unbounded",
    "uncommitted", "unencrypted", "union", "unique", "unknown", "unlisten", "unlogged", "until", "update", "user",
    "using", "vacuum", "valid", "validate", "validator", "value", "values", "varchar", "variadic", "varying",
    "verbose", "version", "view", "views", "volatile", "when", "where", "whitespace", "window", "with", "within",
    "without", "work", "wrapper", "write", "xml", "xmlattributes", "xmlconcat", "xmlelement", "xmlexists",
    "xmlforest", "xmlnamespaces", "xmlparse", "xmlpi", "xmlroot", "xmlserialize", "xmltable", "year", "yes", "zone"
};

} // namespace

// The array converts to a span that points straight at kWords, so a call copies nothing, and the
// span and its views stay valid for the whole run because the table and its literals have static
// storage. The length 460 is written out by hand and has to move with the list. One word too many
// fails to compile, but one too few compiles: with 461 declared and 460 words given, the last
// element would be an empty view, which breaks the sorted order and makes the empty string a
// listed word.
std::span<const std::string_view> PGSQLServerWords() { return kWords; }

} // namespace velmar
