/*
 * Gets the answers of HSQLDB or Derby to a list of SQL texts by running a Java program over them,
 * and takes those answers apart. The ask first looks for java and the engine's jar, then writes
 * the fixture to a temporary file and hands over the texts as UTF-8. The two readers of an answer
 * run nothing: they rely on the words and separators the Java program writes, so a change to that
 * format has to be made on both sides.
 */
#include "DB2Judge.h"

#include "support/JudgeProcess.h"
#include "support/TempFolder.h"

#include "rtl/Unicode.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace velmar::test {

namespace {

constexpr char kJars[] = "/usr/share/java/";

// The tables the texts of the tests name, all with the same columns and rows: d and s hold blanks to trim, and
// one row comes twice for DISTINCT.
const char* const kTables[] = {"t", "u", "v", "w", "x", "y", "z", "a", "b", "c", "d", "p", "q", "r", "tab", "s.tab"};
constexpr char kColumns[] =
    " (a integer, b integer, c integer, d varchar(10), e integer, s varchar(10), x integer, y integer, z integer, "
    "p integer, q integer, c1 integer, name varchar(20))";
// The insert names no columns, so each tuple holds its 13 values in the order of kColumns; a new
// column needs a value in all four.
constexpr char kRows[] = " values (1, 2, 3, ' x1 ', 5, 'alpha ', 1, 2, 3, 1, 2, 3, 'one'), "
                         "(2, 1, 3, 'y  ', 4, ' beta', 2, 2, 1, 2, 1, 3, null), "
                         "(3, 3, 1, ' z', null, 'gamma', 3, 1, 2, 3, 3, 1, 'three'), "
                         "(3, 3, 1, ' z', null, 'gamma', 3, 1, 2, 3, 3, 1, 'three')";

std::vector<std::string> Fixture() {
    // The schema comes first because s.tab is created in it; the 16 tables then bring the list to
    // 33 statements.
    std::vector<std::string> statements = {"create schema s"};
    for (const char* table : kTables) {
        statements.push_back(std::string("create table ") + table + kColumns);
        statements.push_back(std::string("insert into ") + table + kRows);
    }
    return statements;
}

bool JavaOnPath() {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path == nullptr ? "" : path);
    for (std::string folder; std::getline(folders, folder, ':');)
        if (!folder.empty() && ::access((std::filesystem::path(folder) / "java").c_str(), X_OK) == 0) return true;
    return false;
}

std::string JarOf(DB2Engine engine) {
    return std::string(kJars) + (engine == DB2Engine::HSQLDB ? "hsqldb.jar" : "derby.jar");
}

} // namespace

const char* EngineName(DB2Engine engine) { return engine == DB2Engine::HSQLDB ? "HSQLDB" : "Derby"; }

std::optional<std::vector<std::string>> AskDB2Judge(DB2Engine engine, DB2JudgeMode mode,
                                                    const std::vector<std::u16string>& texts, std::string& whyNot) {
    if (!JavaOnPath()) {
        whyNot = "java is missing (scripts/setup installs openjdk-17-jdk-headless)";
        return std::nullopt;
    }
    const std::string jar = JarOf(engine);
    if (!std::filesystem::exists(jar)) {
        whyNot = jar + " is missing (scripts/setup installs libhsqldb-java and libderby-java)";
        return std::nullopt;
    }
    TempFolder temp;
    const std::string fixtureFile = temp.File("fixture");
    {
        // The inner block closes the stream, so the whole fixture is on disk before java opens it.
        // A NUL ends each statement.
        std::ofstream stream(fixtureFile, std::ios::binary);
        for (const std::string& statement : Fixture()) stream << statement << '\0';
    }
    std::vector<std::string> utf8;
    utf8.reserve(texts.size());
    for (const std::u16string& text : texts) utf8.push_back(Utf16ToUtf8(text));
    const std::string program = std::string(VELMAR_SOURCE_DIR) + "/tests/judges/jdbc/Judge.java";
    return RunJudgeProcess("java -cp " + ShellQuoted(jar) + " " + ShellQuoted(program) + " " +
                               (engine == DB2Engine::HSQLDB ? "hsqldb" : "derby") + " " +
                               (mode == DB2JudgeMode::Prepare ? "prepare" : "rows") + " " + ShellQuoted(fixtureFile),
                           utf8);
}

bool EngineReads(DB2Engine engine, const std::string& answer) {
    if (answer == "ok") return true;
    // The blank after the state makes the match cover the whole state: from Derby "error 42X05
    // ..." counts as read, "error 42X01 ..." does not.
    return engine == DB2Engine::Derby && !answer.starts_with("error 42X01 ") && !answer.starts_with("error 42X02 ");
}

std::optional<std::vector<std::string>> RowsOf(const std::string& answer) {
    constexpr char kPrefix[] = "rows ";
    if (!answer.starts_with(kPrefix)) return std::nullopt;
    std::vector<std::string> rows;
    // Past the five characters of the prefix, 1E parts rows and 1F parts values: 1, 1F, \N, 1E, 2,
    // 1F, b becomes "1|NULL" and "2|b".
    std::istringstream rowTexts(answer.substr(sizeof kPrefix - 1));
    for (std::string rowText; std::getline(rowTexts, rowText, '\x1e');) {
        std::string row;
        std::istringstream values(rowText);
        for (std::string value; std::getline(values, value, '\x1f');)
            row += (value == "\\N" ? std::string("NULL") : value) + "|";
        if (!row.empty()) row.pop_back();
        rows.push_back(row);
    }
    return rows;
}

} // namespace velmar::test
