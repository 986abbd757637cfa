/*
 * Dialog of a representative's allowance over a period: the period, current and scheduled
 * balances, the movements grid, a daily balance line chart, an Excel export and a report with a
 * spreadsheet. ConsultaVerbas is the shared step. The Excel and report buttons run it first and go
 * on only when it returns true.
 */
#include "UnitConsultaVerba.h"

#include "Exporta.h"
#include "Formato.h"
#include "GraficoMeses.h"
#include "GraficoSaldo.h"
#include "Messages.h"
#include "Planilha.h"
#include "RelatorioUi.h"
#include "UGeralUi.h"
#include "ui_UnitConsultaVerba.h"

#include <QChartView>
#include <QDate>

TFormConsultaVerba::TFormConsultaVerba(Tdme& modulo, int codigoRep, QWidget* parent)
    : TFormBase(parent), ui(std::make_unique<Ui::TFormConsultaVerba>()), m_modulo(modulo), m_codigoRep(codigoRep)
{
    ui->setupUi(this);
    m_fonte.setDataSet(&m_verba.movimentos);
    ui->DBGrid1->setDataSource(&m_fonte);
    ui->DBGrid1->Loaded();
    // the balance day by day over the period
    m_grafico = CriaGraficoMeses(QStringLiteral("GraficoSaldoVerba"), ui->TabSheet1);
    ui->layoutConsulta->insertWidget(ui->layoutConsulta->indexOf(ui->DBGrid1) + 1, m_grafico, 1);
    ui->layoutConsulta->setStretchFactor(ui->DBGrid1, 2);
    FormCreate();
    focoInicial(ui->DtInicio);
    connect(ui->btVerba, &QPushButton::clicked, this, [this] { acao([this] { ConsultaVerbas(); }); });
    connect(ui->btGExcel, &QPushButton::clicked, this, [this] {
        acao([this] {
            if (ConsultaVerbas())
                GeraExcelVerba();
        });
    });
    connect(ui->btGExcelNovo, &QPushButton::clicked, this, [this] { acao([this] { btGExcelNovoClick(); }); });
    connect(ui->btSair, &QPushButton::clicked, this, &QDialog::close);
}

TFormConsultaVerba::~TFormConsultaVerba() = default;

void TFormConsultaVerba::showEvent(QShowEvent* e)
{
    // The current month; the report's page keeps its tab hidden.
    const QDate hoje = QDate::currentDate();
    // Every show resets the period to the whole current month; any day of a 30-day month gives the
    // 1st to the 30th.
    ui->DtInicio->setDate(QDate(hoje.year(), hoje.month(), 1));
    ui->DtFim->setDate(QDate(hoje.year(), hoje.month(), hoje.daysInMonth()));
    ui->PageControl1->setTabVisible(ui->PageControl1->indexOf(ui->TabSheet2), false);
    TFormBase::showEvent(e);
}

bool TFormConsultaVerba::ConsultaVerbas()
{
    QString erro;
    bool leu = false;
    // One `hoje` serves both the query and the chart, so both split known and scheduled movements
    // at the same day.
    const QDate hoje = QDate::currentDate();
    {
        CursorOcupado ocupado;  // gone before the message
        leu = m_verba.ConsultaVerbas(m_modulo, m_codigoRep, ui->DtInicio->date(), ui->DtFim->date(), hoje, erro);
    }
    if (!leu) {
        // A false result with empty `erro` shows nothing.
        if (!erro.isEmpty())
            Mensagem(erro);
        return false;
    }
    ui->EdVerbaPeriodo->setText(FormatFloat(kMascaraDinheiro, m_verba.saldoPeriodo));
    ui->edVerbaHoje->setText(FormatFloat(kMascaraDinheiro, m_verba.saldoHoje));
    ui->EdSaldoAgendados->setText(FormatFloat(kMascaraDinheiro, m_verba.saldoAgendados));
    ui->DBGrid1->Loaded();
    // The line starts from saldoAnterior, then adds the movements summed per day of Data.
    DesenhaGraficoSaldo(m_grafico, ui->DtInicio->date(), m_verba.saldoAnterior,
                        SomaPorDia(m_verba.movimentos, QStringLiteral("Data"), QStringLiteral("Valor")), hoje);
    return true;
}

void TFormConsultaVerba::GeraExcelVerba()
{
    // Errors inside are shown after this prefix.
    acao(QStringLiteral("Erro Gerar Excel = "), [this] {
        CursorOcupado ocupado;
        // The sheet is written to a new temporary file, which is then opened.
        const QString arquivo = NovaPlanilhaTemporaria(QStringLiteral("Verbas"));
        m_verba.GeraExcelVerba(arquivo);
        AbreArquivo(arquivo);
    });
}

void TFormConsultaVerba::btGExcelNovoClick()
{
    if (ConsultaVerbas())
        PreviewRelatorioComPlanilha(RLReport1(), this);
}

TRelatorioImpresso TFormConsultaVerba::RLReport1() const { return m_verba.Relatorio(LogotipoRelatorio()); }
