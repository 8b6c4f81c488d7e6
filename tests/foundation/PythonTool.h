#pragma once

// The system Python for the workbook checks. One interpreter serves every
// script of a test program: starting Python and importing openpyxl or xlrd
// costs more than most scripts themselves, so the interpreter and its modules
// are kept, while each script still runs in fresh globals with its own
// arguments, standard output and error, and exit code.

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

// Debian's Python modules for spreadsheets belong to /usr/bin/python3; another python3
// may come first on the PATH, so the tests name it in full.
inline QString systemPython()
{
    return QStringLiteral("/usr/bin/python3");
}

// Runs a script with arguments; the exit code and what it printed (standard output
// first, then standard error).
struct PythonResult
{
    int exitCode = -1;
    QString out;
    QString err;
};

namespace pythontool {

// The interpreter's side: a request a line of JSON on its input, the answer a
// line of JSON on descriptor 3, so that nothing a library prints can be taken
// for one.
inline const char *const ServeScripts = R"PY(
import builtins, gc, io, json, os, sys, traceback
# What the test program had open (a database among them) is not held here.
for fd in os.listdir('/proc/self/fd'):
    if int(fd) > 3:
        try:
            os.close(int(fd))
        except OSError:
            pass
# What a script prints is kept as text; asking for another encoding changes nothing.
class Capture(io.StringIO):
    encoding = 'utf-8'
    def reconfigure(self, **settings):
        pass
requests = sys.stdin.buffer
answers = os.fdopen(3, 'wb', buffering=0)
for line in requests:
    request = json.loads(line.decode('utf-8'))
    out, err = Capture(), Capture()
    sys.argv = ['-c'] + request['args']
    sys.stdout, sys.stderr = out, err
    code = 0
    scope = {'__name__': '__main__', '__builtins__': builtins}
    try:
        exec(compile(request['script'], '<string>', 'exec'), scope)
    except SystemExit as e:
        if e.code is None:
            code = 0
        elif isinstance(e.code, int):
            code = e.code
        else:
            print(e.code, file=err)
            code = 1
    except BaseException:
        traceback.print_exc(file=err)
        code = 1
    sys.stdout.flush()
    sys.stdout, sys.stderr = sys.__stdout__, sys.__stderr__
    # Files the script left open are closed (and written out) before the answer.
    scope.clear()
    gc.collect()
    answers.write(json.dumps({'code': code, 'out': out.getvalue(), 'err': err.getvalue()}).encode('ascii') + b'\n')
)PY";

class Interpreter
{
public:
    ~Interpreter() { stop(); }

    PythonResult run(const QString &script, const QStringList &args, int timeoutMs)
    {
        PythonResult r;
        if (m_pid <= 0 && !start())
            return r;
        QJsonObject request{{QStringLiteral("script"), script},
                            {QStringLiteral("args"), QJsonArray::fromStringList(args)}};
        const QByteArray line = QJsonDocument(request).toJson(QJsonDocument::Compact) + '\n';
        if (!writeAll(line)) {
            stop();
            return r;
        }
        QByteArray answer;
        if (!readLine(answer, timeoutMs)) {
            // A script that hangs or kills the interpreter: the next one gets a new one.
            stop();
            return r;
        }
        const QJsonObject a = QJsonDocument::fromJson(answer).object();
        r.exitCode = a.value(QStringLiteral("code")).toInt(-1);
        r.out = a.value(QStringLiteral("out")).toString();
        r.err = a.value(QStringLiteral("err")).toString();
        return r;
    }

private:
    bool start()
    {
        int in[2], answers[2];
        // A socket for the requests: a write to an interpreter that has died
        // fails (MSG_NOSIGNAL) instead of ending the test program.
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, in) != 0)
            return false;
        if (::pipe2(answers, O_CLOEXEC) != 0) {
            ::close(in[0]);
            ::close(in[1]);
            return false;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, answers[1], 3);
        const QByteArray program = QFile::encodeName(systemPython());
        const QByteArray code(ServeScripts);
        char *argv[] = {const_cast<char *>(program.constData()), const_cast<char *>("-c"),
                        const_cast<char *>(code.constData()), nullptr};
        pid_t pid = 0;
        const int spawned = ::posix_spawn(&pid, program.constData(), &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(in[0]);
        ::close(answers[1]);
        if (spawned != 0) {
            ::close(in[1]);
            ::close(answers[0]);
            return false;
        }
        m_pid = pid;
        m_requests = in[1];
        m_answers = answers[0];
        m_buffer.clear();
        return true;
    }

    void stop()
    {
        if (m_pid <= 0)
            return;
        ::close(m_requests);
        ::close(m_answers);
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }

    bool writeAll(const QByteArray &bytes)
    {
        qsizetype done = 0;
        while (done < bytes.size()) {
            const ssize_t n =
                ::send(m_requests, bytes.constData() + done, static_cast<size_t>(bytes.size() - done), MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            done += n;
        }
        return true;
    }

    bool readLine(QByteArray &line, int timeoutMs)
    {
        QElapsedTimer waited;
        waited.start();
        for (;;) {
            const qsizetype end = m_buffer.indexOf('\n');
            if (end >= 0) {
                line = m_buffer.left(end);
                m_buffer.remove(0, end + 1);
                return true;
            }
            const qint64 left = timeoutMs - waited.elapsed();
            if (left <= 0)
                return false;
            pollfd p{m_answers, POLLIN, 0};
            const int ready = ::poll(&p, 1, static_cast<int>(left));
            if (ready < 0 && errno == EINTR)
                continue;
            if (ready <= 0)
                return false;
            char chunk[65536];
            const ssize_t n = ::read(m_answers, chunk, sizeof chunk);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            m_buffer.append(chunk, n);
        }
    }

    pid_t m_pid = -1;
    int m_requests = -1;
    int m_answers = -1;
    QByteArray m_buffer;
};

inline Interpreter &interpreter()
{
    static Interpreter one;
    return one;
}

} // namespace pythontool

inline PythonResult runPython(const QString &script, const QStringList &args = {})
{
    if (!QFile::exists(systemPython()))
        return {};
    return pythontool::interpreter().run(script, args, 120000);
}

// Whether the system Python has all the given modules (asked once per set).
inline bool pythonHas(const QStringList &modules)
{
    static QHash<QString, bool> known;
    const QString key = modules.join(u',');
    const auto found = known.constFind(key);
    if (found != known.constEnd())
        return *found;
    const bool has = runPython(QStringLiteral("import ") + key).exitCode == 0;
    known.insert(key, has);
    return has;
}
