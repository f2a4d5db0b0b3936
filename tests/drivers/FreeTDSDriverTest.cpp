#include "DriverTestSupport.h"

#include "drivers/ZProtocols.h"
#include "rtl/Exception.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

namespace velmar {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// The sockets this process holds open.
int OpenSockets() {
    int sockets = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        sockets += std::filesystem::read_symlink(entry.path(), error).string().rfind("socket:", 0) == 0;
    }
    return sockets;
}

// The message of the error that connecting raises ("connected" when it does not fail; a socket the failed
// login leaves open is named after it), found in a child process that is killed when it has not ended within
// limitSeconds: a login that hangs fails the test instead of stopping the suite.
std::string ConnectionErrorWithin(const ZConnectionSettings& settings, int limitSeconds) {
    int channel[2];
    if (::pipe(channel) != 0) return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        const int socketsBefore = OpenSockets();
        std::string outcome = "connected";
        try {
            OpenZDriverConnection(settings);
        } catch (const Exception& e) {
            outcome = e.Message();
        }
        if (OpenSockets() > socketsBefore) outcome += " (a socket was left open)";
        for (std::size_t written = 0; written < outcome.size();) {
            const ssize_t n = ::write(channel[1], outcome.data() + written, outcome.size() - written);
            if (n <= 0) break;
            written += static_cast<std::size_t>(n);
        }
        ::_exit(0);
    }
    ::close(channel[1]);
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(limitSeconds);
    std::string outcome;
    bool ended = false;
    while (!ended) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd reader{channel[0], POLLIN, 0};
        if (left.count() <= 0 || ::poll(&reader, 1, static_cast<int>(left.count())) <= 0) break;
        char buffer[512];
        const ssize_t n = ::read(channel[0], buffer, sizeof buffer);
        if (n > 0) outcome.append(buffer, static_cast<std::size_t>(n));
        ended = n <= 0;
    }
    ::close(channel[0]);
    if (!ended) {
        ::kill(child, SIGKILL);
        outcome = "the login did not end within " + std::to_string(limitSeconds) + " s";
    }
    ::waitpid(child, nullptr, 0);
    return outcome;
}

// No SQL Server or Sybase server runs here: what can be checked is that failing connections are reported
// with the library's own text and end within the time-out, also when the server accepts the connection and
// never answers the login.
TEST(FreeTDSDriver, ConnectionFailuresAreReportedAndNeverHang) {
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
        {"sybase", silent.Port(), "timed out"},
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
        const std::string message = ConnectionErrorWithin(settings, 10);
        EXPECT_THAT(message, HasSubstr(c.fragment));
        EXPECT_THAT(message, Not(HasSubstr("Unexpected EOF")));
        EXPECT_THAT(message, Not(HasSubstr("left open")));
    }
}

} // namespace
} // namespace velmar
