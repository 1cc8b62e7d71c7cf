#pragma once

#include "editor/CanvasMessages.h"
#include "editor/CanvasScrollFrame.h"
#include "editor/CanvasView.h"

#include "document/ImageObject.h"
#include "document/VectorObject.h"
#include "support/TestEngine.h"
#include "support/TestFolders.h"
#include "uikit/UIControl.h"

#include <QPainter>

#include <gtest/gtest.h>

// A canvas view in its scroll frame inside a host window, 800 x 600 of client, on a 400 x 400
// canvas, with a clock and a message box the test controls; pictures drawn in code.

namespace canvastest {

using namespace editor;
using namespace ui;

// 100 x 100 pictures drawn in code: solid, with a transparent hole, or a disc.
enum class Look { Solid, Hole, Disc };

inline QImage drawn(Look look, int size = 100)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(200, 40, 40));
    if (look == Look::Disc) {
        painter.drawEllipse(QRectF(0, 0, size, size));
        return image;
    }
    painter.drawRect(0, 0, size, size);
    if (look == Look::Hole) {
        painter.setCompositionMode(QPainter::CompositionMode_Clear);
        painter.drawRect(size * 3 / 10, size * 3 / 10, size * 4 / 10, size * 4 / 10);
    }
    return image;
}

inline std::unique_ptr<ImageObject> pictureObject(Look look, QPointF centre, int size = 100,
                                                  float scale = 1.0f)
{
    static int count = 0;
    const QString path = testRoot() + QStringLiteral("/canvas/picture%1.png").arg(++count);
    writeTestFile(path, {});
    EXPECT_TRUE(drawn(look, size).save(path, "PNG"));
    auto object = std::make_unique<ImageObject>();
    EXPECT_TRUE(object->loadPicture(path));
    object->setCentre(float(centre.x()), float(centre.y()));
    object->setScale(scale, scale);
    return object;
}

class Host : public ui::UIWindow {};

class CanvasFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(host.create(nullptr, QStringLiteral("host"), WS_OVERLAPPEDWINDOW));
        host.moveWindow(0, 0, 818, 618);
        ASSERT_TRUE(frame.create(&host, QString()));
        ASSERT_TRUE(view.create(&frame, QString()));
        frame.setContent(&view);
        view.setScrollFrame(&frame);
        frame.moveWindow(0, 0, 818, 618);
        host.showWindow();
        CanvasView::Hooks hooks;
        hooks.clock = [this] { return clock; };
        hooks.message = [this](const QString& text) { messages << text; };
        view.setHooks(std::move(hooks));
        CanvasSettings& canvas = view.document().canvas.settings;
        canvas.width = 400;
        canvas.height = 400;
    }
    void TearDown() override { host.destroyWindow(); }

    LogoObject& add(std::unique_ptr<LogoObject> object)
    {
        LogoObject& added = *object;
        view.document().objects.append(std::move(object));
        view.markDirty();
        return added;
    }
    // What a paint does before drawing: objects up to date, handle sets rebuilt.
    QImage refresh(double ratio = 1.0)
    {
        const QSize client = view.view().client();
        QImage image(client * ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        QPainter painter(&image);
        view.paintView(painter);
        return image;
    }
    void hover(QPoint p) { view.send(WM_MOUSEMOVE, 0, makeLParam(p.x(), p.y())); }
    // Hover, press, a pause, a drag and the release, as a user's hand does it.
    void drag(QPoint from, QPoint to, std::uint32_t keys = 0, qint64 pause = 200)
    {
        refresh();
        hover(from);
        view.send(WM_LBUTTONDOWN, MK_LBUTTON | keys, makeLParam(from.x(), from.y()));
        clock += pause;
        if (to != from)
            view.send(WM_MOUSEMOVE, MK_LBUTTON | keys, makeLParam(to.x(), to.y()));
        view.send(WM_LBUTTONUP, keys, makeLParam(to.x(), to.y()));
        refresh();
    }
    void click(QPoint at, std::uint32_t keys = 0) { drag(at, at, keys, 10); }

    Host host;
    CanvasScrollFrame frame;
    CanvasView view{testPipeline()};
    qint64 clock = 1000;
    QStringList messages;
};

} // namespace canvastest
