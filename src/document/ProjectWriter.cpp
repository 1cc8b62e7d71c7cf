/*
 * Serialises a document into the project byte layout in memory. The order is the version, the
 * canvas record followed by any background bytes, then the object list. Each object writes its
 * properties, its fill picture bytes, its filter records and its kind's record, recursing into
 * groups, and the list ends with one 3D record per top-level vector object. Writer appends
 * everything to one buffer and stops at the first failure, leaving the reason in the shared
 * ProjectResult. saveProject hands the finished bytes to an atomic file write, while
 * saveProjectBytes gives them to the caller. Path fields pass through unusedPathField, so a path
 * that a load produced is stored as the path the file originally held.
 */
#include "GroupObject.h"
#include "ImageObject.h"
#include "ProjectFile.h"
#include "VectorObject.h"

#include "gfx/Picture.h"
#include "platform/FileIo.h"

namespace {

// Stored outlines have a few thousand points; the shape reader refuses files above this.
constexpr qint64 kMaxShapeFileBytes = 64 * 1024 * 1024;

// Picks both the size limit of readEmbedded and whether the bytes must pass the picture check;
// shape bytes are not checked.
enum class Contents { Picture, Shape };

class Writer {
public:
    Writer(Embedding embedding, ProjectResult& result)
        : m_embed(embedding == Embedding::Project), m_result(result)
    {
    }

    bool write(Document& document);
    const QByteArray& bytes() const { return m_out; }

private:
    bool fail(const QString& what)
    {
        m_result.error = what;
        return false;
    }
    // Copies the record's raw bytes, which is exactly what the reader's memcpy expects.
    template <typename T> void append(const T& record)
    {
        m_out.append(reinterpret_cast<const char*>(&record), qsizetype(sizeof(T)));
    }
    // On failure the reason is left in m_result and false is returned, which every caller passes
    // straight up.
    bool readEmbedded(const PathField& path, QByteArray& bytes, const char* what,
                      Contents contents = Contents::Picture)
    {
        const qint64 limit =
            contents == Contents::Picture ? gfx::kMaxPictureFileBytes : kMaxShapeFileBytes;
        Result<QByteArray> read = platform::readRegularFile(path.text(), limit);
        if (!read)
            return fail(QStringLiteral("cannot read %1 %2: %3")
                            .arg(QLatin1String(what), path.text(), read.reason()));
        bytes = read.take();
        // Whoever made the document chose the paths it names: only a picture is carried into
        // the saved file, never whatever else such a name reaches (a key, a password file).
        if (contents == Contents::Picture) {
            if (const Outcome picture = gfx::checkPicture(bytes); !picture) {
                bytes.clear();
                return fail(QStringLiteral("%1 %2 is not a picture: %3")
                                .arg(QLatin1String(what), path.text(), picture.reason()));
            }
        }
        return true;
    }

    bool writeList(const ObjectList& list);
    bool writeObject(const LogoObject& object);
    bool writeVector(const VectorObject& object);
    bool writeImage(const ImageObject& object);
    bool write3D(VectorObject& object);

    // True only for Embedding::Project. Background and fill pictures are embedded only then, and
    // library images unless they came embedded.
    bool m_embed;
    ProjectResult& m_result;
    // The whole file, appended in the order the reader consumes it.
    QByteArray m_out;
};

// The path field for a file whose bytes follow the record or whose location the reader builds
// by itself: what the loaded file held while the field is unchanged, else `otherwise`.
PathField unusedPathField(const PathField& current, const std::optional<LoadedPath>& loaded,
                          const PathField& otherwise)
{
    // Example: a picture loaded from an embedded copy has stored "" and loaded "/tmp/x". If the
    // field still reads "/tmp/x", "" is written; if the user picked "/pics/a.png", `otherwise` is
    // written.
    return loaded && current == loaded->loaded ? loaded->stored : otherwise;
}

PathField emptyPath()
{
    return PathField{};
}

bool Writer::write(Document& document)
{
    // The reader takes this first int32 as the header version and reads 3D records only when it is
    // 2 or more.
    append(kProjectVersion);

    // Works on a copy so the document keeps its own path and length.
    CanvasSettings canvas = document.canvas.settings;
    QByteArray background;
    if (m_embed && canvas.backgroundPictureOn) {
        if (!readEmbedded(canvas.backgroundPath, background, "the background picture"))
            return false;
        canvas.backgroundPath = unusedPathField(canvas.backgroundPath,
                                                document.canvas.loadedBackgroundPath, emptyPath());
        canvas.backgroundLength = std::int32_t(background.size());
    } else {
        // A zero length makes the reader keep the stored path and read no bytes.
        canvas.backgroundLength = 0;
    }
    append(canvas);
    // Appending an empty array adds nothing, so a template's layout matches.
    m_out.append(background);

    if (!writeList(document.objects))
        return false;

    // The reader looks for 3D records only after the whole list, and only for top-level vector
    // objects, so this loop must stay after writeList and must not descend into groups.
    for (const auto& object : document.objects) {
        if (object->kind() == ObjectKind::Vector && !write3D(static_cast<VectorObject&>(*object)))
            return false;
    }
    return true;
}

bool Writer::writeList(const ObjectList& list)
{
    append(std::int32_t(list.count()));
    for (const auto& object : list)
        if (!writeObject(*object))
            return false;
    return true;
}

bool Writer::writeObject(const LogoObject& object)
{
    ObjectProperties properties = object.properties();
    // Selection is never carried into a file.
    properties.selected = 0;
    FillSettings& fill = properties.fill;
    QByteArray picture;
    if (m_embed) {
        if (fill.type == std::int32_t(FillType::Picture) &&
            !readEmbedded(fill.picturePath, picture, "the fill picture"))
            return false;
        fill.picturePath = unusedPathField(fill.picturePath, object.loadedFillPath(), emptyPath());
    }
    // Zero whenever nothing was embedded, so the reader reads no fill bytes.
    fill.pictureLength = std::int32_t(picture.size());
    append(properties);
    m_out.append(picture);

    const FilterList& filters = object.filters();
    // Each filter's bytes already include its type and size header, which the reader re-reads as
    // part of the record.
    append(std::int32_t(filters.count()));
    for (int i = 0; i < filters.count(); ++i)
        m_out.append(filters.at(i).bytes());

    switch (object.kind()) {
    case ObjectKind::Vector:
        return writeVector(static_cast<const VectorObject&>(object));
    case ObjectKind::Image:
        return writeImage(static_cast<const ImageObject&>(object));
    case ObjectKind::Group:
        return writeList(static_cast<const GroupObject&>(object).children());
    }
    return fail(QStringLiteral("unknown object kind %1").arg(properties.kind));
}

bool Writer::writeVector(const VectorObject& object)
{
    VectorData data = object.data();
    // fontToSave may differ from the live font, so it replaces the copied one.
    data.font = object.fontToSave();
    QByteArray shape;
    // Shapes are embedded in both modes, so shapeLength is nonzero and the reader extracts rather
    // than looking up the library.
    if (data.isShape) {
        if (!readEmbedded(data.text, shape, "the shape file", Contents::Shape))
            return false;
        data.shapeLength = std::int32_t(shape.size());
        data.text = unusedPathField(data.text, object.loadedShapePath(), data.text);
    }
    append(data);
    m_out.append(shape);
    return true;
}

bool Writer::writeImage(const ImageObject& object)
{
    ImageData data = object.data();
    QByteArray picture;
    // An image that came embedded stays embedded even in a template.
    if (m_embed || object.isEmbedded()) {
        if (!readEmbedded(data.path, picture, "the picture"))
            return false;
        data.path = unusedPathField(data.path, object.loadedImagePath(), emptyPath());
    } else {
        // Not embedded: the reader rebuilds the path from category and file, so the field mainly
        // needs to keep what was loaded.
        data.path = unusedPathField(data.path, object.loadedImagePath(), data.path);
    }
    // A length of 0 or less tells the reader to use the library picture.
    data.length = std::int32_t(picture.size());
    append(data);
    m_out.append(picture);
    return true;
}

bool Writer::write3D(VectorObject& object)
{
    // A reference, not a copy: the texture length is written into the document's own settings, as
    // saveProject's contract says.
    Object3DSettings& settings = object.settings3D();
    QByteArray texture;
    if (settings.sideTextureOn) {
        if (!readEmbedded(settings.texturePath, texture, "the 3D texture"))
            return false;
        settings.textureLength = std::int32_t(texture.size());
    }
    // The stored copy gets the restored path while the document keeps the path it uses now.
    Object3DSettings stored = settings;
    if (settings.sideTextureOn)
        stored.texturePath =
            unusedPathField(settings.texturePath, object.loadedTexturePath(), settings.texturePath);
    append(stored);
    m_out.append(texture);
    return true;
}

} // namespace

ProjectResult saveProject(Document& document, const QString& path, Embedding embedding)
{
    ProjectResult result;
    Writer writer(embedding, result);
    if (!writer.write(document))
        return result;
    // A failure here leaves result.ok false with the reason, and the previous file stays
    // untouched.
    if (const Outcome written = platform::writeFileAtomically(path, writer.bytes()); !written) {
        result.error = QStringLiteral("cannot write the file: ") + written.reason();
        return result;
    }
    result.ok = true;
    return result;
}

ProjectResult saveProjectBytes(Document& document, Embedding embedding, QByteArray& bytes)
{
    ProjectResult result;
    Writer writer(embedding, result);
    if (!writer.write(document))
        return result;
    // Copies the finished buffer out before the Writer goes away.
    bytes = writer.bytes();
    result.ok = true;
    return result;
}
