#include "export/db/DAOEngine.h"

#include "export/db/JetDAOEngine.h"

namespace velmar {

const char* const SDAOUnavailable = "Access databases cannot be written: no DAO database engine is available";

namespace {

// The engines are this program's own: the 3.6 engine writes Access 2000 files,
// the 3.5 engine Access 97 files. None runs apart from the program, so there is
// nothing to attach to.
class TSystemDAOAutomation : public TDAOAutomation {
public:
    std::unique_ptr<TDAOEngine> CreateEngine(const std::string& programId) override {
        if (programId == "DAO.DBEngine.36") return CreateJetDAOEngine(TJetFormat::Jet4);
        if (programId == "DAO.DBEngine.35") return CreateJetDAOEngine(TJetFormat::Jet3);
        return nullptr;
    }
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
