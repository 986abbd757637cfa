#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>

// One run of vortan-cli: exit code, standard output and standard error.
struct Execucao {
    int codigo = -1;
    QByteArray saida;
    QByteArray erro;
    QJsonObject json() const { return QJsonDocument::fromJson(saida).object(); }
};

// Runs the tool with `args` and `entrada` on its standard input.
inline Execucao rodaCli(const QStringList& args, const QByteArray& entrada)
{
    QProcess cli;
    cli.start(QStringLiteral(VORTAN_CLI), args);
    EXPECT_TRUE(cli.waitForStarted());
    cli.write(entrada);
    cli.closeWriteChannel();
    EXPECT_TRUE(cli.waitForFinished(60000));
    return {cli.exitCode(), cli.readAllStandardOutput(), cli.readAllStandardError()};
}
