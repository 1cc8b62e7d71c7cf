/*
 * Keeps the files behind an edited shape in step with a ShapeDocument. Loading and starting a new
 * shape each make a fresh temporary working file; load copies the source into it and reads the
 * outline from that copy. Saving writes the combined path to the working file and then copies it
 * either over the loaded path or into a new file from createShapeFile. After that the kind becomes
 * Edit, so later saves overwrite that file. Both save paths reset the document to its current
 * figures.
 */
#include "ShapeSession.h"

#include "ShapeDocument.h"
#include "platform/FileIo.h"
#include "platform/TempFiles.h"
#include "render/ShapeFile.h"

#include <QFile>

namespace shapeeditor {
namespace {

// 64 shifted left by 20 bits, that is 64 MiB: the largest file copyFile will read.
constexpr qint64 kMaxShapeBytes = qint64(64) << 20;

Outcome copyFile(const QString& from, const QString& to)
{
    // The whole source is read into memory, up to the limit, and any read failure is returned as
    // it is.
    const Result<QByteArray> bytes = platform::readRegularFile(from, kMaxShapeBytes);
    if (!bytes)
        return bytes.outcome();
    return platform::writeFileAtomically(to, *bytes);
}

Outcome writeShape(const QString& path, const ShapeDocument& document)
{
    if (!writeShapeFile(path, document.combined()))
        return Outcome::failure(QStringLiteral("cannot write the shape file ") + path);
    return Outcome::success();
}

} // namespace

Outcome ShapeSession::freshWorkingFile()
{
    const std::optional<QString> file = platform::createTempFile();
    if (!file)
        return Outcome::failure(QStringLiteral("cannot make a temporary file"));
    m_workingFile = *file;
    return Outcome::success();
}

Outcome ShapeSession::load(ShapeDocument& document, const QString& path, SourceKind kind)
{
    if (Outcome made = freshWorkingFile(); !made)
        return made;
    if (Outcome copied = copyFile(path, m_workingFile); !copied)
        return copied;
    const Result<ShapeFile> file = readShapeFile(m_workingFile);
    if (!file)
        return file.outcome();
    // The kind and path change only after the copy and the read succeeded. A failure keeps the
    // earlier shape's kind and path, even though the working file has already been replaced.
    m_kind = kind;
    m_shapePath = path;
    document.load(file->outline);
    return Outcome::success();
}

Outcome ShapeSession::newShape(ShapeDocument& document)
{
    m_kind = SourceKind::NewEmpty;
    // The document is emptied before the working file is made, so a failed temporary file still
    // leaves an empty document.
    document.reset({});
    return freshWorkingFile();
}

Outcome ShapeSession::save(ShapeDocument& document)
{
    if (Outcome written = writeShape(m_workingFile, document); !written)
        return written;
    if (m_kind == SourceKind::Edit) {
        if (Outcome copied = copyFile(m_workingFile, m_shapePath); !copied)
            return copied;
    } else {
        const std::optional<QString> target = platform::createShapeFile();
        if (!target)
            return Outcome::failure(QStringLiteral("cannot make a file in the MyShapes folder"));
        if (Outcome copied = copyFile(m_workingFile, *target); !copied) {
            // The target that was just made is removed, so a failed copy leaves no extra file in
            // the folder.
            QFile::remove(*target);
            return copied;
        }
        m_shapePath = *target;
    }
    m_kind = SourceKind::Edit;
    // Resetting with the current figures makes them the only snapshot, so canUndo and isModified
    // then return false.
    document.reset(document.figures());
    return Outcome::success();
}

Outcome ShapeSession::saveAsNew(ShapeDocument& document)
{
    const std::optional<QString> target = platform::createShapeFile();
    if (!target)
        return Outcome::failure(QStringLiteral("cannot make a file in the MyShapes folder"));
    if (Outcome written = writeShape(*target, document); !written) {
        QFile::remove(*target);
        return written;
    }
    m_shapePath = *target;
    m_kind = SourceKind::Edit;
    document.reset(document.figures());
    return Outcome::success();
}

} // namespace shapeeditor
