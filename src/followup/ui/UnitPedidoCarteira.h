#pragma once

#include "DataSet.h"
#include "PedidosCarteira.h"
#include "UnitBase.h"

#include <memory>

class Tdme;
namespace Ui {
class TFormPedidosCarteira;
}

// The orders in portfolio with their credit situation and the total in portfolio.
class TFormPedidosCarteira : public TFormBase {
    Q_OBJECT
public:
    TFormPedidosCarteira(Tdme& modulo, int codigoRep, QWidget* parent = nullptr);
    ~TFormPedidosCarteira() override;

    void ConsultaPedidosCarteira();

private:
    void mostraObs();
    // The memo, "TOTAL" and its box appear with the first result.
    void mostraResultado(bool visivel);

    std::unique_ptr<Ui::TFormPedidosCarteira> ui;
    Tdme& m_modulo;
    int m_codigoRep;
    TPedidosCarteira m_carteira;
    DataSource m_fonte;
};
