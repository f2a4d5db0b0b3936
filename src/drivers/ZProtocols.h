#pragma once

#include "data/Params.h"
#include "drivers/ZDriver.h"

#include <memory>
#include <string>
#include <vector>

namespace velmar {

using ZDriverFactory = std::unique_ptr<ZDriverConnection> (*)(const ZConnectionSettings&);

// One protocol name the connection accepts, the client library it talks through, the factory that opens it
// (null while this build has no driver for it), and the literals its server reads beyond the common ones.
struct ZProtocol {
    const char* Name;
    const char* ClientLibrary;
    ZDriverFactory Factory;
    TSQLLiteralRules Literals = {};
};

const std::vector<ZProtocol>& ZProtocols();
// The protocol of that name (exact, lower case as the connection stores it), or null.
const ZProtocol* FindZProtocol(const std::string& name);
// The literals of the protocol's server that a parameter scan steps over (the common ones for an unknown one).
TSQLLiteralRules ZLiteralRules(const std::string& protocol);
// Opens a driver connection for the settings' protocol. Raises EDatabaseError for an unknown protocol or one
// whose driver this build lacks, and passes on the driver's own errors.
std::unique_ptr<ZDriverConnection> OpenZDriverConnection(const ZConnectionSettings& settings);

} // namespace velmar
