#include "UnitConsultaProduto.h"

#include "Clientes.h"
#include "JanelaConsulta.h"
#include "Messages.h"
#include "Udm.h"
#include "UGeralUi.h"
#include "ui_UnitConsultaProduto.h"

#include <QApplication>
#include <QKeyEvent>

#include <optional>

TFormConsultaProduto* FormConsultaProduto = nullptr;

TFormConsultaProduto::TFormConsultaProduto(QWidget* parent) : TFormConsultaProduto(dm->MyConnection1, parent) {}

TFormConsultaProduto::TFormConsultaProduto(Database& db, QWidget* parent)
    : TFormBase(parent), ui(std::make_unique<Ui::TFormConsultaProduto>()), m_db(db)
{
    ui->setupUi(this);
    ui->DBGrid1->setModel(&m_produtos);
    ConfiguraGrade(ui->DBGrid1);
    ui->DBGrid1->installEventFilter(this);
    connect(ui->BitBtn3, &QPushButton::clicked, this, &TFormConsultaProduto::SelecionaProduto);
    connect(ui->BitBtn1, &QPushButton::clicked, this, &QWidget::close);
    connect(qApp, &QApplication::focusChanged, this, &TFormConsultaProduto::focoMudou);
}

TFormConsultaProduto::~TFormConsultaProduto() = default;

void TFormConsultaProduto::Mostra(QWidget* solicitante) { MostraSobre(this, solicitante); }

QLineEdit* TFormConsultaProduto::EdConsulta() const { return ui->EdConsulta; }

void TFormConsultaProduto::focoMudou(QWidget* antes, QWidget* agora)
{
    if (antes == ui->EdConsulta && agora && agora->window() == this)
        Pesquisa();
}

void TFormConsultaProduto::Pesquisa()
{
    std::optional<CursorOcupado> ocupado(std::in_place);
    m_produtos.fecha();
    try {
        m_produtos.abre(m_db, Clientes::sqlConsultaProduto,
                        {{"i", Clientes::padraoContem(ui->EdConsulta->text())}, {"x", cdtabela}});
        ui->DBGrid1->resizeColumnsToContents();
        if (m_produtos.rowCount() > 0)
            ui->DBGrid1->setCurrentIndex(m_produtos.index(0, 0));
    } catch (const DbError& e) {
        ocupado.reset();
        Mensagem(QStringLiteral("Informe o erro ao administrador do sistema = ") + e.text());
    }
}

bool TFormConsultaProduto::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->DBGrid1 && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) {
        SelecionaProduto();
        return true;
    }
    return TFormBase::eventFilter(watched, event);
}

void TFormConsultaProduto::SelecionaProduto()
{
    QString tag;
    for (const char* t : {"Troca", "Brinde", "Itens"})
        if (origem == QLatin1String(t)) {
            tag = origem;
            break;
        }
    TDestinoConsultaProduto* destino = m_destinos.para(tag);
    const QModelIndex atual = ui->DBGrid1->currentIndex();
    if (tag.isEmpty() || !destino || !atual.isValid())
        return;
    const TAlvoConsultaProduto alvo = destino->alvoConsultaProduto(tag);
    if (!alvo.codigo)
        return;
    alvo.codigo->setText(m_produtos.valor(atual.row(), QStringLiteral("CODIGO")).toString());
    origem.clear();
    close();
    FocaNoSolicitante(alvo.foco ? alvo.foco : alvo.codigo);
}
