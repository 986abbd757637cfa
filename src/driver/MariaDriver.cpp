/*
 * Implements a Qt SQL driver on Connector/C's non-blocking calls. Each server call is a start step
 * and repeated continue steps, and run() loops through waitFor between them. waitFor passes the
 * socket, awaited events and timeout to the waiter installed by the calling thread, or to the
 * blocking wait, and caps connects by an overall deadline. A cancel or an expired deadline shuts
 * the socket so the pending call fails at once. Per-connection and per-thread counters mark
 * pending calls, so open refuses while one is pending and close only cuts its link.
 */
#include "MariaDriver.h"

#include "MariaResult.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlField>
#include <QThread>
#include <QVarLengthArray>

#include <mysql.h>

#ifdef _WIN32
#include <winsock2.h>
#else
#include <sys/socket.h>
#endif

namespace {
// Counts pending waits of every connection on this thread; anyWaiting reads it.
thread_local int t_waiting = 0;

// The waiter is used only on the thread recorded with it.
struct Installed {
    MariaWaiter waiter;
    QThread* thread = nullptr;
};
Installed& installed()
{
    static Installed i;
    return i;
}

struct Options {
    unsigned connectTimeout = 0;
    unsigned readTimeout = 0;
    unsigned writeTimeout = 0;
    QByteArray ca, cert, key;
    bool enforce = false;
    bool verifyHost = false;
};

// Unknown names are refused: a misspelt TLS option must not quietly leave the link open.
bool parseOptions(const QString& text, Options& o, QString& problem)
{
    // Empty items are skipped, so a trailing ';' or ";;" is accepted.
    for (const QString& item : text.split(u';', Qt::SkipEmptyParts)) {
        const qsizetype eq = item.indexOf(u'=');
        const QString name = item.left(eq).trimmed();
        // An item without '=' keeps the whole item as its name and gets an empty value. A bare
        // MYSQL_OPT_SSL_ENFORCE therefore turns enforcement on, and a bare timeout fails toUInt
        // and is refused.
        const QString value = eq < 0 ? QString() : item.mid(eq + 1).trimmed();
        bool ok = true;
        if (name == QLatin1String("MYSQL_OPT_CONNECT_TIMEOUT"))
            o.connectTimeout = value.toUInt(&ok);
        else if (name == QLatin1String("MYSQL_OPT_READ_TIMEOUT"))
            o.readTimeout = value.toUInt(&ok);
        else if (name == QLatin1String("MYSQL_OPT_WRITE_TIMEOUT"))
            o.writeTimeout = value.toUInt(&ok);
        else if (name == QLatin1String("SSL_CA"))
            o.ca = value.toLocal8Bit();
        else if (name == QLatin1String("SSL_CERT"))
            o.cert = value.toLocal8Bit();
        else if (name == QLatin1String("SSL_KEY"))
            o.key = value.toLocal8Bit();
        else if (name == QLatin1String("MYSQL_OPT_SSL_ENFORCE"))
            o.enforce = value != QLatin1String("0");
        else if (name == QLatin1String("MYSQL_OPT_SSL_VERIFY_SERVER_CERT"))
            o.verifyHost = value != QLatin1String("0");
        else
            ok = false;
        // Parsing stops at the first bad item, and the message quotes that item.
        if (!ok) {
            problem = QStringLiteral("Opção de conexão inválida: %1").arg(item);
            return false;
        }
    }
    return true;
}
}  // namespace

void MariaDriver::registerDriver()
{
    // A function-local static runs its initializer once, so repeated calls register the driver
    // once.
    static const bool done = [] {
        QSqlDatabase::registerSqlDriver(QString::fromLatin1(kName), new QSqlDriverCreator<MariaDriver>);
        return true;
    }();
    Q_UNUSED(done);
}

MariaDriver::MariaDriver(QObject* parent) : QSqlDriver(parent) {}

void MariaDriver::setWaiter(MariaWaiter waiter)
{
    // The thread is recorded only with a non-empty waiter; an empty one clears it.
    installed().thread = waiter ? QThread::currentThread() : nullptr;
    installed().waiter = std::move(waiter);
}

bool MariaDriver::anyWaiting() { return t_waiting > 0; }

// run holds one of these over its loop, so both counters drop again when it ends, also by
// exception.
MariaDriver::Waiting::Waiting(MariaDriver& d) : driver(d)
{
    ++driver.m_waiting;
    ++t_waiting;
}

MariaDriver::Waiting::~Waiting()
{
    --driver.m_waiting;
    --t_waiting;
}

MariaDriver::~MariaDriver() { close(); }

bool MariaDriver::hasFeature(DriverFeature feature) const
{
    // Prepared queries are not claimed, so Qt fills bound values into the query text through
    // formatValue.
    switch (feature) {
    case QuerySize:
    case BLOB:
    case Unicode:
    case LastInsertId:
    case MultipleResultSets:
        return true;
    default:
        return false;
    }
}

QSqlError MariaDriver::makeError(const QString& text, QSqlError::ErrorType type) const
{
    // Told as the lost connection it is (CR_SERVER_LOST), in the user's own words.
    if (m_cancelled)
        return QSqlError(text, QStringLiteral("Espera pelo servidor cancelada pelo usuário."), type, QStringLiteral("2013"));
    // Without a handle there is no server text or code to report.
    if (!m_mysql)
        return QSqlError(text, QString(), type);
    return QSqlError(text, QString::fromUtf8(mysql_error(m_mysql)), type, QString::number(mysql_errno(m_mysql)));
}

int MariaDriver::giveUp(qintptr socket, int status)
{
    m_abandoned = true;
    // With the socket shut, every pending read or write of the library fails at once.
    if (socket >= 0) {
#ifdef _WIN32
        ::shutdown(SOCKET(socket), SD_BOTH);
#else
        ::shutdown(int(socket), SHUT_RDWR);
#endif
    }
    // Reporting the awaited events as ready makes the library retry its read or write on the shut
    // socket, where it fails.
    return status & (MYSQL_WAIT_READ | MYSQL_WAIT_WRITE | MYSQL_WAIT_TIMEOUT);
}

int MariaDriver::waitFor(int status)
{
    const qintptr socket = qintptr(mysql_get_socket(m_mysql));
    // Once abandoned, each further wait of the same call gives up at once.
    if (m_abandoned)
        return giveUp(socket, status);
    MariaWaitRequest request;
    request.socket = socket;
    request.status = status;
    // -1 means no timeout, unless the library asked for one.
    request.timeoutMs = (status & MYSQL_WAIT_TIMEOUT) ? int(mysql_get_timeout_value_ms(m_mysql)) : -1;
    // The library bounds each step of a connect by its own timeout; the whole of it is bounded too.
    bool deadlineFirst = false;
    if (!m_deadline.isForever()) {
        const qint64 left = m_deadline.remainingTime();
        if (left <= 0)
            return giveUp(socket, status);
        // Example: the library asks for 5000 ms with 1200 ms left on the deadline; the wait
        // becomes 1200 ms with the timeout bit set. The same happens when the library set no
        // timeout.
        if (request.timeoutMs < 0 || left < request.timeoutMs) {
            request.timeoutMs = int(left);
            request.status |= MYSQL_WAIT_TIMEOUT;
            deadlineFirst = true;
        }
    }
    request.what = m_what;
    const Installed& i = installed();
    // On any other thread, or with no waiter installed, the thread blocks in mariaBlockingWait.
    const int ready = i.waiter && i.thread == QThread::currentThread() ? i.waiter(request) : mariaBlockingWait(request);
    if (ready == kMariaWaitCancelled) {
        m_cancelled = true;
        return giveUp(socket, status);
    }
    // A timeout from the deadline's own cap is not passed to the library as its timeout; the call
    // is given up instead.
    if (deadlineFirst && ready == MYSQL_WAIT_TIMEOUT)
        return giveUp(socket, status);
    return ready;
}

bool MariaDriver::open(const QString& db, const QString& user, const QString& password, const QString& host,
                       int port, const QString& options)
{
    // The handle still serves a pending call, so it can be neither closed nor replaced.
    if (m_waiting) {
        setLastError(busyError());
        setOpenError(true);
        return false;
    }
    if (isOpen())
        close();
    Options o;
    QString problem;
    // Bad options are refused before any handle is allocated.
    if (!parseOptions(options, o, problem)) {
        setLastError(QSqlError(problem, problem, QSqlError::ConnectionError));
        setOpenError(true);
        return false;
    }
    m_mysql = mysql_init(nullptr);
    if (!m_mysql) {
        setLastError(QSqlError(QStringLiteral("Unable to allocate a MYSQL object"), QString(),
                               QSqlError::ConnectionError));
        setOpenError(true);
        return false;
    }
    m_abandoned = m_cancelled = false;
    // Required for the _start/_cont calls used below.
    mysql_optionsv(m_mysql, MYSQL_OPT_NONBLOCK, 0);
    // Matches the UTF-8 conversions of every text sent and read.
    mysql_optionsv(m_mysql, MYSQL_SET_CHARSET_NAME, "utf8mb4");
    // Zero leaves the library's default timeout.
    if (o.connectTimeout)
        mysql_optionsv(m_mysql, MYSQL_OPT_CONNECT_TIMEOUT, &o.connectTimeout);
    if (o.readTimeout)
        mysql_optionsv(m_mysql, MYSQL_OPT_READ_TIMEOUT, &o.readTimeout);
    if (o.writeTimeout)
        mysql_optionsv(m_mysql, MYSQL_OPT_WRITE_TIMEOUT, &o.writeTimeout);
    // Empty paths are passed as null.
    auto path = [](const QByteArray& a) { return a.isEmpty() ? nullptr : a.constData(); };
    // Any of these asks the server for TLS.
    if (!o.ca.isEmpty() || !o.cert.isEmpty() || !o.key.isEmpty())
        mysql_ssl_set(m_mysql, path(o.key), path(o.cert), path(o.ca), nullptr, nullptr);
    // Copies in the library's boolean type, since the options are passed by pointer.
    my_bool enforce = o.enforce;
    my_bool verify = o.verifyHost;
    if (enforce)
        mysql_optionsv(m_mysql, MYSQL_OPT_SSL_ENFORCE, &enforce);
    // Always set, so 0 turns verification off explicitly.
    mysql_optionsv(m_mysql, MYSQL_OPT_SSL_VERIFY_SERVER_CERT, &verify);

    // The byte arrays outlive run, because the start lambda passes pointers into them.
    const QByteArray h = host.toUtf8(), u = user.toUtf8(), p = password.toUtf8(), d = db.toUtf8();
    MYSQL* connected = nullptr;
    if (o.connectTimeout)
        m_deadline.setRemainingTime(qint64(o.connectTimeout) * 1000);
    run([&] {
            // An empty host or database is passed as null, and port 0 leaves the choice to the
            // library. CLIENT_MULTI_STATEMENTS lets one query text hold several statements, which
            // MariaResult::reset reads set by set.
            return mysql_real_connect_start(&connected, m_mysql, h.isEmpty() ? nullptr : h.constData(),
                                            u.constData(), p.constData(), d.isEmpty() ? nullptr : d.constData(),
                                            port > 0 ? unsigned(port) : 0u, nullptr, CLIENT_MULTI_STATEMENTS);
        },
        [&](int ready) { return mysql_real_connect_cont(&connected, m_mysql, ready); });
    // Later calls on this connection have no overall deadline.
    m_deadline = QDeadlineTimer(QDeadlineTimer::Forever);
    if (!connected) {
        setLastError(makeError(QStringLiteral("Unable to connect"), QSqlError::ConnectionError));
        // A failed connect frees the handle, so isOpen and m_mysql agree.
        mysql_close(m_mysql);
        m_mysql = nullptr;
        setOpenError(true);
        return false;
    }
    setOpen(true);
    setOpenError(false);
    return true;
}

QSqlError MariaDriver::busyError() const
{
    // CR_COMMANDS_OUT_OF_SYNC: not a lost connection, so nobody reconnects over the pending call.
    return QSqlError(QStringLiteral("Connection busy"),
                     QStringLiteral("A conexão ainda aguarda o servidor em outra operação; tente de novo em seguida."),
                     QSqlError::StatementError, QStringLiteral("2014"));
}

void MariaDriver::close()
{
    if (m_waiting) {
        // The pending call still holds the handle: only its link is cut; the call fails as a lost
        // connection and the next close() frees the handle.
        if (m_mysql)
            giveUp(qintptr(mysql_get_socket(m_mysql)), 0);
        return;
    }
    if (m_mysql) {
        // After a lost or abandoned link there is nobody to say goodbye to: no waiting on it.
        if (m_abandoned || mysql_get_socket(m_mysql) == MARIADB_INVALID_SOCKET) {
            mysql_close(m_mysql);
        } else {
            // A live link is closed through the non-blocking path, so its wait also goes through
            // the waiter.
            run([&] { return mysql_close_start(m_mysql); },
                [&](int ready) { return mysql_close_cont(m_mysql, ready); });
        }
        m_mysql = nullptr;
    }
    m_abandoned = false;
    setOpen(false);
    setOpenError(false);
}

QSqlResult* MariaDriver::createResult() const { return new MariaResult(this); }

QString MariaDriver::formatValue(const QSqlField& field, bool trimStrings) const
{
    // Only non-null byte arrays are escaped here; every other value uses Qt's default formatting.
    if (field.isNull() || field.metaType().id() != QMetaType::QByteArray || !m_mysql)
        return QSqlDriver::formatValue(field, trimStrings);
    const QByteArray bytes = field.value().toByteArray();
    // The library needs room for each byte doubled plus a terminator: 3 bytes need 7.
    QVarLengthArray<char, 512> buffer(bytes.size() * 2 + 1);
    const unsigned long n = mysql_real_escape_string(m_mysql, buffer.data(), bytes.constData(), bytes.size());
    return u'\'' + QString::fromUtf8(buffer.data(), qsizetype(n)) + u'\'';
}

QString MariaDriver::escapeIdentifier(const QString& identifier, IdentifierType) const
{
    QString out = identifier;
    // Embedded backticks are doubled: a`b becomes `a``b`.
    out.replace(u'`', QStringLiteral("``"));
    return u'`' + out + u'`';
}

// The raw handle, or null when closed.
QVariant MariaDriver::handle() const { return QVariant::fromValue(static_cast<void*>(m_mysql)); }
