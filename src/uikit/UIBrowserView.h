#pragma once

#include <QNetworkReply>
#include <QPointer>
#include <QTextBrowser>
#include <QUrl>

#include <map>
#include <set>
#include <vector>

class QNetworkAccessManager;

namespace ui {

// What the browser view reports, in the order a navigation produces it.
class BrowserEvents {
public:
    virtual ~BrowserEvents() = default;
    virtual void beforeNavigate(const QUrl& address) = 0;
    virtual void progressChange(qint64 progress, qint64 maximum) = 0;
    // command 1 forward, 2 back.
    virtual void commandStateChange(int command, bool enabled) = 0;
    virtual void documentComplete(const QUrl& address) = 0;
};

// A web view over QTextBrowser with a history of its own: local pages are read from disk,
// http(s) pages and their pictures are fetched with QNetworkAccessManager. It shows what
// QTextBrowser can show (HTML 4 and a part of CSS, no scripts). Links open in the view.
class UIBrowserView : public QTextBrowser {
public:
    static constexpr int kForwardCommand = 1;
    static constexpr int kBackCommand = 2;
    // Nothing a page or picture fetched over the network may exceed.
    static constexpr qint64 kMaximumDownload = 16 * 1024 * 1024;
    static constexpr int kMaximumPictures = 200;

    UIBrowserView(BrowserEvents& events, QWidget* parent);
    ~UIBrowserView() override;

    // Opens the address: a file path, a file: URL, or an http(s) URL.
    void navigate(const QString& address);
    void goBack();
    void goForward();
    void stop();
    void refresh();

    [[nodiscard]] QUrl currentAddress() const { return m_current; }
    [[nodiscard]] bool canGoBack() const { return m_index > 0; }
    [[nodiscard]] bool canGoForward() const { return m_index + 1 < int(m_history.size()); }
    [[nodiscard]] bool loading() const { return m_reply != nullptr; }

    // The view's own keys and QTextBrowser's slots go through the one history.
    void backward() override { goBack(); }
    void forward() override { goForward(); }
    void reload() override { refresh(); }

protected:
    QVariant loadResource(int type, const QUrl& name) override;

private:
    // historyIndex -1 adds the page after the current one; otherwise the page is that entry.
    void open(const QUrl& address, int historyIndex);
    void fetched(QNetworkReply* reply);
    void display(const QByteArray& bytes, const QUrl& address, const QString& contentType);
    void showError(const QUrl& address, const QString& reason);
    void arrived(const QUrl& address);
    void reportHistory();
    void fetchPicture(const QUrl& address);

    BrowserEvents& m_events;
    QNetworkAccessManager* m_network; // a Qt child
    QPointer<QNetworkReply> m_reply;
    int m_pendingIndex = -1;
    std::vector<QUrl> m_history;
    int m_index = -1;
    QUrl m_current;
    std::map<QUrl, QByteArray> m_pictures;
    std::set<QUrl> m_picturesAsked;
};

} // namespace ui
