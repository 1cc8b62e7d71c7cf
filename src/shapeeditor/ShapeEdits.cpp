/*
 * Commands that act on the selected figures of a ShapeDocument: align, flip, move, copy, delete
 * and paste. Each returns false without touching the document when there is nothing to act on.
 * Otherwise it edits the figures in place and then calls push, so the whole change becomes one
 * undo step. Align and flip measure against the union of the selected figures' bounds. Copy and
 * paste share a Clipboard vector that the caller owns.
 */
#include "ShapeEdits.h"

#include "ShapeDocument.h"

namespace shapeeditor {
namespace {

QRectF selectedBounds(const ShapeDocument& document)
{
    // The null rectangle stands for "nothing found yet", so the first selected figure's bounds are
    // taken as they are; with no selection the result stays null.
    QRectF bounds;
    for (const Figure& figure : document.figures())
        if (figure.selected)
            bounds = bounds.isNull() ? figure.bounds() : bounds.united(figure.bounds());
    return bounds;
}

} // namespace

bool alignSelected(ShapeDocument& document, Align align)
{
    if (document.selectedCount() < 2)
        return false;
    // The common bounds are taken once, before any figure moves, so every figure aligns to the
    // original extent. Example: with the selection spanning left 10 to 100, a figure whose left is
    // 40 moves by -30 for Align::Left.
    const QRectF all = selectedBounds(document);
    for (Figure& figure : document.figures()) {
        if (!figure.selected)
            continue;
        const QRectF own = figure.bounds();
        QPointF delta;
        switch (align) {
        case Align::Top:
            delta.setY(all.top() - own.top());
            break;
        case Align::Bottom:
            delta.setY(all.bottom() - own.bottom());
            break;
        case Align::Left:
            delta.setX(all.left() - own.left());
            break;
        case Align::Right:
            delta.setX(all.right() - own.right());
            break;
        case Align::CentreX:
            delta.setX(all.center().x() - own.center().x());
            break;
        case Align::CentreY:
            delta.setY(all.center().y() - own.center().y());
            break;
        }
        figure.translate(delta);
    }
    document.push();
    return true;
}

bool flipSelected(ShapeDocument& document, Qt::Orientation orientation)
{
    if (document.selectedCount() == 0)
        return false;
    const QPointF centre = selectedBounds(document).center();
    QTransform mirror;
    mirror.translate(centre.x(), centre.y());
    // Horizontal negates only x and Vertical only y. Translating to the centre, scaling and
    // translating back mirrors the figures about that centre, so the group stays in place: with
    // centre x 50, a point at x 70 goes to x 30.
    mirror.scale(orientation == Qt::Horizontal ? -1 : 1, orientation == Qt::Vertical ? -1 : 1);
    mirror.translate(-centre.x(), -centre.y());
    for (Figure& figure : document.figures())
        if (figure.selected)
            figure.transform(mirror);
    document.push();
    return true;
}

bool moveSelected(ShapeDocument& document, QPointF delta)
{
    if (document.selectedCount() == 0)
        return false;
    for (Figure& figure : document.figures())
        if (figure.selected)
            figure.translate(delta);
    document.push();
    return true;
}

bool copySelected(const ShapeDocument& document, Clipboard& clipboard)
{
    if (document.selectedCount() == 0)
        return false;
    clipboard.clear();
    for (const Figure& figure : document.figures())
        if (figure.selected)
            clipboard.push_back(figure);
    return true;
}

bool deleteSelected(ShapeDocument& document)
{
    if (document.selectedCount() == 0)
        return false;
    // Erasing shifts the indices of the remaining figures, so the current figure and the group
    // angle are cleared rather than left pointing at a different figure.
    std::erase_if(document.figures(), [](const Figure& figure) { return figure.selected; });
    document.clearCurrent();
    document.setGroupAngle(0.0f);
    document.push();
    return true;
}

bool paste(ShapeDocument& document, Clipboard& clipboard)
{
    if (clipboard.empty())
        return false;
    // The earlier selection is cleared, so afterwards only the pasted copies are selected and can
    // be moved as one group.
    document.deselectAll();
    for (Figure& figure : clipboard) {
        figure.translate({32, 32});
        Figure copy = figure;
        copy.selected = true;
        document.append(std::move(copy));
    }
    document.push();
    return true;
}

} // namespace shapeeditor
