/*
 * Shows the gift stock list in a grid, loaded when the screen is built and again on the refresh
 * button. The print preview and the spreadsheet export both use the rows m_estoque last loaded,
 * without querying again.
 */
#include "UnitEstoqueBrindes.h"

#include "Exporta.h"
#include "Messages.h"
#include "RelatorioUi.h"
#include "UGeralUi.h"
#include "UdmE.h"
#include "ui_UnitEstoqueBrindes.h"

#include <QTabBar>

TFormEstoqueBrindes::TFormEstoqueBrindes(Tdme& modulo, QWidget* parent)
    : TFormBase(parent), ui(std::make_unique<Ui::TFormEstoqueBrindes>()), m_modulo(modulo)
{
    ui->setupUi(this);
    m_fonte.setDataSet(&m_estoque.estoque);
    ui->DBGrid1->setModel(&m_fonte);
    ConfiguraGrade(ui->DBGrid1);
    // A list: the keys go to its grid, never to the page's tab.
    ui->PageControl1->tabBar()->setFocusPolicy(Qt::ClickFocus);
    ui->DBGrid1->setFocus();
    connect(ui->BitBtn1, &QPushButton::clicked, this, [this] { acao([this] { ConsultaEstoqueBrindes(); }); });
    connect(ui->BitBtn3, &QPushButton::clicked, this, [this] { acao([this] { PreviewRelatorio(RLReport1(), this); }); });
    connect(ui->BitBtn4, &QPushButton::clicked, this, [this] { acao([this] { ExportaExcelConsulta(m_fonte); }); });
    connect(ui->BitBtn2, &QPushButton::clicked, this, &QDialog::close);
    // The first load runs inside acao, like the button's.
    acao([this] { ConsultaEstoqueBrindes(); });
}

TFormEstoqueBrindes::~TFormEstoqueBrindes() = default;

void TFormEstoqueBrindes::ConsultaEstoqueBrindes()
{
    QString erro;
    bool conectou = false;
    {
        CursorOcupado ocupado;  // gone before the message
        conectou = m_estoque.ConsultaEstoqueBrindes(m_modulo, erro);
    }
    // Only a failed connection returns false here; a statement error leaves by exception instead.
    if (!conectou)
        Mensagem(erro);
}

// Uses the logo from LogotipoRelatorio and the rows of the last load.
TRelatorioImpresso TFormEstoqueBrindes::RLReport1() const { return m_estoque.Relatorio(LogotipoRelatorio()); }
