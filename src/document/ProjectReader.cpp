#include "GroupObject.h"
#include "ImageObject.h"
#include "ProjectFile.h"
#include "VectorObject.h"

#include "gfx/Picture.h"
#include "platform/FileIo.h"
#include "platform/Folders.h"
#include "platform/PathUtil.h"
#include "platform/TempFiles.h"

#include <QFile>
#include <QFileInfo>

#include <cstring>

namespace {

// Pictures a load decodes at most, together; the rest are decoded when they are drawn, within
// the render's bitmap budget. A file may hold a thousand embedded pictures.
constexpr qint64 kMaxPicturesDecodedByALoad = qint64(64) << 20;

void loadPictures(const ObjectList& objects, qint64& room)
{
    for (const auto& object : objects) {
        if (auto* image = dynamic_cast<ImageObject*>(object.get());
            image && image->picture().isNull()) {
            // The header tells the size before anything is decoded.
            const Result<QSize> size = gfx::pictureSize(image->data().path.text());
            const qint64 bytes = size ? qint64(size->width()) * size->height() * 4 : 0;
            if (!size || bytes > room)
                continue;
            if (image->loadPicture(image->data().path.text()))
                room -= bytes;
        } else if (auto* group = dynamic_cast<GroupObject*>(object.get())) {
            loadPictures(group->children(), room);
        }
    }
}

// Files a project may refer to or embed are pictures and shapes; one over this is not ours.
constexpr qint64 kMaxProjectFileSize = qint64(1) << 30;
constexpr qint64 kMaxShapeFileBytes = 64 * 1024 * 1024;
// Real logos nest groups a few levels deep; this bounds the recursion of a hostile file.
constexpr int kMaxGroupDepth = 64;
// Real logos have tens of objects and a handful of pictures. Every object is drawn after the
// load and every embedded file becomes a temporary file: these bound what a file may ask for.
constexpr int kMaxObjects = 2000;
constexpr int kMaxEmbeddedFiles = 1000;
// The smallest object record: properties, an empty filter list and an empty group.
constexpr qsizetype kMinObjectRecordSize = sizeof(ObjectProperties) + 4 + 4;

class Reader {
public:
    Reader(QByteArrayView bytes, ProjectResult& result) : m_bytes(bytes), m_result(result) {}

    bool load(Document& document);

private:
    bool fail(const QString& what)
    {
        m_result.error = what;
        return false;
    }
    bool failShort(const char* what)
    {
        return fail(QStringLiteral("the file ends inside %1 (byte %2)")
                        .arg(QLatin1String(what))
                        .arg(m_pos));
    }
    qsizetype remaining() const { return m_bytes.size() - m_pos; }

    template <typename T> bool readRecord(T& record, const char* what)
    {
        if (remaining() < qsizetype(sizeof(T)))
            return failShort(what);
        std::memcpy(static_cast<void*>(&record), m_bytes.data() + m_pos, sizeof(T));
        m_pos += qsizetype(sizeof(T));
        return true;
    }
    bool readInt(std::int32_t& value, const char* what) { return readRecord(value, what); }

    // Writes `length` embedded bytes to a new temporary file and points `field` at it.
    bool extractEmbedded(std::int64_t length, PathField& field, const char* what);
    // Points `field` at a file of a library folder, which must be readable. Names that would
    // lead out of the folder are refused: a shared logo must not pull in other files.
    bool useLibraryFile(platform::DataKind library, const QString& subFolder, const QString& name,
                        PathField& field, const char* what);

    bool readList(ObjectList& list, int depth);
    bool readObject(LogoObject& object, int depth);
    bool readFilters(FilterList& filters);
    bool readVector(VectorObject& object);
    bool readImage(ImageObject& object);
    bool read3D(VectorObject& object);

    QByteArrayView m_bytes;
    qsizetype m_pos = 0;
    int m_objectCount = 0;
    ProjectResult& m_result;
};

bool Reader::extractEmbedded(std::int64_t length, PathField& field, const char* what)
{
    if (length < 0)
        return fail(QStringLiteral("%1 has a negative length").arg(QLatin1String(what)));
    if (length > remaining())
        return failShort(what);
    if (m_result.temporaryFiles.size() >= kMaxEmbeddedFiles)
        return fail(QStringLiteral("the file embeds more than %1 files").arg(kMaxEmbeddedFiles));
    const auto path = platform::createTempFile();
    if (!path)
        return fail(
            QStringLiteral("cannot create a temporary file for %1").arg(QLatin1String(what)));
    m_result.temporaryFiles.append(*path);
    QFile file(*path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(m_bytes.data() + m_pos, qint64(length)) != length || !file.flush())
        return fail(QStringLiteral("cannot write the temporary file %1").arg(*path));
    m_pos += qsizetype(length);
    if (!field.setText(*path))
        return fail(QStringLiteral("the temporary path %1 is too long").arg(*path));
    return true;
}

bool Reader::useLibraryFile(platform::DataKind library, const QString& subFolder,
                            const QString& name, PathField& field, const char* what)
{
    const QString path = platform::dataFile(int(library), subFolder, name);
    if (name.isEmpty() || !platform::isInsideFolder(*platform::dataFolder(int(library)), path))
        return fail(
            QStringLiteral("%1 has an invalid library name \"%2\"").arg(QLatin1String(what), name));
    const qint64 limit =
        library == platform::DataKind::Shapes ? kMaxShapeFileBytes : gfx::kMaxPictureFileBytes;
    if (const Result<QByteArray> contents = platform::readRegularFile(path, limit); !contents)
        return fail(QStringLiteral("cannot read %1 %2: %3")
                        .arg(QLatin1String(what), path, contents.reason()));
    // A link in the library to a file elsewhere would carry that file into every save.
    const QString real = QFileInfo(path).canonicalFilePath();
    const QString realFolder = QFileInfo(*platform::dataFolder(int(library))).canonicalFilePath();
    if (real.isEmpty() || realFolder.isEmpty() || !platform::isInsideFolder(realFolder, real))
        return fail(QStringLiteral("%1 \"%2\" leads out of the library folder")
                        .arg(QLatin1String(what), name));
    if (!field.setText(path))
        return fail(
            QStringLiteral("the path of %1 is too long: %2").arg(QLatin1String(what), path));
    return true;
}

bool Reader::load(Document& document)
{
    std::int32_t version = 0;
    if (!readInt(version, "the header"))
        return false;
    m_result.version = version;

    Canvas& canvas = document.canvas;
    canvas.releaseCaches();
    if (!readRecord(canvas.settings, "the canvas record"))
        return false;
    LoadedPath background{canvas.settings.backgroundPath, {}};
    if (canvas.settings.backgroundLength > 0 && canvas.settings.backgroundPictureOn &&
        !extractEmbedded(canvas.settings.backgroundLength, canvas.settings.backgroundPath,
                         "the background picture"))
        return false;
    background.loaded = canvas.settings.backgroundPath;
    canvas.loadedBackgroundPath = background;

    ObjectList& objects = document.objects;
    objects.resetCounters();
    if (!readList(objects, 0))
        return false;

    if (version >= 2) {
        for (const auto& object : objects) {
            if (object->kind() == ObjectKind::Vector &&
                !read3D(static_cast<VectorObject&>(*object)))
                return false;
        }
    }

    // Pictures are decoded now, while their temporary files are fresh. One that no longer
    // decodes must not cost the user the rest of the logo: the object stays without its
    // picture, and drawing it reports why.
    qint64 room = kMaxPicturesDecodedByALoad;
    loadPictures(objects, room);
    objects.name(0, objects.count(), ObjectList::Counters::Reset);
    return true;
}

bool Reader::readList(ObjectList& list, int depth)
{
    if (depth > kMaxGroupDepth)
        return fail(QStringLiteral("groups are nested more than %1 deep").arg(kMaxGroupDepth));
    list.clear();
    std::int32_t count = 0;
    if (!readInt(count, "an object count"))
        return false;
    if (count < 0 || count > remaining() / kMinObjectRecordSize)
        return fail(
            QStringLiteral("impossible object count %1 at byte %2").arg(count).arg(m_pos - 4));
    for (std::int32_t i = 0; i < count; ++i) {
        if (++m_objectCount > kMaxObjects)
            return fail(QStringLiteral("the file holds more than %1 objects").arg(kMaxObjects));
        std::int32_t kind = 0;
        if (!readInt(kind, "an object record"))
            return false;
        m_pos -= 4;
        LogoObject* object = list.create(kind);
        if (!object)
            return fail(QStringLiteral("unknown object kind %1 at byte %2").arg(kind).arg(m_pos));
        if (!readObject(*object, depth))
            return false;
    }
    return true;
}

bool Reader::readObject(LogoObject& object, int depth)
{
    object.releaseCaches();
    ObjectProperties& properties = object.properties();
    if (!readRecord(properties, "an object's properties"))
        return false;
    properties.selected = 0;

    FillSettings& fill = properties.fill;
    LoadedPath fillPath{fill.picturePath, {}};
    if (fill.type == std::int32_t(FillType::Picture) && fill.picturePath.isEmpty() &&
        fill.pictureLength != 0 &&
        !extractEmbedded(fill.pictureLength, fill.picturePath, "a fill picture"))
        return false;
    fillPath.loaded = fill.picturePath;
    object.loadedFillPath() = fillPath;

    if (!readFilters(object.filters()))
        return false;

    switch (object.kind()) {
    case ObjectKind::Vector:
        return readVector(static_cast<VectorObject&>(object));
    case ObjectKind::Image:
        return readImage(static_cast<ImageObject&>(object));
    case ObjectKind::Group: {
        auto& group = static_cast<GroupObject&>(object);
        group.composite() = QImage();
        return readList(group.children(), depth + 1);
    }
    }
    return fail(QStringLiteral("unknown object kind %1").arg(properties.kind));
}

bool Reader::readFilters(FilterList& filters)
{
    filters.clear();
    std::int32_t count = 0;
    if (!readInt(count, "a filter list"))
        return false;
    if (count < 0 || count > remaining() / kFilterHeaderSize)
        return fail(
            QStringLiteral("impossible filter count %1 at byte %2").arg(count).arg(m_pos - 4));
    for (std::int32_t i = 0; i < count; ++i) {
        std::int32_t header[2];
        if (!readRecord(header, "a filter record"))
            return false;
        const auto [type, size] = header;
        // A record must at least hold its header and the parameters its type is read with.
        int minimum = kFilterHeaderSize;
        if (type == kPluginFilterType)
            minimum = kPluginHeaderSize;
        else if (const auto builtin = builtinFilterSize(type))
            minimum = *builtin;
        if (size < minimum || size > kMaxFilterRecordSize)
            return fail(
                QStringLiteral("filter record of type %1 has an impossible size %2 at byte %3")
                    .arg(type)
                    .arg(size)
                    .arg(m_pos - 8));
        if (size - kFilterHeaderSize > remaining())
            return failShort("a filter record");
        QByteArray bytes(m_bytes.data() + m_pos - kFilterHeaderSize, size);
        m_pos += size - kFilterHeaderSize;
        auto item = FilterItem::fromBytes(std::move(bytes));
        if (!item)
            return fail(QStringLiteral("malformed filter record"));
        filters.append(std::move(*item));
    }
    return true;
}

bool Reader::readVector(VectorObject& object)
{
    object.dropPaths();
    VectorData& data = object.data();
    if (!readRecord(data, "a vector record"))
        return false;
    object.loadedFont() = data.font;
    if (!data.isShape)
        return true;
    LoadedPath shapePath{data.text, {}};
    if (data.shapeLength != 0) {
        if (!extractEmbedded(data.shapeLength, data.text, "a shape file"))
            return false;
    } else {
        if (!useLibraryFile(platform::DataKind::Shapes, {}, data.shapeFile.text(), data.text,
                            "the shape file"))
            return false;
    }
    shapePath.loaded = data.text;
    object.loadedShapePath() = shapePath;
    return true;
}

bool Reader::readImage(ImageObject& object)
{
    object.dropPicture();
    ImageData& data = object.data();
    if (!readRecord(data, "an image record"))
        return false;
    LoadedPath imagePath{data.path, {}};
    if (data.length <= 0) {
        if (!useLibraryFile(platform::DataKind::Objects, data.category.text(), data.file.text(),
                            data.path, "the library picture"))
            return false;
    } else {
        object.setEmbedded(true);
        if (!extractEmbedded(data.length, data.path, "a picture"))
            return false;
    }
    imagePath.loaded = data.path;
    object.loadedImagePath() = imagePath;
    return true;
}

// The name of a library texture as it stands at the start of the path field. It is read as
// UTF-16 when the field holds UTF-16 text and byte by byte otherwise, so both forms of the name
// find the file.
QString libraryTextureName(const PathField& field)
{
    if (field.bytes[0] != 0 && field.bytes[1] == 0)
        return field.text();
    return platform::fromWindows1252(reinterpret_cast<const char*>(field.bytes),
                                     sizeof field.bytes);
}

bool Reader::read3D(VectorObject& object)
{
    Object3DSettings& settings = object.settings3D();
    if (!readRecord(settings, "a 3D record"))
        return false;
    LoadedPath texturePath{settings.texturePath, {}};
    if (settings.sideTextureOn) {
        if (settings.textureLength < 1) {
            if (!useLibraryFile(platform::DataKind::Objects, QStringLiteral("TEXTURE"),
                                libraryTextureName(settings.texturePath), settings.texturePath,
                                "the texture"))
                return false;
        } else if (!extractEmbedded(settings.textureLength, settings.texturePath, "a texture")) {
            return false;
        }
    }
    texturePath.loaded = settings.texturePath;
    object.loadedTexturePath() = texturePath;
    return true;
}

} // namespace

ProjectResult loadProjectBytes(Document& document, QByteArrayView bytes)
{
    ProjectResult result;
    result.ok = Reader(bytes, result).load(document);
    return result;
}

ProjectResult loadProject(Document& document, const QString& path)
{
    const Result<QByteArray> bytes = platform::readRegularFile(path, kMaxProjectFileSize);
    if (!bytes) {
        ProjectResult result;
        result.error = QStringLiteral("cannot read the file: ") + bytes.reason();
        return result;
    }
    return loadProjectBytes(document, *bytes);
}
