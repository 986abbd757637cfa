/*
 * Drives the price-list screen. The representative's lists fill one lookup, and the customers with
 * special freight conditions, read from the ERP connection, fill another. Generation runs
 * TGeraTabela with the options gathered from the widgets. Any change of list, special condition,
 * freight choice, Zona Franca or promoter cost calls InvalidaTabela, which closes the grid and
 * disables the three exports, so an export only follows a generation made with the current
 * options. While a list is generated, emExecucao locks the options and closing is refused; a scope
 * guard unlocks them even if the generation throws.
 */
#include "UnitTabelaPreco.h"

#include "Database.h"
#include "ExportaTabela.h"
#include "RelatorioUi.h"
#include "Session.h"
#include "VariacaoTabela.h"
#include "UGeralUi.h"
#include "ui_UnitTabelaPreco.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QScopeGuard>

namespace {
const QString kSqlTabelasRep =
    QStringLiteral("SELECT * FROM tabela_RelRep a WHERE a.CODIGO_REP = :i order by codigo_tabela");

// The grid's columns; the other columns of the work table stay hidden.
const QStringList kColunasGrade{"Codigo", "Produto", "Un", "IvaSt", "Estado", "Quantidade", "v1", "v2",
                                "v3", "v4", "Ipi", "UsaTTD", "PorcStNormal", "PorcStSimples"};

// A radio button unchecked by the program, as its group never lets the user do.
void desmarca(QRadioButton* r)
{
    // On a checked auto-exclusive button setChecked(false) has no effect, hence the switch around
    // it; exclusivity is restored so the group keeps behaving for the user.
    r->setAutoExclusive(false);
    r->setChecked(false);
    r->setAutoExclusive(true);
}

// Linear scan in which the first match wins; returns −1 when no row holds the value.
int registroDe(const DataSet& ds, const char* campo, const QVariant& valor)
{
    for (int r = 0; r < ds.RecordCount(); ++r)
        if (ds.Value(r, QString::fromLatin1(campo)) == valor)
            return r;
    return -1;
}
}  // namespace

TFormTabelaPreco::TFormTabelaPreco(Database& db, Tdme& modulo, const Sessao& sessao, QWidget* parent)
    : TFormBase(parent), ui(std::make_unique<Ui::TFormTabelaPreco>()), m_db(db), m_modulo(modulo), m_sessao(sessao)
{
    ui->setupUi(this);
    m_dsTabelas.setDataSet(&m_tbTabelaRelRep);
    m_dsFretes.setDataSet(&m_tbClientesRedFrete);
    m_dsTempTabela.setDataSet(&m_tbTempTabela);
    ui->DbTabeladePreco->KeyField = QStringLiteral("CODIGO_TABELA");
    ui->DbTabeladePreco->ListField = QStringLiteral("DESCRICAO");
    ui->DbTabeladePreco->setListSource(&m_dsTabelas);
    ui->DBFretes->KeyField = QStringLiteral("Codigo");
    ui->DBFretes->ListField = QStringLiteral("Nome");
    ui->DBFretes->setListSource(&m_dsFretes);
    ui->DBGrid2->setModel(&m_dsTempTabela);
    FormCreate();

    // Set before the toggled connection below, so the handler does not fire here; InvalidaTabela
    // is called directly instead.
    ui->CBVendaZonaFrancaManaus->setChecked(m_sessao.GeraTabelaZFM == 1);
    InvalidaTabela();
    ui->CbCustoPromotor->setVisible(m_sessao.PermiteIsentarCustoPromotor == 1);
    ui->BitBtn1->setEnabled(false);
    // The freight-customer list comes from the ERP connection, read inside acao like every other
    // action of the screen.
    acao([this] {
        m_tbClientesRedFrete.Abre(ConExtErp(m_modulo), QString::fromLatin1(kSqlClientesRedFrete), {{"i", m_sessao.codigoRep}});
    });

    // Records the chosen list and enables Consultar only for a positive code.
    connect(ui->DbTabeladePreco, &TNDBLookupComboBox::keyValueChanged, this, [this](const QVariant& v) {
        cdTabela = v.toInt();
        ui->BitBtn1->setEnabled(cdTabela > 0);
        InvalidaTabela();
    });
    // Entering the list combo unchecks special conditions, which runs the toggled handler below
    // and clears m_ce.
    aoEntrar(ui->DbTabeladePreco, [this] { ui->CbTabelaReducaoFretes->setChecked(false); });
    // Either direction clears m_ce and redraws the labels with zero increase and discount, so
    // values from an earlier customer never carry over. The customer combo is usable only while
    // the box is checked.
    connect(ui->CbTabelaReducaoFretes, &QCheckBox::toggled, this, [this](bool marcado) {
        m_ce.Clear();
        CondicoesEspeciais(0, 0);
        InvalidaTabela();
        ui->DBFretes->setEnabled(marcado);
        if (marcado) {
            ui->CbTabelaReducaoFretes->setText(QStringLiteral("Calcula Tabela com condições especiais!"));
            ui->DBFretes->setFocus();
        } else {
            ui->CbTabelaReducaoFretes->setText(QStringLiteral("Sem cálculo de condições especiais!"));
        }
    });
    // The increase and discount come from the customer's row. A key with no row gives 0 for both.
    // The discount is kept for the discount radio button.
    connect(ui->DBFretes, &TNDBLookupComboBox::keyValueChanged, this, [this](const QVariant& v) {
        m_ce.Clear();
        const int r = registroDe(m_tbClientesRedFrete, "Codigo", v);
        const double acrescimo = r < 0 ? 0 : m_tbClientesRedFrete.Value(r, QStringLiteral("PorcAcrescimo")).toDouble();
        m_descontoCliente = r < 0 ? 0 : m_tbClientesRedFrete.Value(r, QStringLiteral("Desconto")).toDouble();
        CondicoesEspeciais(acrescimo, m_descontoCliente);
        InvalidaTabela();
    });
    // The two freight options exclude each other in m_ce: checking one zeroes the other's value.
    connect(ui->cbDescontoFrete, &QRadioButton::toggled, this, [this](bool marcado) {
        m_ce.ReducaoFrete = marcado ? m_descontoCliente : 0;
        if (marcado)
            m_ce.ManterPorcFrete = 0;
        InvalidaTabela();
    });
    connect(ui->cbFreteFob, &QRadioButton::toggled, this, [this](bool marcado) {
        m_ce.ManterPorcFrete = marcado ? m_sessao.ManterPorcentagemFrete : 0;
        if (marcado)
            m_ce.ReducaoFrete = 0;
        InvalidaTabela();
    });
    connect(ui->CBVendaZonaFrancaManaus, &QCheckBox::toggled, this, [this] { InvalidaTabela(); });
    connect(ui->CbCustoPromotor, &QCheckBox::toggled, this, [this] { InvalidaTabela(); });
    connect(ui->RbMatriz, &QRadioButton::toggled, this, [this](bool marcado) {
        if (marcado)
            ui->GroupBoxFilialRJ->hide();
    });
    connect(ui->BitBtn1, &QPushButton::clicked, this, [this] { acao([this] { BitBtn1Click(); }); });
    connect(ui->BitBtn2, &QPushButton::clicked, this, &QDialog::close);
    // The work table is reloaded before exporting so the report reads the last generation.
    connect(ui->btnGerarPDF, &QPushButton::clicked, this, [this] {
        acao([this] {
            CarregaTempTabela();
            repaint();
            PreviewRelatorio(RelatorioTabela(m_db, m_sessao.codigoRep, LogotipoRelatorio()), this);
        });
    });
    connect(ui->btnGerarExcel, &QPushButton::clicked, this, [this] {
        acao([this] {
            CarregaTempTabela();
            CursorOcupado ocupado;
            ExportaExcel(m_db, m_sessao.codigoRep);
        });
    });
    connect(ui->btnExpCSV, &QPushButton::clicked, this,
            [this] { acao([this] { ExportaCSV(m_db, m_sessao.codigoRep, ArquivoCsvTabela()); }); });
}

TFormTabelaPreco::~TFormTabelaPreco() = default;

void TFormTabelaPreco::showEvent(QShowEvent* e)
{
    TFormBase::showEvent(e);
    // Once per opening: a message box closing over the screen does not show it again.
    if (!e->spontaneous())
        acao([this] { FormActivate(); });
}

void TFormTabelaPreco::closeEvent(QCloseEvent* e)
{
    // The generation pumps events through repinta, so a close request can arrive mid-run; it is
    // ignored until emExecucao(false).
    if (m_executando)
        e->ignore();
    else
        TFormBase::closeEvent(e);
}

void TFormTabelaPreco::reject()
{
    // Escape goes through reject and is blocked the same way.
    if (!m_executando)
        TFormBase::reject();
}

void TFormTabelaPreco::FormActivate()
{
    // Re-read each time the screen opens. A single list is chosen automatically, and an earlier
    // choice is set back into the combo.
    m_tbTabelaRelRep.Abre(m_db, kSqlTabelasRep, {{"i", m_sessao.codigoRep}});
    if (m_tbTabelaRelRep.RecordCount() == 1)
        cdTabela = m_tbTabelaRelRep.Value(0, QStringLiteral("CODIGO_TABELA")).toInt();
    if (cdTabela > 0)
        ui->DbTabeladePreco->setKeyValue(cdTabela);
    ui->BitBtn1->setEnabled(cdTabela > 0);
}

void TFormTabelaPreco::CondicoesEspeciais(double Acrescimo, double Desconto)
{
    const TextosCondicoesEspeciais t = ::CondicoesEspeciais(m_ce, Acrescimo, Desconto, m_sessao.ManterPorcentagemFrete);
    ui->LabelAcrescimoTabela->setText(t.LabelAcrescimoTabela);
    // Unchecking a checked button emits toggled(false), so the handlers above also zero its value
    // in m_ce and invalidate the table.
    desmarca(ui->cbDescontoFrete);
    ui->cbDescontoFrete->setText(t.cbDescontoFrete);
    desmarca(ui->cbFreteFob);
    ui->cbFreteFob->setText(t.cbFreteFob);
}

void TFormTabelaPreco::InvalidaTabela()
{
    m_tbTempTabela.Close();
    for (QPushButton* b : {ui->btnGerarPDF, ui->btnGerarExcel, ui->btnExpCSV})
        b->setEnabled(false);
}

void TFormTabelaPreco::CarregaTempTabela()
{
    m_tbTempTabela.Abre(m_db, QString::fromLatin1(kSqlCarregaTempTabela), {{"i", m_sessao.codigoRep}});
    FormataCamposReais(m_tbTempTabela);
    // After each load, every field not named in kColunasGrade is hidden; names are compared
    // case-insensitively.
    for (int c = 0; c < m_tbTempTabela.FieldCount(); ++c)
        ui->DBGrid2->setColumnHidden(c, !kColunasGrade.contains(m_tbTempTabela.Field(c).FieldName, Qt::CaseInsensitive));
}

OpcoesTabela TFormTabelaPreco::opcoes() const
{
    OpcoesTabela o;
    o.Tabela = cdTabela;
    const int r = registroDe(m_tbTabelaRelRep, "CODIGO_TABELA", cdTabela);
    // The description comes from the list's row and is empty when the code has no row, such as
    // code 0.
    o.Descricao = r < 0 ? QString() : m_tbTabelaRelRep.Value(r, QStringLiteral("DESCRICAO")).toString();
    o.CE = m_ce;
    o.CondicoesEspeciais = ui->CbTabelaReducaoFretes->isChecked();
    o.ClienteCondicoesEspeciais = ui->DBFretes->KeyValue().toLongLong();
    o.FreteFob = ui->cbFreteFob->isChecked();
    o.SemCustoPromotor = ui->CbCustoPromotor->isChecked();
    o.ZonaFrancaManaus = ui->CBVendaZonaFrancaManaus->isChecked();
    o.Simples = ui->RbSimples->isChecked();
    return o;
}

void TFormTabelaPreco::emExecucao(bool sim)
{
    m_executando = sim;
    for (QWidget* w : std::initializer_list<QWidget*>{ui->DbTabeladePreco, ui->BitBtn2, ui->CbCustoPromotor,
                                                      ui->CbTabelaReducaoFretes, ui->GroupBoxCondicoes,
                                                      ui->GroupBoxFiliais})
        w->setEnabled(!sim);
    // Consultar and the customer combo come back only under their own conditions, not merely when
    // sim is false.
    ui->BitBtn1->setEnabled(!sim && cdTabela > 0);
    ui->DBFretes->setEnabled(!sim && ui->CbTabelaReducaoFretes->isChecked());
    ui->DBGrid2->setUpdatesEnabled(!sim);
}

void TFormTabelaPreco::BitBtn1Click()
{
    // The options are captured first. After the list query is refreshed, the chosen key is set
    // back on the combo.
    const OpcoesTabela o = opcoes();
    InvalidaTabela();
    m_tbTabelaRelRep.Refresh();
    ui->DbTabeladePreco->setKeyValue(cdTabela);

    BarraProgresso gauge(ui->Gauge1);
    TGeraTabela gerador(m_db, SessaoTabela::de(m_sessao));
    gerador.gauge = &gauge;
    gerador.repinta = [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); };
    emExecucao(true);
    // The lock starts before Consulta, and the guard releases it on any exit, including an
    // exception. The exports are enabled only when Consulta returns normally.
    const auto fim = qScopeGuard([this] { emExecucao(false); });
    gerador.Consulta(o);
    m_versao = gerador.versao;
    CarregaTempTabela();
    for (QPushButton* b : {ui->btnGerarPDF, ui->btnGerarExcel, ui->btnExpCSV})
        b->setEnabled(true);
}
