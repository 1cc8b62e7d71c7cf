#include "document/ProjectFile.h"
#include "document/GroupObject.h"
#include "document/ImageObject.h"
#include "document/VectorObject.h"

#include "support/ProjectBytes.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

using namespace projectbytes;

namespace {

class ProjectFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_folder =
            testRoot() + QStringLiteral("/project-") +
            QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
            u'/';
        QDir().mkpath(m_folder);
    }
    QString file(const char* name) const { return m_folder + QLatin1String(name); }
    QString m_folder;
};

QString objectsLibrary(const char* relative)
{
    return testProgramFolder() + QStringLiteral("Data/Graphics/Objects/") + QLatin1String(relative);
}

QString shapesLibrary(const char* name)
{
    return testProgramFolder() + QStringLiteral("Data/Graphics/Shapes/") + QLatin1String(name);
}

// A logo using every kind of outside file the format embeds.
void buildFullLogo(Document& document, const QString& folder)
{
    writeTestFile(folder + QStringLiteral("fill.png"), pngBytes(4, 4, Qt::blue));
    writeTestFile(folder + QStringLiteral("back.png"), pngBytes(8, 8, Qt::green));
    writeTestFile(folder + QStringLiteral("wood.png"), pngBytes(2, 2, Qt::darkYellow));
    writeTestFile(objectsLibrary("Animals/cat.png"), pngBytes(5, 3, Qt::red));
    writeTestFile(shapesLibrary("star.shp"), QByteArray("shape bytes \0\1\2", 15));

    CanvasSettings& canvas = document.canvas.settings;
    canvas.backgroundPictureOn = 1;
    ASSERT_TRUE(canvas.backgroundPath.setText(folder + QStringLiteral("back.png")));

    auto* text = static_cast<VectorObject*>(document.objects.create(1));
    ASSERT_TRUE(text->setText(QStringLiteral("Emblem")));
    text->data().textMode = std::int32_t(TextMode::Simple);
    text->properties().fill.type = std::int32_t(FillType::Picture);
    ASSERT_TRUE(text->loadFillPicture(folder + QStringLiteral("fill.png")));
    text->settings3D().enabled = 1;
    text->settings3D().sideTextureOn = 1;
    ASSERT_TRUE(text->settings3D().texturePath.setText(folder + QStringLiteral("wood.png")));

    auto* image = static_cast<ImageObject*>(document.objects.create(2));
    ASSERT_TRUE(image->data().category.setText(QStringLiteral("Animals")));
    ASSERT_TRUE(image->data().file.setText(QStringLiteral("cat.png")));
    ASSERT_TRUE(image->loadPicture(objectsLibrary("Animals/cat.png")));

    auto* shape = static_cast<VectorObject*>(document.objects.create(1));
    shape->data().isShape = 1;
    ASSERT_TRUE(shape->data().shapeFile.setText(QStringLiteral("star.shp")));
    ASSERT_TRUE(shape->data().text.setText(shapesLibrary("star.shp")));
    ASSERT_TRUE(shape->filters().setPlugin(QStringLiteral("Ripple"), QByteArray("\1\2\3", 3)));
    shape->filters().findOrAdd(12);

    auto* group = static_cast<GroupObject*>(document.objects.create(3));
    auto* child = static_cast<VectorObject*>(group->children().create(1));
    ASSERT_TRUE(child->setText(QStringLiteral("inner")));
    child->settings3D().enabled = 1;
    ASSERT_TRUE(child->properties().name.setText(QStringLiteral("My child")));
    // As the creating commands do once the text mode and shape flag are set.
    document.objects.name(0, document.objects.count(), ObjectList::Counters::Reset);
}

void removeOriginals(const QString& folder)
{
    for (const char* name : {"fill.png", "back.png", "wood.png"})
        QFile::remove(folder + QLatin1String(name));
    QFile::remove(objectsLibrary("Animals/cat.png"));
    QFile::remove(shapesLibrary("star.shp"));
}

} // namespace

TEST_F(ProjectFile, EmbeddedFilesComeBackWithoutTheOriginals)
{
    Document document;
    buildFullLogo(document, m_folder);
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(saveProject(document, file("a.qzl"), Embedding::Project).ok);
    ASSERT_TRUE(saveProject(document, file("b.qzl"), Embedding::Project).ok);
    EXPECT_EQ(readTestFile(file("a.qzl")), readTestFile(file("b.qzl")));
    removeOriginals(m_folder);

    Document loaded;
    const ProjectResult result = loadProject(loaded, file("a.qzl"));
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_EQ(result.version, 2);
    EXPECT_EQ(result.temporaryFiles.size(), 5); // background, fill, picture, shape, texture

    const CanvasSettings& canvas = loaded.canvas.settings;
    EXPECT_EQ(readTestFile(canvas.backgroundPath.text()), pngBytes(8, 8, Qt::green));
    ASSERT_EQ(loaded.objects.count(), 4);
    auto* text = static_cast<VectorObject*>(loaded.objects.at(0));
    EXPECT_EQ(readTestFile(text->properties().fill.picturePath.text()), pngBytes(4, 4, Qt::blue));
    EXPECT_EQ(field(text->settings3D().enabled), 1);
    EXPECT_EQ(readTestFile(text->settings3D().texturePath.text()), pngBytes(2, 2, Qt::darkYellow));
    auto* image = static_cast<ImageObject*>(loaded.objects.at(1));
    EXPECT_TRUE(image->isEmbedded());
    EXPECT_EQ(image->picture().size(), QSize(5, 3)); // the load decoded it
    EXPECT_EQ(image->data().category.text(), QStringLiteral("Animals"));
    auto* shape = static_cast<VectorObject*>(loaded.objects.at(2));
    EXPECT_EQ(readTestFile(shape->data().text.text()), QByteArray("shape bytes \0\1\2", 15));
    ASSERT_EQ(shape->filters().count(), 2);
    EXPECT_EQ(shape->filters().at(0).bytes(), document.objects.at(2)->filters().at(0).bytes());
    for (const auto& object : loaded.objects)
        EXPECT_TRUE(object->needsUpdate()); // nothing has drawn them yet

    // Saving what was loaded gives the same bytes: no temporary names leak into the file.
    ASSERT_TRUE(saveProject(loaded, file("c.qzl"), Embedding::Project).ok);
    EXPECT_EQ(readTestFile(file("c.qzl")), readTestFile(file("a.qzl")));
}

TEST_F(ProjectFile, GroupChildrenLoseTheir3DAndKeepTheirNames)
{
    Document document;
    buildFullLogo(document, m_folder);
    ASSERT_FALSE(HasFailure());
    document.objects.at(1)->setSelected(true);
    // Stack order decides the numbers after loading, not creation order.
    auto group = document.objects.remove(3);
    ASSERT_TRUE(document.objects.insert(0, std::move(group)));
    ASSERT_TRUE(saveProject(document, file("a.qzl"), Embedding::Project).ok);

    Document loaded;
    ASSERT_TRUE(loadProject(loaded, file("a.qzl")).ok);
    QStringList names;
    for (const auto& object : loaded.objects) {
        names << object->name();
        EXPECT_FALSE(object->isSelected());
    }
    EXPECT_EQ(names, (QStringList{"Group 1", "Simple text 1", "Image 1", "Shape 1"}));
    auto* child = static_cast<VectorObject*>(
        static_cast<GroupObject*>(loaded.objects.at(0))->children().at(0));
    EXPECT_EQ(child->name(), QStringLiteral("My child"));
    EXPECT_EQ(field(child->settings3D().enabled), 0);
    EXPECT_EQ(field(child->settings3D().viewAngle), 45.0f);
    EXPECT_EQ(field(static_cast<VectorObject*>(loaded.objects.at(1))->settings3D().enabled), 1);
}

TEST_F(ProjectFile, TemplateOfALoadedProjectRefersToTheTemporaryFill)
{
    Document document;
    buildFullLogo(document, m_folder);
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(saveProject(document, file("a.qzl"), Embedding::Project).ok);
    Document loaded;
    ASSERT_TRUE(loadProject(loaded, file("a.qzl")).ok);
    const QString temporaryFill = loaded.objects.at(0)->properties().fill.picturePath.text();

    ASSERT_TRUE(saveProject(loaded, file("t.qzt"), Embedding::Template).ok);
    const QByteArray bytes = readTestFile(file("t.qzt"));
    const int objectStart = 4 + 866 + 4; // no background bytes in a template
    EXPECT_EQ(getInt(bytes, 4 + 543), 0);
    const QByteArray properties = bytes.mid(objectStart, 765);
    EXPECT_EQ(getInt(properties, 760), 0);
    QByteArray expectedPath(520, '\0');
    putUtf16(expectedPath, 0, temporaryFill);
    EXPECT_EQ(properties.mid(240, 520), expectedPath);
    EXPECT_EQ(getInt(bytes, objectStart + 765), 0); // the filter count follows at once
    EXPECT_EQ(bytes.mid(objectStart + 769, 4), QByteArray("E\0m\0", 4));

    Document again;
    ASSERT_TRUE(loadProject(again, file("t.qzt")).ok);
    EXPECT_EQ(again.objects.at(0)->properties().fill.picturePath.text(), temporaryFill);
}

TEST_F(ProjectFile, IndependentlyWrittenFileLoadsAndResavesByteForByte)
{
    QByteArray bytes = int32(2) + canvasRecord(640, 480);
    bytes += int32(4);

    QByteArray text = propertiesRecord(1, "Simple text 1");
    putInt(text, 218, 2);
    putInt(text, 236, std::int32_t(0xFF00FF00));
    bytes += text + noFilters() + textRecord(QStringLiteral("Hello"), 1);

    // An embedded picture whose path field was emptied by zeroing its first unit only.
    QByteArray image = propertiesRecord(2, "Image 1");
    putByte(image, 4, 1);
    QByteArray imageData(1044, '\0');
    putUtf16(imageData, 0, QStringLiteral("C:\\old\\photo.png"));
    putUtf16(imageData, 0, QString(QChar(0)));
    const QByteArray picture = pngBytes(6, 2, Qt::magenta);
    putInt(imageData, 520, int(picture.size()));
    putAnsi(imageData, 524, "Photos");
    putAnsi(imageData, 784, "photo.png");
    bytes += image + noFilters() + imageData + picture;

    QByteArray group = propertiesRecord(3, "Group 1");
    QByteArray child = propertiesRecord(1, "Kept name");
    QByteArray childFilters = int32(1) + int32(12) + int32(13) + QByteArray(5, '\0');
    putFloat(childFilters, 12, 1.5f);
    bytes += group + noFilters() + int32(1) + child + childFilters +
             textRecord(QStringLiteral("child"), 3);

    QByteArray concave = propertiesRecord(1, "Concave text 1");
    QByteArray concaveData = textRecord(QStringLiteral("Arc"), 6);
    putFloat(concaveData, 1126 + 8, -0.5f);
    putInt(concaveData, 1126 + 12, 1);
    bytes += concave + noFilters() + concaveData;

    QByteArray threeD = threeDRecord(true);
    bytes += threeD + threeDRecord(false);

    writeTestFile(file("independent.qzl"), bytes);
    Document document;
    const ProjectResult result = loadProject(document, file("independent.qzl"));
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_EQ(field(document.canvas.settings.width), 640);
    ASSERT_EQ(document.objects.count(), 4);
    EXPECT_EQ(field(document.objects.at(0)->properties().fill.colour2), 0xFF00FF00u);
    EXPECT_EQ(static_cast<VectorObject*>(document.objects.at(0))->data().text.text(),
              QStringLiteral("Hello"));
    EXPECT_TRUE(document.objects.at(1)->properties().locked);
    EXPECT_EQ(static_cast<ImageObject*>(document.objects.at(1))->picture().size(), QSize(6, 2));
    auto* loadedGroup = static_cast<GroupObject*>(document.objects.at(2));
    EXPECT_EQ(loadedGroup->children().at(0)->name(), QStringLiteral("Kept name"));
    EXPECT_EQ(loadedGroup->children().at(0)->filters().at(0).size(), 13);
    auto* arc = static_cast<VectorObject*>(document.objects.at(3));
    EXPECT_EQ(arc->data().warp.pInt(3), 1);
    EXPECT_EQ(field(static_cast<VectorObject*>(document.objects.at(0))->settings3D().enabled), 1);
    EXPECT_EQ(field(arc->settings3D().enabled), 0);

    ASSERT_TRUE(saveProject(document, file("resaved.qzl"), Embedding::Project).ok);
    EXPECT_EQ(readTestFile(file("resaved.qzl")), bytes);
}

TEST_F(ProjectFile, VersionOneHasNo3DSection)
{
    QByteArray text = propertiesRecord(1, "Simple text 1");
    const QByteArray bytes = int32(1) + canvasRecord() + int32(1) + text + noFilters() +
                             textRecord(QStringLiteral("Old"), 1);
    writeTestFile(file("v1.qzl"), bytes);
    Document document;
    const ProjectResult result = loadProject(document, file("v1.qzl"));
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_EQ(result.version, 1);
    EXPECT_EQ(field(static_cast<VectorObject*>(document.objects.at(0))->settings3D().enabled), 0);

    // A version 1 file with bytes where version 2 would have its 3D section is still fine: they
    // are never read.
    writeTestFile(file("v1-extra.qzl"), bytes + threeDRecord(true));
    Document extra;
    ASSERT_TRUE(loadProject(extra, file("v1-extra.qzl")).ok);
    EXPECT_EQ(field(static_cast<VectorObject*>(extra.objects.at(0))->settings3D().enabled), 0);
}

TEST_F(ProjectFile, LoadFailures)
{
    writeTestFile(objectsLibrary("Animals/dog.png"), pngBytes(2, 2, Qt::black));
    auto imageFile = [](const char* category, const char* name) {
        QByteArray data(1044, '\0');
        putAnsi(data, 524, category);
        putAnsi(data, 784, name);
        return int32(2) + canvasRecord() + int32(1) + propertiesRecord(2, "Image 1") + noFilters() +
               data;
    };
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"kind 7", int32(2) + canvasRecord() + int32(1) + propertiesRecord(7, "x") + noFilters()},
        {"missing library picture", imageFile("Animals", "missing.png")},
        {"library name leaving its folder", imageFile("..", "../../../../etc/passwd")},
        {"absolute library name", imageFile("", "/etc/passwd")},
        {"library entry linking outside its folder", imageFile("Animals", "link.png")},
    };
    writeTestFile(file("outside.png"), pngBytes(2, 2, Qt::black));
    QFile::remove(objectsLibrary("Animals/link.png"));
    ASSERT_TRUE(QFile::link(file("outside.png"), objectsLibrary("Animals/link.png")));
    writeTestFile(file("good.qzl"), imageFile("Animals", "dog.png"));
    Document good;
    ASSERT_TRUE(loadProject(good, file("good.qzl")).ok);
    for (const auto& c : cases) {
        writeTestFile(file("bad.qzl"), c.bytes);
        Document document;
        const ProjectResult result = loadProject(document, file("bad.qzl"));
        EXPECT_FALSE(result.ok) << c.name;
        EXPECT_FALSE(result.error.isEmpty()) << c.name;
    }
    Document document;
    EXPECT_FALSE(loadProject(document, file("does-not-exist.qzl")).ok);
}

TEST_F(ProjectFile, AFailedSaveLeavesThePreviousFile)
{
    Document document;
    buildFullLogo(document, m_folder);
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(saveProject(document, file("a.qzl"), Embedding::Project).ok);
    const QByteArray before = readTestFile(file("a.qzl"));
    QFile::remove(m_folder + QStringLiteral("fill.png"));
    const ProjectResult result = saveProject(document, file("a.qzl"), Embedding::Project);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.error.contains(QStringLiteral("fill.png")));
    EXPECT_EQ(readTestFile(file("a.qzl")), before);
    EXPECT_EQ(QDir(m_folder).entryList(QDir::Files).size(), 3); // no stray temporary file
    EXPECT_FALSE(saveProject(document, m_folder + QStringLiteral("no/such/folder/x.qzl"),
                             Embedding::Template)
                     .ok);
}
