#pragma once

#include "export/db/DAOEngine.h"
#include "export/db/jet/JetDatabase.h"

#include <memory>

namespace velmar {

// The DAO engine of this program: its databases are Jet files it writes itself. An engine of the Jet 4
// format (the 3.6 engine) creates Access 2000 files and opens both formats; one of the Jet 3 format (the
// 3.5 engine) creates Access 97 files and opens only those.
std::unique_ptr<TDAOEngine> CreateJetDAOEngine(TJetFormat format);

} // namespace velmar
