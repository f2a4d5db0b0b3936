/*
 * Checks that a form's listed texts change with the current language and come back when none is
 * current. A localizer gets a form, a section name and a list of paths, each made of object names
 * and ending in a property. The list is filled before Loaded is called; after that, setting the
 * language manager's index is enough to rewrite the texts and the layout direction.
 */
#include "ui/QBLocalizerForm.h"

#include "ui/TestApplication.h"
#include "ui/TestLanguage.h"

#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace velmar::test {
namespace {

TEST(QBLocalizerFormTest, ListedTextsFollowTheCurrentLanguageAndReturnToTheirDefaults) {
    TestApplication();
    const NoLanguageAfterwards restore;
    QDialog form;
    form.setWindowTitle("Link Properties");
    auto* pButtons = new QWidget(&form);
    pButtons->setObjectName("pButtons");
    // Left without an object name on purpose of the path test: "pButtons.bOk" must find the button
    // although this widget lies between the two.
    auto* unnamedBox = new QWidget(pButtons);
    auto* bOk = new QPushButton("OK", unnamedBox);
    bOk->setObjectName("bOk");
    bOk->setToolTip("Accept");
    auto* gbType = new QGroupBox("Join Type", &form);
    gbType->setObjectName("gbType");
    auto* pcObjects = new QTabWidget(&form);
    pcObjects->setObjectName("pcObjects");
    // Needs no parent here, since addTab hands the page over to the tab widget. Its caption is the
    // text of its tab.
    auto* tsTables = new QWidget;
    tsTables->setObjectName("tsTables");
    pcObjects->addTab(tsTables, "Tables");
    auto* lAll = new QLabel("ALL", &form);
    lAll->setObjectName("lAll");

    // Declared after the form it refers to, so it is destroyed first.
    TacQBLocalizerForm localizer(form, u"TacTestForm");
    EXPECT_EQ(localizer.GetSectionName(), u"TacTestForm");
    // The last two paths have no entry in the test language, and bMissing names no widget; neither
    // may disturb the others.
    for (const char* path : {"Caption", "pButtons.bOk.Caption", "pButtons.bOk.Hint", "gbType.Caption",
                             "pcObjects.tsTables.Caption", "pButtons.bMissing.Caption", "gbType.Color"}) {
        localizer.Properties().Add(path);
    }
    localizer.Loaded();
    EXPECT_EQ(form.windowTitle(), "Link Properties");
    EXPECT_EQ(bOk->text(), "OK");

    // The section name must match the localizer's. The language also translates lAll, which is not
    // in the list, to show that the list decides.
    const int language = AddTestLanguage(u"TacTestForm",
                                         {{u"Caption", u"Verkn\u00fcpfung"},
                                          {u"pButtons.bOk.Caption", u"Gut"},
                                          {u"pButtons.bOk.Hint", u"Annehmen"},
                                          {u"gbType.Caption", u"Art"},
                                          {u"pcObjects.tsTables.Caption", u"Tabellen"},
                                          {u"lAll.Caption", u"ALLE"}},
                                         true);
    GetLanguageManager().SetCurrentIndex(language);
    EXPECT_EQ(form.windowTitle(), QString::fromStdU16String(u"Verkn\u00fcpfung"));
    EXPECT_EQ(bOk->text(), "Gut");
    EXPECT_EQ(bOk->toolTip(), "Annehmen");
    EXPECT_EQ(gbType->title(), "Art");
    EXPECT_EQ(pcObjects->tabText(0), "Tabellen");
    EXPECT_EQ(lAll->text(), "ALL") << "only listed texts are translated";
    EXPECT_EQ(form.layoutDirection(), Qt::RightToLeft);

    // Index -1 means no language, so the texts set before Loaded must return, along with the
    // left-to-right layout.
    GetLanguageManager().SetCurrentIndex(-1);
    EXPECT_EQ(form.windowTitle(), "Link Properties");
    EXPECT_EQ(bOk->text(), "OK");
    EXPECT_EQ(bOk->toolTip(), "Accept");
    EXPECT_EQ(gbType->title(), "Join Type");
    EXPECT_EQ(pcObjects->tabText(0), "Tables");
    EXPECT_EQ(form.layoutDirection(), Qt::LeftToRight);
}

TEST(QBLocalizerFormTest, AssignCopiesTheListedPaths) {
    TestApplication();
    QDialog form;
    TacQBLocalizerForm source(form, u"A");
    source.Properties().Add("Caption");
    TacQBLocalizerForm copy(form, u"B");
    // Only the paths are taken over; the copy keeps its own section name, "B".
    copy.Assign(source);
    ASSERT_EQ(copy.Properties().Count(), 1);
    EXPECT_EQ(copy.Properties().Strings(0), "Caption");
    EXPECT_EQ(copy.GetSectionName(), u"B");
}

} // namespace
} // namespace velmar::test
