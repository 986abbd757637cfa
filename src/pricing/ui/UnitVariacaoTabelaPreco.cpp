/*
 * Builds the price-variation screen and drives it. The constructor binds three lookup combos to
 * their queries: the representative's price lists, and two version lists read from the external
 * connection. It also binds the result grid, the popup menu, the radio buttons that pick a level
 * and the button signals. Calcular becomes usable only when all three lookups hold a key and
 * nothing is running. CalculaVariacao runs TCalculaVariacao with a progress bar, then opens the
 * filtered or unfiltered result query in the grid, coloured row by row through Cores. While it
 * runs, m_executando disables the inputs and makes close and reject do nothing.
 */
#include "UnitVariacaoTabelaPreco.h"

#include "Database.h"
#include "Exporta.h"
#include "Session.h"
#include "UGeralUi.h"
#include "VariacaoTabela.h"
#include "ui_UnitVariacaoTabelaPreco.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QMenu>
#include <QScopeGuard>

namespace {
const QString kSqlTabelasRep =
    QStringLiteral("SELECT * FROM tabela_RelRep a WHERE a.CODIGO_REP = :i order by codigo_tabela");
// The two most recent versions.
const QString kSqlVersoes = QStringLiteral("SELECT id, descricao FROM TabelaVersao \r\nORDER BY id DESC\r\nLIMIT 0,2");

// Points a lookup combo at its data source: chave names the column used as the key and lista the
// column listed to the user.
void liga(TNDBLookupComboBox* combo, DataSource* fonte, const char* chave, const char* lista)
{
    combo->KeyField = QString::fromLatin1(chave);
    combo->ListField = QString::fromLatin1(lista);
    combo->setListSource(fonte);
}
}  // namespace

TFormVariacaoTabelaPrecos::TFormVariacaoTabelaPrecos(Database& db, Tdme& modulo, const Sessao& sessao,
                                                     QWidget* parent)
    : TFormBase(parent), ui(std::make_unique<Ui::TFormVariacaoTabelaPrecos>()), m_db(db), m_modulo(modulo), m_sessao(sessao)
{
    ui->setupUi(this);
    // Each DataSource gets its Query here, before the combos and the grid below are pointed at
    // these sources.
    m_dsTabelas.setDataSet(&m_tbTabelas);
    m_dsVersoesAntigas.setDataSet(&m_tbVersoesAntigas);
    m_dsVersoesNovas.setDataSet(&m_tbVersoesNovas);
    m_dsTabela.setDataSet(&m_tbTabela);
    liga(ui->NDBLTabela, &m_dsTabelas, "CODIGO_TABELA", "DESCRICAO");
    liga(ui->NDBLVersaoAntiga, &m_dsVersoesAntigas, "id", "descricao");
    liga(ui->NDBLVersaoNova, &m_dsVersoesNovas, "id", "descricao");
    // The colours come only from the row's Variacao, and the column argument is ignored, so every
    // cell of a row shares the same pair.
    m_dsTabela.cellColours = [](const DataSet& ds, int record, int) {
        return Cores(ds.Value(record, QStringLiteral("Variacao")));
    };
    // The result query gets its connection and the unfiltered SQL but is not opened here;
    // CalculaVariacao opens it after a calculation succeeds.
    m_tbTabela.Connection = &m_db;
    m_tbTabela.SQL = QStringList{QString::fromLatin1(TCalculaVariacao::kSqlConsulta)};
    for (const char* campo : {"PrecoAntigo", "PrecoNovo", "Variacao"})
        m_tbTabela.SetDisplayFormat(QString::fromLatin1(campo), QStringLiteral("#,##0.00"));
    ui->NDBGrid1->setDataSource(&m_dsTabela);
    ui->NDBGrid1->setUserID(m_sessao.codigoRep);
    FormCreate();

    setWindowState(windowState() | Qt::WindowMaximized);
    ui->Gauge1->hide();
    // Stays disabled until habilitaCalcular sees a positive key in all three lookups.
    ui->BitCalcular->setEnabled(false);
    // Both version lists run the same SQL on the same external connection, so the two combos offer
    // the same two versions.
    acao([this] {
        m_tbTabelas.Abre(m_db, kSqlTabelasRep, {{"i", m_sessao.codigoRep}});
        Database& ext = ConExtErp(m_modulo);
        m_tbVersoesAntigas.Abre(ext, kSqlVersoes);
        m_tbVersoesNovas.Abre(ext, kSqlVersoes);
    });

    m_popup = new QMenu(this);
    QAction* exportar = m_popup->addAction(QStringLiteral("Exportar para Excel"));
    exportar->setObjectName(QStringLiteral("ExportarparaExcel1"));
    connect(exportar, &QAction::triggered, this, [this] { acao([this] { ExportaExcelConsulta(m_dsTabela); }); });
    // The requested point is mapped from the grid's viewport to screen coordinates, which is what
    // popup expects.
    connect(ui->NDBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { m_popup->popup(ui->NDBGrid1->viewport()->mapToGlobal(p)); });

    for (TNDBLookupComboBox* c : {ui->NDBLTabela, ui->NDBLVersaoAntiga, ui->NDBLVersaoNova})
        connect(c, &TNDBLookupComboBox::keyValueChanged, this, [this] { habilitaCalcular(); });
    const QRadioButton* niveis[] = {ui->RadioGroup1T1, ui->RadioGroup1T2, ui->RadioGroup1T3, ui->RadioGroup1T4};
    // Radio n sets level n, from 1 to 4. Only the toggled(true) signal acts, so unchecking the
    // previous button changes nothing. Until a button is toggled, m_nivel stays 1.
    for (int n = 1; n <= 4; ++n)
        connect(niveis[n - 1], &QRadioButton::toggled, this, [this, n](bool marcado) {
            if (marcado) {
                m_nivel = n;
                aComissao = TCalculaVariacao::ColunaComissao(n);
                aLucro = TCalculaVariacao::ColunaLucro(n);
            }
        });
    connect(ui->BitCalcular, &QPushButton::clicked, this, [this] { acao([this] { CalculaVariacao(); }); });
    // Going through close() means closeEvent can still refuse the close while a calculation runs.
    connect(ui->BitBtn1, &QPushButton::clicked, this, &QDialog::close);
}

TFormVariacaoTabelaPrecos::~TFormVariacaoTabelaPrecos() = default;

// Worked example: a Variacao of 98.4 takes the first branch and 103 takes the second. Exactly 100
// fails both comparisons and returns the empty pair, as does a null or invalid value.
CellColours TFormVariacaoTabelaPrecos::Cores(const QVariant& variacao)
{
    if (variacao.isNull() || !variacao.isValid())
        return {};
    const double v = variacao.toDouble();
    if (v < 100)
        return {QColor(0, 128, 0), QColor(240, 255, 241)};
    if (v > 100)
        return {QColor(Qt::blue), QColor(202, 227, 251)};
    return {};
}

void TFormVariacaoTabelaPrecos::closeEvent(QCloseEvent* e)
{
    // The calculation pumps events through repinta, so a close request can arrive mid-run; it is
    // ignored until emExecucao(false).
    if (m_executando)
        e->ignore();
    else
        TFormBase::closeEvent(e);
}

void TFormVariacaoTabelaPrecos::reject()
{
    // Escape and other rejects are swallowed the same way while a calculation runs.
    if (!m_executando)
        TFormBase::reject();
}

void TFormVariacaoTabelaPrecos::habilitaCalcular()
{
    // An unselected lookup yields a KeyValue that converts to 0, so it counts as not chosen.
    const bool escolhidas = ui->NDBLTabela->KeyValue().toInt() > 0 && ui->NDBLVersaoAntiga->KeyValue().toInt() > 0
        && ui->NDBLVersaoNova->KeyValue().toInt() > 0;
    ui->BitCalcular->setEnabled(escolhidas && !m_executando);
}

void TFormVariacaoTabelaPrecos::emExecucao(bool sim)
{
    // Set before habilitaCalcular runs, so Calcular is disabled on entry and re-evaluated on exit.
    m_executando = sim;
    for (QWidget* w : std::initializer_list<QWidget*>{ui->NDBLTabela, ui->NDBLVersaoAntiga, ui->NDBLVersaoNova,
                                                      ui->RadioGroup1, ui->cbFiltrarVariacao, ui->BitBtn1})
        w->setEnabled(!sim);
    habilitaCalcular();
}

void TFormVariacaoTabelaPrecos::CalculaVariacao()
{
    BarraProgresso gauge(ui->Gauge1);
    TCalculaVariacao calculo(m_db, ConExtErp(m_modulo), m_sessao.codigoRep);
    calculo.gauge = &gauge;
    // Lets the window repaint and the gauge advance without letting clicks or keys through during
    // the run.
    calculo.repinta = [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); };
    // Closed before the run, so the grid is empty while calculating and stays empty if the
    // calculation returns false.
    m_tbTabela.Close();
    emExecucao(true);
    // Declared after emExecucao(true), so it runs on the early return and on an exception alike,
    // finishing the gauge and re-enabling the inputs.
    const auto fim = qScopeGuard([&] {
        gauge.termina();
        emExecucao(false);
    });
    if (!calculo.CalculaVariacao({ui->NDBLTabela->KeyValue().toInt(), ui->NDBLVersaoAntiga->KeyValue().toInt(),
                                  ui->NDBLVersaoNova->KeyValue().toInt(), m_nivel}))
        return;
    // The checkbox was disabled during the run, so its state is the one the user had before
    // clicking Calcular.
    m_tbTabela.Abre(m_db, QString::fromLatin1(ui->cbFiltrarVariacao->isChecked() ? TCalculaVariacao::kSqlFiltrada
                                                                                    : TCalculaVariacao::kSqlConsulta));
    ui->NDBGrid1->Restore();
}
