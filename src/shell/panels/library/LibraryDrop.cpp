#include "LibraryDrop.h"

#include "shell/CanvasClient.h"
#include "shell/ShellHelpers.h"

#include "editor/CanvasView.h"
#include "editor/SharedBuffers.h"
#include "platform/TempFiles.h"
#include "uikit/UIControl.h"

#include <QFile>
#include <QFileInfo>

namespace shell::library {

bool LibraryDropper::dropFile(int operation, const QString& path, QPoint canvasPoint,
                              const QString& category)
{
    // A path the 260-character buffer cannot hold is as unusable as a missing file.
    if (!QFileInfo(path).isFile() || !m_shared.dropPath.setText(path)) {
        missing(path);
        return false;
    }
    m_canvas.setDropCategory(category);
    return send(operation, canvasPoint);
}

bool LibraryDropper::dropUserShape(const QString& path, QPoint canvasPoint)
{
    if (!QFileInfo(path).isFile()) {
        missing(path);
        return false;
    }
    // The exclusive temporary file reserves a unique name; the copy then takes the shape
    // extension the canvas recognises.
    const std::optional<QString> reserved = platform::createTempFile();
    if (!reserved)
        return false;
    QFile::remove(*reserved);
    const QString copy = QFileInfo(*reserved).path() + QLatin1Char('/') +
                         QFileInfo(*reserved).completeBaseName() + QStringLiteral(".shp");
    QFile::remove(copy);
    if (!QFile::copy(path, copy) || !m_shared.dropPath.setText(copy)) {
        QFile::remove(copy);
        missing(path);
        return false;
    }
    m_canvas.setDropCategory(QString());
    return send(2, canvasPoint);
}

bool LibraryDropper::dropText(int operation, const QString& text, QPoint canvasPoint)
{
    if (operation < 3 || operation > 7)
        return false;
    m_shared.newText.setTextTruncated(text);
    return send(operation, canvasPoint);
}

bool LibraryDropper::send(int operation, QPoint canvasPoint)
{
    // The canvas places new objects at its pointer, which it learns from mouse moves.
    m_canvas.send(ui::WM_MOUSEMOVE, 0, ui::makeLParam(canvasPoint.x(), canvasPoint.y()));
    return CanvasClient(m_canvas).createObject(operation);
}

void LibraryDropper::missing(const QString& path)
{
    information(&m_canvas, formatString(1736, path));
}

} // namespace shell::library
