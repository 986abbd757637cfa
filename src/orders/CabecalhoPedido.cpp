/*
 * Drives the order's header page: loading the typed customer, choosing the price list and payment
 * term, the freight options and the checks run before leaving the page. Results go into the shared
 * order state m_e, and problems reach the user through Mensagem. The customer's state and each
 * list's state are cached per object (m_ufCliente, m_ufTabelas), so the page-change checks avoid
 * further reads. The representative's price lists, carriers and terms are held in member lists
 * that later steps search. SaiCodigoCliente runs the customer steps in order: zone check, customer
 * load, freight options, list load, then binding the customer's fixed list.
 */
#include "CabecalhoPedido.h"

#include "ContextoPedido.h"
#include "Formato.h"
#include "Messages.h"
#include "Session.h"
#include "Texto.h"

#include <QSqlQuery>

#include <algorithm>

namespace {
// The customer must belong to the logged representative, so another representative's customer
// gives no row and is reported as an invalid code.
const QString kSqlCliente = QStringLiteral(
    "SELECT a.id AS CODIGO, a.porcAcrescimo, a.RAZAO_SOCIAL, a.nome_fantasia AS FANTASIA, a.CNPJ, "
    "a.INSCRICAO_ESTADUAL, d.sigla AS estado, d.alic_icms, b.id as IdMunicipio, b.nome AS MUNICIPIO, a.CEP, "
    "a.BAIRRO, a.ENDERECO, a.NUMERO, a.FONE, a.CELULAR, a.FAX, a.CONTATO, a.EMAIL, a.EMAIL_NFE, a.DATA_FUNDACAO, "
    "c.codigo AS idprazo, tipo_pagamento, a.porc_desconto_boleto, d.sigla, a.tipo, a.tributacao, "
    "ifnull(a.porc_desc_frete,0)as porc_desc_frete , ifnull(a.val_min_ped_desc_frete,0) as val_min_ped_desc_frete, "
    "a.codigo_tabela, a.ConsumidorFinal FROM cliente a INNER JOIN municipio b ON b.codigo = a.id_municipio INNER "
    "JOIN prazo c ON c.codigo = a.codigo_prazo INNER JOIN uf d ON d.id = b.id_uf WHERE a.id = :x AND "
    "a.codigo_representante = :i");
const QString kSqlZfm = QStringLiteral("Select * from ClienteZFM where CodigoCliente = :i");
const QString kSqlValidaCliente = QStringLiteral("select * from tabela where id = :i");
const QString kSqlUfCliente = QStringLiteral(
    "SELECT c.sigla AS estado FROM cliente a INNER JOIN municipio b ON b.codigo = a.id_municipio INNER JOIN uf c ON "
    "c.id = b.id_uf where a.id = :i");
const QString kSqlUfTabela = QStringLiteral("SELECT a.uf FROM tabela a WHERE a.id = :i GROUP BY a.id");
const QString kSqlTransportadoras = QStringLiteral(
    "SELECT b.id, b.Nome FROM PessoaRepresentanteTransportadora a INNER JOIN PessoaTransportadora b ON b.id = "
    "a.fk_PessoaTransportadora_id WHERE a.fk_PessoaRepresentante_id = :i order by b.nome");
const QString kSqlPrazos = QStringLiteral("select * from prazo where ativo = 'S' order by parcelas, descricao");
const QString kSqlPesquisaPrazo = QStringLiteral(
    "select * from prazo where upper(descricao)like :n and ativo = 'S' order by parcelas, descricao");
const QString kSqlPrazo = QStringLiteral("select * from prazo where codigo = :i");
const QString kSqlConfig = QStringLiteral("select * from config");
// Finds the customer's orders with status G whose freight flag differs from :f.
const QString kSqlFreteConta = QStringLiteral(
    "select * from pedido a where a.id_cliente = :i and freteContaCliente <> :f and status = 'G'");
const QString kMsgTabelaCliente = QString::fromUtf8(
    "Este cliente não pode utilizar esta tabela de preço, selecione outra tabela!");
}  // namespace

CabecalhoPedido::CabecalhoPedido(EstadoPedido& estado, const Sessao& sessao, Database& db)
    : m_e(estado), m_s(sessao), m_db(db)
{
}

void CabecalhoPedido::SaiCodigoCliente()
{
    const QString codigo = m_e.EdCodigo.trimmed();
    if (codigo.isEmpty())
        return;
    // Leaving the code box with nothing typed changes nothing; any code resets the last product
    // type.
    m_e.TipoUltimoProduto = 0;
    VerificaClienteZFM(codigo);
    // A DbError on the first customer read is retried once; a second DbError propagates to the
    // caller.
    try {
        CarregaCliente(codigo);
    } catch (const DbError&) {
        CarregaCliente(codigo);
    }
    ConfiguraOpcoesFrete();
    // The lists must be loaded before AtribuiTabelaAoCliente, which searches m_tabelas for the
    // customer's fixed list.
    CarregaTabelasPrecos();
    if (AtribuiTabelaAoCliente(m_e.CodigoTabelaCliente))
        m_e.foco = QStringLiteral("DbPrazo");
}

bool CabecalhoPedido::CarregaCliente(const QString& codigo)
{
    bool numero = false;
    // Text that is not a whole number skips the query and falls into the invalid-code branch.
    const qint64 id = codigo.trimmed().toLongLong(&numero);
    int linhas = 0;
    QSqlRecord r;
    if (numero) {
        QSqlQuery q = m_db.query(kSqlCliente, {{"x", id}, {"i", m_s.codigoRep}});
        // Rows are counted but only the first is kept, so anything other than exactly one row
        // counts as an invalid code.
        while (q.next()) {
            if (++linhas == 1)
                r = q.record();
        }
    }
    if (linhas != 1) {
        Mensagem(QString::fromUtf8(kMsgCodigoInvalido));
        m_e.EdCodigo.clear();
        return false;
    }
    m_e.EdRazaoSocial = r.value("RAZAO_SOCIAL").toString();
    m_e.EdCnpj = r.value("CNPJ").toString();
    m_e.EdCidade = r.value("MUNICIPIO").toString();
    m_e.EdEndereco = r.value("ENDERECO").toString();
    m_e.EdNumero = r.value("NUMERO").toString();
    m_e.CodigoTabelaCliente = r.value("codigo_tabela").toInt();
    m_e.IdMunicipio = r.value("IdMunicipio").toInt();
    m_e.CbFormaPagamento = QStringLiteral("Boleto");
    // EscolhePrazo searches m_prazos, so the term's description and interest stay empty and zero
    // unless the terms were opened beforehand.
    EscolhePrazo(r.value("idprazo").toInt());
    m_e.EdEmailNFe = r.value("EMAIL_NFE").toString();
    m_e.EdPorcDescBoleto = r.value("porc_desconto_boleto").toDouble();
    m_e.EdEstado = r.value("sigla").toString().toUpper();
    // The state is cached under the trimmed code, so ValidaEstadoTabela does not query it again
    // for this customer.
    m_ufCliente.insert(codigo.trimmed(), m_e.EdEstado);
    m_e.ValorMinimoEntregaDireta = r.value("val_min_ped_desc_frete").toDouble();
    m_e.PorcClienteAcrescimoTabela = r.value("porcAcrescimo").toDouble();
    // The same row gives the freight discount: no second read of the customer.
    ExibeEntregaDireta(r.value("porc_desc_frete").toDouble() > 0);
    // Only the value "2" means SIMPLES; any other value, empty included, shows NORMAL.
    m_e.EdTributacao = r.value("tributacao").toString() == u"2" ? QStringLiteral("SIMPLES") : QStringLiteral("NORMAL");
    m_e.TipoCliente = r.value("tipo").toString();
    if (m_e.TipoCliente == u"D")
        Mensagem(QString::fromUtf8("Pedido com tabela de preço travada para a Tambor, não mudar o preço!"));
    m_e.ConsFinal = r.value("ConsumidorFinal").toInt();
    m_e.labelConsumidorFinal = m_e.ConsFinal == 1;
    return true;
}

void CabecalhoPedido::VerificaClienteZFM(const QString& codigo)
{
    // The code is bound as the typed text, not converted to a number.
    QSqlQuery q = m_db.query(kSqlZfm, {{"i", codigo.trimmed()}});
    int linhas = 0;
    QSqlRecord r;
    while (q.next())
        if (++linhas == 1)
            r = q.record();
    // Zero rows or several rows both mean the customer is not in the zone, with no message.
    if (linhas != 1) {
        m_e.CliZFM = false;
        return;
    }
    QString texto = QStringLiteral("Este cliente esta configurado com Pedido para ZFM.\r\n") +
                    QString::fromUtf8("Benefícios: ") + QStringLiteral("\r\n");
    const std::pair<const char*, const char*> isencoes[] = {
        {"IsencaoICMS", "ICMS"}, {"IsencaoIPI", "IPI"}, {"IsencaoPis", "PIS"}, {"IsencaoCofins", "COFINS"}};
    // Only the exemptions stored as 1 are listed under the benefits heading.
    for (const auto& [coluna, nome] : isencoes)
        if (r.value(coluna).toInt() == 1)
            texto += QString::fromLatin1(nome) + QStringLiteral("\r\n");
    Mensagem(texto);
    m_e.CliZFM = true;
}

bool CabecalhoPedido::AtribuiTabelaAoCliente(int id)
{
    try {
        // The list box is reset and enabled before the search, so an id of 0 or below leaves the
        // choice to the user.
        m_e.DbTabeladePrecos = 0;
        m_e.DbTabeladePrecosHabilitado = true;
        if (id <= 0)
            return true;
        // The customer's fixed list must be among the representative's loaded lists. When it is
        // found, it becomes the order's list and the box is locked.
        for (const TabelaRelRep& t : std::as_const(m_tabelas)) {
            if (t.CODIGO_TABELA != id)
                continue;
            m_e.CodigoTabela = id;
            m_e.ValidaClienteTabela = RetValidaClienteTabela(id);
            m_e.DbTabeladePrecos = id;
            m_e.DbTabeladePrecosHabilitado = false;
            return true;
        }
        // A fixed list that was not loaded clears the customer and sends focus back to the code
        // box.
        Mensagem(QString::fromUtf8("Cliente possui tabela fixada que não foi carregada, impossível prosseguir. "
                                   "Comunique o administrador do sistema"));
        m_e.EdCodigo.clear();
        m_e.foco = QStringLiteral("EdCodigo");
        LimpaDadosCliente();
        return false;
    } catch (const DbError& e) {
        Mensagem(QString::fromUtf8("Erro função AtribuiTabelaAoCliente") + e.text());
        return false;
    }
}

int CabecalhoPedido::RetValidaClienteTabela(int id)
{
    QSqlQuery q = m_db.query(kSqlValidaCliente, {{"i", id}});
    // A list with no row caches an empty state and returns 0, meaning no customer restriction.
    const bool linha = q.next();
    // The list's state comes with it, for the page-change check.
    m_ufTabelas.insert(id, linha ? q.value("uf").toString().toUpper() : QString());
    return linha ? q.value("validacliente").toInt() : 0;
}

void CabecalhoPedido::CarregaTabelasPrecos()
{
    int unico = 0;
    const QList<TabelaRelRep> tabelas = ::CarregaTabelasPrecos(m_db, m_s.codigoRep, unico);
    RecebeTabelasPrecos(tabelas, unico);
}

bool CabecalhoPedido::RecebeTabelasPrecos(const QList<TabelaRelRep>& tabelas, int codigoUnico)
{
    // Lists are compared field by field and in order, so the same lists in another order count as
    // a change.
    const auto mesma = [](const TabelaRelRep& a, const TabelaRelRep& b) {
        return a.ID == b.ID && a.CODIGO_REP == b.CODIGO_REP && a.CODIGO_TABELA == b.CODIGO_TABELA &&
               a.DESCRICAO == b.DESCRICAO;
    };
    // The four-iterator std::equal also compares lengths, so an added or removed list counts as a
    // difference.
    const bool iguais = std::equal(tabelas.begin(), tabelas.end(), m_tabelas.begin(), m_tabelas.end(), mesma);
    const int antes = m_e.DbTabeladePrecos;
    m_tabelas = tabelas;
    // A positive codigoUnico (a single list reported by the load) becomes the order's list.
    if (codigoUnico > 0)
        m_e.CodigoTabela = codigoUnico;
    // The box takes the order's list only if that list is among the new ones; otherwise it keeps
    // its previous value.
    for (const TabelaRelRep& t : std::as_const(m_tabelas))
        if (t.CODIGO_TABELA == m_e.CodigoTabela)
            m_e.DbTabeladePrecos = m_e.CodigoTabela;
    // Returns true when the lists differ or the selection moved. For example, with the same lists,
    // the box going from 0 to a unique list 7 returns true.
    return !iguais || m_e.DbTabeladePrecos != antes;
}

void CabecalhoPedido::ClicaTabela(int codigoTabela)
{
    m_e.DbTabeladePrecos = codigoTabela;
    m_e.CodigoTabela = codigoTabela;
    m_e.ValidaClienteTabela = RetValidaClienteTabela(codigoTabela);
}

QString CabecalhoPedido::ufTabela(int tabela)
{
    auto it = m_ufTabelas.constFind(tabela);
    if (it != m_ufTabelas.constEnd())
        return it.value();
    // The state is cached on the first read, including an empty state when the list has no row.
    return m_ufTabelas.insert(tabela, m_db.scalar(kSqlUfTabela, {{"i", tabela}}).toString().toUpper()).value();
}

bool CabecalhoPedido::ValidaEstadoTabela()
{
    // The customer's and the lists' states are read once: a page change sends nothing.
    const QString codigo = m_e.EdCodigo.trimmed();
    auto it = m_ufCliente.constFind(codigo);
    if (it == m_ufCliente.constEnd())
        it = m_ufCliente.insert(codigo, m_db.scalar(kSqlUfCliente, {{"i", codigo}}).toString().toUpper());
    // The mismatch blocks only when the session setting is 1. An empty cached state on one side
    // compares as a different state.
    if (it.value() != ufTabela(m_e.DbTabeladePrecos) && m_s.ValidaClienteEstadoTabelaPreco == 1) {
        Mensagem(QString::fromUtf8("O Estado da Tabela de Preço é diferente ao Estado do Cliente, selecione outra "
                                   "Tabela de Preço!"));
        return false;
    }
    return true;
}

bool CabecalhoPedido::TrocaPagina(bool paginaItens)
{
    bool fica = false;
    // All three checks run even after one fails, so a single attempt can show several messages.
    if (m_e.CodigoTabela < 1) {
        Mensagem(QString::fromUtf8("Tabela não foi selecionada!"));
        fica = true;
    }
    // The state check always runs and shows its message, but it keeps the user on the page only
    // when moving to the items page.
    if (!ValidaEstadoTabela() && paginaItens)
        fica = true;
    // A list restricted to its customers must be that customer's own list.
    if (m_e.ValidaClienteTabela == 1 && m_e.CodigoTabela != m_e.CodigoTabelaCliente) {
        Mensagem(kMsgTabelaCliente);
        fica = true;
    }
    return !fica;
}

void CabecalhoPedido::LimpaDadosCliente()
{
    // Only the boxes filled by CarregaCliente are emptied; hidden fields such as the customer's
    // list code keep their values.
    for (QString* caixa : {&m_e.EdRazaoSocial, &m_e.EdCnpj, &m_e.EdTributacao, &m_e.EdCidade, &m_e.EdEstado,
                           &m_e.EdEndereco, &m_e.EdNumero, &m_e.EdEmailNFe})
        caixa->clear();
    m_e.EdPorcDescBoleto = 0;
}

void CabecalhoPedido::ConfiguraOpcoesFrete()
{
    // Both option groups follow the session permissions, and both checkboxes are unchecked on
    // every customer load.
    m_e.GbCustoPromotor = m_s.PermiteIsentarCustoPromotor == 1;
    m_e.GBFreteFob = m_s.PermiteFreteFobCliente == 1;
    m_e.CBIsentarCustoPromotorPedido = false;
    m_e.CBFreteContaCliente = false;
    if (m_e.GBFreteFob) {
        // The kept freight percentage is derived from its two-decimal text, so the number follows
        // what the box shows.
        m_e.EdManterCustoTexto = FormatFloat(kMascaraDuasCasas, m_s.ManterPorcentagemFrete);
        m_e.EdManterCusto = NumeroCaixa(m_e.EdManterCustoTexto);
        CarregaTransportadoras();
    }
}

void CabecalhoPedido::CarregaTransportadoras()
{
    // The carriers are reread from scratch, so the list never keeps entries from an earlier load.
    m_transportadoras.clear();
    QSqlQuery q = m_db.query(kSqlTransportadoras, {{"i", m_s.codigoRep}});
    while (q.next())
        m_transportadoras.append({q.value("id").toInt(), q.value("Nome").toString()});
}

void CabecalhoPedido::ExibeEntregaDireta(bool exibe)
{
    m_e.GBEntregaDireta = exibe;
    // The minimum value box is refreshed only when the group is shown.
    if (exibe)
        m_e.EdValorMinimoPedido = FormatFloat(kMascaraDuasCasas, m_e.ValorMinimoEntregaDireta);
}

void CabecalhoPedido::abrePrazos(const QString& sql, const SqlParams& params)
{
    // Each open replaces the previous terms, and EscolhePrazo searches only those.
    m_prazos.clear();
    QSqlQuery q = m_db.query(sql, params);
    while (q.next())
        m_prazos.append({q.value("codigo").toInt(), q.value("descricao").toString(), q.value("juros").toDouble(),
                         q.value("parcelas").toInt()});
}

void CabecalhoPedido::AbrirPrazos()
{
    m_e.PesquisaPrazo.clear();
    // The full active list is shown, and the search text is cleared first.
    abrePrazos(kSqlPrazos);
    m_e.foco = QStringLiteral("DbPrazo");
}

void CabecalhoPedido::DigitaPrazo(QChar tecla, bool backspace)
{
    // Backspace drops the last character; any other key is appended. The terms are then re-queried
    // with a LIKE on the uppercased description, using the pattern built by PadraoContem from the
    // whole text.
    if (backspace)
        m_e.PesquisaPrazo.chop(1);
    else
        m_e.PesquisaPrazo += tecla;
    abrePrazos(kSqlPesquisaPrazo, {{"n", PadraoContem(m_e.PesquisaPrazo)}});
}

void CabecalhoPedido::EscolhePrazo(int codigo)
{
    // The description and interest come from the loaded m_prazos. A code not in it leaves them
    // empty and zero, and if a code repeats, the last match wins.
    m_e.DbPrazo = codigo;
    m_e.CodigoPrazo = QString::number(codigo);
    m_e.DbPrazoTexto.clear();
    m_e.DbJuros = 0;
    for (const Prazo& p : std::as_const(m_prazos))
        if (p.codigo == codigo) {
            m_e.DbPrazoTexto = p.descricao;
            m_e.DbJuros = p.juros;
        }
    // The interest is also copied to JurosPrazo, so both fields hold the same figure.
    m_e.JurosPrazo = m_e.DbJuros;
}

bool CabecalhoPedido::ClicaEntregaDireta(bool marcado)
{
    // Direct delivery and customer-paid freight exclude each other: each click handler refuses to
    // check its box while the other is checked.
    if (marcado && m_e.CBFreteContaCliente) {
        m_e.CBEntregaDireta = false;
        Mensagem(QString::fromUtf8("O Cliente já possui Frete por conta do cliente selecionado, impossível prosseguir!"));
        return false;
    }
    m_e.CBEntregaDireta = marcado;
    // The freight discount is computed only when the box is checked and drops to 0 when it is
    // unchecked.
    m_e.PorcDescontoFrete = marcado ? RetPorcDescontoFrete(m_e.cliente()) : 0;
    return true;
}

bool CabecalhoPedido::ClicaFreteContaCliente(bool marcado)
{
    if (marcado && m_e.CBEntregaDireta) {
        m_e.CBFreteContaCliente = false;
        Mensagem(QString::fromUtf8("O Cliente já possui Entrega direta selecionada, impossível prosseguir!"));
        return false;
    }
    m_e.CBFreteContaCliente = marcado;
    return true;
}

double CabecalhoPedido::RetPorcDescontoFrete(qint64 cliente)
{
    ContextoDireto direto(m_db);
    // A direct database context is built for each call, so the discount is read fresh every time.
    return ::RetPorcDescontoFrete(direto, m_e.CBEntregaDireta, cliente);
}

bool CabecalhoPedido::ValidaFormaPagamento()
{
    bool ok = true;
    const QString tipo = m_e.CbFormaPagamento.toUpper();
    // A bonus order needs no payment and the one-day term; every other order needs a boleto and
    // any term except one day. Both checks run, so both messages can appear.
    const bool umDia = m_e.DbPrazoTexto.toUpper() == u"01 DIAS";
    if (m_e.cbBonificado) {
        if (tipo != u"SEM PAGAMENTO") {
            Mensagem(QStringLiteral("Tipo de pagamento errado, selecione \"Sem Pagamento\"!"));
            ok = false;
        }
        if (!umDia) {
            Mensagem(QStringLiteral("Prazo de pagamento errado, selecione \"01 Dias\"!"));
            ok = false;
        }
        return ok;
    }
    if (tipo != u"BOLETO") {
        Mensagem(QStringLiteral("Tipo de pagamento errado, selecione \"Boleto\"!"));
        ok = false;
    }
    if (umDia) {
        Mensagem(QStringLiteral("Prazo de pagamento errado, selecione outro prazo de pagamento!"));
        ok = false;
    }
    return ok;
}

bool CabecalhoPedido::ValidaParcelasPagamento(int prazo, double valor)
{
    // This is an exact, case-sensitive test, and any other payment form passes without a check.
    if (m_e.CbFormaPagamento != u"Boleto")
        return true;
    try {
        QSqlQuery q = m_db.query(kSqlPrazo, {{"i", prazo}});
        const int parcelas = q.next() ? q.value("parcelas").toInt() : 0;
        if (parcelas == 1)
            return true;
        QSqlQuery c = m_db.query(kSqlConfig);
        const double minimo = c.next() ? c.value("ValorMinimoBoleto").toDouble() : 0;
        // For example, 300 over 3 installments gives 100 per slip, which is refused when the
        // configured minimum is 150.
        const double parcela = valor / parcelas;
        if (minimo > parcela) {
            Mensagem(QString::fromUtf8("O valor mínimo permitido por boleto é de ") + FloatToStr(minimo) +
                     QStringLiteral("\r\n") + QStringLiteral("A Parcela deste pedido ficou em ") +
                     FormatFloat(kMascaraDuasCasas, parcela) + QStringLiteral("\r\n") +
                     QString::fromUtf8("Altere o prazo de pagamento diminuindo a quantidade de parcelas"));
            return false;
        }
        return true;
    } catch (const DbError& e) {
        Mensagem(QString::fromUtf8("Erro funcão ValidaParcelasPagamento ") + e.text());
        return false;
    }
}

bool CabecalhoPedido::ValidaPedidosFreteContaCliente(qint64 cliente, int frete)
{
    // A single such order blocks the new order; only the passing path sets
    // RetValidaPedidosFreteContaCliente.
    QSqlQuery q = m_db.query(kSqlFreteConta, {{"i", cliente}, {"f", frete}});
    if (!q.next()) {
        m_e.RetValidaPedidosFreteContaCliente = true;
        return true;
    }
    // Focus is set before Recusa, which is given the data page along with the message.
    m_e.foco = QStringLiteral("DbTabeladePrecos");
    Recusa(m_e,
           QString::fromUtf8("Não é possível a digitação de pedido com condição \"Frete Conta Cliete\" diferente do "
                             "pedido já digitado. Mude o campo \"Frete Conta Cliente\""),
           PaginaPedido::Dados);
    return false;
}
