/*
 * Gives the SQL text component a TSQLBuilderPiped as its builder and runs Initialize on
 * construction.
 */
#include "querybuilder/SQLBuilderPlainText.h"

namespace velmar {

TacSQLBuilderPlainText::TacSQLBuilderPlainText() { Initialize(); }

std::unique_ptr<TSQLBuilder> TacSQLBuilderPlainText::CreateSQLBuilder() { return std::make_unique<TSQLBuilderPiped>(); }

} // namespace velmar
