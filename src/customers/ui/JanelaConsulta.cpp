#include "JanelaConsulta.h"

#include <QDialog>
#include <QScreen>
#include <QWindow>

void MostraSobre(QDialog* consulta, QWidget* solicitante)
{
    QWidget* janela = solicitante ? solicitante->window() : nullptr;
    if (janela && consulta->parentWidget() != janela) {
        const QSize tamanho = consulta->size();
        consulta->setParent(janela, consulta->windowFlags() | Qt::Dialog);
        consulta->resize(tamanho);
    }
    consulta->setModal(false);
    if (QScreen* tela = janela ? janela->screen() : consulta->screen()) {
        QRect area = consulta->frameGeometry();
        area.moveCenter(tela->availableGeometry().center());
        consulta->move(area.topLeft());
    }
    consulta->show();
    consulta->raise();
    // activateWindow() skips a window whose owner is active; the lookup must take the keys.
    if (QWindow* janelaNativa = consulta->windowHandle())
        janelaNativa->requestActivate();
}

void FocaNoSolicitante(QWidget* alvo)
{
    if (!alvo)
        return;
    if (QWindow* janelaNativa = alvo->window()->windowHandle())
        janelaNativa->requestActivate();
    alvo->setFocus(Qt::OtherFocusReason);
}
