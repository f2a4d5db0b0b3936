#pragma once

#include "DriverTestSupport.h"
#include "SampleDatabase.h"

#include "drivers/ZDriver.h"

#include <optional>
#include <string>
#include <vector>

namespace velmar::test {

// What every driver promises, told for one driver: where its database is, and the SQL and answers of each
// promise in its own dialect. The contract suite runs the same checks over each.
class DriverContract {
public:
    virtual ~DriverContract() = default;

    virtual std::string Name() const = 0;
    // The settings of a database the test may change: for a file database a copy in the sample's folder,
    // for a server one its test database. Nothing, with the reason in whyNot, when there is none here.
    virtual std::optional<ZConnectionSettings> Settings(const SampleDatabase& sample, std::string& whyNot) const = 0;
    // Statements each connection runs first.
    virtual std::vector<std::string> SessionSetup() const { return {}; }

    // Statements run before the listing, and the listings with what they must hold.
    struct Listing {
        std::string Catalog;
        std::string Schema;
        std::string Pattern;
        std::vector<std::string> Types;
        // "catalog.schema.name:TYPE", empty parts left out.
        std::vector<std::string> Labels;
        enum class Match { Exactly, Contains, Lacks } Kind = Match::Exactly;
    };
    virtual std::vector<std::string> ListingSetup() const = 0;
    virtual std::vector<std::string> ListingTeardown() const { return {}; }
    virtual std::vector<Listing> Listings(const ZConnectionSettings& settings) const = 0;

    // A statement described before it runs. A column without a name, or with a size, precision or type of -1,
    // is not checked there.
    struct ExpectedColumn {
        std::string Name;
        int DataType = -1;
        int Size = -1;
        int Precision = -1;
        int Required = -1;
        int ReadOnly = -1;
    };
    struct Describing {
        std::vector<std::string> Setup;
        std::vector<std::string> Teardown;
        std::string SQL;
        std::vector<ExpectedColumn> Columns;
        // SQL whose one value stays NULL until the statement has run; empty when there is none.
        std::string NotRunProbe;
        // Then run, the statement fails with this text, or gives this many rows.
        std::string RunError;
        int Rows = -1;
    };
    virtual Describing Described() const = 0;

    // Ways to fail and the texts they give; a failure while connecting also holds ConnectText().
    virtual std::vector<FailureCase> Failures(int silentPort) const = 0;
    virtual std::string ConnectText() const = 0;

    // A query of the numbers 1 to count, in order, as its first column, each row carrying fillerBytes more.
    virtual std::string Numbers(int count, int fillerBytes) const = 0;
    // A result far larger than the memory the reader may take for it.
    struct LargeResult {
        int Count;
        int FillerBytes;
    };
    virtual LargeResult Large() const = 0;

    // A value stored through a column of the declared type, from a literal when there is one and from a
    // parameter, and read back with the field type (and size and precision, unless -1).
    struct TypeCase {
        std::string Declared;
        std::string Literal;
        ZParamValue In;
        TFieldType FieldType;
        int Size;
        int Precision;
        Value Out;
    };
    virtual std::vector<TypeCase> Types() const = 0;
    // The name the server gives an unquoted column "v".
    virtual std::string ValueColumn() const { return "v"; }
    // The statement that drops a table when it exists.
    virtual std::string DropTable(const std::string& table) const { return "drop table if exists " + table; }
};

// Single-precision values in a column of the declared type, each read back as the double of the digits it was
// written with (0.1, not the 0.10000000149011612 of the single widened), rounded to a single's precision where
// it has more. Size and precision are those of the column's description.
std::vector<DriverContract::TypeCase> SingleTypeCases(const std::string& declared, int size, int precision);

// A name of this process's own for a table on a server the tests share.
std::string OwnName(const std::string& name);

std::vector<const DriverContract*> DriverContracts();

} // namespace velmar::test
