#pragma once

#include <string>
#include <vector>

namespace velmar {

class TDataSet;

// The objects of an Access database as the database's catalogue object lists them: its Tables collection,
// each with its type text, then its Procedures collection. No such object exists here; the collections are
// made from the rows of the system tables MSysObjects and MSysQueries, which the MDB Tools driver reads
// through its SQL.
struct TAccessCatalogue {
    struct TTable {
        std::u16string Name;
        // "TABLE", "SYSTEM TABLE", "ACCESS TABLE", "LINK" (a table of another Access file), "PASS-THROUGH" (a
        // table of an ODBC source) or "VIEW" (a saved query that returns rows and takes no parameters).
        std::string Type;
    };
    std::vector<TTable> Tables;
    // Saved queries that take parameters or change data.
    std::vector<std::u16string> Procedures;
    // False when the query definitions could not be read: the procedures are then unknown, and every saved
    // query that returns rows is listed as a view.
    bool ProceduresAvailable = false;

    // From the rows of ObjectsSQL and, when it could be read, of QueriesSQL; the objects keep the order of
    // their rows. Forms, reports, modules, containers and relationships are no objects of the collections.
    static TAccessCatalogue FromRows(TDataSet& objects, TDataSet* queries);

    static constexpr char16_t ObjectsSQL[] = u"select Id, Name, Type, Flags from MSysObjects";
    static constexpr char16_t QueriesSQL[] = u"select ObjectId, Attribute from MSysQueries";
};

} // namespace velmar
