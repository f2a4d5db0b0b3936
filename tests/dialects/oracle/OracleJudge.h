#pragma once

#include <optional>
#include <string>
#include <vector>

namespace velmar::test {

// The PL/SQL grammar's parser in tests/judges/oracle, which stands in for an Oracle server, which runs neither here
// nor in CI. For each text, in their order, from one run over all of them: "ok" when it reads the whole text as one
// query, else "error" with the line, column and token it stopped at; it never recovers. None, with the reason, when
// the judge's package is missing (scripts/setup installs it); raises std::runtime_error when the run fails.
std::optional<std::vector<std::string>> AskOracleJudge(const std::vector<std::u16string>& texts, std::string& whyNot);

} // namespace velmar::test
