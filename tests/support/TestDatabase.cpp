/*
 * Manages throwaway MariaDB databases for tests by piping SQL through the mariadb command-line
 * client, with the server taken from VORTAN_TEST_* environment variables. Each TestDatabase
 * creates a uniquely named database with its schema and optional demo data, and drops it when
 * destroyed. Its profile() copies scaled rows in lazily the first time it is asked. The remaining
 * helpers write connection profiles into the settings files the program reads.
 */
#include "TestDatabase.h"

#include "Settings.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QFile>
#include <QProcess>

#include <stdexcept>

namespace {
QString env(const char* name, const char* fallback)
{
    // An empty variable counts as unset, so the fallback is used.
    const QByteArray v = qgetenv(name);
    return v.isEmpty() ? QString::fromLatin1(fallback) : QString::fromLocal8Bit(v);
}

void runClient(const QByteArray& input, const QString& database)
{
    const ConnectionProfile p = testServerProfile();
    // --no-defaults keeps client option files on the machine from changing the connection.
    QStringList args{"--no-defaults", "--default-character-set=utf8mb4", "-h", p.host, "-P", QString::number(p.port),
                     "-u", p.user};
    // Without a database, the script runs with none selected, which CREATE DATABASE needs.
    if (!database.isEmpty())
        args << database;
    QProcess client;
    // The password goes through the environment, never on a command line others can read.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("MYSQL_PWD"), p.password);
    client.setProcessEnvironment(environment);
    client.start(QStringLiteral("mariadb"), args);
    if (!client.waitForStarted())
        throw std::runtime_error("mariadb client not found");
    client.write(input);
    // Closing standard input ends the script, so the client exits after the last statement.
    client.closeWriteChannel();
    client.waitForFinished(300000);
    // A crash or a non-zero exit raises an error that carries the client's error output.
    if (client.exitStatus() != QProcess::NormalExit || client.exitCode() != 0)
        throw std::runtime_error(("SQL failed: " + client.readAllStandardError()).toStdString());
}
}  // namespace

ConnectionProfile testServerProfile()
{
    ConnectionProfile p;
    p.host = env("VORTAN_TEST_DB_HOST", "127.0.0.1");
    p.port = env("VORTAN_TEST_DB_PORT", "33306").toInt();
    p.user = env("VORTAN_TEST_DB_USER", "root");
    // The private server's root password is generated per instance; scripts/test.sh hands it over.
    p.password = env("VORTAN_TEST_DB_PASSWORD", "");
    p.connectTimeoutSeconds = 10;
    return p;
}

ConnectionProfile unreachableProfile(ConnectionProfile profile)
{
    // Keeps the port, user and database. Only the host moves, and the timeout drops to 2 seconds
    // so a failed connection fails quickly.
    profile.host = QStringLiteral("127.0.0.2");
    profile.connectTimeoutSeconds = 2;
    return profile;
}

QString sourcePath(const QString& relative)
{
    return QStringLiteral(VORTAN_SOURCE_DIR "/") + relative;
}

void writeProfile(QSettings& settings, const QString& section, const ConnectionProfile& profile)
{
    settings.setValue(section + "/host", profile.host);
    settings.setValue(section + "/port", profile.port);
    settings.setValue(section + "/database", profile.database);
    settings.setValue(section + "/user", profile.user);
    settings.setValue(section + "/password", profile.password);
    settings.setValue(section + "/connect_timeout", profile.connectTimeoutSeconds);
}

void writeProgramProfiles(QSettings& settings, const TestDatabase& order, const TestDatabase& erp)
{
    writeProfile(settings, "main", order.profile());
    writeProfile(settings, "erp", erp.profile());
    // All four host keys of the erp section point at the test ERP host.
    for (const char* key : {"internal_host", "external_host", "first_host", "second_host"})
        settings.setValue(QStringLiteral("erp/%1").arg(key), erp.profile().host);
}

void loadBackOfficeSettings(const QString& path, const TestDatabase& erp, const TestDatabase& legacy,
                            const QString& host)
{
    QSettings s(path, QSettings::IniFormat);
    for (const QString section : {"erp", "legacy"}) {
        writeProfile(s, section, (section == "erp" ? erp : legacy).profile());
        s.setValue(section + "/first_host", host);
        s.setValue(section + "/second_host", host);
        // Overrides the timeout that writeProfile has just written.
        s.setValue(section + "/connect_timeout", 2);
    }
    // Flushed to disk before Settings::load reads the file.
    s.sync();
    Settings::load(path);
}

void runSqlAsRoot(const QString& sql, const QString& database) { runClient(sql.toUtf8(), database); }

TestDatabase::TestDatabase(const QString& kind, bool withDemo)
{
    static QAtomicInt counter;
    // Example: the third TestDatabase made by process 4242, of kind erp, is t_erp_4242_2. The
    // atomic counter keeps names distinct across threads, and the pid keeps them distinct across
    // processes.
    m_name = QStringLiteral("t_%1_%2_%3").arg(kind).arg(QCoreApplication::applicationPid()).arg(counter.fetchAndAddRelaxed(1));
    m_kind = kind;
    // Dropping first clears any leftover database with the same name.
    runSqlAsRoot(QStringLiteral("DROP DATABASE IF EXISTS `%1`; CREATE DATABASE `%1` CHARACTER SET utf8mb4;").arg(m_name));
    // Kind empty gets the bare database, with no schema.
    if (kind == QLatin1String("empty"))
        return;
    runFile(sourcePath(QStringLiteral("db/schema/%1.sql").arg(kind)));
    if (withDemo)
        runFile(sourcePath(QStringLiteral("db/demo/%1.sql").arg(kind)));
}

TestDatabase::~TestDatabase()
{
    // Errors are swallowed so the destructor never throws.
    try {
        runSqlAsRoot(QStringLiteral("DROP DATABASE IF EXISTS `%1`;").arg(m_name));
    } catch (const std::exception&) {
        // a leftover test database is harmless: the server lives in a temporary folder
    }
}

void TestDatabase::copyScaledRows() const
{
    // Set first, so profile() tries the copy at most once per object, even when the copy throws.
    m_scaled = true;
    const QString source = m_kind == QLatin1String("order") ? QStringLiteral("zovodozavu_")
                           : m_kind == QLatin1String("erp") ? QStringLiteral("vortan")
                                                              : QString();
    // Kinds other than order and erp, or an unset VORTAN_TEST_DB_SCALED, copy nothing.
    if (source.isEmpty() || qEnvironmentVariableIsEmpty("VORTAN_TEST_DB_SCALED"))
        return;
    QFile list(sourcePath(QStringLiteral("db/scale/%1.tables").arg(m_kind)));
    if (!list.open(QIODevice::ReadOnly | QIODevice::Text))
        throw std::runtime_error(("cannot read " + list.fileName()).toStdString());
    // Reads table names one per line, skipping blank lines. Each table is then copied with key
    // checks off, so tables load in any order, and INSERT IGNORE skips rows that collide with
    // existing keys.
    const QStringList tables = QString::fromUtf8(list.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // One statement per table: the largest copy stays well within the client's time limit.
    for (const QString& table : tables)
        run(QStringLiteral("SET SESSION foreign_key_checks = 0, unique_checks = 0; "
                           "INSERT IGNORE INTO `%1` SELECT * FROM `%2`.`%1`;")
                .arg(table, source));
    // Refreshes the index statistics of every copied table after the bulk load.
    run(QStringLiteral("ANALYZE TABLE `%1`;").arg(tables.join(QStringLiteral("`, `"))));
}

ConnectionProfile TestDatabase::profile() const
{
    // The scaled copy is deferred until a profile is first requested.
    if (!m_scaled)
        copyScaledRows();
    ConnectionProfile p = testServerProfile();
    p.database = m_name;
    return p;
}

void TestDatabase::run(const QString& sql) const { runClient(sql.toUtf8(), m_name); }

void TestDatabase::runFile(const QString& path) const
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(("cannot read " + path).toStdString());
    runClient(f.readAll(), m_name);
}
