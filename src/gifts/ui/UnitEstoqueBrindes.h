#pragma once

#include "DataSet.h"
#include "EstoqueBrindes.h"
#include "UnitBase.h"

#include <memory>

class Tdme;
namespace Ui {
class TFormEstoqueBrindes;
}

// Head office's stock of the gifts: list, print and spreadsheet.
class TFormEstoqueBrindes : public TFormBase {
    Q_OBJECT
public:
    explicit TFormEstoqueBrindes(Tdme& modulo, QWidget* parent = nullptr);
    ~TFormEstoqueBrindes() override;

    void ConsultaEstoqueBrindes();
    // The report of the loaded rows ("Imprimir" previews it).
    TRelatorioImpresso RLReport1() const;

private:
    std::unique_ptr<Ui::TFormEstoqueBrindes> ui;
    Tdme& m_modulo;
    EstoqueBrindes m_estoque;
    DataSource m_fonte;
};
