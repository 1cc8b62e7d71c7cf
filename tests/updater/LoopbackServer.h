#pragma once

#include <QByteArray>
#include <QMap>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <thread>

// A small HTTP/1.0 server on 127.0.0.1 for the updater's tests: serves fixed answers by path
// from its own thread, one connection at a time, and records the paths asked for.
class LoopbackServer {
public:
    struct Answer {
        Answer(int status = 200, QByteArray body = {}, bool stall = false, QByteArray location = {})
            : status(status), body(std::move(body)), stall(stall), location(std::move(location))
        {
        }
        int status;
        QByteArray body;
        // Sends the headers and half the body, then holds the connection until the client
        // goes away or the server stops: a transfer that only an abort ends.
        bool stall;
        QByteArray location; // a Location header, for redirects
        // Past the body: Endless sends without a length until the client goes away, Drip sends
        // one byte every 50 ms likewise. declaredLength, when set, is the Content-Length sent
        // (and the body follows, then the connection is held as for a stall).
        enum class Flow { Whole, Endless, Drip } flow = Flow::Whole;
        qint64 declaredLength = -1;
    };

    LoopbackServer();
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    [[nodiscard]] bool listening() const { return m_listener >= 0; }
    [[nodiscard]] int port() const { return m_port; }
    // http://127.0.0.1:port/update
    [[nodiscard]] QString base() const;
    void answer(const QString& path, Answer answer);
    [[nodiscard]] QStringList requests() const;
    void stop();

    // A loopback port that nothing listens on.
    [[nodiscard]] static int closedPort();

private:
    void run();
    void serve(int client);

    int m_listener = -1;
    int m_port = 0;
    int m_wake[2] = {-1, -1};
    mutable QMutex m_mutex;
    QMap<QString, Answer> m_answers;
    QStringList m_requests;
    std::thread m_thread;
};
