/*
 * Lists the representative's commission invoices still pending and publishes a PDF for the
 * selected one. Each time the screen is shown, the list is reloaded. BitBtn2 hands
 * TPublicaNFComissao the current record number together with OpenDialog1, which asks for the file,
 * so tests can swap the dialog.
 */
#include "UnitPublicarNFComissao.h"

#include "Messages.h"
#include "UGeralUi.h"
#include "ui_UnitPublicarNFComissao.h"

#include <QFileDialog>
#include <QTimer>

TFormVerificaNFComissao::TFormVerificaNFComissao(Tdme& modulo, int codigoRep, QWidget* parent)
    : TFormBase(parent), ui(std::make_unique<Ui::TFormVerificaNFComissao>()), m_modulo(modulo), m_codigoRep(codigoRep)
{
    ui->setupUi(this);
    m_fonte.setDataSet(&m_notas.notas);
    m_fonte.cellColours = [](const DataSet& ds, int registro, int) { return TPublicaNFComissao::Cores(ds, registro); };
    ui->DBGrid1->setDataSource(&m_fonte);
    ui->DBGrid1->Loaded();
    FormCreate();
    focoInicial(ui->DBGrid1);
    ui->DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The default chooser opens with this screen as its parent.
    OpenDialog1 = [this] {
        return QFileDialog::getOpenFileName(this, QString(), QString(), QStringLiteral("*.pdf"));
    };
    connect(ui->BitBtn2, &QPushButton::clicked, this, [this] { acao([this] { PublicaNFComissao(); }); });
    connect(ui->BitBtn1, &QPushButton::clicked, this, &QDialog::close);
}

TFormVerificaNFComissao::~TFormVerificaNFComissao() = default;

void TFormVerificaNFComissao::showEvent(QShowEvent* e)
{
    TFormBase::showEvent(e);
    // once the screen is up, so that a failure shows over it
    QTimer::singleShot(0, this, [this] { acao([this] { ConsultaNFComissaoPendente(); }); });
}

void TFormVerificaNFComissao::ConsultaNFComissaoPendente()
{
    QString erro;
    bool conectou = false;
    {
        CursorOcupado ocupado;  // gone before the message
        conectou = m_notas.ConsultaNFComissaoPendente(m_modulo, m_codigoRep, erro);
    }
    if (!conectou) {
        Mensagem(erro);
        return;
    }
    // A failed query keeps the previous rows in the grid.
    ui->DBGrid1->Loaded();
}

void TFormVerificaNFComissao::PublicaNFComissao()
{
    // The row passed is the notes dataset's current record.
    m_notas.PublicaNFComissao(m_modulo, m_codigoRep, m_notas.notas.RecNo(), OpenDialog1);
}
