/*
 * Sets pt_BR as the default display locale and installs Qt's base translation, taken from the
 * first of three folders that has one.
 */
#include "Traducao.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

QTranslator* InstalaTraducaoPortugues(QCoreApplication& app)
{
    // Display only: SQL text never goes through the locale.
    const QLocale ptBR(QLocale::Portuguese, QLocale::Brazil);
    QLocale::setDefault(ptBR);

    const QString beside = QCoreApplication::applicationDirPath();
    const QStringList pastas{beside, QDir(beside).filePath(QStringLiteral("translations")),
                             QLibraryInfo::path(QLibraryInfo::TranslationsPath)};
    auto* tradutor = new QTranslator(&app);
    // Each folder is tried with the same translator. A failed load or install moves on to the next
    // folder, and the translator is deleted when none works.
    for (const QString& pasta : pastas)
        if (tradutor->load(ptBR, QStringLiteral("qtbase"), QStringLiteral("_"), pasta)
            && QCoreApplication::installTranslator(tradutor))
            return tradutor;
    delete tradutor;
    return nullptr;
}
