#include "UnitConsultaVerba.h"

#include "Exporta.h"
#include "Formato.h"
#include "Messages.h"
#include "Planilha.h"
#include "RelatorioUi.h"
#include "UGeralUi.h"
#include "ui_UnitConsultaVerba.h"

#include <QDate>

TFormConsultaVerba::TFormConsultaVerba(Tdme& modulo, int codigoRep, QWidget* parent)
    : TFormBase(parent), ui(std::make_unique<Ui::TFormConsultaVerba>()), m_modulo(modulo), m_codigoRep(codigoRep)
{
    ui->setupUi(this);
    m_fonte.setDataSet(&m_verba.movimentos);
    ui->DBGrid1->setDataSource(&m_fonte);
    ui->DBGrid1->Loaded();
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
    ui->DtInicio->setDate(QDate(hoje.year(), hoje.month(), 1));
    ui->DtFim->setDate(QDate(hoje.year(), hoje.month(), hoje.daysInMonth()));
    ui->PageControl1->setTabVisible(ui->PageControl1->indexOf(ui->TabSheet2), false);
    TFormBase::showEvent(e);
}

bool TFormConsultaVerba::ConsultaVerbas()
{
    QString erro;
    bool leu = false;
    {
        CursorOcupado ocupado;  // gone before the message
        leu = m_verba.ConsultaVerbas(m_modulo, m_codigoRep, ui->DtInicio->date(), ui->DtFim->date(),
                                     QDate::currentDate(), erro);
    }
    if (!leu) {
        if (!erro.isEmpty())
            Mensagem(erro);
        return false;
    }
    const QString mascara = QStringLiteral("###,###,##0.00");
    ui->EdVerbaPeriodo->setText(FormatFloat(mascara, m_verba.saldoPeriodo));
    ui->edVerbaHoje->setText(FormatFloat(mascara, m_verba.saldoHoje));
    ui->EdSaldoAgendados->setText(FormatFloat(mascara, m_verba.saldoAgendados));
    ui->DBGrid1->Loaded();
    return true;
}

void TFormConsultaVerba::GeraExcelVerba()
{
    try {
        CursorOcupado ocupado;
        const QString arquivo = NovaPlanilhaTemporaria(QStringLiteral("Verbas"));
        m_verba.GeraExcelVerba(arquivo);
        AbreArquivo(arquivo);
    } catch (const PlanilhaError& e) {
        MsgErro(QStringLiteral("Erro Gerar Excel = ") + e.text());
    }
}

void TFormConsultaVerba::btGExcelNovoClick()
{
    if (ConsultaVerbas())
        PreviewRelatorioComPlanilha(RLReport1(), this);
}

TRelatorioImpresso TFormConsultaVerba::RLReport1() const { return m_verba.Relatorio(LogotipoRelatorio()); }
