/*
 * Gives tests the folders that the test main puts in the environment, plus small file helpers. An
 * unset variable gives an empty root, and then the program folder is only "/".
 */
#include "TestFolders.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

QString testRoot()
{
    return qEnvironmentVariable("EMBLEMIST_TEST_ROOT");
}

QString testProgramFolder()
{
    return qEnvironmentVariable("EMBLEMIST_PROGRAM_FOLDER") + u'/';
}

void writeTestFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // An ASSERT leaves only this helper when it fails; the calling test carries on but is marked
    // failed.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QByteArray readTestFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QByteArray pngBytes(int width, int height, QColor colour)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}
