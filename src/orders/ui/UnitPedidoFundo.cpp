// The order screen's background refresh and timers: every statement they need runs on the
// background connection, the screen only fills what comes back.
#include "UnitPedido.h"

#include "AtualizacaoFundo.h"
#include "Messages.h"
#include "PaginasPedido.h"
#include "Session.h"
#include "Settings.h"
#include "ui_PaginaDadosPedido.h"
#include "ui_PaginaItensPedido.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QTimer>

void TFormPedido::ligaFundo()
{
    m_fundo = std::make_unique<AtualizacaoFundo>(m_db.profile(), Settings::backgroundTimeoutSeconds(), m_s.codigoRep);
    connect(m_fundo.get(), &AtualizacaoFundo::ItensLidos, this, [this](const ItensFundo& r) {
        acao([this, &r] { recebeItens(r); });
    });
    connect(m_fundo.get(), &AtualizacaoFundo::TabelasLidas, this, [this](const TabelasFundo& r) {
        acao([this, &r] { recebeTabelas(r); });
    });
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(2000);
    connect(Timer1, &QTimer::timeout, this, &TFormPedido::Timer1Timer);
    Timer1->start();
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(1000);
    connect(Timer2, &QTimer::timeout, this, &TFormPedido::Timer2Timer);
    Timer2->start();
}

void TFormPedido::atualizaItensFundo()
{
    // One at a time: while one is on its way, entering the page again adds nothing.
    m_fundo->PedeItens(m_itens.geracao());
}

void TFormPedido::recebeItens(const ItensFundo& r)
{
    if (Database::anyWaiting()) return;  // not in the middle of an action waiting for the server
    // Read before the screen's own last reload or write: what the screen holds is newer.
    if (r.geracao != m_itens.geracao())
        return;
    for (const QString& erro : r.erros)
        Mensagem(QStringLiteral("Erro CarregaTempItensPedido ") + erro);
    if (!r.lidos || !m_itens.RecebeLidos(r.geracao, r.itens))
        return;
    // Only the sums change: boxes being typed in (the discount, the item) keep their text.
    MostraSoma(m_e, r.soma);
    for (const CaixaTotal& c : CaixasTotais())
        if (c.soma)
            m_pagItens->findChild<QLineEdit*>(QString::fromLatin1(c.nome))->setText(m_e.*c.texto);
    BloqueiaCabecalho();
    update();
}

void TFormPedido::Timer1Timer()
{
    if (Database::anyWaiting()) return;  // not in the middle of an action waiting for the server
    if (m_db.isOpen() && m_dados->ui->DbTabeladePrecos->currentText().isEmpty())
        m_fundo->PedeTabelas();
}

void TFormPedido::recebeTabelas(const TabelasFundo& r)
{
    if (Database::anyWaiting()) return;  // not in the middle of an action waiting for the server
    // The user may have chosen a list meanwhile.
    if (!r.lidas || !m_dados->ui->DbTabeladePrecos->currentText().isEmpty())
        return;
    lerCabecalho();
    if (!m_cabecalho.RecebeTabelasPrecos(r.tabelas, r.codigoUnico))
        return;
    preencheListas();
    mostraCabecalho();
}

void TFormPedido::Timer2Timer()
{
    if (Database::anyWaiting()) return;  // not in the middle of an action waiting for the server
    if (m_timer2Desligado)
        return;
    if (!m_db.isOpen()) {
        // Reconnecting is the data module's business; the keep-alive stays off for good.
        Timer2->stop();
        m_timer2Desligado = true;
        return;
    }
    const QString marcador = Settings::globalMarkerPath();
    if (!marcador.isEmpty() && QFileInfo::exists(marcador))
        return;
    m_fundo->PedeConexao();
}
