/*
 * Calls InstalaTraducaoPortugues, the function the program's start uses, and checks that Qt's own
 * texts come out in Brazilian Portuguese: the locale, a line edit's context menu, and a print
 * preview dialog's title and actions. At the end the translator is removed and deleted and the
 * saved default locale is restored, so later tests see Qt as it was.
 */
#include "QtPrinters.h"
#include "Traducao.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTranslator>

#include <memory>

namespace {
// Keeps only actions that show text, skipping separators and empty entries. The part after a tab,
// where Qt puts the shortcut, is dropped.
QStringList textos(const QList<QAction*>& acoes)
{
    QStringList out;
    for (const QAction* a : acoes)
        if (!a->isSeparator() && !a->text().isEmpty())
            out << a->text().section(u'\t', 0, 0);  // without the shortcut
    return out;
}
}  // namespace

// Through the function the program's start uses.
TEST(TraducaoTest, QtDialogsAndMenusSpeakPortuguese)
{
    // The default locale is saved before the call changes it, and restored at the end.
    const QLocale antes;
    QTranslator* traducao = InstalaTraducaoPortugues(*QCoreApplication::instance());
    ASSERT_NE(traducao, nullptr) << "qtbase_pt_BR.qm not found";
    EXPECT_EQ(QLocale().name(), "pt_BR");

    QLineEdit edit;
    const std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    EXPECT_EQ(textos(menu->actions()), QStringList({"&Desfazer", "&Refazer", "Recor&tar", "&Copiar", "C&olar",
                                                    "Excluir", "Selecionar tudo"}));

    QPrinter printer;
    QPrintPreviewDialog preview(&printer);
    EXPECT_EQ(preview.windowTitle(), "Visualizar impressão");
    const QStringList botoes = textos(preview.findChildren<QAction*>());
    for (const char* t : {"Próxima página", "Página anterior", "Ajustar à largura", "Ampliar", "Reduzir", "Retrato",
                          "Paisagem", "Imprimir", "Configuração da página"})
        EXPECT_TRUE(botoes.contains(QString::fromUtf8(t))) << t << " in " << botoes.join('|').toStdString();

    // The translator is removed from the application before it is deleted.
    QCoreApplication::removeTranslator(traducao);
    delete traducao;
    QLocale::setDefault(antes);
}
