#include "UnitClienteNovo.h"

#include "CaixaNumerica.h"
#include "Clientes.h"
#include "Cnpj.h"
#include "ConsultaCNPJ.h"
#include "JanelaConsulta.h"
#include "Messages.h"
#include "Planilha.h"
#include "RelatorioUi.h"
#include "Session.h"
#include "Settings.h"
#include "UGeral.h"
#include "UGeralUi.h"
#include "ui_UnitClienteNovo.h"

#include <QApplication>
#include <QDate>
#include <QKeyEvent>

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
    SomenteDigitos(ui->EdCnpj, 14);
    SomenteDigitos(ui->EdIncEst, 16);
    SomenteDigitos(ui->EdCep, 8);
    SomenteDigitos(ui->EdFone, 11);
    SomenteDigitos(ui->EdCelular, 11);
    SomenteDigitos(ui->EdFax, 11);

    ui->DBGrid1->setModel(&m_fonteClientesNovos);
    ui->DBGrid2->setModel(&m_fonteCidades);
    ui->DBGrid2->installEventFilter(this);

    connect(ui->btnNovo, &QPushButton::clicked, this, [this] {
        acao([this] {
            mostraPagina(ui->tSCadastro);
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
    const struct {
        QLineEdit* caixa;
        int minimo;
        const char* mensagem;
    } tamanhos[] = {
        {ui->EdCep, 8, "Cep com formato errado, verifique!"},
        {ui->EdFone, 10, "Fone precisa estar no formato (99)99999999 com 10 digitos , verifique!"},
        {ui->EdCelular, 10, "Celular precisa estar no formato (99)99999999 com 10 digitos , verifique!"},
        {ui->EdFax, 10, "Fax precisa estar no formato (99)99999999 com 10 digitos , verifique!"},
    };
    for (const auto& t : tamanhos)
        aoSair(t.caixa, [this, caixa = t.caixa, minimo = t.minimo, mensagem = QString::fromUtf8(t.mensagem)] {
            verificaTamanho(caixa, minimo, mensagem);
        });
    aoSair(ui->EdCnpj, [this] { EdCnpjExit(); });
    aoSair(ui->DbEstado, [this] { DbEstadoExit(); });
    aoSair(ui->EdConsultaCidade, [this] { EdConsultaCidadeExit(); });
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
    if (!event->spontaneous())
        acao([this] { FormActivate(); });
}

void TFormClienteNovo::FormActivate()
{
    LimpaCampos();
    {
        CursorOcupado ocupado;
        ConsultaClientesNovos();
        carregaEstados();
        ui->DataFundacao->setDate(QDate::currentDate());
    }
    CodigoMunicipio = 0;
    mostraPagina(ui->tsConsulta);
}

void TFormClienteNovo::ConsultaClientesNovos()
{
    CursorOcupado ocupado;
    try {
        AbreNaGrade(ui->DBGrid1, m_clientesNovos, m_db, Clientes::sqlClientesNovos, {{"i", codigoRep()}});
    } catch (const DbError& e) {
        m_clientesNovos.Close();
        Mensagem(QStringLiteral("Erro função ConsultaClientesNovos: ") + e.text());
    }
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
    QSqlQuery q = m_db.query(QStringLiteral("select * from uf order by sigla"));
    QSignalBlocker bloqueio(ui->DbEstado);
    ui->DbEstado->clear();
    while (q.next())
        ui->DbEstado->addItem(q.value(QStringLiteral("sigla")).toString(), q.value(QStringLiteral("id")).toInt());
    selecionaEstado(atual);
}

void TFormClienteNovo::selecionaEstado(int id) { ui->DbEstado->setCurrentIndex(ui->DbEstado->findData(id)); }

int TFormClienteNovo::estadoSelecionado() const
{
    return ui->DbEstado->currentIndex() < 0 ? 0 : ui->DbEstado->currentData().toInt();
}

QString TFormClienteNovo::siglaSelecionada() const
{
    return ui->DbEstado->currentIndex() < 0 ? QString() : ui->DbEstado->currentText();
}

// --- exit checks of the boxes ---------------------------------------------------------

void TFormClienteNovo::verificaTamanho(QLineEdit* caixa, int minimo, const QString& mensagem)
{
    if (caixa->text().isEmpty() || caixa->text().size() >= minimo)
        return;
    foco(caixa);
    Mensagem(mensagem);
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
    if (!cnpj.isEmpty() && Clientes::ContaCnpj(m_db, cnpj) == 1) {
        Mensagem(QStringLiteral("Cliente já cadastrado com este CNPJ, impossível proseguir!"), kAtencao,
                 MsgIcon::Information);
        foco(ui->EdCnpj);
    }
    // up to 11 digits it is a person's CPF: no check digits, no registry
    if (cnpj.size() <= 11)
        return;
    if (!ValidaCNPJ(cnpj)) {
        Mensagem(QStringLiteral("CNPJ Reprovado"), kPrograma, MsgIcon::Information);
        foco(ui->EdCnpj);
        return;
    }
    ConsultaCNPJ(cnpj);
}

void TFormClienteNovo::ConsultaCNPJ(const QString& cnpj)
{
    TResultadoConsultaCNPJ r;
    {
        std::optional<CursorOcupado> ocupado(std::in_place);
        TConsultaCNPJ consulta(m_db, ConfigServicos::lidas());
        consulta.antesMensagemCampo = [&ocupado] { ocupado.reset(); };
        r = consulta.executa(cnpj);
    }
    if (r.fim == TResultadoConsultaCNPJ::Fim::Interrompida) {
        foco(ui->EdIncEst);
        return;
    }
    if (r.campoFalhou)
        foco(ui->EdIncEst);
    if (r.preencher) {
        const TDadosEmpresa& d = r.dados;
        ui->EdRazaoSocial->setText(d.nome);
        ui->EdFantasia->setText(d.fantasia);
        ui->EdEndereco->setText(d.logradouro);
        ui->EdNumero->setText(d.numero);
        ui->EdBairro->setText(d.bairro);
        const int estado = ui->DbEstado->findText(d.uf, Qt::MatchFixedString);
        if (!d.uf.isEmpty() && estado >= 0) {
            ui->DbEstado->setCurrentIndex(estado);
            IdEstado = QString::number(ui->DbEstado->itemData(estado).toInt());
        }
        ui->EdCep->setText(d.cep);
        ui->EdFone->setText(d.telefone.size() > kLarguraFone ? d.telefone.section(u'/', 0, 0).left(kLarguraFone)
                                                             : d.telefone);
        ui->EdMunicipio->setText(d.municipio);
    }
    if (r.codigoMunicipioLido)
        CodigoMunicipio = r.codigoMunicipio;
    if (r.fim == TResultadoConsultaCNPJ::Fim::Falhou) {
        Mensagem(QStringLiteral("Erro função ConsultaCNPJ: ") + r.erro, kAtencao, MsgIcon::Error);
        return;
    }
    if (r.municipioDiverge) {
        mensagemSimples(QStringLiteral("Verifique o municipio, talvez não carregou corretamente!"));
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
    ui->DbEstado->showPopup();
}

void TFormClienteNovo::DbEstadoExit()
{
    if (estadoSelecionado() <= 0)
        return;
    IdEstado = QString::number(estadoSelecionado());
    ui->GbConsultaEstado->show();
    foco(ui->EdConsultaCidade);
}

void TFormClienteNovo::EdConsultaCidadeExit()
{
    AbreNaGrade(ui->DBGrid2, m_cidades, m_db, Clientes::sqlPesquisaCidade,
                {{"s", Clientes::padraoContem(ui->EdConsultaCidade->text())}, {"e", IdEstado}});
    carregaEstados();
    selecionaEstado(IdEstado.toInt());
}

void TFormClienteNovo::SelecionaCidade()
{
    const int linha = ui->DBGrid2->currentIndex().isValid() ? ui->DBGrid2->currentIndex().row() : 0;
    if (linha >= m_cidades.RecordCount())
        return;
    ui->EdMunicipio->setText(m_cidades.Value(linha, QStringLiteral("cidade")).toString());
    CodigoMunicipio = m_cidades.Value(linha, QStringLiteral("codigo")).toLongLong();
    ui->GbConsultaEstado->hide();
    foco(ui->EdCep);
}

// --- save ----------------------------------------------------------------------------------

void TFormClienteNovo::btnGravarClick()
{
    struct Regra {
        std::function<bool()> falha;
        const char* mensagem;
        QWidget* foco;
    };
    auto vazio = [](QLineEdit* caixa) { return [caixa] { return caixa->text().isEmpty(); }; };
    const Regra regras[] = {
        {[this] { return ui->EdCep->text().size() != 8; }, "Cep inválido, verifique!", nullptr},
        {vazio(ui->EdCnpj), "Cnpj não foi digitado, verifique!", ui->EdCnpj},
        {vazio(ui->EdIncEst), "I.E. não foi digitada, verifique!", ui->EdIncEst},
        {vazio(ui->EdRazaoSocial), "Razão Social não foi digitada, verifique!", ui->EdRazaoSocial},
        {vazio(ui->EdFantasia), "Nome Fantasia não foi digitado, verifique!", ui->EdFantasia},
        {vazio(ui->EdEndereco), "Endereço não foi digitado, verifique!", ui->EdEndereco},
        {vazio(ui->EdNumero), "Número não foi digitado, verifique!", ui->EdNumero},
        {vazio(ui->EdBairro), "Bairro não foi digitado, verifique!", ui->EdBairro},
        {[this] { return estadoSelecionado() <= 0; }, "Estado não foi selecionado, verifique!", ui->DbEstado},
        {vazio(ui->EdMunicipio), "Municipio não foi seleciona, verifique!", ui->DbEstado},
        {vazio(ui->EdFone), "Fone não foi digitado, verifique!", ui->EdFone},
        {vazio(ui->EdContato), "Contato não foi digitado, verifique!", ui->EdContato},
        {vazio(ui->EdEmail), "E-Mail não foi digitado, verifique!", ui->EdEmail},
        {vazio(ui->EdEmailNFe), "E-Mail NF-e não foi digitado, verifique!", ui->EdEmailNFe},
        {[this] { return CodigoMunicipio <= 0; }, "Municipio não foi carregado, verifique!", nullptr},
    };
    for (const Regra& r : regras) {
        if (!r.falha())
            continue;
        Mensagem(QString::fromUtf8(r.mensagem));
        if (r.foco)
            foco(r.foco);
        return;
    }
    try {
        GravaCliente();
        ConsultaClientesNovos();
    } catch (const std::exception& e) {
        Mensagem(QStringLiteral("Exception message = ") + QString::fromUtf8(e.what()), kPrograma);
        mostraPagina(ui->tsConsulta);
        foco(ui->btnNovo);
    }
}

void TFormClienteNovo::GravaCliente()
{
    CursorOcupado ocupado;
    if (!m_db.isOpen())
        return;
    Clientes::TNovoCliente c;
    c.razao_social = ui->EdRazaoSocial->text();
    c.nome_fantasia = ui->EdFantasia->text();
    c.cnpj = ui->EdCnpj->text();
    c.inscricao_estadual = ui->EdIncEst->text();
    c.id_municipio = CodigoMunicipio;
    c.estado = siglaSelecionada();
    c.cep = ui->EdCep->text();
    c.bairro = ui->EdBairro->text();
    c.endereco = ui->EdEndereco->text();
    c.numero = ui->EdNumero->text();
    c.fone = ui->EdFone->text();
    c.celular = ui->EdCelular->text();
    c.fax = ui->EdFax->text();
    c.contato = ui->EdContato->text();
    c.email = ui->EdEmail->text();
    c.email_nfe = ui->EdEmailNFe->text();
    c.data_fundacao = ui->DataFundacao->date();
    c.tributacao = ui->cbTributacao->currentIndex() == 1 ? QStringLiteral("2") : QStringLiteral("1");
    c.codigo_representante = codigoRep();
    c.consumidorFinal = ui->cbConsumidorFinal->isChecked();
    try {
        Clientes::GravaCliente(m_db, c);
    } catch (const DbError& e) {
        // The entry page keeps what was typed.
        if (e.nativeCode() == Clientes::kChaveDuplicada)
            Mensagem(QStringLiteral("Cliente já cadastrado com este cnpj, impossível fazer novo cadastro!"), kAtencao,
                     MsgIcon::Error);
        else
            Mensagem(QStringLiteral("Exception message = ") + e.text(), kPrograma);
        return;
    }
    LimpaCampos();
    Mensagem(QStringLiteral("Cliente cadastrado com sucesso!"));
    mostraPagina(ui->tsConsulta);
}

// --- delete, print, export -------------------------------------------------------------

void TFormClienteNovo::ExcluiCliente()
{
    if (m_clientesNovos.RecordCount() == 0)
        return;
    const QModelIndex atual = ui->DBGrid1->currentIndex();
    const int linha = atual.isValid() ? atual.row() : 0;
    if (!messageSink()->ask(kAtencao, QStringLiteral("Deseja excluir este registro?"), MsgDefault::No))
        return;
    {
        CursorOcupado ocupado;
        try {
            Clientes::ExcluiCliente(m_db, m_clientesNovos.Value(linha, QStringLiteral("CODIGO")).toLongLong());
        } catch (const DbError& e) {
            Mensagem(QStringLiteral("Erro função ExcluiCliente: ") + e.text());
        }
    }
    ConsultaClientesNovos();
}

void TFormClienteNovo::ImprimeClientes()
{
    {
        CursorOcupado ocupado;
        QSqlQuery q = m_db.query(Clientes::sqlRelatorioClientes, {{"i", codigoRep()}});
        RLReport1.limpaDados();
        RLReport1.carrega(q);
    }
    if (mostraRelatorio)
        mostraRelatorio(RLReport1);
    else
        PreviewRelatorioComPlanilha(RLReport1, this);
}

void TFormClienteNovo::ExportaClientes()
{
    CursorOcupado ocupado;
    try {
        QSqlQuery q = m_db.query(Clientes::sqlRelatorioClientes, {{"i", codigoRep()}});
        QString arquivo = arquivoExportacao;
        if (arquivo.isEmpty())
            arquivo = NovaPlanilhaTemporaria(QStringLiteral("Clientes"));
        TPlanilha planilha;
        planilha.abre(arquivo);
        const char* titulos[] = {"CODIGO", "RAZAO SOCIAL", "CNPJ", "INSCRICAO ESTADUAL", "CIDADE", "ENDERECO",
                                 "NUMERO", "BAIRRO", "UF", "FONE", "EMAIL NFE"};
        for (int c = 0; c < 11; ++c)
            planilha.texto(1, c + 1, QString::fromLatin1(titulos[c]), true);
        // CNPJ and I.E. go in as text cells, so the digits keep their leading zeros.
        const char* campos[] = {"razao_social", "cnpj", "inscricao_estadual", "CIDADE", "endereco",
                                "numero", "bairro", "UF", "fone", "email_nfe"};
        int linha = 2;
        while (q.next()) {
            planilha.numero(linha, 1, q.value(QStringLiteral("id")).toDouble());
            for (int c = 0; c < 10; ++c) {
                const QVariant v = q.value(QString::fromLatin1(campos[c]));
                if (!v.isNull())
                    planilha.texto(linha, c + 2, v.toString());
            }
            ++linha;
        }
        planilha.ajustaLarguras();
        planilha.fecha();
        AbreArquivo(planilha.arquivo());
    } catch (const ErroTexto& e) {  // the database's or the spreadsheet's
        mensagemSimples(QStringLiteral("Exception message = ") + e.text());
    }
}
