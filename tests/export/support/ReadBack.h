#pragma once

#include <string>
#include <vector>

namespace velmar::test {

// Lower-case hexadecimal digits of the bytes.
std::string Hex(const std::string& bytes);
// The text as one word of a POSIX shell command.
std::string ShellQuote(const std::string& s);

struct CommandResult {
    int ExitCode = -1;
    std::string Output; // standard output and standard error together
};
// Runs a shell command and collects what it prints.
CommandResult RunCommand(const std::string& command);
// Runs a Python program with Debian's interpreter (which has Debian's modules) and the given arguments.
CommandResult RunPython(const std::string& program, const std::vector<std::string>& arguments);

} // namespace velmar::test
