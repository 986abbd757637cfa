/*
 * Builds the product lookup window on JanelaConsulta, searching the products of the price list in
 * cdtabela. It hands the chosen code to the destination registered for the current origem tag. The
 * grid's choice and the BitBtn3 button both end in SelecionaProduto.
 */
#include "UnitConsultaProduto.h"

#include "Clientes.h"
#include "Messages.h"
#include "SelecaoPorChave.h"
#include "Texto.h"
#include "UGeralUi.h"
#include "ui_UnitConsultaProduto.h"

TFormConsultaProduto* FormConsultaProduto = nullptr;

TFormConsultaProduto::TFormConsultaProduto(Database& db, QWidget* parent)
    : JanelaConsulta(db, parent), m_destinos({QStringLiteral("Troca"), QStringLiteral("Brinde"), QStringLiteral("Itens")})
{
    Ui::TFormConsultaProduto ui;
    ui.setupUi(this);
    liga(ui.EdConsulta, ui.DBGrid1, ui.BitBtn1);
    // leaving the search box reloads the list, also on the click into it
    MantemSelecaoPorChave(ui.DBGrid1, {QStringLiteral("CODIGO")});
    // The button takes the same path as choosing in the grid.
    connect(ui.BitBtn3, &QPushButton::clicked, this, &TFormConsultaProduto::SelecionaProduto);
}

void TFormConsultaProduto::Pesquisa()
{
    ExecutaAcao(
        [this] {
            CursorOcupado ocupado;  // gone before the message
            // The price list searched is cdtabela; it stays 0 until a caller sets it.
            abre(Clientes::sqlConsultaProduto, {{"i", PadraoContem(EdConsulta()->text())}, {"x", cdtabela}});
        },
        [](const QString& erro) { Mensagem(QStringLiteral("Informe o erro ao administrador do sistema = ") + erro); });
}

void TFormConsultaProduto::SelecionaProduto()
{
    TDestinoConsultaProduto* destino = m_destinos.para(origem);
    const int linha = linhaAtual();
    // With no destination registered for origem, or no current row, nothing is handed back.
    if (!destino || linha < 0)
        return;
    const TAlvoConsultaProduto alvo = destino->alvoConsultaProduto(origem);
    if (!alvo.codigo)
        return;
    alvo.codigo->setText(m_resultado.Value(linha, QStringLiteral("CODIGO")).toString());
    // Focus goes to the destination's chosen widget, or to the code box when it names none.
    entrega(alvo.foco ? alvo.foco : alvo.codigo);
}
