/*
 * Shared helpers for the driver tests: they turn a test server's address into connection settings,
 * build dates, compare variants and run tables of query or failure cases. The case runners name
 * the current case in a trace, so a failed expectation tells which one it was. ExpectQueryRows
 * goes through TZQuery, while ExpectFailures and RowsOf work on a bare driver connection.
 * SilentServer only listens, which gives the time-out cases a peer that never answers.
 */
#include "DriverTestSupport.h"

#include "drivers/ZProtocols.h"
#include "drivers/ZQuery.h"
#include "rtl/SysUtils.h"
#include "support/RaisedBy.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

namespace velmar::test {

std::optional<ZConnectionSettings> ServerSettings(const std::string& prefix, const std::string& protocol) {
    const std::optional<TestServerAddress> address = TestServer(prefix);
    if (!address) return std::nullopt;
    ZConnectionSettings settings;
    settings.Protocol = protocol;
    settings.HostName = address->Host;
    settings.Port = address->Port;
    settings.User = address->User;
    settings.Password = address->Password;
    settings.Database = address->Database;
    return settings;
}

long PeakResidentKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux reports ru_maxrss in KiB already, so it needs no conversion.
    return usage.ru_maxrss;
}

TDateTime DateTimeOf(int year, int month, int day, int hour, int minute, int second, int ms) {
    const TDateTime date = EncodeDate(year, month, day);
    const TDateTime time = EncodeTime(hour, minute, second, ms);
    // The fraction of a TDateTime counts forward in time even when the day number is negative, so
    // it is subtracted there: 1899-12-29 06:00 is day -1 and 0.25, stored as -1.25, not -0.75.
    return date < 0 ? date - time : date + time;
}

void ExpectSameValue(const Value& actual, const Value& expected) {
    // ASSERT_EQ leaves only this function, so a wrong type skips the comparison below while the
    // caller goes on with its next value.
    ASSERT_EQ(actual.Type(), expected.Type()) << actual.AsString();
    if (expected.Type() == VarType::Bytes)
        EXPECT_EQ(actual.AsBytes(), expected.AsBytes());
    else if (expected.Type() == VarType::String)
        EXPECT_EQ(actual.AsString(), expected.AsString());
    else
        EXPECT_TRUE(actual == expected) << actual.AsString() << " <> " << expected.AsString();
}

std::vector<std::vector<Value>> RowsOf(ZDriverConnection& db, const std::string& sql) {
    auto statement = db.Prepare(sql);
    statement->Execute({});
    std::vector<std::vector<Value>> rows;
    for (std::vector<Value> row; statement->Fetch(row);) rows.push_back(row);
    return rows;
}

void ExpectQueryRows(TZConnection& connection, const std::vector<QueryCase>& cases) {
    for (const QueryCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TZQuery query(&connection);
        query.SetSQL(c.SQL);
        for (const auto& [name, value] : c.Params) query.ParamByName(name).SetValue(value);
        query.Open();
        ASSERT_EQ(query.FieldCount(), static_cast<int>(c.Expected.size()));
        // Only the row the query stands on after Open is compared; further rows would go
        // unnoticed.
        for (std::size_t i = 0; i < c.Expected.size(); ++i)
            ExpectSameValue(query.Fields()[static_cast<int>(i)]->Value(), c.Expected[i]);
    }
}

void ExpectFailures(const ZConnectionSettings& settings, const std::vector<FailureCase>& cases,
                    const std::string& connectText) {
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.Name);
        ZConnectionSettings changed = settings;
        if (c.Change) c.Change(changed);
        const std::string message = ErrorOf([&] {
            auto db = OpenZDriverConnection(changed);
            for (const std::string& sql : c.SQL) {
                auto statement = db->Prepare(sql);
                statement->Execute({});
                // The rows are read to the end because a server may report an error only while
                // fetching.
                for (std::vector<Value> row; statement->Fetch(row);) {}
            }
        });
        EXPECT_THAT(message, ::testing::HasSubstr(c.Message));
        if (c.SQL.empty()) {
            EXPECT_THAT(message, ::testing::HasSubstr(connectText));
        }
    }
}

SilentServer::SilentServer() {
    socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // The port stays zero, so the kernel picks a free one at bind; getsockname then reads it back.
    // Nothing calls accept: the kernel completes the handshakes of clients waiting in the backlog.
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(socket_, 4);
    socklen_t length = sizeof address;
    ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
}

SilentServer::~SilentServer() { ::close(socket_); }

} // namespace velmar::test
