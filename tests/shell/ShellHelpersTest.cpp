/*
 * Tests the shell helpers that wrap dialogs and window placement: filter-text conversion for file
 * dialogs, table-driven message prompts, the colour and folder choosers, centring, the wait cursor
 * and trailing-slash handling. Each prompt test installs a ScriptedPrompts through ScopedPrompts,
 * queues its answers, and then checks both the returned value and what was recorded in asked.
 */
#include "ScriptedPrompts.h"

#include <support/TestFolders.h>

#include <platform/StringTable.h>

#include <gtest/gtest.h>

#include <QCursor>
#include <QGuiApplication>

using namespace shell;

TEST(ShellHelpers, FilterTextBecomesQtFilters)
{
    struct Case {
        const char* program;
        const char* qt;
    };
    // Each text splits on its own last character into description and pattern pairs. Patterns
    // joined by ";" become space-separated inside brackets after the description, and pairs are
    // joined with ";;". Empty text gives an empty filter.
    const Case cases[] = {
        {"Emblemist file (*.qzl)|*.qzl||", "Emblemist file (*.qzl) (*.qzl)"},
        {"Pictures|*.jpg;*.png|All|*.*||", "Pictures (*.jpg *.png);;All (*.*)"},
        // The separator is whatever the text ends with.
        {"Shapes#*.shp##", "Shapes (*.shp)"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qtFileFilter(QString::fromLatin1(c.program)), QString::fromLatin1(c.qt))
            << c.program;
}

TEST(ShellHelpers, MessagesTakeTheirTextFromTheTableAndReturnTheAnswer)
{
    ScriptedPrompts script;
    ScopedPrompts installed(script);
    // The expectations only hold if information takes nothing from this queue: question receives
    // No and questionWithCancel receives Cancel.
    script.answers = {MessageAnswer::No, MessageAnswer::Cancel};
    information(nullptr, 1737);
    EXPECT_EQ(question(nullptr, QStringLiteral("Sure?")), MessageAnswer::No);
    EXPECT_EQ(questionWithCancel(nullptr, 5165), MessageAnswer::Cancel);
    ASSERT_EQ(script.asked.size(), 3u);
    EXPECT_EQ(script.asked[0].text, StringTable::instance().text(1737));
    EXPECT_EQ(script.asked[0].messageKind, MessageKind::Information);
    EXPECT_EQ(script.asked[1].messageKind, MessageKind::Question);
    EXPECT_EQ(script.asked[2].messageKind, MessageKind::QuestionWithCancel);
    // The table text keeps its CRLF line break and gets the path filled in after it.
    EXPECT_EQ(formatString(1735, QStringLiteral("/a/b.qzl")),
              QStringLiteral("Cannot create file:\r\n/a/b.qzl"));
}

TEST(ShellHelpers, ColourChooserAnswersMinusOneWhenCancelled)
{
    ScriptedPrompts script;
    ScopedPrompts installed(script);
    // With no colourPick scripted, the chooser is treated as cancelled.
    EXPECT_EQ(colourChooser(nullptr, 0x123456), -1);
    script.colourPick = 0x00FF00;
    EXPECT_EQ(colourChooser(nullptr, 0x123456), 0x00FF00);
    // 1193046 is 0x123456 written as decimal text, so the prompt received the starting colour.
    EXPECT_EQ(script.asked.back().text, QStringLiteral("1193046")); // started at the colour
}

TEST(ShellHelpers, FolderPickerTrimsTrailingSlashesButKeepsTheRoot)
{
    ScriptedPrompts script;
    ScopedPrompts installed(script);
    script.path = QStringLiteral("/data/logos/");
    // The chosen path and the starting folder both lose their trailing slash.
    EXPECT_EQ(folderPicker(nullptr, QStringLiteral("Title"), QStringLiteral("/start/")),
              QStringLiteral("/data/logos"));
    EXPECT_EQ(script.asked.back().folder, QStringLiteral("/start"));
    EXPECT_EQ(script.asked.back().text, QStringLiteral("Title"));
    (void)folderPicker(nullptr, QString(), QStringLiteral("/"));
    EXPECT_EQ(script.asked.back().folder, QStringLiteral("/"));
    script.path.reset();
    // With no scripted path the picker is cancelled and returns an empty, false result.
    EXPECT_FALSE(folderPicker(nullptr, QString(), QString()));
}

TEST(ShellHelpers, CentringStaysOnTheArea)
{
    const QRect screen(0, 0, 1024, 768);
    // (1024 - 200) / 2 = 412 and (768 - 100) / 2 = 334. A window larger than the area clamps to
    // the area's corner, and on the second area x is 1024 + (800 - 200) / 2 = 1324.
    EXPECT_EQ(centredOn(QSize(200, 100), screen), QPoint(412, 334));
    EXPECT_EQ(centredOn(QSize(2000, 1000), screen), QPoint(0, 0));
    EXPECT_EQ(centredOn(QSize(200, 100), QRect(1024, 0, 800, 600)), QPoint(1324, 250));
    // Over another window: centred on it, but kept on the desktop and off negative space.
    EXPECT_EQ(centredOver(QSize(200, 100), QRect(100, 100, 400, 300), screen), QPoint(200, 200));
    // The centre of the window gives (950 - 100, 725 - 50) = (850, 675), which is clamped to (1024
    // - 200, 768 - 100) = (824, 668) so the dialog stays on the screen.
    EXPECT_EQ(centredOver(QSize(200, 100), QRect(900, 700, 100, 50), screen), QPoint(824, 668));
    EXPECT_EQ(centredOver(QSize(200, 100), QRect(-300, -300, 100, 50), screen), QPoint(0, 0));
}

TEST(ShellHelpers, WaitCursorRestoresThePreviousCursor)
{
    // The check only means something if no override cursor is already active when the test starts.
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    {
        WaitCursor wait;
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(ShellHelpers, TrailingSlash)
{
    EXPECT_EQ(withTrailingSlash(QStringLiteral("/a/b")), QStringLiteral("/a/b/"));
    // Repeated trailing slashes collapse to a single one. The root and the empty string are left
    // as they are.
    EXPECT_EQ(withTrailingSlash(QStringLiteral("/a/b//")), QStringLiteral("/a/b/"));
    EXPECT_EQ(withTrailingSlash(QStringLiteral("/")), QStringLiteral("/"));
    EXPECT_EQ(withTrailingSlash(QString()), QString());
}
