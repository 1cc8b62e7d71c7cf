/*
 * Loads pages into a QTextBrowser and keeps its own back/forward list. Every navigation goes
 * through open(): local and qrc files are read at once, while web addresses start one tracked
 * reply whose finished signal runs fetched(). Both paths end in arrived(), which commits the
 * history entry and reports to BrowserEvents. Web pictures asked for by the document are fetched
 * separately, cached by address, and the page is laid out again when each arrives.
 */
#include "UIBrowserView.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QScrollBar>
#include <QStringDecoder>
#include <QTextDocument>

namespace ui {

namespace {

bool isLocal(const QUrl& address)
{
    return address.isLocalFile() || address.scheme() == QLatin1String("qrc");
}

bool isWeb(const QUrl& address)
{
    return address.scheme() == QLatin1String("http") || address.scheme() == QLatin1String("https");
}

QString escaped(const QString& text)
{
    return text.toHtmlEscaped();
}

} // namespace

UIBrowserView::UIBrowserView(BrowserEvents& events, QWidget* parent)
    : QTextBrowser(parent), m_events(events), m_network(new QNetworkAccessManager(this))
{
    setOpenLinks(false);
    setFrameShape(QFrame::NoFrame);
    // Links are handled here because setOpenLinks(false) keeps QTextBrowser from following them;
    // relative links resolve against the page shown.
    connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) {
        const QUrl target = m_current.resolved(link);
        // A page from the network opens no file of this computer.
        if (isWeb(m_current) && isLocal(target))
            return;
        // A link to a fragment of the same page only scrolls and adds no history entry. For
        // example, "page.html#top" from "page.html" scrolls to "top".
        if (target.adjusted(QUrl::RemoveFragment) == m_current.adjusted(QUrl::RemoveFragment) &&
            target.hasFragment()) {
            scrollToAnchor(target.fragment());
            return;
        }
        navigate(target.toString());
    });
}

UIBrowserView::~UIBrowserView()
{
    if (m_reply)
        m_reply->abort();
}

void UIBrowserView::navigate(const QString& address)
{
    // Bare paths are taken relative to the working directory and become file: URLs; text that
    // makes no valid URL is ignored.
    const QUrl url = QUrl::fromUserInput(address, QDir::currentPath(), QUrl::AssumeLocalFile);
    if (!url.isValid())
        return;
    open(url, -1);
}

void UIBrowserView::goBack()
{
    if (canGoBack())
        open(m_history[size_t(m_index - 1)], m_index - 1);
}

void UIBrowserView::goForward()
{
    if (canGoForward())
        open(m_history[size_t(m_index + 1)], m_index + 1);
}

void UIBrowserView::refresh()
{
    if (m_index >= 0)
        open(m_history[size_t(m_index)], m_index);
}

void UIBrowserView::stop()
{
    if (!m_reply)
        return;
    // The reply's finished signal comes during abort and ends the load like a completion of
    // the page still shown.
    m_reply->abort();
}

void UIBrowserView::open(const QUrl& address, int historyIndex)
{
    if (!isLocal(address) && !isWeb(address)) {
        // mailto: and the like belong to the programs the desktop names for them.
        QDesktopServices::openUrl(address);
        return;
    }
    // m_reply is cleared and the old reply disconnected before the abort, so its finished signal
    // cannot reach fetched() and end the new load.
    if (m_reply) {
        QNetworkReply* previous = m_reply;
        m_reply = nullptr;
        previous->disconnect(this);
        previous->abort();
        previous->deleteLater();
    }
    // Kept until arrived() or a stop resets it; -1 means a new entry after the current one.
    m_pendingIndex = historyIndex;
    m_events.beforeNavigate(address);
    if (isLocal(address)) {
        QFile file(address.isLocalFile() ? address.toLocalFile()
                                         : QLatin1Char(':') + address.path());
        if (!file.open(QIODevice::ReadOnly)) {
            showError(address, file.errorString());
        } else if (file.size() > kMaximumDownload) {
            showError(address, tr("The page is too large to show."));
        } else {
            const QByteArray bytes = file.readAll();
            m_events.progressChange(bytes.size(), bytes.size());
            display(bytes, address, QString());
        }
        // Arrival runs after an error too, so the error page takes the history slot and the load
        // completes.
        arrived(address);
        return;
    }
    QNetworkRequest request(address);
    // Redirects are followed except from https to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* reply = m_network->get(request);
    m_reply = reply;
    m_events.progressChange(0, 0);
    // A size over the limit, whether received or announced, aborts the reply, and the property
    // lets fetched() tell this abort from a user stop. An unknown total (-1) is reported as 0.
    connect(reply, &QNetworkReply::downloadProgress, this,
            [this, reply](qint64 received, qint64 total) {
                if (received > kMaximumDownload || total > kMaximumDownload) {
                    reply->setProperty("tooLarge", true);
                    reply->abort();
                    return;
                }
                m_events.progressChange(received, std::max<qint64>(total, 0));
            });
    connect(reply, &QNetworkReply::finished, this, [this, reply] { fetched(reply); });
}

void UIBrowserView::fetched(QNetworkReply* reply)
{
    // deleteLater keeps the reply usable for the rest of this call; a reply that is no longer the
    // current load is ignored.
    reply->deleteLater();
    if (reply != m_reply)
        return;
    m_reply = nullptr;
    const QUrl address = reply->url();
    const bool tooLarge = reply->property("tooLarge").toBool();
    if (reply->error() == QNetworkReply::OperationCanceledError && !tooLarge) {
        // Stopped: the page shown before stays, and the load ends.
        m_pendingIndex = -1;
        m_events.progressChange(0, 0);
        m_events.documentComplete(m_current.isValid() ? m_current : address);
        return;
    }
    if (tooLarge)
        showError(address, tr("The page is too large to show."));
    else if (reply->error() != QNetworkReply::NoError)
        showError(address, reply->errorString());
    else
        display(reply->readAll(), address,
                reply->header(QNetworkRequest::ContentTypeHeader).toString());
    arrived(address);
}

void UIBrowserView::display(const QByteArray& bytes, const QUrl& address,
                            const QString& contentType)
{
    // Relative pictures and links of the page resolve against its address.
    m_current = address;
    // Requested pictures are counted per page, so each new page gets its own share of
    // kMaximumPictures and may request pictures again.
    m_picturesAsked.clear();
    const QString suffix = QFileInfo(address.path()).suffix().toLower();
    const bool picture =
        contentType.startsWith(QLatin1String("image/")) ||
        QStringList{QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
                    QStringLiteral("gif"), QStringLiteral("bmp")}
            .contains(suffix);
    // The bytes are stored under the page's own address, so the img tag is answered from
    // m_pictures for a web picture, while QTextBrowser reads a local one from that address itself.
    if (picture) {
        m_pictures[address] = bytes;
        setHtml(QStringLiteral("<img src=\"%1\">").arg(escaped(address.toString())));
        return;
    }
    // The charset comes from a BOM or meta tag, with UTF-8 otherwise. The text counts as HTML by
    // its content type, an .htm/.html suffix, or Qt's rich-text guess.
    QStringDecoder decoder = QStringDecoder::decoderForHtml(bytes);
    const QString text = decoder.isValid() ? decoder.decode(bytes) : QString::fromUtf8(bytes);
    const bool html = contentType.contains(QLatin1String("html")) ||
                      suffix.startsWith(QLatin1String("htm")) || Qt::mightBeRichText(text);
    if (html)
        setHtml(text);
    else
        setPlainText(text);
}

void UIBrowserView::showError(const QUrl& address, const QString& reason)
{
    m_current = address;
    setHtml(QStringLiteral("<h3>%1</h3><p>%2</p>")
                .arg(escaped(address.toDisplayString()), escaped(reason)));
}

void UIBrowserView::arrived(const QUrl& address)
{
    // A new page drops every forward entry. With history [A, B, C] at B, arriving at D gives [A,
    // B, D] with D current.
    if (m_pendingIndex < 0) {
        m_history.resize(size_t(m_index + 1));
        m_history.push_back(address);
        m_index = int(m_history.size()) - 1;
    } else {
        m_index = m_pendingIndex;
        m_history[size_t(m_index)] = address; // a redirect lands somewhere else
    }
    m_pendingIndex = -1;
    m_current = address;
    // Each arrival starts at the top, or at the address's fragment when it has one.
    verticalScrollBar()->setValue(0);
    if (address.hasFragment())
        scrollToAnchor(address.fragment());
    reportHistory();
    m_events.documentComplete(address);
}

void UIBrowserView::reportHistory()
{
    m_events.commandStateChange(kForwardCommand, canGoForward());
    m_events.commandStateChange(kBackCommand, canGoBack());
}

QVariant UIBrowserView::loadResource(int type, const QUrl& name)
{
    const QUrl address = name.isRelative() ? m_current.resolved(name) : name;
    if (isLocal(address)) {
        // Nor does it show them: its pictures and style sheets come from the network too.
        if (isWeb(m_current))
            return {};
        return QTextBrowser::loadResource(type, address);
    }
    // From the web only pictures are fetched; style sheets, other resources and other schemes
    // yield nothing. A picture not yet cached is empty now and fills in when its fetch completes.
    if (!isWeb(address) || type != QTextDocument::ImageResource)
        return {};
    const auto found = m_pictures.find(address);
    if (found != m_pictures.end())
        return found->second;
    fetchPicture(address);
    return {};
}

void UIBrowserView::fetchPicture(const QUrl& address)
{
    // Each address is requested once per page, and at most kMaximumPictures in all per page.
    if (m_picturesAsked.count(address) || int(m_picturesAsked.size()) >= kMaximumPictures)
        return;
    m_picturesAsked.insert(address);
    QNetworkReply* reply = m_network->get(QNetworkRequest(address));
    // Pictures are checked only by bytes received. An aborted reply finishes with an error and is
    // not cached.
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
        if (received > kMaximumDownload)
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply, address] {
        reply->deleteLater();
        if (reply->error() != QNetworkReply::NoError)
            return;
        // Pictures of pages left behind stay cached; the cache is bounded like a page's share.
        if (m_pictures.size() >= size_t(kMaximumPictures))
            m_pictures.clear();
        m_pictures[address] = reply->readAll();
        // Lay the page out again so the picture takes its place.
        document()->markContentsDirty(0, document()->characterCount());
        viewport()->update();
    });
}

} // namespace ui
