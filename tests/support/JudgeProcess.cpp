/*
 * Feeds a batch of texts to a shell command and returns its output lines, one per text. Input and
 * errors go through temporary files, so only the output needs a pipe and has to be drained while
 * the command runs.
 */
#include "support/JudgeProcess.h"

#include "support/TempFolder.h"

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace velmar::test {

namespace {

std::string Contents(const std::string& file) {
    std::ifstream stream(file, std::ios::binary);
    std::ostringstream contents;
    contents << stream.rdbuf();
    return contents.str();
}

} // namespace

// A single quote cannot stand inside single quotes, so each one closes the word, adds an escaped
// quote and opens it again: it's becomes 'it'\''s'.
std::string ShellQuoted(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::vector<std::string> RunJudgeProcess(const std::string& command, const std::vector<std::string>& texts) {
    TempFolder temp;
    const std::string input = temp.File("texts");
    const std::string errors = temp.File("errors");
    {
        // The inner block closes the file, and so flushes it, before the command reads it.
        std::ofstream stream(input, std::ios::binary);
        for (const std::string& text : texts) stream << text << '\0';
    }
    // The parentheses make the redirections cover the whole command, even a pipeline or a list.
    const std::string line = "(" + command + ") < " + ShellQuoted(input) + " 2> " + ShellQuoted(errors);
    FILE* pipe = ::popen(line.c_str(), "r");
    if (pipe == nullptr) throw std::runtime_error("the judge could not be started");
    std::string output;
    char buffer[65536];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
    const int status = ::pclose(pipe);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("the judge failed: " + Contents(errors));
    std::vector<std::string> answers;
    std::istringstream lines(output);
    for (std::string answer; std::getline(lines, answer);) answers.push_back(answer);
    // Answers are matched to texts by position, so a differing count makes them unusable.
    if (answers.size() != texts.size())
        throw std::runtime_error("the judge gave " + std::to_string(answers.size()) + " answers for " +
                                 std::to_string(texts.size()) + " texts");
    return answers;
}

} // namespace velmar::test
