#pragma once

#include "CanvasRecords.h"
#include "LoadedPath.h"
#include "ObjectList.h"

#include <QBrush>
#include <QImage>

#include <optional>

// The canvas record and what it owns at run time.
struct Canvas {
    CanvasSettings settings = defaultCanvasSettings();
    QImage composedBackground; // canvas-sized
    QImage backgroundPicture;
    std::optional<QBrush> backgroundBrush;
    QImage checkerboard;
    std::optional<LoadedPath> loadedBackgroundPath;

    void releaseCaches()
    {
        composedBackground = QImage();
        backgroundPicture = QImage();
        backgroundBrush.reset();
        checkerboard = QImage();
    }
};

// A logo: its canvas and its top-level objects.
struct Document {
    Canvas canvas;
    ObjectList objects;
};
