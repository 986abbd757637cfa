#include "Telas.h"

#include "Session.h"
#include "Udm.h"
#include "UdmE.h"
#include "UnitBrindes.h"
#include "UnitClienteNovo.h"
#include "UnitEstoqueBrindes.h"
#include "UnitMenu.h"
#include "UnitPedido.h"
#include "UnitTabelaPreco.h"
#include "UnitVariacaoTabelaPreco.h"

void RegistraTelas(TFormMenu& menu)
{
    // Menu items of screens not registered here stay disabled.
    menu.registraTela(QStringLiteral("TFormClienteNovo"),
                      [](QWidget* p) { return new TFormClienteNovo(dm->MyConnection1, p); });
    menu.registraTela(QStringLiteral("TFormPedido"),
                      [&menu](QWidget* p) { return new TFormPedido(dm->MyConnection1, menu, p); });
    menu.registraTela(QStringLiteral("TFormBrindes"),
                      [](QWidget* p) { return new TFormBrindes(*dme, sessao->codigoRep, p); });
    menu.registraTela(QStringLiteral("TFormEstoqueBrindes"), [](QWidget* p) { return new TFormEstoqueBrindes(*dme, p); });
    menu.registraTela(QStringLiteral("TFormTabelaPreco"),
                      [](QWidget* p) { return new TFormTabelaPreco(dm->MyConnection1, dme->ConExt, *sessao, p); });
    menu.registraTela(QStringLiteral("TFormVariacaoTabelaPrecos"), [](QWidget* p) {
        return new TFormVariacaoTabelaPrecos(dm->MyConnection1, dme->ConExt, *sessao, p);
    });
}
