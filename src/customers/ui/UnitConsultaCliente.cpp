/*
 * Builds the customer lookup window on JanelaConsulta, runs the representative's customer search
 * and hands the chosen row back to the screen that asked. The base class's pesquisa and escolhe
 * hooks route to ConsultaClientes and DBGrid1KeyDown. The row goes to the destination registered
 * for the current origem tag, which names the boxes that receive it.
 */
#include "UnitConsultaCliente.h"

#include "Clientes.h"
#include "SelecaoPorChave.h"
#include "Session.h"
#include "Texto.h"
#include "UGeralUi.h"
#include "ui_UnitConsultaCliente.h"

TFormConsultaCliente* FormConsultaCliente = nullptr;

namespace {
const QString kPedido = QStringLiteral("Pedido");
const QString kItensVendidos = QStringLiteral("ItensVendidos");
const QString kBoleto = QStringLiteral("Boleto");
}  // namespace

TFormConsultaCliente::TFormConsultaCliente(Database& db, QWidget* parent)
    : JanelaConsulta(db, parent), m_destinos({kPedido, kItensVendidos, kBoleto})
{
    // The generated form is a local: only its pointers go out of scope, and later code reaches the
    // search box through EdConsulta().
    Ui::TFormConsultaCliente ui;
    ui.setupUi(this);
    liga(ui.EdConsulta, ui.DBGrid1, ui.BitBtn1);
    // leaving the search box reloads the list, also on the click into it
    MantemSelecaoPorChave(ui.DBGrid1, {QStringLiteral("id")});
}

void TFormConsultaCliente::showEvent(QShowEvent* event)
{
    JanelaConsulta::showEvent(event);
    EdConsulta()->setPlaceholderText(QStringLiteral("Digite o nome do cliente"));
}

void TFormConsultaCliente::ConsultaClientes()
{
    CursorOcupado ocupado;
    // a failed search leaves the grid empty
    ExecutaAcao(
        [this] {
            // With no session the representative code sent is 0.
            abre(Clientes::sqlConsultaCliente,
                 {{"i", PadraoContem(EdConsulta()->text())}, {"x", sessao ? sessao->codigoRep : 0}});
        },
        [](const QString&) {});
}

void TFormConsultaCliente::DBGrid1KeyDown()
{
    TDestinoConsultaCliente* destino = m_destinos.para(origem);
    const int linha = linhaAtual();
    // With no destination registered for origem, or no current row, nothing is handed back.
    if (!destino || linha < 0)
        return;
    const TAlvoConsultaCliente alvo = destino->alvoConsultaCliente(origem);
    if (!alvo.codigo)
        return;
    alvo.codigo->setText(m_resultado.Value(linha, QStringLiteral("id")).toString());
    // Only the items-sold screen also receives the company name.
    if (origem == kItensVendidos && alvo.nome)
        alvo.nome->setText(m_resultado.Value(linha, QStringLiteral("razao_social")).toString());
    // Focus goes to the destination's chosen widget, or to the code box when it names none.
    entrega(alvo.foco ? alvo.foco : alvo.codigo);
}
