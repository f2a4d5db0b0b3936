#include "support/NodeJudge.h"

#include "support/JudgeProcess.h"

namespace velmar::test {

std::optional<std::vector<std::string>> AskNodeJudge(const std::filesystem::path& folder,
                                                     const std::vector<std::string>& packages, const std::string& mode,
                                                     const std::vector<std::string>& texts, std::string& whyNot) {
    for (const std::string& package : packages) {
        if (!std::filesystem::exists(folder / "node_modules" / package)) {
            whyNot = "the judge package " + package + " is missing (scripts/setup installs it)";
            return std::nullopt;
        }
    }
    return RunJudgeProcess("cd " + ShellQuoted(folder.string()) + " && node judge.mjs " + ShellQuoted(mode), texts);
}

} // namespace velmar::test
