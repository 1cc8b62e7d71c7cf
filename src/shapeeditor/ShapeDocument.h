#pragma once

#include "Figure.h"

#include <optional>
#include <vector>

namespace shapeeditor {

inline constexpr int kAreaSize = 750;

// The shape being edited: its figures, the combined path, the scratch figure that previews
// what a tool draws, and the snapshot history (p = the snapshot showing the current state).
class ShapeDocument {
public:
    ShapeDocument();

    [[nodiscard]] const std::vector<Figure>& figures() const { return m_figures; }
    [[nodiscard]] std::vector<Figure>& figures() { return m_figures; }
    [[nodiscard]] const gfx::Path& combined() const { return m_combined; }
    [[nodiscard]] Figure& drawing() { return m_drawing; }
    [[nodiscard]] const Figure& drawing() const { return m_drawing; }

    // The figure a line or Bezier tool extends: none, the drawing figure, or a real figure.
    enum class Current { None, Drawing, Figure };
    [[nodiscard]] Current current() const { return m_current; }
    [[nodiscard]] int currentIndex() const { return m_currentIndex; }
    void setCurrentDrawing() { m_current = Current::Drawing; }
    void setCurrentFigure(int index)
    {
        m_current = Current::Figure;
        m_currentIndex = index;
    }
    void clearCurrent() { m_current = Current::None; }
    [[nodiscard]] Figure* currentFigure();

    [[nodiscard]] float groupAngle() const { return m_groupAngle; }
    void setGroupAngle(float angle) { m_groupAngle = angle; }

    void deselectAll();
    [[nodiscard]] int selectedCount() const;
    // Appends a figure and returns its index.
    int append(Figure figure);
    void remove(int index);

    // Replaces everything with `figures` as the only snapshot; used by load, new and save.
    void reset(std::vector<Figure> figures);
    // Records the current figures as the newest snapshot, dropping any redo snapshots.
    void push();
    // Drops whatever changed since the newest recorded step: a drag cut short.
    void revert() { restore(m_position); }
    bool undo();
    bool redo();
    [[nodiscard]] bool canUndo() const { return m_position > 0; }
    [[nodiscard]] bool canRedo() const
    {
        return m_snapshots.size() > 1 && m_position < int(m_snapshots.size()) - 1;
    }
    // Operation 14: changed since the last load or save and not empty.
    [[nodiscard]] bool isModified() const { return m_position > 0 && hasContent(); }
    // Operation 19.
    [[nodiscard]] bool hasContent() const { return !m_combined.isEmpty(); }
    void rebuildCombined();

    // The display path of a shape file, centred in the area at three quarters of its size.
    void load(const gfx::Path& outline);

private:
    void restore(int position);

    std::vector<Figure> m_figures;
    gfx::Path m_combined;
    Figure m_drawing;
    Current m_current = Current::None;
    int m_currentIndex = -1;
    float m_groupAngle = 0.0f;
    std::vector<std::vector<Figure>> m_snapshots;
    int m_position = 0;
};

} // namespace shapeeditor
