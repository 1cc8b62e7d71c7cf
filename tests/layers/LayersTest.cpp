// The source tree's structure: layers depend only downwards, and no two units of one layer
// depend on each other in a circle.

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QSet>

#include <functional>

namespace {

// Each layer with the layers it may include.
const QMap<QString, QStringList> kAllowed{
    {QStringLiteral("platform"), {}},
    // Pictures and saves go through the platform's file helpers and result type.
    {QStringLiteral("gfx"), {QStringLiteral("platform")}},
    {QStringLiteral("document"), {QStringLiteral("platform"), QStringLiteral("gfx")}},
    {QStringLiteral("threed"),
     {QStringLiteral("platform"), QStringLiteral("gfx"), QStringLiteral("document")}},
    {QStringLiteral("render"),
     {QStringLiteral("platform"), QStringLiteral("gfx"), QStringLiteral("document"),
      QStringLiteral("threed")}},
    {QStringLiteral("export"),
     {QStringLiteral("platform"), QStringLiteral("gfx"), QStringLiteral("document"),
      QStringLiteral("threed"), QStringLiteral("render")}},
    {QStringLiteral("uikit"), {QStringLiteral("platform"), QStringLiteral("gfx")}},
    {QStringLiteral("editor"),
     {QStringLiteral("platform"), QStringLiteral("gfx"), QStringLiteral("document"),
      QStringLiteral("threed"), QStringLiteral("render"), QStringLiteral("export"),
      QStringLiteral("uikit")}},
    {QStringLiteral("shapeeditor"),
     {QStringLiteral("platform"), QStringLiteral("gfx"), QStringLiteral("document"),
      QStringLiteral("render"), QStringLiteral("uikit"), QStringLiteral("editor")}},
    {QStringLiteral("shell"),
     {QStringLiteral("platform"), QStringLiteral("gfx"), QStringLiteral("document"),
      QStringLiteral("threed"), QStringLiteral("render"), QStringLiteral("export"),
      QStringLiteral("uikit"), QStringLiteral("editor"), QStringLiteral("shapeeditor"),
      QStringLiteral("updater")}},
    {QStringLiteral("updater"),
     {QStringLiteral("platform"), QStringLiteral("gfx"), QStringLiteral("uikit")}},
};

// Units that hold each other by nature.
const QSet<QString> kMutual{QStringLiteral("document/GroupObject"),
                            QStringLiteral("document/ObjectList")};

// One quoted include: the file that contains it and the path between the quotes.
struct Include {
    QString file;
    QString target; // as written
};

QList<Include> includesOf(const QString& path)
{
    // Only quoted includes match, so library headers in angle brackets never count as
    // dependencies; the multiline option lets ^ match at the start of every line, and the static
    // expression is built only once.
    static const QRegularExpression include(QStringLiteral(R"(^\s*#include\s+"([^"]+)\")"),
                                            QRegularExpression::MultilineOption);
    QFile file(path);
    // A file that cannot be opened fails the test, but scanning continues with empty text, which
    // yields no includes.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    const QString text = QString::fromUtf8(file.readAll());
    QList<Include> found;
    for (auto it = include.globalMatch(text); it.hasNext();)
        found.append({path, it.next().captured(1)});
    return found;
}

// Returns every header and source file anywhere below the folder, subfolders included.
QStringList sources(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    return files;
}

// The trailing slash lets a layer name be appended directly to form its folder.
const QString kSource = QStringLiteral(EMBLEMIST_SOURCE_DIR "/src/");

} // namespace

TEST(Layers, NoLayerIncludesAHigherOne)
{
    // Only folders named in kAllowed are scanned, and each folder's files are checked against that
    // folder's own list.
    for (auto layer = kAllowed.cbegin(); layer != kAllowed.cend(); ++layer)
        for (const QString& path : sources(kSource + layer.key()))
            for (const Include& i : includesOf(path)) {
                // The part before the first slash names the included file's layer:
                // "render/Frame.h" belongs to "render".
                const qsizetype slash = i.target.indexOf(u'/');
                if (slash < 0)
                    continue; // a file of its own folder
                const QString target = i.target.left(slash);
                // A layer may always include its own files, even when a folder is named in the
                // path.
                EXPECT_TRUE(target == layer.key() || layer.value().contains(target))
                    << path.toStdString() << " includes " << i.target.toStdString();
            }
}

TEST(Layers, NoUnitsDependOnEachOtherInACircle)
{
    // A unit is a header with its source file; it depends on every unit it includes.
    QMap<QString, QSet<QString>> edges;
    for (const QString& path : sources(kSource)) {
        const QString relative = QDir(kSource).relativeFilePath(path);
        const QString folder = QFileInfo(relative).path();
        // The header and the source file share a complete base name, so both map to one unit, for
        // example "document/GroupObject".
        const QString unit = folder + u'/' + QFileInfo(relative).completeBaseName();
        // Every unit gets an entry even when it includes nothing, so the search below visits it.
        edges[unit];
        for (const Include& i : includesOf(path)) {
            // An include without a folder is resolved against the including file's own folder.
            QString target = i.target.contains(u'/') ? i.target : folder + u'/' + i.target;
            target.chop(2); // ".h"
            // Skipping the unit itself drops a source file's include of its own header, and the
            // existence check drops anything that is not a header in the source tree.
            if (target != unit && QFile::exists(kSource + target + QStringLiteral(".h")))
                edges[unit].insert(target);
        }
    }
    // Depth-first search for a back edge.
    QMap<QString, int> state; // 1 on the path, 2 done
    // The units on the current search path, in order, used to report the circle that was found.
    QStringList path;
    std::function<void(const QString&)> visit = [&](const QString& unit) {
        state[unit] = 1;
        path << unit;
        for (const QString& next : edges.value(unit)) {
            // A neighbour still on the path closes a circle, and the circle runs from that
            // neighbour's place in the path to the end.
            if (state.value(next) == 1) {
                const QStringList circle = path.mid(path.indexOf(next));
                // The circle's units must be exactly the pair in kMutual: GroupObject to
                // ObjectList and back passes, while any circle through a third unit fails.
                const bool allowed = QSet<QString>(circle.begin(), circle.end()) == kMutual;
                EXPECT_TRUE(allowed)
                    << "circle: "
                    << (circle.join(QStringLiteral(" -> ")) + QStringLiteral(" -> ") + next)
                           .toStdString();
            } else if (state.value(next) == 0) {
                // Units in state 2 are not entered again, because any circle through them was
                // already found when they were searched.
                visit(next);
            }
        }
        path.removeLast();
        state[unit] = 2;
    };
    // Starting from every unit that has not been visited covers parts of the graph that nothing
    // else reaches.
    for (auto it = edges.cbegin(); it != edges.cend(); ++it)
        if (state.value(it.key()) == 0)
            visit(it.key());
}
