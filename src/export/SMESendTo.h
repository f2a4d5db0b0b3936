#pragma once

#include <string>
#include <vector>

namespace velmar {

// The e-mail settings of an export and the sending of a finished file through the desktop's mail
// program (xdg-email).
struct TSMESendTo {
    std::string EMailRecipient; // several addresses separated by ";"
    std::string EMailCC;
    std::string EMailBCC;
    std::string EMailSubject;
    std::string EMailBody;
    bool EMailOpenBeforeSend = true; // the mail program always shows its window before sending

    enum RecipientKind { rkTo, rkCC, rkBCC };
    struct Recipient {
        RecipientKind Kind;
        std::string Address;
    };

    // The recipients of all three lists, main ones first.
    std::vector<Recipient> Recipients() const;

    // Sends fileName as an attachment, or, with a bodyText, that text after the body and no attachment.
    // The subject falls back to defaultSubject. Answers the mail program's exit code (0 is success) or -1
    // when there is no mail program.
    int Send(const std::string& defaultSubject, const std::string& fileName, const std::string& bodyText) const;
};

// Appends prefix + each ";"-separated part of the trimmed list, inner blanks kept; an empty list adds none.
void SplitRecipients(const std::string& list, const std::string& prefix, std::vector<std::string>& out);

} // namespace velmar
