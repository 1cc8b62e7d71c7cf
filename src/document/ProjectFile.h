#pragma once

#include "Document.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>

// The project (.qzl) and template (.qzt) file: one binary format, a dump of the stored records
// with the bytes of every picture, shape and texture they use embedded after the record that
// names it. Loading turns embedded files back into temporary files.

constexpr std::int32_t kProjectVersion = 2;

enum class Embedding {
    // A project embeds the background and fill pictures and library images.
    Project,
    // A template refers to them by path and library name. Pictures that came embedded, shape
    // files and 3D textures are embedded either way.
    Template,
};

struct [[nodiscard]] ProjectResult {
    bool ok = false;
    QString error;              // what failed, for the command-line tool and logs
    QStringList temporaryFiles; // made by a load, also one that failed
    std::int32_t version = 0;   // of a loaded file
    explicit operator bool() const { return ok; }
};

// Writes through a temporary file beside the target: a failed save leaves the previous file as
// it was. Stores the size of each 3D texture into its object's settings, as the format records.
ProjectResult saveProject(Document& document, const QString& path, Embedding embedding);
// The bytes saveProject would write, for a caller that writes them elsewhere or later (the
// autosave writes them off the main thread).
ProjectResult saveProjectBytes(Document& document, Embedding embedding, QByteArray& bytes);

// Replaces the canvas record and the whole object list. After a failure the document holds
// whatever was read before it; the caller decides what to keep.
ProjectResult loadProject(Document& document, const QString& path);
ProjectResult loadProjectBytes(Document& document, QByteArrayView bytes);
