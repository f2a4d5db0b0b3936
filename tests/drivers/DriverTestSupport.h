#pragma once

#include "drivers/ZConnection.h"
#include "drivers/ZDriver.h"
#include "support/TestServer.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace velmar::test {

// The settings for the protocol of a server that scripts/services started (see TestServer); nothing when
// its variables are not set.
std::optional<ZConnectionSettings> ServerSettings(const std::string& prefix, const std::string& protocol);

// The most memory the process has held at once, in KiB.
long PeakResidentKiB();

// A date-time from its parts, before 1899-12-30 too.
TDateTime DateTimeOf(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int ms = 0);

// Expects the same variant type and the same value (bytes and text compared byte for byte).
void ExpectSameValue(const Value& actual, const Value& expected);

// All rows of a query run through a driver connection.
std::vector<std::vector<Value>> RowsOf(ZDriverConnection& db, const std::string& sql);

// A query with ":name" parameters and the one row it gives.
struct QueryCase {
    const char* Name;
    const char* SQL;
    std::vector<std::pair<const char*, Value>> Params;
    std::vector<Value> Expected;
};
// Opens each case's query on the connection with its parameter values and expects its row.
void ExpectQueryRows(TZConnection& connection, const std::vector<QueryCase>& cases);

// A way to fail: settings changed from working ones, or statements run in turn, each to its last row; and a
// text of the message.
struct FailureCase {
    std::string Name;
    std::function<void(ZConnectionSettings&)> Change;
    std::vector<std::string> SQL; // none: the connection fails
    std::string Message;
};
// Expects each case to raise an error holding its text; one raised while connecting also holds connectText.
void ExpectFailures(const ZConnectionSettings& settings, const std::vector<FailureCase>& cases,
                    const std::string& connectText);

// A loopback port that accepts connections and then says nothing, as a hung server does.
class SilentServer {
public:
    SilentServer();
    ~SilentServer();
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;
    int Port() const { return port_; }

private:
    int socket_ = -1;
    int port_ = 0;
};

} // namespace velmar::test
