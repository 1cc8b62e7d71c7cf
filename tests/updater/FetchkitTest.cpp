/*
 * Exercises the fetchkit download library through its C request and progress records against a
 * LoopbackServer on 127.0.0.1. The fixture fills a zeroed FetchkitRequest with a server address
 * and a destination path, then runs the download with a callback that stores every progress
 * report. Each test then checks the last report's flags, the destination file's bytes and which
 * files remain in a scratch folder. SetUp empties that folder first, so filesLeft shows only what
 * the current test produced.
 */
#include "LoopbackServer.h"
#include "support/TestFolders.h"

#include <updater/FetchkitLibrary.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <cstring>
#include <vector>

using namespace updater;

namespace {

// The download library's contract, through its C records.
class Fetchkit : public testing::Test {
protected:
    void SetUp() override
    {
        // The server and the library are built as members before SetUp runs; asserting here ends
        // the test before any download if either could not start.
        ASSERT_TRUE(m_server.listening());
        ASSERT_TRUE(m_library.usable()) << m_library.loadError().toStdString();
        QDir(m_folder).removeRecursively();
        QDir().mkpath(m_folder);
    }

    bool download(const QString& path, const QByteArray& destination)
    {
        // Zeroing the whole record first leaves every byte after the copied strings zero, so both
        // text fields end terminated even though memcpy copies no terminator.
        std::memset(&m_request, 0, sizeof m_request);
        const QByteArray source = (m_server.base() + path).toUtf8();
        std::memcpy(m_request.source, source.constData(), size_t(source.size()));
        std::memcpy(m_request.destination, destination.constData(), size_t(destination.size()));
        return run();
    }
    bool run()
    {
        // Reports from an earlier run in the same test are dropped, so m_reports holds only this
        // transfer's reports.
        m_reports.clear();
        return m_library.download(m_request, [this](const FetchkitProgress& report) {
            m_reports.push_back(report);
            return 1;
        });
    }
    // The destination travels in the C record in the local 8-bit encoding; tests decode it back
    // with QFile::decodeName to read the file.
    QByteArray target() const { return QFile::encodeName(m_folder + QStringLiteral("file.bin")); }
    QStringList filesLeft() const { return QDir(m_folder).entryList(QDir::Files); }

    LoopbackServer m_server;
    // The library is loaded from the built program folder named at compile time by
    // EMBLEMIST_BUILT_PROGRAM_DIR.
    FetchkitLibrary m_library{QStringLiteral(EMBLEMIST_BUILT_PROGRAM_DIR)};
    FetchkitRequest m_request{};
    std::vector<FetchkitProgress> m_reports;
    const QString m_folder = testRoot() + QStringLiteral("/fetchkit/");
};

TEST_F(Fetchkit, ACompleteFileEndsWithOneCompletionReport)
{
    const QByteArray body(70000, 'b');
    // base() already ends in /update, so the "/f" passed to download reaches the server as
    // "/update/f".
    m_server.answer(QStringLiteral("/update/f"), {200, body});
    ASSERT_TRUE(download(QStringLiteral("/f"), target()));
    EXPECT_EQ(readTestFile(QFile::decodeName(target())), body);
    ASSERT_FALSE(m_reports.empty());
    const FetchkitProgress& last = m_reports.back();
    EXPECT_EQ(last.complete, 1);
    EXPECT_EQ(last.failed, 0);
    EXPECT_EQ(last.received, 70000u);
    EXPECT_EQ(last.size, 70000u);
    // Every report before the last carries neither flag, so completion is reported once and only
    // at the end.
    for (size_t i = 0; i + 1 < m_reports.size(); ++i) {
        EXPECT_EQ(m_reports[i].complete | m_reports[i].failed, 0);
        EXPECT_LE(m_reports[i].received, 70000u);
    }
    // Exactly one file remains, so the download leaves nothing beside its destination.
    EXPECT_EQ(filesLeft(), QStringList{QStringLiteral("file.bin")});
}

TEST_F(Fetchkit, AFailedDownloadLeavesTheEarlierFileAsItWas)
{
    writeTestFile(QFile::decodeName(target()), "earlier");
    struct Case {
        const char* name;
        LoopbackServer::Answer answer;
    };
    // Each case starts from the same earlier file: a 404, a 500 and a refused redirect must all
    // end with a failed last report, the old contents untouched and no partial file beside it.
    const Case cases[] = {
        {"missing", {404, "gone"}},
        {"server error", {500, "broken"}},
        // A secure transfer is never redirected to plain http; here even plain to plain is
        // refused, since only https may be a redirect's target.
        {"redirect to http", {302, {}, false, "http://127.0.0.1:1/elsewhere"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_server.answer(QStringLiteral("/update/f"), c.answer);
        EXPECT_FALSE(download(QStringLiteral("/f"), target()));
        ASSERT_FALSE(m_reports.empty());
        EXPECT_EQ(m_reports.back().failed, 1);
        EXPECT_EQ(readTestFile(QFile::decodeName(target())), QByteArray("earlier"));
        EXPECT_EQ(filesLeft(), QStringList{QStringLiteral("file.bin")});
    }
}

TEST_F(Fetchkit, ARequestWithoutTerminatedFieldsFailsWithoutATransfer)
{
    // Filling every byte with 'x' leaves both address fields without a terminator; abortFlag is
    // then cleared so that an abort is not what makes the run fail.
    std::memset(&m_request, 'x', sizeof m_request);
    m_request.abortFlag = 0;
    EXPECT_FALSE(run());
    ASSERT_EQ(m_reports.size(), 1u);
    EXPECT_EQ(m_reports[0].failed, 1);

    // An all-zero record is terminated but empty, and it must fail as well.
    std::memset(&m_request, 0, sizeof m_request); // empty addresses
    EXPECT_FALSE(run());
    // Neither malformed record produced a request at the server.
    EXPECT_TRUE(m_server.requests().isEmpty());
}

TEST_F(Fetchkit, AnAbortBeforeTheStartTransfersNothing)
{
    m_server.answer(QStringLiteral("/update/f"), {200, "data"});
    // The same setup as download(), except that abortFlag is set before the run.
    std::memset(&m_request, 0, sizeof m_request);
    const QByteArray source = (m_server.base() + QStringLiteral("/f")).toUtf8();
    std::memcpy(m_request.source, source.constData(), size_t(source.size()));
    std::memcpy(m_request.destination, target().constData(), size_t(target().size()));
    m_request.abortFlag = 1;
    EXPECT_FALSE(run());
    // An abort set in advance yields not one progress report and creates no file.
    EXPECT_TRUE(m_reports.empty());
    EXPECT_TRUE(filesLeft().isEmpty());
}

} // namespace
