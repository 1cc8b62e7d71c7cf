/*
 * Checks that the 3D libraries named by threed::osMesaFileName and threed::gluFileName stay out of
 * the process through a flat render and are loaded by the first render of an object with 3D
 * enabled. isLoaded asks the dynamic loader with RTLD_NOLOAD, which finds a library that is
 * already loaded without loading it. The checks run in a death-test child, so libraries loaded
 * earlier in the parent process don't count.
 */
#include "document/VectorObject.h"
#include "render/RenderPipeline.h"
#include "render/ShapeFile.h"
#include "threed/GlLibrary.h"

#include "support/TestEngine.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <dlfcn.h>

namespace {

bool isLoaded(const QString& soname)
{
    // A successful dlopen with RTLD_NOLOAD still adds a reference, so dlclose gives it back.
    void* handle = dlopen(QFile::encodeName(soname).constData(), RTLD_LAZY | RTLD_NOLOAD);
    if (handle)
        dlclose(handle);
    return handle != nullptr;
}

// Writes a 40 × 40 square shape file, whose last point closes the figure, and returns a
// solid-filled shape object that has 3D switched on or off as asked.
std::unique_ptr<VectorObject> square(bool threeD)
{
    const QString file = testRoot() + QStringLiteral("/lazy/square.shp");
    QDir().mkpath(testRoot() + QStringLiteral("/lazy"));
    gfx::Path path;
    path.addPoint({0, 0}, gfx::Start);
    path.addPoint({40, 0}, gfx::Line);
    path.addPoint({40, 40}, gfx::Line);
    path.addPoint({0, 40}, gfx::Line | gfx::CloseFlag);
    EXPECT_TRUE(writeShapeFile(file, path));
    auto object = std::make_unique<VectorObject>();
    object->data().isShape = 1;
    object->data().textMode = std::int32_t(TextMode::Simple);
    object->data().warp.setP(1, 40.0f);
    EXPECT_TRUE(object->data().text.setText(file));
    object->properties().fill.type = std::int32_t(FillType::Solid);
    object->settings3D().enabled = threeD ? 1 : 0;
    return object;
}

} // namespace

// Run in a process of its own, so that nothing an earlier test drew has loaded the libraries.
TEST(LazyLoading, The3DLibrariesLoadOnTheFirst3DRenderOnly)
{
    // The threadsafe style re-runs the test binary for the child, so it starts as a fresh process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // After the flat render, either library being loaded already fails the test. After the 3D
    // render, both must be loaded. The child's exit code carries the result back.
    EXPECT_EXIT(
        {
            const bool flatDrawn = bool(testPipeline().update(*square(false)));
            const bool loadedByFlat =
                isLoaded(threed::osMesaFileName()) || isLoaded(threed::gluFileName());
            const bool solidDrawn = bool(testPipeline().update(*square(true)));
            const bool loadedBySolid =
                isLoaded(threed::osMesaFileName()) && isLoaded(threed::gluFileName());
            std::exit(flatDrawn && solidDrawn && !loadedByFlat && loadedBySolid ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}
