#pragma once

#include "Availability.h"
#include "CanvasCursors.h"
#include "EditCommands.h"
#include "ObjectFactory.h"
#include "PanelState.h"
#include "Selection.h"
#include "SharedBuffers.h"
#include "editor/gestures/Gesture.h"
#include "editor/undo/UndoHistory.h"
#include "editor/view/CanvasPicture.h"
#include "editor/view/Rulers.h"
#include "editor/view/ViewTransform.h"

#include "document/Document.h"
#include "uikit/UIWindow.h"

#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

class RenderPipeline;

namespace editor {

class CanvasScrollFrame;

// The logo canvas: owns the open document, its undo history and the selection; shows the
// canvas at a zoom inside its scroll frame, paints background, grid, objects and handles, and
// turns the mouse and the nudge keys into gestures. Messages are decoded here; everything else
// is a typed method.
class CanvasView final : public ui::UIWindow {
public:
    explicit CanvasView(RenderPipeline& pipeline);
    ~CanvasView() override;

    // What the view tells the program around it. Each may be left unset.
    struct Hooks {
        std::function<void(const QString&)> message; // a message box for the user
        std::function<void()> published;             // selection or document changed
        std::function<void()> viewChanged;           // zoom, scroll or pointer: rulers, info
        std::function<void(QPoint)> contextMenu;     // right button released, client point
        std::function<qint64()> clock;               // milliseconds; a steady clock by default
        // After every change: the selection kind (0 picture .. 9 several) and whether a new
        // object was just made, for the settings panel.
        std::function<void(int kind, bool created)> selectionPublished;
    };
    void setHooks(Hooks hooks);
    void setScrollFrame(CanvasScrollFrame* frame) { m_frame = frame; }
    // The decoder of the canvas operations that arrive as WM_COMMAND messages.
    using OperationHandler = std::function<std::int32_t(int operation, std::int32_t argument)>;
    void setOperationHandler(OperationHandler handler) { m_operations = std::move(handler); }
    // The buffers the publish step writes the selection's properties into; none in tests
    // that do not look at them.
    void setSharedBuffers(SharedBuffers* shared) { m_shared = shared; }
    // The library category of the next drop (the objects page sets it with the drop path).
    void setDropCategory(const QString& category) { m_dropCategory = category; }
    [[nodiscard]] const QString& dropCategory() const { return m_dropCategory; }
    // The plug-in host's part of property code 152.
    using PluginHook = std::function<bool(ObjectList&, int, const PanelState&)>;
    void setPluginHook(PluginHook hook) { m_pluginHook = std::move(hook); }
    [[nodiscard]] const PluginHook& pluginHook() const { return m_pluginHook; }
    [[nodiscard]] RenderPipeline& pipeline() { return m_pipeline; }
    // A mouse button is down: the document must not change under the gesture.
    [[nodiscard]] bool gestureActive() const { return m_buttonDown; }
    // The colour section the panel opens after an effect reset.
    void rememberPanelPage(PanelPage page) { m_rememberedPage = page; }
    [[nodiscard]] EditContext editContext();
    void tellUser(const QString& text) const { tell(text); }

    [[nodiscard]] Document& document() { return m_document; }
    [[nodiscard]] const ViewTransform& view() const { return m_view; }
    [[nodiscard]] Selection& selection() { return m_selection; }
    [[nodiscard]] UndoHistory& history() { return m_history; }
    [[nodiscard]] CanvasPicture& picture() { return m_picture; }
    [[nodiscard]] CanvasCursor currentCursor() const { return m_cursor; }
    [[nodiscard]] QPoint pointer() const { return m_pointer; }
    // The client area the running gesture's outlines cover; empty without a gesture.
    [[nodiscard]] QRect overlayBounds() const
    {
        return m_gesture ? m_gesture->overlayBounds() : QRect();
    }

    // Zoom commands; each applies the new zoom to the scroll ranges and publishes. The steps keep
    // the document point under `anchor` (client pixels) still, by default the view's centre.
    void zoomIn(std::optional<QPointF> anchor = std::nullopt);
    void zoomOut(std::optional<QPointF> anchor = std::nullopt);
    void zoomOneToOne();
    void fitToWindow();
    // Keeps the scroll position as it is.
    void setZoom(float zoom);
    void zoomAbout(float zoom, QPointF anchor);
    // The edit commands 1007-1027, zoom 1100-1103 and nudge 1600-1603; false for any other id
    // and for a command that did nothing.
    bool editCommand(int id, bool shift = false);
    // Moves the selected objects by 10 document pixels, or 1 with `fine`; left and up stop at 0.
    void nudge(int id, bool fine);

    // Documents. Each empties the undo history where the document is replaced or saved.
    // Opens a project or template; on failure the open document stays as it was and the user is
    // told why. The loaded canvas setup is handed back through `setup`.
    [[nodiscard]] bool open(const QString& path, CanvasSetup* setup = nullptr);
    void newDocument(const CanvasSetup& setup);
    [[nodiscard]] Outcome save(const QString& path, bool asTemplate);
    // Why the last save failed, for the program around the view to tell the user.
    [[nodiscard]] const QString& lastSaveFailure() const { return m_lastSaveFailure; }
    // The canvas rebuilt from the setup; `modifies` marks the document modified.
    void applyCanvasSetup(const CanvasSetup& setup, bool modifies, bool fit = true);
    // Modified when marked so, or while there is something to undo.
    [[nodiscard]] bool isModified() const { return m_modified || m_history.canUndo(); }
    // Publishes a change, so the program's Save button follows the Save entry of its menu.
    void setModified(bool modified);
    // A new object from a library drop at a client point (or the view's centre when none);
    // false when the file could not be loaded, after telling the user.
    bool createObject(NewObject kind, const QString& path, const QString& category,
                      const QString& text, std::optional<QPoint> at = std::nullopt);
    [[nodiscard]] ObjectList& clipboard() { return m_clipboard; }
    [[nodiscard]] const AvailabilityTable& availabilityTable() const { return m_availability; }
    // Recomputes the availability table (setting its changed flag when it differs from the last
    // one) and tells the program around the view.
    void publish(bool created = false);

    // The canvas changed in a way that needs the objects rendered again.
    void markDirty() { m_picture.markDirty(); }
    // Only that object changed: the canvas draws it again between the others as they were.
    void markObjectDirty(int index) { m_picture.markObjectDirty(index); }
    void setLoading(bool loading);
    // One line shown over the canvas while it has no objects; none when empty.
    void setEmptyHint(const QString& hint) { m_emptyHint = hint; }
    [[nodiscard]] bool loading() const { return m_loading; }
    void setPaintingSuspended(bool suspended) { m_paintingSuspended = suspended; }

    [[nodiscard]] QString describePosition() const;
    // What a press under the pointer will do, or, while a gesture runs, what releasing does.
    [[nodiscard]] QString pointerHint() const;
    void drawRulers(QPainter& painter, const RulerBands& bands) const;
    // Shifts a new object so that its rendered box lies on the canvas where it fits.
    void keepOnCanvas(LogoObject& object) const;
    // Rebuilds the handle sets and the multi-selection state.
    void rebuildHandles();

    // Paints the client area as WM_PAINT does, onto any painter (a grab, a benchmark).
    void paintView(QPainter& painter);

protected:
    ui::UIResult onCreate(const ui::UIMessage& m) override;
    ui::UIResult onSize(const ui::UIMessage& m) override;
    void onUser2(const ui::UIMessage& m) override;
    void onUser3(const ui::UIMessage& m) override;
    ui::UIResult onEraseBackground(const ui::UIMessage&) override { return 1; }
    ui::UIResult onSetCursor(const ui::UIMessage& m) override;
    ui::UIResult onMouseMove(const ui::UIMessage& m) override;
    ui::UIResult onLButtonDown(const ui::UIMessage& m) override;
    ui::UIResult onLButtonUp(const ui::UIMessage& m) override;
    ui::UIResult onRButtonDown(const ui::UIMessage& m) override;
    ui::UIResult onRButtonUp(const ui::UIMessage& m) override;
    ui::UIResult onMouseWheel(const ui::UIMessage& m) override;
    ui::UIResult onCommand(const ui::UIMessage& m) override;
    ui::UIResult onClose(const ui::UIMessage& m) override;
    void paint(ui::UIPaintDC& dc) override;

private:
    [[nodiscard]] GestureContext gestureContext();
    [[nodiscard]] qint64 now() const;
    void applyZoom();
    [[nodiscard]] QPointF viewCentre() const;
    void applyScrollRanges();
    void openContextMenu(QPoint at);
    void tell(const QString& text) const;
    void setCurrentCursor(CanvasCursor cursor);
    void bringUpToDate();
    void keepObjectsReachable();
    void hover(QPoint point);
    void selectAt(QPoint point);
    void repaintOverlay(QRect before);
    [[nodiscard]] LogoObject* hitTest(QPoint point) const;
    [[nodiscard]] QRect canvasRect() const;
    [[nodiscard]] int topSelectedWithHoveredHandle() const;

    RenderPipeline& m_pipeline;
    Hooks m_hooks;
    OperationHandler m_operations;
    SharedBuffers* m_shared = nullptr;
    QString m_dropCategory;
    QString m_lastSaveFailure;
    PluginHook m_pluginHook;
    PanelPage m_rememberedPage = PanelPage::None;
    CanvasScrollFrame* m_frame = nullptr;
    Document m_document;
    ViewTransform m_view;
    Selection m_selection;
    UndoHistory m_history;
    ObjectList m_clipboard;
    AvailabilityTable m_availability{};
    bool m_modified = false;
    CanvasPicture m_picture;
    // Draws the sharper detail picture once the canvas has been still for a moment.
    QTimer m_detailTimer;
    std::unique_ptr<CanvasCursors> m_cursors;
    CanvasCursor m_cursor;
    bool m_paintingSuspended = false;
    bool m_loading = false;
    bool m_toldCanvasFailure = false;
    QString m_emptyHint;

    // Mouse tracking.
    bool m_buttonDown = false;
    QPoint m_press;
    QPoint m_pointer;
    qint64 m_pressTime = 0;
    std::unique_ptr<Gesture> m_gesture;
};

} // namespace editor
