/*
 * Tests the colour drop-down button against palettes written to a scratch folder once per suite,
 * covering palette lookup, CMYK display, the pop-up's cells, the palette chooser, the
 * standard-colour hook and the eyedropper. Each fixture test builds a host window and a button
 * with id 31. It then opens the pop-up with openWhile, whose queued callback runs inside the
 * pop-up's own loop while the press and release are still being handled. Assertions check the
 * WM_COMMAND notes the host recorded, the button's colour and the stored PaletteID setting, which
 * SetUp resets to 0 before each test.
 */
#include "ControlHelpers.h"

#include "support/TestFolders.h"

#include <platform/Settings.h>
#include <uikit/UIColorButton.h>
#include <uikit/UIColorSampler.h>
#include <uikit/UIColourChooser.h>
#include <uikit/UIPalettes.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPainter>
#include <QTimer>

using namespace ui;
using namespace uitest;

namespace {

// Appends CRLF after every item, the last included, giving the text of a palette file: model,
// name, count, then one r,g,b line per colour.
QByteArray lines(std::initializer_list<const char*> items)
{
    QByteArray text;
    for (const char* item : items)
        text += QByteArray(item) + "\r\n";
    return text;
}

// Returns the PaletteID setting, or -1 when reading it fails, so a missing setting can be told
// apart from a stored value.
int storedPaletteId()
{
    int value = -1;
    return platform::readSettingInt(platform::kSettingsSection, QStringLiteral("PaletteID"), value)
               ? value
               : -1;
}

// Sends only a key press, synchronously and without modifiers; no release follows.
void sendKey(QWidget* target, int key)
{
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// Calls `act` once the eyedropper runs and samples, however long its start takes; gives up (with
// a failure and a key that ends it) after five seconds.
void whenSampling(std::function<void(UIColorSampler&)> act)
{
    // The timer and the clock live on the heap because whenSampling returns at once, while polling
    // goes on every 10 ms inside whichever event loop is running; the callback frees both once it
    // is done.
    auto* poll = new QTimer;
    auto* waited = new QElapsedTimer;
    waited->start();
    QObject::connect(poll, &QTimer::timeout, [poll, waited, act] {
        auto* sampler = dynamic_cast<UIColorSampler*>(QApplication::activeModalWidget());
        const bool ready = sampler && sampler->sampling();
        if (!ready && waited->elapsed() < 5000)
            return;
        // The poll is stopped and freed from within its own timeout, hence deleteLater rather than
        // delete; after this the lambda must not touch poll or waited again.
        poll->stop();
        poll->deleteLater();
        delete waited;
        if (!ready) {
            ADD_FAILURE() << "the eyedropper did not start";
            // On timeout, a sampler that is up but not sampling is still sent Escape so that its
            // loop ends and the test can finish.
            if (sampler)
                sendKey(sampler, Qt::Key_Escape);
            return;
        }
        act(*sampler);
    });
    poll->start(10);
}

// Palettes 0 "basic" (RGB) and 1 "Web" (CMYK), read from a folder of the test's own.
class ColourButtonTest : public ::testing::Test {
protected:
    // Runs once per suite. The folder is emptied first so that files from earlier runs cannot add
    // palettes. broken.upl, whose model line is lowercase, must be left out by the loader, which
    // gives the two palettes the tests count on.
    static void SetUpTestSuite()
    {
        const QString folder = testRoot() + QStringLiteral("/colour-palettes/");
        QDir(folder).removeRecursively();
        writeTestFile(folder + QStringLiteral("web.upl"),
                      lines({"CMYK", "Web", "3", "0,128,255", "0,0,0", "255,255,255"}));
        writeTestFile(folder + QStringLiteral("basic.upl"),
                      lines({"RGB", "basic", "2", "255,0,0", "0,255,0"}));
        writeTestFile(folder + QStringLiteral("broken.upl"), lines({"rgb", "Lower", "1", "1,2,3"}));
        loadPalettes(true, folder);
    }
    void SetUp() override
    {
        // Each test starts from palette 0, basic, whatever an earlier test stored.
        platform::writeSettingInt(platform::kSettingsSection, QStringLiteral("PaletteID"), 0);
        ASSERT_TRUE(host.create(nullptr, QStringLiteral("host"), WS_OVERLAPPEDWINDOW));
        host.moveWindow(0, 0, 400, 300);
        host.showWindow();
        ASSERT_TRUE(button.create(&host, QString()));
        button.moveWindow(10, 10, 150, 22);
        // Lets the posted creation and move events arrive; clear then drops whatever the host
        // recorded so far, so notes only hold what the test itself causes.
        processPosted();
        host.clear();
    }
    void TearDown() override
    {
        // Resets the standard-colour hook a test may have installed, so a hook that captures a
        // finished test's locals is not left in place.
        setColourChooser({});
        button.destroyWindow();
        host.destroyWindow();
    }
    // Runs the pop-up with `whileOpen` called once it is open.
    void openWhile(std::function<void()> whileOpen)
    {
        // The zero-delay timer fires only once the press and release below have started the
        // pop-up's loop, so whileOpen sees the pop-up open. whileOpen must close it, by a choice,
        // Escape or an outside press, before release returns.
        QTimer::singleShot(0, [&, whileOpen] {
            ASSERT_TRUE(button.popupOpen());
            whileOpen();
        });
        press(&button, {5, 5});
        release(&button, {5, 5});
        EXPECT_FALSE(button.popupOpen());
    }

    Host host;
    // 31 is the control id; every note the host records from this button carries it as Note::id.
    UIColorButton button{31};
};

} // namespace

TEST(Palettes, CmykNumbersForDisplay)
{
    // Worked example for 200,100,50: black is 1 - 200/255 ≈ 0.216, shown as 22. Magenta is (1 -
    // 100/255 - 0.216)/(1 - 0.216) = 0.5 and yellow is 0.75, shown as 50 and 75.
    const struct {
        int r, g, b;
        Cmyk expected;
    } cases[] = {
        {255, 0, 0, {0, 100, 100, 0}},   {128, 128, 128, {0, 0, 0, 50}},
        {200, 100, 50, {0, 50, 75, 22}}, {0, 128, 255, {100, 50, 0, 0}},
        {0, 0, 0, {0, 0, 0, 100}},       {255, 255, 255, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.r << "," << c.g << "," << c.b);
        const Cmyk got = rgbToCmyk(c.r, c.g, c.b);
        EXPECT_EQ(got, c.expected)
            << got.cyan << "," << got.magenta << "," << got.yellow << "," << got.black;
    }
}

TEST_F(ColourButtonTest, PalettesAreSortedWithoutRegardToCaseAndLookedUpSafely)
{
    // broken.upl is not counted. basic sorts before Web even though 'W' comes before 'b' in plain
    // character order.
    ASSERT_EQ(paletteCount(), 2);
    EXPECT_EQ(palette(0)->name, QStringLiteral("basic"));
    EXPECT_EQ(palette(1)->name, QStringLiteral("Web"));
    // Indices outside 0..count-1 give null. The helpers below likewise answer 0, -1 or the RGB
    // model for a null palette or a cell past the end.
    EXPECT_EQ(palette(2), nullptr);
    EXPECT_EQ(palette(-1), nullptr);
    EXPECT_EQ(paletteColour(palette(1), 0), rgb(0, 128, 255));
    EXPECT_EQ(paletteColour(palette(1), 3), 0u);
    EXPECT_EQ(paletteColour(nullptr, 0), 0u);
    EXPECT_EQ(paletteIndexOf(palette(1), rgb(0, 0, 0)), 1);
    EXPECT_EQ(paletteIndexOf(palette(1), rgb(1, 2, 3)), -1);
    EXPECT_EQ(paletteIndexOf(nullptr, 0), -1);
    EXPECT_EQ(paletteModel(nullptr), PaletteModel::Rgb);

    // The button's text follows the model of the current palette; none shows the RGB form.
    EXPECT_EQ(colourNumbersText(rgb(0, 128, 255), palette(1)), QStringLiteral("CMYK:100,50,0,0"));
    EXPECT_EQ(colourNumbersText(rgb(0, 0, 0), palette(1)), QStringLiteral("CMYK:0,0,0,100"));
    EXPECT_EQ(colourNumbersText(rgb(0, 128, 255), palette(0)), QStringLiteral("RGB:0,128,255"));
    EXPECT_EQ(colourNumbersText(rgb(1, 2, 3), nullptr), QStringLiteral("RGB:1,2,3"));
}

TEST_F(ColourButtonTest, ACellChosenSendsOpeningClosedThenTheColour)
{
    // Written before opening, so the pop-up starts on Web rather than on SetUp's basic.
    platform::writeSettingInt(platform::kSettingsSection, QStringLiteral("PaletteID"), 1);
    button.setColour(rgb(0, 0, 0));
    EXPECT_TRUE(host.notes().empty()); // setting the colour sends nothing
    openWhile([&] {
        // PaletteID 1 is "Web"; the button's black is its second cell.
        EXPECT_EQ(button.popup().palette(), palette(1));
        EXPECT_EQ(button.popup().chooser().selected(), 1);
        EXPECT_EQ(button.popup().grid().selected(), 1);
        // Code 1 has already been sent on opening. The press on cell 0 then closes the pop-up,
        // adding code 2 and, last, code 0 with the chosen colour as its value.
        EXPECT_EQ(host.notes(), (std::vector<Note>{{31, 1, 0}}));
        UIPaletteGrid& grid = button.popup().grid();
        press(&grid, grid.itemRect(0).center());
    });
    EXPECT_EQ(host.notes(),
              (std::vector<Note>{{31, 1, 0}, {31, 2, 0}, {31, 0, int(rgb(0, 128, 255))}}));
    EXPECT_EQ(button.colour(), rgb(0, 128, 255));
    EXPECT_FALSE(button.popup().isVisible());
}

TEST_F(ColourButtonTest, EscapeAfterChoosingAPaletteStoresItButSendsNoColour)
{
    button.setColour(rgb(1, 2, 3)); // in no palette: no cell selected
    openWhile([&] {
        EXPECT_EQ(button.popup().grid().selected(), -1);
        UIWindowListBoxStringClient& chooser = button.popup().chooser();
        // Pressing row 1 of the palette chooser switches the grid to Web's three cells; 1,2,3 is
        // not in that palette either, so still nothing is selected.
        press(&chooser, chooser.itemRect(1).center());
        EXPECT_EQ(button.popup().palette(), palette(1));
        EXPECT_EQ(button.popup().grid().count(), 3);
        EXPECT_EQ(button.popup().grid().selected(), -1);
        sendKey(&button.popup(), Qt::Key_Escape);
    });
    // Escape discards the colour, but the palette switch was already stored; only the open and
    // close notes are sent.
    EXPECT_EQ(storedPaletteId(), 1);
    EXPECT_EQ(host.notes(), (std::vector<Note>{{31, 1, 0}, {31, 2, 0}}));
    EXPECT_EQ(button.colour(), rgb(1, 2, 3));
}

TEST_F(ColourButtonTest, OnlyOneDropDownAtATime)
{
    // A second button, id 32, on the same host. While 31's pop-up is open its dropDown is refused,
    // and since it never opens, none of its notes appear.
    UIColorButton other(32);
    ASSERT_TRUE(other.create(&host, QString()));
    bool refused = false;
    openWhile([&] {
        refused = !other.dropDown();
        press(&host, {390, 5}); // a press outside closes without a colour
    });
    EXPECT_TRUE(refused);
    EXPECT_EQ(host.notes(), (std::vector<Note>{{31, 1, 0}, {31, 2, 0}}));
    other.destroyWindow();
}

TEST_F(ColourButtonTest, StandardColoursChooseOrLeaveThePopupOpen)
{
    // The hook answers from this queue in order: the first call cancels and the second returns
    // red. offered records the initial colour each call receives, which is 9,9,9 both times
    // because the cancel changed nothing.
    std::vector<std::optional<ColourRef>> answers{std::nullopt, rgb(255, 0, 0)};
    std::vector<ColourRef> offered;
    setColourChooser([&](QWidget*, ColourRef initial) -> std::optional<ColourRef> {
        offered.push_back(initial);
        auto answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    });
    button.setColour(rgb(9, 9, 9));
    openWhile([&] {
        UIWindowButton& standard = button.popup().standardButton();
        press(&standard, {5, 5});
        release(&standard, {5, 5}); // cancelled: still open
        EXPECT_TRUE(button.popupOpen());
        press(&standard, {5, 5});
        release(&standard, {5, 5});
        EXPECT_EQ(button.popup().grid().selected(), 0); // red is basic's first cell
    });
    EXPECT_EQ(offered, (std::vector<ColourRef>{rgb(9, 9, 9), rgb(9, 9, 9)}));
    EXPECT_EQ(host.notes(),
              (std::vector<Note>{{31, 1, 0}, {31, 2, 0}, {31, 0, int(rgb(255, 0, 0))}}));
}

TEST_F(ColourButtonTest, AKeyDuringTheEyedropperBringsThePopupBackUnchanged)
{
    button.setColour(rgb(0, 255, 0));
    bool sampled = false;
    openWhile([&] {
        // Queued before the eyedropper press, so it is already polling when the sampler's loop
        // starts. The sampler must appear with its top at the button's bottom edge, 22 pixels
        // down, while the pop-up is hidden.
        whenSampling([&](UIColorSampler& sampler) {
            sampled = true;
            EXPECT_FALSE(button.popup().isVisible());
            EXPECT_EQ(sampler.geometry().top(), button.mapToGlobal(QPoint(0, 22)).y());
            sendKey(&sampler, Qt::Key_A);
        });
        UIWindowButton& eyedropper = button.popup().eyedropperButton();
        press(&eyedropper, {5, 5});
        release(&eyedropper, {5, 5}); // runs the sampler until the key
        EXPECT_TRUE(button.popup().isVisible());
        EXPECT_TRUE(button.popupOpen());
        // An ordinary key ends sampling with no colour. sample() reports kNoColour and the pop-up
        // comes back unchanged, and Escape then closes it without a colour note.
        EXPECT_EQ(UIColorSampler::sample(), kNoColour);
        sendKey(&button.popup(), Qt::Key_Escape);
    });
    EXPECT_TRUE(sampled);
    EXPECT_EQ(button.colour(), rgb(0, 255, 0));
    EXPECT_EQ(host.notes(), (std::vector<Note>{{31, 1, 0}, {31, 2, 0}}));
}

TEST_F(ColourButtonTest, TheEyedropperTakesThePixelUnderAPress)
{
    // A window of one colour somewhere on the screen, away from the others.
    UIWindow swatch;
    ASSERT_TRUE(swatch.create(nullptr, QString(), WS_POPUP));
    swatch.setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    swatch.setGeometry(600, 450, 40, 40);
    swatch.setAutoFillBackground(true);
    QPalette colours;
    colours.setColor(QPalette::Window, QColor(12, 34, 56));
    swatch.setPalette(colours);
    swatch.setAttribute(Qt::WA_NoSystemBackground, false);
    swatch.show();
    processPosted();
    // Reads the pixel at the swatch's centre, 20 pixels into the 40 by 40 window at 600,450, and
    // skips the test when the screen cannot be read. The value read, rather than 12,34,56, is what
    // the button must end with.
    if (!sampleScreenPixel({620, 470}))
        GTEST_SKIP() << "this platform does not show the screen's pixels";
    const ColourRef expected = *sampleScreenPixel({620, 470});

    openWhile([&] {
        whenSampling([&](UIColorSampler& sampler) {
            // Converts the screen point to the sampler's coordinates, moves there and then
            // presses; the press takes the pixel under it.
            const QPoint at = sampler.mapFromGlobal(QPoint(620, 470));
            move(&sampler, at);
            press(&sampler, at);
        });
        UIWindowButton& eyedropper = button.popup().eyedropperButton();
        press(&eyedropper, {5, 5});
        release(&eyedropper, {5, 5});
    });
    EXPECT_EQ(button.colour(), expected);
    EXPECT_EQ(host.notes(), (std::vector<Note>{{31, 1, 0}, {31, 2, 0}, {31, 0, int(expected)}}));
    EXPECT_EQ(UIColorSampler::sample(), kNoColour);
    swatch.destroyWindow();
}

TEST_F(ColourButtonTest, ADisabledButtonShowsAnEmptyFramedSwatch)
{
    button.setColour(rgb(255, 0, 0));
    // grab renders the button both before and after disabling, so the two images can be compared
    // pixel for pixel.
    const QImage enabled = button.grab().toImage();
    button.disableWindow();
    const QImage disabled = button.grab().toImage();
    const QPoint inside(13, 11); // within the swatch, inside its 2-pixel margin
    EXPECT_EQ(enabled.pixelColor(inside), QColor(255, 0, 0));
    EXPECT_NE(disabled.pixelColor(inside), QColor(255, 0, 0));
    EXPECT_EQ(disabled.pixelColor(6, 4), QColor(0, 0, 0)); // the frame stays
}
