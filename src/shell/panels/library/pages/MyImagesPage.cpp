/*
 * Shows picture thumbnails from a folder the user types or browses to, and drops the chosen
 * picture on the canvas as a type-1 file. The folder lives in the edit field: creation reads it
 * from settings or uses the pictures folder, and destruction writes it back. Browse and refresh
 * both end in reload, which lists the folder again.
 */
#include "MyImagesPage.h"

#include "shell/ShellHelpers.h"
#include "shell/panels/library/LibraryFiles.h"

#include "platform/Folders.h"
#include "platform/Settings.h"
#include "platform/StringTable.h"

#include <QPainter>

namespace shell::library {

namespace {
const QString kFolderKey = QStringLiteral("defMyImageFolder");
} // namespace

MyImagesPage::MyImagesPage()
    : m_thumbnails(std::make_unique<ThumbnailList>(
          kThumbnails, ThumbnailLook{{90, 90}, 20, {8, 8}, ThumbnailMode::Picture})),
      m_field(std::make_unique<ui::UIEdit>(kField, 0, 259)),
      m_browse(std::make_unique<ui::UIWindowButton>(kBrowse, ui::ButtonText{{}, 3006})),
      m_refresh(std::make_unique<ui::UIWindowButton>(kRefresh, ui::ButtonText{{}, 3007}))
{
}

MyImagesPage::~MyImagesPage() = default;

void MyImagesPage::attach(LibraryDropper* dropper)
{
    LibraryPage::attach(dropper);
    connectDrops(*m_thumbnails, [this](int index, QPoint at) { drop(index, at); });
}

ui::UIResult MyImagesPage::onCreate(const ui::UIMessage&)
{
    if (!m_thumbnails->create(this, QString()) || !m_field->create(this, QString()) ||
        !m_browse->create(this, QString()) || !m_refresh->create(this, QString()))
        return -1;
    QString folder;
    // A setting that is missing and one that is empty both fall back to the pictures folder.
    if (!platform::readSettingString(platform::kSettingsSection, kFolderKey, folder) ||
        folder.isEmpty())
        folder = platform::picturesFolder();
    m_field->setText(folder);
    reload();
    return 0;
}

ui::UIResult MyImagesPage::onDestroy(const ui::UIMessage&)
{
    const QString folder = m_field->text();
    // An empty field is not saved, so the last stored folder stays in place.
    if (!folder.isEmpty())
        platform::writeSettingString(platform::kSettingsSection, kFolderKey, folder);
    return 0;
}

void MyImagesPage::reload()
{
    WaitCursor wait;
    // The trailing slash lets the folder be joined straight to each listed name when the
    // thumbnails are drawn and dropped.
    const QString folder = withTrailingSlash(m_field->text());
    m_thumbnails->load(folder, folder.isEmpty() ? QStringList()
                                                : listFiles(folder, QStringLiteral("graphics")));
}

void MyImagesPage::browse()
{
    const std::optional<QString> chosen =
        folderPicker(this, StringTable::instance().text(7003), m_field->text());
    // A cancelled picker leaves the field and the thumbnails as they were.
    if (!chosen)
        return;
    m_field->setText(*chosen);
    reload();
}

void MyImagesPage::drop(int index, QPoint canvasPoint)
{
    const ThumbnailClient& rows = m_thumbnails->thumbnails();
    if (m_dropper && index >= 0 && index < int(rows.names().size()))
        (void)m_dropper->dropFile(1, rows.folder() + rows.names()[index], canvasPoint);
}

ui::UIResult MyImagesPage::onCommand(const ui::UIMessage& m)
{
    // The low 16 bits of wParam carry the id of the control that sent the command.
    const int id = int(m.wParam & 0xFFFF);
    if (id == kBrowse)
        browse();
    else if (id == kRefresh)
        reload();
    return 0;
}

ui::UIResult MyImagesPage::onSize(const ui::UIMessage&)
{
    const QRect area = clientRect();
    const int w = area.width();
    // The bottom kBottom pixels hold the help text, the field and the buttons. On a page 400
    // pixels high they start at y 260, with the field at 312 and the buttons at 340.
    const int top = std::max(0, area.height() - kBottom);
    m_thumbnails->moveWindow(0, 0, w, top);
    m_field->moveWindow(4, top + 52, std::max(0, w - 8), 20);
    // The two buttons split the width that remains after 4-pixel margins and a 4-pixel gap, so a
    // width of 200 gives two buttons 94 wide.
    const int buttonWidth = std::max(0, (w - 12) / 2);
    m_browse->moveWindow(4, top + 80, buttonWidth, ui::metric::pushButtonHeight);
    m_refresh->moveWindow(8 + buttonWidth, top + 80, buttonWidth, ui::metric::pushButtonHeight);
    return 0;
}

void MyImagesPage::paint(ui::UIPaintDC& dc)
{
    const QRect area = clientRect();
    dc.painter()->fillRect(area, ui::theme().colour(ui::ThemeColour::DrawParentBack));
    drawHelp(dc, QRect(4, area.height() - kBottom + 6, area.width() - 8, 44), 3008);
}

} // namespace shell::library
