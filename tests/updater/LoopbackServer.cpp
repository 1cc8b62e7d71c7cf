/*
 * Implements LoopbackServer. The constructor creates a listening socket on a kernel-chosen
 * loopback port and a self-pipe, then starts a thread that runs the accept loop. Each accepted
 * client is served to the end before the next accept: the request head is read, its path is
 * recorded and looked up among the answers under m_mutex, and the chosen Answer's status, headers
 * and body are written. Every wait also polls the pipe's read end, so the byte written by stop
 * ends both the loop and any connection being served, which lets the join return.
 */
#include "LoopbackServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int loopbackSocket(int port, bool listen)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(std::uint16_t(port));
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        (listen && ::listen(fd, 8) != 0)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Reads back the port the kernel assigned; if getsockname fails, the zeroed address gives 0.
int boundPort(int fd)
{
    sockaddr_in address{};
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    return ntohs(address.sin_port);
}

// Loops because send may write fewer bytes than asked. MSG_NOSIGNAL turns a write to a closed peer
// into an error instead of SIGPIPE, and any error or zero return gives false.
bool sendAll(int fd, const QByteArray& bytes)
{
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n =
            ::send(fd, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += n;
    }
    return true;
}

} // namespace

LoopbackServer::LoopbackServer()
{
    m_listener = loopbackSocket(0, true);
    // On either failure, the thread is not started and m_port stays 0.
    if (m_listener < 0 || ::pipe2(m_wake, O_CLOEXEC) != 0)
        return;
    m_port = boundPort(m_listener);
    m_thread = std::thread([this] { run(); });
}

LoopbackServer::~LoopbackServer()
{
    // stop joins the thread before the descriptors it polls are closed.
    stop();
    for (int fd : {m_listener, m_wake[0], m_wake[1]})
        if (fd >= 0)
            ::close(fd);
}

QString LoopbackServer::base() const
{
    return QStringLiteral("http://127.0.0.1:%1/update").arg(m_port);
}

void LoopbackServer::answer(const QString& path, Answer answer)
{
    QMutexLocker lock(&m_mutex);
    m_answers[path] = std::move(answer);
}

QStringList LoopbackServer::requests() const
{
    QMutexLocker lock(&m_mutex);
    return m_requests;
}

void LoopbackServer::stop()
{
    // Returns at once when the thread never started or has already been joined.
    if (!m_thread.joinable())
        return;
    const char wake = 1;
    (void)::write(m_wake[1], &wake, 1);
    m_thread.join();
}

int LoopbackServer::closedPort()
{
    // The socket is bound but never listens, and closing it frees the port, so at that moment
    // nothing listens there.
    const int fd = loopbackSocket(0, false);
    const int port = boundPort(fd);
    ::close(fd);
    return port;
}

void LoopbackServer::run()
{
    for (;;) {
        pollfd fds[2] = {{m_listener, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
        // Waits with no timeout; a wake ends the loop even when a connection is also pending.
        if (::poll(fds, 2, -1) < 0 || fds[1].revents)
            return;
        const int client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client >= 0) {
            serve(client);
            ::close(client);
        }
    }
}

void LoopbackServer::serve(int client)
{
    QByteArray request;
    // Reads until the blank line that ends the headers, or until 16 KiB have arrived. Each wait
    // lasts up to 5 seconds, and a timeout, error, close or wake drops the client unanswered.
    while (!request.contains("\r\n\r\n") && request.size() < 16384) {
        pollfd fds[2] = {{client, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
        if (::poll(fds, 2, 5000) <= 0 || fds[1].revents)
            return;
        char buffer[1024];
        const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
        if (n <= 0)
            return;
        request.append(buffer, n);
    }
    // "GET /path HTTP/1.1"
    const QList<QByteArray> words = request.left(request.indexOf("\r\n")).split(' ');
    // The path is the second word of the request line; a malformed line gives an empty path, which
    // is still recorded.
    const QString path = words.size() >= 2 ? QString::fromLatin1(words[1]) : QString();
    // Paths with no registered answer get this 404.
    Answer answer{404, "not here"};
    {
        QMutexLocker lock(&m_mutex);
        m_requests.append(path);
        answer = m_answers.value(path, answer);
    }
    // Endless and Drip send no Content-Length and keep writing until a send fails or the wake pipe
    // becomes readable.
    const bool unbounded = answer.flow != Answer::Flow::Whole;
    // A declared length lets the header claim a size other than the body's.
    const qint64 length = answer.declaredLength >= 0 ? answer.declaredLength : answer.body.size();
    const QByteArray head =
        "HTTP/1.0 " + QByteArray::number(answer.status) +
        (answer.status == 200 ? " OK" : " Error") + "\r\nContent-Type: application/octet-stream" +
        (unbounded ? QByteArray() : "\r\nContent-Length: " + QByteArray::number(length)) +
        (answer.location.isEmpty() ? QByteArray() : "\r\nLocation: " + answer.location) +
        "\r\nConnection: close\r\n\r\n";
    if (unbounded) {
        if (!sendAll(client, head))
            return;
        const bool drip = answer.flow == Answer::Flow::Drip;
        // Drip sends one byte per 50 ms poll timeout; Endless sends 64 KiB chunks with a zero
        // timeout, so it only checks for a wake between chunks.
        const QByteArray chunk(drip ? 1 : 65536, 'e');
        for (;;) {
            pollfd wake{m_wake[0], POLLIN, 0};
            if (::poll(&wake, 1, drip ? 50 : 0) != 0 || !sendAll(client, chunk))
                return;
        }
    }
    if (!answer.stall && answer.declaredLength < 0) {
        (void)sendAll(client, head + answer.body);
        return;
    }
    // Sends the headers and the first half of the body, rounded down (200000 bytes send 100000, 5
    // send 2), and then holds the connection.
    if (!sendAll(client, head + answer.body.left(answer.body.size() / 2)))
        return;
    // Reads and discards anything the client sends until it closes, a read fails or the server is
    // woken to stop.
    for (;;) {
        pollfd fds[2] = {{client, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0 || fds[1].revents)
            return;
        char buffer[256];
        if (::recv(client, buffer, sizeof buffer, 0) <= 0)
            return; // the client gave up
    }
}
