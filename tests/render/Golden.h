#pragma once

#include "RenderTestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QString>

#include <cstdlib>

// Pictures compared with the ones kept in tests/data/golden. Tolerance: every channel within 3 of
// the golden value on all but 0.2 % of the pixels (anti-aliased edges may move by a step).
// EMBLEMIST_UPDATE_GOLDEN=1 rewrites the pictures; a failing comparison writes the actual picture
// and a difference picture beside the build's tests.

inline void compareWithGolden(const QImage& actual, const char* name)
{
    const QString golden =
        QStringLiteral(EMBLEMIST_GOLDEN_DIR "/") + QLatin1String(name) + QStringLiteral(".png");
    if (!qEnvironmentVariableIsEmpty("EMBLEMIST_UPDATE_GOLDEN")) {
        ASSERT_TRUE(gfx::writePng(actual, golden));
        return;
    }
    const QImage expected = gfx::loadPicture(golden);
    ASSERT_FALSE(expected.isNull()) << "missing golden picture " << golden.toStdString();
    ASSERT_EQ(expected.size(), actual.size()) << name;
    QImage difference = gfx::createBitmap(actual.size());
    qsizetype off = 0;
    for (int y = 0; y < actual.height(); ++y)
        for (int x = 0; x < actual.width(); ++x) {
            const std::uint32_t a = pixelAt(actual, x, y), e = pixelAt(expected, x, y);
            int worst = 0;
            for (int shift = 0; shift < 32; shift += 8)
                worst = std::max(worst, std::abs(channel(a, shift) - channel(e, shift)));
            if (worst > 3)
                ++off;
            gfx::pixels(difference)[qsizetype(y) * actual.width() + x] =
                0xFF000000u | std::uint32_t(std::min(255, worst * 8)) << 16;
        }
    const qsizetype allowed = gfx::pixelCount(actual) / 500;
    if (off > allowed) {
        const QString folder = QDir::currentPath() + QStringLiteral("/golden-failures/");
        QDir().mkpath(folder);
        (void)gfx::writePng(actual, folder + QLatin1String(name) + QStringLiteral("-actual.png"));
        (void)gfx::writePng(difference,
                            folder + QLatin1String(name) + QStringLiteral("-difference.png"));
    }
    EXPECT_LE(off, allowed) << name << ": " << off
                            << " pixels differ; pictures in golden-failures/";
}
