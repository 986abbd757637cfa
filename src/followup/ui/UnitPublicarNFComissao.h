#pragma once

#include "DataSet.h"
#include "PublicarNFComissao.h"
#include "UnitBase.h"

#include <functional>
#include <memory>

class Tdme;
namespace Ui {
class TFormVerificaNFComissao;
}

// The commission invoices waited for, and the publishing of an invoice's PDF.
class TFormVerificaNFComissao : public TFormBase {
    Q_OBJECT
public:
    TFormVerificaNFComissao(Tdme& modulo, int codigoRep, QWidget* parent = nullptr);
    ~TFormVerificaNFComissao() override;

    void ConsultaNFComissaoPendente();
    void PublicaNFComissao();

    // Asks for the invoice file ("*.pdf"); empty when cancelled. Tests put their own.
    std::function<QString()> OpenDialog1;

protected:
    void showEvent(QShowEvent* e) override;

private:
    std::unique_ptr<Ui::TFormVerificaNFComissao> ui;
    Tdme& m_modulo;
    int m_codigoRep;
    TPublicaNFComissao m_notas;
    DataSource m_fonte;
};
