/*
 * Runs the program's single-file commands as a child process through runCli: info, resave, render,
 * thumbnail, export, apply-effect, shape-info, shape-thumbnail, --help and --version. Each test
 * checks exit codes, standard output and error, and the files written. Inputs are built byte by
 * byte with the ProjectBytes helpers: a version, a canvas record, an object count, then per object
 * a properties record, a filter list and its kind's data. Three-D records come after the objects,
 * and embedded bytes follow the record giving their size. Exit 1 marks a failure with a file or
 * its contents, exit 2 a usage error.
 */
#include "CliRun.h"
#include "support/FullDisk.h"
#include "support/ProjectBytes.h"
#include "support/TestFolders.h"

#include "platform/Folders.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <functional>
#include <sys/stat.h>

using namespace projectbytes;

namespace {

QString fixture(const char* name, const QByteArray& bytes)
{
    // Each call replaces the file of that name, so tests that reuse a name such as render.qzl or
    // bad.qzl run on the bytes they just passed.
    const QString path = testRoot() + QStringLiteral("/cli/") + QLatin1String(name);
    writeTestFile(path, bytes);
    return path;
}

QByteArray sampleFile()
{
    QByteArray canvas = canvasRecord(1200, 900);
    // The Info test reads this value back as the background #00FFFFFF, with its zero alpha first.
    putInt(canvas, 14, std::int32_t(0x00FFFFFF));
    putByte(canvas, 8, 1);
    // Version 2 and three top-level objects; the group's inner text is not counted here.
    QByteArray bytes = int32(2) + canvas + int32(3);

    QByteArray wavy = propertiesRecord(1, "Wavy text 1");
    putFloat(wavy, 204, 12.5f);
    putByte(wavy, 217, 1);
    QByteArray wavyData = textRecord(QStringLiteral("Wave"), 5);
    // The warp values lie 4 bytes apart from offset 1126 of the text data. So 1126 + 4 is entry 1
    // and 1126 + 20 is entry 5, which Info reads back as 0.3 and 1.
    putFloat(wavyData, 1126 + 4, 0.3f);
    putByte(wavyData, 1126 + 20, 1);
    putByte(wavyData, 1049, 1);
    // Two filter records, each length counting its own 8-byte header. Id 12 is 13 bytes long, and
    // id 4096 is 268 bytes: the header plus a 260-byte name. Skipping the count, the first record
    // and that header puts the name at 4 + 13 + 8.
    QByteArray filters = int32(2) + int32(12) + int32(13) + QByteArray(5, '\0') + int32(4096) +
                         int32(268) + QByteArray(260, '\0');
    putAnsi(filters, 4 + 13 + 8, "Sparkle");
    bytes += wavy + filters + wavyData;

    const QByteArray picture = pngBytes(2, 2, Qt::yellow);
    QByteArray imageData(1044, '\0');
    // The picture's byte count at 520 tells the reader how many PNG bytes follow the 1044-byte
    // record. Info finds Fruit at 524 and lemon.png at 784.
    putInt(imageData, 520, int(picture.size()));
    putAnsi(imageData, 524, "Fruit");
    putAnsi(imageData, 784, "lemon.png");
    bytes += propertiesRecord(2, "Image 1") + noFilters() + imageData + picture;

    // A kind 3 group holds a child count of 1, then its inner object in the same layout as a
    // top-level one.
    bytes += propertiesRecord(3, "Group 1") + noFilters() + int32(1) +
             propertiesRecord(1, "Inner") + noFilters() + textRecord(QStringLiteral("in"), 1);
    // One enabled three-D record, which Info reports as threeD on the wavy text.
    return bytes + threeDRecord(true);
}

} // namespace

TEST(Cli, InfoReportsTheDocumentAsJson)
{
    const CliRun run = runCli(
        {QStringLiteral("info"), fixture("sample.qzl", sampleFile()), QStringLiteral("--json")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QJsonObject json = QJsonDocument::fromJson(run.out).object();
    EXPECT_EQ(json[QStringLiteral("version")].toInt(), 2);
    const QJsonObject canvas = json[QStringLiteral("canvas")].toObject();
    EXPECT_EQ(canvas[QStringLiteral("width")].toInt(), 1200);
    EXPECT_EQ(canvas[QStringLiteral("background")].toString(), QStringLiteral("#00FFFFFF"));
    EXPECT_TRUE(canvas[QStringLiteral("gridVisible")].toBool());
    EXPECT_FALSE(canvas[QStringLiteral("backgroundPicture")].toBool());

    const QJsonArray objects = json[QStringLiteral("objects")].toArray();
    ASSERT_EQ(objects.size(), 3);
    const QJsonObject wavy = objects[0].toObject();
    EXPECT_EQ(wavy[QStringLiteral("kind")].toString(), QStringLiteral("vector"));
    EXPECT_EQ(wavy[QStringLiteral("name")].toString(), QStringLiteral("Wavy text 1"));
    EXPECT_EQ(wavy[QStringLiteral("text")].toString(), QStringLiteral("Wave"));
    EXPECT_EQ(wavy[QStringLiteral("textMode")].toInt(), 5);
    EXPECT_EQ(wavy[QStringLiteral("rotation")].toDouble(), 12.5);
    EXPECT_EQ(wavy[QStringLiteral("flip")].toArray(), (QJsonArray{false, true}));
    EXPECT_EQ(wavy[QStringLiteral("scale")].toArray(), (QJsonArray{1, 1}));
    EXPECT_EQ(wavy[QStringLiteral("centre")].toArray(), (QJsonArray{100, 50}));
    EXPECT_EQ(wavy[QStringLiteral("colour1")].toString(), QStringLiteral("#FF000000"));
    EXPECT_EQ(wavy[QStringLiteral("tint")].toString(), QStringLiteral("#FFFFFFFF"));
    // The plug-in record's id 4096 is listed among the filters like the ordinary id 12, while its
    // name goes to plugins.
    EXPECT_EQ(wavy[QStringLiteral("filters")].toArray(), (QJsonArray{12, 4096}));
    EXPECT_EQ(wavy[QStringLiteral("plugins")].toArray(), (QJsonArray{QStringLiteral("Sparkle")}));
    const QJsonArray warp = wavy[QStringLiteral("warp")].toArray();
    ASSERT_EQ(warp.size(), 8);
    EXPECT_EQ(warp[1].toDouble(), 0.3);
    EXPECT_EQ(warp[5].toInt(), 1);
    EXPECT_TRUE(wavy[QStringLiteral("outline")].toBool());
    EXPECT_EQ(wavy[QStringLiteral("font")].toString(), QStringLiteral("Arial"));
    EXPECT_TRUE(wavy[QStringLiteral("threeD")].toBool());
    EXPECT_FALSE(wavy[QStringLiteral("isShape")].toBool());

    const QJsonObject image = objects[1].toObject();
    EXPECT_EQ(image[QStringLiteral("kind")].toString(), QStringLiteral("image"));
    EXPECT_TRUE(image[QStringLiteral("embedded")].toBool());
    EXPECT_EQ(image[QStringLiteral("category")].toString(), QStringLiteral("Fruit"));
    EXPECT_EQ(image[QStringLiteral("file")].toString(), QStringLiteral("lemon.png"));
    // The embedded picture is taken out to a file while the command runs, so a path is reported
    // even though the project holds only bytes.
    EXPECT_FALSE(image[QStringLiteral("imagePath")].toString().isEmpty());

    const QJsonObject group = objects[2].toObject();
    const QJsonArray children = group[QStringLiteral("children")].toArray();
    ASSERT_EQ(children.size(), 1);
    EXPECT_EQ(children[0].toObject()[QStringLiteral("name")].toString(), QStringLiteral("Inner"));
}

TEST(Cli, ResaveOfAnUnchangedFileIsByteIdentical)
{
    const QByteArray bytes = sampleFile();
    const QString out = testRoot() + QStringLiteral("/cli/resaved.qzl");
    const CliRun run = runCli({QStringLiteral("resave"), fixture("resave.qzl", bytes), out});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(readTestFile(out), bytes);

    const QString templ = testRoot() + QStringLiteral("/cli/resaved.qzt");
    // The resaved copy is resaved again as a template, and info must still read the result.
    ASSERT_EQ(runCli({QStringLiteral("resave"), out, templ, QStringLiteral("--template")}).exitCode,
              0);
    EXPECT_EQ(runCli({QStringLiteral("info"), templ, QStringLiteral("--json")}).exitCode, 0);
}

TEST(Cli, FailuresAndUsageErrors)
{
    // Ten thousand nested groups, each claiming one child, with nothing at the bottom. Reading
    // must fail with exit 1; a crash would show as -1 from runCli.
    QByteArray deep = int32(2) + canvasRecord() + int32(1);
    for (int i = 0; i < 10000; ++i)
        deep += propertiesRecord(3, "Group") + noFilters() + int32(1);
    const struct {
        const char* name;
        QByteArray bytes;
    } bad[] = {
        {"truncated.qzl", sampleFile().left(2000)},
        {"kind.qzl", int32(2) + canvasRecord() + int32(1) + propertiesRecord(7, "x")},
        {"deep.qzl", deep},
        {"empty.qzl", QByteArray()},
    };
    for (const auto& b : bad) {
        const QString path = fixture(b.name, b.bytes);
        const CliRun run = runCli({QStringLiteral("info"), path, QStringLiteral("--json")});
        EXPECT_EQ(run.exitCode, 1) << b.name;
        EXPECT_TRUE(run.err.contains(path.toUtf8())) << b.name;
        // Each failure is a single line naming the file, and standard output stays empty, so no
        // partial JSON is printed.
        EXPECT_EQ(run.err.count('\n'), 1) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty()) << b.name;
    }
    const QString missing = testRoot() + QStringLiteral("/cli/missing.qzl");
    // A missing input is a failure, exit 1, not a usage error.
    EXPECT_EQ(runCli({QStringLiteral("info"), missing, QStringLiteral("--json")}).exitCode, 1);
    // An output folder that does not exist fails the write with exit 1.
    EXPECT_EQ(runCli({QStringLiteral("resave"), fixture("ok.qzl", sampleFile()),
                      testRoot() + QStringLiteral("/cli/no/such/dir/out.qzl")})
                  .exitCode,
              1);

    // Usage is checked before any file is opened. info on a missing file without --json exits 2,
    // while the same file with --json exits 1 above. resave without an output, or with an unknown
    // option, is refused the same way.
    const QStringList usage[] = {
        {},
        {QStringLiteral("frobnicate")},
        {QStringLiteral("info")},
        {QStringLiteral("info"), missing},
        {QStringLiteral("resave"), missing},
        {QStringLiteral("resave"), missing, missing, QStringLiteral("--x")}};
    for (const auto& arguments : usage) {
        const CliRun run = runCli(arguments);
        EXPECT_EQ(run.exitCode, 2) << arguments.join(u' ').toStdString();
        EXPECT_TRUE(run.err.contains("usage")) << arguments.join(u' ').toStdString();
    }
}

TEST(Cli, RenderDrawsTheLogoAndNamesWhatFailed)
{
    // A transparent 60 x 40 canvas with a red 20 x 10 picture at (30, 20), and a copy of it
    // whose picture is missing from the library.
    QByteArray canvas = canvasRecord(60, 40);
    putInt(canvas, 14, std::int32_t(0x00FFFFFF));
    putInt(canvas, 550 + 32, 1); // transparent background
    const QByteArray picture = pngBytes(20, 10, Qt::red);
    QByteArray imageData(1044, '\0');
    putInt(imageData, 520, int(picture.size()));
    QByteArray image = propertiesRecord(2, "Image 1");
    putFloat(image, 188, 30.0f);
    putFloat(image, 192, 20.0f);
    const QByteArray good =
        int32(2) + canvas + int32(1) + image + noFilters() + imageData + picture;
    const QString out = testRoot() + QStringLiteral("/cli/render.png");
    const CliRun run = runCli({QStringLiteral("render"), fixture("render.qzl", good), out});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    QImage rendered(out);
    ASSERT_EQ(rendered.size(), QSize(60, 40));
    EXPECT_EQ(rendered.pixel(30, 20), 0xFFFF0000u);
    EXPECT_EQ(qAlpha(rendered.pixel(2, 2)), 0); // transparent where nothing is drawn

    const QString half = testRoot() + QStringLiteral("/cli/half.png");
    ASSERT_EQ(runCli({QStringLiteral("render"), fixture("render.qzl", good), half,
                      QStringLiteral("--size"), QStringLiteral("25")})
                  .exitCode,
              0);
    // --size is a percentage: 25 % of 60 x 40 gives 15 x 10.
    EXPECT_EQ(QImage(half).size(), QSize(15, 10));

    // The smallest file on request, with the same pixels; a compression that is none refused.
    const QString smallest = testRoot() + QStringLiteral("/cli/smallest.png");
    ASSERT_EQ(runCli({QStringLiteral("render"), fixture("render.qzl", good), smallest,
                      QStringLiteral("--compression"), QStringLiteral("smallest")})
                  .exitCode,
              0);
    // QImage equality compares the pixels, so the smallest file holds the same image, and it may
    // be no larger than the default one.
    EXPECT_EQ(QImage(smallest), rendered);
    EXPECT_LE(QFileInfo(smallest).size(), QFileInfo(out).size());
    EXPECT_EQ(runCli({QStringLiteral("render"), fixture("render.qzl", good), smallest,
                      QStringLiteral("--compression"), QStringLiteral("tiny")})
                  .exitCode,
              2);

    // A shape whose file is not embedded and missing: the load itself fails.
    QByteArray shapeData(1162, '\0');
    putByte(shapeData, 1040, 1);
    putAnsi(shapeData, 780, "gone.shp");
    const QByteArray lost = int32(2) + canvasRecord(60, 40) + int32(1) +
                            propertiesRecord(1, "Shape 1") + noFilters() + shapeData +
                            threeDRecord(false);
    // The missing shape file fails the load itself, so the run exits 1.
    EXPECT_EQ(runCli({QStringLiteral("render"), fixture("lost.qzl", lost), out}).exitCode, 1);

    // An object that loads but cannot be drawn (text mode 0 cannot be warped) is named.
    const QByteArray bad = int32(2) + canvasRecord(60, 40) + int32(1) + propertiesRecord(1, "Odd") +
                           noFilters() + textRecord(QStringLiteral("x"), 0) + threeDRecord(false);
    const CliRun failed = runCli({QStringLiteral("render"), fixture("bad.qzl", bad), out});
    EXPECT_EQ(failed.exitCode, 1);
    // Objects are named by their index in the file, counted from 0.
    EXPECT_TRUE(failed.err.contains("object 0")) << failed.err.toStdString();
    EXPECT_TRUE(QImage(out).size() == QSize(60, 40)); // the rest is still drawn

    // Two objects failing for reasons of their own: each line gives its object's reason.
    const QByteArray twoBad =
        int32(2) + canvasRecord(60, 40) + int32(2) + propertiesRecord(1, "Odd") + noFilters() +
        textRecord(QStringLiteral("x"), 0) + propertiesRecord(1, "Odder") + noFilters() +
        textRecord(QStringLiteral("y"), 7) + threeDRecord(false) + threeDRecord(false);
    const CliRun both = runCli({QStringLiteral("render"), fixture("two-bad.qzl", twoBad), out});
    EXPECT_EQ(both.exitCode, 1);
    // trimmed drops the final newline, so split gives exactly one entry per line of standard
    // error.
    const QList<QByteArray> lines = both.err.trimmed().split('\n');
    ASSERT_EQ(lines.size(), 2) << both.err.toStdString();
    EXPECT_TRUE(lines[0].contains("object 0") && lines[0].contains("text mode 0"))
        << lines[0].toStdString();
    EXPECT_TRUE(lines[1].contains("object 1") && lines[1].contains("text mode 7"))
        << lines[1].toStdString();

    const CliRun info =
        runCli({QStringLiteral("info"), fixture("bad.qzl", bad), QStringLiteral("--json")});
    const QJsonObject object = QJsonDocument::fromJson(info.out)
                                   .object()[QStringLiteral("objects")]
                                   .toArray()[0]
                                   .toObject();
    // Info still lists the object that cannot be drawn, with a null bitmap.
    EXPECT_TRUE(object[QStringLiteral("bitmap")].isNull());
    const CliRun goodInfo =
        runCli({QStringLiteral("info"), fixture("render.qzl", good), QStringLiteral("--json")});
    const QJsonObject goodObject = QJsonDocument::fromJson(goodInfo.out)
                                       .object()[QStringLiteral("objects")]
                                       .toArray()[0]
                                       .toObject();
    // The 20 x 10 picture reports a 21 x 11 bitmap.
    EXPECT_EQ(goodObject[QStringLiteral("bitmap")].toArray(), (QJsonArray{21, 11}));
}

TEST(Cli, NamesFromTheFileReachStandardErrorWithTheirControlCharactersEscaped)
{
    // Objects that cannot be drawn (text mode 0), one named to forge a line and colour the
    // terminal, one without a name.
    const QByteArray bytes =
        int32(2) + canvasRecord(60, 40) + int32(2) +
        propertiesRecord(1, "Odd\x1b[31m\nemblemist-cli: forged") + noFilters() +
        textRecord(QStringLiteral("x"), 0) + propertiesRecord(1, "") + noFilters() +
        textRecord(QStringLiteral("y"), 0) + threeDRecord(false) + threeDRecord(false);
    const CliRun run = runCli({QStringLiteral("render"), fixture("forged.qzl", bytes),
                               testRoot() + QStringLiteral("/cli/forged.png")});
    EXPECT_EQ(run.exitCode, 1);
    // No raw escape byte may reach standard error.
    EXPECT_FALSE(run.err.contains('\x1b'));
    const QList<QByteArray> lines = run.err.trimmed().split('\n');
    ASSERT_EQ(lines.size(), 2) << run.err.toStdString();
    // The name appears quoted, with the escape and the line break written as \x1b and \x0a. The
    // forged text therefore stays on the first object's line, and only two lines come out.
    EXPECT_TRUE(lines[0].contains("\"Odd\\x1b[31m\\x0aemblemist-cli: forged\""))
        << lines[0].toStdString();
    // An empty name is reported as (no name) rather than as empty quotes.
    EXPECT_TRUE(lines[1].contains("object 1 (no name)")) << lines[1].toStdString();
}

TEST(Cli, ATextInAScriptNoFontCoversFailsItsObjectWithAReason)
{
    // Fonts limited to one Latin family: the Tamil letter has no face at all.
    const QString config = testRoot() + QStringLiteral("/cli/fonts.conf");
    // This configuration lists one font folder and keeps its cache under the test root, so the
    // machine's other fonts are not offered.
    writeTestFile(config, QByteArray("<?xml version=\"1.0\"?><fontconfig>"
                                     "<dir>/usr/share/fonts/truetype/liberation2</dir>"
                                     "<cachedir>") +
                              testRoot().toUtf8() + "/cli/font-cache</cachedir></fontconfig>");
    QByteArray data = textRecord(QString(QChar(0x0B85)), 1);
    // The 32 bytes of the face name are cleared before the shorter name is written, so no
    // character of the default name is left after it.
    data.replace(1058 + 28, 32, QByteArray(32, '\0'));
    putAnsi(data, 1058 + 28, "No Such Face");
    const QByteArray bytes = int32(2) + canvasRecord(60, 40) + int32(1) +
                             propertiesRecord(1, "Tamil") + noFilters() + data +
                             threeDRecord(false);
    // The variable is set in this process so each child started by runCli inherits it; it is unset
    // again before the final run.
    qputenv("FONTCONFIG_FILE", config.toLocal8Bit());
    const QString file = fixture("tamil.qzl", bytes);
    const QString out = testRoot() + QStringLiteral("/cli/tamil.png");
    for (const QString& command : {QStringLiteral("render"), QStringLiteral("thumbnail")}) {
        const CliRun run = runCli({command, file, out});
        // render fails the run over the object, while thumbnail still exits 0; both name the
        // missing font on standard error.
        EXPECT_EQ(run.exitCode, command == QLatin1String("render") ? 1 : 0)
            << run.err.toStdString();
        EXPECT_TRUE(run.err.contains("no installed font")) << run.err.toStdString();
    }
    EXPECT_EQ(runCli({QStringLiteral("info"), file, QStringLiteral("--json")}).exitCode, 0);
    qunsetenv("FONTCONFIG_FILE");
    // With the fonts installed, the letter draws.
    const CliRun drawn = runCli({QStringLiteral("render"), file, out});
    EXPECT_EQ(drawn.exitCode, 0) << drawn.err.toStdString();
}

TEST(Cli, ShapeInfoAndThumbnail)
{
    // A 100 x 50 rectangle as the shape writer stores it, plus an open line.
    QByteArray shape = int32(44) + int32(1) + int32(6 + 4);
    // These bounds match the points below. 448 is 224 - (-224), and 224 is 112 - (-112). Left 32
    // and top 144 are 256 less the half sizes, 256 being half of the 512 written after them. Info
    // reports top 144 and width 448.
    for (float v : {32.0f, 144.0f, 448.0f, 224.0f})
        shape.append(reinterpret_cast<const char*>(&v), 4);
    shape += int32(0) + int32(0) + int32(512) + int32(512);
    for (float v : {-224.0f, -112.0f, 224.0f, -112.0f, 224.0f, 112.0f, -224.0f, 112.0f, 0.0f, 0.0f,
                    10.0f, 10.0f})
        shape.append(reinterpret_cast<const char*>(&v), 4);
    // Six type bytes, one per point: the first four form the closed rectangle and the last two the
    // open line.
    shape += QByteArray("\x00\x01\x01\x81\x00\x01", 6);
    const QString path = fixture("rect.shp", shape);
    const CliRun run = runCli({QStringLiteral("shape-info"), path, QStringLiteral("--json")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QJsonObject json = QJsonDocument::fromJson(run.out).object();
    EXPECT_EQ(json[QStringLiteral("pointCount")].toInt(), 6);
    EXPECT_EQ(json[QStringLiteral("width")].toDouble(), 448.0);
    EXPECT_EQ(json[QStringLiteral("top")].toDouble(), 144.0);
    const QJsonArray figures = json[QStringLiteral("figures")].toArray();
    ASSERT_EQ(figures.size(), 2);
    EXPECT_EQ(figures[0].toObject()[QStringLiteral("points")].toInt(), 4);
    EXPECT_TRUE(figures[0].toObject()[QStringLiteral("closed")].toBool());
    EXPECT_FALSE(figures[1].toObject()[QStringLiteral("closed")].toBool());

    const QString thumb = testRoot() + QStringLiteral("/cli/thumb.png");
    ASSERT_EQ(runCli({QStringLiteral("shape-thumbnail"), path, thumb, QStringLiteral("--size"),
                      QStringLiteral("64")})
                  .exitCode,
              0);
    const QImage picture(thumb);
    // The 64 x 64 thumbnail is opaque near its middle, inside the rectangle, and transparent in
    // the corner.
    EXPECT_EQ(picture.size(), QSize(64, 64));
    EXPECT_EQ(qAlpha(picture.pixel(32, 28)), 255);
    EXPECT_EQ(qAlpha(picture.pixel(1, 1)), 0);

    // Cut at 40 bytes, the file ends inside the 44 bytes that come before the points, so reading
    // fails.
    EXPECT_EQ(runCli({QStringLiteral("shape-info"), fixture("short.shp", shape.left(40)),
                      QStringLiteral("--json")})
                  .exitCode,
              1);
    // Without an output path the command is a usage error.
    EXPECT_EQ(runCli({QStringLiteral("shape-thumbnail"), path}).exitCode, 2);
}

TEST(Cli, ApplyEffectAddsAndEmbedsItsObjects)
{
    // A rotated simple text; right shadow puts a picture below it, mirror one above.
    QByteArray text = propertiesRecord(1, "Simple text 1");
    putFloat(text, 204, 15.0f);
    QByteArray data = textRecord(QStringLiteral("Mark"), 1);
    putFloat(data, 1126 + 4, 40.0f);
    const QByteArray logo = int32(2) + canvasRecord(300, 200) + int32(1) + text + noFilters() +
                            data + threeDRecord(false);
    const QString in = fixture("effect.qzl", logo);
    const QString out = testRoot() + QStringLiteral("/cli/effect-out.qzl");
    const CliRun shadow =
        runCli({QStringLiteral("apply-effect"), in, out, QStringLiteral("--object"),
                QStringLiteral("0"), QStringLiteral("--effect"), QStringLiteral("1")});
    ASSERT_EQ(shadow.exitCode, 0) << shadow.err.toStdString();
    const CliRun info = runCli({QStringLiteral("info"), out, QStringLiteral("--json")});
    const QJsonArray objects =
        QJsonDocument::fromJson(info.out).object()[QStringLiteral("objects")].toArray();
    ASSERT_EQ(objects.size(), 2) << info.err.toStdString();
    // The shadow picture comes first, which puts it below the text, and it is embedded in the
    // project.
    EXPECT_EQ(objects[0].toObject()[QStringLiteral("kind")].toString(), QStringLiteral("image"));
    EXPECT_TRUE(objects[0].toObject()[QStringLiteral("embedded")].toBool());
    // The effect scales the picture 2 across and 0.5 down.
    EXPECT_EQ(objects[0].toObject()[QStringLiteral("scale")].toArray(), (QJsonArray{2, 0.5}));
    EXPECT_FALSE(objects[1].toObject()[QStringLiteral("shadow")].toBool());
    EXPECT_FALSE(objects[0].toObject()[QStringLiteral("bitmap")].isNull());

    const CliRun bad =
        runCli({QStringLiteral("apply-effect"), in, out, QStringLiteral("--object"),
                QStringLiteral("3"), QStringLiteral("--effect"), QStringLiteral("1")});
    // An object index past the only object is a failure with the file, exit 1. An effect number
    // out of range is a usage error, exit 2.
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_EQ(runCli({QStringLiteral("apply-effect"), in, out, QStringLiteral("--object"),
                      QStringLiteral("0"), QStringLiteral("--effect"), QStringLiteral("10")})
                  .exitCode,
              2);
}

TEST(Cli, ResaveKeepsTheFontRecordOfAnUnchangedText)
{
    // Written with the font record's defaults (height 30): drawing the outline on load writes
    // -2048 into the record in memory, and the re-save still gives the file back unchanged.
    QByteArray data = textRecord(QStringLiteral("Kept"), 1);
    putInt(data, 1058, 30);
    putFloat(data, 1126 + 4, 40.0f);
    const QByteArray bytes = int32(2) + canvasRecord() + int32(1) +
                             propertiesRecord(1, "Simple text 1") + noFilters() + data +
                             threeDRecord(false);
    // The simple mode writes the width that keeps the aspect into P0 the first time.
    const QString out = testRoot() + QStringLiteral("/cli/font-resaved.qzl");
    const QString again = testRoot() + QStringLiteral("/cli/font-again.qzl");
    const CliRun run = runCli({QStringLiteral("resave"), fixture("font.qzl", bytes), out});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QByteArray first = readTestFile(out);
    // The sum walks past what precedes the text data, in the order built above. That is the 4-byte
    // version, the 866-byte canvas record, the 4-byte count, the 765-byte properties record and
    // the 4-byte empty filter list. It then goes 1058 bytes into the text data, where the font
    // record starts.
    const int font = 4 + 866 + 4 + 765 + 4 + 1058;
    // The first 60 bytes of the font record are written back as read, although drawing the outline
    // changed them in memory.
    EXPECT_EQ(first.mid(font, 60), bytes.mid(font, 60));
    // P0 sits at 1126 in the text data. Subtracting 1058 and adding 1126 moves from the font
    // record to it, and the first save must have filled it in.
    EXPECT_GT(getFloat(first, font - 1058 + 1126), 0.0f);
    ASSERT_EQ(runCli({QStringLiteral("resave"), out, again}).exitCode, 0);
    // A second resave changes nothing more, so the value written into P0 is stable.
    EXPECT_EQ(readTestFile(again), first);
}

TEST(Cli, PluginRecordsDrawThroughTheProgramsPluginsOrPassThePictureOn)
{
    // The plug-in folder is UI/Plugins below the program folder; the test's inverting plug-in is
    // copied there as Invert.so.
    const QString plugins = testProgramFolder() + QStringLiteral("UI/Plugins/");
    QDir().mkpath(plugins);
    QFile::remove(plugins + QStringLiteral("Invert.so"));
    ASSERT_TRUE(
        QFile::copy(QStringLiteral(TEST_PLUGIN_INVERT), plugins + QStringLiteral("Invert.so")));
    // The red 20 x 10 picture of a 60 x 40 canvas with one plug-in record.
    const auto logo = [](const char* plugin, const QByteArray& settings) {
        QByteArray canvas = canvasRecord(60, 40);
        putInt(canvas, 14, std::int32_t(0x00FFFFFF));
        const QByteArray picture = pngBytes(20, 10, Qt::red);
        QByteArray imageData(1044, '\0');
        putInt(imageData, 520, int(picture.size()));
        QByteArray image = propertiesRecord(2, "Image 1");
        putFloat(image, 188, 30.0f);
        putFloat(image, 192, 20.0f);
        // A plug-in record is id 4096, then its total length (8 header bytes, a 260-byte name and
        // the settings), with the name at offset 8 and the settings appended after it.
        QByteArray record = int32(4096) + int32(268 + int(settings.size())) + QByteArray(260, '\0');
        putAnsi(record, 8, plugin);
        // A filter count of one stands where the empty filter list goes elsewhere, followed by the
        // plug-in record and its settings.
        return int32(2) + canvas + int32(1) + image + int32(1) + record + settings + imageData +
               picture;
    };
    struct Case {
        const char* plugin;
        QByteArray settings;
        QRgb centre;
        const char* reported; // empty: nothing
    };
    // Inverting red gives 0xFF00FFFF. The lower-case invert.so still finds Invert.so. A missing
    // plug-in and a name that climbs out of the folder are both reported as not installed, and
    // with settings F the plug-in reports failure. In every case but the first, the red picture
    // passes on unchanged and the run still exits 0.
    const Case cases[] = {
        {"invert.so", "ok", 0xFF00FFFFu, ""},
        {"Missing.so", "ok", 0xFFFF0000u, "plug-in \"Missing.so\" is not installed"},
        {"../../Invert.so", "ok", 0xFFFF0000u, "plug-in \"../../Invert.so\" is not installed"},
        {"Invert.so", "F", 0xFFFF0000u, "plug-in \"Invert.so\" failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plugin);
        const QString in = fixture("plugin.qzl", logo(c.plugin, c.settings));
        for (const char* command : {"render", "export"}) {
            SCOPED_TRACE(command);
            const QString out = testRoot() + QStringLiteral("/cli/plugin.png");
            // The output is removed first, so a picture left by an earlier case cannot pass the
            // checks.
            QFile::remove(out);
            const CliRun run = runCli({QLatin1String(command), in, out});
            EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
            // Within the resampling of the placement.
            const QRgb centre = QImage(out).pixel(30, 20);
            // Blue, green and red must each be within 4 levels; alpha is not compared.
            for (const int shift : {0, 8, 16})
                EXPECT_NEAR(int(centre >> shift & 0xFF), int(c.centre >> shift & 0xFF), 4)
                    << std::hex << centre;
            // An empty reported text means standard error must stay empty.
            if (*c.reported)
                EXPECT_TRUE(run.err.contains(c.reported)) << run.err.toStdString();
            else
                EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
        }
    }
}

TEST(Cli, ExportTakesTheFormatFromTheNameOrTheOption)
{
    QByteArray canvas = canvasRecord(60, 40);
    putInt(canvas, 14, std::int32_t(0x00FFFFFF));
    putInt(canvas, 550 + 32, 1); // transparent background
    const QString in = fixture("export.qzl", int32(2) + canvas + int32(0));
    const QString folder = testRoot() + QStringLiteral("/cli/");
    struct Case {
        const char* out;
        QStringList options;
        QByteArray magic;
        QSize size;
    };
    // The format comes from the extension in any case, so .JPEG works, and each file is checked by
    // its leading signature bytes. --size 50 halves 60 x 40 to 30 x 20. The unknown extension .out
    // is written as BMP because --format says so.
    const Case cases[] = {
        {"e.jpg", {}, "\xFF\xD8\xFF", {60, 40}},
        {"e.JPEG", {QStringLiteral("--quality"), QStringLiteral("40")}, "\xFF\xD8\xFF", {60, 40}},
        {"e.tif", {QStringLiteral("--size"), QStringLiteral("50")}, "II*", {30, 20}},
        {"e.gif", {}, "GIF89a", {60, 40}},
        {"e.png", {}, "\x89PNG", {60, 40}},
        {"e.out",
         {QStringLiteral("--format"), QStringLiteral("bmp"), QStringLiteral("--depth"),
          QStringLiteral("16")},
         "BM",
         {60, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.out);
        const QString out = folder + QLatin1String(c.out);
        const CliRun run = runCli(QStringList{QStringLiteral("export"), in, out} + c.options);
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_TRUE(readTestFile(out).startsWith(c.magic));
        EXPECT_EQ(QImage(out).size(), c.size);
    }

    const QString out = folder + QStringLiteral("bad.png");
    // These are refused as usage: an unknown extension with no --format, depth 8 for a PNG,
    // quality 101, size 0, an unknown option, and no output path.
    const QStringList usage[] = {
        {in, folder + QStringLiteral("e.xyz")},
        {in, out, QStringLiteral("--depth"), QStringLiteral("8")},
        {in, out, QStringLiteral("--quality"), QStringLiteral("101")},
        {in, out, QStringLiteral("--size"), QStringLiteral("0")},
        {in, out, QStringLiteral("--colour"), QStringLiteral("red")},
        {in},
    };
    for (const QStringList& args : usage)
        EXPECT_EQ(runCli(QStringList{QStringLiteral("export")} + args).exitCode, 2)
            << args.join(u' ').toStdString();
    // A missing input is a failure, exit 1.
    EXPECT_EQ(runCli({QStringLiteral("export"), folder + QStringLiteral("none.qzl"), out}).exitCode,
              1);
    // None of the refused or failed runs created bad.png.
    EXPECT_FALSE(QFile::exists(out));
}

TEST(Cli, ExportPdfNeedsTheLibraryInTheProgramFolder)
{
    const QString in = fixture("pdf.qzl", int32(2) + canvasRecord(30, 30) + int32(0));
    const QString out = testRoot() + QStringLiteral("/cli/e.pdf");
    const QString library = testProgramFolder() + QStringLiteral("libpdfconvert.so");
    // The PDF library is looked for in the program folder. Removing it first makes the export fail
    // with the library message and write no file.
    QFile::remove(library);
    const CliRun missing = runCli({QStringLiteral("export"), in, out});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.contains("Unable to load PDF library")) << missing.err.toStdString();
    EXPECT_FALSE(QFile::exists(out));

    ASSERT_TRUE(QFile::copy(QStringLiteral(EMBLEMIST_PDF_LIBRARY), library));
    const CliRun run = runCli({QStringLiteral("export"), in, out});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The 30 x 30 canvas gives a page box 7.2 wide and 7.2 high.
    EXPECT_TRUE(readTestFile(out).contains("/MediaBox [0 0 7.2 7.2]"));
    // The library is removed again so later tests start without it.
    QFile::remove(library);
}

namespace {

// A shape file of a square frame: an outer square and a square hole, 200 and 100 wide.
QByteArray frameShape()
{
    // Outer corners at ±100 and hole corners at ±50 around the centre give the 200 and 100 widths.
    const float points[][2] = {{-100, -100}, {100, -100}, {100, 100}, {-100, 100},
                               {-50, -50},   {50, -50},   {50, 50},   {-50, 50}};
    // One type byte per point, four per square.
    const unsigned char types[] = {0, 1, 1, 0x81, 0, 1, 1, 0x81};
    QByteArray bytes(44, '\0');
    putInt(bytes, 0, 44);
    putInt(bytes, 4, 1);
    putInt(bytes, 8, 8 + 4);
    // Left and top 156 with width and height 200 match the points around 256: 256 - 100 = 156.
    putFloat(bytes, 12, 156);
    putFloat(bytes, 16, 156);
    putFloat(bytes, 20, 200);
    putFloat(bytes, 24, 200);
    putInt(bytes, 36, 512);
    putInt(bytes, 40, 512);
    bytes.append(reinterpret_cast<const char*>(points), sizeof points);
    bytes.append(reinterpret_cast<const char*>(types), sizeof types);
    return bytes;
}

// bounds covers every pixel with any alpha, while the colour counts take only fully opaque pixels.
struct Coverage {
    QRect bounds;
    int redLeft = 0, greenTop = 0, greenBottom = 0;
};

// Where the picture is drawn, and where its red and green pixels lie within that.
Coverage coverageOf(const QImage& image)
{
    Coverage c;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0)
                c.bounds |= QRect(x, y, 1, 1);
    // The middle of the drawn area, not of the image, splits left from right and top from bottom.
    const QPoint middle = c.bounds.center();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (qAlpha(p) < 255)
                continue;
            // A pixel counts as red or green only when that channel beats both others by more than
            // 60.
            if (qRed(p) > qBlue(p) + 60 && qRed(p) > qGreen(p) + 60)
                c.redLeft += x < middle.x();
            if (qGreen(p) > qBlue(p) + 60 && qGreen(p) > qRed(p) + 60)
                ++(y < middle.y() ? c.greenTop : c.greenBottom);
        }
    return c;
}

// Background 0x00FFFFFF with the transparent flag set, as in the render tests above.
QByteArray transparentCanvas(int w, int h)
{
    QByteArray canvas = canvasRecord(w, h);
    putInt(canvas, 14, std::int32_t(0x00FFFFFF));
    putInt(canvas, 550 + 32, 1);
    return canvas;
}

} // namespace

TEST(Cli, RendersThreeDimensionalTextsAndShapes)
{
    // A blue text turned 30 degrees in perspective, red sides: the walls show on its left.
    QByteArray text = propertiesRecord(1, "Text 1");
    putFloat(text, 188, 200.0f);
    putFloat(text, 192, 150.0f);
    putInt(text, 232, std::int32_t(0xFF2040D0));
    QByteArray textData = textRecord(QStringLiteral("HI"), 1);
    putFloat(textData, 1126 + 4, 120.0f);
    putByte(textData, 1049, 0);
    QByteArray text3D = threeDRecord(true);
    putFloat(text3D, 12, 30.0f);
    putFloat(text3D, 16, 0.0f);
    putInt(text3D, 44, 1);
    putInt(text3D, 48, 0x0000FF);
    const QByteArray textFile =
        int32(2) + transparentCanvas(400, 300) + int32(1) + text + noFilters() + textData + text3D;
    const QString textOut = testRoot() + QStringLiteral("/cli/text3d.png");
    const CliRun textRun =
        runCli({QStringLiteral("render"), fixture("text3d.qzl", textFile), textOut});
    ASSERT_EQ(textRun.exitCode, 0) << textRun.err.toStdString();
    const QImage textImage(textOut);
    const Coverage t = coverageOf(textImage);
    // The drawing covers the canvas middle yet stays inside 60 to 340 across and 40 to 260 down.
    EXPECT_TRUE(t.bounds.contains(200, 150));
    EXPECT_TRUE(QRect(60, 40, 280, 220).contains(t.bounds)) << t.bounds.x() << "," << t.bounds.y();
    // More than 200 strongly red, opaque pixels left of the middle show the walls on that side.
    EXPECT_GT(t.redLeft, 200);
    // Across the middle row the picture starts with a wall and ends with a letter's face.
    const int row = t.bounds.center().y();
    int first = 0, last = textImage.width() - 1;
    // From both ends of the middle row, pixels that are not fully opaque are skipped to find the
    // first and last drawn ones. The checks then look one pixel inward, away from the anti-aliased
    // edge.
    while (first < last && qAlpha(textImage.pixel(first, row)) < 255)
        ++first;
    while (last > first && qAlpha(textImage.pixel(last, row)) < 255)
        --last;
    EXPECT_GT(qRed(textImage.pixel(first + 1, row)), qBlue(textImage.pixel(first + 1, row)));
    EXPECT_GT(qBlue(textImage.pixel(last - 1, row)), qRed(textImage.pixel(last - 1, row)));
    // The far corners stay empty.
    EXPECT_EQ(qAlpha(textImage.pixel(5, 5)), 0);
    EXPECT_EQ(qAlpha(textImage.pixel(395, 295)), 0);

    // A frame shape tilted toward the viewer in parallel projection, with an embedded green
    // texture on its sides: the textured top walls show above the face, none below.
    const QByteArray shape = frameShape();
    QByteArray frame = propertiesRecord(1, "Shape 1");
    putFloat(frame, 188, 200.0f);
    putFloat(frame, 192, 150.0f);
    putInt(frame, 232, std::int32_t(0xFF2040D0));
    QByteArray frameData(1162, '\0');
    putByte(frameData, 1040, 1);
    putAnsi(frameData, 520, "Frames");
    putAnsi(frameData, 780, "frame.shp");
    putInt(frameData, 1118, 1);
    putFloat(frameData, 1126 + 4, 160.0f);
    // The shape file's byte count, so the reader knows how many shape bytes follow this record.
    putInt(frameData, 1158, int(shape.size()));
    const QByteArray texture = pngBytes(8, 8, QColor(20, 200, 40));
    QByteArray frame3D = threeDRecord(true);
    putFloat(frame3D, 4, 0.0f);
    putFloat(frame3D, 12, 0.0f);
    putFloat(frame3D, 16, 40.0f);
    putFloat(frame3D, 32, 0.0f); // no highlight over the texture
    putInt(frame3D, 36, 1);
    // The texture's byte count; the PNG itself comes after the three-D record, at the end of the
    // file.
    putInt(frame3D, 576, int(texture.size()));
    const QByteArray frameFile = int32(2) + transparentCanvas(400, 300) + int32(1) + frame +
                                 noFilters() + frameData + shape + frame3D + texture;
    const QString frameOut = testRoot() + QStringLiteral("/cli/frame3d.png");
    const CliRun frameRun =
        runCli({QStringLiteral("render"), fixture("frame3d.qzl", frameFile), frameOut});
    ASSERT_EQ(frameRun.exitCode, 0) << frameRun.err.toStdString();
    const QImage frameImage(frameOut);
    const Coverage f = coverageOf(frameImage);
    EXPECT_TRUE(f.bounds.contains(200, 150));
    // More than 500 green pixels above the middle show the textured walls.
    EXPECT_GT(f.greenTop, 500);
    // Below the middle only the hole's lower wall shows, seen through the hole.
    EXPECT_GT(f.greenTop, 2 * f.greenBottom);
    EXPECT_EQ(qAlpha(frameImage.pixel(5, 295)), 0);
}

TEST(Cli, PathsInAFileThatNameNoPictureNeitherHangNorLeak)
{
    const QString folder = testRoot() + QStringLiteral("/cli/hostile/");
    QDir().mkpath(folder);
    const QString fifo = folder + QStringLiteral("fifo");
    ::mkfifo(QFile::encodeName(fifo).constData(), 0600);
    const QString secret = folder + QStringLiteral("secret.txt");
    writeTestFile(secret, "SECRET-KEY-MATERIAL");
    // Three paths that name no picture: a FIFO without a writer, which blocks a reader, a plain
    // text file, and /dev/zero, which never ends. Each is tried as the canvas background and as a
    // text's fill.
    for (const QString& path : {fifo, secret, QStringLiteral("/dev/zero")}) {
        for (const bool background : {true, false}) {
            SCOPED_TRACE(path.toStdString() + (background ? " as background" : " as fill"));
            QByteArray canvas = canvasRecord(80, 60);
            QByteArray text = propertiesRecord(1, "Simple text 1");
            if (background) {
                putByte(canvas, 22, 1);
                putUtf16(canvas, 23, path);
            } else {
                putInt(text, 218, 4);
                putUtf16(text, 240, path);
            }
            const QString in = fixture(
                "hostile.qzt", int32(2) + canvas + int32(1) + text + noFilters() +
                                   textRecord(QStringLiteral("A"), 1) + threeDRecord(false));
            // info succeeds on the file; only drawing and saving must refuse the path.
            EXPECT_EQ(runCli({QStringLiteral("info"), in, QStringLiteral("--json")}).exitCode, 0);
            const CliRun render = runCli({QStringLiteral("render"), in, folder + "r.png"});
            // Failing with 1 within runCli's wait shows the command neither blocked on the FIFO
            // nor read /dev/zero without end.
            EXPECT_EQ(render.exitCode, 1);
            EXPECT_TRUE(render.err.contains(path.toUtf8())) << render.err.toStdString();
            const QString saved = folder + QStringLiteral("saved.qzl");
            QFile::remove(saved);
            // Resaving fails too and leaves no file, so nothing read from the path is saved with
            // the project.
            EXPECT_EQ(runCli({QStringLiteral("resave"), in, saved}).exitCode, 1);
            EXPECT_FALSE(QFile::exists(saved));
        }
    }
}

TEST(Cli, EveryOutputFailsOnAFullDiskAndKeepsTheEarlierFile)
{
    const QString folder = testRoot() + QStringLiteral("/cli/full/");
    QDir().mkpath(folder);
    QByteArray data = textRecord(QStringLiteral("Full"), 1);
    putFloat(data, 1126 + 4, 60.0f);
    const QString in = fixture("full.qzl", int32(2) + canvasRecord(200, 100) + int32(1) +
                                               propertiesRecord(1, "Simple text 1") + noFilters() +
                                               data + threeDRecord(false));
    // A rectangle shape: bounds 156, 206, 200, 100 match points ±100 across and ±50 down around
    // 256.
    QByteArray shape = int32(44) + int32(1) + int32(4 + 4);
    for (float v : {156.0f, 206.0f, 200.0f, 100.0f})
        shape.append(reinterpret_cast<const char*>(&v), 4);
    shape += int32(0) + int32(0) + int32(512) + int32(512);
    for (float v : {-100.0f, -50.0f, 100.0f, -50.0f, 100.0f, 50.0f, -100.0f, 50.0f})
        shape.append(reinterpret_cast<const char*>(&v), 4);
    shape += QByteArray("\x00\x01\x01\x81", 4);
    const QString shapeFile = fixture("full.shp", shape);
    // The PDF library is copied in so the pdf export can run.
    const QString library = testProgramFolder() + QStringLiteral("libpdfconvert.so");
    QFile::remove(library);
    ASSERT_TRUE(QFile::copy(QStringLiteral(EMBLEMIST_PDF_LIBRARY), library));

    const struct {
        const char* out;
        QStringList arguments;
    } outputs[] = {
        {"r.png", {QStringLiteral("render"), in}},
        {"s.qzl", {QStringLiteral("resave"), in}},
        {"t.qzt", {QStringLiteral("resave"), in, QStringLiteral("--template")}},
        {"a.qzl",
         {QStringLiteral("apply-effect"), in, QStringLiteral("--object"), QStringLiteral("0"),
          QStringLiteral("--effect"), QStringLiteral("7")}},
        {"th.png", {QStringLiteral("shape-thumbnail"), shapeFile}},
        {"e.jpg",
         {QStringLiteral("export"), in, QStringLiteral("--format"), QStringLiteral("jpeg")}},
        {"e.png",
         {QStringLiteral("export"), in, QStringLiteral("--format"), QStringLiteral("png")}},
        {"e.bmp",
         {QStringLiteral("export"), in, QStringLiteral("--format"), QStringLiteral("bmp")}},
        {"e.tif",
         {QStringLiteral("export"), in, QStringLiteral("--format"), QStringLiteral("tiff")}},
        {"e.gif",
         {QStringLiteral("export"), in, QStringLiteral("--format"), QStringLiteral("gif")}},
        {"e.pdf",
         {QStringLiteral("export"), in, QStringLiteral("--format"), QStringLiteral("pdf")}},
    };
    for (const auto& o : outputs) {
        SCOPED_TRACE(o.out);
        // The arguments go in order: command, input, output, options.
        QStringList arguments = o.arguments.mid(0, 2);
        const QString target = folder + QLatin1String(o.out);
        const QByteArray earlier(64, 'e');
        // The target gets 0604, a mode the test can recognise, so it can see whether a write keeps
        // the file's mode.
        writeTestFile(target, earlier);
        ::chmod(QFile::encodeName(target).constData(), 0604);
        arguments << target << o.arguments.mid(2);
        // A normal run on the same target must succeed first, so the failure below comes from the
        // full disk and not from the arguments.
        ASSERT_EQ(runCli(arguments).exitCode, 0) << arguments.join(u' ').toStdString();
        // The earlier bytes are written again, since the successful run replaced them.
        writeTestFile(target, earlier);
        // FullDisk::inChild runs in the child as its process modifier, after fork and before the
        // program is executed.
        const CliRun full = runCli(arguments, [] { FullDisk::inChild(32); });
        EXPECT_EQ(full.exitCode, 1);
        // The failed write gives exactly one error line.
        EXPECT_EQ(full.err.count('\n'), 1) << full.err.toStdString();
        // The target keeps its earlier bytes after the failed write, and the stat below checks it
        // also keeps its 0604 mode.
        EXPECT_EQ(readTestFile(target), earlier);
        struct stat status {};
        ::stat(QFile::encodeName(target).constData(), &status);
        EXPECT_EQ(status.st_mode & 07777, 0604u);
        // Writes to /dev/full fail with no space left, so writing there directly must also exit 1.
        arguments[2] = QStringLiteral("/dev/full");
        EXPECT_EQ(runCli(arguments).exitCode, 1);
    }
    // One entry per output and nothing else: no temporary file survived any failed run.
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(),
              int(std::size(outputs)));
    QFile::remove(library);
}

TEST(Cli, ThumbnailIsTheRenderScaledDown)
{
    // A transparent 400 x 200 template with a red and a blue picture.
    QByteArray canvas = canvasRecord(400, 200);
    putInt(canvas, 14, std::int32_t(0x00FFFFFF));
    putInt(canvas, 550 + 32, 1);
    QByteArray bytes = int32(2) + canvas + int32(2);
    const struct {
        int width, height;
        QColor colour;
        float x, y;
    } pictures[] = {{160, 80, Qt::red, 120, 100}, {100, 100, Qt::blue, 300, 100}};
    for (const auto& p : pictures) {
        const QByteArray picture = pngBytes(p.width, p.height, p.colour);
        QByteArray imageData(1044, '\0');
        putInt(imageData, 520, int(picture.size()));
        QByteArray image = propertiesRecord(2, "Image");
        putFloat(image, 188, p.x);
        putFloat(image, 192, p.y);
        bytes += image + noFilters() + imageData + picture;
    }
    const QString project = fixture("thumb.qzl", bytes);
    const QString templ = testRoot() + QStringLiteral("/cli/thumb.qzt");
    // The project is resaved as a template, and both the full render and the thumbnail are made
    // from that template.
    ASSERT_EQ(
        runCli({QStringLiteral("resave"), project, templ, QStringLiteral("--template")}).exitCode,
        0);
    const QString full = testRoot() + QStringLiteral("/cli/thumb-full.png");
    ASSERT_EQ(runCli({QStringLiteral("render"), templ, full}).exitCode, 0);
    const QString out = testRoot() + QStringLiteral("/cli/thumb.png");
    // --size bounds the longer side: the 400 x 200 canvas becomes 100 x 50, a quarter.
    const CliRun run =
        runCli({QStringLiteral("thumbnail"), templ, out, QStringLiteral("--size"), "100"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();

    // Compared premultiplied, so colour under full transparency does not count. The thumbnail
    // is drawn at its own size, the reference reduced from the full render: they differ only
    // along the pictures' edges, which may fall half a pixel apart. The mean difference stays
    // within 2 levels a channel and no pixel is off by more than half a pixel's coverage.
    const QImage thumb = QImage(out).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    ASSERT_EQ(thumb.size(), QSize(100, 50));
    // The reference is the full render scaled smoothly to the same 100 x 50.
    const QImage expected = QImage(full)
                                .scaled(100, 50, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage difference(thumb.size(), QImage::Format_ARGB32);
    double total = 0;
    int worst = 0;
    for (int y = 0; y < thumb.height(); ++y)
        for (int x = 0; x < thumb.width(); ++x) {
            const QRgb a = thumb.pixel(x, y), b = expected.pixel(x, y);
            const int d[4] = {std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                              std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))};
            for (int c : d) {
                total += c;
                worst = std::max(worst, c);
            }
            // The difference picture adds the alpha difference into each colour channel, so
            // coverage errors along edges show as bright pixels.
            difference.setPixel(x, y, qRgb(d[0] + d[3], d[1] + d[3], d[2] + d[3]));
        }
    const double mean = total / (thumb.width() * thumb.height() * 4);
    // On failure the difference picture is saved beside the others for inspection; a worst of 128
    // is half of full coverage.
    if (mean > 2.0 || worst > 128) {
        (void)difference.save(testRoot() + QStringLiteral("/cli/thumb-difference.png"));
        ADD_FAILURE() << "mean " << mean << ", worst " << worst << "; pictures in "
                      << testRoot().toStdString() << "/cli/";
    }
    EXPECT_EQ(qAlpha(thumb.pixel(1, 1)), 0); // transparent stays transparent
    // At a quarter scale the red picture's position (120, 100) lands on (30, 25) and the blue
    // one's (300, 100) on (75, 25), each inside its picture.
    EXPECT_EQ(thumb.pixel(30, 25), 0xFFFF0000u);
    EXPECT_EQ(thumb.pixel(75, 25), 0xFF0000FFu);

    // The default is 256 on the longer side; a small logo is never enlarged.
    QByteArray wide = int32(2) + canvasRecord(1000, 500) + int32(0);
    // With no --size the longer side becomes 256, so 1000 x 500 gives 256 x 128.
    ASSERT_EQ(runCli({QStringLiteral("thumbnail"), fixture("wide.qzl", wide), out}).exitCode, 0);
    EXPECT_EQ(QImage(out).size(), QSize(256, 128));
    ASSERT_EQ(runCli({QStringLiteral("thumbnail"), templ, out, QStringLiteral("--size"), "1000"})
                  .exitCode,
              0);
    // --size 1000 leaves the 400 x 200 template at its own size rather than enlarging it.
    EXPECT_EQ(QImage(out).size(), QSize(400, 200));

    // An empty file fails to read, exit 1.
    EXPECT_EQ(runCli({QStringLiteral("thumbnail"), fixture("empty.qzl", {}), out}).exitCode, 1);
    // No output path, size 0, and the unknown --scale are usage errors.
    const QStringList usage[] = {
        {QStringLiteral("thumbnail"), templ},
        {QStringLiteral("thumbnail"), templ, out, QStringLiteral("--size"), "0"},
        {QStringLiteral("thumbnail"), templ, out, QStringLiteral("--scale"), "2"}};
    for (const auto& arguments : usage) {
        const CliRun bad = runCli(arguments);
        EXPECT_EQ(bad.exitCode, 2) << arguments.join(u' ').toStdString();
        EXPECT_TRUE(bad.err.contains("usage")) << arguments.join(u' ').toStdString();
    }
}

TEST(Cli, HelpListsEveryCommandAndUnknownOptionsAreUsageErrors)
{
    const CliRun help = runCli({QStringLiteral("--help")});
    ASSERT_EQ(help.exitCode, 0);
    // Each command must appear after the program's name, as in a usage line.
    for (const char* command : {"info", "resave", "render", "thumbnail", "apply-effect",
                                "shape-info", "shape-thumbnail", "export", "--help", "--version"})
        EXPECT_TRUE(help.out.contains(QByteArray("emblemist-cli ") + command))
            << command << " is missing from\n"
            << help.out.toStdString();
    for (const char* option : {"--frobnicate", "-x"}) {
        const CliRun run = runCli({QLatin1String(option)});
        EXPECT_EQ(run.exitCode, 2) << option;
        EXPECT_TRUE(run.err.contains("usage")) << option;
        // Unknown options print nothing on standard output.
        EXPECT_TRUE(run.out.isEmpty()) << option;
    }
}

TEST(Cli, VersionIsTheProjectsOnOneLine)
{
    const CliRun version = runCli({QStringLiteral("--version")});
    EXPECT_EQ(version.exitCode, 0);
    // Exactly the name, the project version and one newline on standard output.
    EXPECT_EQ(version.out, QByteArray("emblemist-cli " EMBLEMIST_VERSION "\n"));
    EXPECT_TRUE(version.err.isEmpty()) << version.err.toStdString();
}

TEST(Cli, ARunLeavesNoTemporaryFolderAndRemovesThoseOfKilledRuns)
{
    const QString temp = platform::sharedTempFolder();
    // A run folder as a killed run would leave it: a lock file naming a process, with no one
    // holding its lock, and a temporary file.
    const QString killed = temp + QStringLiteral("run-killedcli");
    writeTestFile(killed + QStringLiteral("/.lock"), QByteArray("4242\n")); // nobody holds it
    writeTestFile(killed + QStringLiteral("/tmpA.tmp"), QByteArray(4096, 'x'));
    // The embedded picture is taken out into the run's folder while the command works.
    const CliRun run = runCli(
        {QStringLiteral("info"), fixture("temp.qzl", sampleFile()), QStringLiteral("--json")});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The run removed the stale folder from the shared temporary folder, then its own, so no run-
    // folder remains.
    EXPECT_FALSE(QFileInfo::exists(killed));
    EXPECT_TRUE(
        QDir(temp).entryList({QStringLiteral("run-*")}, QDir::Dirs | QDir::Hidden).isEmpty());
}
