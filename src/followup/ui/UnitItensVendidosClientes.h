#pragma once

#include "DataSet.h"
#include "ItensVendidos.h"
#include "UnitBase.h"
#include "UnitConsultaCliente.h"

#include <QPointer>

#include <memory>

class Tdme;
namespace Ui {
class TFormItensVendidosClientes;
}

// The items of a product group sold in a period, to one customer or to all of them.
class TFormItensVendidosClientes : public TFormBase, public TDestinoConsultaCliente {
    Q_OBJECT
public:
    TFormItensVendidosClientes(Tdme& modulo, int codigoRep, QWidget* parent = nullptr);
    ~TFormItensVendidosClientes() override;

    void CBConsultaClick();
    void ConsultaNomeCliente();
    void sbConsultaClienteClick();
    void DbGrupoEnter();
    void ConsultaItensVendidos();

    TAlvoConsultaCliente alvoConsultaCliente(const QString& origem) override;

private:
    std::unique_ptr<Ui::TFormItensVendidosClientes> ui;
    Tdme& m_modulo;
    int m_codigoRep;
    TItensVendidos m_itens;
    DataSource m_fonteItens;
    DataSource m_fonteGrupos;
    // the lookup may go before this screen at the end of the program
    QPointer<TFormConsultaCliente> m_consultaCliente;
};
