#include "support/NodeJudge.h"

#include "support/TempFolder.h"

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace velmar::test {

namespace {

std::string ShellQuoted(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::string Contents(const std::string& file) {
    std::ifstream stream(file, std::ios::binary);
    std::ostringstream contents;
    contents << stream.rdbuf();
    return contents.str();
}

} // namespace

std::optional<std::vector<std::string>> AskNodeJudge(const std::filesystem::path& folder,
                                                     const std::vector<std::string>& packages, const std::string& mode,
                                                     const std::vector<std::string>& texts, std::string& whyNot) {
    for (const std::string& package : packages) {
        if (!std::filesystem::exists(folder / "node_modules" / package)) {
            whyNot = "the judge package " + package + " is missing (scripts/setup installs it)";
            return std::nullopt;
        }
    }
    TempFolder temp;
    const std::string input = temp.File("texts");
    const std::string errors = temp.File("errors");
    {
        std::ofstream stream(input, std::ios::binary);
        for (const std::string& text : texts) stream << text << '\0';
    }
    const std::string command = "cd " + ShellQuoted(folder.string()) + " && node judge.mjs " + ShellQuoted(mode) +
                                " < " + ShellQuoted(input) + " 2> " + ShellQuoted(errors);
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) throw std::runtime_error("node could not be started");
    std::string output;
    char buffer[65536];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
    const int status = ::pclose(pipe);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("the judge failed: " + Contents(errors));
    std::vector<std::string> answers;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) answers.push_back(line);
    if (answers.size() != texts.size())
        throw std::runtime_error("the judge gave " + std::to_string(answers.size()) + " answers for " +
                                 std::to_string(texts.size()) + " texts");
    return answers;
}

} // namespace velmar::test
