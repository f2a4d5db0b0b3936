#pragma once

#include "sql/tree/FromObject.h"

#include <string>

namespace velmar {

// A value word that calls a function of the server without brackets (CURRENT_DATE, USER, ...) standing alone as
// a FROM source: the server reads it as a call that gives one row, never as a table of that name. Its name is
// written bare and without brackets, which the server would not read after most of these words.
class TPGSQLFromValueFunction : public TSQLFromFunction {
    VELMAR_NODE_CLASS(TPGSQLFromValueFunction, TSQLFromFunction)

    void BuildSourceSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;
    // The columns a probe query over the word finds.
    void LoadFields() override;

    // Whether the server reads the word, written bare and alone in FROM, as such a call; case does not matter.
    static bool IsValueFunctionWord(const std::u16string& word);

protected:
    explicit TPGSQLFromValueFunction(TacBaseSQLContext& context) : TSQLFromFunction(context) {}
};

} // namespace velmar
