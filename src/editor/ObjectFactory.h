#pragma once

#include "EditCommands.h"

#include "platform/Outcome.h"

#include <QPointF>
#include <QString>

namespace editor {

// The canvas operations that make an object, numbered as the senders number them.
enum class NewObject {
    Picture = 1,
    Shape = 2,
    SimpleText = 3,
    ProjectiveText = 4,
    CircularText = 5,
    ConcaveText = 6,
    WavyText = 7,
};

// What a drop from the library brings: the file (a picture or a shape), the library category it
// came from, the text of a text style, and where on the document it landed.
struct NewObjectRequest {
    NewObject kind = NewObject::Picture;
    QString path;
    QString category;
    QString text;
    QPointF at;
};

// Creates the object on top of the list with the defaults of its kind, sized to the canvas,
// brought up to date, kept on the canvas and made the only selection, after one added-object
// record. Fails, leaving nothing behind, when a picture cannot be loaded.
[[nodiscard]] Result<int> createObject(EditContext& context, const NewObjectRequest& request);

// Shifts an object whose rendered box sticks out of the canvas back inside; one larger than the
// canvas in a direction is centred in it.
void keepOnCanvas(LogoObject& object, const CanvasSettings& canvas);

} // namespace editor
