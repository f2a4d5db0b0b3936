#pragma once

#include <optional>
#include <string>

namespace velmar::test {

// Where a server that scripts/services started listens, and whom it lets in.
struct TestServerAddress {
    std::string Host;
    int Port = 0;
    std::string User;
    std::string Password;
    std::string Database;
};

// The server's address from its variables VELMAR_<prefix>_HOST, _PORT, _USER, _PASSWORD and _DATABASE;
// nothing when the host or port is not set.
std::optional<TestServerAddress> TestServer(const std::string& prefix);

// The message the test prints when it skips for want of the server.
std::string NoTestServer(const std::string& prefix);

} // namespace velmar::test
