#pragma once

#include "querybuilder/BaseSQLBuilder.h"

namespace velmar {

// The SQL text component of the main window: its text is laid out in lines that fit RightMargin.
class TacSQLBuilderPlainText : public TacBaseSQLBuilder {
public:
    TacSQLBuilderPlainText();

protected:
    std::unique_ptr<TSQLBuilder> CreateSQLBuilder() override;
};

} // namespace velmar
