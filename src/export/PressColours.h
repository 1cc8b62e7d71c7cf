#pragma once

#include "PdfColours.h"
#include "platform/Outcome.h"

#include <QByteArray>
#include <QString>

#include <memory>

namespace exporting::pdf {

// A press's CMYK, reached from the scene's sRGB through an ICC output profile by LittleCMS:
// perceptual intent with black-point compensation, so the picture's darkest tone lands on the
// press's darkest and out-of-gamut colours keep their relations. Pure black is set apart: fine
// work in black ink alone, which cannot misregister, and black areas in a fixed rich black
// (C 60 M 40 Y 40 K 100), deeper than black ink alone and within any press's ink limit.
class PressCmyk final : public ColourSpace {
public:
    // Reads and checks the profile (an ICC output profile whose device colours are CMYK);
    // fails with the reason when it cannot be used.
    static Result<std::unique_ptr<PressCmyk>> open(const QString& profilePath);
    ~PressCmyk() override;
    PressCmyk(const PressCmyk&) = delete;
    PressCmyk& operator=(const PressCmyk&) = delete;

    QByteArray name() const override { return QByteArrayLiteral("DeviceCMYK"); }
    int components() const override { return 4; }
    std::vector<double> convert(const QColor& colour, ColourUse use) const override;
    QByteArray convert(const QImage& picture) const override;

    // The profile file as read, to embed as the file's printing condition.
    const QByteArray& profile() const { return m_profile; }
    // The profile's own description, or empty.
    const QString& description() const { return m_description; }

private:
    struct Transforms;
    PressCmyk(QByteArray profile, QString description, std::unique_ptr<Transforms> transforms);

    QByteArray m_profile;
    QString m_description;
    std::unique_ptr<Transforms> m_transforms;
};

} // namespace exporting::pdf
