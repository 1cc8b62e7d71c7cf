/*
 * Holds the shape's figures, the figure being drawn, which figure is current, the group angle, and
 * a linear undo history of whole figure-vector snapshots. Edits change m_figures directly, and
 * push() then records a snapshot. undo() and redo() move m_position and copy a snapshot back,
 * dropping the current figure and the drawing. The combined path used for the fill is rebuilt
 * whenever the figures are replaced or pushed. load() fits an outline into the area and starts a
 * fresh history.
 */
#include "ShapeDocument.h"

#include <algorithm>
#include <cassert>

namespace shapeeditor {

ShapeDocument::ShapeDocument()
{
    // Starts empty, with a history of one empty snapshot.
    reset({});
}

Figure* ShapeDocument::currentFigure()
{
    switch (m_current) {
    case Current::Drawing:
        return &m_drawing;
    case Current::Figure:
        // A stale index yields null rather than an out-of-range figure.
        return m_currentIndex >= 0 && m_currentIndex < int(m_figures.size())
                   ? &m_figures[std::size_t(m_currentIndex)]
                   : nullptr;
    case Current::None:
        break;
    }
    return nullptr;
}

void ShapeDocument::deselectAll()
{
    for (Figure& figure : m_figures)
        figure.selected = false;
}

int ShapeDocument::selectedCount() const
{
    return int(std::count_if(m_figures.begin(), m_figures.end(),
                             [](const Figure& figure) { return figure.selected; }));
}

int ShapeDocument::append(Figure figure)
{
    // The path is rebuilt from the figure's points before storing it; the return value is the new
    // figure's index.
    figure.rebuildPath();
    m_figures.push_back(std::move(figure));
    return int(m_figures.size()) - 1;
}

void ShapeDocument::remove(int index)
{
    assert(index >= 0 && index < int(m_figures.size()));
    m_figures.erase(m_figures.begin() + index);
    // Keeps the current index on the same figure. With current 4, removing index 2 makes it 3;
    // removing the current figure itself clears it.
    if (m_current == Current::Figure) {
        if (m_currentIndex == index)
            m_current = Current::None;
        else if (m_currentIndex > index)
            --m_currentIndex;
    }
}

void ShapeDocument::reset(std::vector<Figure> figures)
{
    m_figures = std::move(figures);
    m_drawing.clear();
    m_current = Current::None;
    m_groupAngle = 0.0f;
    // The history holds only the given state at position 0, so nothing before a reset can be
    // undone.
    m_snapshots.assign(1, m_figures);
    m_position = 0;
    rebuildCombined();
}

void ShapeDocument::push()
{
    rebuildCombined();
    // Drops any redo states first. At position 1 of four snapshots, this keeps two, appends one,
    // and lands on position 2.
    m_snapshots.resize(std::size_t(m_position) + 1);
    m_snapshots.push_back(m_figures);
    m_position = int(m_snapshots.size()) - 1;
}

bool ShapeDocument::undo()
{
    if (!canUndo())
        return false;
    restore(m_position - 1);
    return true;
}

bool ShapeDocument::redo()
{
    if (!canRedo())
        return false;
    restore(m_position + 1);
    return true;
}

void ShapeDocument::restore(int position)
{
    m_position = position;
    m_figures = m_snapshots[std::size_t(position)];
    // A figure under construction may no longer exist in the restored state.
    m_current = Current::None;
    m_drawing.clear();
    rebuildCombined();
}

void ShapeDocument::rebuildCombined()
{
    m_combined = combinedPath(m_figures);
}

void ShapeDocument::load(const gfx::Path& outline)
{
    const QRectF bounds = outline.bounds();
    std::vector<Figure> figures;
    if (!outline.isEmpty()) {
        // A flat outline scales by its one extent alone.
        double scale = 1.0;
        // Fits the larger side: a 100 x 50 outline scales by min(A/100, A/50) = A/100, where A is
        // the area size.
        if (bounds.width() > 0 && bounds.height() > 0)
            scale = std::min(kAreaSize / bounds.width(), kAreaSize / bounds.height());
        else if (bounds.width() > 0 || bounds.height() > 0)
            scale = kAreaSize / std::max(bounds.width(), bounds.height());
        // The 0.75 factor leaves the longer side covering three quarters of the area.
        scale *= 0.75;
        QTransform transform;
        // The steps apply to points from last to first: the outline's centre moves to the origin,
        // is scaled, then moves to the area's centre.
        transform.translate(kAreaSize / 2.0, kAreaSize / 2.0);
        transform.scale(scale, scale);
        transform.translate(-bounds.center().x(), -bounds.center().y());
        figures = Figure::fromPath(outline.transformed(transform));
    }
    // An empty outline resets to no figures.
    reset(std::move(figures));
}

} // namespace shapeeditor
