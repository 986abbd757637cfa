/*
 * Wraps one named QSqlDatabase connection that uses MariaDriver and gives the rest of the program
 * one way to send SQL. A call to query, execute or scalar opens the connection if needed, binds
 * named parameters on the client into escaped literals, and hands the single text to run. When run
 * fails it sorts the error: some errors are thrown as they are, and a lost session is either
 * reported or reconnected and sent once more. The flags m_inTransaction, m_linkDown and
 * m_connecting are shared by connect, open, run and the transaction methods, and they decide which
 * path is taken. Transaction ties begin and rollback to a scope.
 */
#include "Database.h"

#include "MariaDriver.h"

#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>

#include <algorithm>
#include <cmath>

namespace {
// Client error codes and server codes that mean the session is gone.
constexpr int kServerGone = 2006;
constexpr int kServerLost = 2013;
constexpr int kConnectionKilled = 1927;
constexpr int kLostAtHandshake = 2055;
constexpr int kInteractionTimeout = 4031;
// This is not a lost-session code; only semIndice uses it, to reword duplicate-key messages.
constexpr int kDuplicateEntry = 1062;
// connect checks this only when the profile requires TLS, so a TLS failure gets the tlsRefused
// wording instead of semConexao's.
constexpr int kTlsFailed = 2026;

// The driver's options for one connect that may wait `timeout` seconds for the server.
QString connectOptions(const ConnectionProfile& profile, int timeout)
{
    // `timeout` differs from the profile's connect timeout when a reconnect passes
    // reconnectTimeoutSeconds. With timeout 5 and read and write 30, the result is
    // "MYSQL_OPT_CONNECT_TIMEOUT=5;MYSQL_OPT_READ_TIMEOUT=30;MYSQL_OPT_WRITE_TIMEOUT=30".
    QStringList options{QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=%1").arg(timeout),
                        QStringLiteral("MYSQL_OPT_READ_TIMEOUT=%1").arg(profile.readTimeoutSeconds),
                        QStringLiteral("MYSQL_OPT_WRITE_TIMEOUT=%1").arg(profile.writeTimeoutSeconds)};
    // TLS is settled before the login is sent: a server without it is refused, its certificate
    // must be signed by the CA and, unless turned off by choice, name the host.
    if (profile.sslRequired) {
        options << QStringLiteral("SSL_CA=") + profile.sslCa << QStringLiteral("MYSQL_OPT_SSL_ENFORCE=1")
                << QStringLiteral("MYSQL_OPT_SSL_VERIFY_SERVER_CERT=%1").arg(profile.sslVerifyHost ? 1 : 0);
        if (!profile.sslCert.isEmpty())
            options << QStringLiteral("SSL_CERT=") + profile.sslCert;
        if (!profile.sslKey.isEmpty())
            options << QStringLiteral("SSL_KEY=") + profile.sslKey;
    }
    return options.join(u';');
}

// A refused TLS handshake, in words the user can take to head office.
DbError tlsRefused(const ConnectionProfile& p, const DbError& e)
{
    const QString server = QStringLiteral("%1:%2").arg(p.host).arg(p.port);
    // The wording is chosen by a substring of the driver's message. The certificate case keeps the
    // driver's own text after the explanation.
    if (e.text().contains(QLatin1String("does not support")))
        return DbError(QStringLiteral("Conexão recusada: o servidor %1 não aceitou criptografia (ssl=required).").arg(server),
                       e.nativeCode());
    return DbError(QStringLiteral("Conexão recusada: o certificado do servidor %1 não foi aceito (ssl_ca, ssl_verify_host). %2")
                       .arg(server, e.text()),
                   e.nativeCode());
}

// Returns null when the connection runs on another driver, so every caller checks the result
// first.
MariaDriver* driverOf(const QSqlDatabase& db) { return qobject_cast<MariaDriver*>(db.driver()); }

// What a statement does, for the user who waits on it: "gravação em itens_pedido".
QString descreve(const QString& sql)
{
    static const QRegularExpression verbo(QStringLiteral(R"(^\s*(\w+))"));
    // Takes the first identifier, with or without backticks, after from, into, update or call. For
    // "INSERT INTO `itens_pedido` (a) VALUES (1)" the verb is "insert" and the table is
    // "itens_pedido", which gives "gravação em itens_pedido".
    static const QRegularExpression depoisDe(QStringLiteral(R"(\b(?:from|into|update|call)\s+`?([\w$]+))"),
                                             QRegularExpression::CaseInsensitiveOption);
    const QString v = verbo.match(sql).captured(1).toLower();
    const QString tabela = depoisDe.match(sql).captured(1);
    auto sobre = [&](const QString& acao, const char* prep) {
        // The empty preposition for call leaves two spaces, as in "procedimento  x"; simplified()
        // turns that into "procedimento x". With no table found, only the action is returned.
        return tabela.isEmpty() ? acao : QStringList{acao, QLatin1String(prep), tabela}.join(u' ').simplified();
    };
    if (v == QLatin1String("select") || v == QLatin1String("show"))
        return sobre(QStringLiteral("consulta"), "a");
    if (v == QLatin1String("insert") || v == QLatin1String("replace"))
        return sobre(QStringLiteral("gravação"), "em");
    if (v == QLatin1String("update"))
        return sobre(QStringLiteral("atualização"), "de");
    if (v == QLatin1String("delete"))
        return sobre(QStringLiteral("exclusão"), "em");
    if (v == QLatin1String("call"))
        return sobre(QStringLiteral("procedimento"), "");
    if (v == QLatin1String("start") || v == QLatin1String("begin"))
        return QStringLiteral("início da transação");
    if (v == QLatin1String("commit"))
        return QStringLiteral("confirmação da transação");
    if (v == QLatin1String("rollback"))
        return QStringLiteral("desfazimento da transação");
    if (v == QLatin1String("set"))
        return QStringLiteral("configuração da sessão");
    return QStringLiteral("comando ao servidor");
}

DbError errorOf(const QSqlError& e)
{
    // The server's text is used when present. An empty or non-numeric code becomes 0, so such an
    // error never counts as a lost connection.
    const QString text = e.databaseText().isEmpty() ? e.driverText() : e.databaseText();
    return DbError(text, e.nativeErrorCode().toInt());
}

// The one wording of a connection that cannot be made: which server, where, then the driver's words.
DbError semConexao(const ConnectionProfile& p, const DbError& e)
{
    const QString servidor = p.servidor.isEmpty() ? QStringLiteral("servidor") : QStringLiteral("servidor ") + p.servidor;
    return DbError(QStringLiteral("Não foi possível conectar ao %1 (%2, porta %3): %4")
                       .arg(servidor, p.host, QString::number(p.port), e.text()),
                   e.nativeCode());
}

QString semIndice(const QString& text, int code)
{
    // The greedy capture runs to the last quote before " for key". DotMatchesEverything lets
    // values that contain newlines match too. For example, "Duplicate entry 'A1' for key 'uk_x'"
    // becomes "Registro duplicado ('A1')".
    static const QRegularExpression duplicado(QStringLiteral("^Duplicate entry '(.*)' for key '[^']*'$"),
                                              QRegularExpression::DotMatchesEverythingOption);
    if (code != kDuplicateEntry)
        return text;
    const QRegularExpressionMatch m = duplicado.match(text);
    return m.hasMatch() ? QStringLiteral("Registro duplicado ('%1')").arg(m.captured(1)) : text;
}

// Used both to read a parameter name and to check the character just before a ':' in bind.
bool isIdentChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$'; }

// Escapes like mysql_real_escape_string, for when no connection is open to ask the driver.
QString escapeOffline(const QString& s)
{
    // The result includes its surrounding quotes, and the backslash escapes fit the session mode
    // that setSessionMode sets. For example, O'Brien becomes 'O\'Brien'.
    QString out;
    out.reserve(s.size() + 2);
    out += u'\'';
    for (const QChar c : s) {
        switch (c.unicode()) {
        case 0: out += u"\\0"; break;
        case '\n': out += u"\\n"; break;
        case '\r': out += u"\\r"; break;
        case '\\': out += u"\\\\"; break;
        case '\'': out += u"\\'"; break;
        case '"': out += u"\\\""; break;
        case 0x1a: out += u"\\Z"; break;
        default: out += c;
        }
    }
    out += u'\'';
    return out;
}

QVariant findParam(const SqlParams& params, const QString& name)
{
    // An exact name is tried first, then the first case-insensitive match in the map's key order.
    // A name with no entry throws, so an unbound :x never reaches the server.
    const auto exact = params.constFind(name);
    if (exact != params.constEnd())
        return exact.value();
    for (auto it = params.constBegin(); it != params.constEnd(); ++it)
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return it.value();
    throw DbError(QStringLiteral("Parâmetro :%1 sem valor").arg(name));
}
}  // namespace

// The duplicate-key rewording happens here, so text() already returns the reworded message.
DbError::DbError(const QString& text, int nativeCode) : ErroTexto(semIndice(text, nativeCode)), m_code(nativeCode) {}

bool DbError::connectionLost() const
{
    return m_code == kServerGone || m_code == kServerLost || m_code == kConnectionKilled
        || m_code == kLostAtHandshake || m_code == kInteractionTimeout;
}

Database::Database(const QString& connectionName) : m_name(connectionName)
{
    MariaDriver::registerDriver();
    QSqlDatabase::addDatabase(QString::fromLatin1(MariaDriver::kName), m_name);
}

Database::~Database()
{
    {
        // Scoped so this copy of the handle is destroyed before removeDatabase, which Qt needs in
        // order to drop a connection that nothing still uses.
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(m_name);
}

// Passing false means this lookup never opens the connection on its own.
QSqlDatabase Database::handle() const { return QSqlDatabase::database(m_name, false); }

void Database::setProfile(const ConnectionProfile& profile)
{
    m_profile = profile;
    QSqlDatabase db = handle();
    db.setHostName(profile.host);
    db.setPort(profile.port);
    db.setDatabaseName(profile.database);
    db.setUserName(profile.user);
    db.setPassword(profile.password);
    // Sets the normal connect timeout as the standing option; connect swaps it only for its own
    // open.
    db.setConnectOptions(connectOptions(profile, profile.connectTimeoutSeconds));
}

bool Database::isOpen() const { return handle().isOpen(); }

bool Database::waiting() const
{
    const MariaDriver* d = driverOf(handle());
    return d && d->waiting();
}

bool Database::anyWaiting() { return MariaDriver::anyWaiting(); }

void Database::connect(int timeout)
{
    QSqlDatabase db = handle();
    // The text is the driver's description of what is being waited on while the connect blocks.
    if (MariaDriver* d = driverOf(db))
        d->setWhat(QStringLiteral("conexão com o %1 (%2, porta %3)")
                       .arg(m_profile.servidor.isEmpty() ? QStringLiteral("servidor")
                                                         : QStringLiteral("servidor ") + m_profile.servidor,
                            m_profile.host, QString::number(m_profile.port)));
    // The timeout passed in applies to this open only. The standing options are put back before
    // the result is checked, so success and failure both leave connectTimeoutSeconds in place.
    db.setConnectOptions(connectOptions(m_profile, timeout));
    const bool opened = db.open();
    db.setConnectOptions(connectOptions(m_profile, m_profile.connectTimeoutSeconds));
    if (!opened) {
        const DbError e = errorOf(db.lastError());
        if (m_profile.sslRequired && e.nativeCode() == kTlsFailed)
            throw tlsRefused(m_profile, e);
        throw semConexao(m_profile, e);
    }
    // A fresh session has no transaction, whatever the flag said before the link was lost.
    m_inTransaction = false;
    // While the hook runs, run throws a lost connection instead of reconnecting, which would
    // otherwise call connect again from inside connect.
    m_connecting = true;
    try {
        if (afterConnect)
            afterConnect(*this);
    } catch (...) {
        // The half-prepared session is closed so isOpen is false and the next open connects from
        // scratch.
        m_connecting = false;
        db.close();
        throw;
    }
    m_connecting = false;
}

void Database::setSessionMode(const QStringList& dropped)
{
    // With dropped {"STRICT_TRANS_TABLES"} the mode becomes REPLACE(REPLACE(@@SESSION.sql_mode,
    // 'STRICT_TRANS_TABLES', ''), 'NO_BACKSLASH_ESCAPES', ''). The names go into the text without
    // escaping.
    QString mode = QStringLiteral("@@SESSION.sql_mode");
    // The binding and the SQL cutters read a backslash in a literal as an escape.
    for (const QString& m : dropped + QStringList{QStringLiteral("NO_BACKSLASH_ESCAPES")})
        mode = QStringLiteral("REPLACE(%1, '%2', '')").arg(mode, m);
    // Goes through execute, query and open; during afterConnect the connection is already open, so
    // open returns at once.
    execute(QStringLiteral("SET SESSION sql_mode = ") + mode);
}

void Database::open()
{
    if (isOpen())
        return;
    // While the link is healthy, a plain connect is made and its failure is not reported to
    // connectionLost.
    if (!m_linkDown) {
        connect(m_profile.connectTimeoutSeconds);
        return;
    }
    // After a stall, a cancel or a failed reconnect, the next statement reconnects with the
    // reconnect timeout and reports the outcome to connectionLost, on failure and on success.
    try {
        connect(m_profile.reconnectTimeoutSeconds);
    } catch (const DbError&) {
        if (connectionLost)
            connectionLost(false);
        throw;
    }
    m_linkDown = false;
    if (connectionLost)
        connectionLost(true);
}

void Database::close()
{
    handle().close();
    m_inTransaction = false;
    // Clearing m_linkDown makes the next open use the normal timeout and report nothing.
    m_linkDown = false;
}

bool Database::reconnect()
{
    handle().close();
    // Never throws; the reason for a failure is kept in m_reconnectError for run to rethrow.
    try {
        connect(m_profile.reconnectTimeoutSeconds);
        m_linkDown = false;
        return true;
    } catch (const DbError& e) {
        m_linkDown = true;
        m_reconnectError = e.text();
        return false;
    }
}

QString Database::literal(const QVariant& value) const
{
    if (!value.isValid() || value.isNull())
        return QStringLiteral("NULL");
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
        // Every integer type up to ULong goes through toLongLong. Only ULongLong needs its own
        // path, to keep values above the signed range.
        return QString::number(value.toLongLong());
    case QMetaType::ULongLong:
        return QString::number(value.toULongLong());
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        if (!std::isfinite(d))
            throw DbError(QStringLiteral("Valor numérico inválido"));
        // With 17 significant digits a double reads back exactly; 0.1 prints as
        // 0.10000000000000001.
        return QString::number(d, 'g', 17);
    }
    case QMetaType::QDate:
        return u'\'' + value.toDate().toString(QStringLiteral("yyyy-MM-dd")) + u'\'';
    case QMetaType::QDateTime:
        return u'\'' + value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + u'\'';
    case QMetaType::QTime:
        return u'\'' + value.toTime().toString(QStringLiteral("HH:mm:ss")) + u'\'';
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        // Bytes become a hex literal, so {0x01, 0xff} gives X'01ff'; an empty array gives ''.
        return bytes.isEmpty() ? QStringLiteral("''") : QStringLiteral("X'%1'").arg(QString::fromLatin1(bytes.toHex()));
    }
    default:
        break;
    }
    // Every other type, QString included, falls back to its text.
    const QString text = value.toString();
    if (!isOpen())
        return escapeOffline(text);
    // The driver escapes byte strings with mysql_real_escape_string on the open session.
    QSqlField field(QString(), QMetaType(QMetaType::QByteArray));
    field.setValue(text.toUtf8());
    return handle().driver()->formatValue(field);
}

QString Database::bind(const QString& sql, const SqlParams& params) const
{
    QString out;
    out.reserve(sql.size() + 32);
    const qsizetype n = sql.size();
    qsizetype i = 0;
    // Copies a quoted run unchanged, opening quote included. A backslash escapes the next
    // character except inside backticks, and a doubled quote stays inside the run. An unterminated
    // quote copies to the end, so a :name after it is not bound.
    auto copyQuoted = [&](QChar quote) {
        out += sql[i++];
        while (i < n) {
            const QChar c = sql[i];
            out += c;
            ++i;
            if (c == u'\\' && quote != u'`' && i < n) {
                out += sql[i++];
            } else if (c == quote) {
                if (i < n && sql[i] == quote) {
                    out += sql[i++];
                } else {
                    return;
                }
            }
        }
    };
    auto copyToLineEnd = [&] {
        while (i < n && sql[i] != u'\n')
            out += sql[i++];
    };
    while (i < n) {
        const QChar c = sql[i];
        if (c == u'\'' || c == u'"' || c == u'`') {
            copyQuoted(c);
        } else if (c == u'#') {
            copyToLineEnd();
        } else if (c == u'-' && i + 2 < n && sql[i + 1] == u'-' && sql[i + 2].isSpace()) {
            copyToLineEnd();
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            const qsizetype end = sql.indexOf(QStringLiteral("*/"), i + 2);
            const qsizetype stop = end < 0 ? n : end + 2;
            out += QStringView(sql).mid(i, stop - i);
            i = stop;
        } else if (c == u':' && i + 1 < n && (sql[i + 1].isLetter() || sql[i + 1] == u'_')
                   && (i == 0 || (!isIdentChar(sql[i - 1]) && sql[i - 1] != u':'))) {
            qsizetype j = i + 1;
            while (j < n && isIdentChar(sql[j]))
                ++j;
            out += literal(findParam(params, sql.mid(i + 1, j - i - 1)));
            i = j;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

QSqlQuery Database::run(const QString& text)
{
    MariaDriver* driver = driverOf(handle());
    // Something the event loop ran while this connection waits: the pending call keeps the link.
    if (driver && driver->waiting())
        throw errorOf(driver->busyError());
    if (driver)
        driver->setWhat(descreve(text));
    QSqlQuery q(handle());
    // Counts every attempt, including the resend after a reconnect.
    ++m_statements;
    // Timed so that a failure arriving after the read or write timeout can be told apart as a
    // stall.
    QElapsedTimer clock;
    clock.start();
    if (q.exec(text))
        return q;
    const DbError failure = errorOf(q.lastError());
    // Errors other than a lost session go straight to the caller, with no reconnect.
    if (!failure.connectionLost())
        throw failure;
    // A connect that loses its link fails as a whole; whoever connects decides what follows.
    if (m_connecting)
        throw failure;
    if (driver && driver->cancelled()) {
        // The user gave up waiting: a lost connection, and the statement may still reach the
        // server, so it is not sent again; the server drops the session and its transaction.
        const bool wasInTransaction = m_inTransaction;
        handle().close();
        m_inTransaction = false;
        m_linkDown = true;
        if (connectionLost)
            connectionLost(false);
        throw DbError(QStringLiteral("A conexão com o servidor foi perdida%1 ")
                          .arg(wasInTransaction ? QStringLiteral("; a transação foi desfeita.") : QStringLiteral("."))
                          + failure.text(),
                      failure.nativeCode());
    }
    // With read 30 and write 60 the limit is 30. A lost session reported after 30 s or more is
    // treated as a stall.
    const int timeout = std::min(m_profile.readTimeoutSeconds, m_profile.writeTimeoutSeconds);
    if (clock.elapsed() >= qint64(timeout) * 1000) {
        // No answer in time: the link is stalled. A reconnect now would wait through the stall
        // again, and the statement may still be running on the server, so it is not sent
        // again; the next statement reconnects.
        handle().close();
        m_inTransaction = false;
        m_linkDown = true;
        if (connectionLost)
            connectionLost(false);
        throw DbError(QStringLiteral("O servidor não respondeu em %1 s; a conexão foi encerrada. ").arg(timeout)
                          + failure.text(),
                      failure.nativeCode());
    }

    // Captured before reconnect, because connect clears m_inTransaction on the new session.
    const bool wasInTransaction = m_inTransaction;
    const bool reconnected = reconnect();
    if (connectionLost)
        connectionLost(reconnected);
    // The server cannot be reached again: that, not the lost statement, is what the user can act on.
    if (!reconnected)
        throw DbError(m_reconnectError, failure.nativeCode());
    // Re-running only the last statement of a transaction would commit half of it:
    // the server rolled the transaction back with the session, so it fails as a whole.
    if (wasInTransaction)
        throw DbError(QStringLiteral("A conexão com o servidor foi perdida; a transação foi desfeita. ")
                          + failure.text(),
                      failure.nativeCode());
    // The statement is sent again only once, outside a transaction; any failure this time is
    // thrown without another reconnect.
    QSqlQuery again(handle());
    ++m_statements;
    if (!again.exec(text))
        throw errorOf(again.lastError());
    return again;
}

QSqlQuery Database::query(const QString& sql, const SqlParams& params)
{
    open();
    // Parameters are bound only when some are given, so a ':' in a statement without parameters is
    // sent unchanged.
    return run(params.isEmpty() ? sql : bind(sql, params));
}

int Database::execute(const QString& sql, const SqlParams& params)
{
    // Qt returns -1 here when the count cannot be known.
    return query(sql, params).numRowsAffected();
}

QVariant Database::scalar(const QString& sql, const SqlParams& params)
{
    QSqlQuery q = query(sql, params);
    // An empty result gives an invalid QVariant, which toInt or toLongLong read as 0.
    return q.next() ? q.value(0) : QVariant();
}

qint64 Database::serverConnectionId()
{
    return scalar(QStringLiteral("SELECT CONNECTION_ID()")).toLongLong();
}

void Database::begin()
{
    // A second START TRANSACTION would silently commit the open one.
    if (m_inTransaction)
        throw DbError(QStringLiteral("Já existe uma transação aberta nesta conexão"));
    // The flag is set only after START TRANSACTION succeeds, so a failed begin leaves no
    // transaction recorded.
    open();
    run(QStringLiteral("START TRANSACTION"));
    m_inTransaction = true;
}

void Database::commit()
{
    if (!m_inTransaction)
        throw DbError(QStringLiteral("Nenhuma transação aberta"));
    // Still marked open while COMMIT travels: a connection lost now must fail, not be re-run.
    // Answered or not, no transaction is left open: the server committed it or dropped it.
    const auto fim = qScopeGuard([this] { m_inTransaction = false; });
    run(QStringLiteral("COMMIT"));
}

void Database::rollback()
{
    if (!m_inTransaction)
        return;
    // The flag is cleared first, and ROLLBACK bypasses run. A failure is neither thrown,
    // reconnected nor reported, and the Transaction destructor relies on that.
    m_inTransaction = false;
    if (isOpen()) {
        if (MariaDriver* d = driverOf(handle()))
            d->setWhat(descreve(QStringLiteral("ROLLBACK")));
        QSqlQuery q(handle());
        ++m_statements;
        q.exec(QStringLiteral("ROLLBACK"));
    }
}

// If begin throws, the Transaction is never built and its destructor does not run.
Transaction::Transaction(Database& db) : m_db(db) { m_db.begin(); }

Transaction::~Transaction()
{
    if (!m_done)
        m_db.rollback();
}

void Transaction::commit()
{
    m_db.commit();
    // m_done is set only after commit returns. If commit throws, the destructor's rollback does
    // nothing, because commit's scope guard has already cleared m_inTransaction.
    m_done = true;
}

void Transaction::commit(const QString& prova, const SqlParams& params)
{
    try {
        commit();
    } catch (const DbError& e) {
        if (!e.connectionLost())
            throw;
        bool feito = false;
        try {
            // Runs through scalar, so open reconnects when run has marked the link down. A count
            // above zero means the transaction's rows are on the server.
            feito = m_db.scalar(prova, params).toInt() > 0;
        } catch (const DbError&) {
            // Still no answer: the outcome stays unknown and the loss is reported.
        }
        // Rethrows the original lost-connection error from the COMMIT.
        if (!feito)
            throw;
        m_done = true;
    }
}
