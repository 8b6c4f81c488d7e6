#pragma once

// A small HTTP/1.1 server on 127.0.0.1 for the download tests: each path gets a
// fixed answer, which can also break off after part of its body, or come a
// few bytes a second.  It runs on a
// thread of its own so that the synchronous transfers under test can talk to it.

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>

namespace testhttp {

struct Reply
{
    int status = 200;
    QByteArray body;
    // Bytes of the body sent before the connection is dropped; -1 sends it all.
    qint64 sendBytes = -1;
    QByteArray location;
    // Above 0: the body goes out this many bytes a second.
    int bytesPerSecond = 0;
};

class LocalHttpServer
{
public:
    LocalHttpServer()
    {
        m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
        int on = 1;
        ::setsockopt(m_socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        ::bind(m_socket, reinterpret_cast<sockaddr *>(&address), sizeof address);
        ::listen(m_socket, 8);
        socklen_t length = sizeof address;
        ::getsockname(m_socket, reinterpret_cast<sockaddr *>(&address), &length);
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { run(); });
    }

    ~LocalHttpServer()
    {
        m_stop = true;
        m_thread.join();
        ::close(m_socket);
    }

    int port() const { return m_port; }
    // "http://127.0.0.1:port/"
    QString base() const { return QStringLiteral("http://127.0.0.1:%1/").arg(m_port); }
    QString url(const QString &path) const { return base() + path; }

    void set(const QString &path, const Reply &reply)
    {
        std::lock_guard lock(m_mutex);
        m_replies[QStringLiteral("/") + path] = reply;
    }

    // The bodies sent a few bytes a second that went out whole: a client that
    // gives up on one, by its time limit or its cancel button, has left it
    // unfinished, however long the machine took to get there.
    int slowBodiesFinished() const { return m_slowBodiesFinished; }

    // The request heads received so far.
    QList<QByteArray> requests() const
    {
        std::lock_guard lock(m_mutex);
        return m_requests;
    }

    // A port on 127.0.0.1 where nothing listens.
    static int closedPort()
    {
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(s, reinterpret_cast<sockaddr *>(&address), sizeof address);
        socklen_t length = sizeof address;
        ::getsockname(s, reinterpret_cast<sockaddr *>(&address), &length);
        ::close(s);
        return ntohs(address.sin_port);
    }

private:
    void run()
    {
        while (!m_stop) {
            pollfd p{m_socket, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0)
                continue;
            const int client = ::accept(m_socket, nullptr, nullptr);
            if (client >= 0) {
                serve(client);
                ::close(client);
            }
        }
    }

    void serve(int client)
    {
        QByteArray head;
        char buffer[4096];
        while (!head.contains("\r\n\r\n")) {
            pollfd p{client, POLLIN, 0};
            if (::poll(&p, 1, 500) <= 0)
                return;
            const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
            if (n <= 0)
                return;
            head.append(buffer, n);
        }
        const QList<QByteArray> first = head.left(head.indexOf("\r\n")).split(' ');
        const QByteArray method = first.value(0);
        const QString path = QString::fromLatin1(first.value(1));
        Reply reply;
        {
            std::lock_guard lock(m_mutex);
            m_requests.append(head);
            reply = m_replies.value(path, Reply{404, QByteArrayLiteral("not found"), -1, {}});
        }
        QByteArray answer = "HTTP/1.1 " + QByteArray::number(reply.status) + " Status\r\n";
        answer += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
        if (!reply.location.isEmpty())
            answer += "Location: " + reply.location + "\r\n";
        answer += "Connection: close\r\n\r\n";
        if (method != "HEAD")
            answer += reply.sendBytes < 0 ? reply.body : reply.body.left(reply.sendBytes);
        if (reply.bytesPerSecond > 0 && method != "HEAD") {
            const qsizetype head = answer.size() - reply.body.size();
            if (::send(client, answer.constData(), static_cast<size_t>(head), MSG_NOSIGNAL) == head)
                trickle(client, answer.mid(head), reply.bytesPerSecond);
            return;
        }
        qint64 sent = 0;
        while (sent < answer.size()) {
            const ssize_t n = ::send(client, answer.constData() + sent, static_cast<size_t>(answer.size() - sent),
                                     MSG_NOSIGNAL);
            if (n <= 0)
                return;
            sent += n;
        }
    }

    // A few bytes each second until the body is out, the client has gone or
    // the server stops.
    void trickle(int client, const QByteArray &answer, int bytesPerSecond)
    {
        qint64 sent = 0;
        for (; sent < answer.size() && !m_stop;) {
            const ssize_t n = ::send(client, answer.constData() + sent,
                                     static_cast<size_t>(std::min<qint64>(bytesPerSecond, answer.size() - sent)),
                                     MSG_NOSIGNAL);
            if (n <= 0)
                return;
            sent += n;
            for (int i = 0; i < 20 && !m_stop; ++i) {
                pollfd p{client, POLLIN, 0};
                // The client closing its end shows as readable with nothing to read.
                if (::poll(&p, 1, 50) > 0) {
                    char c;
                    if (::recv(client, &c, 1, MSG_DONTWAIT) <= 0)
                        return;
                }
            }
        }
        if (sent == answer.size())
            ++m_slowBodiesFinished;
    }

    int m_socket = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_slowBodiesFinished{0};
    std::thread m_thread;
    mutable std::mutex m_mutex;
    QMap<QString, Reply> m_replies;
    QList<QByteArray> m_requests;
};

} // namespace testhttp
