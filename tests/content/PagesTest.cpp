/*
 * Checks the staged page folders in kFolders against their sources and against each other. The
 * helpers read raw HTML with regular expressions rather than a parser: references collects href
 * and src values, anchors collects name and id values, and chainLink finds a page's prev or next
 * link. The tests require byte-equal copies, local references that land on files inside the folder
 * and on existing anchors, links both ways between the index and each page, prev/next links
 * following the index order in chained folders, and a reference to every picture in images.
 */
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>

// The help pages and the local pages of the online resources, as the build stages them into
// the program folder: every page is there, every local link and picture resolves inside its
// folder, and each index leads to every page.
namespace {

// shipped and source end in a slash because file names are appended to them directly.
struct PageFolder {
    const char* shipped; // inside the program folder
    const char* source;  // inside the repository
    // Names that must exist in the staged folder; the other tests only see the pages that are
    // actually there.
    std::vector<const char*> required;
    bool chained; // pages lead to the previous and next page in the order of the contents
};

const PageFolder kFolders[] = {
    {"UI/Help/English/", "data/help/", {"index.htm"}, true},
    {"Data/HTML/English/",
     "data/html/",
     {"index.htm", "getting-started.htm", "design-tips.htm", "file-formats.htm"},
     false},
};

QString shipped(const PageFolder& folder)
{
    return QStringLiteral(EMBLEMIST_BUILT_PROGRAM_DIR "/") + QLatin1String(folder.shipped);
}

QString source(const PageFolder& folder)
{
    return QStringLiteral(EMBLEMIST_SOURCE_DIR "/") + QLatin1String(folder.source);
}

QStringList pages(const QString& folder)
{
    // Only .htm files directly in the folder, sorted by name; pages in subfolders are not visited.
    return QDir(folder).entryList({QStringLiteral("*.htm")}, QDir::Files, QDir::Name);
}

QString text(const QString& path)
{
    return QString::fromUtf8(readTestFile(path));
}

// The href and src values of a page, entities of the ampersand undone.
QStringList references(const QString& html)
{
    // Only double-quoted values match, so a single-quoted or unquoted attribute is not seen. &amp;
    // is the only entity undone: x.htm?a=1&amp;b=2 becomes x.htm?a=1&b=2. Static, so it is
    // compiled once.
    static const QRegularExpression attribute(QStringLiteral(R"re((?:href|src)\s*=\s*"([^"]*)")re"),
                                              QRegularExpression::CaseInsensitiveOption);
    QStringList values;
    for (const auto& match : attribute.globalMatch(html))
        values << match.captured(1).replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return values;
}

QSet<QString> anchors(const QString& html)
{
    static const QRegularExpression attribute(QStringLiteral(R"re((?:name|id)\s*=\s*"([^"]*)")re"),
                                              QRegularExpression::CaseInsensitiveOption);
    QSet<QString> names;
    for (const auto& match : attribute.globalMatch(html))
        names.insert(match.captured(1));
    return names;
}

// The target of the page's link marked with that class ("prev" or "next"), empty when none.
QString chainLink(const QString& html, const QString& kind)
{
    // Only the exact form, with class first and then href, both double-quoted, is recognised; a
    // link written any other way reads as none. The first match wins.
    const QRegularExpression link(QStringLiteral(R"re(<a class="%1" href="([^"]*)")re").arg(kind));
    return link.match(html).captured(1);
}

bool isLocal(const QString& reference)
{
    // Relative paths and fragment-only references such as #top have no scheme and count as local;
    // http: or mailto: references are skipped.
    return QUrl(reference).scheme().isEmpty();
}

} // namespace

TEST(Pages, EveryPageIsShippedAsWritten)
{
    for (const PageFolder& folder : kFolders) {
        for (const char* name : folder.required)
            EXPECT_TRUE(QFileInfo::exists(shipped(folder) + QLatin1String(name)))
                << folder.shipped << name;
        const QStringList written =
            QDir(source(folder))
                .entryList({QStringLiteral("*.htm"), QStringLiteral("*.css")}, QDir::Files);
        EXPECT_FALSE(written.isEmpty()) << folder.source;
        for (const QString& name : written)
            EXPECT_TRUE(readTestFile(shipped(folder) + name) == readTestFile(source(folder) + name))
                << folder.shipped << name.toStdString() << " differs from its source";
    }
}

TEST(Pages, EveryLocalLinkAndPictureResolvesInsideItsFolder)
{
    for (const PageFolder& folder : kFolders) {
        const QDir root(shipped(folder));
        // Canonical paths resolve .. and symbolic links; the trailing slash keeps a sibling folder
        // whose name starts the same way from passing the prefix check.
        const QString rootPath = root.canonicalPath() + u'/';
        for (const QString& page : pages(shipped(folder))) {
            const QString html = text(root.filePath(page));
            ASSERT_FALSE(html.isEmpty()) << page.toStdString();
            for (const QString& reference : references(html)) {
                if (!isLocal(reference))
                    continue;
                const QString where = (page + QStringLiteral(": ") + reference);
                // Split at the first #: guide.htm#step gives file guide.htm and fragment step,
                // while #top leaves the file empty and targets the page itself.
                const qsizetype hash = reference.indexOf(u'#');
                const QString file = hash < 0 ? reference : reference.left(hash);
                const QString fragment = hash < 0 ? QString() : reference.mid(hash + 1);
                const QString target = file.isEmpty() ? root.filePath(page) : root.filePath(file);
                const QFileInfo info(target);
                // ASSERT because the checks below read the target; a missing file ends the test.
                ASSERT_TRUE(info.isFile()) << folder.shipped << where.toStdString();
                // A reference such as ../other/x.png that leaves the folder fails here.
                EXPECT_TRUE(info.canonicalFilePath().startsWith(rootPath))
                    << folder.shipped << where.toStdString();
                if (!fragment.isEmpty()) {
                    // The fragment must equal an anchor exactly, case included.
                    EXPECT_TRUE(anchors(text(target)).contains(fragment))
                        << folder.shipped << where.toStdString();
                }
            }
        }
    }
}

TEST(Pages, TheIndexLeadsToEveryPageAndEveryPageBack)
{
    for (const PageFolder& folder : kFolders) {
        const QDir root(shipped(folder));
        QSet<QString> fromIndex;
        for (const QString& reference :
             references(text(root.filePath(QStringLiteral("index.htm")))))
            fromIndex.insert(reference.section(u'#', 0, 0));
        for (const QString& page : pages(shipped(folder))) {
            if (page == QLatin1String("index.htm"))
                continue;
            EXPECT_TRUE(fromIndex.contains(page)) << folder.shipped << page.toStdString();
            // Compared as whole strings, so only a link written exactly as index.htm counts;
            // index.htm#top would not.
            EXPECT_TRUE(references(text(root.filePath(page))).contains(QStringLiteral("index.htm")))
                << folder.shipped << page.toStdString();
        }
    }
}

TEST(Pages, PreviousAndNextFollowTheContents)
{
    for (const PageFolder& folder : kFolders) {
        if (!folder.chained)
            continue;
        const QDir root(shipped(folder));
        QStringList order;
        for (const QString& reference :
             references(text(root.filePath(QStringLiteral("index.htm"))))) {
            const QString page = reference.section(u'#', 0, 0);
            // The order is each page's first appearance in the index; repeats, the index itself
            // and non-page links such as pictures or style sheets are skipped.
            if (page.endsWith(QLatin1String(".htm")) && page != QLatin1String("index.htm") &&
                !order.contains(page))
                order << page;
        }
        ASSERT_FALSE(order.isEmpty());
        for (qsizetype i = 0; i < order.size(); ++i) {
            const QString html = text(root.filePath(order[i]));
            // The first page must have no prev link and the last no next link; chainLink's empty
            // result stands for none.
            EXPECT_EQ(chainLink(html, QStringLiteral("prev")), i > 0 ? order[i - 1] : QString())
                << order[i].toStdString();
            EXPECT_EQ(chainLink(html, QStringLiteral("next")),
                      i + 1 < order.size() ? order[i + 1] : QString())
                << order[i].toStdString();
        }
    }
}

TEST(Pages, EveryPictureIsShown)
{
    for (const PageFolder& folder : kFolders) {
        const QDir root(shipped(folder));
        QSet<QString> shown;
        for (const QString& page : pages(shipped(folder)))
            for (const QString& reference : references(text(root.filePath(page))))
                shown.insert(QDir::cleanPath(reference));
        for (const QString& picture :
             QDir(root.filePath(QStringLiteral("images"))).entryList({QStringLiteral("*.png")}))
            EXPECT_TRUE(shown.contains(QStringLiteral("images/") + picture))
                << folder.shipped << picture.toStdString();
    }
}
