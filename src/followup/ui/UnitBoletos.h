/*
 * Holds the data module by reference, so the module must outlive the dialog, which owns the slips
 * query and the source the grid reads.
 */
#pragma once

#include "Boletos.h"
#include "DataSet.h"
#include "UnitBase.h"

#include <memory>

class Tdme;
namespace Ui {
class TFormBoletos;
}

// The customers' overdue slips and their total.
class TFormBoletos : public TFormBase {
    Q_OBJECT
public:
    TFormBoletos(Tdme& modulo, int codigoRep, QWidget* parent = nullptr);
    ~TFormBoletos() override;

    void ConsultaBoletos();

private:
    std::unique_ptr<Ui::TFormBoletos> ui;
    Tdme& m_modulo;
    int m_codigoRep;
    TBoletos m_boletos;
    DataSource m_fonte;
};
