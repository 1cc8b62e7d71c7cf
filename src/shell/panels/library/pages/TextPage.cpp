/*
 * Shows the text-style thumbnails from the text data folder above an edit field that holds the
 * text a drop creates. The field starts from the stored setting or a default string, is capped at
 * 255 characters, and is saved on destruction when it is not empty. A drop maps the thumbnail's
 * position to a canvas operation and passes that operation with the field's text.
 */
#include "TextPage.h"

#include "shell/panels/library/LibraryFiles.h"

#include "platform/Folders.h"
#include "platform/Settings.h"
#include "platform/StringTable.h"

#include <QPainter>

namespace shell::library {

namespace {
const QString kTextKey = QStringLiteral("defNewText");
constexpr int kMaximumText = 255;
} // namespace

TextPage::TextPage()
    : m_thumbnails(std::make_unique<ThumbnailList>(
          kThumbnails, ThumbnailLook{{80, 80}, 5, {4, 2}, ThumbnailMode::Bitmap, 2})),
      m_field(std::make_unique<ui::UIEdit>(kField, 0, kMaximumText))
{
}

TextPage::~TextPage() = default;

void TextPage::attach(LibraryDropper* dropper)
{
    LibraryPage::attach(dropper);
    connectDrops(*m_thumbnails, [this](int index, QPoint at) { drop(index, at); });
}

ui::UIResult TextPage::onCreate(const ui::UIMessage&)
{
    if (!m_thumbnails->create(this, QString()) || !m_field->create(this, QString()))
        return -1;
    const QString folder = platform::dataFolder(int(platform::DataKind::Text)).value_or(QString());
    m_thumbnails->load(folder, listFiles(folder, QStringLiteral("*.bmp")));
    QString text;
    // A missing setting and an empty one both give the default text.
    if (!platform::readSettingString(platform::kSettingsSection, kTextKey, text) || text.isEmpty())
        text = StringTable::instance().text(3005);
    m_field->setText(text.left(kMaximumText));
    return 0;
}

ui::UIResult TextPage::onDestroy(const ui::UIMessage&)
{
    const QString text = m_field->text();
    if (!text.isEmpty())
        platform::writeSettingString(platform::kSettingsSection, kTextKey, text);
    return 0;
}

void TextPage::drop(int index, QPoint canvasPoint)
{
    // The position in the name-sorted list picks the operation, so renaming a file can change the
    // text it creates. Positions past the fifth give 0 and drop nothing.
    const int operation = textOperationFor(index);
    if (!m_dropper || operation == 0)
        return;
    QString text = m_field->text().left(kMaximumText);
    // An emptied field is refilled with the default, so the dropped text and the field agree.
    if (text.isEmpty()) {
        text = StringTable::instance().text(3005);
        m_field->setText(text);
    }
    (void)m_dropper->dropText(operation, text, canvasPoint);
}

ui::UIResult TextPage::onSize(const ui::UIMessage&)
{
    const QRect area = clientRect();
    m_thumbnails->moveWindow(0, 0, area.width(), std::max(0, area.height() - kBottom));
    // The field sits 26 pixels above the bottom edge, inside the kBottom strip it shares with the
    // help text.
    m_field->moveWindow(4, area.height() - 26, std::max(0, area.width() - 8), 20);
    return 0;
}

void TextPage::paint(ui::UIPaintDC& dc)
{
    const QRect area = clientRect();
    dc.painter()->fillRect(area, ui::theme().colour(ui::ThemeColour::DrawParentBack));
    drawHelp(dc, QRect(4, area.height() - kBottom + 6, area.width() - 8, kBottom - 38), 3004);
}

} // namespace shell::library
