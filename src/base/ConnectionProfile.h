#pragma once

#include <QString>

// What is needed to open one MySQL connection; always read from the settings file.
struct ConnectionProfile {
    QString host;
    int port = 3306;
    QString database;
    QString user;
    QString password;
    int connectTimeoutSeconds = 240;
};
