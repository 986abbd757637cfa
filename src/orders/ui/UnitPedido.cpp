/*
 * The order screen places the page widgets in its tab sheets and binds the header's lookup boxes
 * to in-memory datasets. Those datasets are rebuilt from the lists the header object holds. Widget
 * events are routed to the order objects through acao or ExecutaAcao. Before an order call,
 * lerCabecalho copies the header widgets into the shared EstadoPedido; afterwards, mostraCabecalho
 * writes the state back. Tab changes go through paginaMudou: m_mudandoPagina silences switches the
 * code makes itself, and m_paginaAnterior records whether the data page is being left.
 */
#include "UnitPedido.h"

#include "AtualizacaoFundo.h"
#include "Formato.h"
#include "Messages.h"
#include "PaginasPedido.h"
#include "SaldoVerba.h"
#include "Session.h"
#include "UdmE.h"
#include "ui_PaginaBoletosPedido.h"
#include "ui_PaginaDadosPedido.h"
#include "ui_PaginaItensPedido.h"
#include "ui_PaginaListaPedidos.h"
#include "ui_UnitPedido.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
// A MemDataSet of the given fields and rows, opened.
void preenche(MemDataSet& ds, const QStringList& campos, const QVector<QVector<QVariant>>& linhas)
{
    // The set is closed first so its fields and records change while it is closed. Every field is
    // typed as a string, whatever the values are.
    ds.Close();
    ds.Definition.clear();
    for (const QString& c : campos) {
        TField f;
        f.FieldName = c;
        f.DataType = TFieldType::ftString;
        ds.Definition.append(f);
    }
    ds.Records = linhas;
    ds.Open();
}

void liga(TNDBLookupComboBox* combo, DataSource* fonte, const char* chave, const char* lista)
{
    combo->KeyField = QString::fromLatin1(chave);
    combo->ListField = QString::fromLatin1(lista);
    combo->setListSource(fonte);
}

// The memo takes letters without accents, digits, space, comma and Backspace.
bool teclaDaObservacao(const QKeyEvent* k)
{
    // Backspace always passes, and so does a key with no text, such as an arrow or a modifier, so
    // moving and deleting are never blocked.
    if (k->key() == Qt::Key_Backspace)
        return true;
    const QString t = k->text();
    if (t.isEmpty())
        return true;
    // Text longer than one character is refused outright.
    if (t.size() != 1)
        return false;
    const QChar c = t.front();
    // Only unaccented ASCII letters pass, so "ç" or "é" are refused.
    return c == u' ' || c == u',' || (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}
}  // namespace

TFormPedido::TFormPedido(Database& db, const Sessao& sessao, QWidget* parent)
    : TFormBase(parent), ui(std::make_unique<Ui::TFormPedido>()), m_db(db), m_s(sessao), m_pedido(db, sessao),
      m_e(m_pedido.estado()), m_cabecalho(m_pedido.cabecalho()), m_itens(m_pedido.itens()), m_lista(db, sessao.codigoRep),
      m_transmissao(db, sessao),
      m_impressao(db, sessao.codigoRep)
{
    ui->setupUi(this);
    // Each page is parented to its tab sheet and then placed in its own layout with a 4-pixel
    // margin, so it fills the sheet.
    m_dados = new PaginaDadosPedido(ui->tsDados);
    m_pagItens = new PaginaItensPedido(ui->TsItens);
    m_pagBrindes = new PaginaBrindesPedido(ui->TabSheet6);
    m_pagTrocas = new PaginaTrocasPedido(ui->TabSheet5);
    m_pagLista = new PaginaListaPedidos(ui->TabSheet1);
    m_pagImpressao = new PaginaImpressaoPedido(ui->TabSheet4);
    m_pagBoletos = new PaginaBoletosPedido(ui->TabSheet3);
    for (auto [pagina, conteudo] : {std::pair<QWidget*, QWidget*>{ui->tsDados, m_dados}, {ui->TsItens, m_pagItens},
                                    {ui->TabSheet6, m_pagBrindes}, {ui->TabSheet5, m_pagTrocas},
                                    {ui->TabSheet1, m_pagLista}, {ui->TabSheet4, m_pagImpressao},
                                    {ui->TabSheet3, m_pagBoletos}}) {
        auto* l = new QVBoxLayout(pagina);
        l->setContentsMargins(4, 4, 4, 4);
        l->addWidget(conteudo);
    }
    // The three lookup boxes read from the sources that preencheListas fills.
    auto& d = *m_dados->ui;
    liga(d.DbTabeladePrecos, &m_fonteTabelas, "CODIGO_TABELA", "DESCRICAO");
    liga(d.DbPrazo, &m_fontePrazos, "codigo", "descricao");
    liga(d.DBLTransportadora, &m_fonteTransportadoras, "id", "Nome");
    d.CbFormaPagamento->addItems({QStringLiteral("Boleto"), QStringLiteral("Sem Pagamento")});
    d.CbFormaPagamento->setEditable(true);
    d.CbFormaPagamento->lineEdit()->setReadOnly(true);
    d.CbFormaPagamento->setEditText(QStringLiteral("Cheque"));
    // The bonus box stays hidden until AplicaPermissoesRepresentante shows it. Clicking it
    // re-checks whether the discount box is visible.
    d.cbBonificado->hide();
    connect(d.cbBonificado, &QCheckBox::clicked, this, [this] { mostraDesconto(); });
    d.cbId->hide();
    d.GBEntregaDireta->hide();
    d.labelConsumidorFinal->hide();
    d.EdPorcDescBoleto->setText(QStringLiteral("0"));
    ligaItens();
    ligaBrindesTrocas();
    ligaLista();
    ligaImpressao();
    ligaBoletos();
    ligaFundo();
    FormCreate();

    // This filter catches keys for the code box, the memo and the term box, and mouse entry for
    // the two buttons.
    for (QWidget* w : {static_cast<QWidget*>(d.EdCodigo), static_cast<QWidget*>(d.MemoObservacao),
                       static_cast<QWidget*>(d.DbPrazo), static_cast<QWidget*>(d.sbConsultaCliente),
                       static_cast<QWidget*>(d.SpeedButton5)})
        w->installEventFilter(this);
    // Typing goes on in the term list once it has dropped down.
    d.DbPrazo->view()->installEventFilter(this);
    aoEntrar(d.EdCodigo, [this] { entraCodigo(); });
    aoSair(d.EdCodigo, [this] { saiCodigo(); });
    // Entering the term box reloads the terms and refreshes the lists and the header before the
    // user picks one.
    aoEntrar(d.DbPrazo, [this] {
        m_cabecalho.AbrirPrazos();
        preencheListas();
        mostraCabecalho();
    });
    aoSair(d.DbPrazo, [this] {
        // Leaving with an empty text keeps the term already chosen.
        if (!m_dados->ui->DbPrazo->currentText().isEmpty())
            m_cabecalho.EscolhePrazo(m_dados->ui->DbPrazo->KeyValue().toInt());
        mostraCabecalho();
    });
    connect(d.sbConsultaCliente, &QPushButton::clicked, this, [this] { acao([this] { consultaCliente(); }); });
    connect(d.SpeedButton5, &QPushButton::clicked, this, [this] {
        acao([this] {
            m_cabecalho.AbrirPrazos();
            preencheListas();
            mostraCabecalho();
            m_dados->ui->DbPrazo->setFocus();
            m_dados->ui->DbPrazo->showPopup();
        });
    });
    connect(d.DbPrazo, &QComboBox::activated, this, [this] {
        acao([this] {
            m_cabecalho.EscolhePrazo(m_dados->ui->DbPrazo->KeyValue().toInt());
            mostraCabecalho();
        });
    });
    connect(d.DbTabeladePrecos, &QComboBox::activated, this, [this] {
        acao([this] {
            m_cabecalho.ClicaTabela(m_dados->ui->DbTabeladePrecos->KeyValue().toInt());
            mostraCabecalho();
        });
    });
    // The header is copied into the state first, so the order call sees the other boxes as they
    // were typed.
    connect(d.CBEntregaDireta, &QCheckBox::clicked, this, [this](bool marcado) {
        acao([this, marcado] {
            lerCabecalho();
            m_pedido.ClicaEntregaDireta(marcado);
            mostraCabecalho();
        });
    });
    connect(d.CBFreteContaCliente, &QCheckBox::clicked, this, [this](bool marcado) {
        acao([this, marcado] {
            lerCabecalho();
            m_pedido.ClicaFreteContaCliente(marcado);
            mostraCabecalho();
        });
    });
    // Choosing the matrix sets branch 1 and origin state SC directly in the state, without
    // refreshing the header.
    connect(d.RbMatriz, &QRadioButton::clicked, this, [this] {
        m_e.IdFilial = 1;
        m_e.EstadoOrigem = QStringLiteral("SC");
    });
    connect(d.BitBtn13, &QPushButton::clicked, this, &QWidget::close);
    // Reaching TabSheet2 always opens the data page. m_mudandoPagina keeps paginaMudou from
    // handling that switch, and entraDados is then called directly.
    connect(ui->PageControl1, &QTabWidget::currentChanged, this, [this](int i) {
        if (ui->PageControl1->widget(i) == ui->TabSheet2)
            acao([this] {
                m_mudandoPagina = true;
                ui->PageControl2->setCurrentWidget(ui->tsDados);
                m_mudandoPagina = false;
                m_paginaAnterior = 0;
                entraDados();
            });
    });
    connect(ui->PageControl2, &QTabWidget::currentChanged, this, [this](int i) { acao([this, i] { paginaMudou(i); }); });
    m_consultaCliente = FormConsultaCliente;
    m_consultaProduto = FormConsultaProduto;
    // The lookup forms send their picks back under "Pedido", "Boleto" and "Itens"; the destructor
    // unregisters this form from them.
    if (m_consultaCliente) {
        m_consultaCliente->registraDestino(QStringLiteral("Pedido"), this);
        m_consultaCliente->registraDestino(QStringLiteral("Boleto"), this);
    }
    if (m_consultaProduto)
        m_consultaProduto->registraDestino(QStringLiteral("Itens"), this);

    // Creation: this representative's working rows from an earlier use are dropped.
    ExecutaAcao([this] {
        // Clearing comes before loading, so the first load reads the table after the clear.
        m_itens.LimpaTemporarias();
        m_itens.CarregaTempItensPedido();
        m_cabecalho.ConfiguraOpcoesFrete();
        preencheListas();
        mostraCabecalho();
        BloqueiaCabecalho();
    });
    // The screen opens on the order list.
    ui->PageControl1->setCurrentWidget(ui->TabSheet1);
}

TFormPedido::~TFormPedido()
{
    if (m_consultaCliente)
        m_consultaCliente->removeDestino(this);
    if (m_consultaProduto)
        m_consultaProduto->removeDestino(this);
}

TAlvoConsultaCliente TFormPedido::alvoConsultaCliente(const QString& origem)
{
    // Boleto lookups fill the boleto search box and order lookups fill the client code box; any
    // other origin gets an empty target.
    if (origem == u"Boleto")
        return {m_pagBoletos->ui->EdPesquisaBoleto, nullptr, m_pagBoletos->ui->EdPesquisaBoleto};
    if (origem != u"Pedido")
        return {};
    return {m_dados->ui->EdCodigo, nullptr, m_dados->ui->EdCodigo};
}

void TFormPedido::showEvent(QShowEvent* event)
{
    TFormBase::showEvent(event);
    // Shown from the menu; message boxes and lookups closing over it do not count, so an
    // item being typed keeps its level.
    if (!event->spontaneous())
        acao([this] { FormActivate(); });
}

void TFormPedido::FormActivate()
{
    // Each activation resets the item-level state: no pending focus, no last product type, price
    // level 1 and no order allowance, then branch 1 with origin SC.
    m_cabecalho.AbrirPrazos();
    m_e.foco.clear();
    m_e.TipoUltimoProduto = 0;
    m_e.NivelPreco = 1;
    m_e.VerbaPedido = 0;
    AplicaPermissoesRepresentante();
    ativaImpressao();
    CalculaTotaisPedidos();
    m_pagItens->ui->RBT1->setChecked(true);
    m_cabecalho.CarregaTabelasPrecos();
    m_e.IdFilial = 1;
    m_e.EstadoOrigem = QStringLiteral("SC");
    preencheListas();
    mostraCabecalho();
}

void TFormPedido::CalculaTotaisPedidos()
{
    // CursorOcupado holds the busy cursor for the whole function, including an early return or a
    // throw.
    const CursorOcupado ocupado;
    AbrePedidos();
    // Without dme no totals are read, and the boxes keep their text.
    if (!dme)
        return;
    QString erro;
    // When the system check fails, erro carries the reason and the totals are not read.
    if (!dme->GaranteSistema(TVerSistema::vsErpVortan, erro))
        throw DbError(erro);
    const SaldoVerba s = ::CalculaTotaisPedidos(m_db, dme->ConExt, m_s.codigoRep);
    auto& l = *m_pagLista->ui;
    l.EdTotalPedidos->setText(TextoDinheiro(s.EdTotalPedidos));
    l.EdVerbaPedido->setText(TextoDinheiro(s.EdVerbaPedido));
    l.EdVerbaServidor->setText(TextoDinheiro(s.EdVerbaServidor));
}

void TFormPedido::AplicaPermissoesRepresentante()
{
    // Bonus orders are granted by either the session flag or the representative row's column set
    // to "S".
    const bool bonificado = m_s.LibPedidoBonificado == u"S" ||
                            m_s.tbRep.value(QStringLiteral("lib_pedido_bonificado")).toString() == u"S";
    m_dados->ui->cbBonificado->setVisible(bonificado);
    mostraDesconto();
}

void TFormPedido::mostraDesconto()
{
    // The order discount is the representative's to grant, and a bonus order takes none.
    const bool visivel = m_s.LibDesconto == u"S" && !m_dados->ui->cbBonificado->isChecked();
    m_pagItens->ui->LDesconto->setVisible(visivel);
    m_pagItens->ui->EdDesconto->setVisible(visivel);
}

void TFormPedido::BloqueiaCabecalho()
{
    // The header fields stay editable only while there are no working items; once items exist they
    // are locked together.
    const bool livre = !m_itens.temItens();
    auto& d = *m_dados->ui;
    for (QWidget* w : std::initializer_list<QWidget*>{d.EdCodigo, d.cbBonificado, d.sbConsultaCliente, d.DbTabeladePrecos,
                                                      d.CBIsentarCustoPromotorPedido, d.CBFreteContaCliente,
                                                      d.CBEntregaDireta, d.RbMatriz})
        w->setEnabled(livre);
}

bool TFormPedido::podeFechar()
{
    bool pode = true;
    ExecutaAcao([this, &pode] {
        // The items are reloaded before counting, so rows added since the last read also block
        // closing.
        m_itens.CarregaTempItensPedido();
        if (m_itens.itens().RecordCount() > 0) {
            Mensagem(QString::fromUtf8("Tela não pode ser fechada com itens digitados, primeiro grave o pedido!"));
            pode = false;
        }
    });
    return pode;
}

void TFormPedido::closeEvent(QCloseEvent* event)
{
    if (podeFechar())
        TFormBase::closeEvent(event);
    else
        event->ignore();
}

void TFormPedido::reject()
{
    // Both close paths go through podeFechar, so Escape is refused too while items are typed.
    if (podeFechar())
        TFormBase::reject();
}

void TFormPedido::mostraDados()
{
    // The flag keeps paginaMudou from handling these switches; entraDados runs only when another
    // page was last active.
    m_mudandoPagina = true;
    ui->PageControl1->setCurrentWidget(ui->TabSheet2);
    ui->PageControl2->setCurrentWidget(ui->tsDados);
    m_mudandoPagina = false;
    if (m_paginaAnterior != 0) {
        m_paginaAnterior = 0;
        entraDados();
    }
}

void TFormPedido::paginaMudou(int indice)
{
    // Switches made by code while m_mudandoPagina is set are ignored.
    if (m_mudandoPagina)
        return;
    lerCabecalho();
    // Leaving the data page stores the chosen carrier before the order decides on the switch.
    if (m_paginaAnterior == 0)
        saiDados();
    m_paginaAnterior = indice;
    // Index 1 tells the order the target is the items page. If the order refuses the switch, the
    // screen goes back to the data page.
    if (!m_pedido.TrocaPagina(indice == 1).feito) {
        mostraDados();
        return;
    }
    // Pages 0 and 1 are recognised by index; the gift and exchange pages are recognised by their
    // sheet widgets.
    if (indice == 0)
        entraDados();
    else if (indice == 1)
        entraItens();
    else if (ui->PageControl2->widget(indice) == ui->TabSheet6)
        entraBrindes();
    else if (ui->PageControl2->widget(indice) == ui->TabSheet5)
        entraTrocas();
}

void TFormPedido::entraDados()
{
    m_cabecalho.CarregaTransportadoras();
    m_e.TipoUltimoProduto = 0;
    m_e.RetValidaPedidosFreteContaCliente = false;
    m_cabecalho.AbrirPrazos();
    preencheListas();
    // The carrier box takes the stored FOB carrier, which saiDados kept when the page was last
    // left.
    m_e.DBLTransportadora = m_e.IdTransportadoraFob;
    mostraCabecalho();
    // Focus goes to the client code when it is empty, otherwise to the term box.
    auto& d = *m_dados->ui;
    (d.EdCodigo->text().isEmpty() ? static_cast<QWidget*>(d.EdCodigo) : d.DbPrazo)->setFocus();
}

void TFormPedido::saiDados()
{
    const int chave = m_dados->ui->DBLTransportadora->KeyValue().toInt();
    // An empty key, or one of 0 or below, is stored as 0, meaning no carrier.
    m_e.IdTransportadoraFob = chave > 0 ? chave : 0;
}

void TFormPedido::entraCodigo()
{
    // With no items the code stays editable; otherwise the message is shown and focus leaves the
    // box.
    if (!m_itens.temItens())
        return;
    Mensagem(QString::fromUtf8("Cliente não pode ser alterado, pois já existem itens de pedidos digitados!"));
    m_dados->ui->MemoObservacao->setFocus();
}

void TFormPedido::saiCodigo()
{
    lerCabecalho();
    // The order handles the client code first. Then the rows are reloaded and the header is locked
    // or freed before the state is shown; the outcome picks the page and the focus last.
    const Desfecho d = m_pedido.SaiCodigoCliente();
    m_itens.CarregaTempItensPedido();
    BloqueiaCabecalho();
    preencheListas();
    mostraCabecalho();
    mostra(d);
}

void TFormPedido::consultaCliente()
{
    // Without the client lookup form nothing happens.
    if (!FormConsultaCliente)
        return;
    FormConsultaCliente->origem = QStringLiteral("Pedido");
    FormConsultaCliente->Mostra(this);
}

bool TFormPedido::eventFilter(QObject* watched, QEvent* event)
{
    auto& d = *m_dados->ui;
    // The event fires once each time the mouse comes in; returning false lets the buttons handle
    // it normally.
    if (event->type() == QEvent::Enter && (watched == d.sbConsultaCliente || watched == d.SpeedButton5)) {
        // Once per entry of the mouse, not per move over the button.
        acao([this] { entraCodigo(); });
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return TFormBase::eventFilter(watched, event);
    auto* k = static_cast<QKeyEvent*>(event);
    // F1 in the code box opens the client lookup, and the key is consumed.
    if (watched == d.EdCodigo && k->key() == Qt::Key_F1) {
        acao([this] { consultaCliente(); });
        return true;
    }
    // Returning true swallows the key. That happens for anything teclaDaObservacao refuses, and
    // for any key that adds text once the memo holds 120 characters.
    if (watched == d.MemoObservacao)
        return !teclaDaObservacao(k) || (d.MemoObservacao->toPlainText().size() >= 120 && k->key() != Qt::Key_Backspace &&
                                         !k->text().isEmpty());
    // Typing counts in the term box while it is closed and in its list view while it is open, so
    // both states feed DigitaPrazo.
    const bool caixaPrazo = watched == d.DbPrazo && !d.DbPrazo->IsDropdown();
    const bool listaPrazo = watched == d.DbPrazo->view() && d.DbPrazo->IsDropdown();
    if ((caixaPrazo || listaPrazo) &&
        (k->key() == Qt::Key_Backspace || (!k->text().isEmpty() && k->text().front().isPrint()))) {
        const bool apaga = k->key() == Qt::Key_Backspace;
        const QChar tecla = apaga ? QChar() : k->text().front();
        // Each printable key or Backspace narrows the terms in the header object; the lists are
        // rebuilt and the list is shown again. The key is consumed so the combo does not also
        // handle it.
        acao([this, apaga, tecla] {
            m_cabecalho.DigitaPrazo(tecla, apaga);
            preencheListas();
            m_dados->ui->DbPrazo->showPopup();
        });
        return true;
    }
    // Other keys go to the items, gifts/exchanges and boletos filters in turn, and the first one
    // that handles the key stops the rest.
    return eventFilterItens(watched, k) || eventFilterBrindesTrocas(watched, k) || eventFilterBoletos(watched, k) ||
           TFormBase::eventFilter(watched, event);
}

void TFormPedido::preencheListas()
{
    // The three datasets are rebuilt from scratch from the header object's current lists; the term
    // rows also carry the interest column.
    QVector<QVector<QVariant>> linhas;
    for (const TabelaRelRep& t : m_cabecalho.tabelas())
        linhas.append({t.CODIGO_TABELA, t.DESCRICAO});
    preenche(m_tabelas, {QStringLiteral("CODIGO_TABELA"), QStringLiteral("DESCRICAO")}, linhas);
    linhas.clear();
    for (const Prazo& p : m_cabecalho.prazos())
        linhas.append({p.codigo, p.descricao, p.juros});
    preenche(m_prazos, {QStringLiteral("codigo"), QStringLiteral("descricao"), QStringLiteral("juros")}, linhas);
    linhas.clear();
    for (const Transportadora& t : m_cabecalho.transportadoras())
        linhas.append({t.id, t.Nome});
    preenche(m_transportadoras, {QStringLiteral("id"), QStringLiteral("Nome")}, linhas);
}

void TFormPedido::lerCabecalho()
{
    auto& d = *m_dados->ui;
    // Every header widget is copied into the state; state values not shown in these widgets keep
    // their values.
    m_e.EdCodigo = d.EdCodigo->text();
    m_e.cbBonificado = d.cbBonificado->isChecked();
    m_e.CBFreteContaCliente = d.CBFreteContaCliente->isChecked();
    m_e.CBEntregaDireta = d.CBEntregaDireta->isChecked();
    m_e.CBIsentarCustoPromotorPedido = d.CBIsentarCustoPromotorPedido->isChecked();
    m_e.RbMatriz = d.RbMatriz->isChecked();
    m_e.DBLTransportadora = d.DBLTransportadora->KeyValue().toInt();
    m_e.CbFormaPagamento = d.CbFormaPagamento->currentText();
    m_e.DbTabeladePrecos = d.DbTabeladePrecos->KeyValue().toInt();
    m_e.DBLTransportadoraNome = d.DBLTransportadora->currentText();
    m_e.cbId = d.cbId->isChecked();
    m_e.MemoObservacao = d.MemoObservacao->toPlainText();
    m_e.EdCodigoPedidoFornecedor = d.EdCodigoPedidoFornecedor->text();
    m_e.EdEmailNFe = d.EdEmailNFe->text();
    m_e.EdObsCustoDescarba = d.EdObsCustoDescarba->text();
}

void TFormPedido::mostraCabecalho()
{
    auto& d = *m_dados->ui;
    d.EdCodigo->setText(m_e.EdCodigo);
    d.EdRazaoSocial->setText(m_e.EdRazaoSocial);
    d.EdCnpj->setText(m_e.EdCnpj);
    d.EdCidade->setText(m_e.EdCidade);
    d.EdEndereco->setText(m_e.EdEndereco);
    d.EdNumero->setText(m_e.EdNumero);
    d.EdEstado->setText(m_e.EdEstado);
    d.EdTributacao->setText(m_e.EdTributacao);
    d.EdEmailNFe->setText(m_e.EdEmailNFe);
    d.EdPorcDescBoleto->setText(FloatToStr(m_e.EdPorcDescBoleto));
    d.labelConsumidorFinal->setVisible(m_e.labelConsumidorFinal);
    d.DbJuros->setText(FormatFloat(kMascaraDuasCasas, m_e.DbJuros));  // as the term list shows it
    // A payment text that is not in the list leaves the box's current choice.
    if (d.CbFormaPagamento->findText(m_e.CbFormaPagamento) >= 0)
        d.CbFormaPagamento->setCurrentText(m_e.CbFormaPagamento);
    // A key of 0 or less shows an empty choice instead of looking up key 0.
    d.DbPrazo->setKeyValue(m_e.DbPrazo > 0 ? QVariant(m_e.DbPrazo) : QVariant());
    d.DbTabeladePrecos->setKeyValue(m_e.DbTabeladePrecos > 0 ? QVariant(m_e.DbTabeladePrecos) : QVariant());
    // The price table's own enabled flag applies only when there are no items; otherwise
    // BloqueiaCabecalho keeps the box disabled.
    if (!m_itens.temItens())
        d.DbTabeladePrecos->setEnabled(m_e.DbTabeladePrecosHabilitado);
    d.DBLTransportadora->setKeyValue(m_e.DBLTransportadora > 0 ? QVariant(m_e.DBLTransportadora) : QVariant());
    d.GBEntregaDireta->setVisible(m_e.GBEntregaDireta);
    d.EdValorMinimoPedido->setText(m_e.EdValorMinimoPedido);
    d.GbCustoPromotor->setVisible(m_e.GbCustoPromotor);
    d.GBFreteFob->setVisible(m_e.GBFreteFob);
    d.EdManterCusto->setText(m_e.EdManterCustoTexto);
    d.CBEntregaDireta->setChecked(m_e.CBEntregaDireta);
    d.CBFreteContaCliente->setChecked(m_e.CBFreteContaCliente);
    d.CBIsentarCustoPromotorPedido->setChecked(m_e.CBIsentarCustoPromotorPedido);
    d.cbBonificado->setChecked(m_e.cbBonificado);
    d.cbId->setChecked(m_e.cbId);
    // The memo is set only when it differs, because setPlainText moves the cursor to the start and
    // clears the undo history.
    if (d.MemoObservacao->toPlainText() != m_e.MemoObservacao)
        d.MemoObservacao->setPlainText(m_e.MemoObservacao);
    d.EdCodigoPedidoFornecedor->setText(m_e.EdCodigoPedidoFornecedor);
    d.EdObsCustoDescarba->setText(m_e.EdObsCustoDescarba);
}

void TFormPedido::mostra(const Desfecho& d)
{
    // Only an outcome that asks for the data page switches to it; focus is applied in every case.
    if (d.pagina == PaginaPedido::Dados)
        mostraDados();
    aplicaFoco();
}

void TFormPedido::aplicaFoco()
{
    // The requested name is taken and cleared in one step, so a focus request applies only once; a
    // name that matches no child is dropped.
    const QString nome = std::exchange(m_e.foco, QString());
    if (nome.isEmpty())
        return;
    if (auto* w = findChild<QWidget*>(nome))
        w->setFocus();
}
