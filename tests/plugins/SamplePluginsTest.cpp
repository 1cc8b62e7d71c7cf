/*
 * Tests the three sample plug-ins in SAMPLE_PLUGIN_FOLDER through their render and dialog entries.
 * rendered lays pixels out in a buffer with padded rows, calls render, copies the pixels back and
 * checks the padding was not touched. runDialog queues a callback that acts on the modal dialog
 * once events run, then calls the dialog entry and checks how the settings block came back. A
 * settings block is a four-byte tag followed by one 32-bit integer in memory order.
 */
#include "render/PluginHost.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QImage>
#include <QPushButton>
#include <QSlider>
#include <QTimer>

#include <cstring>
#include <functional>

namespace {

const PluginHost& samples()
{
    // A function-local static built by a lambda, so the folder is loaded once on first use and
    // shared by every test in this file.
    static const PluginHost& host = *[] {
        auto* loaded = new PluginHost; // for the whole run: the dialogs' libraries stay
        loaded->load(QStringLiteral(SAMPLE_PLUGIN_FOLDER));
        return loaded;
    }();
    return host;
}

// Fails the test when no loaded plug-in has that file name.
const PluginHost::Entry& sample(const char* name)
{
    const PluginHost::Entry* entry = samples().find(QLatin1String(name));
    EXPECT_TRUE(entry) << name;
    return *entry;
}

// Four tag bytes, then the integer's bytes as they lie in memory, so block("SEP1", 80) is 8 bytes
// long.
QByteArray block(const char* tag, int32_t value)
{
    QByteArray bytes(tag, 4);
    bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
    return bytes;
}

using Pixel = std::array<uint8_t, 4>; // blue, green, red, alpha as in memory

// pixels are row-major with width columns, and height is pixels.size() / width. Each row takes 4 *
// width + 8 bytes, so width 3 gives a 20-byte stride with 8 bytes of 0xEE after the pixels.
std::vector<Pixel> rendered(const char* plugin, const QByteArray& settings,
                            std::vector<Pixel> pixels, int width, int32_t* result = nullptr)
{
    const int height = int(pixels.size()) / width;
    // A stride wider than the row, so that a plug-in that ignores it shows.
    const int stride = 4 * width + 8;
    std::vector<uint8_t> memory(std::size_t(stride * height), 0xEE);
    for (std::size_t i = 0; i < pixels.size(); ++i)
        std::memcpy(&memory[(i / width) * stride + 4 * (i % width)], pixels[i].data(), 4);
    const QZ_Picture picture{width, height, stride, memory.data()};
    // The plug-in gets the picture and the raw settings block with its length, and its return
    // value goes back through result when one is given.
    const int32_t answer =
        sample(plugin).render(0, &picture, settings.constData(), int32_t(settings.size()));
    if (result)
        *result = answer;
    for (std::size_t i = 0; i < pixels.size(); ++i)
        std::memcpy(pixels[i].data(), &memory[(i / width) * stride + 4 * (i % width)], 4);
    // Every byte between the end of a row and the stride must still hold the fill value.
    for (int y = 0; y < height; ++y)
        for (int gap = 4 * width; gap < stride; ++gap)
            EXPECT_EQ(memory[std::size_t(y * stride + gap)], 0xEE) << "wrote past a row";
    return pixels;
}

} // namespace

TEST(SamplePlugins, AreListedByName)
{
    ASSERT_EQ(samples().count(), 3);
    EXPECT_EQ(samples().displayName(0), "Pixelate");
    EXPECT_EQ(samples().displayName(1), "Posterize");
    EXPECT_EQ(samples().displayName(2), "Sepia");
}

// Expected pixels are in blue, green, red, alpha order. Posterize with 2 levels sends 100, 200 and
// 30 to 0, 255 and 0, and with 4 levels to 85, 170 and 0, keeping alpha. Sepia at strength 0
// leaves red as it was.
TEST(SamplePlugins, DrawTheirEffects)
{
    const Pixel red{0, 0, 255, 255};
    const Pixel clear{0, 0, 0, 0};
    struct Case {
        const char* plugin;
        QByteArray settings;
        int width;
        std::vector<Pixel> in;
        std::vector<Pixel> out;
    };
    const Case cases[] = {
        {"Posterize.so", block("PST1", 2), 1, {{100, 200, 30, 128}}, {{0, 255, 0, 128}}},
        {"Posterize.so", block("PST1", 4), 1, {{100, 200, 30, 7}}, {{85, 170, 0, 7}}},
        {"Sepia.so", block("SEP1", 100), 1, {red}, {{69, 89, 100, 255}}},
        {"Sepia.so", block("SEP1", 50), 1, {red}, {{35, 44, 178, 255}}},
        {"Sepia.so", block("SEP1", 0), 1, {red}, {red}},
        // Colours weighted by alpha: the transparent black does not darken the red.
        {"Pixelate.so",
         block("PIX1", 2),
         3,
         {red, clear, {9, 9, 9, 255}, clear, red, {1, 1, 1, 255}},
         {{0, 0, 255, 128},
          {0, 0, 255, 128},
          {5, 5, 5, 255},
          {0, 0, 255, 128},
          {0, 0, 255, 128},
          {5, 5, 5, 255}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.plugin) + " " + std::to_string(c.settings.at(4)));
        int32_t result = -1;
        EXPECT_EQ(rendered(c.plugin, c.settings, c.in, c.width, &result), c.out);
        EXPECT_EQ(result, 0);
    }
}

// Posterize refuses a level of 1 or 33, another plug-in's tag, a block cut to 7 bytes and no block
// at all. It returns non-zero and leaves the pixel as it was.
TEST(SamplePlugins, RefuseSettingsThatAreNotTheirs)
{
    const std::vector<Pixel> in{{100, 200, 30, 255}};
    const QByteArray cases[] = {block("PST1", 1), block("PST1", 33), block("SEP1", 4),
                                block("PST1", 4).left(7), QByteArray()};
    for (const QByteArray& settings : cases) {
        int32_t result = 0;
        EXPECT_EQ(rendered("Posterize.so", settings, in, 1, &result), in);
        EXPECT_NE(result, 0);
    }
}

namespace {

// Runs the plug-in's dialog, doing `act` to it once it shows.
int32_t runDialog(const char* plugin, QByteArray* settings,
                  const std::function<void(QWidget&)>& act)
{
    QImage image(40, 30, QImage::Format_ARGB32);
    image.fill(QColor(200, 60, 20));
    const QZ_Picture picture{image.width(), image.height(), int32_t(image.bytesPerLine()),
                             image.bits()};
    bool acted = false;
    // The dialog entry runs its own modal loop, so the action is queued with a zero timer and
    // fires once that loop handles events, by which time activeModalWidget is the plug-in's
    // dialog.
    QTimer::singleShot(0, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_TRUE(dialog);
        if (!qEnvironmentVariableIsEmpty("EMBLEMIST_GRAB_DIALOGS"))
            dialog->grab().save(qEnvironmentVariable("EMBLEMIST_GRAB_DIALOGS") + u'/' +
                                QLatin1String(plugin) + QStringLiteral(".png"));
        act(*dialog);
        acted = true;
    });
    // A null block with length 0 asks the plug-in for a new block, which is copied into settings
    // only when it answers QZ_APPLY. An existing block must be changed where it lies.
    void* block = settings->isEmpty() ? nullptr : settings->data();
    int32_t length = int32_t(settings->size());
    const int32_t answer = sample(plugin).dialog(0, &picture, &block, &length);
    EXPECT_TRUE(acted);
    if (!settings->isEmpty())
        EXPECT_EQ(block, settings->data()) << "an existing block is changed in place";
    else if (answer == QZ_APPLY)
        *settings = QByteArray(static_cast<const char*>(block), length);
    return answer;
}

void click(QWidget& dialog, QDialogButtonBox::StandardButton which)
{
    dialog.findChild<QDialogButtonBox*>()->button(which)->click();
}

} // namespace

// A first OK with no block gives the initial strength of 80. Moving the slider and pressing OK
// rewrites the block, Cancel keeps the previous value, and the Remove effect button answers
// QZ_REMOVE.
TEST(SamplePlugins, DialogsApplyChangeRemoveAndCancel)
{
    QByteArray settings;
    EXPECT_EQ(runDialog("Sepia.so", &settings,
                        [](QWidget& dialog) { click(dialog, QDialogButtonBox::Ok); }),
              QZ_APPLY);
    EXPECT_EQ(settings, block("SEP1", 80)) << "a new effect starts at its initial strength";

    EXPECT_EQ(runDialog("Sepia.so", &settings,
                        [](QWidget& dialog) {
                            dialog.findChild<QSlider*>()->setValue(35);
                            click(dialog, QDialogButtonBox::Ok);
                        }),
              QZ_APPLY);
    EXPECT_EQ(settings, block("SEP1", 35));

    EXPECT_EQ(runDialog("Sepia.so", &settings,
                        [](QWidget& dialog) {
                            dialog.findChild<QSlider*>()->setValue(90);
                            click(dialog, QDialogButtonBox::Cancel);
                        }),
              QZ_CANCEL);
    EXPECT_EQ(settings, block("SEP1", 35));

    EXPECT_EQ(runDialog("Sepia.so", &settings,
                        [](QWidget& dialog) {
                            for (QPushButton* button : dialog.findChildren<QPushButton*>())
                                if (button->text() == QLatin1String("Remove effect"))
                                    button->click();
                        }),
              QZ_REMOVE);
}

// The designer unloads its table at exit while the application object still runs: libraries
// whose dialogs made widgets must go without leaving Qt anything of theirs to call.
TEST(SamplePlugins, UnloadAfterTheirDialogsRan)
{
    // Each dialog is opened with no block and closed with OK, so every library has created widgets
    // before the host is destroyed.
    auto host = std::make_unique<PluginHost>();
    host->load(QStringLiteral(SAMPLE_PLUGIN_FOLDER));
    ASSERT_EQ(host->count(), 3);
    QImage image(40, 30, QImage::Format_ARGB32);
    image.fill(Qt::red);
    const QZ_Picture picture{40, 30, int32_t(image.bytesPerLine()), image.bits()};
    for (int i = 0; i < host->count(); ++i) {
        QTimer::singleShot(0,
                           [] { click(*QApplication::activeModalWidget(), QDialogButtonBox::Ok); });
        void* block = nullptr;
        int32_t length = 0;
        EXPECT_EQ(host->at(i).dialog(0, &picture, &block, &length), QZ_APPLY);
    }
    // Destroying the host unloads the libraries; showing a window and processing events afterwards
    // makes Qt handle events with those libraries gone.
    host.reset();
    QWidget window;
    window.show();
    QCoreApplication::processEvents();
}
