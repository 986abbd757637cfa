/*
 * Tells the main menu how to build each screen it can open, by class name.
 */
#include "Telas.h"

#include "Session.h"
#include "Udm.h"
#include "UdmE.h"
#include "UnitBoletos.h"
#include "UnitBrindes.h"
#include "UnitClienteNovo.h"
#include "UnitComissoesPagas.h"
#include "UnitComissoesReceber.h"
#include "UnitConsultaVerba.h"
#include "UnitEstoqueBrindes.h"
#include "UnitFaturamento.h"
#include "UnitItensVendidosClientes.h"
#include "UnitMenu.h"
#include "UnitPedido.h"
#include "UnitPedidoCarteira.h"
#include "UnitPublicarNFComissao.h"
#include "UnitTabelaPreco.h"
#include "UnitVariacaoTabelaPreco.h"

// Each factory runs only when the menu creates its screen, reading the global dm, dme and sessao
// at that moment, so the screens needing sessao must be opened after a session is loaded. The
// TFormPedido factory keeps a reference to `menu`, which therefore has to outlive the
// registrations.
void RegistraTelas(TFormMenu& menu)
{
    // Menu items of screens not registered here stay disabled.
    menu.registraTela(QStringLiteral("TFormClienteNovo"),
                      [](QWidget* p) { return new TFormClienteNovo(dm->MyConnection1, p); });
    menu.registraTela(QStringLiteral("TFormPedido"),
                      [&menu](QWidget* p) { return new TFormPedido(dm->MyConnection1, menu, p); });
    // Screens fed by the back-office module get the logged-in representative's code.
    menu.registraTela(QStringLiteral("TFormBrindes"),
                      [](QWidget* p) { return new TFormBrindes(*dme, sessao->codigoRep, p); });
    menu.registraTela(QStringLiteral("TFormEstoqueBrindes"), [](QWidget* p) { return new TFormEstoqueBrindes(*dme, p); });
    menu.registraTela(QStringLiteral("TFormFaturamento"), [](QWidget* p) {
        return new TFormFaturamento(*dme, dm->MyConnection1, sessao->codigoRep, p);
    });
    menu.registraTela(QStringLiteral("TFormComissoesReceber"),
                      [](QWidget* p) { return new TFormComissoesReceber(*dme, sessao->codigoRep, p); });
    menu.registraTela(QStringLiteral("TFormComissoesPagas"),
                      [](QWidget* p) { return new TFormComissoesPagas(*dme, sessao->codigoRep, p); });
    menu.registraTela(QStringLiteral("TFormBoletos"), [](QWidget* p) { return new TFormBoletos(*dme, sessao->codigoRep, p); });
    menu.registraTela(QStringLiteral("TFormPedidosCarteira"),
                      [](QWidget* p) { return new TFormPedidosCarteira(*dme, sessao->codigoRep, p); });
    menu.registraTela(QStringLiteral("TFormItensVendidosClientes"),
                      [](QWidget* p) { return new TFormItensVendidosClientes(*dme, sessao->codigoRep, p); });
    menu.registraTela(QStringLiteral("TFormConsultaVerba"),
                      [](QWidget* p) { return new TFormConsultaVerba(*dme, sessao->codigoRep, p); });
    menu.registraTela(QStringLiteral("TFormVerificaNFComissao"),
                      [](QWidget* p) { return new TFormVerificaNFComissao(*dme, sessao->codigoRep, p); });
    // The price screens take the whole session rather than just the representative's code.
    menu.registraTela(QStringLiteral("TFormTabelaPreco"),
                      [](QWidget* p) { return new TFormTabelaPreco(dm->MyConnection1, *dme, *sessao, p); });
    menu.registraTela(QStringLiteral("TFormVariacaoTabelaPrecos"), [](QWidget* p) {
        return new TFormVariacaoTabelaPrecos(dm->MyConnection1, *dme, *sessao, p);
    });
}
