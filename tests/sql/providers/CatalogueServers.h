#pragma once

#include "dialects/sql92/SQL92SyntaxProvider.h"
#include "drivers/ADOConnection.h"
#include "drivers/ZConnection.h"
#include "sql/SQLContext.h"
#include "sql/metadata/MetadataContainer.h"
#include "sql/providers/ADOMetadataProvider.h"
#include "sql/providers/ZEOSMetadataProvider.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace velmar::test {

// Where a server kind takes its objects and relations from: the connection's own listing (the metadata
// provider), SQLite's master tables or the INFORMATION_SCHEMA views.
enum class CatalogueRoute { Provider, SQLite, InformationSchema };

// The SQL-92 dialect routed to the catalogue routines of one server kind, falling back to the provider as the
// dialects do when a routine does not answer.
class CatalogueSyntax : public TacSQL92SyntaxProvider {
public:
    CatalogueRoute Route = CatalogueRoute::Provider;
    bool Databases = true;
    bool Schemas = true;

    bool SupportsDatabases() const override { return Databases; }
    bool SupportsSchemas() const override { return Schemas; }
    TastNodeHandle GetDefaultDatabase(TacBaseSQLContext& context) override;
    void LoadObjects(TacBaseSQLContext& context, TacMetadataContainer& container, const TacMetadataFilter* filter,
                     const TSQLQualifiedName* database) override;
    void LoadRelations(TacBaseSQLContext& context, TacMetadataContainer& container, const TacMetadataFilter* filter,
                       const TSQLQualifiedName* database) override;
};

// A test server kind: how to reach it and what it can tell.
struct CatalogueServer {
    std::string Name;
    CatalogueRoute Route = CatalogueRoute::Provider;
    bool Schemas = true;
    // The second schema holding a table of the same name, where the server has schemas.
    std::string OtherSchema;
    // Whether the source reports foreign keys, and primary keys and nullability of columns.
    bool Relations = false;
    bool Keys = false;
};

// One connection of the server kind with the test schema created, its provider and a context over them.
class CatalogueConnection {
public:
    // Empty with the reason set when the server is not available.
    static std::unique_ptr<CatalogueConnection> Open(const CatalogueServer& server, std::string& whyNot);
    ~CatalogueConnection();

    TacBaseMetadataProvider& Provider() const { return *provider_; }
    TacBaseSQLContext& Context() { return context_; }
    CatalogueSyntax& Syntax() { return syntax_; }
    // Runs a statement on the connection.
    void Exec(const std::string& sql);
    // The statements the provider was asked to open since the last call.
    int TakeQueryCount();

private:
    CatalogueConnection() = default;

    CatalogueSyntax syntax_;
    TacBaseSQLContext context_;
    std::unique_ptr<TZConnection> zeos_;
    std::unique_ptr<TADOConnection> ado_;
    std::unique_ptr<TacBaseMetadataProvider> provider_;
    int* queries_ = nullptr;
    std::filesystem::path folder_;
    std::function<void()> dropSchema_;
};

std::vector<CatalogueServer> CatalogueServers();

} // namespace velmar::test
