#pragma once

#include <optional>
#include <string>
#include <vector>

namespace velmar::test {

// The two readers of T-SQL in tests/judges/mssql that stand in for the servers of the T-SQL dialects, none of which
// runs here or in CI: SQL Server and, on the forms it shares with SQL Server, Sybase.
enum class TSQLJudge {
    // The T-SQL grammar's parser: "ok", or "error" with its first complaint.
    Syntax,
    // The T-SQL reader of the SQL translator: the text's tree as one line without source positions, quoting and
    // the letter case of names, or "error" with the reason.
    Meaning,
};

// One answer per text, in their order, from one run of the judge over all of them. None, with the reason, when the
// judges' packages are missing (scripts/setup installs them); raises std::runtime_error when the run fails.
std::optional<std::vector<std::string>> AskTSQLJudge(TSQLJudge judge, const std::vector<std::u16string>& texts,
                                                     std::string& whyNot);

} // namespace velmar::test
