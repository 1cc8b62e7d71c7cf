#pragma once

#include <QPoint>
#include <QString>

class QWidget;

namespace editor {
class CanvasView;
struct SharedBuffers;
} // namespace editor

namespace shell::library {

// Hands library drops to the canvas: fills the shared buffers, places the canvas pointer at the
// drop point and sends the creating canvas operation. A missing file is reported to the user
// (string 1736 with the path) and leaves the document alone.
class LibraryDropper {
public:
    LibraryDropper(editor::SharedBuffers& shared, editor::CanvasView& canvas)
        : m_shared(shared), m_canvas(canvas)
    {
    }

    // Operations 1 (picture) and 2 (shape) with the file as the drop path; the category names
    // the objects page's library folder the picture came from.
    bool dropFile(int operation, const QString& path, QPoint canvasPoint,
                  const QString& category = QString());
    // A user's shape goes through a fresh temporary copy, so the canvas never holds the user's
    // own file.
    bool dropUserShape(const QString& path, QPoint canvasPoint);
    // Operations 3 to 7 with the text as the new text.
    bool dropText(int operation, const QString& text, QPoint canvasPoint);

    [[nodiscard]] editor::CanvasView& canvas() { return m_canvas; }

private:
    bool send(int operation, QPoint canvasPoint);
    void missing(const QString& path);

    editor::SharedBuffers& m_shared;
    editor::CanvasView& m_canvas;
};

} // namespace shell::library
