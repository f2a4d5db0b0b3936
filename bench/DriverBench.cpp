// Reads every row of one query through a database driver, the way an export reads a result: prepare,
// execute, fetch row by row into values. Run by bench/driver-bench beside the server's own command-line
// client; the time and peak memory come from /usr/bin/time around this process.
//
//   driver_bench PROTOCOL HOST PORT USER PASSWORD DATABASE SQL
#include "drivers/ZProtocols.h"
#include "rtl/Exception.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    using namespace velmar;
    if (argc != 8) {
        std::fprintf(stderr, "usage: %s PROTOCOL HOST PORT USER PASSWORD DATABASE SQL\n", argv[0]);
        return 2;
    }
    ZConnectionSettings settings;
    settings.Protocol = argv[1];
    settings.HostName = argv[2];
    settings.Port = std::atoi(argv[3]);
    settings.User = argv[4];
    settings.Password = argv[5];
    settings.Database = argv[6];
    try {
        auto connection = OpenZDriverConnection(settings);
        auto statement = connection->Prepare(argv[7]);
        statement->Execute({});
        std::int64_t rows = 0, nulls = 0;
        for (std::vector<Value> row; statement->Fetch(row); ++rows)
            for (const Value& value : row) nulls += value.IsNull() ? 1 : 0;
        std::printf("%lld rows, %lld NULL values\n", static_cast<long long>(rows), static_cast<long long>(nulls));
    } catch (const Exception& e) {
        std::fprintf(stderr, "%s\n", e.Message().c_str());
        return 1;
    }
    return 0;
}
