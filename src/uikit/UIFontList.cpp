/*
 * Keeps one process-wide, lazily built list of font descriptions, one per usable database family,
 * sorted by name without regard to case. fontList builds it under a wait cursor on first use and
 * connects once to the application's font-database signal. That signal calls refreshFontList,
 * which runs the registered hook before replacing the vector. findFont returns the lower bound of
 * a name on a sorted list.
 */
#include "UIFontList.h"

#include <platform/TextCodec.h>

#include <QCursor>
#include <QFontDatabase>
#include <QGuiApplication>

#include <algorithm>

namespace ui {

namespace {

// The height the enumeration reports for every scalable face.
constexpr int kEnumeratedHeight = 16;

// The cache behind fontList: built gates the first enumeration, watching makes the signal
// connection happen only once, and beforeRebuild is the hook refreshFontList calls.
struct FontListStore {
    std::vector<UIFontDescription> fonts;
    bool built = false;
    bool watching = false;
    std::function<void()> beforeRebuild;
};

FontListStore& fontStore()
{
    static FontListStore store;
    return store;
}

int compareNames(const QString& a, const QString& b)
{
    // Only the first 32 characters count, case-insensitively, and sorting and searching use the
    // same order.
    return QStringView(a)
        .left(kFaceNameChars)
        .compare(QStringView(b).left(kFaceNameChars), Qt::CaseInsensitive);
}

// A face the 32-character record can name and store: at most 31 Windows-1252 characters.
bool fitsTheRecord(const QString& face)
{
    if (face.isEmpty() || face.size() >= kFaceNameChars)
        return false;
    // A face is kept only if it survives the round trip through Windows-1252 unchanged; for
    // example, a name of 32 or more characters is rejected first.
    const QByteArray bytes = platform::toWindows1252(face);
    return platform::fromWindows1252(bytes.constData(), std::size_t(bytes.size())) == face;
}

} // namespace

std::vector<UIFontDescription> enumerateFonts()
{
    std::vector<UIFontDescription> fonts;
    for (const QString& family : QFontDatabase::families()) {
        if (QFontDatabase::isPrivateFamily(family) || !QFontDatabase::isSmoothlyScalable(family) ||
            !fitsTheRecord(family))
            continue;
        UIFontDescription font;
        // Every enumerated face gets these same fixed values; width stays 0.
        font.height = kEnumeratedHeight;
        font.weight = 400;
        font.outPrecision = 3;
        font.clipPrecision = 2;
        font.quality = 1;
        font.pitchAndFamily = 34;
        font.faceName = family;
        fonts.push_back(font);
    }
    // The sort is stable, so names equal in their first 32 characters, ignoring case, keep the
    // database's order.
    std::stable_sort(fonts.begin(), fonts.end(), [](const auto& a, const auto& b) {
        return compareNames(a.faceName, b.faceName) < 0;
    });
    return fonts;
}

const std::vector<UIFontDescription>& fontList()
{
    FontListStore& store = fontStore();
    // Without an application object nothing is connected, and the next call tries again.
    if (!store.watching && qGuiApp) {
        // Private fonts added or removed change the database; the list follows.
        QObject::connect(qGuiApp, &QGuiApplication::fontDatabaseChanged, qGuiApp,
                         [] { refreshFontList(); });
        store.watching = true;
    }
    if (!store.built) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        store.fonts = enumerateFonts();
        store.built = true;
        QGuiApplication::restoreOverrideCursor();
    }
    return store.fonts;
}

int findFont(const std::vector<UIFontDescription>& fonts, const QString& name)
{
    // A linear scan for the first name not less than the given one; on a sorted list this is the
    // lower bound. With Arial, Courier, Verdana, "B" gives 1 and "Zed" gives -1.
    const auto found = std::find_if(fonts.begin(), fonts.end(), [&](const auto& font) {
        return compareNames(font.faceName, name) >= 0;
    });
    return found == fonts.end() ? -1 : int(found - fonts.begin());
}

int findFont(const QString& name)
{
    return findFont(fontList(), name);
}

void refreshFontList()
{
    FontListStore& store = fontStore();
    // A list never built is left alone; the first fontList call enumerates fresh anyway.
    if (!store.built)
        return;
    if (store.beforeRebuild)
        store.beforeRebuild();
    store.fonts = enumerateFonts();
}

void setFontListRefreshHook(std::function<void()> beforeRebuild)
{
    // Passing an empty function removes the hook.
    fontStore().beforeRebuild = std::move(beforeRebuild);
}

} // namespace ui
