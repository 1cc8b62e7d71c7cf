#pragma once

#include "ImageRecords.h"
#include "LogoObject.h"

#include "platform/Outcome.h"

#include <QImage>

// A picture loaded from a file.
class ImageObject final : public LogoObject {
public:
    ImageObject();

    ImageData& data() { return m_data; }
    const ImageData& data() const { return m_data; }
    // Set when the picture came embedded in a project and now lives in a temporary file, so
    // that every later save embeds it again.
    bool isEmbedded() const { return m_embedded; }
    void setEmbedded(bool embedded) { m_embedded = embedded; }
    const QImage& picture() const { return m_picture; }

    bool needsUpdate() const override;
    bool needsSourceRender() const override;
    [[nodiscard]] bool copyFrom(const LogoObject& other) override;
    std::unique_ptr<LogoObject> clone() const override;
    // The picture goes too; the next render loads it again from its path.
    void releaseCaches() override;

    // Loads the picture; stores the path in the image data unless it is that very field's text.
    // On failure the object keeps no picture and the path field is left as it was.
    Outcome loadPicture(const QString& path);
    void dropPicture() { m_picture = QImage(); }

    std::optional<LoadedPath>& loadedImagePath() { return m_loadedImagePath; }
    const std::optional<LoadedPath>& loadedImagePath() const { return m_loadedImagePath; }

private:
    bool m_embedded = false;
    QImage m_picture;
    ImageData m_data{};
    std::optional<LoadedPath> m_loadedImagePath;
};
