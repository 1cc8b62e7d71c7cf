#pragma once

#include "UIBrowserView.h"
#include "UIControl.h"

namespace ui {

// The browser's status strip: the address being loaded and a progress box.
class IEPogress : public UIControl {
public:
    IEPogress();

    void setStatus(const QString& text, qint64 progress, qint64 maximum, bool busy);
    [[nodiscard]] const QString& text() const { return m_text; }
    [[nodiscard]] qint64 progress() const { return m_progress; }
    [[nodiscard]] qint64 maximum() const { return m_maximum; }
    [[nodiscard]] bool busy() const { return m_busy; }
    // The progress box shows while a navigation starts or while a maximum is known.
    [[nodiscard]] bool showsProgressBox() const { return m_busy || m_maximum != 0; }
    // The bar's width in a box of the given width: at least 2 pixels; a maximum below the
    // progress is replaced by the progress, and by 1 when that is 0.
    [[nodiscard]] static int barWidth(qint64 progress, qint64 maximum, int boxWidth);

protected:
    void paint(UIPaintDC& dc) override;

private:
    QString m_text; // at most 5000 characters
    qint64 m_progress = 0;
    qint64 m_maximum = 0;
    bool m_busy = false;
};

// Notification codes of the browser window (low word of lParam; the value in the high word).
inline constexpr int kBrowserForwardState = 843;
inline constexpr int kBrowserBackState = 844;
inline constexpr int kBrowserNavigation = 845;

// The browser window: the web view above a status strip. The parent is told, by posted
// WM_COMMAND with lParam = code + value x 65536, when a navigation starts (845, 1) and completes
// (845, 0) and when going forward (843) or back (844) becomes possible or impossible.
class UIIExplorer : public UIWindow, private BrowserEvents {
public:
    static constexpr std::uint32_t kFocusTimer = 1000;

    explicit UIIExplorer(int controlId);
    ~UIIExplorer() override;

    // Each answers 1, or 0 when the browser is not ready.
    int navigate(const QString& address);
    int back();
    int forward();
    int stop();
    int refresh();
    void focus();
    [[nodiscard]] bool ready() const { return m_view != nullptr; }

    [[nodiscard]] UIBrowserView* view() const { return m_view; }
    [[nodiscard]] IEPogress& statusStrip() { return *m_strip; }
    [[nodiscard]] bool backEnabled() const { return m_backEnabled; }
    [[nodiscard]] bool forwardEnabled() const { return m_forwardEnabled; }

    // What the view reports; public so that any view (or a test) can drive the window.
    void beforeNavigate(const QUrl& address) override;
    void progressChange(qint64 progress, qint64 maximum) override;
    void commandStateChange(int command, bool enabled) override;
    void documentComplete(const QUrl& address) override;

protected:
    bool prepareClass(UIWindowClass& windowClass) override;
    UIResult onCreate(const UIMessage& m) override;
    UIResult onSize(const UIMessage& m) override;
    UIResult onTimer(const UIMessage& m) override;
    void paint(UIPaintDC& dc) override;

private:
    void tellParent(int code, int value);

    UIBrowserView* m_view = nullptr; // a Qt child, made when the window is created
    std::unique_ptr<IEPogress> m_strip;
    bool m_backEnabled = false;
    bool m_forwardEnabled = false;
};

} // namespace ui
