/*
 * Holds the steps that catalogue loaders share: running a prepared fetcher, reading a single text,
 * and building names and SQL strings. The Load functions return 1 after loading and 0 when the
 * query could not be run, so 0 does not mean an empty catalogue. The schema and database name
 * loaders build their own fetcher and test CanRunCatalogSQL first, as does ReadCatalogText with a
 * context. LoadCatalogObjects and LoadCatalogRelations take a fetcher whose SQL and column names
 * the caller has set, and leave that test to the caller.
 */
#include "sql/catalog/CatalogLoading.h"

#include "data/TDataSet.h"
#include "sql/SQLContext.h"
#include "sql/catalog/CatalogRoutines.h"
#include "sql/metadata/MetadataFetcherColumns.h"
#include "sql/metadata/MetadataNamesFetchers.h"
#include "sql/metadata/MetadataObjectsFetcher.h"
#include "sql/metadata/MetadataProvider.h"
#include "sql/metadata/MetadataRelationsFetcher.h"
#include "sql/tree/QualifiedName.h"

namespace velmar {

int LoadCatalogObjects(TacMetadataObjectFetcherFromQuery& fetcher, TacMetadataContainer& container,
                       const TacMetadataFilter* filter, const TSQLQualifiedName* database) {
    // Handed over before the query opens; LoadCatalogRelations has no such step and passes its
    // filter to the load alone.
    fetcher.Filter = filter;
    if (!TryOpenQuery(fetcher)) return 0;
    fetcher.LoadObjects(container, filter, database);
    return 1;
}

int LoadCatalogRelations(TacMetadataRelationsFetcherFromQuery& fetcher, TacMetadataContainer& container,
                         const TacMetadataFilter* filter, const TSQLQualifiedName* database) {
    if (!TryOpenQuery(fetcher)) return 0;
    fetcher.LoadRelations(container, filter, database);
    return 1;
}

int LoadCatalogSchemaNames(TacBaseSQLContext& context, TSQLIdentifiersCollection& schemas, const std::u16string& sql,
                           const std::string& column) {
    if (!CanRunCatalogSQL(context)) return 0;
    TacMetadataSchemasFetcherFromQuery fetcher(context);
    fetcher.SQL = sql;
    fetcher.NameFieldName = column;
    if (!TryOpenQuery(fetcher)) return 0;
    fetcher.LoadSchemas(schemas);
    return 1;
}

int LoadCatalogDatabaseNames(TacBaseSQLContext& context, TSQLQualifiedNamesList& names, const std::u16string& sql,
                             const std::string& column) {
    if (!CanRunCatalogSQL(context)) return 0;
    TacMetadataDatabasesFetcherFromQuery fetcher(context);
    fetcher.SQL = sql;
    fetcher.NameFieldName = column;
    if (!TryOpenQuery(fetcher)) return 0;
    fetcher.LoadDatabases(names);
    return 1;
}

// Reads no rows: it tells the fetcher which result columns to use, so the query must select under
// these aliases. Without databases the two database column names keep their present values.
void ReadKeyPairColumns(TacMetadataRelationsFetcherFromQuery& fetcher, bool withDatabases) {
    if (withDatabases) {
        fetcher.PKDatabaseFieldName = "PK_TABLE_DATABASE";
        fetcher.FKDatabaseFieldName = "FK_TABLE_DATABASE";
    }
    fetcher.PKSchemaFieldName = "PK_SCHEMA_NAME";
    fetcher.PKNameFieldName = "PK_TABLE_NAME";
    fetcher.PKColumnFieldName = "PK_FIELD_NAME";
    fetcher.FKSchemaFieldName = "FK_SCHEMA_NAME";
    fetcher.FKNameFieldName = "FK_TABLE_NAME";
    fetcher.FKColumnFieldName = "FK_FIELD_NAME";
    fetcher.OrdinalFieldName = "ORDINAL";
}

std::optional<std::u16string> ReadCatalogText(TacBaseMetadataProvider& provider, const std::u16string& sql) {
    try {
        const std::unique_ptr<TDataSet> dataSet = provider.OpenSQL(sql);
        // Tested before Fields()[0] is touched. No row, no column, a null and a failing query all
        // give nullopt, so a caller cannot tell them apart.
        if (dataSet->IsEmpty() || dataSet->FieldCount() == 0) return std::nullopt;
        const TField* column = dataSet->Fields()[0];
        if (column->IsNull()) return std::nullopt;
        // The field belongs to the data set, so its text is taken out before the data set is
        // destroyed on return.
        return ColumnText(column);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<std::u16string> ReadCatalogText(TacBaseSQLContext& context, const std::u16string& sql) {
    if (!CanRunCatalogSQL(context)) return std::nullopt;
    // The dereference relies on CanRunCatalogSQL being false for a context without a provider.
    return ReadCatalogText(*context.MetadataProvider(), sql);
}

// Goes by column order and declared type, not by content, so the field found may hold a null. It
// belongs to the data set and must not outlive it; null means no text column.
TField* FindFirstTextField(const TDataSet& dataSet) {
    for (int i = 0; i < dataSet.FieldCount(); ++i) {
        TField* field = dataSet.Fields()[i];
        switch (field->DataType()) {
        case ftString:
        case ftMemo:
        case ftFmtMemo:
        case ftFixedChar:
        case ftWideString:
        case ftFixedWideChar:
        case ftWideMemo: return field;
        default: break;
        }
    }
    return nullptr;
}

TastPtr<TSQLQualifiedName> NewOnePartName(TacBaseSQLContext& context, const std::u16string& text, bool caseSensitive) {
    TastPtr<TSQLQualifiedName> name = NewNode<TSQLQualifiedName>(context);
    // The text goes in as a single part and is not split at dots here.
    name->AddName(text, caseSensitive);
    return name;
}

// A null pointer and an empty name both mean that no database was given.
bool NamesDatabase(const TSQLQualifiedName* database) { return database != nullptr && !database->IsEmpty(); }

// The printers write the name's nodes, which is why the routines' const names are written through a
// non-const view.
std::u16string NameStr(const TSQLQualifiedName& name) { return const_cast<TSQLQualifiedName&>(name).GetNameStr(); }

std::u16string RealNameStr(const TSQLQualifiedName& name) {
    return const_cast<TSQLQualifiedName&>(name).GetRealNameStr();
}

std::u16string NameStrNotQuoted(const TSQLQualifiedName& name) {
    return const_cast<TSQLQualifiedName&>(name).GetNameStrNotQuoted();
}

// Replaces markers such as %0:s by the argument of that number. "select %0:s from %1:s where N
// like 'x%'" with A and B gives "select A from B where N like 'x%'". Arguments go in as they are,
// so the caller quotes them, and a "%" inside an argument is not scanned again.
std::u16string FormatSQL(std::u16string_view format, std::initializer_list<std::u16string> args) {
    std::u16string text;
    std::size_t pos = 0;
    while (pos < format.size()) {
        const std::size_t mark = format.find(u'%', pos);
        if (mark == std::u16string_view::npos) break;
        const std::size_t colon = format.find(u":s", mark);
        text.append(format.substr(pos, mark - pos));
        // The distance of 2 allows exactly one digit, so "%10:s" stays as text, and so does a
        // number without an argument, such as %2:s with two arguments. It also guarantees that
        // format[mark + 1] exists.
        if (colon == mark + 2 && format[mark + 1] >= u'0' && format[mark + 1] < u'0' + args.size()) {
            text += *(args.begin() + (format[mark + 1] - u'0'));
            pos = colon + 2;
        } else {
            text += u'%';
            // Steps over the "%" alone, so a marker right behind it still counts: "%%0:s" with A
            // gives "%A".
            pos = mark + 1;
        }
    }
    text.append(format.substr(pos));
    return text;
}

// For servers that read a backslash in a literal as an escape: it's a\b becomes 'it''s a\\b'.
// Where a backslash is an ordinary character, the stored text would gain one.
std::u16string QuoteBackslashSQLString(const std::u16string& text) {
    std::u16string quoted = u"'";
    for (const char16_t c : text) {
        if (c == u'\'' || c == u'\\') quoted += c;
        quoted += c;
    }
    return quoted + u"'";
}

} // namespace velmar
