#pragma once

#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace velmar {

class TacBaseSyntaxProvider;

// How a connection type reaches its database.
enum class TConnectionKind {
    // A database server or file through the driver pack, by host, database, port and login.
    Server,
    // An Access file through the ADO layer, by file name, user and password.
    AccessFile,
    // Any ODBC data source by its connection string; its metadata comes through the ADO layer.
    Odbc,
};

// Which metadata provider lists the objects of a connection.
enum class TMetadataSource { DriverPack, ADO };

// The file dialog that picks a database file for a server type.
struct TDatabaseFileBrowse {
    // False where the database is named, not picked as a file: the browse button is hidden.
    bool Offered = false;
    // The dialog's filter and default extension; null keeps the filter the dialog showed last.
    const char* Filter = nullptr;
    const char* DefaultExt = nullptr;
};

// One connection type of the connection page: everything connecting needs to know of it. A new dialect is
// one more row.
struct TConnectionType {
    // As the connection list shows it.
    std::string_view Caption = {};
    TConnectionKind Kind = TConnectionKind::Server;
    // The driver's protocol.
    std::string_view Protocol = {};
    // Driver properties this type always sets, after those of param.txt.
    std::vector<std::string_view> DriverProperties = {};
    // The dialect the builder reads and writes with, and its name in the dialect list.
    std::unique_ptr<TacBaseSyntaxProvider> (*MakeSyntax)() = nullptr;
    std::string_view DialectName = {};
    TMetadataSource Metadata = TMetadataSource::DriverPack;
    // The schema edit names the connection's catalogue; SchemaShown says whether the page shows that edit.
    bool UsesCatalogue = false;
    bool SchemaShown = false;
    // The metadata is read from the catalogue's schemas only; else every schema but the filter's is read.
    bool MetadataOfCatalogueOnly = false;
    TDatabaseFileBrowse Browse = {};
};

// Every connection type, in the order the connection list shows them.
std::span<const TConnectionType> ConnectionTypes();

// The type of that caption; nullptr for a caption no type has.
const TConnectionType* FindConnectionType(std::string_view caption);

// The universal dialect with the built-in function names every database knows.
std::unique_ptr<TacBaseSyntaxProvider> MakeUniversalSyntax();

} // namespace velmar
