#pragma once

#include <QByteArray>
#include <QColor>
#include <QString>

#include <ostream>

// Every test process runs with EMBLEMIST_HOME and EMBLEMIST_PROGRAM_FOLDER pointing into one
// fresh temporary folder, removed when the process ends.
QString testRoot();
QString testProgramFolder(); // ends with '/'

// Writes a file (creating its folder); fails the calling test when it cannot.
void writeTestFile(const QString& path, const QByteArray& bytes);
QByteArray readTestFile(const QString& path);
// A small PNG of one colour.
QByteArray pngBytes(int width, int height, QColor colour);

// Readable QString values in test failures.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

// Reads a field of a packed stored record by value: the test macros bind references, which a
// field at an unaligned offset cannot give.
template <typename T> T field(T value)
{
    return value;
}
