/*
 * Runs the batch command as a child process and checks what it leaves on disk. Each test builds a
 * template whose texts hold {{field}} markers, plus a CSV table, then compares the files written
 * per row, their names, and the texts read back through the info command. The tests share one
 * batch root, but each clears only its own output folder. Exit 0 is a full success, 1 means some
 * rows or files failed, 2 is a refusal before anything is written, and 130 is an interrupted run.
 */
#include "CliRun.h"
#include "support/ProjectBytes.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

#include <csignal>

using namespace projectbytes;

namespace {

QString batchRoot()
{
    return testRoot() + QStringLiteral("/cli/batch");
}

// A fresh folder of its own under the batch root.
QString freshFolder(const char* name)
{
    QDir folder(batchRoot() + QLatin1Char('/') + QLatin1String(name));
    // The folder is removed but not made again. A refused run can then be checked to have created
    // no folder, and a successful run starts with nothing left from an earlier one.
    folder.removeRecursively();
    return folder.path();
}

QString write(const char* name, const QByteArray& bytes)
{
    const QString path = batchRoot() + QStringLiteral("/files/") + QLatin1String(name);
    writeTestFile(path, bytes);
    return path;
}

// A small logo with a text per template string.
QString templateWith(const char* name, const QStringList& texts, int width = 160)
{
    // The project is version 2, a canvas of the given width and 60 high, and the object count.
    // Each text then adds a kind 1 properties record, an empty filter list and its text data in
    // text mode 1.
    QByteArray bytes = int32(2) + canvasRecord(width, 60) + int32(int(texts.size()));
    for (const QString& text : texts) {
        QByteArray data = textRecord(text, 1);
        putFloat(data, 1126 + 4, 40.0f);
        bytes += propertiesRecord(1, "Text") + noFilters() + data;
    }
    // The three-D records follow all the objects, one per text, in the same order.
    for (qsizetype i = 0; i < texts.size(); ++i)
        bytes += threeDRecord(false);
    return write(name, bytes);
}

QStringList files(const QString& folder)
{
    // Hidden entries count, so a leftover temporary file shows up. The name sort is
    // case-sensitive, which puts 4.qzl, Jo.qzl, _.._evil.qzl, ab[2J.qzl and jo-2.qzl in
    // character-code order.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

QStringList textsOf(const QString& project)
{
    // A failed info run writes no JSON, and the lookups on the null document then give an empty
    // list. The comparison therefore fails rather than crashing.
    const CliRun run = runCli({QStringLiteral("info"), project, QStringLiteral("--json")});
    QStringList texts;
    for (const auto& object : QJsonDocument::fromJson(run.out)[QStringLiteral("objects")].toArray())
        texts.append(object.toObject()[QStringLiteral("text")].toString());
    return texts;
}

} // namespace

TEST(Batch, FillsEveryRowIntoAFileOfItsOwnInsideTheFolder)
{
    const QString logo = templateWith(
        "greeting.qzl", {QStringLiteral("Hello {{Name}}!"), QStringLiteral("{{ Town }}")});
    // As a spreadsheet saves it: byte-order mark, CRLF, quoted commas, quotes and line breaks.
    const QString table = write("people.csv", "\xEF\xBB\xBF"
                                              "Name,Town,File\r\n"
                                              "\"Smith, \"\"Jo\"\"\",Z\xC3\xBCrich,Jo\r\n"
                                              "\xD0\x9C\xD0\xB0\xD1\x80\xD0\xB8\xD1\x8F,\"Saint\r\n"
                                              "Petersburg\",../../evil\r\n"
                                              "Ann,,jo\r\n"
                                              "\xE6\x9D\x8E,\xE6\x9D\xB1\xE4\xBA\xAC,\r\n"
                                              "Tab,Oslo,\"a\tb\x1B[2J\"\r\n");
    const QString out = freshFolder("people") + QStringLiteral("/out");
    // --name File names each file from that column, and --format qzl writes projects so their
    // texts can be read back.
    const CliRun run =
        runCli({QStringLiteral("batch"), logo, table, out, QStringLiteral("--name"),
                QStringLiteral("File"), QStringLiteral("--format"), QStringLiteral("qzl")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("5 written, 0 failed")) << run.err.toStdString();
    // Folder parts and control characters go, a clash (in any case) gets a number, a row
    // without a name is named by its number; nothing lands beside the folder.
    EXPECT_EQ(files(out), (QStringList{QStringLiteral("4.qzl"), QStringLiteral("Jo.qzl"),
                                       QStringLiteral("_.._evil.qzl"), QStringLiteral("ab[2J.qzl"),
                                       QStringLiteral("jo-2.qzl")}));
    // freshFolder emptied the parent of out, so finding only out there shows that the ../../evil
    // name wrote nothing beside the output folder.
    EXPECT_EQ(QDir(out + QStringLiteral("/.."))
                  .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("out")});
    // Doubled quotes collapse to one and the comma stays. Name filling at all shows the byte-order
    // mark was kept off the header; otherwise the field would have had no column.
    EXPECT_EQ(textsOf(out + QStringLiteral("/Jo.qzl")),
              (QStringList{QStringLiteral("Hello Smith, \"Jo\"!"), QString::fromUtf8("Zürich")}));
    EXPECT_EQ(
        textsOf(out + QStringLiteral("/_.._evil.qzl")),
        (QStringList{QString::fromUtf8("Hello Мария!"), QStringLiteral("Saint\r\nPetersburg")}));
    // An empty value leaves a text with nothing to show, which is taken out.
    EXPECT_EQ(textsOf(out + QStringLiteral("/jo-2.qzl")),
              QStringList{QStringLiteral("Hello Ann!")});
    // Rows count from 1 below the header, so the fourth row, whose File value is empty, becomes
    // 4.qzl.
    EXPECT_EQ(textsOf(out + QStringLiteral("/4.qzl")),
              (QStringList{QString::fromUtf8("Hello 李!"), QString::fromUtf8("東京")}));
}

TEST(Batch, PicturesDoNotDependOnTheNumberOfThreads)
{
    const QString logo = templateWith(
        "two-fields.qzl", {QStringLiteral("{{Name}}"), QStringLiteral("since {{Year}}")});
    QByteArray rows = "Name,Year\n";
    for (int i = 0; i < 12; ++i)
        rows += QStringLiteral("Shop %1 \u00E9\u0416,%2\n").arg(i).arg(1990 + i).toUtf8();
    const QString table = write("shops.csv", rows);
    const QString one = freshFolder("jobs-1"), four = freshFolder("jobs-4");
    for (const auto& [folder, jobs] : {std::pair{one, "1"}, std::pair{four, "4"}}) {
        const CliRun run = runCli({QStringLiteral("batch"), logo, table, folder,
                                   QStringLiteral("--jobs"), QLatin1String(jobs)});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    }
    const QStringList made = files(one);
    ASSERT_EQ(made.size(), 12);
    // Without --name the files are numbered. With twelve rows the first is 01.png, so the numbers
    // carry a leading zero.
    EXPECT_EQ(made.first(), QStringLiteral("01.png"));
    EXPECT_EQ(files(four), made);
    // The files must match byte for byte, so the order in which workers finish may not change any
    // file.
    for (const QString& name : made)
        EXPECT_EQ(readTestFile(one + u'/' + name), readTestFile(four + u'/' + name))
            << name.toStdString();
    // The texts are really filled in: rows differ.
    EXPECT_NE(readTestFile(one + QStringLiteral("/01.png")),
              readTestFile(one + QStringLiteral("/02.png")));
}

TEST(Batch, ShardsSplitTheRowsWithoutOverlap)
{
    const QString logo = templateWith("shard.qzl", {QStringLiteral("{{Name}}")});
    const QString table = write("shard.csv", "Name\na\nb\nc\nd\ne\n");
    const QString whole = freshFolder("shard-all");
    ASSERT_EQ(runCli({QStringLiteral("batch"), logo, table, whole, QStringLiteral("--format"),
                      QStringLiteral("qzl")})
                  .exitCode,
              0);
    QStringList parts;
    const struct {
        const char* shard;
        QStringList expected;
    } shards[] = {
        {"1/2", {QStringLiteral("1.qzl"), QStringLiteral("3.qzl"), QStringLiteral("5.qzl")}},
        {"2/2", {QStringLiteral("2.qzl"), QStringLiteral("4.qzl")}},
    };
    // With five rows, shard 1/2 takes rows 1, 3 and 5, and shard 2/2 takes rows 2 and 4. Each file
    // keeps its row's number in the whole table.
    for (const auto& s : shards) {
        const QString folder = freshFolder(s.shard[0] == '1' ? "shard-1" : "shard-2");
        const CliRun run =
            runCli({QStringLiteral("batch"), logo, table, folder, QStringLiteral("--shard"),
                    QLatin1String(s.shard), QStringLiteral("--format"), QStringLiteral("qzl")});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(files(folder), s.expected) << s.shard;
        for (const QString& name : s.expected)
            EXPECT_EQ(readTestFile(folder + u'/' + name), readTestFile(whole + u'/' + name));
        parts += s.expected;
    }
    // The parts arrive as 1, 3, 5, 2, 4. Sorted, they must equal the whole run's list, so no row
    // is lost or written twice.
    parts.sort();
    EXPECT_EQ(parts, files(whole));
}

TEST(Batch, AFieldWithoutAColumnIsRefusedBeforeAnythingIsWritten)
{
    // One text uses three fields, and the table has Name and Team but no Town.
    const QString logo =
        templateWith("missing.qzl", {QStringLiteral("{{Name}} of {{Town}} and {{Team}}")});
    const QString out = freshFolder("missing");
    const CliRun run =
        runCli({QStringLiteral("batch"), logo, write("missing.csv", "Name,Team\nAnn,Red\n"), out});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.contains("\"Town\"")) << run.err.toStdString();
    EXPECT_FALSE(run.err.contains("\"Name\"")) << run.err.toStdString();
    EXPECT_FALSE(QDir(out).exists());
}

TEST(Batch, MalformedRowsAreNamedAndSkipped)
{
    const QString logo = templateWith("rows.qzl", {QStringLiteral("{{Name}}")});
    const QString table = write("rows.csv", "Name,Town\n"
                                            "Ann,Oslo\n"
                                            "Bob,Rome,extra\n"
                                            "Cy,Pa\"ris\n"
                                            "\"Di\nDo\",Bern\n"
                                            "Ed,\"Lima\n");
    const QString out = freshFolder("rows");
    const CliRun run = runCli({QStringLiteral("batch"), logo, table, out,
                               QStringLiteral("--format"), QStringLiteral("qzl")});
    EXPECT_EQ(run.exitCode, 1);
    // Errors give the file line where the bad row starts, not its row number.
    for (const char* line : {"line 3:", "line 4:", "line 7:"})
        EXPECT_TRUE(run.err.contains(line)) << line << '\n' << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("2 written, 3 failed")) << run.err.toStdString();
    // Files keep their row numbers, so rows 1 and 4 appear with a gap between them.
    EXPECT_EQ(files(out), (QStringList{QStringLiteral("1.qzl"), QStringLiteral("4.qzl")}));
    EXPECT_EQ(textsOf(out + QStringLiteral("/4.qzl")), QStringList{QStringLiteral("Di\nDo")});
}

TEST(Batch, UsageErrors)
{
    const QString logo = templateWith("usage.qzl", {QStringLiteral("{{Name}}")});
    const QString table = write("usage.csv", "Name\nAnn\n");
    const QString out = freshFolder("usage");
    // Each set is bad on its own: a shard index above or below its count, a shard with no count,
    // zero jobs, an unknown format, size zero, a --name column the one-column table lacks, and an
    // unknown option.
    const QStringList bad[] = {
        {QStringLiteral("--shard"), QStringLiteral("3/2")},
        {QStringLiteral("--shard"), QStringLiteral("0/2")},
        {QStringLiteral("--shard"), QStringLiteral("2")},
        {QStringLiteral("--jobs"), QStringLiteral("0")},
        {QStringLiteral("--format"), QStringLiteral("wmv")},
        {QStringLiteral("--size"), QStringLiteral("0")},
        {QStringLiteral("--name"), QStringLiteral("Town")},
        {QStringLiteral("--colour"), QStringLiteral("red")},
    };
    for (const QStringList& options : bad) {
        const CliRun run = runCli(QStringList{QStringLiteral("batch"), logo, table, out} + options);
        EXPECT_EQ(run.exitCode, 2) << options.join(u' ').toStdString();
    }
    EXPECT_FALSE(QDir(out).exists());
    // A table that does not exist is a run failure, exit 1, not a usage error.
    EXPECT_EQ(
        runCli({QStringLiteral("batch"), logo, batchRoot() + QStringLiteral("/none.csv"), out})
            .exitCode,
        1);
}

TEST(Batch, InterruptedRunFinishesItsRowsAndLeavesNoPartialFile)
{
    const QString logo = templateWith("stop.qzl", {QStringLiteral("{{Name}}")}, 400);
    QByteArray rows = "Name\n";
    for (int i = 0; i < 3000; ++i)
        rows += "Row " + QByteArray::number(i) + '\n';
    const QString table = write("stop.csv", rows);
    const QString out = freshFolder("stop");
    // The process is started directly, since runCli returns only once the child ends and the
    // signal must reach it mid-run.
    QProcess process;
    process.start(QStringLiteral(EMBLEMIST_CLI), {QStringLiteral("batch"), logo, table, out,
                                                  QStringLiteral("--jobs"), QStringLiteral("2")});
    ASSERT_TRUE(process.waitForStarted());
    // The loop waits at most 200 × 20 ms, four seconds, for five files; the signal is sent either
    // way.
    for (int i = 0; i < 200 && files(out).size() < 5; ++i)
        QThread::msleep(20);
    ::kill(pid_t(process.processId()), SIGINT);
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    // 130 is 128 plus SIGINT's number 2, the shell's code for a run ended by that signal.
    EXPECT_EQ(process.exitCode(), 130) << process.readAllStandardError().toStdString();
    const QStringList made = files(out);
    EXPECT_GE(made.size(), 5);
    EXPECT_LT(made.size(), 3000);
    for (const QString& name : made) {
        // A temporary file would fail the name check, and a truncated picture would not load.
        EXPECT_TRUE(name.endsWith(QLatin1String(".png"))) << name.toStdString();
        EXPECT_FALSE(QImage(out + u'/' + name).isNull()) << name.toStdString();
    }
}
