#include "export/db/DAOEngine.h"

namespace velmar {

const char* const SDAOUnavailable =
    "Access databases cannot be written on this system: no DAO database engine is available";

namespace {

// No library on this platform writes Access databases: nothing is there to create or attach to.
class TSystemDAOAutomation : public TDAOAutomation {
public:
    std::unique_ptr<TDAOEngine> CreateEngine(const std::string&) override { return nullptr; }
    std::unique_ptr<TDAOEngine> AttachEngine(const std::string&) override { return nullptr; }
};

TDAOAutomation* installed = nullptr;

} // namespace

TDAOAutomation& DAOAutomation() {
    static TSystemDAOAutomation system;
    return installed ? *installed : system;
}

void SetDAOAutomation(TDAOAutomation* automation) { installed = automation; }

} // namespace velmar
