/*
 * Runs the command-line readers on an Access file and turns their output into strings the tests
 * can compare. The MDB Tools functions split the output into names or into rows and fields, while
 * the mdb-reader function returns the script's output and exit code as they are. Arguments that
 * vary go through ShellQuote, because each command is one shell line. JsonString builds the
 * expected form of a text in the script's JSON output.
 */
#include "AccessReadBack.h"

#include <filesystem>
#include <sstream>

namespace velmar::test {

namespace {

const std::filesystem::path sourceDir(VELMAR_SOURCE_DIR);
const std::filesystem::path mdbReader = sourceDir / ".cache/node/node_modules/mdb-reader";
// Control characters, because mdb-export runs without quoting here: a comma, quote or line break
// inside a value must not end a field or row.
constexpr char kFieldSeparator = '\x1f';
constexpr char kRowSeparator = '\x1e';

// Empty parts in the middle are kept, but one after the last separator is not: "a\n" gives just
// "a", and an empty text gives no parts.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator)) parts.push_back(part);
    return parts;
}

} // namespace

std::vector<std::string> MdbToolsTables(const std::string& file) {
    return Split(RunCommand("mdb-tables -1 " + ShellQuote(file)).Output, '\n');
}

std::string MdbToolsSchema(const std::string& file) { return RunCommand("mdb-schema " + ShellQuote(file)).Output; }

std::vector<std::vector<std::string>> MdbToolsRows(const std::string& file, const std::string& table) {
    // '<NULL>' stands in quotes because the shell would otherwise take < and > as redirections.
    const CommandResult result =
        RunCommand("mdb-export -H -Q -b hex -0 '<NULL>' -D '%Y-%m-%d %H:%M:%S' -T '%Y-%m-%d %H:%M:%S' -d " +
                   ShellQuote(std::string(1, kFieldSeparator)) + " -R " + ShellQuote(std::string(1, kRowSeparator)) +
                   " " + ShellQuote(file) + " " + ShellQuote(table));
    std::vector<std::vector<std::string>> rows;
    for (const std::string& row : Split(result.Output, kRowSeparator)) {
        std::vector<std::string> fields = Split(row, kFieldSeparator);
        // Split drops an empty last field, so it is put back: a row of "1" and a separator yields
        // "1" and "", not "1" alone.
        if (!row.empty() && row.back() == kFieldSeparator) fields.emplace_back();
        rows.push_back(fields);
    }
    return rows;
}

std::string MdbReaderMissing() {
    // Checked first, since the package is of no use without node.
    if (RunCommand("node --version").ExitCode != 0) return "node is missing";
    if (!std::filesystem::exists(mdbReader / "package.json"))
        return "the mdb-reader package is missing (scripts/setup installs it in .cache/node)";
    return "";
}

CommandResult MdbReaderLines(const std::string& file, const std::string& password) {
    return RunCommand("node " + ShellQuote((sourceDir / "tests/export/readers/read_mdb.js").string()) + " " +
                      ShellQuote(mdbReader.string()) + " " + ShellQuote(file) +
                      (password.empty() ? "" : " " + ShellQuote(password)));
}

std::string JsonString(const std::string& text) {
    std::string out = "\"";
    // Unsigned, so that UTF-8 bytes from 0x80 up are not negative and taken for control characters
    // below.
    for (const unsigned char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20) {
                static constexpr char digits[] = "0123456789abcdef";
                out += "\\u00";
                out += digits[c >> 4];
                out += digits[c & 15];
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    return out + "\"";
}

} // namespace velmar::test
