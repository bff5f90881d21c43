#include "commands/password_input.h"

#include "security/secret_memory.h"

#include <QFile>
#include <QStringDecoder>

#include <sodium.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>
#endif

namespace qel::backend {

namespace {

// Room for the longest password a registration takes (1024 UTF-16 units, at most 3 bytes of
// UTF-8 each) and a line end.
constexpr size_t kMaxLineBytes = 1024 * 3 + 2;

// One line of bytes, wiped when it goes out of scope.
class SecretLine {
public:
    SecretLine() = default;
    ~SecretLine() { sodium_memzero(m_bytes.data(), m_bytes.size()); }
    SecretLine(const SecretLine&) = delete;
    SecretLine& operator=(const SecretLine&) = delete;

    // Appends one byte; false when the line is full.
    bool append(char byte) {
        if (m_size == m_bytes.size())
            return false;
        m_bytes[m_size++] = byte;
        return true;
    }
    // Without a trailing CR, as a file written on Windows has.
    QString text(bool* validUtf8) const {
        size_t size = m_size;
        if (size > 0 && m_bytes[size - 1] == '\r')
            --size;
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString text = decoder(QByteArrayView(m_bytes.data(), qsizetype(size)));
        *validUtf8 = !decoder.hasError();
        return text;
    }
    bool matches(const SecretLine& other) const {
        return m_size == other.m_size && sodium_memcmp(m_bytes.data(), other.m_bytes.data(), m_size) == 0;
    }
    bool empty() const { return m_size == 0; }

private:
    std::array<char, kMaxLineBytes> m_bytes{};
    size_t m_size = 0;
};

enum class LineEnd { Newline, EndOfFile, TooLong, Failed };

// Reads up to the first line feed, one byte at a time, so that nothing beyond the line is taken
// from the descriptor and no library buffer holds a copy.
LineEnd readLine(int fd, SecretLine& line) {
#ifdef Q_OS_UNIX
    for (;;) {
        char byte = 0;
        const ssize_t got = ::read(fd, &byte, 1);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return LineEnd::Failed;
        if (got == 0)
            return LineEnd::EndOfFile;
        if (byte == '\n')
            return LineEnd::Newline;
        if (!line.append(byte))
            return LineEnd::TooLong;
    }
#else
    Q_UNUSED(fd);
    Q_UNUSED(line);
    return LineEnd::Failed;
#endif
}

PasswordRead finish(const SecretLine& line) {
    if (line.empty())
        return {{}, QStringLiteral("The password is empty."), false};
    bool valid = false;
    QString password = line.text(&valid);
    if (!valid) {
        wipeShared(password);
        return {{}, QStringLiteral("The password is not valid UTF-8 text."), false};
    }
    return {password, {}, false};
}

PasswordRead fromDescriptor(int fd, const QString& name) {
    SecretLine line;
    switch (readLine(fd, line)) {
    case LineEnd::Newline:
    case LineEnd::EndOfFile:
        return finish(line);
    case LineEnd::TooLong:
        return {{}, QStringLiteral("The first line of %1 is too long for a password.").arg(name), false};
    case LineEnd::Failed:
        break;
    }
    return {{},
            QStringLiteral("Cannot read %1: %2").arg(name, QString::fromLocal8Bit(std::strerror(errno))),
            false};
}

#ifdef Q_OS_UNIX

// The terminal's settings while echo is off, to put back if the command is interrupted.
struct termios g_savedTerminal = {};
volatile std::sig_atomic_t g_echoIsOff = 0;

void restoreEchoAndRaise(int signal) {
    if (g_echoIsOff)
        ::tcsetattr(STDIN_FILENO, TCSANOW, &g_savedTerminal);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// Echo off for as long as it lives; the typed line feed is still shown (ECHONL), so that the
// next prompt starts on a line of its own.
class EchoOff {
public:
    EchoOff() {
        if (::tcgetattr(STDIN_FILENO, &g_savedTerminal) != 0)
            return;
        for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
            std::signal(signal, restoreEchoAndRaise);
        struct termios quiet = g_savedTerminal;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        quiet.c_lflag |= ECHONL;
        // TCSAFLUSH: what was typed before the prompt is not taken as the password.
        m_active = ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) == 0;
        g_echoIsOff = m_active;
    }
    ~EchoOff() {
        if (m_active)
            ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &g_savedTerminal);
        g_echoIsOff = 0;
        for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
            std::signal(signal, SIG_DFL);
    }
    EchoOff(const EchoOff&) = delete;
    EchoOff& operator=(const EchoOff&) = delete;
    bool active() const { return m_active; }

private:
    bool m_active = false;
};

void prompt(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

PasswordRead fromTerminal(const QString& who) {
    if (!::isatty(STDIN_FILENO))
        return {{},
                QStringLiteral("No terminal to type the password at; give --password-file FILE, or "
                               "--password-file - to read it from standard input."),
                true};
    const EchoOff echoOff;
    if (!echoOff.active())
        return {{}, QStringLiteral("Cannot turn off the terminal's echo; use --password-file."), false};
    SecretLine first;
    SecretLine second;
    prompt(QStringLiteral("New password for %1: ").arg(who));
    if (readLine(STDIN_FILENO, first) != LineEnd::Newline)
        return {{}, QStringLiteral("No password was typed."), false};
    prompt(QStringLiteral("The same password again: "));
    if (readLine(STDIN_FILENO, second) != LineEnd::Newline)
        return {{}, QStringLiteral("No password was typed."), false};
    if (!first.matches(second))
        return {{}, QStringLiteral("The two passwords differ; nothing was changed."), false};
    return finish(first);
}

#else

PasswordRead fromTerminal(const QString&) {
    return {{}, QStringLiteral("Typing a password needs a terminal here; use --password-file."), true};
}

#endif

} // namespace

PasswordRead readNewPassword(const QString& source, const QString& who) {
    if (source.isEmpty())
        return fromTerminal(who);
    if (source == QLatin1String("-"))
        return fromDescriptor(0, QStringLiteral("standard input"));
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(source).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {
            {},
            QStringLiteral("Cannot open %1: %2").arg(source, QString::fromLocal8Bit(std::strerror(errno))),
            false};
    PasswordRead read = fromDescriptor(fd, source);
    ::close(fd);
    return read;
#else
    return {{}, QStringLiteral("Reading a password file is not supported here."), false};
#endif
}

} // namespace qel::backend
