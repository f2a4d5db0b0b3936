/*
 * Pins message texts to their numeric ids, so that an inserted or moved entry that shifts the
 * others is noticed.
 */
#include "export/SMEMessages.h"

#include <gtest/gtest.h>

namespace velmar {
namespace {

// Placeholders such as %s and %d are returned unfilled. Ids without a text, whether gaps like 49
// or values outside the range like -1 and 148, give an empty string instead of failing.
TEST(SMEMessageTextTest, TableTextsAndGaps) {
    const std::pair<int, std::string> cases[] = {
        {0, "Property %s is not specified."},
        {1, "Assigned DBGrid (%s) is not a supported type"},
        {2, "The %s file was successfully generated with exported data."},
        {3, "Error of data export."},
        {6, "Data exported by Velmar DataBase"},
        {8, "Exporting..."},
        {9, "Can't create a process dialog"},
        {12, "&Cancel"},
        {16, "Data export was canceled by user."},
        {48, "ADO connection"},
        {49, ""},
        {50, "File Origin:"},
        {145, "sheet name (generator)"},
        {-1, ""},
        {146, "The %s file was generated, but %d values could not be written."},
        {147, "The document is protected without its password: anyone can lift the protection."},
        {148, ""},
    };
    for (const auto& [id, text] : cases) EXPECT_EQ(SMEMessageText(id), text) << id;
}

} // namespace
} // namespace velmar
