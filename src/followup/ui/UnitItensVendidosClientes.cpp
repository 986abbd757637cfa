/*
 * Runs the sold-items screen. A product group picked in the combo, a date range and, when the
 * checkbox is on, one customer, go into a TItensVendidos filter. That filter's query fills the
 * grid and a quantity total. The group combo lists m_itens.grupos over the module's ConExt
 * connection and is reloaded each time it is entered. When the shared customer lookup form exists,
 * it is registered under kItensVendidos on construction and unregistered on destruction, and
 * alvoConsultaCliente tells it which boxes receive its choice.
 */
#include "UnitItensVendidosClientes.h"

#include "Formato.h"
#include "Messages.h"
#include "UGeralUi.h"
#include "ui_UnitItensVendidosClientes.h"

#include <QDate>

namespace {
const QString kItensVendidos = QStringLiteral("ItensVendidos");
}  // namespace

TFormItensVendidosClientes::TFormItensVendidosClientes(Tdme& modulo, int codigoRep, QWidget* parent)
    : TFormBase(parent), ui(std::make_unique<Ui::TFormItensVendidosClientes>()), m_modulo(modulo),
      m_codigoRep(codigoRep)
{
    ui->setupUi(this);
    m_fonteItens.setDataSet(&m_itens.itens);
    ui->DBGrid1->setDataSource(&m_fonteItens);
    ui->DBGrid1->Loaded();
    m_fonteGrupos.setDataSet(&m_itens.grupos);
    ui->DbGrupo->setConnection(&modulo.ConExt);
    // Items are keyed by CODIGO and shown by PRODUTO, so KeyValue later yields the chosen group's
    // code.
    ui->DbGrupo->KeyField = QStringLiteral("CODIGO");
    ui->DbGrupo->ListField = QStringLiteral("PRODUTO");
    ui->DbGrupo->setListSource(&m_fonteGrupos);
    FormCreate();
    focoInicial(ui->EdCodigoCliente);
    ui->DTIni->setDate(QDate::currentDate());
    ui->DTFim->setDate(QDate::currentDate());
    m_consultaCliente = FormConsultaCliente;
    if (m_consultaCliente)
        m_consultaCliente->registraDestino(kItensVendidos, this);

    connect(ui->CBConsulta, &QCheckBox::toggled, this, [this] { acao([this] { CBConsultaClick(); }); });
    connect(ui->sbConsultaCliente, &QToolButton::clicked, this, [this] { acao([this] { sbConsultaClienteClick(); }); });
    // the box takes the chosen key before this runs
    connect(ui->DbGrupo, &QComboBox::activated, this, [this] { acao([this] { ConsultaItensVendidos(); }); });
    connect(ui->BitBtn1, &QPushButton::clicked, this, &QDialog::close);
    // Entering the code box clears the old name. Leaving it looks the name up, and an empty code
    // skips the lookup.
    aoEntrar(ui->EdCodigoCliente, [this] { ui->EdCliente->clear(); });
    aoSair(ui->EdCodigoCliente, [this] {
        if (!ui->EdCodigoCliente->text().isEmpty())
            ConsultaNomeCliente();
    });
    // Entering the name box also runs the lookup for whatever code is in the code box.
    aoEntrar(ui->EdCliente, [this] { ConsultaNomeCliente(); });
    aoEntrar(ui->DbGrupo, [this] { DbGrupoEnter(); });

    // An unreachable back office leaves the group list empty, as the first query will say.
    QString erro;
    m_itens.CarregaGrupos(m_modulo, erro);
}

TFormItensVendidosClientes::~TFormItensVendidosClientes()
{
    if (m_consultaCliente)
        m_consultaCliente->removeDestino(this);
}

void TFormItensVendidosClientes::CBConsultaClick()
{
    const bool porCliente = ui->CBConsulta->isChecked();
    ui->CBConsulta->setText(porCliente ? QStringLiteral("Filtrar por Cliente") : QStringLiteral("Filtrar Geral"));
    // Labels, lookup button and both customer boxes are visible only when the filter is by
    // customer.
    for (QWidget* w : {static_cast<QWidget*>(ui->Label1), static_cast<QWidget*>(ui->Label2),
                       static_cast<QWidget*>(ui->sbConsultaCliente), static_cast<QWidget*>(ui->EdCodigoCliente),
                       static_cast<QWidget*>(ui->EdCliente)})
        w->setVisible(porCliente);
}

// There are three outcomes. A failed query shows erro; an empty name is reported as no customer
// found; otherwise the name is filled in and focus moves to the group combo.
void TFormItensVendidosClientes::ConsultaNomeCliente()
{
    QString nome;
    QString erro;
    if (!m_itens.ConsultaNomeCliente(m_modulo, m_codigoRep, ui->EdCodigoCliente->text(), nome, erro)) {
        Mensagem(erro);
        return;
    }
    if (nome.isEmpty()) {
        Mensagem(QStringLiteral("Cliente não encontrado!"), QStringLiteral("Atenção"), MsgIcon::Information);
        return;
    }
    ui->EdCliente->setText(nome);
    ui->DbGrupo->setFocus();
}

void TFormItensVendidosClientes::sbConsultaClienteClick()
{
    if (!m_consultaCliente)
        return;
    // origem is set to the key registered in the constructor before the lookup opens.
    m_consultaCliente->origem = kItensVendidos;
    m_consultaCliente->Mostra(this);
}

TAlvoConsultaCliente TFormItensVendidosClientes::alvoConsultaCliente(const QString&)
{
    // The code box, the name box and then DbGrupo, whatever origem is.
    return {ui->EdCodigoCliente, ui->EdCliente, ui->DbGrupo};
}

void TFormItensVendidosClientes::DbGrupoEnter()
{
    QString erro;
    if (!m_itens.CarregaGrupos(m_modulo, erro))
        Mensagem(erro);
}

void TFormItensVendidosClientes::ConsultaItensVendidos()
{
    TItensVendidos::Filtro f;
    f.porCliente = ui->CBConsulta->isChecked();
    f.codigoCliente = ui->EdCodigoCliente->text();
    f.cliente = ui->EdCliente->text();
    f.inicio = ui->DTIni->date();
    f.fim = ui->DTFim->date();
    f.grupo = ui->DbGrupo->KeyValue();
    // A refused filter is shown as information and focuses the widget named by v.controle; nothing
    // is queried.
    const TVerificacao v = TItensVendidos::ValidaCliente(f);
    if (!v.ok()) {
        Mensagem(v.mensagem, QStringLiteral("Atenção"), MsgIcon::Information);
        if (auto* controle = findChild<QWidget*>(v.controle))
            controle->setFocus();
        return;
    }
    QString erro;
    bool conectou = false;
    {
        CursorOcupado ocupado;  // gone before the message
        conectou = m_itens.ConsultaItensVendidos(m_modulo, m_codigoRep, f, erro);
    }
    if (!conectou) {
        Mensagem(erro);
        return;
    }
    // Only a successful query refreshes the grid and the quantity, formatted with two decimals.
    ui->DBGrid1->Loaded();
    ui->EdQuantidade->setText(FormatFloat(kMascaraDuasCasas, m_itens.Quantidade()));
}
