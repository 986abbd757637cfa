#pragma once

#include "ComissoesPagas.h"
#include "DataSet.h"
#include "UnitBase.h"

#include <memory>

class QChartView;
class Tdme;
namespace Ui {
class TFormComissoesPagas;
}

// Commissions paid: by period, by customer or by invoice number, with the printed list.
class TFormComissoesPagas : public TFormBase {
    Q_OBJECT
public:
    TFormComissoesPagas(Tdme& modulo, int codigoRep, QWidget* parent = nullptr);
    ~TFormComissoesPagas() override;

    void ConsultaComissoesPagas();
    void ConsultaComissoesPagasCliente();
    void ConsultaNF();
    TRelatorioImpresso RLReport1() const;

private:
    // Shows the list and the total of a query, or the connection's failure.
    void mostra(const std::function<bool(QString&)>& consulta, bool comTotal);
    void desenhaGrafico();

    std::unique_ptr<Ui::TFormComissoesPagas> ui;
    TComissoesPagas m_pagas;
    DataSource m_fonte;
    QChartView* m_grafico = nullptr;
};
