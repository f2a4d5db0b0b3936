#include "export/db/jet/JetIndexPage.h"
#include "support/RaisedBy.h"

#include <gtest/gtest.h>

namespace velmar {
namespace {

using test::RaisedBy;

// Entries after the first leave out the prefix they share with it. A page read from a damaged file need not be
// in order, so the prefix is what every entry shares, not only the first and the last: the page reads back as
// it was written, in both formats.
TEST(JetIndexPageTest, EntriesOutOfOrderKeepTheirWholeKeys) {
    for (TJetFormat format : {TJetFormat::Jet3, TJetFormat::Jet4}) {
        const TJetLayout& layout = TJetLayout::Of(format);
        TJetIndexPage page;
        page.Owner = 7;
        page.Entries = {{"\x7F"
                         "abc1",
                         0x100, 0},
                        {"\x7F"
                         "b",
                         0x101, 0},
                        {"\x7F"
                         "abc2",
                         0x102, 0}};
        const TJetIndexPage read = TJetIndexPage::Parse(layout, page.Bytes(layout));
        ASSERT_EQ(read.Entries.size(), page.Entries.size());
        for (std::size_t i = 0; i < page.Entries.size(); ++i) {
            EXPECT_EQ(read.Entries[i].Key, page.Entries[i].Key) << i;
            EXPECT_EQ(read.Entries[i].Row, page.Entries[i].Row) << i;
        }
    }
}

// A page splits into parts whose entries each fit a page; a key so long that two entries for it would not fit
// the page above is refused, rather than splitting the levels above without end.
TEST(JetIndexPageTest, SplitsFitAndAKeyTooLongIsRefused) {
    const TJetLayout& layout = TJetLayout::Of(TJetFormat::Jet4);
    TJetIndexPage page;
    for (std::uint32_t row = 0; row < 2000; ++row)
        page.Entries.push_back({"\x7F" + std::to_string(100000 + row), row, 0});
    ASSERT_FALSE(page.Fits(layout));
    for (bool fillFirst : {false, true}) {
        const auto parts = page.Split(layout, fillFirst);
        EXPECT_GT(parts.size(), 1U);
        std::size_t entries = 0;
        for (const auto& part : parts) {
            TJetIndexPage piece;
            piece.Entries = part;
            EXPECT_TRUE(piece.Fits(layout));
            entries += part.size();
        }
        EXPECT_EQ(entries, page.Entries.size());
    }

    TJetIndexPage tooLong;
    tooLong.Entries = {{std::string(static_cast<std::size_t>(layout.PageSize) / 2, 'k'), 1, 0},
                       {std::string(static_cast<std::size_t>(layout.PageSize) / 2, 'l'), 2, 0}};
    EXPECT_EQ(RaisedBy<EJetError>([&] { (void)tooLong.Split(layout, false); }),
              "An index key is too long for an index page.");
}

} // namespace
} // namespace velmar
