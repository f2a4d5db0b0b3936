#include "TestServer.h"

#include "drivers/ZProtocols.h"
#include "rtl/Exception.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace velmar {
namespace {

using ::testing::HasSubstr;

// No SQL Server or Sybase server runs here: what can be checked is that failing connections are reported
// with the library's own text and end within the time-out.
TEST(FreeTDSDriver, ConnectionFailuresAreReportedAndNeverHang)
{
    const test::SilentServer silent;
    struct Case {
        std::string protocol;
        int port;
        std::string fragment;
    };
    const Case cases[] = {
        {"mssql", 1, "Cannot connect to the server \"127.0.0.1:1\": "},
        {"sybase", 1, "Cannot connect to the server \"127.0.0.1:1\": "},
        {"mssql", silent.Port(), "timed out"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.protocol + " " + std::to_string(c.port));
        ZConnectionSettings settings;
        settings.Protocol = c.protocol;
        settings.HostName = "127.0.0.1";
        settings.Port = c.port;
        settings.User = "sa";
        settings.Password = "secret";
        settings.Properties = {"timeout=2"};
        try {
            OpenZDriverConnection(settings);
            ADD_FAILURE() << "connected";
        } catch (const EDatabaseError& e) {
            EXPECT_THAT(e.Message(), HasSubstr(c.fragment));
        }
    }
}

} // namespace
} // namespace velmar
