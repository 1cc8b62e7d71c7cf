/*
 * Converts screen colours and pictures into a press's CMYK through an ICC output profile, using
 * LittleCMS. open() reads the profile file, checks that it is an output-class CMYK profile with a
 * perceptual intent, and builds two transforms from sRGB: one for single colours as doubles, one
 * for 8-bit RGBA pixels. PressCmyk keeps the profile bytes, their description and both transforms.
 * The two convert() overloads then only run those transforms. The deleter types close the
 * LittleCMS handles on every early return.
 */
#include "PressColours.h"

#include "platform/FileIo.h"

#include <lcms2.h>

#include <algorithm>

namespace exporting::pdf {

namespace {

// Press profiles are a few megabytes at most; anything far larger is not one.
constexpr qint64 kMaxProfileBytes = 64 << 20;

struct ProfileCloser {
    void operator()(void* profile) const { cmsCloseProfile(profile); }
};
using Profile = std::unique_ptr<void, ProfileCloser>;

struct TransformDeleter {
    void operator()(void* transform) const { cmsDeleteTransform(transform); }
};
using Transform = std::unique_ptr<void, TransformDeleter>;

// Turns a four-byte signature into text, high byte first, with its padding spaces trimmed; it is
// used only in error messages.
QString signature(cmsUInt32Number value)
{
    QByteArray text(4, ' ');
    for (int i = 0; i < 4; ++i)
        text[i] = char((value >> (8 * (3 - i))) & 0xff);
    return QString::fromLatin1(text).trimmed();
}

// Gives an empty string when the profile has no readable English description.
QString profileDescription(cmsHPROFILE profile)
{
    char text[256] = {};
    if (cmsGetProfileInfoASCII(profile, cmsInfoDescription, "en", "US", text, sizeof text) == 0)
        return {};
    return QString::fromLatin1(text).trimmed();
}

} // namespace

struct PressCmyk::Transforms {
    Transform colours;
    Transform pictures;
};

PressCmyk::PressCmyk(QByteArray profile, QString description,
                     std::unique_ptr<Transforms> transforms)
    : m_profile(std::move(profile)), m_description(std::move(description)),
      m_transforms(std::move(transforms))
{
}

PressCmyk::~PressCmyk() = default;

Result<std::unique_ptr<PressCmyk>> PressCmyk::open(const QString& profilePath)
{
    Result<QByteArray> bytes = platform::readRegularFile(profilePath, kMaxProfileBytes);
    if (!bytes)
        return fail(QStringLiteral("the press profile %1 cannot be read: %2")
                        .arg(profilePath, bytes.reason()));
    // The handle is null when LittleCMS cannot parse the bytes, so that case is reported as "not
    // an ICC profile".
    const Profile press(cmsOpenProfileFromMem(bytes->constData(), cmsUInt32Number(bytes->size())));
    if (!press)
        return fail(QStringLiteral("%1 is not an ICC profile").arg(profilePath));
    const cmsProfileClassSignature kind = cmsGetDeviceClass(press.get());
    if (kind != cmsSigOutputClass)
        return fail(QStringLiteral("%1 is not a printer's (output) profile but of the class \"%2\"")
                        .arg(profilePath, signature(kind)));
    const cmsColorSpaceSignature space = cmsGetColorSpace(press.get());
    if (space != cmsSigCmykData)
        return fail(
            QStringLiteral("%1 prints in \"%2\", not in CMYK").arg(profilePath, signature(space)));
    if (!cmsIsIntentSupported(press.get(), INTENT_PERCEPTUAL, LCMS_USED_AS_OUTPUT))
        return fail(QStringLiteral("%1 has no way to reach its colours from the screen's")
                        .arg(profilePath));

    const Profile screen(cmsCreate_sRGBProfile());
    // Black point compensation maps sRGB black onto the press's darkest black instead of clipping
    // the shadows.
    const cmsUInt32Number flags = cmsFLAGS_BLACKPOINTCOMPENSATION;
    auto transforms = std::make_unique<Transforms>();
    transforms->colours.reset(cmsCreateTransform(screen.get(), TYPE_RGB_DBL, press.get(),
                                                 TYPE_CMYK_DBL, INTENT_PERCEPTUAL, flags));
    // Reads four bytes per pixel and writes four CMYK bytes per pixel, so alpha does not reach the
    // samples and a row keeps the same size.
    transforms->pictures.reset(cmsCreateTransform(screen.get(), TYPE_RGBA_8, press.get(),
                                                  TYPE_CMYK_8, INTENT_PERCEPTUAL, flags));
    if (!transforms->colours || !transforms->pictures)
        return fail(QStringLiteral("%1 cannot convert the screen's colours").arg(profilePath));
    // take() moves the file's bytes into the object, which keeps the profile for the output
    // intent.
    return std::unique_ptr<PressCmyk>(
        new PressCmyk(bytes.take(), profileDescription(press.get()), std::move(transforms)));
}

std::vector<double> PressCmyk::convert(const QColor& colour, ColourUse use) const
{
    const QColor rgb = colour.toRgb();
    // Pure black bypasses the profile. Fine work gets only K (0, 0, 0, 1), so thin text is printed
    // in one ink. Areas get a rich black (0.6, 0.4, 0.4, 1).
    if (rgb.red() == 0 && rgb.green() == 0 && rgb.blue() == 0)
        return use == ColourUse::Fine ? std::vector<double>{0, 0, 0, 1}
                                      : std::vector<double>{0.6, 0.4, 0.4, 1};
    const double in[3] = {rgb.redF(), rgb.greenF(), rgb.blueF()};
    double out[4] = {};
    cmsDoTransform(m_transforms->colours.get(), in, out, 1);
    // LittleCMS gives floating-point CMYK in percent.
    std::vector<double> components(4);
    // LittleCMS gives percentages: 85.3 becomes 0.853, and anything out of range is clamped to
    // 0–1.
    for (int i = 0; i < 4; ++i)
        components[i] = std::clamp(out[i] / 100.0, 0.0, 1.0);
    return components;
}

QByteArray PressCmyk::convert(const QImage& picture) const
{
    // Unpremultiplied, so a half-transparent pixel keeps its own colour.
    const QImage rgba = picture.convertToFormat(QImage::Format_RGBA8888);
    const qsizetype rowBytes = qsizetype(rgba.width()) * 4;
    QByteArray samples(rowBytes * rgba.height(), Qt::Uninitialized);
    // Each source row is read through its own scan line, and the CMYK rows are written packed with
    // no padding.
    for (int y = 0; y < rgba.height(); ++y)
        cmsDoTransform(m_transforms->pictures.get(), rgba.constScanLine(y),
                       samples.data() + rowBytes * y, cmsUInt32Number(rgba.width()));
    return samples;
}

} // namespace exporting::pdf
