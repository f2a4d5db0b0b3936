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

// c and d hold blanks to trim; t has a duplicate row for DISTINCT.
const char* const kFixture[] = {
    "create table t (a integer, b integer, c varchar(10), d varchar(10), x integer, y integer, s varchar(20))",
    "create table u (a integer, b integer, c varchar(10))",
    "create table v (a integer, b integer, c varchar(10))",
    "insert into t values (1, 2, ' x1 ', null, 1, 2, 'alpha'), (2, 1, 'y', 'y  ', 2, 2, 'beta'), "
    "(3, 3, 'x%', ' z', 3, 1, null), (3, 3, 'x%', ' z', 3, 1, null)",
    "insert into u values (1, 2, 'x1'), (2, 5, 'q'), (4, 1, null)",
    "insert into v values (3, 3, 'z')",
};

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
        std::ofstream stream(fixtureFile, std::ios::binary);
        for (const char* statement : kFixture) stream << statement << '\0';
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

std::optional<std::vector<std::string>> RowsOf(const std::string& answer) {
    constexpr char kPrefix[] = "rows ";
    if (!answer.starts_with(kPrefix)) return std::nullopt;
    std::vector<std::string> rows;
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
