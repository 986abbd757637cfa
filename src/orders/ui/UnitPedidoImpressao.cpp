// The print page of the order screen.
#include "UnitPedido.h"

#include "Messages.h"
#include "PaginasPedido.h"
#include "RelatorioUi.h"
#include "UGeralUi.h"
#include "ui_PaginaImpressaoPedido.h"

#include <QDateEdit>
#include <QDir>
#include <QFileDialog>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableView>

namespace {
// Documents, where a print for the customer is proposed.
QString arquivoProposto(const PedidoImpresso& p)
{
    // NomePdfPedido builds the proposed name from the order id and the company name, and both the
    // preview and the save dialog start from it.
    const QString pasta = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QDir(pasta).filePath(NomePdfPedido(p.id, p.razaoSocial));
}
}  // namespace

// Every button runs its work through acao. The dates are set last, so both of them start at today.
void TFormPedido::ligaImpressao()
{
    auto& p = *m_pagImpressao->ui;
    p.DBGrid1->setModel(&m_fonteImpressao);
    connect(p.BitBtn10, &QPushButton::clicked, this, [this] { acao([this] { ConsultaPedidosImpressao(); }); });
    connect(p.BitBtn15, &QPushButton::clicked, this, [this] { acao([this] { ImprimePedido(); }); });
    connect(p.BtnSalvarPdfPedido, &QPushButton::clicked, this, [this] { acao([this] { salvarPdfPedido(); }); });
    ativaImpressao();
}

void TFormPedido::ativaImpressao()
{
    const QDate hoje = QDate::currentDate();
    m_pagImpressao->ui->DTIni->setDate(hoje);
    m_pagImpressao->ui->DtFim->setDate(hoje);
}

void TFormPedido::ConsultaPedidosImpressao()
{
    CursorOcupado ocupado;
    auto& p = *m_pagImpressao->ui;
    m_impressao.ConsultaPedidosImpressao(p.DTIni->date(), p.DtFim->date());
    // After a search that finds orders, the first row becomes current, so the user can print
    // without clicking a row first.
    if (m_impressao.pedidos.RecordCount() > 0)
        p.DBGrid1->setCurrentIndex(m_fonteImpressao.index(0, 0));
}

// On true, saida holds the order built by m_impressao. False comes only after a message, either
// because no valid row is current or because the id was not found.
bool TFormPedido::pedidoImpressoSelecionado(PedidoImpresso& saida)
{
    const int registro = m_pagImpressao->ui->DBGrid1->currentIndex().row();
    const DataSet& ds = m_impressao.pedidos;
    if (!ds.Active() || registro < 0 || registro >= ds.RecordCount()) {
        Mensagem(QStringLiteral("Selecione o pedido a imprimir!"));
        return false;
    }
    const qint64 id = ds.Value(registro, QStringLiteral("id")).toLongLong();
    bool achou = false;
    {
        CursorOcupado ocupado;  // gone before the message
        achou = m_impressao.ImprimePedido(id, saida, LogotipoRelatorio());
    }
    if (!achou)
        Mensagem(QString::fromUtf8("Pedido %1 não foi encontrado!").arg(id));
    return achou;
}

void TFormPedido::ImprimePedido()
{
    PedidoImpresso p;
    if (pedidoImpressoSelecionado(p))
        PreviewRelatorioComPlanilha(p.relatorio, this, arquivoProposto(p));
}

void TFormPedido::salvarPdfPedido()
{
    PedidoImpresso p;
    if (!pedidoImpressoSelecionado(p))
        return;
    const QString arquivo = QFileDialog::getSaveFileName(this, QStringLiteral("Salvar PDF"), arquivoProposto(p),
                                                         QStringLiteral("PDF (*.pdf)"));
    // An empty name means the dialog was cancelled, so nothing is written.
    if (arquivo.isEmpty())
        return;
    QString erro;
    // A failed save shows, as an error message, the text that SalvaRelatorioPdf put in erro.
    if (!SalvaRelatorioPdf(p.relatorio, arquivo, &erro))
        Mensagem(QStringLiteral("Erro ao salvar PDF ") + erro, QStringLiteral("Atenção"), MsgIcon::Error);
}
