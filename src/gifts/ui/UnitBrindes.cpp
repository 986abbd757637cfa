/*
 * Drives the representative's gift screen. On the registration page the user picks a period and a
 * gift, by code or through a search panel, records a quantity, and can delete an entry whose
 * status allows it. On the query page a month's balance is read into a grid, followed by a
 * twelve-month chart read. Grids show TBrindes' data sets through DataSources, and handlers run
 * through acao. A typed year reloads only when the field is left. The chart is redrawn from the
 * rows held in m_meses whenever the balance's current row changes.
 */
#include "UnitBrindes.h"

#include "CaixaNumerica.h"
#include "GraficoBrindes.h"
#include "Messages.h"
#include "SelecaoPorChave.h"
#include "UdmE.h"
#include "ui_UnitBrindes.h"

#include <QChartView>
#include <QDate>
#include <QKeyEvent>
#include <QLabel>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QTabBar>

namespace {
const QColor kAzul(0x00, 0x00, 0xFF);
const QColor kVermelho(0xFF, 0x00, 0x00);
const QColor kRosa(0xFE, 0xE2, 0xFE);
}  // namespace

TFormBrindes::TFormBrindes(Tdme& modulo, int codigoRep, QWidget* parent)
    : TFormBase(parent), ui(std::make_unique<Ui::TFormBrindes>()), m_modulo(modulo), m_brindes(modulo.ConExt, codigoRep)
{
    ui->setupUi(this);
    m_fonteGravados.setDataSet(&m_brindes.gravados);
    m_fonteProdutos.setDataSet(&m_brindes.produtos);
    m_fonteProjecao.setDataSet(&m_brindes.projecao);
    ui->DBGridCadastro->setModel(&m_fonteGravados);
    ui->DBGridProduto->setModel(&m_fonteProdutos);
    ui->DBGrid1->setModel(&m_fonteProjecao);
    FormCreate();
    // leaving the year, month or search box reloads these grids, also on the click into them
    MantemSelecaoPorChave(ui->DBGridCadastro, {QStringLiteral("id")});
    MantemSelecaoPorChave(ui->DBGridProduto, {QStringLiteral("ID")});
    MantemSelecaoPorChave(ui->DBGrid1, {QStringLiteral("Codigo")});
    // Rows with IdStatus 2 get blue text; every other row keeps the default colours.
    m_fonteGravados.cellColours = [](const DataSet& ds, int linha, int) {
        return ds.Value(linha, QStringLiteral("IdStatus")).toInt() == 2 ? CellColours{kAzul, {}} : CellColours{};
    };
    // Only the Saldo column, matched in any letter case, changes colour, and only when below zero.
    // For example, -4 shows red on pink, while 0 and positive balances keep the defaults.
    m_fonteProjecao.cellColours = [](const DataSet& ds, int linha, int campo) {
        if (ds.Field(campo).FieldName.compare(QLatin1String("Saldo"), Qt::CaseInsensitive) == 0
            && ds.Value(linha, campo).toInt() < 0)
            return CellColours{kVermelho, kRosa};
        return CellColours{};
    };
    // Year fields take up to four digits; code and quantity take up to nine.
    SomenteDigitos(ui->EdAno, 4);
    SomenteDigitos(ui->EdAnoConsulta, 4);
    SomenteDigitos(ui->EdCodigo, 9);
    SomenteDigitos(ui->EdQuantidade, 9);

    m_grafico = CriaGraficoBrindes(ui->TsConsulta);
    // The chart goes right below the balance grid in the query page's layout.
    ui->layoutConsulta->insertWidget(ui->layoutConsulta->indexOf(ui->DBGrid1) + 1, m_grafico);
    ui->Gauge1->hide();
    ui->gbPesquisa->hide();
    // The search panel starts hidden at the page's top left and is raised over the registration
    // fields.
    ui->gbPesquisa->move(8, 4);
    ui->gbPesquisa->raise();
    {
        // the year and month of today, without the change handlers
        const QSignalBlocker b1(ui->CBMes), b2(ui->CBMesConsulta);
        const QDate hoje = QDate::currentDate();
        ui->EdAno->setText(QString::number(hoje.year()));
        ui->EdAnoConsulta->setText(QString::number(hoje.year()));
        // Combobox indexes run 0 to 11, so month m is index m - 1, e.g. March is index 2.
        ui->CBMes->setCurrentIndex(hoje.month() - 1);
        ui->CBMesConsulta->setCurrentIndex(hoje.month() - 1);
    }
    liga();
    // The pages change with the mouse; the year and month come filled, so the user starts at the code.
    ui->PageControl1->tabBar()->setFocusPolicy(Qt::ClickFocus);
    ui->EdCodigo->setFocus();
    // The registered entries of the current month load once the screen is built.
    acao([this] { ConsultaBrindesGravados(); });
}

TFormBrindes::~TFormBrindes() = default;

void TFormBrindes::liga()
{
    // A month change reloads its own page at once: CBMes reloads the registered list,
    // CBMesConsulta the balance.
    connect(ui->CBMes, &QComboBox::currentIndexChanged, this, [this] { acao([this] { ConsultaBrindesGravados(); }); });
    connect(ui->CBMesConsulta, &QComboBox::currentIndexChanged, this,
            [this] { acao([this] { ConsultaBrindesRealizados(); }); });
    // Leaving the registration month also reloads the registered list.
    aoSair(ui->CBMes, [this] { ConsultaBrindesGravados(); });
    aoSair(ui->CBMesConsulta, [this] { ConsultaBrindesGravados(); });
    // a year changed refreshes its page as a month change does
    connect(ui->EdAno, &QLineEdit::textEdited, this, [this] { m_anoAlterado = true; });
    connect(ui->EdAnoConsulta, &QLineEdit::textEdited, this, [this] { m_anoConsultaAlterado = true; });
    aoSair(ui->EdAno, [this] {
        // An emptied registration year reloads nothing. The query year instead goes through
        // ConsultaBrindesRealizados, which reports an empty year itself.
        if (std::exchange(m_anoAlterado, false) && !ui->EdAno->text().isEmpty())
            ConsultaBrindesGravados();
    });
    aoSair(ui->EdAnoConsulta, [this] {
        if (std::exchange(m_anoConsultaAlterado, false))
            ConsultaBrindesRealizados();
    });
    // Leaving the code field looks up the gift and moves focus on to the quantity.
    aoSair(ui->EdCodigo, [this] { ConsultaProdutoBrinde(); });
    // the rows already read hold every gift's months: switching sends nothing
    connect(ui->DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { desenhaGrafico(); });
    aoSair(ui->EdConsultaProduto, [this] { PesquisaProduto(); });
    connect(ui->EdConsultaProduto, &QLineEdit::returnPressed, this, [this] { acao([this] { PesquisaProduto(); }); });
    // Typing in the code clears the shown name. SelecionaProduto clears it explicitly, since
    // setText does not emit textEdited.
    connect(ui->EdCodigo, &QLineEdit::textEdited, ui->EdProduto, &QLineEdit::clear);
    connect(ui->SpeedButton1, &QToolButton::clicked, this, [this] { acao([this] { AbrePesquisaProduto(); }); });
    connect(ui->DBGridProduto, &QTableView::doubleClicked, this, [this] { acao([this] { SelecionaProduto(); }); });
    connect(ui->btnIncluirPesquisa, &QPushButton::clicked, this, [this] { acao([this] { SelecionaProduto(); }); });
    connect(ui->btnFecharPesquisa, &QPushButton::clicked, this, [this] { acao([this] { FechaPesquisa(); }); });
    connect(ui->btnGravarPedido, &QPushButton::clicked, this, [this] { acao([this] { GravarBrindes(); }); });
    connect(ui->BitBtn3, &QPushButton::clicked, this, [this] { acao([this] { ExcluiBrinde(); }); });
    connect(ui->BitBtn1, &QPushButton::clicked, this, &QDialog::close);
    connect(ui->BitBtn4, &QPushButton::clicked, this, &QDialog::close);
    // F1 in the code field and Space in the product grid are caught by eventFilter.
    ui->EdCodigo->installEventFilter(this);
    ui->DBGridProduto->installEventFilter(this);
}

bool TFormBrindes::eventFilter(QObject* alvo, QEvent* evento)
{
    if (evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (alvo == ui->EdCodigo && tecla == Qt::Key_F1) {
            acao([this] { AbrePesquisaProduto(); });
            // Returning true consumes the key, so the edit or grid never receives it.
            return true;
        }
        if (alvo == ui->DBGridProduto && tecla == Qt::Key_Space) {
            acao([this] { SelecionaProduto(); });
            return true;
        }
    }
    // Every other event and key goes to the base class filter.
    return TFormBase::eventFilter(alvo, evento);
}

void TFormBrindes::foca(const QString& controle)
{
    // The control is looked up by object name, as the validation result gives it; an unknown name
    // changes no focus.
    if (QWidget* w = findChild<QWidget*>(controle))
        w->setFocus();
}

void TFormBrindes::ConsultaBrindesGravados()
{
    GaranteErp(m_modulo);
    m_brindes.ConsultaBrindesGravados(Periodo(ui->EdAno->text(), ui->CBMes->currentText()));
}

void TFormBrindes::ConsultaProdutoBrinde()
{
    const QString codigo = ui->EdCodigo->text().trimmed();
    // An empty code leaves name and focus as they are, so tabbing past an empty field asks
    // nothing.
    if (codigo.isEmpty())
        return;
    GaranteErp(m_modulo);
    // An empty name means not found or not active. The message says so, and focus still moves to
    // the quantity.
    const QString nome = m_brindes.ConsultaProdutoBrinde(codigo.toInt());
    ui->EdProduto->setText(nome);
    ui->EdProduto->setCursorPosition(0);  // a long name shows its start
    if (nome.isEmpty())
        MsgInformacao(QStringLiteral("Brinde não localizado ou não ativo"));
    ui->EdQuantidade->setFocus();
}

void TFormBrindes::mostraRotulos(bool visiveis)
{
    // Every QLabel under the registration page, nested ones included, is hidden or shown together.
    for (QLabel* l : ui->tsCadastro->findChildren<QLabel*>())
        l->setVisible(visiveis);
}

void TFormBrindes::AbrePesquisaProduto()
{
    mostraRotulos(false);
    ui->gbPesquisa->show();
    ui->gbPesquisa->raise();
    ui->EdConsultaProduto->setFocus();
}

void TFormBrindes::PesquisaProduto()
{
    GaranteErp(m_modulo);
    m_brindes.ConsultaProdutoBrinde(ui->EdConsultaProduto->text());
    // The first result row becomes current, so Space or the button selects it at once. With no
    // results the index is invalid and SelecionaProduto returns without doing anything.
    ui->DBGridProduto->setCurrentIndex(m_fonteProdutos.index(0, 0));
    ui->DBGridProduto->setFocus();
}

void TFormBrindes::SelecionaProduto()
{
    const int linha = ui->DBGridProduto->currentIndex().row();
    if (linha < 0 || linha >= m_brindes.produtos.RecordCount())
        return;
    // Only the code is copied. The name is cleared here and filled again when focus leaves the
    // code field.
    ui->EdCodigo->setText(m_brindes.produtos.Value(linha, QStringLiteral("ID")).toString());
    ui->EdProduto->clear();
    FechaPesquisa();
    ui->EdCodigo->setFocus();
}

void TFormBrindes::FechaPesquisa()
{
    mostraRotulos(true);
    ui->gbPesquisa->hide();
}

void TFormBrindes::GravarBrindes()
{
    // Validation runs before any database work. A failure shows its message and focuses the
    // control it names.
    const TVerificacao c = ValidaBrinde({ui->EdAno->text(), ui->CBMes->currentText(), ui->EdCodigo->text(),
                                      ui->EdProduto->text(), ui->EdQuantidade->text()});
    if (!c.ok()) {
        MsgErro(c.mensagem);
        foca(c.controle);
        return;
    }
    bool gravou = false;
    // If acao reports a failure, the fields stay filled for another try.
    if (!acao(QStringLiteral("Erro Função GravarBrindes "), [&] {
            GaranteErp(m_modulo);
            gravou = m_brindes.GravarBrindes(Periodo(ui->EdAno->text(), ui->CBMes->currentText()),
                                             ui->EdCodigo->text().toInt(), ui->EdQuantidade->text().toInt());
        }))
        return;
    // A false result means the period is not open for registration, so focus goes to the month.
    if (!gravou) {
        MsgErro(QStringLiteral("Periodo Não liberado para Cadastro"));
        ui->CBMes->setFocus();
        return;
    }
    MsgInformacao(QStringLiteral("Brinde registrado com sucesso"));
    // The fields are cleared only after a successful record.
    ui->EdCodigo->clear();
    ui->EdProduto->clear();
    ui->EdQuantidade->clear();
    ui->EdCodigo->setFocus();
}

void TFormBrindes::ExcluiBrinde()
{
    const int linha = ui->DBGridCadastro->currentIndex().row();
    if (linha < 0 || linha >= m_brindes.gravados.RecordCount())
        return;
    // Only IdStatus 1 rows can be deleted, judged by the values the grid last loaded.
    if (m_brindes.gravados.Value(linha, QStringLiteral("IdStatus")).toInt() != 1) {
        MsgInformacao(QStringLiteral("Status não permite exclusão!"));
        return;
    }
    // The confirmation defaults to No.
    if (Confirma(QStringLiteral("Deseja excluir este item?"), MsgDefault::No)) {
        GaranteErp(m_modulo);
        // processed by head office since it was loaded: the row stays
        if (!m_brindes.ExcluiBrinde(m_brindes.gravados.Value(linha, QStringLiteral("id")).toInt()))
            MsgInformacao(QStringLiteral("Status não permite exclusão!"));
    }
    // The list reloads whatever happened above, so the grid shows the current statuses.
    ConsultaBrindesGravados();
}

void TFormBrindes::ConsultaBrindesRealizados()
{
    // Unlike the registration page, an empty query year is reported rather than ignored.
    if (ui->EdAnoConsulta->text().trimmed().isEmpty()) {
        MsgErro(QStringLiteral("Ano não foi selecionado"));
        ui->EdAnoConsulta->setFocus();
        return;
    }
    ui->CBMesConsulta->setEnabled(false);
    // The range 0 to 6 is only a starting point; the progress callback resets the maximum on each
    // call.
    ui->Gauge1->setRange(0, 6);
    ui->Gauge1->setValue(0);
    ui->Gauge1->show();
    // The guard restores the gauge and the month box on every return, including after a reported
    // failure.
    const auto fim = qScopeGuard([this] {
        ui->Gauge1->reset();
        ui->Gauge1->hide();
        ui->CBMesConsulta->setEnabled(true);
    });
    // Worked example: with 5 steps the maximum becomes 6, and consultaGrafico fills the sixth
    // step.
    m_brindes.progresso = [this](int feitos, int total) {
        ui->Gauge1->setMaximum(total + 1);  // and the chart's read
        ui->Gauge1->setValue(feitos);
        ui->Gauge1->repaint();
    };
    const int periodo = Periodo(ui->EdAnoConsulta->text(), ui->CBMesConsulta->currentText());
    if (!acao(QStringLiteral("Erro Função ConsultaBrindesRealizados! "), [&] {
            auto falhou = qScopeGuard([this] { ui->Gauge1->hide(); });  // before the message
            GaranteErp(m_modulo);
            m_brindes.ConsultaBrindesRealizados(periodo);
            falhou.dismiss();
        }))
        return;
    // The chart is read only after the balance read has succeeded.
    consultaGrafico(periodo);
}

void TFormBrindes::consultaGrafico(int periodo)
{
    // read after the balance committed: a failure here leaves the balance shown
    if (!acao(QStringLiteral("Erro Função GraficoBrindes! "), [&] {
            // On failure the old months are dropped and the chart redraws blank, so it never shows
            // another period's months.
            auto falhou = qScopeGuard([this] {
                m_meses.Limpa();
                desenhaGrafico();
                ui->Gauge1->hide();
            });
            m_meses.Consulta(m_modulo.ConExt, m_brindes.representante(), periodo);
            falhou.dismiss();
        }))
        return;
    // Fills the gauge to its maximum for the chart read's step.
    ui->Gauge1->setValue(ui->Gauge1->maximum());
    desenhaGrafico();
}

void TFormBrindes::desenhaGrafico()
{
    // With no valid current row, product 0 draws every gift's totals under the "all gifts" title.
    const int linha = ui->DBGrid1->currentIndex().row();
    const bool temLinha = linha >= 0 && linha < m_brindes.projecao.RecordCount();
    const int produto = temLinha ? m_brindes.projecao.Value(linha, QStringLiteral("Codigo")).toInt() : 0;
    const QString nome = temLinha ? m_brindes.projecao.Value(linha, QStringLiteral("Produto")).toString() : QString();
    DesenhaGraficoBrindes(m_grafico, m_meses, produto, nome);
}

void TFormBrindes::MostraConsulta()
{
    // Pages switch before the read, so the gauge and the grid are visible while it runs.
    ui->PageControl1->setCurrentWidget(ui->TsConsulta);
    acao([this] { ConsultaBrindesRealizados(); });
}
