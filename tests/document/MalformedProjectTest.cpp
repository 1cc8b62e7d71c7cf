#include "document/ProjectFile.h"
#include "document/VectorObject.h"

#include "support/ProjectBytes.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace projectbytes;

namespace {

// A version 2 file with an embedded background, a picture fill, filters, a group, an
// embedded picture, an embedded shape and a textured 3D text: every section and length field.
QByteArray richFile()
{
    const QByteArray picture = pngBytes(3, 3, Qt::cyan);
    QByteArray canvas = canvasRecord();
    putByte(canvas, 22, 1);
    putInt(canvas, 543, int(picture.size()));
    QByteArray bytes = int32(2) + canvas + picture + int32(4);

    QByteArray text = propertiesRecord(1, "Simple text 1");
    putInt(text, 218, 4);
    putInt(text, 760, int(picture.size()));
    QByteArray filters = int32(2) + int32(6) + int32(12) + int32(0) + int32(4096) + int32(268 + 2) +
                         QByteArray(260, '\0') + "ab";
    putAnsi(filters, 4 + 12 + 8, "Plug");
    bytes += text + picture + filters + textRecord(QStringLiteral("Hi"), 1);

    QByteArray image = propertiesRecord(2, "Image 1");
    QByteArray imageData(1044, '\0');
    putInt(imageData, 520, int(picture.size()));
    bytes += image + noFilters() + imageData + picture;

    bytes += propertiesRecord(3, "Group 1") + noFilters() + int32(1) +
             propertiesRecord(1, "Child") + noFilters() + textRecord(QStringLiteral("c"), 2);

    QByteArray shape = textRecord(QString(), 0);
    putByte(shape, 1040, 1);
    putInt(shape, 1158, 5);
    bytes += propertiesRecord(1, "Shape 1") + noFilters() + shape + "SHAPE";

    QByteArray textured = threeDRecord(true);
    putInt(textured, 36, 1);
    putInt(textured, 576, int(picture.size()));
    return bytes + textured + picture + threeDRecord(false);
}

ProjectResult load(const QByteArray& bytes)
{
    Document document;
    ProjectResult result = loadProjectBytes(document, bytes);
    for (const QString& path : result.temporaryFiles)
        QFile::remove(path);
    return result;
}

QByteArray nestedGroups(int depth)
{
    const QByteArray group = propertiesRecord(3, "Group") + noFilters() + int32(1);
    QByteArray bytes = int32(2) + canvasRecord() + int32(1);
    bytes.reserve(bytes.size() + depth * group.size());
    for (int i = 0; i < depth; ++i)
        bytes += group;
    return bytes;
}

} // namespace

TEST(MalformedProject, EveryTruncationFails)
{
    const QByteArray bytes = richFile();
    ASSERT_TRUE(load(bytes).ok) << load(bytes).error.toStdString();
    for (qsizetype length = 0; length < bytes.size(); ++length) {
        const ProjectResult result = load(bytes.left(length));
        ASSERT_FALSE(result.ok) << "truncated at " << length;
        ASSERT_FALSE(result.error.isEmpty()) << "truncated at " << length;
    }
}

TEST(MalformedProject, AbsurdFieldsFail)
{
    const QByteArray good = richFile();
    const int canvasEnd = 4 + 866 + int(pngBytes(3, 3, Qt::cyan).size());
    const int firstObject = canvasEnd + 4;
    const int firstFilters = firstObject + 765 + int(pngBytes(3, 3, Qt::cyan).size());
    const struct {
        const char* name;
        int offset;
        std::int32_t value;
    } cases[] = {
        {"huge object count", canvasEnd, 0x7FFFFFFF},
        {"negative object count", canvasEnd, -1},
        {"unknown kind", firstObject, 9},
        {"huge fill picture", firstObject + 760, 0x7FFFFFF0},
        {"negative fill picture", firstObject + 760, -5},
        {"huge filter count", firstFilters, 0x40000000},
        {"negative filter count", firstFilters, -2},
        {"filter size below its header", firstFilters + 8, 7},
        {"filter size below its type's parameters", firstFilters + 8, 8},
        {"negative filter size", firstFilters + 8, -100},
        {"huge filter size", firstFilters + 8, 0x7FFFFFFF},
        {"huge background picture", 4 + 543, 0x7FFFFFFF},
    };
    for (const auto& c : cases) {
        QByteArray bytes = good;
        putInt(bytes, c.offset, c.value);
        const ProjectResult result = load(bytes);
        EXPECT_FALSE(result.ok) << c.name;
        EXPECT_FALSE(result.error.isEmpty()) << c.name;
    }
}

TEST(MalformedProject, DeepNestingFailsAndShallowNestingLoads)
{
    const ProjectResult deep = load(nestedGroups(10000));
    EXPECT_FALSE(deep.ok);
    EXPECT_TRUE(deep.error.contains(QStringLiteral("nested")));

    // Twenty levels, the innermost group empty.
    QByteArray shallow = nestedGroups(20);
    putInt(shallow, int(shallow.size()) - 4, 0);
    Document document;
    const ProjectResult result = loadProjectBytes(document, shallow);
    EXPECT_TRUE(result.ok) << result.error.toStdString();
}

TEST(MalformedProject, UnterminatedTextFieldsStayInsideTheirFields)
{
    QByteArray text = propertiesRecord(1, "");
    text.replace(7, 108, QByteArray(108, 'N'));
    QByteArray data = textRecord(QString(), 1);
    for (int i = 0; i < 520; i += 2) {
        data[i] = 'T';
        data[i + 1] = 0;
    }
    data.replace(1058 + 28, 32, QByteArray(32, 'F'));
    const QByteArray bytes = int32(1) + canvasRecord() + int32(1) + text + noFilters() + data;
    Document document;
    ASSERT_TRUE(loadProjectBytes(document, bytes).ok);
    auto* vector = static_cast<VectorObject*>(document.objects.at(0));
    EXPECT_EQ(vector->data().text.text(), QString(260, u'T'));
    EXPECT_EQ(vector->data().font.faceName.text(), QString(32, u'F'));
}
