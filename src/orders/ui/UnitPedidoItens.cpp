// The items page of the order screen: typing, pricing, deleting and marking items.
#include "UnitPedido.h"

#include "Formato.h"
#include "JanelaPorQuePreco.h"
#include "Messages.h"
#include "PaginasPedido.h"
#include "SelecaoPorChave.h"
#include "SilentAbort.h"
#include "ui_PaginaBrindesPedido.h"
#include "ui_PaginaItensPedido.h"
#include "ui_PaginaTrocasPedido.h"
#include "ui_UnitPedido.h"
#include "UGeralUi.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QRadioButton>
#include <QScopeGuard>

#include <optional>

namespace {
// Fields shown in the items grid, in this display order; the reset handler hides every other field
// and matches names without regard to case.
const QStringList kColunas{"BONIFICADO", "CODIGO",        "PRODUTO",  "UN",       "QUANTIDADE",    "VALOR",
                           "VLSubTributaria", "VERBA",     "P_COMISSAO", "ICMS", "PercRedBCIcms", "FRETE",
                           "PROMOTOR",   "P_DESC_BOLETO", "JUROS",    "ALIC_CREDITO_ICMS", "IPI", "BasePisCofins",
                           "PIS",        "COFINS",        "UsaTTD"};

// Quantity and price boxes take digits, space, comma, point (as comma) and Backspace.
bool teclaNumerica(QKeyEvent* k, QLineEdit* caixa)
{
    // Returns true to swallow the key. Backspace and keys with no text, such as arrows or Delete,
    // pass through. A point is swallowed and a comma is inserted instead, so typing 1.5 shows 1,5.
    // Any other character that is not a digit, space or comma is dropped.
    const QString t = k->text();
    if (k->key() == Qt::Key_Backspace || t.isEmpty())
        return false;
    const QChar c = t.front();
    if (c == u'.') {
        caixa->insert(QStringLiteral(","));
        return true;
    }
    return !(c.isDigit() || c == u' ' || c == u',');
}
}  // namespace

void TFormPedido::ligaItens()
{
    auto& p = *m_pagItens->ui;
    p.GbHistorico->hide();
    p.BitBtn17->hide();
    p.EdCodigoProduto->setProperty("teclaAcimaPropria", true);
    p.DbGrid2->setModel(&m_fonteItens);
    MantemSelecaoPorChave(p.DbGrid2, {QStringLiteral("id")});
    // Rows whose BONIFICADO is exactly X get the green pair of colours; all other rows keep the
    // default.
    m_fonteItens.cellColours = [](const DataSet& ds, int registro, int) {
        if (ds.Value(registro, QStringLiteral("BONIFICADO")).toString() == u"X")
            return CellColours{QColor(0, 128, 0), QColor(240, 255, 241)};
        return CellColours{};
    };
    // A reset may bring a new field list, so visibility and order are reapplied each time. Walking
    // kColunas in order and moving each present field to visual position i puts those fields
    // first, in list order. Names absent from the data set are skipped.
    connect(&m_fonteItens, &QAbstractItemModel::modelReset, this, [this] {
        const DataSet& ds = m_itens.itens();
        QHeaderView* h = m_pagItens->ui->DbGrid2->horizontalHeader();
        for (int c = 0; c < ds.FieldCount(); ++c)
            m_pagItens->ui->DbGrid2->setColumnHidden(c, !kColunas.contains(ds.Field(c).FieldName, Qt::CaseInsensitive));
        for (int i = 0; i < kColunas.size(); ++i)
            if (const int f = ds.FieldIndex(kColunas[i]); f >= 0)
                h->moveSection(h->visualIndex(f), i);
        // The header is locked while items exist, whoever changed them.
        if (ds.Active())
            BloqueiaCabecalho();
    });
    // Keys pressed on these four widgets reach eventFilterItens.
    for (QWidget* w : {static_cast<QWidget*>(p.EdCodigoProduto), static_cast<QWidget*>(p.EdQuantidade),
                       static_cast<QWidget*>(p.EdValor), static_cast<QWidget*>(p.DbGrid2)})
        w->installEventFilter(this);
    aoEntrar(p.EdCodigoProduto, [this] {
        // The page's own focus on showing it comes before its checks, which then run it.
        if (m_paginaAnterior == 1)
            entraCodigoProduto();
    });
    aoEntrar(p.EdProduto, [this] {
        if (m_pagItens->ui->EdCodigoProduto->text().isEmpty())
            return;
        m_pagItens->ui->EdQuantidade->setFocus();
        entraQuantidade();
    });
    aoEntrar(p.EdQuantidade, [this] { entraQuantidade(); });
    aoSair(p.EdQuantidade, [this] { saiQuantidade(); });
    aoSair(p.EdValor, [this] { m_pagItens->ui->GbHistorico->hide(); });
    aoEntrar(p.EdPorc, [this] { entraPorc(); });
    // Button index n stands for level n + 1, so RBT1 to RBT4 are levels 1 to 4.
    const QList<QRadioButton*> niveis{p.RBT1, p.RBT2, p.RBT3, p.RBT4};
    for (int n = 0; n < niveis.size(); ++n)
        connect(niveis[n], &QRadioButton::clicked, this, [this, n] { acao([this, n] { mudaNivel(n + 1); }); });
    connect(p.SpeedButton3, &QPushButton::clicked, this, [this] { acao([this] { consultaProduto(true); }); });
    connect(p.BitBtn3, &QPushButton::clicked, this, [this] { acao([this] { excluiItem(false); }); });
    connect(p.BitBtn17, &QPushButton::clicked, this, [this] { acao([this] { marcaItem(); }); });
    connect(p.DbGrid2, &QAbstractItemView::doubleClicked, this, [this] { acao([this] { marcaItem(); }); });
    connect(p.BitBtn2, &QPushButton::clicked, this, &QWidget::close);
    // The read-only sums pass the focus on to the items.
    for (QLineEdit* soma : {p.EdValorProdutos, p.EdTotalST, p.EdTotalIPI, p.EdValorTotal})
        aoEntrar(soma, [this] { m_pagItens->ui->DbGrid2->setFocus(); });
    aoSair(p.EdDesconto, [this] { recalculaTotais(false); });
    connect(p.btnAtualizarTotais, &QPushButton::clicked, this, [this] { acao([this] { recalculaTotais(true); }); });
    connect(p.btnGravarPedido, &QPushButton::clicked, this, [this] { acao([this] { gravaPedido(); }); });
}

// The callback given to Grava disables the button and starts the busy cursor; whether it runs is
// up to Grava. The scope guard is declared after the optional cursor, so it is destroyed first: on
// every exit, exceptions included, the button is enabled and then the cursor ends.
void TFormPedido::gravaPedido()
{
    lerItem();
    preparaContexto();
    QPushButton* botao = m_pagItens->ui->btnGravarPedido;
    std::optional<CursorOcupado> ocupado;
    // Every stop gives the button and the cursor back.
    const auto restaura = qScopeGuard([&] { botao->setEnabled(true); });
    const Desfecho d = m_pedido.Grava([&] {
        botao->setEnabled(false);
        ocupado.emplace();
    });
    // Only a successful save clears the pending focus target and refreshes and locks the header;
    // the item boxes and the outcome are shown either way.
    if (d.feito) {
        m_e.foco.clear();
        mostraCabecalho();
        BloqueiaCabecalho();
        mostraDados();
    }
    mostraItem();
    mostra(d);
}

// completo is true from the refresh button and false when the discount box loses focus.
void TFormPedido::recalculaTotais(bool completo)
{
    lerItem();
    preparaContexto();
    mostra(m_pedido.RecalculaTotais(completo));
    mostraTotais();
}

void TFormPedido::mostraTotais()
{
    for (const CaixaTotal& c : CaixasTotais()) {
        const QString& texto = m_e.*c.texto;
        QLineEdit* caixa = m_pagItens->findChild<QLineEdit*>(QString::fromLatin1(c.nome));
        // A total with no text is shown as 0,00.
        caixa->setText(texto.isEmpty() ? QStringLiteral("0,00") : texto);
    }
}

// Returns true when the key is handled here; the work itself runs through acao.
bool TFormPedido::eventFilterItens(QObject* watched, QKeyEvent* k)
{
    auto& p = *m_pagItens->ui;
    if (watched == p.EdCodigoProduto && (k->key() == Qt::Key_F1 || k->key() == Qt::Key_Up)) {
        acao([this] { consultaProduto(false); });
        return true;
    }
    if (k->key() == Qt::Key_F2 && (watched == p.EdValor || watched == p.DbGrid2)) {
        acao([this, grade = watched == p.DbGrid2] { porQuePreco(grade); });
        return true;
    }
    if (watched == p.EdQuantidade)
        return teclaNumerica(k, p.EdQuantidade);
    if (watched == p.EdValor) {
        if (k->key() == Qt::Key_Left || k->key() == Qt::Key_Right) {
            const int passo = k->key() == Qt::Key_Right ? 1 : 3;
            // Right adds 1 and Left adds 3, which is one step back modulo 4, so the level wraps
            // within 1 to 4. For example, Right from level 4 gives (4-1+1)%4+1 = 1, and Left from
            // level 1 gives (0+3)%4+1 = 4.
            const int nivel = (m_e.NivelPreco - 1 + passo) % 4 + 1;
            acao([this, nivel] { mudaNivel(nivel); });
            return true;
        }
        return teclaNumerica(k, p.EdValor);
    }
    if (watched == p.DbGrid2 && k->key() == Qt::Key_Delete) {
        // The Delete key passes true to ExcluiItem, while the button passes false.
        acao([this] { excluiItem(true); });
        return true;
    }
    return false;
}

void TFormPedido::preparaContexto()
{
    // The gift and exchange grids are pointed at the data sets of brindesTrocas only when prepara
    // reports true.
    if (!m_pedido.prepara())
        return;
    m_fonteBrindes.setDataSet(&m_pedido.brindesTrocas().brindes());
    m_fonteTrocas.setDataSet(&m_pedido.brindesTrocas().trocas());
}

void TFormPedido::entraItens()
{
    // The background reload is requested first, with the current generation, and the code box
    // takes focus before its entry logic runs.
    atualizaItensFundo();
    preparaContexto();
    m_pedido.EntraItens();
    mostraItem();
    m_pagItens->ui->EdCodigoProduto->setFocus();
    entraCodigoProduto();
}

void TFormPedido::entraCodigoProduto()
{
    lerItem();
    const Desfecho d = m_pedido.EntraCodigoProduto();
    m_pagItens->ui->Lttd->setText(m_e.Lttd);
    // A warning may show the header and go on; only a refusal takes the focus.
    if (d.pagina == PaginaPedido::Dados)
        mostraDados();
    if (!d.feito)
        aplicaFoco();
}

void TFormPedido::entraQuantidade()
{
    lerItem();
    // A blank or all-space code leaves everything as it is.
    if (m_e.EdCodigoProduto.trimmed().isEmpty())
        return;
    preparaContexto();
    bool carregado = false;
    try {
        carregado = m_pedido.CarregaProduto().feito;
    } catch (const SilentAbort&) {
        mostraItem();
        throw;
    } catch (const std::exception& e) {
        // Other errors show ErroTexto's text when the exception is one, otherwise what(), and send
        // the focus back to the code box.
        const auto* t = dynamic_cast<const ErroTexto*>(&e);
        Mensagem(QStringLiteral("Informe o erro ao administrador do sistema = ") +
                 (t ? t->text() : QString::fromUtf8(e.what())));
        m_pagItens->ui->EdCodigoProduto->setFocus();
        return;
    }
    mostraItem();
    // A failed load calls aplicaFoco; a loaded product clears the pending focus target.
    if (!carregado) {
        aplicaFoco();
        return;
    }
    m_e.foco.clear();
}

void TFormPedido::saiQuantidade()
{
    lerItem();
    preparaContexto();
    const bool ok = m_pedido.SaiQuantidade().feito;
    auto& p = *m_pagItens->ui;
    const QSqlRecord h = m_pedido.entrada().historico();
    // The history box is shown even when there is no history record, with its three fields blank.
    p.QUANT->setText(h.isEmpty() ? QString() : FloatToStr(h.value("QUANT").toDouble()));
    p.UNIT->setText(h.isEmpty() ? QString() : FormatFloat(kMascaraDuasCasas, h.value("UNIT").toDouble()));
    p.PORCOM->setText(h.isEmpty() ? QString() : FormatFloat(kMascaraDuasCasas, h.value("PORCOM").toDouble()));
    p.GbHistorico->show();
    if (!ok)
        aplicaFoco();
    m_e.foco.clear();
}

void TFormPedido::entraPorc()
{
    lerItem();
    preparaContexto();
    const Desfecho d = m_pedido.EntraPorc();
    mostraItem();
    mostra(d);
}

void TFormPedido::mudaNivel(int nivel)
{
    lerItem();
    preparaContexto();
    m_pedido.MudaNivel(nivel);
    mostraItem();
}

void TFormPedido::porQuePreco(bool daGrade)
{
    // With no price list chosen (CodigoTabela 0) there is nothing to explain.
    if (m_e.CodigoTabela == 0)
        return;
    preparaContexto();
    PrecoItem& preco = m_pedido.preco();
    ExplicacaoPreco x;
    if (daGrade) {
        const int registro = m_pagItens->ui->DbGrid2->currentIndex().row();
        if (registro < 0 || registro >= m_itens.itens().RecordCount())
            return;
        // A grid row is explained from its stored parameters and its own VLSubTributaria.
        x = ExplicaPreco(m_pedido.contexto().lookups(), ParametrosItemTemp(preco, m_itens.itens(), registro),
                         m_itens.itens().Value(registro, QStringLiteral("VLSubTributaria")).toDouble());
    } else {
        // The product being typed, at the price and quantity in the boxes.
        lerItem();
        CalculaPrecoVendaParams p = preco.ultimosParametros();
        p.ValorLiquidoDigitado = NumeroCaixa(m_e.EdValor);
        p.Quantidade = NumeroCaixa(m_e.EdQuantidade);
        // ST is computed only when the product has a positive MVA for EdEstado, and its base is
        // quantity times typed price: 10 at 2,50 gives a base of 25.
        p.ValorST = preco.RetMvaProduto(m_e.produto(), m_e.EdEstado) > 0
                        ? preco.RetValorStItem(m_e.EstadoOrigem, m_e.EdEstado, m_e.cliente(), m_e.produto(),
                                                  p.Quantidade * p.ValorLiquidoDigitado)
                        : 0;
        x = ExplicaPreco(m_pedido.contexto().lookups(), p, p.ValorST);
    }
    JanelaPorQuePreco(x, this).exec();
}

TAlvoConsultaProduto TFormPedido::alvoConsultaProduto(const QString& origem)
{
    // Brinde and Troca get only their code box, Itens gets the code and name boxes, and any other
    // origin gets an empty target.
    if (origem == u"Brinde")
        return {m_pagBrindes->ui->EdBrindeCodigo, nullptr};
    if (origem == u"Troca")
        return {m_pagTrocas->ui->EdTrocaCodigo, nullptr};
    if (origem != u"Itens")
        return {};
    return {m_pagItens->ui->EdCodigoProduto, m_pagItens->ui->EdProduto};
}

void TFormPedido::consultaProduto(bool comTabela)
{
    if (!FormConsultaProduto)
        return;
    FormConsultaProduto->origem = QStringLiteral("Itens");
    // Without comTabela, cdtabela keeps whatever value it already held.
    if (comTabela)
        FormConsultaProduto->cdtabela = m_e.CodigoTabela;
    FormConsultaProduto->Mostra(this);
    // The chosen code lands with the focus in the name box: go on as its entry would.
    if (m_pagItens->ui->EdProduto->hasFocus() && !m_pagItens->ui->EdCodigoProduto->text().isEmpty()) {
        m_pagItens->ui->EdQuantidade->setFocus();
        entraQuantidade();
    }
}

void TFormPedido::excluiItem(bool teclaDelete)
{
    preparaContexto();
    const int registro = m_pagItens->ui->DbGrid2->currentIndex().row();
    if (registro < 0 || registro >= m_itens.itens().RecordCount())
        return;
    // The item is identified by the id field of the current row, not by the row number.
    const qint64 id = m_itens.itens().Value(registro, QStringLiteral("id")).toLongLong();
    if (!m_pedido.ExcluiItem(id, teclaDelete).feito)
        return;
    mostraTotais();
    // After a deletion the last row is selected, whichever row was removed; an empty grid selects
    // nothing.
    const int ultimo = m_itens.itens().RecordCount() - 1;
    if (ultimo >= 0)
        m_pagItens->ui->DbGrid2->selectRow(ultimo);
}

void TFormPedido::marcaItem()
{
    preparaContexto();
    const int registro = m_pagItens->ui->DbGrid2->currentIndex().row();
    // MarcaItem gets the row as it is, which is -1 when no row is current. On success, the grid
    // follows the data set's current record.
    if (!m_pedido.MarcaItem(registro).feito)
        return;
    m_pagItens->ui->DbGrid2->selectRow(m_itens.itens().RecNo());
}

void TFormPedido::lerItem()
{
    // The header boxes are read first, so m_e holds both the header and the item before any call
    // into m_pedido.
    lerCabecalho();
    auto& p = *m_pagItens->ui;
    m_e.EdCodigoProduto = p.EdCodigoProduto->text();
    m_e.EdProduto = p.EdProduto->text();
    m_e.EdUnidade = p.EdUnidade->text();
    m_e.EdQuantidade = p.EdQuantidade->text();
    m_e.EdValor = p.EdValor->text();
    m_e.EdPorc = p.EdPorc->text();
    m_e.EdDesconto = p.EdDesconto->text();
}

void TFormPedido::mostraItem()
{
    auto& p = *m_pagItens->ui;
    // lerItem reads the discount box, but it is never written here, so its typed text survives.
    p.EdCodigoProduto->setText(m_e.EdCodigoProduto);
    p.EdProduto->setText(m_e.EdProduto);
    p.EdUnidade->setText(m_e.EdUnidade);
    p.EdQuantidade->setText(m_e.EdQuantidade);
    p.EdValor->setText(m_e.EdValor);
    p.EdPorc->setText(m_e.EdPorc);
    p.Lttd->setText(m_e.Lttd);
    const QList<QRadioButton*> niveis{p.RBT1, p.RBT2, p.RBT3, p.RBT4};
    // The level is clamped to 1..4, so an out-of-range NivelPreco such as 0 checks RBT1 instead of
    // indexing outside the list.
    niveis[qBound(1, m_e.NivelPreco, 4) - 1]->setChecked(true);
    mostraTotais();
}
