#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace velmar::test {

// A judge of SQL texts written for node: its folder holds judge.mjs and the npm packages it runs on. One run
// of "node judge.mjs mode" reads every text (UTF-8, each ended by NUL; a text given more than once is sent once)
// and prints one line per text, in their order. None, with the reason, when one of the packages is missing
// (scripts/setup installs them); raises std::runtime_error when the run fails or gives another number of lines.
std::optional<std::vector<std::string>> AskNodeJudge(const std::filesystem::path& folder,
                                                     const std::vector<std::string>& packages, const std::string& mode,
                                                     const std::vector<std::string>& texts, std::string& whyNot);

} // namespace velmar::test
