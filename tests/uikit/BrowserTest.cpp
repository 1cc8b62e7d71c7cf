/*
 * Tests the UIIExplorer browser control placed in a Host window. The control posts notes to its
 * host, each carrying its id and an event code with a value, and event builds the note a test
 * expects to see. The fixture creates and shows both windows and clears any notes from setup,
 * processPosted delivers queued notes, and TinyServer serves pages on the local machine. Together
 * they check the progress bar width, command-state notes, the status strip, back and forward
 * through local pages, network fetches with their failures, and stopping a load that never
 * answers.
 */
#include "ControlHelpers.h"

#include "support/TestFolders.h"

#include <uikit/UIIExplorer.h>

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QTcpServer>
#include <QTcpSocket>

using namespace ui;
using namespace uitest;

namespace {

constexpr int kId = 41;

Note event(int code, int value)
{
    // The code fills the low 16 bits and the value the high ones. Navigation is reported with 1
    // when a load starts and 0 when it completes.
    return {kId, 0, code | value << 16};
}

// Answers every request with the page for its path, or 404; "/hang" gets no answer at all.
class TinyServer : public QTcpServer {
public:
    TinyServer()
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                    const QByteArray request = socket->readAll();
                    // The request line reads "METHOD path VERSION", so element 1 is the path;
                    // value() gives an empty array if it is missing.
                    const QByteArray path = request.split(' ').value(1);
                    // No reply is written and the socket stays open, so a load of /hang never
                    // finishes on its own.
                    if (path == "/hang")
                        return;
                    const bool found = path == "/page.html";
                    const QByteArray body =
                        found ? "<html><body><p>Served page</p></body></html>" : "missing";
                    // Content-Length and Connection: close, followed by the disconnect, tell the
                    // client where the body ends.
                    socket->write((found ? "HTTP/1.1 200 OK\r\n" : "HTTP/1.1 404 Not Found\r\n") +
                                  QByteArray("Content-Type: text/html\r\nContent-Length: ") +
                                  QByteArray::number(body.size()) +
                                  "\r\nConnection: close\r\n\r\n" + body);
                    socket->disconnectFromHost();
                });
            }
        });
    }
    QString address(const char* path) const
    {
        // serverPort is the port picked by listen, so addresses are only valid after listen
        // succeeds.
        return QStringLiteral("http://127.0.0.1:%1%2").arg(serverPort()).arg(QLatin1String(path));
    }
};

class BrowserTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(host.create(nullptr, QStringLiteral("host"), WS_OVERLAPPEDWINDOW));
        host.moveWindow(0, 0, 400, 300);
        host.showWindow();
        ASSERT_TRUE(browser.create(&host, QString()));
        browser.moveWindow(0, 0, 400, 300);
        processPosted();
        host.clear();
    }
    void TearDown() override
    {
        browser.destroyWindow();
        host.destroyWindow();
    }
    // Lets the posted notifications arrive until the last navigation completed (bounded).
    bool waitForCompletion()
    {
        // Polls for up to ten seconds, returning as soon as the last note is a completed
        // navigation.
        const QDeadlineTimer deadline(10000);
        while (!deadline.hasExpired()) {
            processPosted();
            const auto notes = host.notes();
            if (!notes.empty() && notes.back() == event(kBrowserNavigation, 0))
                return true;
        }
        return false;
    }

    Host host;
    UIIExplorer browser{kId};
};

} // namespace

TEST(BrowserStrip, ProgressBarWidth)
{
    const struct {
        qint64 progress, maximum;
        int box, expected;
    } cases[] = {
        {50, 100, 200, 100},  {100, 100, 200, 200}, {0, 100, 200, 2}, {1, 1000, 200, 2},
        {300, 100, 200, 200}, {0, 0, 200, 2},       {-1, -1, 200, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.progress << "/" << c.maximum);
        EXPECT_EQ(IEPogress::barWidth(c.progress, c.maximum, c.box), c.expected);
    }
}

TEST(BrowserWindow, NotReadyBeforeItIsCreated)
{
    UIIExplorer browser(kId);
    EXPECT_FALSE(browser.ready());
    // Before create, every action returns 0.
    EXPECT_EQ(browser.navigate(QStringLiteral("/nowhere")), 0);
    EXPECT_EQ(browser.back(), 0);
    EXPECT_EQ(browser.forward(), 0);
    EXPECT_EQ(browser.stop(), 0);
    EXPECT_EQ(browser.refresh(), 0);
}

TEST_F(BrowserTest, CommandStatesArePostedOnlyWhenTheyChange)
{
    // A repeated state is not posted again, and command 7 is ignored, leaving three notes.
    browser.commandStateChange(UIBrowserView::kForwardCommand, true);
    browser.commandStateChange(UIBrowserView::kForwardCommand, true);
    browser.commandStateChange(UIBrowserView::kBackCommand, true);
    browser.commandStateChange(UIBrowserView::kBackCommand, false);
    browser.commandStateChange(7, true); // not one the window follows
    EXPECT_TRUE(host.notes().empty());   // posted, not sent
    processPosted();
    EXPECT_EQ(host.notes(),
              (std::vector<Note>{event(kBrowserForwardState, 1), event(kBrowserBackState, 1),
                                 event(kBrowserBackState, 0)}));
}

TEST_F(BrowserTest, TheStripShowsTheAddressAndItsProgressBoxOnlyWhileItMatters)
{
    IEPogress& strip = browser.statusStrip();
    browser.beforeNavigate(QUrl(QStringLiteral("http://example.org/")));
    EXPECT_EQ(strip.text(), QStringLiteral("http://example.org/"));
    EXPECT_TRUE(strip.busy());
    EXPECT_TRUE(strip.showsProgressBox());
    browser.progressChange(10, 0);
    // A maximum of 0 means the size is unknown, so the progress box is hidden until a maximum
    // arrives.
    EXPECT_FALSE(strip.showsProgressBox()); // a page without a known size
    browser.progressChange(10, 40);
    EXPECT_TRUE(strip.showsProgressBox());
    EXPECT_EQ(strip.text(), QStringLiteral("http://example.org/"));
    browser.documentComplete(QUrl(QStringLiteral("http://example.org/done")));
    EXPECT_FALSE(strip.busy());
    EXPECT_FALSE(strip.showsProgressBox());
    EXPECT_EQ(strip.text(), QStringLiteral("http://example.org/done"));
}

TEST_F(BrowserTest, LocalPagesGoBackAndForwardThroughTheirOwnHistory)
{
    const QString folder = testRoot() + QStringLiteral("/pages/");
    writeTestFile(folder + QStringLiteral("a.html"),
                  "<html><body><a href=\"b.html\">Next</a> page A</body></html>");
    writeTestFile(folder + QStringLiteral("b.html"), "<html><body>page B</body></html>");
    const QUrl a = QUrl::fromLocalFile(folder + QStringLiteral("a.html"));
    const QUrl b = QUrl::fromLocalFile(folder + QStringLiteral("b.html"));

    EXPECT_EQ(browser.navigate(folder + QStringLiteral("a.html")), 1);
    processPosted();
    EXPECT_EQ(host.notes(),
              (std::vector<Note>{event(kBrowserNavigation, 1), event(kBrowserNavigation, 0)}));
    EXPECT_TRUE(browser.view()->toPlainText().contains(QStringLiteral("page A")));
    EXPECT_EQ(browser.statusStrip().text(), a.toDisplayString());

    host.clear();
    // The relative link resolves against the current page, a.html, giving b.html in the same
    // folder.
    emit browser.view()->anchorClicked(QUrl(QStringLiteral("b.html"))); // relative to page A
    processPosted();
    EXPECT_EQ(browser.view()->currentAddress(), b);
    EXPECT_EQ(host.notes(),
              (std::vector<Note>{event(kBrowserNavigation, 1), event(kBrowserBackState, 1),
                                 event(kBrowserNavigation, 0)}));

    host.clear();
    // Forward returns 1 even with nothing ahead, but it posts no note.
    EXPECT_EQ(browser.forward(), 1); // nothing ahead: nothing happens
    EXPECT_EQ(browser.back(), 1);
    processPosted();
    EXPECT_EQ(browser.view()->currentAddress(), a);
    EXPECT_EQ(host.notes(),
              (std::vector<Note>{event(kBrowserNavigation, 1), event(kBrowserForwardState, 1),
                                 event(kBrowserBackState, 0), event(kBrowserNavigation, 0)}));

    host.clear();
    EXPECT_EQ(browser.forward(), 1);
    processPosted();
    EXPECT_EQ(browser.view()->currentAddress(), b);
    EXPECT_TRUE(browser.view()->toPlainText().contains(QStringLiteral("page B")));
    EXPECT_EQ(host.notes(),
              (std::vector<Note>{event(kBrowserNavigation, 1), event(kBrowserForwardState, 0),
                                 event(kBrowserBackState, 1), event(kBrowserNavigation, 0)}));
}

TEST_F(BrowserTest, WebPagesAreFetchedAndFailuresStillComplete)
{
    TinyServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    browser.navigate(server.address("/page.html"));
    ASSERT_TRUE(waitForCompletion());
    EXPECT_EQ(host.notes().front(), event(kBrowserNavigation, 1));
    EXPECT_TRUE(browser.view()->toPlainText().contains(QStringLiteral("Served page")));
    EXPECT_FALSE(browser.statusStrip().busy());

    // A link of a network page to a file of this computer goes nowhere.
    host.clear();
    const QString local = testRoot() + QStringLiteral("/local.html");
    writeTestFile(local, "<html><body>local</body></html>");
    // A link from a network page to a local file is refused: no note is posted and the page does
    // not change.
    emit browser.view()->anchorClicked(QUrl::fromLocalFile(local));
    processPosted();
    EXPECT_TRUE(host.notes().empty());
    EXPECT_TRUE(browser.view()->toPlainText().contains(QStringLiteral("Served page")));

    host.clear();
    // A 404 still completes the navigation, and the earlier page is in the history, so back
    // becomes enabled.
    browser.navigate(server.address("/gone.html"));
    ASSERT_TRUE(waitForCompletion());
    EXPECT_FALSE(browser.view()->toPlainText().contains(QStringLiteral("Served page")));
    EXPECT_TRUE(browser.backEnabled());
}

TEST_F(BrowserTest, StopEndsALoadThatNeverAnswers)
{
    TinyServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    browser.navigate(server.address("/hang"));
    processPosted();
    EXPECT_TRUE(browser.view()->loading());
    EXPECT_EQ(host.notes(), (std::vector<Note>{event(kBrowserNavigation, 1)}));
    // Stop ends the hanging load and posts a completed navigation so the host sees it finish.
    EXPECT_EQ(browser.stop(), 1);
    processPosted();
    EXPECT_FALSE(browser.view()->loading());
    EXPECT_FALSE(browser.statusStrip().busy());
    EXPECT_EQ(host.notes().back(), event(kBrowserNavigation, 0));
    EXPECT_FALSE(browser.backEnabled()); // a stopped load adds nothing to the history
}
