#include "export/SMESendTo.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace velmar {
namespace {

TEST(SplitRecipientsTest, SplitsTrimmedListKeepingInnerBlanks) {
    const struct {
        const char* list;
        const char* prefix;
        std::vector<std::string> expected;
    } cases[] = {
        {"", "", {}},
        {"   ", "CC:", {}},
        {"a@x", "", {"a@x"}},
        {" a@x;b y@x ", "CC:", {"CC:a@x", "CC:b y@x"}},
        {"a@x;", "", {"a@x", ""}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> out;
        SplitRecipients(c.list, c.prefix, out);
        EXPECT_EQ(out, c.expected) << c.list;
    }
}

TEST(SMESendToTest, RecipientsOfTheThreeLists) {
    TSMESendTo sendTo;
    sendTo.EMailRecipient = "a@x;b@x";
    sendTo.EMailCC = "c@x";
    sendTo.EMailBCC = "";
    const auto recipients = sendTo.Recipients();
    ASSERT_EQ(recipients.size(), 3u);
    EXPECT_EQ(recipients[0].Kind, TSMESendTo::rkTo);
    EXPECT_EQ(recipients[1].Address, "b@x");
    EXPECT_EQ(recipients[2].Kind, TSMESendTo::rkCC);
    EXPECT_EQ(recipients[2].Address, "c@x");
}

TEST(SMESendToTest, PrefixesInTheMainListAreRecognisedAndLongAddressesCut) {
    TSMESendTo sendTo;
    sendTo.EMailRecipient = "cc:c@x;Bcc:d@x;" + std::string(300, 'a');
    const auto recipients = sendTo.Recipients();
    ASSERT_EQ(recipients.size(), 3u);
    EXPECT_EQ(recipients[0].Kind, TSMESendTo::rkCC);
    EXPECT_EQ(recipients[1].Kind, TSMESendTo::rkBCC);
    EXPECT_EQ(recipients[1].Address, "d@x");
    EXPECT_EQ(recipients[2].Address.size(), 256u);
}

// Runs the sending with a stand-in mail program on PATH that records its arguments.
class SendMailTest : public testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / ("velmar-h7-mail-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        savedPath_ = std::getenv("PATH") ? std::getenv("PATH") : "";
    }
    void TearDown() override {
        ::setenv("PATH", savedPath_.c_str(), 1);
        std::filesystem::remove_all(dir_);
    }
    void InstallMailProgram(int exitCode) {
        const auto script = dir_ / "xdg-email";
        std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" +
                                     (dir_ / "args").string() + "\"\nexit " + std::to_string(exitCode) + "\n";
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        ::setenv("PATH", (dir_.string() + ":/usr/bin:/bin").c_str(), 1);
    }
    std::string Arguments() const {
        std::stringstream s;
        s << std::ifstream(dir_ / "args").rdbuf();
        return s.str();
    }
    std::filesystem::path dir_;
    std::string savedPath_;
};

TEST_F(SendMailTest, AttachesTheFileWithRecipientsOfEachKind) {
    InstallMailProgram(0);
    TSMESendTo sendTo;
    sendTo.EMailRecipient = "a@x;b@x";
    sendTo.EMailCC = "c@x";
    sendTo.EMailBCC = "d@x";
    sendTo.EMailBody = "see attached";
    EXPECT_EQ(sendTo.Send("GEN", "/tmp/out.txt", ""), 0);
    EXPECT_EQ(Arguments(), "--utf8\n--subject\nGEN\n--body\nsee attached\n--attach\n/tmp/out.txt\n"
                           "--cc\nc@x\n--bcc\nd@x\na@x\nb@x\n");
}

TEST_F(SendMailTest, BodyTextReplacesTheAttachment) {
    InstallMailProgram(0);
    TSMESendTo sendTo;
    sendTo.EMailSubject = "Report";
    sendTo.EMailBody = "Hello";
    EXPECT_EQ(sendTo.Send("GEN", "/tmp/out.txt", "the data"), 0);
    EXPECT_EQ(Arguments(), "--utf8\n--subject\nReport\n--body\nHello\r\nthe data\n");
}

TEST_F(SendMailTest, ResultIsTheMailProgramsExitCode) {
    InstallMailProgram(3);
    EXPECT_EQ(TSMESendTo{}.Send("GEN", "/tmp/out.txt", ""), 3);
}

TEST_F(SendMailTest, MissingMailProgramGivesMinusOne) {
    ::setenv("PATH", dir_.c_str(), 1);
    EXPECT_EQ(TSMESendTo{}.Send("GEN", "/tmp/out.txt", ""), -1);
}

} // namespace
} // namespace velmar
