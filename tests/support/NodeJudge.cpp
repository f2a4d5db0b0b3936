#include "support/NodeJudge.h"

#include "support/JudgeProcess.h"

#include <unordered_map>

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
    // A node judge reads each text on its own, and the texts written back in every layout repeat one another often:
    // each text is asked once, and its answer stands for every place it holds.
    std::unordered_map<std::string, std::size_t> askedAt;
    std::vector<std::string> asked;
    std::vector<std::size_t> answerOf;
    answerOf.reserve(texts.size());
    for (const std::string& text : texts) {
        const auto [at, isNew] = askedAt.try_emplace(text, asked.size());
        if (isNew) asked.push_back(text);
        answerOf.push_back(at->second);
    }
    const std::vector<std::string> answers =
        RunJudgeProcess("cd " + ShellQuoted(folder.string()) + " && node judge.mjs " + ShellQuoted(mode), asked);
    std::vector<std::string> result;
    result.reserve(texts.size());
    for (const std::size_t i : answerOf) result.push_back(answers[i]);
    return result;
}

} // namespace velmar::test
