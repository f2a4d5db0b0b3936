// Loads the objects and relations of a database through the catalogue routines of its server kind, the way
// the query builder loads its metadata, and prints the seconds it took, the number of queries it sent and the
// objects and relations it loaded. Each query text goes, one per line, to QUERIES_FILE, so that
// bench/catalog-bench can time the same queries through the server's own client.
//
//   catalog_bench sqlite FILE QUERIES_FILE
//   catalog_bench postgresql HOST PORT USER PASSWORD DATABASE QUERIES_FILE
#include "dialects/sql92/SQL92SyntaxProvider.h"
#include "drivers/ZConnection.h"
#include "rtl/Exception.h"
#include "rtl/Unicode.h"
#include "sql/SQLContext.h"
#include "sql/catalog/PostgreSQLCatalog.h"
#include "sql/catalog/SQLiteCatalog.h"
#include "sql/metadata/MetadataContainer.h"
#include "sql/metadata/MetadataObject.h"
#include "sql/metadata/MetadataRelation.h"
#include "sql/providers/ZEOSMetadataProvider.h"
#include "sql/tree/QualifiedName.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace velmar;

// The SQL-92 dialect answering through one server kind's catalogue routines.
class BenchSyntax : public TacSQL92SyntaxProvider {
public:
    bool PostgreSQL = false;

    bool SupportsSchemas() const override { return PostgreSQL; }
    TastNodeHandle GetDefaultDatabase(TacBaseSQLContext& context) override {
        return PostgreSQL ? TastNodeHandle(PostgreSQLGetDefaultDatabase(context)) : SQLiteGetDefaultDatabase(context);
    }
    void LoadObjects(TacBaseSQLContext& context, TacMetadataContainer& container, const TacMetadataFilter* filter,
                     const TSQLQualifiedName* database) override {
        const int answer = PostgreSQL ? PostgreSQLLoadObjects(context, container, filter, database)
                                      : SQLiteLoadObjects(context, container, filter, database);
        if (answer == 0) throw Exception("the catalogue routine did not load the objects");
    }
    void LoadRelations(TacBaseSQLContext& context, TacMetadataContainer& container, const TacMetadataFilter* filter,
                       const TSQLQualifiedName* database) override {
        const int answer = PostgreSQL ? PostgreSQLLoadRelations(context, container, filter, database)
                                      : SQLiteLoadRelations(context, container, filter, database);
        if (answer == 0) throw Exception("the catalogue routine did not load the relations");
    }
};

// The driver-pack provider, keeping the texts of the queries it opens.
class RecordingProvider : public TacZEOSMetadataProvider {
public:
    std::unique_ptr<TDataSet> OpenSQL(const std::u16string& sql, const TParams* params, bool forwardOnly) override {
        Queries.push_back(sql);
        return TacZEOSMetadataProvider::OpenSQL(sql, params, forwardOnly);
    }
    std::vector<std::u16string> Queries;
};

} // namespace

int main(int argc, char** argv) {
    const bool postgresql = argc == 8 && std::string(argv[1]) == "postgresql";
    if (!postgresql && !(argc == 4 && std::string(argv[1]) == "sqlite")) {
        std::fprintf(stderr,
                     "usage: %s sqlite FILE QUERIES_FILE\n"
                     "       %s postgresql HOST PORT USER PASSWORD DATABASE QUERIES_FILE\n",
                     argv[0], argv[0]);
        return 2;
    }
    TZConnection connection;
    if (postgresql) {
        connection.Protocol = "postgresql-7";
        connection.HostName = argv[2];
        connection.Port = std::atoi(argv[3]);
        connection.User = argv[4];
        connection.Password = argv[5];
        connection.Database = argv[6];
    } else {
        connection.Protocol = "sqlite";
        connection.Database = argv[2];
    }
    RecordingProvider provider;
    provider.SetConnection(&connection);
    BenchSyntax syntax;
    syntax.PostgreSQL = postgresql;
    TacBaseSQLContext context;
    context.SetSyntaxProvider(&syntax);
    context.SetMetadataProvider(&provider);
    int exitCode = 0;
    try {
        provider.Connect();
        TacMetadataContainer container(nullptr, context);
        context.SetMetadataContainer(&container);
        const auto start = std::chrono::steady_clock::now();
        container.LoadMetadata(nullptr, nullptr);
        const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
        int relations = 0;
        for (int i = 0; i < container.GetCount(); ++i) relations += container.GetObject(i).GetRelations().GetCount();
        std::printf("%.3f s, %zu queries, %d objects, %d relations\n", seconds.count(), provider.Queries.size(),
                    container.GetCount(), relations);
        context.SetMetadataContainer(nullptr);
        std::ofstream queries(argv[argc - 1]);
        for (const std::u16string& sql : provider.Queries) queries << Utf16ToUtf8(sql) << ";\n";
    } catch (const Exception& e) {
        std::fprintf(stderr, "%s\n", e.Message().c_str());
        exitCode = 1;
    }
    context.SetMetadataProvider(nullptr);
    context.SetSyntaxProvider(nullptr);
    return exitCode;
}
