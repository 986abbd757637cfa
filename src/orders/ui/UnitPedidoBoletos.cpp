// The open boletos page of the order screen.
#include "UnitPedido.h"

#include "Formato.h"
#include "Messages.h"
#include "PaginasPedido.h"
#include "Session.h"
#include "UGeralUi.h"
#include "UdmE.h"
#include "ui_PaginaBoletosPedido.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

// Sets the boletos grid to its data source and wires the page. The event filter sends the search
// box's keys here, so F1 reaches eventFilterBoletos. Both buttons run inside acao.
void TFormPedido::ligaBoletos()
{
    auto& b = *m_pagBoletos->ui;
    b.DBGrid5->setModel(&m_fonteBoletos);
    b.EdPesquisaBoleto->installEventFilter(this);
    connect(b.SpeedButton4, &QPushButton::clicked, this, [this] { acao([this] { consultaClienteBoleto(); }); });
    connect(b.BitBtn14, &QPushButton::clicked, this, [this] { acao([this] { consultaBoletos(); }); });
}

bool TFormPedido::eventFilterBoletos(QObject* watched, QKeyEvent* key)
{
    // Only F1 in the search box is consumed. Any other key or widget returns false, so the key
    // goes on to its normal handling.
    if (watched != m_pagBoletos->ui->EdPesquisaBoleto || key->key() != Qt::Key_F1)
        return false;
    acao([this] { consultaClienteBoleto(); });
    return true;
}

void TFormPedido::consultaClienteBoleto()
{
    // Without the customer lookup screen this does nothing. Its origin "Boleto" tells the lookup
    // which target gets the chosen customer.
    if (!FormConsultaCliente)
        return;
    FormConsultaCliente->origem = QStringLiteral("Boleto");
    FormConsultaCliente->Mostra(this);
}

void TFormPedido::consultaBoletos()
{
    auto& b = *m_pagBoletos->ui;
    if (!dme)
        return;
    QString erro;
    bool consultou = false;
    b.EdTotalBoleto->setText(FormatFloat(kMascaraDuasCasas, 0));  // also when the statement fails
    {
        CursorOcupado ocupado;  // gone before the message
        consultou = m_boletos.ConsultaBoletos(*dme, b.EdPesquisaBoleto->text(), m_s.codigoRep, erro);
    }
    b.EdTotalBoleto->setText(FormatFloat(kMascaraDuasCasas, m_boletos.total));
    // A successful query ends here with no message. On failure the error is shown once the busy
    // cursor is gone, and focus returns to the search box for another try.
    if (consultou)
        return;
    Mensagem(erro);
    b.EdPesquisaBoleto->setFocus();
}
