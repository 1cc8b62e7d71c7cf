/*
 * Checks the note dialogs and the about box by opening each from its resource with no parent,
 * driving it with a WM_COMMAND or a key press, then checking whether it closed, whether it was
 * accepted and what it stored in the settings. The note cases reset the stored integer first, so a
 * note's wanted() answer depends only on what the dialog under test wrote.
 */
#include <shell/ProgramInfo.h>
#include <shell/dialogs/NoteDialogs.h>

#include <platform/Settings.h>
#include <uikit/UIStatic.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>

using namespace shell;
using platform::kSettingsSection;
using ui::WM_COMMAND;

namespace {

// Reads an integer from the program's settings section and gives -1 when readSettingInt reports
// failure, so a missing key is told apart from a stored 0 or 1.
int setting(const QString& key)
{
    int value = -1;
    return platform::readSettingInt(kSettingsSection, key, value) ? value : -1;
}

} // namespace

TEST(NoteDialogs, TheTickedBoxSwitchesTheNoteOffOnOkOnly)
{
    struct Case {
        int resource;
        const char* key;
        bool tick;
        int command;
        int written;
    };
    // Only OK with the box ticked stores 1. OK without the tick stores 0, and Cancel leaves the 0
    // written before opening, even with the box ticked.
    const Case cases[] = {
        {NoteDialog::kFullScreenResource, "FullScreen", true, ui::IDOK, 1},
        {NoteDialog::kFullScreenResource, "FullScreen", false, ui::IDOK, 0},
        {NoteDialog::kFullScreenResource, "FullScreen", true, ui::IDCANCEL, 0},
        {NoteDialog::kSavedShapeResource, "SaveShapeExplanation", true, ui::IDOK, 1},
        {NoteDialog::kSavedShapeResource, "SaveShapeExplanation", false, ui::IDOK, 0},
    };
    for (const Case& c : cases) {
        const QString key = QString::fromLatin1(c.key);
        // Each case starts with the note wanted, whatever an earlier case stored under the same
        // key.
        platform::writeSettingInt(kSettingsSection, key, 0);
        NoteDialog note(c.resource);
        EXPECT_EQ(note.settingsKey(), key);
        EXPECT_TRUE(note.wanted());
        ASSERT_TRUE(note.open(nullptr, c.resource));
        if (c.tick)
            note.click(NoteDialog::kDoNotShowAgain);
        // The button id goes in the message's parameter, as a button click would send it.
        note.send(WM_COMMAND, std::uint32_t(c.command));
        EXPECT_FALSE(note.exists());
        EXPECT_EQ(setting(key), c.written) << c.key << " tick " << c.tick;
        // A new dialog for the same resource reads the setting again, so a stored 1 turns the note
        // off and a 0 keeps it on.
        EXPECT_EQ(NoteDialog(c.resource).wanted(), c.written != 1);
    }
}

TEST(NoteDialogs, TheShapeSavedNoteHasOnlyOk)
{
    NoteDialog note(NoteDialog::kShapeSavedResource);
    // An empty settings key means this note has nothing to store, so it is always wanted.
    EXPECT_TRUE(note.settingsKey().isEmpty());
    EXPECT_TRUE(note.wanted());
    ASSERT_TRUE(note.open(nullptr, note.resource()));
    // Neither the tick box nor a Cancel button exists, so control() returns null for both ids.
    EXPECT_EQ(note.control(NoteDialog::kDoNotShowAgain), nullptr);
    EXPECT_EQ(note.control(ui::IDCANCEL), nullptr);
    note.send(WM_COMMAND, ui::IDOK);
    EXPECT_TRUE(note.accepted());
}

TEST(NoteDialogs, AboutBoxNamesTheProgramAndItsVersion)
{
    AboutBox about;
    ASSERT_TRUE(about.open(nullptr, AboutBox::kResource));
    QStringList texts;
    // The toolkit's classes have no meta-object of their own, so no findChildren<UIStatic*>.
    for (const QWidget* child : about.findChildren<QWidget*>())
        if (const auto* label = dynamic_cast<const ui::UIStatic*>(child))
            texts << label->text();
    EXPECT_TRUE(texts.contains(QStringLiteral("Emblemist")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Version ") + programVersion()));
    about.send(WM_COMMAND, ui::IDOK);
    EXPECT_TRUE(about.accepted());
}

TEST(NoteDialogs, ReturnClosesTheAboutBoxAndEscapeCancels)
{
    // Return must accept and close the box, while Escape closes it without accepting.
    for (const auto& [key, accepted] : {std::pair{Qt::Key_Return, true}, {Qt::Key_Escape, false}}) {
        AboutBox about;
        ASSERT_TRUE(about.open(nullptr, AboutBox::kResource));
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&about, &press);
        EXPECT_FALSE(about.exists()) << key;
        EXPECT_EQ(about.accepted(), accepted) << key;
    }
}
