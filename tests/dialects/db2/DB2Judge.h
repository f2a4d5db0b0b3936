#pragma once

#include <optional>
#include <string>
#include <vector>

namespace velmar::test {

// No DB2 server or client runs here or in CI. Two engines of the DB2 family stand in for it, each in memory
// through the JDBC program in tests/judges/jdbc: HSQLDB in its DB2 syntax mode, and Derby.
enum class DB2Engine { HSQLDB, Derby };

const char* EngineName(DB2Engine engine);

enum class DB2JudgeMode {
    // "ok" when the engine prepares the text on the fixture, else "error ", the SQL state and the message.
    Prepare,
    // "rows " and the rows the text gives on the fixture, else "error " and the message; see RowsOf.
    Rows,
};

// One run of the engine over all the texts, on a fixture of the tables the texts of the tests name, with a few
// rows: one answer per text, in their order. None, with the reason, when java or the engine's
// jar is missing (scripts/setup installs them); raises std::runtime_error when the run fails.
std::optional<std::vector<std::string>> AskDB2Judge(DB2Engine engine, DB2JudgeMode mode,
                                                    const std::vector<std::u16string>& texts, std::string& whyNot);

// Whether the engine read the text: it prepared it, or it refused it only after reading it. Derby reads the whole
// text before it looks up a name or a type, so its errors other than a syntax error (SQL states 42X01 and 42X02)
// are of a text it read; HSQLDB looks names up as it reads, so only "ok" is a text it read.
bool EngineReads(DB2Engine engine, const std::string& answer);

// The rows of an answer of DB2JudgeMode::Rows, each row's values joined by "|" with NULL for a null; none when the
// engine refused the text.
std::optional<std::vector<std::string>> RowsOf(const std::string& answer);

} // namespace velmar::test
