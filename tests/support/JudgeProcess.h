#pragma once

#include <string>
#include <vector>

namespace velmar::test {

// The text as one word of a shell command line.
std::string ShellQuoted(const std::string& text);

// Runs a judge as one child process over all the texts: the command reads them on its standard input (UTF-8, each
// ended by NUL) and prints one line per text, in their order. Raises std::runtime_error, with what the judge wrote
// on its standard error, when the run fails or gives another number of lines.
std::vector<std::string> RunJudgeProcess(const std::string& command, const std::vector<std::string>& texts);

} // namespace velmar::test
