/*
 * Runs external programs for the tests and hands back what they print. RunPython quotes the
 * program and each argument into one command line, and RunCommand runs it through the shell and
 * gathers the output and exit code.
 */
#include "ReadBack.h"

#include <cstdio>
#include <sys/wait.h>

namespace velmar::test {

std::string Hex(const std::string& bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    for (const unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

std::string ShellQuote(const std::string& s) {
    std::string out = "'";
    // A single quote cannot stand inside a single-quoted word, so the word is closed, an escaped
    // quote added and the word reopened: a'b becomes 'a'\''b'.
    for (const char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

CommandResult RunCommand(const std::string& command) {
    CommandResult result;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return result;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) result.Output.append(buffer, n);
    const int status = ::pclose(pipe);
    // A shell that did not exit normally gives -1, the same value as when popen fails.
    result.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

CommandResult RunPython(const std::string& program, const std::vector<std::string>& arguments) {
    std::string command = "/usr/bin/python3 -c " + ShellQuote(program);
    for (const std::string& argument : arguments) command += " " + ShellQuote(argument);
    return RunCommand(command);
}

} // namespace velmar::test
