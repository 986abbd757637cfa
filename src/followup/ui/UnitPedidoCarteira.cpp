/*
 * Shows the representative's orders in portfolio. One query fills the grid and a total dataset;
 * each grid row is coloured by TPedidosCarteira::Cores from its CONSULTA_CREDITO text, and the
 * total's first cell goes into the TOTAL box. The notes memo follows the current row, and the
 * result widgets stay hidden until the first successful query.
 */
#include "UnitPedidoCarteira.h"

#include "Messages.h"
#include "SelecaoPorChave.h"
#include "UGeralUi.h"
#include "ui_UnitPedidoCarteira.h"

TFormPedidosCarteira::TFormPedidosCarteira(Tdme& modulo, int codigoRep, QWidget* parent)
    : TFormBase(parent), ui(std::make_unique<Ui::TFormPedidosCarteira>()), m_modulo(modulo), m_codigoRep(codigoRep)
{
    ui->setupUi(this);
    m_fonte.setDataSet(&m_carteira.pedidos);
    m_fonte.cellColours = [](const DataSet& ds, int registro, int) {
        return TPedidosCarteira::Cores(ds.Value(registro, QStringLiteral("CONSULTA_CREDITO")).toString());
    };
    ui->DBGrid1->setDataSource(&m_fonte);
    ui->DBGrid1->Loaded();
    FormCreate();
    focoInicial(ui->DBGrid1);
    ui->DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    mostraResultado(false);
    AcompanhaLinhaAtual(m_carteira.pedidos, this, [this] { mostraObs(); });
    connect(ui->BitBtn1, &QPushButton::clicked, this, [this] { acao([this] { ConsultaPedidosCarteira(); }); });
    connect(ui->BitBtn2, &QPushButton::clicked, this, &QDialog::close);
}

TFormPedidosCarteira::~TFormPedidosCarteira() = default;

void TFormPedidosCarteira::ConsultaPedidosCarteira()
{
    QString erro;
    bool conectou = false;
    {
        CursorOcupado ocupado;  // gone before the message
        conectou = m_carteira.ConsultaPedidosCarteira(m_modulo, m_codigoRep, erro);
    }
    if (!conectou) {
        Mensagem(erro);
        return;
    }
    ui->DBGrid1->Loaded();
    const DataSet& total = m_carteira.total;
    // An empty total dataset clears the box instead of reading row 0.
    ui->DBEdit2->setText(total.RecordCount() > 0 ? total.DisplayText(0, 0) : QString());
    mostraResultado(true);
    // The memo is refilled from the current row of the new result.
    mostraObs();
}

void TFormPedidosCarteira::mostraObs()
{
    ui->DBMemo1->setPlainText(m_carteira.pedidos.FieldValue(QStringLiteral("obs")).toString());
}

void TFormPedidosCarteira::mostraResultado(bool visivel)
{
    ui->DBMemo1->setVisible(visivel);
    ui->Label1->setVisible(visivel);
    ui->DBEdit2->setVisible(visivel);
}
