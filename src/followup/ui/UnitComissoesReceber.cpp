/*
 * Dialog of commissions receivable, queried by due date or by customer, on the ERP connection.
 * Each query runs through executa. It selects the ERP system, runs the TComissoesReceber pass,
 * refreshes the grid, the forecast and released totals, and a stacked chart of released against
 * unreleased per due month. The pass's notices are shown after the busy cursor ends. The grid
 * paints returned-invoice cells yellow and released rows pale green, and an action exports the
 * shown list to Excel.
 */
#include "UnitComissoesReceber.h"

#include "Exporta.h"
#include "Formato.h"
#include "GraficoMeses.h"
#include "Messages.h"
#include "UGeralUi.h"
#include "UdmE.h"
#include "ui_UnitComissoesReceber.h"

#include <QAction>
#include <QChartView>

namespace {
const QColor kLiberada(0xC5, 0xFE, 0xDD);
const QColor kAmarelo(0xFF, 0xFF, 0x00);
const QString kErro = QStringLiteral("ERRO");
}  // namespace

TFormComissoesReceber::TFormComissoesReceber(Tdme& modulo, int codigoRep, QWidget* parent)
    : TFormBase(parent), ui(std::make_unique<Ui::TFormComissoesReceber>()), m_modulo(modulo),
      m_comissoes(modulo.ConExt, codigoRep)
{
    ui->setupUi(this);
    m_fonte.setDataSet(&m_comissoes.lista);
    ui->DBGrid1->setDataSource(&m_fonte);
    m_fonte.cellColours = [](const DataSet& ds, int linha, int campo) {
        // Yellow goes only on an NFDevolucao cell holding 1; it is tested first, so it overrides
        // that row's release colour.
        if (ds.Field(campo).FieldName.compare(QLatin1String("NFDevolucao"), Qt::CaseInsensitive) == 0
            && ds.Value(linha, campo).toInt() == 1)
            return CellColours{Qt::black, kAmarelo};
        // The field is looked up first because a list without Liberada has no release colour for
        // any row.
        if (ds.FieldIndex(QStringLiteral("Liberada")) >= 0 && ds.Value(linha, QStringLiteral("Liberada")).toInt() == 1)
            return CellColours{Qt::black, kLiberada};
        return CellColours{};
    };
    // The action belongs to the grid's action list; ExportarExcel1 gives access to it.
    m_exportar = new QAction(QStringLiteral("Exportar Excel"), ui->DBGrid1);
    m_exportar->setObjectName(QStringLiteral("ExportarExcel1"));
    ui->DBGrid1->addAction(m_exportar);
    ui->dtVencimentoFim->setDate(QDate::currentDate());
    // the listed commissions by due month, released and not
    m_grafico = CriaGraficoMeses(QStringLiteral("GraficoComissoesReceber"), this);
    ui->layoutTela->insertWidget(ui->layoutTela->indexOf(ui->DBGrid1) + 1, m_grafico, 1);
    ui->layoutTela->setStretchFactor(ui->DBGrid1, 2);
    FormCreate();
    focoInicial(ui->dtVencimentoFim);

    connect(ui->BitBtn1, &QPushButton::clicked, this, [this] { acao([this] { ConsultaComissoes(); }); });
    connect(ui->BitBtn4, &QPushButton::clicked, this, [this] { acao([this] { ConsultaComissoesCliente(); }); });
    connect(m_exportar, &QAction::triggered, this, [this] {
        acao([this] {
            CursorOcupado ocupado;
            ExportaExcelConsulta(m_fonte);
        });
    });
    connect(ui->BitBtn2, &QPushButton::clicked, this, &QDialog::close);
}

TFormComissoesReceber::~TFormComissoesReceber() = default;

void TFormComissoesReceber::showEvent(QShowEvent* e)
{
    // Set again on every show, before the base class handles the event.
    ui->EdComissaoLiberada->setStyleSheet(QStringLiteral("background-color: #008000;"));
    TFormBase::showEvent(e);
}

void TFormComissoesReceber::mostraErroAcao(const QString& texto)
{
    // Errors raised inside the form's actions are shown with this prefix, under the ERRO title
    // with the error icon.
    Mensagem(QStringLiteral("Erro Função ConsultaComissoes ") + texto, kErro, MsgIcon::Error);
}

void TFormComissoesReceber::executa(const std::function<void()>& passo)
{
    {
        CursorOcupado ocupado;
        QString erro;
        // the release flags live on the ERP, whatever system another screen left connected
        if (!m_modulo.GaranteSistema(TVerSistema::vsErpVortan, erro))
            throw ErroTexto(erro);
        passo();
        ui->DBGrid1->Loaded();
        ui->EdComissaoPrevisao->setText(FormatFloat(kMascaraDinheiro, m_comissoes.previsao));
        ui->EdComissaoLiberada->setText(FormatFloat(kMascaraDinheiro, m_comissoes.liberada));
        desenhaGrafico();
    }
    // Each notice is a separate message with the information icon under the ERRO title, shown
    // after the cursor is restored.
    for (const QString& aviso : m_comissoes.avisos)
        Mensagem(aviso, kErro, MsgIcon::Information);
}

void TFormComissoesReceber::ConsultaComissoes()
{
    executa([this] { m_comissoes.ConsultaComissoes(ui->dtVencimentoFim->date()); });
}

void TFormComissoesReceber::ConsultaComissoesCliente()
{
    // The customer code is checked before the ERP is touched; on failure focus goes back to the
    // field.
    const TVerificacao falha = ValidaCodigoCliente(ui->EdCodigoCliente->text());
    if (!falha.ok()) {
        Mensagem(falha.mensagem);
        ui->EdCodigoCliente->setFocus();
        return;
    }
    executa([this] { m_comissoes.ConsultaComissoesCliente(ui->EdCodigoCliente->text()); });
}

void TFormComissoesReceber::desenhaGrafico()
{
    // both lists carry the due date, the commission and the release flag, under their own names
    const DataSet& lista = m_comissoes.lista;
    // The customer list is recognised by its lib_pag column. It sums VALOR_COMISSAO and tests
    // lib_pag, while the due-date list sums ValorComissao and tests Liberada.
    const bool doCliente = lista.FieldIndex(QStringLiteral("lib_pag")) >= 0;
    const QString valor = doCliente ? QStringLiteral("VALOR_COMISSAO") : QStringLiteral("ValorComissao");
    const int liberada = lista.FieldIndex(doCliente ? QStringLiteral("lib_pag") : QStringLiteral("Liberada"));
    // liberadas(true) counts rows whose flag is 1 and liberadas(false) rows with any other value,
    // so each row lands in exactly one set.
    const auto liberadas = [&](bool sim) {
        return [&lista, liberada, sim](int linha) { return (lista.Value(linha, liberada).toInt() == 1) == sim; };
    };
    // Two sets are always passed, so the legend is shown.
    DesenhaGraficoMesesEmpilhado(
        m_grafico, {{QStringLiteral("Liberada"), SomaPorMes(lista, QStringLiteral("Vencimento"), valor, liberadas(true))},
                    {QStringLiteral("Não liberada"),
                     SomaPorMes(lista, QStringLiteral("Vencimento"), valor, liberadas(false))}});
}
