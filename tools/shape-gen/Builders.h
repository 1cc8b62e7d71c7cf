#pragma once

#include "Description.h"

#include <QPainterPath>
#include <QStringList>

// The outline a description asks for, before the shape writer normalises it into the box.
// Figures that must stay apart (holes, separate parts) never overlap: shape files are filled
// with the even-odd rule. Traced silhouettes name their clip art below `clipArtFolder`.
// Throws std::runtime_error for an unknown kind, bad settings or clip art that cannot be traced.
QPainterPath buildShape(const ShapeDescription& shape, const QString& clipArtFolder);

// The kinds buildShape knows, for the usage text.
QStringList builderKinds();
