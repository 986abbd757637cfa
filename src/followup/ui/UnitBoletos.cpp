/*
 * Dialog with the representative's overdue slips in a grid and their total. Both are read through
 * TBoletos when the query button is pressed.
 */
#include "UnitBoletos.h"

#include "Formato.h"
#include "Messages.h"
#include "UGeralUi.h"
#include "ui_UnitBoletos.h"

#include <QDate>

TFormBoletos::TFormBoletos(Tdme& modulo, int codigoRep, QWidget* parent)
    : TFormBase(parent), ui(std::make_unique<Ui::TFormBoletos>()), m_modulo(modulo), m_codigoRep(codigoRep)
{
    ui->setupUi(this);
    // The grid reads m_boletos.boletos through m_fonte; Loaded is called again after each
    // successful query.
    m_fonte.setDataSet(&m_boletos.boletos);
    ui->DBGrid1->setDataSource(&m_fonte);
    ui->DBGrid1->Loaded();
    FormCreate();
    focoInicial(ui->DBGrid1);
    connect(ui->BitBtn1, &QPushButton::clicked, this, [this] { acao([this] { ConsultaBoletos(); }); });
    connect(ui->BitBtn2, &QPushButton::clicked, this, &QDialog::close);
}

TFormBoletos::~TFormBoletos() = default;

void TFormBoletos::ConsultaBoletos()
{
    QString erro;
    bool conectou = false;
    {
        CursorOcupado ocupado;  // gone before the message
        // The total is zeroed first, so a failed connection leaves 0 instead of the previous
        // query's total.
        ui->EdBoleto->setText(FormatFloat(kMascaraDuasCasas, 0));
        conectou = m_boletos.ConsultaBoletos(m_modulo, m_codigoRep, QDate::currentDate(), erro);
        if (conectou) {
            ui->DBGrid1->Loaded();
            ui->EdBoleto->setText(FormatFloat(kMascaraDuasCasas, m_boletos.total));
        }
    }
    if (!conectou)
        Mensagem(erro);
}
