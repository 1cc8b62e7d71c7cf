/*
 * Shows the program's one-off notes and its about box. Each note's title, subtitle, text and
 * settings key come from a table looked up by resource number; the constructor copies them, the
 * show functions call wanted before running the dialog, and OK stores 1 under the key when the
 * user ticks the box. AboutBox lays out the name, version and description beside a space that its
 * paint fills with a drawn mark.
 */
#include "NoteDialogs.h"

#include "shell/ProgramInfo.h"

#include "platform/Settings.h"
#include "platform/StringTable.h"
#include "uikit/UITheme.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace shell {

using namespace ui;

namespace {

// One note: the resource it answers to, its texts, and the settings key whose stored 1 suppresses
// it.
struct NoteText {
    int resource;
    const char* title;
    const char* subtitle;
    const char* text;
    const char* key; // "" = no check box
};

const NoteText kNotes[] = {
    {NoteDialog::kFullScreenResource, "Full-screen editing", "The canvas now fills the screen.",
     "The tool bar and the panels are hidden while you work. Move the pointer to the top edge "
     "of the screen for the tool bar, to the left edge for the settings panel and to the right "
     "edge for the library panel.\n\nTo return to the normal view, press Esc or F11, or click "
     "the close box in the top-right corner.",
     "FullScreen"},
    {NoteDialog::kSavedShapeResource, "Shape saved", "Your shape is in your shape library.",
     "Saved shapes can be used in your logos: open the shape pages of the library panel in the "
     "logo editor and drag the shape onto the canvas.",
     "SaveShapeExplanation"},
    {NoteDialog::kShapeSavedResource, "Shape saved", "The edited shape was saved.",
     "The shape was saved to your shape library, and the library now shows the new version.", ""},
};

// An unknown resource gets the first entry, so it becomes the full-screen note and resource() then
// reports that note's number.
const NoteText& noteOf(int resource)
{
    for (const NoteText& note : kNotes)
        if (note.resource == resource)
            return note;
    return kNotes[0];
}

} // namespace

NoteDialog::NoteDialog(int resource)
    : DialogFrame(QString::fromLatin1(noteOf(resource).title),
                  QString::fromLatin1(noteOf(resource).subtitle), QSize(440, 270)),
      m_resource(noteOf(resource).resource), m_text(QString::fromLatin1(noteOf(resource).text)),
      m_key(QString::fromLatin1(noteOf(resource).key))
{
}

// Only a stored value reading exactly 1 suppresses the note: no key, an unreadable setting or any
// other value shows it.
bool NoteDialog::wanted() const
{
    int value = 0;
    return m_key.isEmpty() || !platform::readSettingInt(platform::kSettingsSection, m_key, value) ||
           value != 1;
}

void NoteDialog::build()
{
    addLabel(kStaticId, m_text, QRect(kMargin, headerHeight() + 14, 440 - 2 * kMargin, 110), false,
             true);
    // Notes without a key get no check box, so command never reads one for them.
    if (!m_key.isEmpty())
        addCheckBox(kDoNotShowAgain, QStringLiteral("Do not show this again"),
                    QRect(kMargin, footerTop() - 32, 300, 20));
    addFooterButtons(StringTable::instance().text(1007), FooterCancel::Left);
}

void NoteDialog::command(int id, std::uint32_t, std::int32_t)
{
    // Only OK writes the setting and closes; every other id is ignored here.
    if (id != IDOK)
        return;
    if (!m_key.isEmpty() && isChecked(kDoNotShowAgain))
        platform::writeSettingInt(platform::kSettingsSection, m_key, 1);
    accept();
}

AboutBox::AboutBox()
    : DialogFrame(QStringLiteral("About ") + QString::fromLatin1(kApplicationTitle),
                  QStringLiteral("The logo designer."), QSize(420, 260))
{
}

void AboutBox::build()
{
    // Text starts 84 pixels in, leaving room for the 64-pixel mark that paint draws at kMargin.
    const int x = kMargin + 84;
    addLabel(kStaticId, QString::fromLatin1(kApplicationTitle),
             QRect(x, headerHeight() + 18, 280, 22), true);
    addLabel(kStaticId, QStringLiteral("Version ") + programVersion(),
             QRect(x, headerHeight() + 42, 280, 20));
    addLabel(kStaticId,
             QStringLiteral("Design logos from shapes, text, pictures and effects, and export "
                            "them as pictures or PDF."),
             QRect(x, headerHeight() + 68, 420 - x - kMargin, 60), false, true);
    addFooterButtons(StringTable::instance().text(1007), FooterCancel::Left);
}

void AboutBox::command(int id, std::uint32_t, std::int32_t)
{
    if (id == IDOK)
        accept();
}

void AboutBox::paint(UIPaintDC& dc)
{
    // The base frame is drawn first so the mark lies on top; save and restore keep the
    // antialiasing, pen and brush from reaching later painting.
    DialogFrame::paint(dc);
    // The program's mark: a blue tile with a white emblem, drawn so it needs no picture file.
    QPainter& p = *dc.painter();
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF tile(kMargin, headerHeight() + 18, 64, 64);
    QLinearGradient fill(tile.topLeft(), tile.bottomRight());
    fill.setColorAt(0, QColor(86, 146, 240));
    fill.setColorAt(1, theme().colour(ThemeColour::EditFocusFrame));
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(tile, 14, 14);
    // A shield symmetric about the tile's centre: a point at the top, shoulders 14 pixels in from
    // the sides, and two curves meeting 10 pixels above the bottom.
    QPainterPath shield;
    const QPointF c = tile.center();
    shield.moveTo(c.x(), tile.top() + 12);
    shield.lineTo(tile.right() - 14, tile.top() + 20);
    shield.cubicTo(tile.right() - 14, tile.top() + 40, c.x() + 10, tile.bottom() - 14, c.x(),
                   tile.bottom() - 10);
    shield.cubicTo(c.x() - 10, tile.bottom() - 14, tile.left() + 14, tile.top() + 40,
                   tile.left() + 14, tile.top() + 20);
    shield.closeSubpath();
    p.setBrush(Qt::white);
    p.drawPath(shield);
    p.setBrush(theme().colour(ThemeColour::EditFocusFrame));
    p.drawEllipse(QPointF(c.x(), c.y() - 1), 7, 7);
    p.restore();
}

void showFullScreenNote(UIWindow* owner)
{
    NoteDialog note(NoteDialog::kFullScreenResource);
    if (note.wanted())
        note.run(owner, note.resource());
}

void showSavedShapeNote(UIWindow* owner)
{
    NoteDialog note(NoteDialog::kSavedShapeResource);
    if (note.wanted())
        note.run(owner, note.resource());
}

// No wanted check: this note has no settings key, so it always shows.
void showShapeSavedNote(UIWindow* owner)
{
    NoteDialog note(NoteDialog::kShapeSavedResource);
    note.run(owner, note.resource());
}

void showAboutBox(UIWindow* owner)
{
    AboutBox about;
    about.run(owner, AboutBox::kResource);
}

} // namespace shell
