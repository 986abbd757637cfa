#pragma once

#include "MariaWait.h"

#include <QDeadlineTimer>
#include <QSqlDriver>
#include <QSqlError>

typedef struct st_mysql MYSQL;

// Qt SQL driver over MariaDB Connector/C, text protocol only: what Database and the row model
// use. Every call to the server goes through the non-blocking API, so the waiter decides how
// the calling thread waits. Connect options (';'-separated, NAME=value):
//   MYSQL_OPT_CONNECT_TIMEOUT, MYSQL_OPT_READ_TIMEOUT, MYSQL_OPT_WRITE_TIMEOUT  seconds
//   SSL_CA, SSL_CERT, SSL_KEY                                                   file paths
//   MYSQL_OPT_SSL_ENFORCE=1              no TLS from the server: refused before the login is sent
//   MYSQL_OPT_SSL_VERIFY_SERVER_CERT=1   the certificate must name the host connected to
class MariaDriver : public QSqlDriver {
    Q_OBJECT
public:
    static constexpr const char* kName = "VORTAN_MARIADB";
    // Makes the driver known to QSqlDatabase under kName; safe to call more than once.
    static void registerDriver();

    explicit MariaDriver(QObject* parent = nullptr);
    ~MariaDriver() override;

    bool hasFeature(DriverFeature feature) const override;
    bool open(const QString& db, const QString& user, const QString& password, const QString& host, int port,
              const QString& options) override;
    void close() override;
    QSqlResult* createResult() const override;
    QString formatValue(const QSqlField& field, bool trimStrings = false) const override;
    QString escapeIdentifier(const QString& identifier, IdentifierType type) const override;
    QVariant handle() const override;

    // Waits of the calling thread go through `waiter` from now on (an empty one: the
    // blocking wait again); other threads keep waiting blocked.
    static void setWaiter(MariaWaiter waiter);
    // True while a call of this connection waits for the server.
    bool waiting() const { return m_waiting > 0; }
    // True while a call of any connection of the calling thread waits.
    static bool anyWaiting();
    // What the next calls are for, for whoever waits ("consulta a pedido").
    void setWhat(const QString& what) { m_what = what; }
    // The last call was given up by the user: its link is shut, nothing more comes of it.
    bool cancelled() const { return m_cancelled; }

    // Runs one non-blocking call to its end: `start()` and `cont(ready)` return the
    // status Connector/C waits for, 0 when done. The caller checks waiting() first:
    // Connector/C cannot take a second call on a handle whose call is pending.
    template <typename Start, typename Cont>
    void run(Start start, Cont cont)
    {
        m_cancelled = false;
        int status = start();
        if (status == 0)
            return;
        Waiting mark(*this);
        while (status != 0)
            status = cont(waitFor(status));
    }

    MYSQL* mysql() const { return m_mysql; }
    QSqlError makeError(const QString& text, QSqlError::ErrorType type) const;
    // The error of a call refused because another one of this connection still waits.
    QSqlError busyError() const;

private:
    struct Waiting {
        explicit Waiting(MariaDriver& d);
        ~Waiting();
        MariaDriver& driver;
    };
    int waitFor(int status);
    int giveUp(qintptr socket, int status);

    MYSQL* m_mysql = nullptr;
    QString m_what;
    int m_waiting = 0;
    bool m_cancelled = false;
    bool m_abandoned = false;   // the socket was shut mid-call: by the user or the deadline
    QDeadlineTimer m_deadline;  // the whole connect, TLS and login included
};
