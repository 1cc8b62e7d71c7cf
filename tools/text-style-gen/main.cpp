// text-style-gen: draws the five thumbnails of the text page, one word in each text mode,
// through the engine's own text outlines, warps and fills.
//
//   text-style-gen FONT-FOLDER OUTPUT-FOLDER
//
// The library lists the thumbnails sorted by name and maps their positions to simple,
// circular, concave, projective and wavy text, so the names begin with that order's number.

#include "document/TextStyleLook.h"
#include "document/VectorObject.h"
#include "export/Encoders.h"
#include "gfx/Bitmap.h"
#include "platform/QuietMessages.h"
#include "render/EngineContext.h"
#include "render/PrivateFonts.h"

#include <QDir>
#include <QGuiApplication>
#include <QPainter>

#include <cstdio>
#include <functional>

namespace {

// The text page shows a thumbnail at half its pixels, 70 points in its 80-point cell, so that a
// screen scaled by two shows every pixel; the words are drawn larger and reduced for smooth
// edges.
constexpr int kThumbnail = 140;
constexpr int kInner = 128;
constexpr int kOversample = 6;

struct Style {
    const char* file;
    const char* text;
    TextMode mode;
    std::function<void(WarpParams&)> warp;
};

const Style kStyles[] = {
    {"1-simple.bmp", "LOGO", TextMode::Simple,
     [](WarpParams& w) {
         w.setP(0, -1);
         w.setP(1, 90);
     }},
    {"2-circular.bmp", "LOGO TEXT", TextMode::Circular,
     [](WarpParams& w) {
         w.setP(0, 150);
         w.setP(1, 50);
     }},
    {"3-concave.bmp", "LOGO", TextMode::Concave,
     [](WarpParams& w) {
         w.setP(0, -1);
         w.setP(1, 110);
         w.setP(2, -0.5f);
         w.setPInt(3, 0);
     }},
    {"4-projective.bmp", "LOGO", TextMode::Projective,
     [](WarpParams& w) {
         // Top-left, top-right, bottom-right and bottom-left corners: the word recedes to
         // the right.
         const float x[4] = {0, 200, 200, 0}, y[4] = {0, 40, 85, 125};
         for (int i = 0; i < 4; ++i) {
             w.setP(i, x[i]);
             w.setP(4 + i, y[i]);
         }
     }},
    {"5-wavy.bmp", "LOGO", TextMode::Wavy,
     [](WarpParams& w) {
         w.setP(0, 200);
         w.setP(1, 80);
         w.setP(2, 1);
         w.setP(3, 0);
         w.setP(4, 0.3f);
         w.setPByte(5, 0);
     }},
};

// The object's drawn pixels, cropped to what they cover.
Result<QImage> renderWord(RenderPipeline& pipeline, const Style& style)
{
    VectorObject object;
    if (!object.setText(QString::fromLatin1(style.text)))
        return fail(QStringLiteral("the text does not fit"));
    applyTextStyleLook(object);
    object.data().textMode = std::int32_t(style.mode);
    style.warp(object.data().warp);
    object.properties().scaleX = object.properties().scaleY = float(kOversample);
    if (Outcome updated = pipeline.update(object); !updated)
        return updated;
    const QImage& display = object.cache().display;
    QRect used;
    for (int y = 0; y < display.height(); ++y)
        for (int x = 0; x < display.width(); ++x)
            if (qAlpha(display.pixel(x, y)) > 0)
                used |= QRect(x, y, 1, 1);
    return display.copy(used);
}

QImage thumbnail(const QImage& word)
{
    const QImage small = word.scaled(kInner, kInner, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QImage picture(kThumbnail, kThumbnail, QImage::Format_ARGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.drawImage((kThumbnail - small.width()) / 2, (kThumbnail - small.height()) / 2, small);
    return picture;
}

} // namespace

int main(int argc, char** argv)
{
    platform::installQuietMessageHandler();
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() != 2) {
        std::fputs("usage: text-style-gen FONT-FOLDER OUTPUT-FOLDER\n", stderr);
        return 2;
    }
    PrivateFonts fonts;
    if (fonts.addFolder(args[0]) == 0 ||
        !fonts.families().contains(QString::fromLatin1(kTextStyleFace))) {
        std::fprintf(stderr, "text-style-gen: %s has no %s\n", qPrintable(args[0]), kTextStyleFace);
        return 1;
    }
    EngineContext engine;
    const QDir output(args[1]);
    if (!QDir().mkpath(output.path()))
        return 1;
    for (const Style& style : kStyles) {
        const Result<QImage> word = renderWord(engine.pipeline(), style);
        const QString file = output.filePath(QString::fromLatin1(style.file));
        const Outcome written =
            word ? exporting::writeBmp(thumbnail(*word), file, exporting::BmpDepth::Rgb24)
                 : word.outcome();
        if (!written) {
            std::fprintf(stderr, "text-style-gen: %s: %s\n", qPrintable(file),
                         qPrintable(written.reason()));
            return 1;
        }
    }
    return 0;
}
