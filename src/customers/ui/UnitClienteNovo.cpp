/*
 * Screen for entering new customers of the session's representative, with a consultation page
 * (grid of new customers) and a registration page (entry boxes). Leaving the CNPJ box checks it,
 * and for more than 11 digits runs ServicoCNPJ to fill the boxes. Leaving the state box opens the
 * city search, whose choice sets the municipality and CodigoMunicipio. Saving builds a
 * FichaClienteNovo from the boxes, checks it, writes it and reloads the grid. CadastroClienteNovo,
 * built anew for each call with the representative's code, does the database work.
 */
#include "UnitClienteNovo.h"

#include "CadastroCliente.h"
#include "CaixaNumerica.h"
#include "Clientes.h"
#include "ConsultaCNPJ.h"
#include "JanelaConsulta.h"
#include "Messages.h"
#include "RelatorioUi.h"
#include "SelecaoPorChave.h"
#include "Session.h"
#include "Settings.h"
#include "Texto.h"
#include "UGeralUi.h"
#include "ui_UnitClienteNovo.h"

#include <QApplication>
#include <QDate>
#include <QKeyEvent>
#include <QTabBar>

#include <optional>

namespace {
const QString kAtencao = QStringLiteral("Atenção");
// ShowMessage's caption: the program's title.
const QString kPrograma = QStringLiteral("Vortan");

void mensagemSimples(const QString& texto) { Mensagem(texto, kPrograma, MsgIcon::None); }

// The state selected when the state box is entered. Head office's state, SC: its IBGE
// code is the key of `uf`.
int estadoPadrao() { return Settings::value(QStringLiteral("customers/estado_padrao_id"), 42).toInt(); }

// Column width of `cliente.fone`; a registry answer with two numbers keeps the first.
constexpr int kLarguraFone = 13;
}  // namespace

TFormClienteNovo::TFormClienteNovo(Database& db, QWidget* parent)
    : TFormBase(parent), ui(std::make_unique<Ui::TFormClienteNovo>()), m_db(db)
{
    ui->setupUi(this);
    monta();
    FormCreate();
}

TFormClienteNovo::~TFormClienteNovo() = default;

void TFormClienteNovo::monta()
{
    // A CNPJ has 14 digits and a CPF 11, so this one box takes both; EdCnpjExit tells them apart
    // by length.
    SomenteDigitos(ui->EdCnpj, 14);
    SomenteDigitos(ui->EdIncEst, 16);
    SomenteDigitos(ui->EdCep, 8);
    SomenteDigitos(ui->EdFone, 11);
    SomenteDigitos(ui->EdCelular, 11);
    SomenteDigitos(ui->EdFax, 11);

    ui->DBGrid1->setModel(&m_fonteClientesNovos);
    ui->DBGrid2->setModel(&m_fonteCidades);
    // leaving the city search reloads the list, also on the click into it
    MantemSelecaoPorChave(ui->DBGrid2, {QStringLiteral("CODIGO")});
    ui->DBGrid2->installEventFilter(this);
    // Only one page shows at a time: Tab goes round the page's controls, never its tab.
    ui->PageControl1->tabBar()->setFocusPolicy(Qt::ClickFocus);

    connect(ui->btnNovo, &QPushButton::clicked, this, [this] {
        acao([this] {
            mostraPagina(ui->tSCadastro);
            // Each new entry starts as not a final consumer.
            ui->cbConsumidorFinal->setChecked(false);
            foco(ui->EdCnpj);
        });
    });
    connect(ui->BitBtn6, &QPushButton::clicked, this, [this] { acao([this] { mostraPagina(ui->tsConsulta); }); });
    connect(ui->btnExcluir, &QPushButton::clicked, this, [this] { acao([this] { ExcluiCliente(); }); });
    connect(ui->BitBtn4, &QPushButton::clicked, this, [this] { acao([this] { ImprimeClientes(); }); });
    connect(ui->BitBtn5, &QPushButton::clicked, this, [this] { acao([this] { ExportaClientes(); }); });
    connect(ui->btnSair, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->BitBtn2, &QPushButton::clicked, this, [this] {
        acao([this] {
            // The city search is filtered by state, so it opens only once a state is chosen.
            if (estadoSelecionado() > 0) {
                ui->GbConsultaEstado->show();
                foco(ui->EdConsultaCidade);
            } else {
                Mensagem(QStringLiteral("Estado não foi digitado, verifique!"));
                foco(ui->DbEstado);
            }
        });
    });
    connect(ui->BitBtn3, &QPushButton::clicked, this, [this] { acao([this] { SelecionaCidade(); }); });
    connect(ui->DBGrid2, &QAbstractItemView::doubleClicked, this, [this] { acao([this] { SelecionaCidade(); }); });
    connect(ui->BitBtn1, &QPushButton::clicked, this, [this] { ui->GbConsultaEstado->hide(); });
    connect(ui->btnGravar, &QPushButton::clicked, this, [this] { acao([this] { btnGravarClick(); }); });
    connect(ui->cbConsumidorFinal, &QCheckBox::toggled, this, [this](bool marcado) {
        ui->cbConsumidorFinal->setText(marcado ? QStringLiteral("Cliente é consumidor Final")
                                               : QStringLiteral("Cliente NÃO é consumidor Final"));
    });
    // Each size check runs on leaving its box. On failure, focus goes back to that box before the
    // message shows.
    const QPair<QLineEdit*, TVerificacao (*)(const QString&)> tamanhos[] = {
        {ui->EdCep, CadastroClienteNovo::TamanhoCep},
        {ui->EdFone, CadastroClienteNovo::TamanhoFone},
        {ui->EdCelular, CadastroClienteNovo::TamanhoCelular},
        {ui->EdFax, CadastroClienteNovo::TamanhoFax},
    };
    for (const auto& [caixa, verifica] : tamanhos)
        aoSair(caixa, [this, caixa = caixa, verifica = verifica] {
            if (const TVerificacao v = verifica(caixa->text()); !v.ok()) {
                foco(caixa);
                Mensagem(v.mensagem);
            }
        });
    aoSair(ui->EdCnpj, [this] { EdCnpjExit(); });
    aoSair(ui->DbEstado, [this] { DbEstadoExit(); });
    aoSair(ui->EdConsultaCidade, [this] { EdConsultaCidadeExit(); });
    // Entering the state box reloads the states, preselects the default and clears the
    // municipality, which belonged to the old state.
    aoEntrar(ui->DbEstado, [this] { CarregaEstadoPadrao(); });

    RLReport1.titulo = QStringLiteral("Clientes");
    RLReport1.orientacao = TOrientacao::Paisagem;
    RLReport1.logotipo = LogotipoRelatorio();
    RLReport1.adicionaColuna(QStringLiteral("id"), QStringLiteral("Cód."), 0.6, Qt::AlignRight);
    RLReport1.adicionaColuna(QStringLiteral("razao_social"), QStringLiteral("Razão Social"), 3.0).cresce = true;
    RLReport1.adicionaColuna(QStringLiteral("cnpj"), QStringLiteral("CNPJ"), 2.0);
    RLReport1.adicionaColuna(QStringLiteral("CIDADE"), QStringLiteral("Cidade"), 1.8).cresce = true;
    RLReport1.adicionaColuna(QStringLiteral("endereco"), QStringLiteral("Endereço"), 2.8).cresce = true;
    RLReport1.adicionaColuna(QStringLiteral("numero"), QStringLiteral("Núm."), 0.6);
    RLReport1.adicionaColuna(QStringLiteral("UF"), QStringLiteral("UF"), 0.4);
    RLReport1.adicionaColuna(QStringLiteral("Tributacao"), QStringLiteral("Trib."), 0.8);
    RLReport1.adicionaColuna(QStringLiteral("bairro"), QStringLiteral("Bairro"), 1.6);
    RLReport1.adicionaColuna(QStringLiteral("fone"), QStringLiteral("Fone"), 1.4);
}

// Without a session the representative code is 0.
int TFormClienteNovo::codigoRep() const { return sessao ? sessao->codigoRep : 0; }

void TFormClienteNovo::mostraErroAcao(const QString& texto)
{
    Mensagem(QStringLiteral("Exception message = ") + texto, kPrograma);
}

void TFormClienteNovo::foco(QWidget* w)
{
    w->setFocus(Qt::OtherFocusReason);
}

void TFormClienteNovo::mostraPagina(QWidget* pagina) { MostraAba(ui->PageControl1, pagina); }

void TFormClienteNovo::showEvent(QShowEvent* event)
{
    TFormBase::showEvent(event);
    // Only shows the program itself starts, by show or exec, reload the lists and clear the boxes.
    // A window-system show, such as a restore after minimising, does not.
    if (!event->spontaneous())
        acao([this] { FormActivate(); });
}

void TFormClienteNovo::FormActivate()
{
    LimpaCampos();
    {
        // The busy cursor covers only the database work and ends before the page switch.
        CursorOcupado ocupado;
        ConsultaClientesNovos();
        carregaEstados();
        ui->DataFundacao->setDate(QDate::currentDate());
    }
    // CodigoMunicipio is not a text box, so LimpaCampos leaves it and it is reset here.
    CodigoMunicipio = 0;
    mostraPagina(ui->tsConsulta);
    foco(ui->DBGrid1);
}

void TFormClienteNovo::ConsultaClientesNovos()
{
    ExecutaAcao(
        [this] {
            CursorOcupado ocupado;
            // The call has its own busy cursor because it also runs after a save or a delete,
            // outside FormActivate.
            AbreNaGrade(ui->DBGrid1, m_clientesNovos, m_db, Clientes::sqlClientesNovos, {{"i", codigoRep()}});
        },
        [this](const QString& erro) {
            // On failure the query is closed, so the grid shows no stale rows.
            m_clientesNovos.Close();
            Mensagem(QStringLiteral("Erro função ConsultaClientesNovos: ") + erro);
        });
}

void TFormClienteNovo::LimpaCampos()
{
    for (QLineEdit* caixa : findChildren<QLineEdit*>()) {
        // the editors inside the date and combo boxes are not entry boxes
        if (qobject_cast<QAbstractSpinBox*>(caixa->parentWidget()) || qobject_cast<QComboBox*>(caixa->parentWidget()))
            continue;
        caixa->clear();
    }
}

void TFormClienteNovo::carregaEstados()
{
    const int atual = estadoSelecionado();
    const QList<QPair<int, QString>> estados = cadastro().Estados();
    // Signals are blocked while the list is rebuilt, so clearing and refilling fire no change
    // handlers. The previous state is then reselected by id, or nothing is selected if that id is
    // gone.
    QSignalBlocker bloqueio(ui->DbEstado);
    ui->DbEstado->clear();
    for (const auto& [id, sigla] : estados)
        ui->DbEstado->addItem(sigla, id);
    selecionaEstado(atual);
}

void TFormClienteNovo::selecionaEstado(int id) { ui->DbEstado->setCurrentIndex(ui->DbEstado->findData(id)); }

int TFormClienteNovo::estadoSelecionado() const
{
    // Index -1 means nothing is selected, which reads as state 0.
    return ui->DbEstado->currentIndex() < 0 ? 0 : ui->DbEstado->currentData().toInt();
}

QString TFormClienteNovo::siglaSelecionada() const
{
    return ui->DbEstado->currentIndex() < 0 ? QString() : ui->DbEstado->currentText();
}

// --- checks ------------------------------------------------------------------------------

bool TFormClienteNovo::avisa(const TVerificacao& v, const QString& titulo, MsgIcon icone)
{
    // The result is true when the check failed, so callers stop with "if (avisa(...)) return".
    // v.controle is the object name of the widget to focus.
    if (v.ok())
        return false;
    Mensagem(v.mensagem, titulo, icone);
    if (!v.controle.isEmpty())
        foco(findChild<QWidget*>(v.controle));
    return true;
}

bool TFormClienteNovo::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->DBGrid2 && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) {
        acao([this] { SelecionaCidade(); });
        return true;
    }
    return TFormBase::eventFilter(watched, event);
}

// --- CNPJ --------------------------------------------------------------------------------

void TFormClienteNovo::EdCnpjExit()
{
    const QString cnpj = ui->EdCnpj->text();
    // The result is ignored: a CNPJ already registered only warns, and the lookup goes on.
    avisa(cadastro().CnpjNovo(cnpj), kAtencao, MsgIcon::Information);
    // up to 11 digits it is a person's CPF: no check digits, no registry
    if (cnpj.size() <= 11 || avisa(CadastroClienteNovo::CnpjAprovado(cnpj), kPrograma, MsgIcon::Information))
        return;
    // The registry is asked only for a CNPJ whose check digits pass.
    ConsultaCNPJ(cnpj);
}

void TFormClienteNovo::ConsultaCNPJ(const QString& cnpj)
{
    ResultadoConsultaCNPJ r;
    {
        // The busy cursor is held in an optional so antesMensagemCampo can end it before a
        // member's message box. Otherwise it ends with the block.
        std::optional<CursorOcupado> ocupado(std::in_place);
        ServicoCNPJ consulta(m_db, ConfigServicos::lidas());
        consulta.antesMensagemCampo = [&ocupado] { ocupado.reset(); };
        r = consulta.executa(cnpj);
    }
    // The registry answered with an error: the lookup ends quietly, with focus on the state
    // registration box.
    if (r.fim == ResultadoConsultaCNPJ::Fim::Interrompida) {
        foco(ui->EdIncEst);
        return;
    }
    if (r.campoFalhou)
        foco(ui->EdIncEst);
    if (r.preencher) {
        const DadosEmpresa& d = r.dados;
        ui->EdRazaoSocial->setText(d.nome);
        ui->EdFantasia->setText(d.fantasia);
        ui->EdEndereco->setText(d.logradouro);
        ui->EdNumero->setText(d.numero);
        ui->EdBairro->setText(d.bairro);
        // MatchFixedString compares without letter case, so "sc" finds "SC". An unknown state
        // leaves the box and IdEstado as they were.
        const int estado = ui->DbEstado->findText(d.uf, Qt::MatchFixedString);
        if (!d.uf.isEmpty() && estado >= 0) {
            ui->DbEstado->setCurrentIndex(estado);
            IdEstado = QString::number(ui->DbEstado->itemData(estado).toInt());
        }
        ui->EdCep->setText(d.cep);
        // A telephone longer than 13 characters keeps the part before the first "/", cut to 13:
        // "4833334444/4899998888" becomes "4833334444".
        ui->EdFone->setText(d.telefone.size() > kLarguraFone ? d.telefone.section(u'/', 0, 0).left(kLarguraFone)
                                                             : d.telefone);
        ui->EdMunicipio->setText(d.municipio);
    }
    // This is applied before the failure check, so a code read before a later failure is kept.
    if (r.codigoMunicipioLido)
        CodigoMunicipio = r.codigoMunicipio;
    // A failure keeps the boxes already filled and skips the final reminder.
    if (r.fim == ResultadoConsultaCNPJ::Fim::Falhou) {
        Mensagem(QStringLiteral("Erro função ConsultaCNPJ: ") + r.erro, kAtencao, MsgIcon::Error);
        return;
    }
    if (r.municipioDiverge) {
        mensagemSimples(QStringLiteral("Verifique o municipio, talvez não carregou corretamente!"));
        // A municipality that does not match is cleared, so it must be picked again in the city
        // search.
        ui->EdMunicipio->clear();
    }
    mensagemSimples(QStringLiteral("ATENÇÃO\r\nFavor conferir os dados do cliente."));
    foco(ui->EdIncEst);
}

// --- state and city ----------------------------------------------------------------------

void TFormClienteNovo::CarregaEstadoPadrao()
{
    carregaEstados();
    selecionaEstado(estadoPadrao());
    ui->EdMunicipio->clear();
    // The list opens at once so the state can be picked from the keyboard.
    ui->DbEstado->showPopup();
}

void TFormClienteNovo::DbEstadoExit()
{
    // With no state chosen, leaving the box does nothing.
    if (estadoSelecionado() <= 0)
        return;
    // IdEstado keeps the chosen state for the city search, which reloads the state box.
    IdEstado = QString::number(estadoSelecionado());
    ui->GbConsultaEstado->show();
    foco(ui->EdConsultaCidade);
}

void TFormClienteNovo::EdConsultaCidadeExit()
{
    AbreNaGrade(ui->DBGrid2, m_cidades, m_db, Clientes::sqlPesquisaCidade,
                {{"s", PadraoContem(ui->EdConsultaCidade->text())}, {"e", IdEstado}});
    // The state list is rebuilt and set back to IdEstado after the city query.
    carregaEstados();
    selecionaEstado(IdEstado.toInt());
}

void TFormClienteNovo::SelecionaCidade()
{
    // With no current row the first one is taken. An empty result returns with nothing changed.
    const int linha = ui->DBGrid2->currentIndex().isValid() ? ui->DBGrid2->currentIndex().row() : 0;
    if (linha >= m_cidades.RecordCount())
        return;
    ui->EdMunicipio->setText(m_cidades.Value(linha, QStringLiteral("cidade")).toString());
    // The city's code becomes CodigoMunicipio, which ficha writes as id_municipio.
    CodigoMunicipio = m_cidades.Value(linha, QStringLiteral("codigo")).toLongLong();
    ui->GbConsultaEstado->hide();
    foco(ui->EdCep);
}

// --- save ----------------------------------------------------------------------------------

CadastroClienteNovo TFormClienteNovo::cadastro() const { return CadastroClienteNovo(m_db, codigoRep()); }

FichaClienteNovo TFormClienteNovo::ficha() const
{
    FichaClienteNovo f;
    f.razao_social = ui->EdRazaoSocial->text();
    f.nome_fantasia = ui->EdFantasia->text();
    f.cnpj = ui->EdCnpj->text();
    f.inscricao_estadual = ui->EdIncEst->text();
    f.id_municipio = CodigoMunicipio;
    f.estado = siglaSelecionada();
    f.idEstado = estadoSelecionado();
    f.municipio = ui->EdMunicipio->text();
    f.cep = ui->EdCep->text();
    f.bairro = ui->EdBairro->text();
    f.endereco = ui->EdEndereco->text();
    f.numero = ui->EdNumero->text();
    f.fone = ui->EdFone->text();
    f.celular = ui->EdCelular->text();
    f.fax = ui->EdFax->text();
    f.contato = ui->EdContato->text();
    f.email = ui->EdEmail->text();
    f.email_nfe = ui->EdEmailNFe->text();
    f.data_fundacao = ui->DataFundacao->date();
    // The second tax option is stored as "2". Any other choice, or none, is stored as "1".
    f.tributacao = ui->cbTributacao->currentIndex() == 1 ? QStringLiteral("2") : QStringLiteral("1");
    f.consumidorFinal = ui->cbConsumidorFinal->isChecked();
    return f;
}

// --- save ----------------------------------------------------------------------------------

void TFormClienteNovo::btnGravarClick()
{
    // A failed check shows its message and focuses its control, and nothing is written.
    if (avisa(CadastroClienteNovo::VerificaGravacao(ficha())))
        return;
    ExecutaAcao(
        [this] {
            GravaCliente();
            ConsultaClientesNovos();
        },
        [this](const QString& erro) {
            mostraErroAcao(erro);
            mostraPagina(ui->tsConsulta);
            foco(ui->btnNovo);
        });
}

void TFormClienteNovo::GravaCliente()
{
    {
        CursorOcupado ocupado;
        // on failure the entry page keeps what was typed
        if (!cadastro().Grava(ficha()))
            return;
    }
    // The boxes are cleared only after a successful write.
    LimpaCampos();
    Mensagem(QStringLiteral("Cliente cadastrado com sucesso!"));
    mostraPagina(ui->tsConsulta);
}

// --- delete, print, export -------------------------------------------------------------

void TFormClienteNovo::ExcluiCliente()
{
    // An empty grid has nothing to delete.
    if (m_clientesNovos.RecordCount() == 0)
        return;
    const QModelIndex atual = ui->DBGrid1->currentIndex();
    // With no current row the first one is used, as in SelecionaCidade.
    const int linha = atual.isValid() ? atual.row() : 0;
    // The question defaults to No, so confirming it by reflex does not delete.
    if (!messageSink()->ask(kAtencao, QStringLiteral("Deseja excluir este registro?"), MsgDefault::No))
        return;
    {
        CursorOcupado ocupado;
        // The customer to delete is the one in the row's CODIGO column.
        cadastro().Exclui(m_clientesNovos.Value(linha, QStringLiteral("CODIGO")).toLongLong());
    }
    ConsultaClientesNovos();
}

void TFormClienteNovo::ImprimeClientes()
{
    {
        CursorOcupado ocupado;
        cadastro().CarregaRelatorio(RLReport1);
    }
    // When mostraRelatorio is set, it replaces the built-in preview.
    if (mostraRelatorio)
        mostraRelatorio(RLReport1);
    else
        PreviewRelatorioComPlanilha(RLReport1, this);
}

void TFormClienteNovo::ExportaClientes()
{
    // The busy cursor covers the whole export.
    CursorOcupado ocupado;
    cadastro().Exporta(arquivoExportacao);
}
