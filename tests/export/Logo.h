#pragma once

#include "support/ProjectBytes.h"
#include "support/TestFolders.h"

#include "document/Document.h"
#include "document/ProjectFile.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>

#include <cstdint>
#include <memory>

enum class Backdrop { Transparent, White, Colour };

// A logo of w x h at `dpi`: the given background and, unless told otherwise, a red picture
// object of a fifth of the canvas at its centre.
inline QByteArray logoBytes(int width, int height, Backdrop backdrop, double dpi = 300.0,
                            bool withObject = true)
{
    using namespace projectbytes;
    QByteArray canvas = canvasRecord(width, height);
    putDouble(canvas, 550 + 4, dpi);
    switch (backdrop) {
    case Backdrop::Transparent:
        putInt(canvas, 14, std::int32_t(0x00FFFFFF));
        putInt(canvas, 550 + 32, 1);
        break;
    case Backdrop::White:
        break;
    case Backdrop::Colour:
        putInt(canvas, 14, std::int32_t(0xFF3060C0));
        putInt(canvas, 550 + 32, 2);
        break;
    }
    if (!withObject)
        return int32(2) + canvas + int32(0);
    const QByteArray picture = pngBytes(std::max(1, width / 5), std::max(1, height / 5), Qt::red);
    QByteArray imageData(1044, '\0');
    putInt(imageData, 520, int(picture.size()));
    QByteArray image = propertiesRecord(2, "Image 1");
    putFloat(image, 188, float(width) / 2);
    putFloat(image, 192, float(height) / 2);
    return int32(2) + canvas + int32(1) + image + noFilters() + imageData + picture;
}

// The document loaded from those bytes; its temporary files go with it.
struct LoadedLogo {
    Document document;
    QStringList temporaryFiles;
    ~LoadedLogo()
    {
        for (const QString& path : temporaryFiles)
            QFile::remove(path);
    }
};

inline std::unique_ptr<LoadedLogo> loadLogo(const QByteArray& bytes)
{
    auto logo = std::make_unique<LoadedLogo>();
    const ProjectResult loaded = loadProjectBytes(logo->document, bytes);
    logo->temporaryFiles = loaded.temporaryFiles;
    EXPECT_TRUE(loaded) << loaded.error.toStdString();
    return logo;
}

inline int dotsPerMetre(double dpi)
{
    return int(std::lround(dpi / 0.0254));
}
