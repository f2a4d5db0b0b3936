/*
 * Drives the application's main window through its widgets and checks the results: page order,
 * captions, sizes, drawn text and shown errors. The fixture builds a fresh window for each test
 * from a scripted dialog service, which records messages instead of showing them, and an about
 * box. Tests reach widgets by object name, act by clicking tabs or triggering actions, then read
 * the current page, the widget state or the recorded messages. Most show the window first, because
 * page steps, focus and real layout sizes depend on it.
 */
#include "app/MDIForm.h"
#include "app/Form2.h"
#include "rtl/Exception.h"
#include "sql/WideStrings.h"
#include "ui/ScriptedDialogs.h"
#include "ui/TestApplication.h"

#include <Qsci/qscilexer.h>
#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace velmar {
namespace {

// The least size a control must reach on its page; larger is accepted.
struct StartingSize {
    const char* Control;
    QSize AtLeast;
};

class MDIFormTest : public testing::Test {
protected:
    MDIFormTest() {
        // Qt widgets can't be built before a QApplication exists, so this comes ahead of both
        // forms.
        test::TestApplication();
        // The second argument is what the about box calls to open a link; here it does nothing, so
        // a test can't launch an outside program.
        about = std::make_unique<TForm2>("/nonexistent/", [](const std::string&) {});
        form = std::make_unique<TMDIForm>(dialogs, *about);
    }

    // The lookup matches object name and type together, so a widget of another class counts as
    // missing. A miss is recorded as a failure but does not stop the test: null comes back, and a
    // caller that goes on to dereference it needs an ASSERT of its own.
    template <typename Widget>
    Widget* Find(const char* name) const {
        auto* widget = form->findChild<Widget*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    QTabWidget* Pager() const { return Find<QTabWidget>("AdvToolBarPager1"); }

    // The control's size once its page shows and the layouts have placed it; the page's own steps stay out.
    QSize ShownSize(const char* name) const {
        auto* control = Find<QWidget>(name);
        QTabWidget* pager = Pager();
        // Finds the page that holds the control at any depth. A control outside the pager matches
        // no page and leaves the current one showing.
        for (int page = 0; page < pager->count(); ++page)
            if (pager->widget(page)->isAncestorOf(control)) {
                // Blocks only the pager's own signals. Its tab bar and page stack are separate
                // objects, so the page still switches, while handlers of the pager's change signal
                // don't run; otherwise the result page could jump to the builder or the table list
                // could report an error in the middle of a measurement.
                const QSignalBlocker quiet(pager);
                pager->setCurrentIndex(page);
            }
        // Qt posts layout requests as events, so without this the control would still have its
        // size from before the switch.
        QApplication::processEvents();
        return control->size();
    }

    void ExpectStartingSizes(const std::vector<StartingSize>& sizes) const {
        for (const StartingSize& size : sizes) {
            const QSize shown = ShownSize(size.Control);
            EXPECT_GE(shown.width(), size.AtLeast.width()) << size.Control;
            EXPECT_GE(shown.height(), size.AtLeast.height()) << size.Control;
            // QWIDGETSIZE_MAX is Qt's default maximum, so equality in both directions shows that
            // no fixed or maximum size was set.
            EXPECT_EQ(Find<QWidget>(size.Control)->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX))
                << size.Control;
        }
    }

    QString ActivePageName() const { return Pager()->currentWidget()->objectName(); }

    // Sends a real mouse click to the middle of the tab, so the page's own steps run, unlike the
    // quiet switch in ShownSize. The index is the tab position: 0 is AdvPage3, 3 is AdvPage5, 4 is
    // AdvPage1.
    void ClickTab(int index) {
        QTabBar* bar = Pager()->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    }

    // Declared before the forms because members are destroyed in reverse order: the window goes
    // first, then the about box, then the dialogs the window reports to.
    test::ScriptedDialogs dialogs;
    std::unique_ptr<TForm2> about;
    std::unique_ptr<TMDIForm> form;
};

TEST_F(MDIFormTest, PagesAreInTabOrderWithTheirCaptions) {
    const std::pair<const char*, const char*> pages[] = {{"AdvPage3", "Query"},
                                                         {"AdvPage2", "Tables Exports"},
                                                         {"AdvPage4", "Wizard Query"},
                                                         {"AdvPage5", "Result Query"},
                                                         {"AdvPage1", "Connection Settings"}};
    QTabWidget* pager = Pager();
    // Fatal on purpose: with fewer pages, widget(i) would return null in the loop below.
    ASSERT_EQ(pager->count(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(pager->widget(i)->objectName().toStdString(), pages[i].first);
        EXPECT_EQ(pager->tabText(i).toStdString(), pages[i].second);
    }
}

TEST_F(MDIFormTest, MenusHoldTheirItemsInOrder) {
    // Turns a menu into a list of captions with "-" for a separator, so a single comparison covers
    // texts, order and separators.
    const auto captionsOf = [this](const char* menuName) {
        std::vector<std::string> captions;
        for (QAction* item : Find<QMenu>(menuName)->actions())
            captions.push_back(item->isSeparator() ? "-" : item->text().toStdString());
        return captions;
    };
    EXPECT_EQ(Find<QMenu>("File1")->title(), "File");
    EXPECT_EQ(captionsOf("File1"), (std::vector<std::string>{"New", "Open", "Save", "-", "Exit"}));
    EXPECT_EQ(Find<QMenu>("Process1")->title(), "Process ");
    EXPECT_EQ(captionsOf("Process1"),
              (std::vector<std::string>{"Convert to :", "TXT", "XLS", "DOC", "HTML", "DBF", "SQL", "XML",
                                        "MDB (Access)", "RTF", "SAV", "PDF", "Quattro", "SLK", "Lotus 1-2-3", "DIF"}));
    EXPECT_FALSE(Find<QAction>("Convertto1")->isEnabled());
    EXPECT_EQ(Find<QMenu>("About1")->title(), "About...");
    EXPECT_EQ(captionsOf("About1"), (std::vector<std::string>{"About Us"}));
    // The lookup itself is the check: Find records a failure for a name that is absent or isn't a
    // QAction.
    for (const char* name :
         {"New1", "Open1", "SaveAs1", "Exit1", "XT1",  "XLS1",     "DOC1", "HTML1",      "DBF1", "SQL1",
          "XML1", "CSV1",  "RTF1",    "PPS1",  "PDF1", "Quattro1", "SLK1", "Lottus1231", "DIF1", "AboutUs1"})
        Find<QAction>(name);
}

// One expected button. A null Caption or Hint means that property isn't checked, not that it must
// be empty.
struct ButtonCase {
    const char* Name;
    const char* Caption;
    const char* Hint;
    bool Enabled;
};

TEST_F(MDIFormTest, ButtonsCarryTheirCaptionsAndHints) {
    const ButtonCase buttons[] = {
        {"AdvGlowButton1", nullptr, "Export all Tables\nfor Access File", true},
        {"AdvGlowButton3", nullptr, "Export all Tables\nfor DBF File", true},
        {"AdvGlowButton9", "Select", "Select all Tables", true},
        {"AdvGlowButton10", "UnSelect", "UnSelect All Tables", true},
        {"AdvGlowButton11", "Select", "Browse the folder", true},
        {"AdvGlowButton5", "Connect", nullptr, true},
        {"AdvGlowButton4", "disconnect", nullptr, false},
        {"AdvGlowButton6", "Edit", nullptr, true},
        {"AdvGlowButton7", "Open File", nullptr, true},
        {"abrir", "...", nullptr, true},
        {"AdvShapeButton6", nullptr, nullptr, true},
    };
    for (const ButtonCase& b : buttons) {
        auto* button = Find<QToolButton>(b.Name);
        ASSERT_NE(button, nullptr);
        if (b.Caption) {
            EXPECT_EQ(button->text().toStdString(), b.Caption) << b.Name;
        }
        if (b.Hint) {
            EXPECT_EQ(button->toolTip().toStdString(), b.Hint) << b.Name;
        }
        EXPECT_EQ(button->isEnabled(), b.Enabled) << b.Name;
    }
}

TEST_F(MDIFormTest, HiddenControlsStayHidden) {
    // Needed before the loop: Qt widgets count as hidden until they or their parent are shown, so
    // isHidden() would prove nothing earlier.
    form->show();
    for (const char* name : {"AdvGlowButton2", "sbConnect", "sbEditMetadataContainer", "Button1"})
        EXPECT_TRUE(Find<QWidget>(name)->isHidden()) << name;
    // isVisible() also needs all ancestors visible, so this ties the button to what is on screen
    // right after show().
    EXPECT_TRUE(Find<QWidget>("AdvGlowButton1")->isVisible());
}

TEST_F(MDIFormTest, SyntaxProviderListIsDisplayOnly) {
    auto* list = Find<QComboBox>("cbSyntaxProvider");
    ASSERT_EQ(list->count(), 13);
    EXPECT_EQ(list->currentIndex(), 0);
    EXPECT_EQ(list->itemText(0), "ANSI SQL/92");
    EXPECT_EQ(list->itemText(9), "SQLite");
    EXPECT_EQ(list->itemText(12), "Universal");
    EXPECT_FALSE(list->isEnabled());
}

// The components no command uses are there with their settings and stay out of the window's work: the
// builder reads with a dialect of its own, the spare query stays closed on the window's connection, and the
// automatic dialects detect nothing.
TEST_F(MDIFormTest, ComponentsNoCommandUsesAreThereWithTheirSettings) {
    const TMDIFormComponents& components = form->Components();
    const std::vector<const TacBaseSyntaxProvider*> spare = {
        components.acUniversalSyntaxProvider1.get(), components.acUniversalSyntaxProvider3.get(),
        &components.acAutoSyntaxProvider1,           &components.acAutoSyntaxProvider2,
        &components.acSQL92SyntaxProvider1,          &components.acSQL89SyntaxProvider1,
        &components.acSQL2003SyntaxProvider1};
    // Compares addresses, so the builder may use a provider of the same class as long as it is a
    // different object.
    for (const TacBaseSyntaxProvider* provider : spare) EXPECT_NE(provider, form->QueryBuilderModel().SyntaxProvider());
    for (const TacBaseSyntaxProvider* universal :
         {components.acUniversalSyntaxProvider1.get(), components.acUniversalSyntaxProvider3.get()}) {
        TacWideStrings names;
        universal->GetBuiltinFunctionNames(names);
        // Fatal so that the reads of index 0 and 15, the two ends of the list, stay in range.
        ASSERT_EQ(names.GetCount(), 16);
        EXPECT_EQ(names.Get(0), u"Position");
        EXPECT_EQ(names.Get(15), u"Coalesce");
    }
    EXPECT_EQ(components.acSQL89SyntaxProvider1.GetIdentCaseSens(), TacIdentCaseSensitivity::icsNonSensitive);
    EXPECT_FALSE(components.acAutoSyntaxProvider1.HasDetectedProvider());
    EXPECT_FALSE(components.acAutoSyntaxProvider2.HasDetectedProvider());
    // The query must point at the window's own connection object, not at an equal one.
    EXPECT_EQ(components.ZQuery1.Connection(), &form->Connection());
    EXPECT_FALSE(components.ZQuery1.Active());
    EXPECT_FALSE(form->ADOConnection1().LoginPrompt());
    EXPECT_FALSE(form->ADOConnection1().Connected());
}

TEST_F(MDIFormTest, ShowOpensTheConnectionPage) {
    // Starts from another page, so that ending on AdvPage1 can only come from show().
    Pager()->setCurrentIndex(0);
    form->show();
    EXPECT_EQ(ActivePageName(), "AdvPage1");
}

TEST_F(MDIFormTest, ResultPageWithoutResultSwitchesToTheBuilder) {
    form->show();
    form->activateWindow();
    // QApplication::focusWidget() is null while no window of the application is active, so the
    // focus check below has to wait for activation.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    ClickTab(3);
    EXPECT_EQ(ActivePageName(), "AdvPage4");
    EXPECT_TRUE(Find<QWidget>("QueryBuilder")->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), Find<QWidget>("QueryBuilder"));
    EXPECT_TRUE(dialogs.Messages.empty());
}

// The table list is closed until a connection fills it: the page opens and the error is shown.
TEST_F(MDIFormTest, TableListBeforeAnyConnectionReportsTheClosedList) {
    form->show();
    ClickTab(1);
    EXPECT_EQ(ActivePageName(), "AdvPage2");
    // Fatal, since the next lines index the first message.
    ASSERT_EQ(dialogs.Messages.size(), 1u);
    EXPECT_EQ(dialogs.Messages[0].Text, "Cannot perform this operation on a closed dataset");
    EXPECT_EQ(dialogs.Messages[0].Icon, MessageIcon::Error);
}

TEST_F(MDIFormTest, PagesWithoutStepsJustSwitch) {
    form->show();
    // The window opens on AdvPage1, so going to tab 0 first makes the later click on tab 4 a real
    // page change.
    ClickTab(0);
    EXPECT_EQ(ActivePageName(), "AdvPage3");
    ClickTab(4);
    EXPECT_EQ(ActivePageName(), "AdvPage1");
    EXPECT_TRUE(dialogs.Messages.empty());
}

// The screen layout's sizes are where the window starts: on a screen with room for them each control gets
// at least its size on its page, and none is fixed (LargeControlsFollowTheWindow grows them).
TEST_F(MDIFormTest, LayoutOnAnExactly800PixelScreenUsesTheSmallBlock) {
    form->show();
    // The first argument picks the size block, with 800 itself falling in the small one; the
    // rectangle is the room the window may use. It is kept far larger than the block so that it
    // doesn't cut the sizes down.
    form->ApplyScreenLayout(800, QRect(0, 0, 1600, 1200));
    ExpectStartingSizes({{"QueryBuilder", {740, 350}},
                         {"editSQL", {740, 350}},
                         {"panelGrid", {740, 350}},
                         {"Grid", {740, 320}},
                         {"DBGrid1", {740, 320}}});
}

TEST_F(MDIFormTest, LayoutOnA1024PixelScreenUsesTheLargeBlock) {
    form->show();
    form->ApplyScreenLayout(1024, QRect(0, 0, 1600, 1200));
    ExpectStartingSizes({{"QueryBuilder", {990, 500}}, {"Grid", {1000, 500}}});
}

TEST_F(MDIFormTest, TheStartingSizeStaysOnTheScreen) {
    form->show();
    // Covers x 40 to 739 and y 30 to 509. Even the small block wants controls 740 wide, more than
    // the 700 available, so the layout has to give up its starting sizes to fit.
    const QRect available(40, 30, 700, 480);
    for (const int screenWidth : {800, 1024}) {
        // Puts the window where only 240 by 110 pixels remain to the right and below, so the
        // layout must move it as well as size it.
        form->move(500, 400);
        form->ApplyScreenLayout(screenWidth, available);
        EXPECT_TRUE(available.contains(form->frameGeometry())) << screenWidth;
    }
}

TEST_F(MDIFormTest, LargeControlsFollowTheWindow) {
    const std::pair<const char*, std::function<void(QWidget&)>> ways[] = {
        {"resized", [](QWidget& window) { window.resize(window.size() + QSize(150, 100)); }},
        {"maximized", [](QWidget& window) { window.showMaximized(); }},
    };
    for (const auto& [way, grow] : ways) {
        form->showNormal();
        // Starting from the smallest size leaves room to grow in both directions, even on a small
        // screen.
        form->resize(form->minimumSizeHint());
        QApplication::processEvents();
        for (const char* name : {"editSQL", "QueryBuilder", "DBGrid1", "panelGrid", "Grid"}) {
            // This call also brings the control's page forward, so both measurements are taken on
            // the same page and differ only by the window's growth.
            const QSize before = ShownSize(name);
            grow(*form);
            const QSize after = ShownSize(name);
            EXPECT_GT(after.width(), before.width()) << name << " " << way;
            EXPECT_GT(after.height(), before.height()) << name << " " << way;
            // Undoes the growth before the next control; a window left maximized could not grow
            // again.
            form->showNormal();
            form->resize(form->minimumSizeHint());
        }
    }
}

TEST_F(MDIFormTest, EditorShowsItsTextIn13PixelCourierNewOrAFixedPitchStandIn) {
    auto* editor = Find<QsciScintilla>("editSQL");
    // Takes the family the lexer settled on and rebuilds it at 13 pixels, so the same expectation
    // serves Courier New and a substitute font.
    QFont expected(editor->lexer()->font(0).family());
    expected.setPixelSize(13);
    EXPECT_TRUE(expected.family() == "Courier New" || QFontInfo(expected).fixedPitch())
        << expected.family().toStdString();
    const QFontMetricsF metrics(expected);
    // Asks the editor for the pixel width of a text in a given style, so the result reflects the
    // font it really uses, not the one the lexer was given.
    const auto textWidth = [editor](int style, const char* text) {
        return static_cast<int>(editor->SendScintilla(QsciScintillaBase::SCI_TEXTWIDTH, style, text));
    };
    // Every style the lexer colours, as the editor measures its text.
    for (int style = 0; style < 128; ++style) {
        // An empty description marks a style number the lexer doesn't use.
        if (editor->lexer()->description(style).isEmpty()) continue;
        // Ten narrow and ten wide letters take equal room only in a fixed-pitch font.
        EXPECT_EQ(textWidth(style, "iiiiiiiiii"), textWidth(style, "MMMMMMMMMM")) << style;
        // The slack of 2 pixels absorbs rounding but not a wrong size: Courier New advances 0.6 of
        // its size, so ten letters take about 78 pixels at 13 and 84 at 14.
        EXPECT_NEAR(textWidth(style, "MMMMMMMMMM"), metrics.horizontalAdvance(QStringLiteral("MMMMMMMMMM")), 2)
            << style;
    }
    // The first line as drawn: "select * from" stands from its ascenders to its baseline.
    form->show();
    // Called to bring the editor's page forward and lay it out before the picture is taken; the
    // size isn't used.
    ShownSize("editSQL");
    const QImage picture = editor->viewport()->grab().toImage();
    // The x position of the first character, so that anything in the margins to its left isn't
    // taken for text.
    const int textLeft = static_cast<int>(editor->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0, 0L));
    int top = -1;
    int bottom = -1;
    // Scans only the rows of the first line. A pixel darker than middle grey counts as ink: the
    // first such row sets top, each later one moves bottom down, and the rest of a row is skipped
    // once ink is found. Rows 3 to 12 would give a height of 10.
    for (int y = 0; y < editor->textHeight(0); ++y)
        for (int x = textLeft; x < picture.width(); ++x)
            if (qGray(picture.pixel(x, y)) < 128) {
                if (top < 0) top = y;
                bottom = y;
                break;
            }
    ASSERT_GE(top, 0) << "no text drawn";
    // A font's ascent includes some space above the letters, hence the allowance of 3 pixels; the
    // upper limit is the font size itself.
    EXPECT_GE(bottom - top + 1, qRound(metrics.ascent()) - 3);
    EXPECT_LE(bottom - top + 1, 13);
}

// The message strips keep a message of two lines whole: two lines of their own, or one long line wrapped.
TEST_F(MDIFormTest, MessageStripsShowTwoLinesWhole) {
    form->show();
    for (const char* name : {"lbBuilderError", "lbBuilderMessage"}) {
        auto* label = Find<QLabel>(name);
        // Lays the strip out first, because the loop below depends on its real width.
        ShownSize(name);
        QString wrapped;
        // Adds sentences until the text is at least one and a half times as wide as the strip, too
        // long for one line yet meant to fit on two. A strip 600 pixels wide gets at least 900
        // pixels of text.
        while (label->fontMetrics().horizontalAdvance(wrapped) < label->width() * 3 / 2)
            wrapped += QStringLiteral("The query cannot be read here. ");
        for (const QString& message : {QStringLiteral("The first line\nand the second"), wrapped.trimmed()}) {
            label->setText(message);
            // New text changes the height the label needs, so the layout has to run again before
            // measuring.
            ShownSize(name);
            // Whole-number division drops margins smaller than a line: a height of 34 with a
            // spacing of 15 gives 2.
            const int lines = label->heightForWidth(label->width()) / label->fontMetrics().lineSpacing();
            EXPECT_EQ(lines, 2) << name << " " << message.toStdString();
            EXPECT_GE(label->height(), label->heightForWidth(label->width())) << name << " " << message.toStdString();
            // A label can be tall enough and still reach past its parent's edge, where it would be
            // cut off.
            EXPECT_TRUE(label->parentWidget()->contentsRect().contains(label->geometry())) << name;
        }
        // Keeps this strip's message out of the layout when the next strip is measured.
        label->clear();
    }
}

TEST_F(MDIFormTest, AboutUsShowsTheAboutBoxModally) {
    form->show();
    QWidget* shown = nullptr;
    // Queued before the trigger because a modal box holds trigger() until it closes; the timer
    // fires inside the box's own event loop, notes the box and closes it. If no modal loop ran,
    // shown would stay null and the comparison would fail.
    QTimer::singleShot(0, [&shown] {
        shown = QApplication::activeModalWidget();
        if (shown) shown->close();
    });
    Find<QAction>("AboutUs1")->trigger();
    EXPECT_EQ(shown, about.get());
}

// A link of the about box that cannot be opened: the window shows the error in its message box, and the box
// stays open.
TEST_F(MDIFormTest, AnErrorInTheAboutBoxIsShownInAMessageBox) {
    // The link opener is fixed at construction, so this test needs its own about box with a
    // throwing one, and its own window bound to that box.
    TForm2 failing("/nonexistent/", [](const std::string&) { throw EInOutError("No mail program is set up"); });
    TMDIForm window(dialogs, failing);
    window.show();
    bool stillOpen = false;
    QTimer::singleShot(0, [&failing, &stillOpen] {
        QTest::mouseClick(failing.findChild<QLabel*>("Label1"), Qt::LeftButton);
        // Read after the click and before the close, so it tells whether the box survived the
        // error. It stays false if control doesn't come back from the click.
        stillOpen = failing.isVisible();
        failing.close();
    });
    window.findChild<QAction*>("AboutUs1")->trigger();
    ASSERT_EQ(dialogs.Messages.size(), 1u);
    EXPECT_EQ(dialogs.Messages[0].Text, "No mail program is set up");
    EXPECT_EQ(dialogs.Messages[0].Icon, MessageIcon::Error);
    EXPECT_TRUE(stillOpen);
}

TEST_F(MDIFormTest, ExitClosesTheWindow) {
    form->show();
    Find<QAction>("Exit1")->trigger();
    EXPECT_FALSE(form->isVisible());
}

} // namespace
} // namespace velmar
