#pragma once

#include "sql/NodeHandle.h"
#include "sql/SyntaxProvider.h"

#include <cstdint>
#include <string>

namespace velmar {

class TacBaseMetadataProvider;
class TacBaseSQLContext;
class TacMetadataContainer;
class TacMetadataFilter;
class TSQLIdentifiersCollection;
class TSQLQualifiedName;
class TSQLQualifiedNamesList;

// The server kinds the universal dialect adapts to, in the order their values are stored.
enum class TacUniversalSyntaxServerType : std::uint8_t {
    ustMSSQL,
    ustMSAccess,
    ustMySQL,
    ustOracle,
    ustPostgreSQL,
    ustFirebird,
    ustInterbase,
    ustDB2,
    ustSybase,
    ustInformix,
    ustSQLite,
    ustUnknown
};

// The catalogue routines of one server kind; a kind without a routine for a step has none there.
struct TacServerCatalog {
    using TLoader = int (*)(TacBaseSQLContext&, TacMetadataContainer&, const TacMetadataFilter*,
                            const TSQLQualifiedName*);
    int (*DetectServer)(TacBaseMetadataProvider&) = nullptr;
    TastPtr<TSQLQualifiedName> (*GetDefaultDatabase)(TacBaseSQLContext&) = nullptr;
    int (*GetDefaultSchemas)(TacBaseSQLContext&, TSQLIdentifiersCollection&) = nullptr;
    int (*LoadDatabaseNames)(TacBaseSQLContext&, TSQLQualifiedNamesList&) = nullptr;
    TLoader LoadObjects = nullptr;
    TLoader LoadRelations = nullptr;
};

// What the universal dialect needs to know of one server kind: how it quotes and compares names, how it
// writes joins, and which catalogue routines detect it and read its catalogue. Descriptors hold no state.
class TacServerDescriptor {
public:
    TacServerDescriptor() = default;
    virtual ~TacServerDescriptor() = default;
    TacServerDescriptor(const TacServerDescriptor&) = delete;
    TacServerDescriptor& operator=(const TacServerDescriptor&) = delete;

    virtual TacIdentCaseSensitivity GetIdentCaseSens() const { return TacIdentCaseSensitivity::icsNonSensitive; }
    virtual bool FoldsOnlyAsciiLetters() const { return false; }
    virtual bool RequiresNestedJoins() const { return false; }
    virtual bool SupportsCrossJoin() const { return true; }
    virtual bool AllowsConditionAsValue() const { return false; }
    virtual bool SupportsDatabases() const { return true; }
    virtual bool SupportsSchemas() const { return true; }
    virtual bool AllowsQualifiedObjectAllColumns() const { return true; }
    virtual std::u16string GetOpeningQuote() const { return u"\""; }
    virtual std::u16string GetClosingQuote() const { return u"\""; }
    virtual TacUniversalSyntaxServerType ServerType() const = 0;

    // Each answer is that of the kind's catalogue routine. Detection: 2 when the connected server is of this
    // kind, 1 when it may be, 0 when it is not or the probe failed, 3 when the metadata provider cannot run SQL
    // (or the kind has no probe). The other steps answer false or none, without running SQL, where the kind
    // has no routine or the routine did not answer; the provider then falls back to the metadata provider.
    virtual int IsSupportConnectedServer(TacBaseMetadataProvider& provider) const;
    virtual TastNodeHandle GetDefaultDatabaseName(TacBaseSQLContext& context) const;
    virtual bool GetDefaultSchemaNames(TacBaseSQLContext& context, TSQLIdentifiersCollection& schemas) const;
    virtual bool GetDatabasesList(TacBaseSQLContext& context, TSQLQualifiedNamesList& names) const;
    virtual bool LoadMetadataObjects(TacBaseSQLContext& context, TacMetadataContainer& container,
                                     const TacMetadataFilter* filter, const TSQLQualifiedName* database) const;
    virtual bool LoadMetadataRelations(TacBaseSQLContext& context, TacMetadataContainer& container,
                                       const TacMetadataFilter* filter, const TSQLQualifiedName* database) const;

protected:
    virtual const TacServerCatalog& Catalog() const = 0;
};

class TacMSSQLDescriptor : public TacServerDescriptor {
public:
    std::u16string GetOpeningQuote() const override { return u"["; }
    std::u16string GetClosingQuote() const override { return u"]"; }
    TacUniversalSyntaxServerType ServerType() const override { return TacUniversalSyntaxServerType::ustMSSQL; }

protected:
    const TacServerCatalog& Catalog() const override;
};

// Detection only; the catalogue comes through the metadata provider.
class TacMSAccessDescriptor : public TacServerDescriptor {
public:
    bool RequiresNestedJoins() const override { return true; }
    bool SupportsCrossJoin() const override { return false; }
    bool AllowsConditionAsValue() const override { return true; }
    bool SupportsDatabases() const override { return false; }
    bool SupportsSchemas() const override { return false; }
    std::u16string GetOpeningQuote() const override { return u"["; }
    std::u16string GetClosingQuote() const override { return u"]"; }
    TacUniversalSyntaxServerType ServerType() const override { return TacUniversalSyntaxServerType::ustMSAccess; }

protected:
    const TacServerCatalog& Catalog() const override;
};

class TacMySQLDescriptor : public TacServerDescriptor {
public:
    TacIdentCaseSensitivity GetIdentCaseSens() const override { return TacIdentCaseSensitivity::icsSensitiveUpperCase; }
    bool AllowsConditionAsValue() const override { return true; }
    bool SupportsSchemas() const override { return false; }
    std::u16string GetOpeningQuote() const override { return u"`"; }
    std::u16string GetClosingQuote() const override { return u"`"; }
    TacUniversalSyntaxServerType ServerType() const override { return TacUniversalSyntaxServerType::ustMySQL; }

protected:
    const TacServerCatalog& Catalog() const override;
};

class TacOracleDescriptor : public TacServerDescriptor {
public:
    TacIdentCaseSensitivity GetIdentCaseSens() const override { return TacIdentCaseSensitivity::icsSensitiveUpperCase; }
    bool SupportsDatabases() const override { return false; }
    TacUniversalSyntaxServerType ServerType() const override { return TacUniversalSyntaxServerType::ustOracle; }

protected:
    const TacServerCatalog& Catalog() const override;
};

class TacPostgreSQLDescriptor : public TacServerDescriptor {
public:
    TacIdentCaseSensitivity GetIdentCaseSens() const override { return TacIdentCaseSensitivity::icsSensitiveLowerCase; }
    bool FoldsOnlyAsciiLetters() const override { return true; }
    bool AllowsConditionAsValue() const override { return true; }
    TacUniversalSyntaxServerType ServerType() const override { return TacUniversalSyntaxServerType::ustPostgreSQL; }

protected:
    const TacServerCatalog& Catalog() const override;
};

// The InterBase and Firebird descriptors share their answers; only detection and the kind differ. A Firebird
// server is detected as InterBase, since the Firebird probe answers at most "may be".
class TacInterbaseDescriptor : public TacServerDescriptor {
public:
    TacIdentCaseSensitivity GetIdentCaseSens() const override { return TacIdentCaseSensitivity::icsSensitiveUpperCase; }
    bool SupportsCrossJoin() const override { return false; }
    bool SupportsDatabases() const override { return false; }
    bool SupportsSchemas() const override { return false; }
    TacUniversalSyntaxServerType ServerType() const override { return TacUniversalSyntaxServerType::ustInterbase; }

protected:
    const TacServerCatalog& Catalog() const override;
};

class TacFirebirdDescriptor : public TacInterbaseDescriptor {
public:
    TacUniversalSyntaxServerType ServerType() const override { return TacUniversalSyntaxServerType::ustFirebird; }

protected:
    const TacServerCatalog& Catalog() const override;
};

class TacDB2Descriptor : public TacServerDescriptor {
public:
    TacIdentCaseSensitivity GetIdentCaseSens() const override { return TacIdentCaseSensitivity::icsSensitiveUpperCase; }
    TacUniversalSyntaxServerType ServerType() const override { return TacUniversalSyntaxServerType::ustDB2; }

protected:
    const TacServerCatalog& Catalog() const override;
};

class TacSybaseDescriptor : public TacServerDescriptor {
public:
    std::u16string GetOpeningQuote() const override { return u"["; }
    std::u16string GetClosingQuote() const override { return u"]"; }
    TacUniversalSyntaxServerType ServerType() const override { return TacUniversalSyntaxServerType::ustSybase; }

protected:
    const TacServerCatalog& Catalog() const override;
};

class TacInformixDescriptor : public TacServerDescriptor {
public:
    TacIdentCaseSensitivity GetIdentCaseSens() const override { return TacIdentCaseSensitivity::icsSensitiveUpperCase; }
    TacUniversalSyntaxServerType ServerType() const override { return TacUniversalSyntaxServerType::ustInformix; }

protected:
    const TacServerCatalog& Catalog() const override;
};

// Objects from the master tables; relations through the metadata provider.
class TacSQLiteDescriptor : public TacServerDescriptor {
public:
    TacIdentCaseSensitivity GetIdentCaseSens() const override { return TacIdentCaseSensitivity::icsSensitiveUpperCase; }
    bool SupportsDatabases() const override { return false; }
    bool SupportsSchemas() const override { return false; }
    bool AllowsQualifiedObjectAllColumns() const override { return false; }
    TacUniversalSyntaxServerType ServerType() const override { return TacUniversalSyntaxServerType::ustSQLite; }

protected:
    const TacServerCatalog& Catalog() const override;
};

// A server no probe recognized: it runs no SQL, answers that it cannot tell, and leaves the catalogue to the
// metadata provider.
class TacUnknownServerDescriptor : public TacServerDescriptor {
public:
    TacUniversalSyntaxServerType ServerType() const override { return TacUniversalSyntaxServerType::ustUnknown; }

protected:
    const TacServerCatalog& Catalog() const override;
};

} // namespace velmar
