#pragma once

#include "ConnectionProfile.h"
#include "Erro.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <functional>

// A failed statement or connection; `text()` is the server's or driver's message. A refused
// duplicate (1062) is worded without the name of the index, which tells the user nothing.
class DbError : public ErroTexto {
public:
    DbError(const QString& text, int nativeCode = 0);
    int nativeCode() const { return m_code; }
    bool connectionLost() const;

private:
    int m_code;
};

// Named parameters (":i", ":x"); a name may repeat in the statement.
using SqlParams = QVariantMap;

// One MySQL connection. Parameters are bound on the client with the driver's escaping
// and each statement goes to the server as one text: one statement, one round trip.
// Statements outside a transaction commit on their own.
class Database {
public:
    explicit Database(const QString& connectionName);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    void setProfile(const ConnectionProfile& profile);
    const ConnectionProfile& profile() const { return m_profile; }

    // Opens the connection when closed (throws DbError); runs the after-connect hook.
    void open();
    void close();
    bool isOpen() const;

    // Runs one statement and returns its result set positioned before the first row.
    QSqlQuery query(const QString& sql, const SqlParams& params = {});
    // Runs one statement without a result set; returns the rows affected.
    int execute(const QString& sql, const SqlParams& params = {});
    // First column of the first row, or an invalid QVariant when there is no row.
    QVariant scalar(const QString& sql, const SqlParams& params = {});

    // The statement text as it is sent: parameters replaced by escaped literals.
    QString bind(const QString& sql, const SqlParams& params) const;
    // One value as an SQL literal ("NULL", 12.5, '2024-01-31', 'O''Brien').
    QString literal(const QVariant& value) const;

    void begin();
    void commit();
    void rollback();
    bool inTransaction() const { return m_inTransaction; }

    quint64 statementCount() const { return m_statements; }
    // True while a statement or connect of this connection waits for the server; another
    // statement on it meanwhile fails at once.
    bool waiting() const;
    // True while any connection of the calling thread waits: timers and background answers
    // skip their turn rather than run in the middle of an action.
    static bool anyWaiting();
    // The connection id the server gave this session (for diagnostics and tests).
    qint64 serverConnectionId();

    // Runs after every successful connect, on this connection; a DbError fails the connect.
    std::function<void(Database&)> afterConnect;
    // For the after-connect step: sets this session's mode to the server's without `dropped`
    // and without NO_BACKSLASH_ESCAPES, in one statement.
    void setSessionMode(const QStringList& dropped);
    // Told of every lost connection after the reconnect attempt, with its outcome; a statement
    // that finds the link still down after a failed reconnect is another lost connection.
    std::function<void(bool reconnected)> connectionLost;

    QSqlDatabase handle() const;

private:
    QSqlQuery run(const QString& text);
    void connect(int timeout);
    bool reconnect();

    QString m_name;
    ConnectionProfile m_profile;
    bool m_inTransaction = false;
    bool m_linkDown = false;  // the last reconnect failed, or a statement timed out
    bool m_connecting = false;
    QString m_reconnectError;  // why the last reconnect failed
    quint64 m_statements = 0;
};

// Rolls the transaction back unless commit() was called.
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();
    // Commits when the outcome of a COMMIT whose answer was lost can be told: the server kept
    // all of the transaction or none of it, so `prova`, counting rows only this transaction
    // writes, finds them on a new session exactly when it was committed. Otherwise it fails
    // as commit() does.
    void commit(const QString& prova, const SqlParams& params);

private:
    Database& m_db;
    bool m_done = false;
};
