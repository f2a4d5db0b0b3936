/*
 * Exercises the language manager, which holds the language sources and lists the living
 * localizers, and the localizer, which resolves a key to a text or falls back to a default. Some
 * tests read the shared instances behind GetLanguageManager and GetQBLocalizer and rely on no
 * language being current there, so a test that selects one must restore the old state. The rest
 * build their own manager or localizer, though a localizer still registers with the shared manager
 * while it lives.
 */
#include "sql/language/LanguageManager.h"
#include "sql/language/QBLocalizer.h"
#include "sql/language/QBMessages.h"

#include "sql/StringListValues.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace velmar {
namespace {

TEST(LanguageManagerTest, RegistersTheBuiltInLanguagesWithNoneCurrent) {
    const TacQBLanguageManager& manager = GetLanguageManager();
    // Order counts: entry i is compared with source i, so a language registered at another place
    // fails even when its charset is right.
    const std::pair<std::u16string, std::uint8_t> expected[] = {
        {u"English", ANSI_CHARSET},
        {u"German", ANSI_CHARSET},
        {u"Spanish", ANSI_CHARSET},
        {u"Italian", ANSI_CHARSET},
        {u"Chinese", GB2312_CHARSET},
        {u"Czech", EASTEUROPE_CHARSET},
        {u"Portuguese(Brazil)", ANSI_CHARSET},
        {u"Turkish", TURKISH_CHARSET},
        {u"Japanese", SHIFTJIS_CHARSET},
        {u"Russian", RUSSIAN_CHARSET},
        {u"Swedish", ANSI_CHARSET},
        {u"French", ANSI_CHARSET},
        {u"Bulgarian", RUSSIAN_CHARSET},
    };
    // Stops the test on a mismatch, because the loop runs to the manager's count and would read
    // past these 13 entries if the manager held more.
    ASSERT_EQ(manager.SourceCount(), static_cast<int>(std::size(expected)));
    for (int i = 0; i < manager.SourceCount(); ++i) {
        EXPECT_EQ(manager.Source(i).Name(), expected[i].first);
        EXPECT_EQ(manager.Source(i).CharSet(), expected[i].second);
        EXPECT_EQ(manager.Source(i).BiDiMode(), bdLeftToRight);
    }
    // Having no current language shows in two ways that must agree: a null source and the index
    // -1.
    EXPECT_EQ(manager.CurrentSource(), nullptr);
    EXPECT_EQ(manager.CurrentIndex(), -1);
    EXPECT_EQ(manager.DefaultSource(), nullptr);
}

TEST(LanguageManagerTest, AddSourceWithTheDefaultFlag) {
    // A manager of its own keeps the added sources out of the shared one, whose exact list is
    // checked above.
    TacQBLanguageManager manager;
    manager.AddSource(std::make_unique<TacQBLanguageSourceIniFile>(u"One"), false);
    EXPECT_EQ(manager.DefaultSource(), nullptr);
    manager.AddLanguageResource(u"English", "ENGLISH.LNG", "LANGUAGE", true);
    // The resource is the second source, so its index is 1. One was added first but without the
    // flag, which shows that being first does not make a source the default.
    EXPECT_EQ(manager.DefaultSource(), &manager.Source(1));
    // The count checked next is still 2, so a resource that is not found leaves no half-added
    // source behind.
    EXPECT_THROW(manager.AddLanguageResource(u"None", "NONE.LNG", "LANGUAGE", false), EResNotFound);
    EXPECT_EQ(manager.SourceCount(), 2);
}

TEST(QBLocalizerTest, WithNoLanguageCurrentEveryLookupGivesTheDefault) {
    TacQBLocalizerStandalone& localizer = GetQBLocalizer();
    EXPECT_EQ(localizer.GetSectionName(), u"Query Builder");
    EXPECT_EQ(localizer.Localize(u"acQBNoSyntaxProvider", u"Syntax provider is not specified"),
              u"Syntax provider is not specified");
    // The leading blank and the %s come back untouched: the lookup neither trims nor formats the
    // default.
    EXPECT_EQ(localizer.Localize(u"acQBUnexpectedToken", u" Unexpected token \"%s\""), u" Unexpected token \"%s\"");
    EXPECT_EQ(localizer.LocalizeInCurrentLanguage(u"acQBBadObjectName", "Invalid object name"), "Invalid object name");

    // The stale item shows that LocalizeStrings replaces the contents of the destination and does
    // not append; with a null default list the destination ends up empty.
    TStringList destination = MakeStringList({"stale"});
    const TStringList defaults = MakeStringList({"a", "b"});
    localizer.LocalizeStrings(u"list", destination, &defaults);
    EXPECT_EQ(StringListItems(destination), (std::vector<std::string>{"a", "b"}));
    localizer.LocalizeStrings(u"list", destination, nullptr);
    EXPECT_EQ(destination.Count(), 0);
}

TEST(QBLocalizerTest, MessagesOfTheSQLCoreGiveTheirBuiltInTexts) {
    struct Case {
        TacQBMessage message;
        std::string text;
    };
    const Case cases[] = {
        {acQBNoSyntaxProvider, "Syntax provider is not specified"},
        {acQBBadSelectStatement, "Invalid SELECT statement."},
        {acQBUnexpectedTokenAt, " Unexpected token \"%0:s\" at line %1:d, pos %2:d"},
        {acQBNestingTooDeep, "The statement is nested too deeply at %s."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(QBMessageText(c.message), c.text);
    }
}

TEST(QBLocalizerTest, LocalizersRegisterForTheirLifetime) {
    // Held by reference, so the check after the block sees the list as it is then, not as it was
    // before the localizer went away.
    const auto& registered = GetLanguageManager().Localizers();
    const auto isRegistered = [&](const TacQBLocalizerBase* localizer) {
        return std::find(registered.begin(), registered.end(), localizer) != registered.end();
    };
    // After the block this pointer is only compared with the registered ones and must not be
    // dereferenced, as its object is gone.
    const TacQBLocalizerBase* address = nullptr;
    {
        TacQBLocalizerStandalone localizer(u"Section");
        address = &localizer;
        EXPECT_TRUE(isRegistered(address));
    }
    EXPECT_FALSE(isRegistered(address));
}

TEST(QBLocalizerTest, DefaultStoresByKey) {
    TacQBLocalizerStandalone localizer(u"Section");
    localizer.SetDefaultText(u"pButtons.bOk.Caption", "OK");
    // Text keys ignore case, so this is the same key as above and Ok overwrites OK.
    localizer.SetDefaultText(u"PBUTTONS.BOK.CAPTION", "Ok");
    localizer.SetDefaultWideText(u"Caption", u"Straße");
    localizer.SetDefaultStrings(u"Items", MakeStringList({"one", "two"}));
    // A second list under the same key replaces the first whole: one item remains, not three.
    localizer.SetDefaultStrings(u"Items", MakeStringList({"three"}));

    EXPECT_EQ(localizer.GetDefaultText(u"pbuttons.bok.caption"), "Ok");
    EXPECT_EQ(localizer.GetDefaultText(u"Caption"), "") << "the ANSI and wide stores are separate";
    EXPECT_EQ(localizer.GetDefaultWideText(u"CAPTION"), u"Straße");
    EXPECT_EQ(localizer.GetDefaultWideText(u"missing"), u"");
    ASSERT_NE(localizer.GetDefaultStrings(u"Items"), nullptr);
    EXPECT_EQ(StringListItems(*localizer.GetDefaultStrings(u"Items")), (std::vector<std::string>{"three"}));
    EXPECT_EQ(localizer.GetDefaultStrings(u"items"), nullptr) << "list keys compare exactly";
}

TEST(QBLocalizerTest, DoLocalizeCallsTheHandlersInOrderThenOnLocalize) {
    TacQBLocalizerStandalone localizer(u"Section");
    std::vector<std::string> calls;
    // Assigned before the handlers are added, yet expected to run after them, so the order does
    // not depend on when OnLocalize was set.
    localizer.OnLocalize = [&](TacQBLocalizerBase* sender) {
        EXPECT_EQ(sender, &localizer);
        calls.push_back("OnLocalize");
    };
    localizer.AddLocalizeHandler([&](TacQBLocalizerBase*) { calls.push_back("first"); });
    localizer.AddLocalizeHandler([&](TacQBLocalizerBase*) { calls.push_back("second"); });
    localizer.Loaded();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "OnLocalize"}));
}

} // namespace
} // namespace velmar
