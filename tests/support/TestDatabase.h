#pragma once

#include "ConnectionProfile.h"

#include <QSettings>
#include <QString>
#include <QStringList>

// The server the test command started (VORTAN_TEST_DB_* variables), reached as root.
ConnectionProfile testServerProfile();

// `profile` on an address where nothing listens (the server binds 127.0.0.1 only), with a
// short connect timeout: a server that is down.
ConnectionProfile unreachableProfile(ConnectionProfile profile);

// A database of its own for one test, created from db/schema/<kind>.sql under a unique
// name and dropped again at the end. kinds: "order", "erp", "legacy", or "empty" for no tables.
// With VORTAN_TEST_DB_SCALED set, the server holds head office's data (scripts/db.sh load --scale):
// the first time an order or ERP database's profile is asked for, after the caller's own rows, the
// rows of the tables db/scale fills are copied in from "zovodozavu_" or "vortan" where their keys
// are free, so that a benchmark runs on head office's volume.
class TestDatabase {
public:
    explicit TestDatabase(const QString& kind, bool withDemo = false);
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    QString name() const { return m_name; }
    // Root on this database.
    ConnectionProfile profile() const;
    // Runs SQL text (several statements allowed) through the command-line client.
    void run(const QString& sql) const;
    void runFile(const QString& path) const;

private:
    void copyScaledRows() const;

    QString m_name;
    QString m_kind;
    mutable bool m_scaled = false;
};

// Runs SQL through the command-line client as root; throws std::runtime_error on failure.
void runSqlAsRoot(const QString& sql, const QString& database = {});

// Writes a connection profile as the settings file keeps it: host, port, database,
// user, password and connect_timeout under `section`.
void writeProfile(QSettings& settings, const QString& section, const ConnectionProfile& profile);

// Writes the settings the program starts with: "main" on `order`, "erp" on `erp` with every
// back-office host key on the erp's host.
void writeProgramProfiles(QSettings& settings, const TestDatabase& order, const TestDatabase& erp);

// Writes the back-office settings TryConnectDB reads to `path` and loads them: the "erp" and
// "legacy" sections on the two databases, both hosts = `host`, a 2 s connect timeout.
void loadBackOfficeSettings(const QString& path, const TestDatabase& erp, const TestDatabase& legacy,
                            const QString& host);

// A path under the source tree.
QString sourcePath(const QString& relative);
