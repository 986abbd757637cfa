#pragma once

#include "ConnectionProfile.h"

#include <QString>
#include <QVariant>

// The client's settings file (INI). Its path comes from --config FILE, otherwise
// "vortan.ini" beside the executable. Connection profiles, passwords, marker paths
// and web addresses live here; nothing of the kind is built into the program.
class Settings {
public:
    // Selects the file every later call reads; returns false when it does not exist.
    static bool load(const QString& path);
    // Checks the selected file and the connection profiles' values: empty when usable,
    // otherwise what is wrong, naming the file or the section and key.
    static QString verifica();
    static QString path();
    static QString defaultPath();
    // Reads --config FILE from the command line, falling back to defaultPath().
    static QString pathFromArguments(const QStringList& arguments);

    static QVariant value(const QString& key, const QVariant& fallback = {});

    static ConnectionProfile mainProfile();
    // Connect, read and write timeout of the order screen's background connection on [main].
    static int backgroundTimeoutSeconds();

    // Back-office hosts: the implicit connection chooses internal or external by the
    // global marker; TryConnectDB chooses by the marker beside the executable.
    struct BackOffice {
        ConnectionProfile base;  // database, user, password, timeout, external/default port
        QString internalHost;
        QString externalHost;
        QString firstHost;
        QString secondHost;
        int internalPort = 3306;
    };
    static BackOffice erpProfile();
    static BackOffice legacyProfile();

    // Marker files that select the internal server addresses.
    static QString localMarkerPath();
    static QString globalMarkerPath();

    static QString applicationDir();
};
