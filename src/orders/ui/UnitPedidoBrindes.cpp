// The gifts and exchanges pages of the order screen.
#include "UnitPedido.h"

#include "PaginasPedido.h"
#include "SelecaoPorChave.h"
#include "ui_PaginaBrindesPedido.h"
#include "ui_PaginaDadosPedido.h"
#include "ui_PaginaTrocasPedido.h"
#include "ui_UnitPedido.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QTableView>

namespace {
// Shows only `colunas` of the grid's dataset, in that order, whenever it is reopened.
void mostraColunas(QTableView* grade, DataSource& fonte, const QStringList& colunas)
{
    // The lambda runs on each modelReset, so the layout is applied again every time the dataset is
    // reopened. First it hides every field not named in `colunas`, matching names
    // case-insensitively. Then it moves each named field that exists to visual position i. For the
    // gifts grid, "produto" ends up second and "valor" fourth.
    grade->setModel(&fonte);
    QObject::connect(&fonte, &QAbstractItemModel::modelReset, grade, [grade, &fonte, colunas] {
        const DataSet* ds = fonte.dataSet();
        if (!ds)
            return;
        for (int c = 0; c < ds->FieldCount(); ++c)
            grade->setColumnHidden(c, !colunas.contains(ds->Field(c).FieldName, Qt::CaseInsensitive));
        for (int i = 0; i < colunas.size(); ++i)
            if (const int f = ds->FieldIndex(colunas[i]); f >= 0)
                grade->horizontalHeader()->moveSection(grade->horizontalHeader()->visualIndex(f), i);
    });
}

// Returns 0 when there is no dataset, no current row (row -1), or a row past RecordCount. The
// delete buttons treat only an id above 0 as a selection.
qint64 idSelecionado(QTableView* grade, DataSet* ds)
{
    const int registro = grade->currentIndex().row();
    if (!ds || registro < 0 || registro >= ds->RecordCount())
        return 0;
    return ds->Value(registro, QStringLiteral("id")).toLongLong();
}
}  // namespace

void TFormPedido::ligaBrindesTrocas()
{
    auto& b = *m_pagBrindes->ui;
    auto& t = *m_pagTrocas->ui;
    mostraColunas(b.DBGrid4, m_fonteBrindes, {"codigo_produto", "produto", "quantidade", "valor"});
    mostraColunas(t.DBGrid3, m_fonteTrocas, {"codigo", "produto", "motivo", "quantidade"});
    // Leaving a box may reload a grid under the click that left it: the row clicked stays chosen.
    MantemSelecaoPorChave(b.DBGrid4, {QStringLiteral("id")});
    MantemSelecaoPorChave(t.DBGrid3, {QStringLiteral("id")});
    t.CbTrocaMotivo->addItems(BrindesTrocas::motivosTroca());
    t.CbTrocaMotivo->setCurrentIndex(0);
    // These three boxes send their keys to this form's event filter, where
    // eventFilterBrindesTrocas handles Down, F1 and typed characters.
    for (QWidget* w : {static_cast<QWidget*>(b.EdBrindeCodigo), static_cast<QWidget*>(t.EdTrocaCodigo),
                       static_cast<QWidget*>(t.CbTrocaMotivo)})
        w->installEventFilter(this);

    // Entering the product box loads the gift for the code just typed. The box is reached only
    // after the code is filled.
    aoEntrar(b.EdBrindeProduto, [this] { brindesTrocas([this] { m_pedido.CarregaBrinde(); }); });
    for (QWidget* caixa : {b.EdBrindeQuantidade, b.EdBrindeValor}) {
        aoSair(caixa, [this] {
            const auto& p = *m_pagBrindes->ui;
            // Nothing typed: leaving the page is no attempt to add a gift.
            if (p.EdBrindeCodigo->text().isEmpty() && p.EdBrindeQuantidade->text().isEmpty())
                return;
            brindesTrocas([this] { m_pedido.GravaBrinde(); });
        });
    }
    connect(b.SpeedButton2, &QPushButton::clicked, this,
            [this] { acao([this] { consultaProdutoPara(QStringLiteral("Brinde"), true); }); });
    connect(b.BitBtn9, &QPushButton::clicked, this, [this] {
        acao([this] {
            // The context is prepared before the id is read from the grid, and nothing is deleted
            // when no row is current.
            preparaContexto();
            const qint64 id = idSelecionado(m_pagBrindes->ui->DBGrid4, m_fonteBrindes.dataSet());
            if (id > 0)
                brindesTrocas([this, id] { m_pedido.ExcluiBrinde(id); });
        });
    });

    // Leaving the code box loads the exchange product. Entering the product box then sends focus
    // straight on to the reason.
    aoSair(t.EdTrocaCodigo, [this] { brindesTrocas([this] { m_pedido.CarregaProdutoTroca(); }); });
    aoEntrar(t.EdTrocaProduto, [this] { m_pagTrocas->ui->CbTrocaMotivo->setFocus(); });
    aoSair(t.EdTrocaQuantidade, [this] {
        const auto& p = *m_pagTrocas->ui;
        if (p.EdTrocaCodigo->text().isEmpty() && p.EdTrocaQuantidade->text().isEmpty())
            return;
        brindesTrocas([this] { m_pedido.InsereTroca(); });
    });
    connect(t.SpeedButton1, &QPushButton::clicked, this,
            [this] { acao([this] { consultaProdutoPara(QStringLiteral("Troca"), true); }); });
    connect(t.BitBtn8, &QPushButton::clicked, this, [this] {
        acao([this] {
            preparaContexto();
            const qint64 id = idSelecionado(m_pagTrocas->ui->DBGrid3, m_fonteTrocas.dataSet());
            if (id > 0)
                brindesTrocas([this, id] { m_pedido.ExcluiTroca(id); });
        });
    });
    // Registration happens only if the product lookup exists. The origins "Brinde" and "Troca"
    // match those that consultaProdutoPara sets.
    if (m_consultaProduto) {
        m_consultaProduto->registraDestino(QStringLiteral("Brinde"), this);
        m_consultaProduto->registraDestino(QStringLiteral("Troca"), this);
    }
}

bool TFormPedido::eventFilterBrindesTrocas(QObject* watched, QKeyEvent* k)
{
    auto& b = *m_pagBrindes->ui;
    auto& t = *m_pagTrocas->ui;
    // Down opens the lookup without setting a price list. The page's button passes comTabela true
    // and so also sets the current list.
    if (watched == b.EdBrindeCodigo && k->key() == Qt::Key_Down) {
        acao([this] { consultaProdutoPara(QStringLiteral("Brinde"), false); });
        return true;
    }
    if (watched == t.EdTrocaCodigo && k->key() == Qt::Key_F1) {
        acao([this] { consultaProdutoPara(QStringLiteral("Troca"), false); });
        return true;
    }
    // The reason is chosen from the list; typed characters are dropped.
    if (watched == t.CbTrocaMotivo)
        return !k->text().isEmpty() && k->key() != Qt::Key_Backspace && k->text().front().isPrint();
    return false;
}

void TFormPedido::entraBrindes()
{
    brindesTrocas([this] { m_pedido.EntraBrindes(); });
}

void TFormPedido::entraTrocas()
{
    brindesTrocas([this] { m_pedido.EntraTrocas(); });
}

// Runs through the same read, act and show cycle as the page actions, so the header's bonus box is
// enabled again afterwards.
void TFormPedido::AtualizaBonificadoPorBrindes()
{
    brindesTrocas([this] { m_pedido.brindesTrocas().AtualizaBonificadoPorBrindes(); });
}

// The header and the page boxes are read into the state before `fn` runs, so `fn` works on what is
// on screen. Without these reads it would act on stale text. The context is prepared before `fn`,
// then the state it leaves is written back and focus is applied last.
void TFormPedido::brindesTrocas(const std::function<void()>& fn)
{
    lerCabecalho();
    lerBrindesTrocas();
    preparaContexto();
    fn();
    mostraBrindesTrocas();
    aplicaFoco();
}

void TFormPedido::lerBrindesTrocas()
{
    const auto& b = *m_pagBrindes->ui;
    const auto& t = *m_pagTrocas->ui;
    m_e.EdBrindeCodigo = b.EdBrindeCodigo->text();
    m_e.EdBrindeProduto = b.EdBrindeProduto->text();
    m_e.EdBrindeValor = b.EdBrindeValor->text();
    m_e.EdBrindeQuantidade = b.EdBrindeQuantidade->text();
    m_e.EdTrocaCodigo = t.EdTrocaCodigo->text();
    m_e.EdTrocaProduto = t.EdTrocaProduto->text();
    // The reason is kept as the combo's index. mostraBrindesTrocas never writes it back, so the
    // user's choice stays.
    m_e.CbTrocaMotivo = t.CbTrocaMotivo->currentIndex();
    m_e.EdTrocaQuantidade = t.EdTrocaQuantidade->text();
}

void TFormPedido::mostraBrindesTrocas()
{
    auto& b = *m_pagBrindes->ui;
    auto& t = *m_pagTrocas->ui;
    b.EdBrindeCodigo->setText(m_e.EdBrindeCodigo);
    b.EdBrindeProduto->setText(m_e.EdBrindeProduto);
    b.EdBrindeValor->setText(m_e.EdBrindeValor);
    b.EdBrindeQuantidade->setText(m_e.EdBrindeQuantidade);
    // The stock balance only flows from state to screen, since lerBrindesTrocas never reads it.
    b.EdSaldoEstoqueBrinde->setText(m_e.EdSaldoEstoqueBrinde);
    t.EdTrocaCodigo->setText(m_e.EdTrocaCodigo);
    t.EdTrocaProduto->setText(m_e.EdTrocaProduto);
    t.EdTrocaQuantidade->setText(m_e.EdTrocaQuantidade);
    m_dados->ui->cbBonificado->setEnabled(m_e.cbBonificadoHabilitado);
}

// Returns silently without the lookup screen. cdtabela is set only when comTabela is true;
// otherwise the lookup keeps whatever list it had before.
void TFormPedido::consultaProdutoPara(const QString& origem, bool comTabela)
{
    if (!FormConsultaProduto)
        return;
    FormConsultaProduto->origem = origem;
    if (comTabela)
        FormConsultaProduto->cdtabela = m_e.CodigoTabela;
    FormConsultaProduto->Mostra(this);
}
