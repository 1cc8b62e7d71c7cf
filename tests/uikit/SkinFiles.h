/*
 * Helpers that build skin fixtures on disk for the theme tests. clearThemeFolder empties and
 * recreates a theme folder, solidPicture makes a one-colour image, and writeSkinBitmap stores an
 * image there as BMP bytes through writeTestFile.
 */
#pragma once

#include "support/TestFolders.h"

#include <platform/Folders.h>

#include <QBuffer>
#include <QDir>
#include <QImage>

// Writes a 24-bit BMP into the theme folder, the way skin pictures are stored.
inline void writeSkinBitmap(const QString& name, const QImage& picture, int theme = 1)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The conversion drops any alpha channel, so transparency in a fixture can come only from the
    // key colour at load time.
    picture.convertToFormat(QImage::Format_RGB888).save(&buffer, "BMP");
    writeTestFile(platform::themeFolder(theme) + name, bytes);
}

inline QImage solidPicture(int width, int height, QColor colour)
{
    QImage picture(width, height, QImage::Format_RGB888);
    picture.fill(colour);
    return picture;
}

inline void clearThemeFolder(int theme = 1)
{
    // Removing and then recreating gives each test an empty folder, whatever an earlier test left
    // there.
    QDir(platform::themeFolder(theme)).removeRecursively();
    QDir().mkpath(platform::themeFolder(theme));
}
