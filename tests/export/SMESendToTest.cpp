/*
 * Checks how an exported file is mailed: recipient lists are split and sorted into kinds, then
 * passed with subject, body and attachment to the xdg-email program. The sending tests install a
 * fake program first and afterwards compare the arguments it recorded, one per line, so no mail is
 * sent.
 */
#include "export/SMESendTo.h"
#include "ExportTestData.h"

#include <gtest/gtest.h>

namespace velmar {
namespace {

// Blanks are trimmed at the ends of the whole list, and a list of blanks alone gives no entry. A
// trailing semicolon does give one, which is empty. The prefix goes in front of each address.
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

// The empty BCC list must add no recipient, so three remain, in the order main list, then CC.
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

// The prefix is matched without regard to case, decides the kind and is removed from the address.
// The address of 300 characters is cut to 256.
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

// Sends with a stand-in mail program that records its arguments.
class SendMailTest : public testing::Test {
protected:
    // Must be declared before programs_, which is initialised with its path.
    test::TempFolder dir_;
    test::FakePrograms programs_{dir_.Path()};
};

// With no EMailSubject set, the first argument of Send becomes the subject. The main recipients
// carry no option and come last, after those for CC and BCC.
TEST_F(SendMailTest, AttachesTheFileWithRecipientsOfEachKind) {
    programs_.Install("xdg-email");
    TSMESendTo sendTo;
    sendTo.EMailRecipient = "a@x;b@x";
    sendTo.EMailCC = "c@x";
    sendTo.EMailBCC = "d@x";
    sendTo.EMailBody = "see attached";
    EXPECT_EQ(sendTo.Send("GEN", "/tmp/out.txt", ""), 0);
    EXPECT_EQ(programs_.Arguments("xdg-email"), "--utf8\n--subject\nGEN\n--body\nsee attached\n--attach\n/tmp/out.txt\n"
                                                "--cc\nc@x\n--bcc\nd@x\na@x\nb@x\n");
}

// A bare "--help" would be read by xdg-email as an option, so it is passed as a mailto link.
// Ordinary addresses stay as they are.
TEST_F(SendMailTest, AMainRecipientThatLooksLikeAnOptionIsAMailLink) {
    programs_.Install("xdg-email");
    TSMESendTo sendTo;
    sendTo.EMailRecipient = "--help;a@x";
    EXPECT_EQ(sendTo.Send("GEN", "/tmp/out.txt", ""), 0);
    EXPECT_EQ(programs_.Arguments("xdg-email"), "--utf8\n--subject\nGEN\n--attach\n/tmp/out.txt\nmailto:--help\na@x\n");
}

// A non-empty third argument is added to the body after a line break, and the file is then not
// attached.
TEST_F(SendMailTest, BodyTextReplacesTheAttachment) {
    programs_.Install("xdg-email");
    TSMESendTo sendTo;
    sendTo.EMailSubject = "Report";
    sendTo.EMailBody = "Hello";
    EXPECT_EQ(sendTo.Send("GEN", "/tmp/out.txt", "the data"), 0);
    EXPECT_EQ(programs_.Arguments("xdg-email"), "--utf8\n--subject\nReport\n--body\nHello\r\nthe data\n");
}

TEST_F(SendMailTest, ResultIsTheMailProgramsExitCode) {
    programs_.Install("xdg-email", 3);
    EXPECT_EQ(TSMESendTo{}.Send("GEN", "/tmp/out.txt", ""), 3);
}

TEST_F(SendMailTest, MissingMailProgramGivesMinusOne) {
    // Without this, an xdg-email installed on the machine would be found and started. The result
    // -1 cannot be confused with an exit code, which is not negative.
    programs_.HideSystemPrograms();
    EXPECT_EQ(TSMESendTo{}.Send("GEN", "/tmp/out.txt", ""), -1);
}

} // namespace
} // namespace velmar
