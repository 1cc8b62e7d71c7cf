/*
 * Shows a fixed 480 by 280 frameless splash window and paints it entirely in code: a gradient
 * background, a ring and spark emblem, the title and the version line. The constructor shows and
 * paints it at once and starts a timer; finishAfter then blocks the calling thread until the
 * requested total display time has passed, and closes it.
 */
#include "Splash.h"

#include "ProgramInfo.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QThread>

namespace shell {

Splash::Splash() : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    resize(480, 280);
    // Centred on the primary screen's available area, leaving panels out; with no screen it stays
    // where it was created.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    show();
    // repaint paints right away, and processing the pending events, user input excluded, lets the
    // window appear before the startup work holds the event loop.
    repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // Started only once the splash is visible, so finishAfter counts time from when it appeared.
    m_shown.start();
}

void Splash::finishAfter(int milliseconds)
{
    // The design's splash holds the thread: nothing else may run until it goes.
    const qint64 left = milliseconds - m_shown.elapsed();
    if (left > 0)
        QThread::msleep(std::uint32_t(left));
    close();
}

void Splash::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient back(0, 0, width(), height());
    back.setColorAt(0, QColor(24, 44, 92));
    back.setColorAt(1, QColor(40, 120, 180));
    // Painted in fixed coordinates that match the 480 by 280 size the constructor sets.
    painter.fillRect(rect(), back);

    // The mark: a ring with a spark, the product's emblem.
    const QPointF centre(120, 140);
    QRadialGradient ring(centre, 70);
    ring.setColorAt(0, QColor(255, 210, 90));
    ring.setColorAt(1, QColor(240, 120, 40));
    QPainterPath mark;
    // Two concentric ellipses in one path fill as a ring, because the inner one cuts a hole in the
    // outer.
    mark.addEllipse(centre, 62, 62);
    mark.addEllipse(centre, 38, 38);
    painter.fillPath(mark, ring);
    QPainterPath spark;
    // Eight points alternate between 30 and about 11 pixels from the centre, which gives a
    // four-pointed star.
    spark.moveTo(centre + QPointF(0, -30));
    spark.lineTo(centre + QPointF(8, -8));
    spark.lineTo(centre + QPointF(30, 0));
    spark.lineTo(centre + QPointF(8, 8));
    spark.lineTo(centre + QPointF(0, 30));
    spark.lineTo(centre + QPointF(-8, 8));
    spark.lineTo(centre + QPointF(-30, 0));
    spark.lineTo(centre + QPointF(-8, -8));
    spark.closeSubpath();
    painter.fillPath(spark, QColor(255, 255, 255));

    painter.setPen(Qt::white);
    QFont title(QStringLiteral("DejaVu Sans"));
    title.setPixelSize(44);
    title.setBold(true);
    painter.setFont(title);
    painter.drawText(QRect(205, 92, 260, 60), Qt::AlignLeft | Qt::AlignVCenter,
                     QString::fromLatin1(kApplicationTitle));
    QFont small(QStringLiteral("DejaVu Sans"));
    small.setPixelSize(14);
    painter.setFont(small);
    painter.setPen(QColor(220, 232, 245));
    painter.drawText(QRect(208, 150, 260, 24), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Logo designer  ·  version %1").arg(programVersion()));
    // Placed in a band 34 pixels above the bottom edge and 16 pixels in from the right.
    painter.drawText(QRect(0, height() - 34, width() - 16, 24), Qt::AlignRight | Qt::AlignVCenter,
                     QStringLiteral("Starting..."));
}

} // namespace shell
