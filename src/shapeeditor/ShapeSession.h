#pragma once

#include "platform/Outcome.h"

#include <QString>

namespace shapeeditor {

class ShapeDocument;

// Where the edited shape came from, numbered as the operations that start it.
enum class SourceKind { Edit = 8, NewEmpty = 9, FromDefault = 18 };

// The files behind the edited shape: a working copy in the Temp folder, the shape file the
// tool settings name, and where a save goes (over that file when editing, a fresh MyShapes
// file otherwise).
class ShapeSession {
public:
    [[nodiscard]] SourceKind sourceKind() const { return m_kind; }
    [[nodiscard]] const QString& workingFile() const { return m_workingFile; }
    // The tool settings record's shape path: the file last loaded or saved.
    [[nodiscard]] const QString& shapePath() const { return m_shapePath; }

    // Operations 8 and 18: copies `path` to a fresh working file and loads its outline.
    Outcome load(ShapeDocument& document, const QString& path, SourceKind kind);
    // Operation 9.
    Outcome newShape(ShapeDocument& document);
    // Operation 10. A shape started empty or from a default goes to a new MyShapes file;
    // later saves overwrite that file. Afterwards nothing is left to undo.
    Outcome save(ShapeDocument& document);
    // Operation 1708: always a new MyShapes file.
    Outcome saveAsNew(ShapeDocument& document);

private:
    Outcome freshWorkingFile();

    SourceKind m_kind = SourceKind::NewEmpty;
    QString m_workingFile;
    QString m_shapePath;
};

} // namespace shapeeditor
