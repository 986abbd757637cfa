#pragma once

#include "ConsultaVerba.h"
#include "DataSet.h"
#include "UnitBase.h"

#include <memory>

class QChartView;
class Tdme;
namespace Ui {
class TFormConsultaVerba;
}

// The allowance balances and movements of a period, to Excel or to a report.
class TFormConsultaVerba : public TFormBase {
    Q_OBJECT
public:
    TFormConsultaVerba(Tdme& modulo, int codigoRep, QWidget* parent = nullptr);
    ~TFormConsultaVerba() override;

    // True when the balances and movements were read.
    bool ConsultaVerbas();
    void GeraExcelVerba();
    void btGExcelNovoClick();

    TRelatorioImpresso RLReport1() const;

protected:
    void showEvent(QShowEvent* e) override;

private:
    std::unique_ptr<Ui::TFormConsultaVerba> ui;
    Tdme& m_modulo;
    int m_codigoRep;
    TConsultaVerba m_verba;
    DataSource m_fonte;
    QChartView* m_grafico = nullptr;
};
