/*
 * Sorts the rows of two Access system tables into a list of typed tables and views and a list of
 * procedures. The query rows are read first, because whether a saved query is a view or a
 * procedure depends on the set of query ids that declare parameters. One pass over the object rows
 * then places each object by its type and flags.
 */
#include "sql/providers/AccessCatalogue.h"

#include "data/TDataSet.h"
#include "sql/metadata/MetadataFetcherColumns.h"

#include <cstdint>
#include <set>

namespace velmar {

namespace {

// MSysObjects.Type
constexpr int kLocalTable = 1;
constexpr int kODBCLinkedTable = 4;
constexpr int kQuery = 5;
constexpr int kLinkedTable = 6;

// MSysObjects.Flags of a table: kept by the engine, or made by Access for its own use.
constexpr std::uint32_t kEngineSystemObject = 0x80000000;
constexpr std::uint32_t kAccessSystemObject = 0x00000002;
// MSysObjects.Flags of a query, its kind in the high bits of the low byte.
constexpr std::uint32_t kQueryKindMask = 0xF0;
constexpr std::uint32_t kSelectQuery = 0x00;
constexpr std::uint32_t kCrosstabQuery = 0x10;
constexpr std::uint32_t kUnionQuery = 0x80;

// MSysQueries.Attribute of a row that declares a parameter.
constexpr int kParameterAttribute = 2;

// A query that declares several parameters has several matching rows; the set keeps its id once.
std::set<int> QueriesWithParameters(TDataSet& queries) {
    const TField* objectId = RequireColumn(queries, "ObjectId");
    const TField* attribute = RequireColumn(queries, "Attribute");
    std::set<int> found;
    for (queries.First(); !queries.Eof(); queries.Next())
        if (ColumnInteger(attribute) == kParameterAttribute) found.insert(ColumnInteger(objectId));
    return found;
}

// The low four bits are masked away before the comparison: 0x13 gives 0x10, a crosstab, while 0x30
// matches none of the three kinds.
bool ReturnsRows(std::uint32_t flags) {
    const std::uint32_t kind = flags & kQueryKindMask;
    return kind == kSelectQuery || kind == kCrosstabQuery || kind == kUnionQuery;
}

} // namespace

TAccessCatalogue TAccessCatalogue::FromRows(TDataSet& objects, TDataSet* queries) {
    TAccessCatalogue catalogue;
    std::set<int> withParameters;
    if (queries != nullptr) {
        withParameters = QueriesWithParameters(*queries);
        catalogue.ProceduresAvailable = true;
    }
    const TField* id = RequireColumn(objects, "Id");
    const TField* name = RequireColumn(objects, "Name");
    const TField* type = RequireColumn(objects, "Type");
    const TField* flagsColumn = RequireColumn(objects, "Flags");
    for (objects.First(); !objects.Eof(); objects.Next()) {
        const std::u16string text = ColumnText(name);
        if (text.empty()) continue;
        // The engine's flag is the top bit, so a signed reading of it is negative; as unsigned,
        // -2147483648 becomes 0x80000000 and the mask tests work.
        const auto flags = static_cast<std::uint32_t>(ColumnInteger(flagsColumn));
        switch (ColumnInteger(type)) {
        case kLocalTable:
            // The engine's bit is tested first, so a table with both flags is a "SYSTEM TABLE".
            catalogue.Tables.push_back({text, (flags & kEngineSystemObject) != 0   ? "SYSTEM TABLE"
                                              : (flags & kAccessSystemObject) != 0 ? "ACCESS TABLE"
                                                                                   : "TABLE"});
            break;
        case kLinkedTable: catalogue.Tables.push_back({text, "LINK"}); break;
        case kODBCLinkedTable: catalogue.Tables.push_back({text, "PASS-THROUGH"}); break;
        case kQuery:
            // Without query rows the id set is empty, and a query that returns no rows is then
            // left out of both lists.
            if (ReturnsRows(flags) && !withParameters.contains(ColumnInteger(id)))
                catalogue.Tables.push_back({text, "VIEW"});
            else if (catalogue.ProceduresAvailable)
                catalogue.Procedures.push_back(text);
            break;
        default: break;
        }
    }
    return catalogue;
}

} // namespace velmar
