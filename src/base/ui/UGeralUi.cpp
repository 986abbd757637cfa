/*
 * Helpers for the Qt screens: a tab switcher that leaves one page reachable, a Progresso backed by
 * a QProgressBar whose updates let painting run but hold back user input, a file opener registered
 * through setAbridorArquivos that hands files to the desktop, and a wait-cursor guard whose
 * constructor and destructor pair the override cursor.
 */
#include "UGeralUi.h"

#include <QApplication>

#include <QCoreApplication>
#include <QDesktopServices>
#include <QProgressBar>
#include <QTabWidget>
#include <QUrl>

void MostraAba(QTabWidget* paginas, QWidget* pagina)
{
    const int alvo = paginas->indexOf(pagina);
    for (int i = 0; i < paginas->count(); ++i) {
        paginas->setTabVisible(i, i == alvo);
        paginas->setTabEnabled(i, i == alvo);
    }
    // When `pagina` is not one of the tabs, indexOf gives -1, so every tab ends hidden and
    // disabled and the current index is left as it was.
    if (alvo >= 0)
        paginas->setCurrentIndex(alvo);
}

void BarraProgresso::inicia(int maximo)
{
    m_barra->setMaximum(maximo);
    m_barra->setValue(0);
    m_barra->setVisible(true);
    // Events are processed once here so the bar shows at zero before the work starts.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void BarraProgresso::posicao(int valor)
{
    m_barra->setValue(valor);
    // Keep the bar moving during a long export without letting the user act meanwhile.
    if (valor % 50 == 0)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void BarraProgresso::termina()
{
    m_barra->reset();
    m_barra->setVisible(false);
}

void InstalaAbridorArquivosDesktop()
{
    setAbridorArquivos([](const QString& arquivo) { QDesktopServices::openUrl(QUrl::fromLocalFile(arquivo)); });
}

CursorOcupado::CursorOcupado() { QApplication::setOverrideCursor(Qt::WaitCursor); }

CursorOcupado::~CursorOcupado() { QApplication::restoreOverrideCursor(); }
