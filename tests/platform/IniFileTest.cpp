/*
 * Tests the INI reader and writer and the settings functions built on them. IniFile matches
 * section and key names without regard to case and trims blanks and surrounding quotes from
 * values. On a write it changes an existing line in place, adds new keys to their section and new
 * sections at the end, and writes CRLF line ends. The settings tests write through to the settings
 * file under EMBLEMIST_HOME, read back the values and treat an empty stored value as absent.
 */
#include "platform/IniFile.h"
#include "platform/Folders.h"
#include "platform/Settings.h"

#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <QFile>

using platform::IniFile;

// Of the two width keys after [settings], the first wins, so the value is 640 not 800, and the key
// in [Other] does not answer for another section. "empty=" gives a present but empty value, unlike
// a missing key, which tests false.
TEST(IniFile, LooksUpSectionsAndKeysWithoutRegardToCase)
{
    const IniFile ini =
        IniFile::fromText(QStringLiteral("; comment\n[Other]\nwidth=1\n[settings]\n  Width = 640 "
                                         "\nwidth=800\nname=\"a b\"\nempty=\n"));
    EXPECT_EQ(ini.value(QStringLiteral("SETTINGS"), QStringLiteral("WIDTH")),
              QStringLiteral("640"));
    EXPECT_EQ(ini.value(QStringLiteral("Settings"), QStringLiteral("name")), QStringLiteral("a b"));
    EXPECT_EQ(ini.value(QStringLiteral("Settings"), QStringLiteral("empty")), QString());
    EXPECT_FALSE(ini.value(QStringLiteral("Settings"), QStringLiteral("missing")));
    EXPECT_FALSE(ini.value(QStringLiteral("Missing"), QStringLiteral("width")));
}

// Key and section names given in another case reuse the existing line, so x=1 becomes x=5. A new
// key in A goes after its last key and before the blank line, and the new section C is appended
// after B. The comment and the blank line stay, and every line end becomes CRLF.
TEST(IniFile, WritesInPlaceAndKeepsEverythingElse)
{
    IniFile ini = IniFile::fromText(QStringLiteral("; keep me\n[A]\nx=1\n\n[B]\ny=2\n"));
    ini.setValue(QStringLiteral("a"), QStringLiteral("X"), QStringLiteral("5"));
    ini.setValue(QStringLiteral("A"), QStringLiteral("z"), QStringLiteral("6"));
    ini.setValue(QStringLiteral("C"), QStringLiteral("w"), QStringLiteral("7"));
    EXPECT_EQ(ini.toText(), QStringLiteral("; keep me\r\n[A]\r\nx=5\r\nz=6\r\n\r\n[B]\r\ny=2\r\n"
                                           "[C]\r\nw=7\r\n"));
    // removeKey matches names without regard to case too.
    ini.removeKey(QStringLiteral("b"), QStringLiteral("Y"));
    EXPECT_FALSE(ini.value(QStringLiteral("B"), QStringLiteral("y")));
}

// parseDecimal skips leading blanks, takes an optional sign and the digits that follow, and stops
// at the first non-digit. No digits give 0, so "0x10" reads only the 0, and overflow is clamped to
// the int range.
TEST(IniFile, ParsesDecimalLikeThePlatform)
{
    const struct {
        const char* text;
        int value;
    } cases[] = {{"42", 42},
                 {"  -7px", -7},
                 {"+5", 5},
                 {"abc", 0},
                 {"", 0},
                 {"0x10", 0},
                 {"99999999999", 2147483647},
                 {"-2147483648", -2147483647 - 1}};
    for (const auto& c : cases)
        EXPECT_EQ(platform::parseDecimal(QString::fromLatin1(c.text)), c.value) << c.text;
}

// Reading a key never written returns false and leaves the output untouched, so -1 stays.
TEST(Settings, ReadsWhatWasWrittenAndTreatsEmptyAsAbsent)
{
    int value = -1;
    EXPECT_FALSE(
        platform::readSettingInt(platform::kSettingsSection, QStringLiteral("PaletteID"), value));
    EXPECT_EQ(value, -1);

    ASSERT_TRUE(
        platform::writeSettingInt(platform::kSettingsSection, QStringLiteral("PaletteID"), -3));
    ASSERT_TRUE(platform::writeSettingString(platform::kFontPopupSection,
                                             QStringLiteral("PreviewSize"), QStringLiteral("48")));
    // An empty string is accepted on write but reads back as absent.
    ASSERT_TRUE(platform::writeSettingString(platform::kSettingsSection,
                                             QStringLiteral("defNewText"), QString()));
    // Lookups ignore the key's case, and the string "48" reads back as an int.
    EXPECT_TRUE(
        platform::readSettingInt(platform::kSettingsSection, QStringLiteral("paletteid"), value));
    EXPECT_EQ(value, -3);
    EXPECT_TRUE(platform::readSettingInt(platform::kFontPopupSection, QStringLiteral("PreviewSize"),
                                         value));
    EXPECT_EQ(value, 48);
    QString text;
    EXPECT_FALSE(platform::readSettingString(platform::kSettingsSection,
                                             QStringLiteral("defNewText"), text));

    const QString path = platform::settingsFilePath();
    EXPECT_TRUE(path.startsWith(qEnvironmentVariable("EMBLEMIST_HOME")));
    EXPECT_TRUE(path.endsWith(QStringLiteral("/Emblemist/Settings/Emblemist.ini")));
    // The raw file keeps the key in the case it was written with.
    EXPECT_TRUE(readTestFile(path).contains("PaletteID=-3"));
}

// The optional size counts the terminator like a character buffer, so 4 keeps three characters.
TEST(Settings, CutsStringsToTheBufferSize)
{
    ASSERT_TRUE(platform::writeSettingString(platform::kSettingsSection, QStringLiteral("long"),
                                             QStringLiteral("abcdef")));
    QString text;
    ASSERT_TRUE(
        platform::readSettingString(platform::kSettingsSection, QStringLiteral("long"), text, 4));
    EXPECT_EQ(text, QStringLiteral("abc"));
}
