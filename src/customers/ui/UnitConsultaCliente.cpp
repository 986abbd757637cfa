#include "UnitConsultaCliente.h"

#include "Clientes.h"
#include "JanelaConsulta.h"
#include "Session.h"
#include "Udm.h"
#include "UGeralUi.h"
#include "ui_UnitConsultaCliente.h"

#include <QApplication>
#include <QKeyEvent>

TFormConsultaCliente* FormConsultaCliente = nullptr;

namespace {
const QString kPedido = QStringLiteral("Pedido");
const QString kItensVendidos = QStringLiteral("ItensVendidos");
const QString kBoleto = QStringLiteral("Boleto");
}  // namespace

TFormConsultaCliente::TFormConsultaCliente(QWidget* parent) : TFormConsultaCliente(dm->MyConnection1, parent) {}

TFormConsultaCliente::TFormConsultaCliente(Database& db, QWidget* parent)
    : TFormBase(parent), ui(std::make_unique<Ui::TFormConsultaCliente>()), m_db(db)
{
    ui->setupUi(this);
    ui->DBGrid1->setModel(&m_clientes);
    ConfiguraGrade(ui->DBGrid1);
    ui->DBGrid1->installEventFilter(this);
    connect(ui->BitBtn1, &QPushButton::clicked, this, &QWidget::close);
    connect(qApp, &QApplication::focusChanged, this, &TFormConsultaCliente::focoMudou);
}

TFormConsultaCliente::~TFormConsultaCliente() = default;

void TFormConsultaCliente::Mostra(QWidget* solicitante) { MostraSobre(this, solicitante); }

QLineEdit* TFormConsultaCliente::EdConsulta() const { return ui->EdConsulta; }

void TFormConsultaCliente::showEvent(QShowEvent* event)
{
    TFormBase::showEvent(event);
    ui->EdConsulta->setPlaceholderText(QStringLiteral("Digite o nome do cliente"));
}

void TFormConsultaCliente::focoMudou(QWidget* antes, QWidget* agora)
{
    if (antes == ui->EdConsulta && agora && agora->window() == this)
        ConsultaClientes();
}

void TFormConsultaCliente::ConsultaClientes()
{
    CursorOcupado ocupado;
    m_clientes.fecha();
    try {
        m_clientes.abre(m_db, Clientes::sqlConsultaCliente,
                        {{"i", Clientes::padraoContem(ui->EdConsulta->text())},
                         {"x", sessao ? sessao->codigoRep : 0}});
        ui->DBGrid1->resizeColumnsToContents();
        if (m_clientes.rowCount() > 0)
            ui->DBGrid1->setCurrentIndex(m_clientes.index(0, 0));
    } catch (const DbError&) {
        // a failed search leaves the grid empty
        m_clientes.fecha();
    }
}

bool TFormConsultaCliente::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->DBGrid1 && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) {
        DBGrid1KeyDown();
        return true;
    }
    return TFormBase::eventFilter(watched, event);
}

void TFormConsultaCliente::DBGrid1KeyDown()
{
    QString tag;
    for (const QString& t : {kPedido, kItensVendidos, kBoleto})
        if (origem == t) {
            tag = t;
            break;
        }
    TDestinoConsultaCliente* destino = m_destinos.para(tag);
    const QModelIndex atual = ui->DBGrid1->currentIndex();
    if (tag.isEmpty() || !destino || !atual.isValid())
        return;
    const TAlvoConsultaCliente alvo = destino->alvoConsultaCliente(tag);
    if (!alvo.codigo)
        return;
    alvo.codigo->setText(m_clientes.valor(atual.row(), QStringLiteral("id")).toString());
    if (tag == kItensVendidos && alvo.nome)
        alvo.nome->setText(m_clientes.valor(atual.row(), QStringLiteral("razao_social")).toString());
    origem.clear();
    close();
    FocaNoSolicitante(alvo.foco ? alvo.foco : alvo.codigo);
}
