#pragma once

#include "app/session/CatalogueColumnsMetadataProvider.h"
#include "app/session/ConnectionTypes.h"
#include "app/session/TableList.h"
#include "data/DataSource.h"
#include "drivers/ADOConnection.h"
#include "drivers/ZConnection.h"
#include "drivers/ZQuery.h"
#include "querybuilder/QueryBuilder.h"
#include "querybuilder/SQLBuilderPlainText.h"
#include "sql/providers/ADOMetadataProvider.h"
#include "sql/providers/ZEOSMetadataProvider.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velmar {

class TParams;
class TacParametersList;

// What the connection page holds when the user connects. Which of the texts count depends on the kind of
// the chosen type.
struct TConnectionSettings {
    std::string Type;
    // ODBC.
    std::string ConnectionString;
    // An Access file.
    std::string File;
    std::string FileUser;
    std::string FilePassword;
    // A server or database file.
    std::string Host;
    std::string Database;
    std::string Port;
    std::string Schema;
    std::string User;
    std::string Password;
};

// One user's work with one database, without a window: the connection, the query builder with the dialect
// and metadata of that connection, the table list and the result of the last run.
class TDatabaseSession {
public:
    // Asked for the values of a query's parameters before it runs: the builder's description of them when
    // the builder holds the text (else nullptr), and the values found in the text, to fill. False cancels
    // the run.
    using ParameterPrompt = std::function<bool(TacParametersList* builderParameters, TParams& values)>;

    TDatabaseSession();
    ~TDatabaseSession();
    TDatabaseSession(const TDatabaseSession&) = delete;
    TDatabaseSession& operator=(const TDatabaseSession&) = delete;

    // Connects with the type and texts of the settings and installs the type's dialect and metadata, then
    // lists nothing until the table list is built. Whether or not it succeeds, nothing of an earlier
    // connection is left: table list, result, query and metadata are emptied first. Raises the driver's
    // error when the database cannot be opened, and an error for a type no row has.
    void Connect(const TConnectionSettings& settings);
    void Disconnect();
    bool Connected() const { return connection_.Connected(); }
    // The type of the connection; nullptr before a connect and after a disconnect or a failed connect.
    const TConnectionType* Type() const { return type_; }
    // "Connected to <type>: <database> on <host>" style text for the window, or "Not connected".
    std::string Description() const;

    TacQueryBuilder& QueryBuilder() { return queryBuilder_; }
    TacSQLBuilderPlainText& SQLBuilder() { return sqlBuilder_; }
    // The SQL handed to the builder: the builder's message when it cannot read the text (it then keeps its
    // earlier query), nothing when it can.
    std::optional<std::string> ReadIntoBuilder(const std::u16string& sql);

    // Runs the text as typed and makes its rows the result; false when the prompt cancelled it or the
    // builder works offline (the earlier result stays). A result opened forward only keeps none of its rows. Raises the server's error.
    bool Run(const std::u16string& sql, bool forwardOnly, const ParameterPrompt& prompt);
    // Makes a whole table, read forward only, the result.
    void OpenTable(const TTableListRow& table);
    TDataSource& Result() { return result_; }
    TDataSet* ResultDataSet() const { return result_.DataSet(); }
    void ClearResult() { result_.SetDataSet(nullptr); }

    TTableList& Tables() { return tables_; }
    // Builds the table list from the builder's metadata.
    void BuildTableList();

    const TZConnection& Connection() const { return connection_; }
    TZConnection& Connection() { return connection_; }
    // The connection that reads the metadata of an ODBC data source.
    const TADOConnection& ADOConnection() const { return adoConnection_; }

private:
    void Forget();
    void ConnectWith(const TConnectionType& type, const TConnectionSettings& settings);
    void InstallDialect(const TConnectionType& type);
    bool IsOdbc() const { return type_ != nullptr && type_->Kind == TConnectionKind::Odbc; }

    TZConnection connection_;
    TADOConnection adoConnection_;
    TZReadOnlyQuery tableQuery_{&connection_};
    TCatalogueColumnsMetadataProvider driverMetadata_;
    TacADOMetadataProvider adoMetadata_;
    // The dialect before the first connect, and the one of the connection's type after it.
    std::unique_ptr<TacBaseSyntaxProvider> startSyntax_;
    std::unique_ptr<TacBaseSyntaxProvider> syntax_;
    TacQueryBuilder queryBuilder_;
    TacSQLBuilderPlainText sqlBuilder_;
    const TConnectionType* type_ = nullptr;
    // The driver properties param.txt gave last; a connect without the file keeps them.
    std::vector<std::string> fileProperties_;

    TTableList tables_;
    std::unique_ptr<TDataSet> resultDataSet_;
    TDataSource result_;
};

} // namespace velmar
