/*
 * Dialog of paid commissions queried by period, by customer or by invoice number, with a grid, a
 * total, a monthly bar chart and a printable report. Every query goes through mostra. It clears
 * the chart, runs the query, reloads the grid and, for totalled queries, sets the total and
 * redraws the chart from the list. A failed connection's text is shown after the busy cursor is
 * gone.
 */
#include "UnitComissoesPagas.h"

#include "Formato.h"
#include "GraficoMeses.h"
#include "Messages.h"
#include "RelatorioUi.h"
#include "SelecaoPorChave.h"
#include "UGeralUi.h"
#include "ui_UnitComissoesPagas.h"

#include <QChartView>

TFormComissoesPagas::TFormComissoesPagas(Tdme& modulo, int codigoRep, QWidget* parent)
    : TFormBase(parent), ui(std::make_unique<Ui::TFormComissoesPagas>()), m_pagas(modulo, codigoRep)
{
    ui->setupUi(this);
    m_fonte.setDataSet(&m_pagas.lista);
    ui->DBGrid1->setDataSource(&m_fonte);
    ui->DtInicial->setDate(QDate::currentDate());
    ui->DTFinal->setDate(QDate::currentDate());
    // the listed commissions by month of payment
    m_grafico = CriaGraficoMeses(QStringLiteral("GraficoComissoesPagas"), ui->TabConsulta);
    // The chart goes right under the grid; with stretch 2 to 1 the grid takes about two thirds of
    // the height.
    ui->layoutConsulta->insertWidget(ui->layoutConsulta->indexOf(ui->DBGrid1) + 1, m_grafico, 1);
    ui->layoutConsulta->setStretchFactor(ui->DBGrid1, 2);
    FormCreate();
    focoInicial(ui->DtInicial);

    connect(ui->BitBtn1, &QPushButton::clicked, this, [this] { acao([this] { ConsultaComissoesPagas(); }); });
    connect(ui->BitBtn4, &QPushButton::clicked, this, [this] { acao([this] { ConsultaComissoesPagasCliente(); }); });
    // The report is built by RLReport1 from the list currently shown.
    connect(ui->BitBtn3, &QPushButton::clicked, this, [this] { acao([this] { PreviewRelatorio(RLReport1(), this); }); });
    connect(ui->BitBtn2, &QPushButton::clicked, this, &QDialog::close);
    // Leaving the invoice field runs ConsultaNF.
    aoSair(ui->edConsultanf, [this] { ConsultaNF(); });
    // that exit reloads the list, also on the click into it
    MantemSelecaoPorChave(ui->DBGrid1, {QStringLiteral("Documento"), QStringLiteral("Parcela")});
}

TFormComissoesPagas::~TFormComissoesPagas() = default;

void TFormComissoesPagas::mostra(const std::function<bool(QString&)>& consulta, bool comTotal)
{
    QString erro;
    bool ok = false;
    {
        CursorOcupado ocupado;
        if (comTotal)
            ui->EdTotal->setText(FormatFloat(kMascaraDinheiro, 0));
        // an invoice's rows have no total to add up to
        LimpaGraficoMeses(m_grafico);
        ok = consulta(erro);
        if (ok) {
            ui->DBGrid1->Loaded();
            if (comTotal) {
                ui->EdTotal->setText(FormatFloat(kMascaraDinheiro, m_pagas.total));
                desenhaGrafico();
            }
        }
    }
    if (!ok)
        Mensagem(erro);
}

void TFormComissoesPagas::ConsultaComissoesPagas()
{
    mostra([this](QString& erro) {
        return m_pagas.ConsultaComissoesPagas(ui->DtInicial->date(), ui->DTFinal->date(), erro);
    }, true);
}

void TFormComissoesPagas::ConsultaComissoesPagasCliente()
{
    mostra([this](QString& erro) { return m_pagas.ConsultaComissoesPagasCliente(ui->EdCodigoCliente->text(), erro); },
           true);
}

void TFormComissoesPagas::ConsultaNF()
{
    // false: the invoice lookup shows its rows only, and the chart stays cleared.
    mostra([this](QString& erro) { return m_pagas.ConsultaNF(ui->edConsultanf->text(), erro); }, false);
}

TRelatorioImpresso TFormComissoesPagas::RLReport1() const { return m_pagas.Relatorio(LogotipoRelatorio()); }

void TFormComissoesPagas::desenhaGrafico()
{
    // the period's ERP rows count in their batch's month, as the period picks them
    const DataSet& lista = m_pagas.lista;
    // When the list has LOTE, that column is hidden in the grid and its date keys the months;
    // otherwise PAGAMENTO does.
    const int lote = lista.FieldIndex(QStringLiteral("LOTE"));
    if (lote >= 0)
        ui->DBGrid1->setColumnHidden(lote, true);
    const QMap<QDate, double> meses = SomaPorMes(
        lista, lote >= 0 ? QStringLiteral("LOTE") : QStringLiteral("PAGAMENTO"), QStringLiteral("VALOR_COMISSAO"));
    // The map's keys are sorted, so the bars run from the oldest month to the newest.
    DesenhaGraficoMeses(m_grafico, QList<QPair<QDate, double>>(meses.keyValueBegin(), meses.keyValueEnd()));
}
