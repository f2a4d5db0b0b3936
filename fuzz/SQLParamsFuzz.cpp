// The parameter parser of SQL texts a user writes (":name" markers). Whatever the text, each marker is a
// "?" at its offset in the SQL sent to the server, the offsets rise, every name is a parameter of the query,
// and the text outside the markers is kept.

#include "drivers/DriverSupport.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

using namespace velmar;

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string sql(reinterpret_cast<const char*>(data), size);
    TParams params;
    params.CreateParam(ftInteger, "kept", ptInput).SetValue(Value(42));
    const TParsedSQL parsed = ZReparseParams(params, sql);

    Require(parsed.Names.size() == parsed.Markers.size());
    Require(parsed.SQL.size() <= sql.size());
    for (std::size_t i = 0; i < parsed.Markers.size(); ++i) {
        Require(parsed.Markers[i] < parsed.SQL.size() && parsed.SQL[parsed.Markers[i]] == '?');
        Require(i == 0 || parsed.Markers[i - 1] < parsed.Markers[i]);
    }
    Require(ZBoundValues(params, parsed).size() == parsed.Names.size());
    if (sql.find(':') == std::string::npos) Require(parsed.SQL == sql);

    // Outside the markers the SQL is the text's own bytes in their order.
    std::size_t at = 0, marker = 0;
    for (std::size_t k = 0; k < parsed.SQL.size(); ++k) {
        if (marker < parsed.Markers.size() && parsed.Markers[marker] == k) {
            ++marker;
            continue;
        }
        at = sql.find(parsed.SQL[k], at);
        Require(at != std::string::npos);
        ++at;
    }
    return 0;
}
