#pragma once

#include <QString>

// What is needed to open one MySQL connection; always read from the settings file.
struct ConnectionProfile {
    // Which server this is, as messages name it ("principal", "do ERP", "do sistema antigo");
    // set by the settings for each kind of profile, not read from the file.
    QString servidor;
    QString host;
    int port = 3306;
    QString database;
    QString user;
    QString password;
    int connectTimeoutSeconds = 240;
    // A reconnect inside an action waits this long, not connectTimeoutSeconds: the user is waiting.
    int reconnectTimeoutSeconds = 10;
    // A server or link that stops answering fails the statement after these instead of
    // blocking for good; long enough for the slowest real statement.
    int readTimeoutSeconds = 120;
    int writeTimeoutSeconds = 120;
    // With sslRequired a server without TLS is refused before anything of the login is sent;
    // the server's certificate is checked against sslCa and, with sslVerifyHost, must name the
    // host. sslCert and sslKey are the client's own, when asked for.
    bool sslRequired = false;
    bool sslVerifyHost = true;
    QString sslCa;
    QString sslCert;
    QString sslKey;
};
