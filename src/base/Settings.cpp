#include "Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace {
QString g_path;

// An unquoted value with commas is read back as a list; joined, a password such as
// "ab,cd" stays what was typed.
QString text(const QString& key, const QString& fallback = {})
{
    const QVariant v = Settings::value(key, fallback);
    return v.typeId() == QMetaType::QStringList ? v.toStringList().join(u',') : v.toString();
}

Settings::BackOffice backOffice(const QString& section, const Settings::BackOffice& defaults)
{
    Settings::BackOffice b;
    b.base.port = Settings::value(section + "/port", defaults.base.port).toInt();
    b.base.database = text(section + "/database", defaults.base.database);
    b.base.user = text(section + "/user", defaults.base.user);
    b.base.password = text(section + "/password");
    b.base.connectTimeoutSeconds = Settings::value(section + "/connect_timeout", 3).toInt();
    b.internalHost = text(section + "/internal_host", defaults.internalHost);
    b.externalHost = text(section + "/external_host", defaults.externalHost);
    b.firstHost = text(section + "/first_host", defaults.firstHost);
    b.secondHost = text(section + "/second_host", defaults.secondHost);
    b.internalPort = Settings::value(section + "/internal_port", defaults.internalPort).toInt();
    b.base.host = b.externalHost;
    return b;
}
}  // namespace

bool Settings::load(const QString& path)
{
    g_path = path;
    return QFileInfo::exists(path);
}

QString Settings::path()
{
    return g_path.isEmpty() ? defaultPath() : g_path;
}

QString Settings::applicationDir()
{
    return QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
}

QString Settings::defaultPath()
{
    return QDir(applicationDir()).filePath("vortan.ini");
}

QString Settings::pathFromArguments(const QStringList& arguments)
{
    const auto at = arguments.indexOf("--config");
    if (at >= 0 && at + 1 < arguments.size())
        return arguments.at(at + 1);
    return defaultPath();
}

QVariant Settings::value(const QString& key, const QVariant& fallback)
{
    QSettings s(path(), QSettings::IniFormat);
    return s.value(key, fallback);
}

ConnectionProfile Settings::mainProfile()
{
    ConnectionProfile p;
    p.host = text("main/host", "localhost");
    p.port = value("main/port", 3306).toInt();
    p.database = text("main/database", "zovodozavu_");
    p.user = text("main/user", "zovodozavu_");
    p.password = text("main/password");
    p.connectTimeoutSeconds = value("main/connect_timeout", 240).toInt();
    return p;
}

Settings::BackOffice Settings::erpProfile()
{
    BackOffice d;
    d.base.port = 3306;
    d.base.database = "vortan";
    d.base.user = "representante";
    d.internalHost = d.externalHost = d.firstHost = d.secondHost = "localhost";
    return backOffice("erp", d);
}

Settings::BackOffice Settings::legacyProfile()
{
    const BackOffice erp = erpProfile();
    BackOffice d;
    d.base.port = 3307;
    d.base.database = "caixa";
    d.base.user = "root";
    d.internalHost = erp.internalHost;
    d.externalHost = erp.externalHost;
    d.firstHost = erp.firstHost;
    d.secondHost = erp.secondHost;
    return backOffice("legacy", d);
}

QString Settings::localMarkerPath()
{
    const QString p = text("markers/local", "Arquivo.txt");
    return p.isEmpty() ? QString() : QDir(applicationDir()).filePath(p);
}

QString Settings::globalMarkerPath()
{
#ifdef Q_OS_WIN
    return text("markers/global", "C:\\Vortan\\Arquivo.txt");
#else
    return text("markers/global");
#endif
}
