/*
 * Drives the billing screen. A dated period fills the invoice list, the instalment grid, a money
 * total and a month-by-month chart. A customer code and year fill a second grid and total, and the
 * same code and year feed the printable invoice mirror. TFaturamento owns all three datasets, each
 * DataSource binds one of them to its grid, and each query calls Loaded on the grids it refilled.
 * Every button runs its work through acao, and each query reports a refused check through
 * mostraFalha.
 */
#include "UnitFaturamento.h"

#include "Exporta.h"
#include "Formato.h"
#include "GraficoMeses.h"
#include "Messages.h"
#include "Planilha.h"
#include "RelatorioUi.h"
#include "SelecaoPorChave.h"
#include "UGeralUi.h"
#include "ui_UnitFaturamento.h"

#include <QChartView>

namespace {
const QColor kVermelhoEscuro(0x80, 0x00, 0x00);
const QColor kCreme(0xFE, 0xFB, 0xE7);
const QColor kVerde(0x00, 0x80, 0x00);
const QColor kVerdeClaro(0xF0, 0xFF, 0xF1);
}  // namespace

TFormFaturamento::TFormFaturamento(Tdme& modulo, Database& principal, int codigoRep, QWidget* parent)
    : TFormBase(parent), ui(std::make_unique<Ui::TFormFaturamento>()), m_faturamento(modulo, principal, codigoRep)
{
    ui->setupUi(this);
    m_fonteLista.setDataSet(&m_faturamento.lista);
    m_fonteComissoes.setDataSet(&m_faturamento.comissoes);
    m_fonteCliente.setDataSet(&m_faturamento.cliente);
    ui->DBGrid1->setDataSource(&m_fonteLista);
    ui->DBGrid3->setDataSource(&m_fonteComissoes);
    ui->DBGrid2->setDataSource(&m_fonteCliente);
    // The checks run in order, so a row with CalculaFaturamento 0 is green even when its VLNF is
    // negative. Only the remaining rows with VLNF below 0 turn dark red on cream, and the rest
    // keep the grid's default colours.
    m_fonteLista.cellColours = [](const DataSet& ds, int linha, int) {
        if (ds.Value(linha, QStringLiteral("CalculaFaturamento")).toInt() == 0)
            return CellColours{kVerde, kVerdeClaro};
        if (ds.Value(linha, QStringLiteral("VLNF")).toDouble() < 0)
            return CellColours{kVermelhoEscuro, kCreme};
        return CellColours{};
    };
    // Only an instalment whose STATUS is exactly "PAGO" is green on light green; any other text,
    // lower case included, keeps the default colours.
    m_fonteComissoes.cellColours = [](const DataSet& ds, int linha, int) {
        return ds.Value(linha, QStringLiteral("STATUS")).toString() == QLatin1String("PAGO")
            ? CellColours{kVerde, kVerdeClaro}
            : CellColours{};
    };
    const QDate hoje = QDate::currentDate();
    ui->DtInicial->setDate(hoje);
    ui->DTFinal->setDate(hoje);
    ui->EdAno->setText(QString::number(hoje.year()));
    // The report tab is kept out of the user's reach; BitBtn4 reaches the mirror through a
    // preview.
    ui->PageControl1->setTabVisible(ui->PageControl1->indexOf(ui->TabRelatorio), false);
    // the period total month by month, under its list
    m_grafico = CriaGraficoMeses(QStringLiteral("GraficoFaturamento"), ui->TabConsulta);
    // The chart sits right below DBGrid1 with stretch 1 against the grid's 2, so of the spare
    // height the grid takes two parts and the chart one.
    ui->layoutConsulta->insertWidget(ui->layoutConsulta->indexOf(ui->DBGrid1) + 1, m_grafico, 1);
    ui->layoutConsulta->setStretchFactor(ui->DBGrid1, 2);
    FormCreate();
    focoInicial(ui->DtInicial);
    // A kept screen reopens on the page it was left on, ready for that page's first box.
    connect(ui->PageControl1, &QTabWidget::currentChanged, this, [this] {
        focoInicial(ui->PageControl1->currentWidget() == ui->TabCliente ? static_cast<QWidget*>(ui->EdCodcli) : ui->DtInicial);
    });

    // both notes show the row their grid shows, also after a reload or the mirror's filter
    AcompanhaLinhaAtual(m_faturamento.lista, this, [this] { mostraObservacoes(); });
    AcompanhaLinhaAtual(m_faturamento.cliente, this, [this] {
        ui->DBEdit3->setText(TextoValor(m_faturamento.cliente.FieldValue(QStringLiteral("OBS"))));
    });
    connect(ui->BitBtn1, &QPushButton::clicked, this, [this] { acao([this] { ConsultaFaturamento(); }); });
    connect(ui->BitBtn5, &QPushButton::clicked, this, [this] { acao([this] { GeraExcelFaturamento(); }); });
    connect(ui->BitBtn3, &QPushButton::clicked, this, [this] { acao([this] { ConsultaFaturamentoCliente(); }); });
    connect(ui->BitBtn4, &QPushButton::clicked, this, [this] {
        acao([this] {
            // The title comes back empty when a check failed or there is nothing to print, and
            // then no preview opens.
            const TRelatorioImpresso r = RLReport1();
            if (!r.titulo.isEmpty())
                PreviewRelatorio(r, this);
        });
    });
    connect(ui->BitBtn2, &QPushButton::clicked, this, &QDialog::close);
    // Entering the notes memo hands focus on to the list grid.
    aoEntrar(ui->DBMemo1, [this] { ui->DBGrid1->setFocus(); });
}

// Defined here, where Ui::TFormFaturamento is a complete type, as the unique_ptr deleter requires.
TFormFaturamento::~TFormFaturamento() = default;

// A passed check shows nothing. A failed one shows its message, then focuses the child widget
// whose object name is falha.controle, when such a widget exists.
void TFormFaturamento::mostraFalha(const TVerificacao& falha)
{
    if (falha.ok())
        return;
    Mensagem(falha.mensagem);
    if (QWidget* w = findChild<QWidget*>(falha.controle))
        w->setFocus();
}

void TFormFaturamento::mostraObservacoes()
{
    ui->DBMemo1->setPlainText(TextoValor(m_faturamento.lista.FieldValue(QStringLiteral("OBS"))));
}

// Returns whether the query ran, so GeraExcelFaturamento can refuse to export. The busy cursor's
// scope closes before mostraFalha, so the cursor is restored when the message shows.
bool TFormFaturamento::ConsultaFaturamento()
{
    TVerificacao falha;
    bool ok = false;
    {
        CursorOcupado ocupado;
        ok = m_faturamento.ConsultaFaturamento(ui->DtInicial->date(), ui->DTFinal->date(), falha);
        // Grids, total and chart change only on success; a failed query leaves the previous result
        // on screen.
        if (ok) {
            ui->DBGrid1->Loaded();
            ui->DBGrid3->Loaded();
            ui->EdTotal->setText(FormatFloat(kMascaraDinheiro, m_faturamento.total));
            DesenhaGraficoMeses(m_grafico, m_faturamento.totalPorMes);
        }
    }
    mostraFalha(falha);
    return ok;
}

// Re-runs the period query first. It then writes to the given file, or to a new temporary
// spreadsheet when arquivo is empty, and opens the file.
QString TFormFaturamento::GeraExcelFaturamento(const QString& arquivo)
{
    // a refused or failed query exports nothing rather than the rows of an older one
    if (!ConsultaFaturamento())
        return {};
    QString gerado;
    acao(
        QStringLiteral("Exception message = "),
        [&] {
            CursorOcupado ocupado;
            const QString destino =
                arquivo.isEmpty() ? NovaPlanilhaTemporaria(QStringLiteral("Faturamento")) : arquivo;
            m_faturamento.GeraExcelFaturamento(destino);
            AbreArquivo(destino);
            // Assigned last, so a path is returned only when writing and opening both completed.
            gerado = destino;
        },
        [](const QString& texto) { Mensagem(texto); });
    return gerado;
}

// Fills the customer grid and its total from EdCodcli and EdAno. A refused check leaves both as
// they were and is shown once the busy cursor is gone.
void TFormFaturamento::ConsultaFaturamentoCliente()
{
    TVerificacao falha;
    {
        CursorOcupado ocupado;
        if (m_faturamento.ConsultaFaturamentoCliente(ui->EdCodcli->text(), ui->EdAno->text(), falha)) {
            ui->DBGrid2->Loaded();
            ui->DBEdit1->setText(FormatFloat(kMascaraDinheiro, m_faturamento.totalCliente));
        }
    }
    mostraFalha(falha);
}

TRelatorioImpresso TFormFaturamento::RLReport1()
{
    TVerSistema sistema;
    // The code and year are checked before the mirror is built. Only a passing check reaches
    // ImprimeEspelhoNF, which can still set falha.
    TVerificacao falha = ValidaCamposCliente(ui->EdCodcli->text(), ui->EdAno->text(), sistema);
    TRelatorioImpresso r;
    if (falha.ok())
        m_faturamento.ImprimeEspelhoNF(ui->CbImprimirDesconto->isChecked(), LogotipoRelatorio(), r, falha);
    mostraFalha(falha);
    return r;
}
