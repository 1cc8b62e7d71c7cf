/*
 * Maps face names to installed font families through fontconfig. loadFontConfiguration adds a
 * configuration file to fontconfig's process-wide current configuration, once per path string, and
 * its substitution rules then shape the later lookups. resolveFontFamily asks fontconfig which
 * families it substitutes for a face and picks the first one that Qt's font database reports as
 * installed. matchedFontFamily instead runs fontconfig's full match. genericSansFamily builds on
 * resolveFontFamily and falls back to Qt's system font.
 */
#include "UIFonts.h"

#include <QFile>
#include <QFontDatabase>
#include <QSet>

#include <fontconfig/fontconfig.h>

#include <memory>

namespace ui {

namespace {

// Lets std::unique_ptr release a pattern with FcPatternDestroy, so every early return below frees
// it.
struct PatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

// The families fontconfig puts in front of a face name: its preferred substitutes.
QStringList preferredSubstitutes(const QString& face)
{
    Pattern pattern(FcPatternCreate());
    if (!pattern)
        return {};
    const QByteArray name = face.toUtf8();
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(name.data()));
    if (!FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern))
        return {};
    QStringList families;
    FcChar8* value = nullptr;
    // Substitution places the substitutes ahead of the face, so reading stops at the face itself:
    // for a face A whose list reads B, A, C, only B is returned. If the face never appears, every
    // family is kept.
    for (int i = 0; FcPatternGetString(pattern.get(), FC_FAMILY, i, &value) == FcResultMatch; ++i) {
        const QString family = QString::fromUtf8(reinterpret_cast<const char*>(value));
        if (family.compare(face, Qt::CaseInsensitive) == 0)
            break;
        families << family;
    }
    return families;
}

} // namespace

bool loadFontConfiguration(const QString& path)
{
    // Fontconfig's configuration is process-wide; remember what was added to it.
    static QSet<QString> loaded;
    // The set is keyed by the path string, so the same file reached by a different spelling of its
    // path is parsed again.
    if (loaded.contains(path))
        return true;
    if (!QFile::exists(path) || !FcInit())
        return false;
    const QByteArray file = QFile::encodeName(path);
    // FcTrue makes fontconfig report parse problems. A failed load leaves the path out of the set,
    // so a later call tries again.
    if (!FcConfigParseAndLoad(FcConfigGetCurrent(), reinterpret_cast<const FcChar8*>(file.data()),
                              FcTrue))
        return false;
    loaded.insert(path);
    return true;
}

QString resolveFontFamily(const QString& face)
{
    if (face.isEmpty())
        return {};
    // Substitutes first: Qt answers hasFamily for an alias too, but the tests and the caller
    // want the face that is drawn.
    for (const QString& family : preferredSubstitutes(face)) {
        if (QFontDatabase::hasFamily(family))
            return family;
    }
    return QFontDatabase::hasFamily(face) ? face : QString();
}

QString matchedFontFamily(const QString& face)
{
    if (face.isEmpty() || !FcInit())
        return {};
    Pattern pattern(FcPatternCreate());
    if (!pattern)
        return {};
    const QByteArray name = face.toUtf8();
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(name.data()));
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    // Fills in defaults such as size and style on top of the configuration substitutions, before
    // FcFontMatch picks the best installed font.
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    Pattern match(FcFontMatch(nullptr, pattern.get(), &result));
    FcChar8* family = nullptr;
    if (!match || FcPatternGetString(match.get(), FC_FAMILY, 0, &family) != FcResultMatch)
        return {};
    return QString::fromUtf8(reinterpret_cast<const char*>(family));
}

QString genericSansFamily()
{
    const QString family = resolveFontFamily(QStringLiteral("sans-serif"));
    // Falls back to Qt's general system font when neither a substitute nor sans-serif itself is
    // installed.
    return family.isEmpty() ? QFontDatabase::systemFont(QFontDatabase::GeneralFont).family()
                            : family;
}

} // namespace ui
