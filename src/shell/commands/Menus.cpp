/*
 * Builds the main window's menu trees as nested UIMenuItem values. A leaf holds its text and
 * command number. A submenu holds its text, command 0 and its children. An item with every field
 * at its default is the separator. Texts carry the mnemonic ampersand and, after a tab, the
 * shortcut text. The two public builders share the File, View and Help menus and the start of the
 * Edit menu, and differ only in the rest of Edit; each call builds fresh values and reads the
 * string-table texts at that moment.
 */
#include "Menus.h"

#include "CommandIds.h"

#include "platform/StringTable.h"

namespace shell {

namespace {

using ui::UIMenuItem;

// A leaf: the literal is read as UTF-8 and the child list stays empty.
UIMenuItem entry(const char* text, int command)
{
    return {QString::fromUtf8(text), command, {}};
}

UIMenuItem separator()
{
    return {};
}

// A submenu heading carries command 0; its children are moved in from `items`.
UIMenuItem sub(const char* text, std::vector<UIMenuItem> items)
{
    return {QString::fromUtf8(text), 0, std::move(items)};
}

// String-table ids of the Recent files submenu title and of its placeholder entry.
constexpr int kRecentFilesId = 6012;
constexpr int kNoRecentFilesId = 6013;

// The entries are filled in as the menu opens, from the files that still exist.
UIMenuItem recentFilesMenu()
{
    const StringTable& strings = StringTable::instance();
    return {strings.text(kRecentFilesId),
            0,
            {{strings.text(kNoRecentFilesId), cmd::kNoRecentFiles, {}}}};
}

UIMenuItem fileMenu()
{
    // The numbers are the cmd values 1000-1006 written out; Save as template and Batch export take
    // their text from the string table instead of a literal.
    return sub("&File", {entry("&New logo...\tCtrl+N", 1000),
                         entry("&Open...\tCtrl+O", 1001),
                         recentFilesMenu(),
                         separator(),
                         entry("&Save\tCtrl+S", 1002),
                         entry("Save &as...\tCtrl+Shift+S", 1003),
                         {StringTable::instance().text(6104), cmd::kSaveAsTemplate, {}},
                         separator(),
                         entry("&Export as picture...\tCtrl+E", 1004),
                         {StringTable::instance().text(6302), cmd::kBatchExport, {}},
                         separator(),
                         entry("&Print...\tCtrl+P", 1005),
                         separator(),
                         entry("E&xit\tAlt+F4", 1006)});
}

UIMenuItem zoomMenu()
{
    // Fit to screen (1103) is listed before 1:1 (1102), so the shortcuts run from Ctrl+4 down to
    // Ctrl+1 in menu order.
    return sub("&Zoom", {entry("Zoom &in\tCtrl+4", 1100), entry("Zoom &out\tCtrl+3", 1101),
                         entry("&Fit to screen\tCtrl+2", 1103), entry("&1:1\tCtrl+1", 1102)});
}

UIMenuItem alignMenu()
{
    // Commands 1018-1023 lie inside the canvas's edit range kFirstEdit..kLastEdit.
    return sub("Ali&gn", {entry("&Top\tCtrl+D", 1018), entry("&Bottom\tCtrl+T", 1019),
                          entry("&Left\tCtrl+W", 1020), entry("&Right\tCtrl+R", 1021), separator(),
                          entry("&Vertical centre\tCtrl+J", 1022),
                          entry("&Horizontal centre\tCtrl+I", 1023)});
}

std::vector<UIMenuItem> editHead()
{
    // Undo to Select all, commands 1007-1013, open both Edit menus.
    return {entry("&Undo\tCtrl+Z", 1007),
            entry("&Redo\tCtrl+Y", 1008),
            separator(),
            entry("Cu&t\tCtrl+X", 1009),
            entry("&Copy\tCtrl+C", 1010),
            entry("&Paste\tCtrl+V", 1011),
            separator(),
            entry("&Delete\tDel", 1012),
            separator(),
            entry("Select &all\tCtrl+A", 1013)};
}

UIMenuItem viewMenu()
{
    return sub("&View",
               {entry("&Logo editor\tCtrl+F2", 1028), entry("&Shape editor\tCtrl+F5", 1700),
                entry("&Templates\tCtrl+F3", 1029), entry("&Online resources\tCtrl+F4", 1030),
                separator(), entry("&Full screen\tF11", 1500)});
}

UIMenuItem helpMenu()
{
    return sub("&Help",
               {entry("&Help topics\tF1", 1031), separator(), entry("Emblemist on the &web", 1033),
                separator(), entry("Automatic &update settings...", 1035),
                entry("&Check for updates now", 1036), separator(),
                entry("&About Emblemist...", 1034)});
}

} // namespace

std::vector<UIMenuItem> logoEditorMenu()
{
    // The logo editor's Edit menu appends lock, hide, align, arrange, group, zoom and the Canvas
    // dialog (1104) to the shared head.
    std::vector<UIMenuItem> edit = editHead();
    edit.push_back(separator());
    edit.push_back(
        sub("&Lock", {entry("&Lock\tCtrl+L", 1014), entry("&Unlock all\tCtrl+K", 1015)}));
    edit.push_back(sub("&Hide", {entry("&Hide\tCtrl+H", 1016), entry("&Show all\tCtrl+U", 1017)}));
    edit.push_back(separator());
    edit.push_back(alignMenu());
    edit.push_back(sub("A&rrange", {entry("Bring &forward\tCtrl+M", 1024),
                                    entry("Send &backward\tCtrl+B", 1025)}));
    edit.push_back(separator());
    edit.push_back(entry("&Group\tCtrl+G", 1026));
    edit.push_back(entry("U&ngroup\tCtrl+F", 1027));
    edit.push_back(separator());
    edit.push_back(zoomMenu());
    edit.push_back(separator());
    edit.push_back(entry("Ca&nvas...\tCtrl+0", 1104));
    return {fileMenu(), sub("&Edit", std::move(edit)), viewMenu(), helpMenu()};
}

std::vector<UIMenuItem> shapeEditorMenu()
{
    // The shape editor's Edit menu puts zoom and align one after the other with no separator
    // between them, then the two flips; it has no Canvas entry.
    std::vector<UIMenuItem> edit = editHead();
    edit.push_back(separator());
    edit.push_back(zoomMenu());
    edit.push_back(alignMenu());
    edit.push_back(separator());
    edit.push_back(entry("Flip &horizontally\tCtrl+8", 1800));
    edit.push_back(entry("Flip &vertically\tCtrl+9", 1801));
    return {fileMenu(), sub("&Edit", std::move(edit)), viewMenu(), helpMenu()};
}

} // namespace shell
