#pragma once

#include <QElapsedTimer>
#include <QWidget>

namespace shell {

// The start-up picture: a frameless window centred on the screen, our own drawing of the
// product's name, shown while the main window builds itself.
class Splash final : public QWidget {
public:
    Splash();
    // Keeps the picture up until it has shown for `milliseconds` in all, then closes it.
    void finishAfter(int milliseconds);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QElapsedTimer m_shown;
};

} // namespace shell
