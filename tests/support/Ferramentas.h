#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// Output of a command-line tool (pdftotext, pdfinfo), or "<tool failed>".
inline QString SaidaDe(const QString& programa, const QStringList& args)
{
    QProcess p;
    p.start(programa, args);
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QStringLiteral("<%1 failed>").arg(programa);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A PDF's text as pdftotext lays it out.
inline QString TextoPdf(const QString& arquivo)
{
    return SaidaDe(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), arquivo, QStringLiteral("-")});
}

// The same with each line's words single-spaced, so column spacing does not matter.
inline QString LinhasPdf(const QString& arquivo)
{
    QStringList linhas;
    for (const QString& l : TextoPdf(arquivo).split(u'\n'))
        linhas << l.simplified();
    return linhas.join(u'\n');
}
