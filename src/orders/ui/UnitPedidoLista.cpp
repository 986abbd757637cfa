// The order list page: the grid of saved and transmitted orders, its marks and colours, the
// allowance balance and transmission.
#include "UnitPedido.h"

#include "Messages.h"
#include "PaginasPedido.h"
#include "ui_PaginaListaPedidos.h"
#include "ui_UnitPedido.h"

#include <QAction>
#include <QApplication>
#include <QTableView>

void TFormPedido::ligaLista()
{
    auto& l = *m_pagLista->ui;
    m_fonteLista.setDataSet(&m_lista.pedidos());
    m_fonteLista.cellColours = [](const DataSet& ds, int registro, int campo) {
        // Each cell's colours come from ListaPedidos::Cores.
        return ListaPedidos::Cores(ds, registro, campo);
    };
    l.DBGridPedidos->setModel(&m_fonteLista);
    l.btnIsentarCalculoVerba->hide();
    // After a transmission the totals are recomputed. While the transmission reports busy, a wait
    // cursor is held in m_cursorTransmissao, and it is released when the transmission reports
    // done.
    m_transmissao.Atualiza = [this] { CalculaTotaisPedidos(); };
    m_transmissao.Ocupado = [this](bool ocupado) {
        if (ocupado)
            m_cursorTransmissao.emplace();
        else
            m_cursorTransmissao.reset();
    };
    connect(l.btnTotais, &QPushButton::clicked, this, [this] { acao([this] { totaisDaLista(); }); });
    connect(l.BitBtn7, &QPushButton::clicked, this, [this] {
        acao([this] {
            // repaint draws at once, so the screen is up to date before the transmission starts.
            repaint();
            m_transmissao.TransmitePedidos(0);
        });
    });
    connect(m_pagLista->EnviarPedidoIndividual1, &QAction::triggered, this, [this] {
        acao([this] { m_transmissao.EnviarPedidoIndividual(pedidoSelecionado(), statusSelecionado()); });
    });
    // Edit, delete and duplicate act on the list's current order; with none there is nothing to do.
    const auto naSelecionada = [this](void (TFormPedido::*fn)(qint64, const QString&)) {
        return [this, fn] {
            if (const qint64 id = pedidoSelecionado())
                (this->*fn)(id, statusSelecionado());
        };
    };
    connect(l.BitBtn5, &QPushButton::clicked, this, naSelecionada(&TFormPedido::EditaPedido));
    connect(l.BitBtn4, &QPushButton::clicked, this, naSelecionada(&TFormPedido::ExcluiPedido));
    connect(l.BitBtn18, &QPushButton::clicked, this, naSelecionada(&TFormPedido::DuplicaPedido));
    connect(l.BitBtn6, &QPushButton::clicked, this, [this] {
        close();
        // Override cursors stack, so they are removed one by one until none is left.
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    });
    connect(l.DBGridPedidos, &QAbstractItemView::clicked, this, [this](const QModelIndex& i) {
        acao([this, i] {
            const QString texto = m_lista.TextoClique(i.row(), i.column());
            // A cell's text is shown only when TextoClique returns some.
            if (!texto.isEmpty())
                Mensagem(texto);
        });
    });
    connect(ui->PageControl1, &QTabWidget::currentChanged, this, [this](int i) {
        // Showing TabSheet1 recomputes the totals.
        if (ui->PageControl1->widget(i) == ui->TabSheet1)
            acao([this] { totaisDaLista(); });
    });
}

void TFormPedido::totaisDaLista()
{
    // A DbError on the first try leads to exactly one more try; an error from that second try goes
    // on to the caller.
    try {
        CalculaTotaisPedidos();
    } catch (const DbError&) {
        CalculaTotaisPedidos();
    }
}

void TFormPedido::AbrePedidos()
{
    const qint64 atual = pedidoSelecionado();
    // A column of -1, which occurs when nothing is current, becomes 0.
    const int coluna = std::max(m_pagLista->ui->DBGridPedidos->currentIndex().column(), 0);
    m_lista.Abre();
    // The same order stays selected when it is still listed.
    const int registro = std::max(m_lista.registroDe(atual), 0);
    if (m_fonteLista.rowCount() > registro)
        m_pagLista->ui->DBGridPedidos->setCurrentIndex(m_fonteLista.index(registro, coluna));
}

qint64 TFormPedido::pedidoSelecionado() const
{
    return m_lista.id(m_pagLista->ui->DBGridPedidos->currentIndex().row());
}

QString TFormPedido::statusSelecionado() const
{
    return m_lista.status(m_pagLista->ui->DBGridPedidos->currentIndex().row());
}
