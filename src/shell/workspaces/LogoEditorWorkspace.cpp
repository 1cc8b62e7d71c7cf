/*
 * Lays out the logo editor as three columns: the settings panel on the left, the canvas area in
 * the middle and the library panel on the right, with a splitter gap between each. The side widths
 * are read from the settings on creation, saved on destroy, and clamped at every layout to at
 * least their minimums and at most a third (settings) or a quarter (library) of the width.
 * Dragging a gap with the left button shows a ghost at the clamped position while moving, and the
 * new width is applied on release.
 */
#include "LogoEditorWorkspace.h"

#include "shell/commands/CommandIds.h"

#include "platform/Settings.h"
#include "uikit/UITheme.h"

#include <QPainter>

namespace shell {

namespace {

// Settings keys for the two panel widths.
const QString kSettingsWidthKey = QStringLiteral("settingsWindowWidth");
const QString kLibraryWidthKey = QStringLiteral("libraryWindowWidth");

// Two thin dark lines 6 pixels apart, drawn over whatever lies below while a splitter moves.
class SplitterGhost final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(QRect(0, 0, 1, height()), QColor(60, 60, 60));
        painter.fillRect(QRect(width() - 1, 0, 1, height()), QColor(60, 60, 60));
    }
};

} // namespace

LogoEditorWorkspace::LogoEditorWorkspace(RenderPipeline& pipeline)
    : ui::UIWindow(cmd::kLogoEditor), m_canvas(pipeline)
{
}

// leaveFullScreen returns at once when the canvas is not full screen, so calling it here
// unconditionally is harmless.
LogoEditorWorkspace::~LogoEditorWorkspace()
{
    // Ended in full screen: the canvas area's holders would otherwise take the tool bar and the
    // panels, which have owners of their own, down with them.
    m_canvas.leaveFullScreen(*this);
}

ui::UIResult LogoEditorWorkspace::onCreate(const ui::UIMessage&)
{
    int width = 0;
    if (platform::readSettingInt(platform::kSettingsSection, kSettingsWidthKey, width))
        m_settingsWidth = std::max(width, kSettingsMinimum);
    if (platform::readSettingInt(platform::kSettingsSection, kLibraryWidthKey, width))
        m_libraryWidth = std::max(width, kLibraryMinimum);
    // Any child that fails to create fails the workspace's creation.
    if (!m_settings.create(this, QString()) || !m_canvas.create(this, QString()) ||
        !m_library.create(this, QString()))
        return -1;
    return 0;
}

ui::UIResult LogoEditorWorkspace::onDestroy(const ui::UIMessage&)
{
    platform::writeSettingInt(platform::kSettingsSection, kSettingsWidthKey, m_settingsWidth);
    platform::writeSettingInt(platform::kSettingsSection, kLibraryWidthKey, m_libraryWidth);
    return 0;
}

int LogoEditorWorkspace::settingsWidthFor(int x, int workspaceWidth)
{
    // A pointer left of the minimum snaps to it; otherwise capped at a third of the width, with
    // the minimum winning when a third is smaller. For a 900-wide workspace, x=500 gives 300.
    if (x < kSettingsMinimum)
        return kSettingsMinimum;
    return std::max(kSettingsMinimum, std::min(x, workspaceWidth / 3));
}

int LogoEditorWorkspace::libraryWidthFor(int x, int workspaceWidth)
{
    // The library's width is the distance from the pointer to the right edge: for 1000 wide, x=700
    // gives 300, capped to 250, a quarter.
    const int width = workspaceWidth - x;
    if (x > workspaceWidth || width < kLibraryMinimum)
        return kLibraryMinimum;
    return std::max(kLibraryMinimum, std::min(width, workspaceWidth / 4));
}

void LogoEditorWorkspace::layout()
{
    if (!exists())
        return;
    const int w = clientRect().width(), h = clientRect().height();
    // Saved widths are clamped again against the current size, so shrinking the window narrows the
    // panels.
    m_settingsWidth = std::max(kSettingsMinimum, std::min(m_settingsWidth, w / 3));
    m_libraryWidth = std::max(kLibraryMinimum, std::min(m_libraryWidth, w / 4));
    m_settings.moveWindow(0, 0, m_settingsWidth, h);
    m_library.moveWindow(w - m_libraryWidth, 0, m_libraryWidth, h);
    const int left = m_settingsWidth + kSplitter;
    // The canvas takes what is left between the two splitter gaps, never less than zero.
    m_canvas.moveWindow(left, 0, std::max(0, w - m_libraryWidth - kSplitter - left), h);
}

ui::UIResult LogoEditorWorkspace::onSize(const ui::UIMessage&)
{
    layout();
    return 0;
}

LogoEditorWorkspace::Splitter LogoEditorWorkspace::splitterAt(QPoint point) const
{
    const int w = clientRect().width();
    // The settings gap starts at the panel's right edge and is kSplitter wide; the library gap
    // lies just left of the library.
    if (point.x() >= m_settingsWidth && point.x() < m_settingsWidth + kSplitter)
        return Splitter::Settings;
    if (point.x() >= w - m_libraryWidth - kSplitter && point.x() < w - m_libraryWidth)
        return Splitter::Library;
    return Splitter::None;
}

void LogoEditorWorkspace::showGhost(int x)
{
    if (!m_ghost) {
        m_ghost = std::make_unique<SplitterGhost>(this);
        // Transparent to the mouse so move and release events keep reaching the workspace beneath
        // it during the drag.
        m_ghost->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    // The position is given in client coordinates and shifted by the client origin for the child
    // widget; raise keeps it above the panels.
    m_ghost->setGeometry(clientOrigin().x() + x, clientOrigin().y(), kSplitter,
                         clientRect().height());
    m_ghost->raise();
    m_ghost->show();
}

ui::UIResult LogoEditorWorkspace::onMouseMove(const ui::UIMessage& m)
{
    const QPoint point = ui::pointOf(m);
    // The ghost uses the same clamping as the release, so it marks where the gap will really land.
    if (m_dragging == Splitter::Settings)
        showGhost(settingsWidthFor(point.x(), clientRect().width()));
    else if (m_dragging == Splitter::Library)
        showGhost(clientRect().width() - libraryWidthFor(point.x(), clientRect().width()) -
                  kSplitter);
    setWindowCursor(m_dragging != Splitter::None || splitterAt(point) != Splitter::None
                        ? QCursor(Qt::SizeHorCursor)
                        : QCursor(Qt::ArrowCursor));
    return 0;
}

ui::UIResult LogoEditorWorkspace::onLButtonDown(const ui::UIMessage& m)
{
    // A press outside both gaps clears any drag; a press on one captures the mouse until release.
    m_dragging = splitterAt(ui::pointOf(m));
    if (m_dragging != Splitter::None)
        setCapture();
    return 0;
}

ui::UIResult LogoEditorWorkspace::onLButtonUp(const ui::UIMessage& m)
{
    if (m_dragging == Splitter::None)
        return 0;
    const int x = ui::pointOf(m).x();
    if (m_dragging == Splitter::Settings)
        m_settingsWidth = settingsWidthFor(x, clientRect().width());
    else
        m_libraryWidth = libraryWidthFor(x, clientRect().width());
    m_dragging = Splitter::None;
    releaseCapture();
    if (m_ghost)
        m_ghost->hide();
    // layout clamps the new width once more before the panels move.
    layout();
    update();
    return 0;
}

void LogoEditorWorkspace::paint(ui::UIPaintDC& dc)
{
    dc.painter()->fillRect(clientRect(), ui::theme().colour(ui::ThemeColour::DrawParentBack));
}

} // namespace shell
