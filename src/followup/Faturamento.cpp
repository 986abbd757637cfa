/*
 * Reads one representative's billing from one of two back offices, chosen by which side of
 * kAnoDivisao the period or year falls on. It provides the period's invoice list with its total,
 * its per-month sums and its commission instalments, one customer's invoices of a year with their
 * total, and the items of one invoice as a printable mirror. Each back-office read goes through
 * executa, which switches the module's selector to the chosen system, runs the statements on its
 * second connection and afterwards returns the selector to the ERP. Signals connected in the
 * constructor make the period list's current row drive the instalment filter. The customer list
 * records its source so the mirror reads items from the same system.
 */
#include "Faturamento.h"

#include "Formato.h"
#include "Planilha.h"

#include <QScopeGuard>

namespace {
// Years up to and including this value go to the old system and later years go to the ERP, so 2023
// reads the old system and 2024 reads the ERP.
constexpr int kAnoDivisao = 2023;  // last year of the old system

// Instalments of the invoices a period list holds, read with the list so that moving
// through it costs nothing.
const QString kColunasComissao = QStringLiteral(
    "SELECT a.nf, a.Serie, a.Parcela, a.Vencimento, a.ValorParcela,  a.ValorComissao, "
    "(a.ValorComissao * 100 / a.ValorParcela)AS Percentual, "
    "(CASE WHEN a.Status = 2 THEN  DATE_FORMAT(a.dataPagamento, '%d/%m/%Y') ELSE '' END) AS DataPagamento, "
    "(CASE WHEN a.Status = 2 THEN 'PAGO' ELSE 'À PAGAR' END) AS STATUS FROM Comissao a "
    "WHERE a.fk_Representante_id = :i AND (a.nf, a.Serie) IN ");

// Surrounding spaces are ignored, and only whole numbers above zero pass: " 12 " passes, while
// "0", "-3", "1.5" and "" fail.
bool inteiroPositivo(const QString& texto)
{
    bool ok = false;
    // The conversion runs in the left operand, so `ok` is already set when the right operand reads
    // it; a failed conversion also yields 0, which fails the first test.
    return texto.trimmed().toLongLong(&ok) > 0 && ok;
}
}  // namespace

// Lists every uncancelled invoice of the period, including those whose CalculaFaturamento flag
// keeps them out of the total.
const QString TFaturamento::sqlListaErp = QStringLiteral(
    "SELECT a.ID, a.Data, a.NF, a.Serie, a.IdCliente AS Codigo, a.NomeCliente, a.TipoDocumento, a.VlDesconto, "
    "a.VLNF, a.CalculaFaturamento, ObsDadosAdicionais as OBS, StatusEntrega FROM viewRelFaturamento a "
    "WHERE a.Data BETWEEN :di and :df AND a.IdRepresentante = :i  AND nfcancelada = 0 ");
// Sums only invoices flagged to count in billing, and yields 0 rather than NULL when none match;
// porMes derives the monthly statement from this text.
const QString TFaturamento::sqlTotalErp = QStringLiteral(
    " SELECT IFNULL(SUM(a.VLNF),0) AS Faturamento FROM viewRelFaturamento a  WHERE a.Data BETWEEN :di AND :df "
    "AND a.IdRepresentante = :i  AND a.calculaFaturamento = 1 and nfcancelada = 0 ");
// The total's own statement summed by month: "SELECT ... AS Faturamento FROM" becomes
// "SELECT year * 100 + month AS Mes, ... AS Faturamento FROM ... GROUP BY Mes".
static QString porMes(const QString& total, const QString& coluna)
{
    // Trimming removes the leading space, so the insertion point just after "SELECT" falls after
    // the keyword; with " SELECT" untrimmed, the new column would land inside the word.
    QString sql = total.trimmed();
    // The month key is year * 100 + month, so March 2024 becomes 202403, which is the key
    // ConsultaFaturamento rebuilds to look up each month's sum.
    sql.insert(QStringLiteral("SELECT").size(), QStringLiteral(" YEAR(%1) * 100 + MONTH(%1) AS Mes,").arg(coluna));
    // Only months that have rows produce a group, so a month without invoices gets no row here at
    // all.
    return sql + QStringLiteral(" GROUP BY Mes");
}

// Selects the instalments of every invoice the ERP list holds, using the same period,
// representative and cancellation conditions, so ConsultaComissaoNF only has to filter them.
const QString TFaturamento::sqlComissoesErp = kColunasComissao + QStringLiteral(
    "(SELECT NF, Serie FROM viewRelFaturamento WHERE Data BETWEEN :di AND :df AND IdRepresentante = :i "
    "AND nfcancelada = 0)");
// The old system's list, where every row counts toward the total; its inner joins leave out
// invoices with no matching customer or payment-term row.
const QString TFaturamento::sqlListaCaixa = QStringLiteral(
    "SELECT a.cod AS ID, a.DATA AS Data, a.NF, a.SERIE AS Serie, a.CODCLI AS Codigo, b.nome AS NomeCliente, "
    "a.tipocfo AS TipoDocumento, a.DESCONTO AS VlDesconto, a.VALORNOTA AS VlNF, 1 AS CalculaFaturamento, "
    "a.obsdestinatario AS OBS FROM fatcab a INNER JOIN cliente b ON b.codigo = a.codcli "
    "INNER JOIN forpag c ON c.codigo = a.dias WHERE a.Data BETWEEN :di AND :df AND a.codrep = :i "
    "AND a.nf_cancelada <> 'S'");
// Subtracts entry notes (tipocfo 'E'), adds nothing for 'N' and adds every other type, counting
// only invoices whose cfo row has calcula_faturamento = 1.
const QString TFaturamento::sqlTotalCaixa = QStringLiteral(
    "SELECT IFNULL(SUM(CASE WHEN a.tipocfo = 'E' THEN -a.valornota WHEN a.tipocfo = 'N' THEN 0 "
    "ELSE a.valornota END), 0) AS Faturamento FROM fatcab a LEFT JOIN cliente b ON b.codigo = a.codcli "
    "LEFT JOIN transportadora c ON c.codigo = a.codtransp LEFT JOIN cfo d ON d.codigo = a.chavecfo "
    "WHERE a.data BETWEEN :di AND :df AND d.calcula_faturamento = 1 AND a.codrep = :i AND a.nf_cancelada <> 'S'");
const QString TFaturamento::sqlComissoesCaixa = kColunasComissao + QStringLiteral(
    "(SELECT NF, SERIE FROM fatcab WHERE DATA BETWEEN :di AND :df AND codrep = :i AND nf_cancelada <> 'S')");
// These are built during static initialisation from the totals above; definitions in one file
// initialise in order, so both totals are already set here.
const QString TFaturamento::sqlMesesErp = porMes(sqlTotalErp, QStringLiteral("a.Data"));
const QString TFaturamento::sqlMesesCaixa = porMes(sqlTotalCaixa, QStringLiteral("a.data"));
// Runs on the main connection; any returned row proves the customer belongs to the representative.
const QString TFaturamento::sqlDonoCliente =
    QStringLiteral("SELECT * FROM cliente a WHERE a.id = :i AND a.codigo_representante = :r ");
// Returns one row per invoice number and series, with the commission summed and the rate averaged
// over that invoice's commission rows; TipDocEntSai becomes 'E' or 'S'.
const QString TFaturamento::sqlClienteErp = QStringLiteral(
    "SELECT a.Data, a.NF, a.Serie, a.fk_PessoaCliente_id AS Codigo, a.Cliente, a.EstadoCli AS Estado, "
    "a.TipDocCfopExt AS CFO, (CASE WHEN a.TipDocEntSai = 1 THEN 'E' WHEN a.TipDocEntSai = 2 THEN 'S' END) AS Tipo, "
    "a.fk_PessoaRepresentante_id AS CodRep, a.VlProdutos AS Valor_Mercadoria, a.VlNF AS Valor_Nota, "
    "a.VlDesconto AS Desconto, SUM(b.ValorComissao) AS Comissao, AVG(b.Aliquota) AS Percentual, "
    "a.TipoPagamento AS Banco, a.Prazo AS Dias, a.ObsPedido AS Obs, a.TipoFrete FROM viewFaturamento a "
    "LEFT JOIN Comissao b ON b.fk_Faturamento_id = a.ID WHERE a.NfCancelada = 0 AND a.fk_PessoaCliente_id = :x "
    "AND YEAR(a.Data) = :d GROUP BY a.NF, a.Serie");
// Subtracts entries (TipDocEntSai 1) and adds exits (2); any other type counts as 0.
const QString TFaturamento::sqlClienteTotalErp = QStringLiteral(
    "SELECT IFNULL(SUM(CASE WHEN a.TipDocEntSai = 1 THEN -a.VlNF WHEN a.TipDocEntSai = 2 THEN a.VlNF ELSE 0 END), 0) "
    "AS FATURAMENTO FROM viewFaturamento a WHERE a.NfCancelada = 0 AND a.fk_PessoaCliente_id = :x "
    "AND YEAR(a.Data) = :d");
// The old system's customer-year list, ordered by date, which takes commission and rate straight
// from the invoice header.
const QString TFaturamento::sqlClienteCaixa = QStringLiteral(
    " SELECT a.DATA, a.NF, a.SERIE, a.CODCLI AS CODIGO, b.nome AS CLIENTE,    a.ESTADO, a.CFO,a.tipocfo AS TIPO, "
    "a.CODREP, a.VALORMER AS VALOR_MERCADORIA,    a.VALORNOTA AS VALOR_NOTA, a.DESCONTO, a.COMREP AS COMISSAO, "
    "a.percom AS PERCENTUAL,    (CASE WHEN a.banco = 2  THEN 'BOLETO'          WHEN a.BANCO = 1 THEN 'CHEQUE' END)"
    "AS BANCO,    c.descri AS DIAS, a.obsdestinatario AS OBS  FROM fatcab a  INNER JOIN cliente b ON b.codigo = "
    "a.codcli  INNER JOIN forpag c ON c.codigo = a.dias  WHERE a.nf_cancelada <> 'S' and a.codcli = :x AND "
    "YEAR(a.data)= :d  order by a.data ");
const QString TFaturamento::sqlClienteTotalCaixa = QStringLiteral(
    "SELECT    IFNULL(SUM(CASE WHEN a.tipocfo = 'E' THEN - a.valornota                    WHEN a.tipocfo = 'N' "
    "THEN 0 ELSE a.valornota END),0) AS FATURAMENTO  FROM fatcab a  INNER JOIN cliente b ON b.codigo = a.codcli  "
    "INNER JOIN transportadora c ON c.codigo = a.codtransp  LEFT JOIN cfo d ON d.codigo = a.chavecfo  WHERE "
    "d.calcula_faturamento = 1 and a.nf_cancelada <> 'S' and a.codcli = :x AND YEAR(a.data)= :d ");
// Reads the items of one invoice by number and series, with each line total computed as unit price
// times quantity.
const QString TFaturamento::sqlItensErp = QStringLiteral(
    " SELECT b.idProduto AS codprod, b.Produto, b.Unidade, b.Quantidade, b.VlUnitario, "
    "(b.VlUnitario * b.Quantidade) AS total  FROM Faturamento a  INNER JOIN viewFaturamentoItensNFE b ON "
    "b.IDFaturamento = a.ID  WHERE a.NF = :i AND a.Serie = :s ");
const QString TFaturamento::sqlItensCaixa = QStringLiteral(
    " SELECT a.codprod, a.produto, a.unidade, a.quant as Quantidade, a.unit as VlUnitario, (a.unit * a.quant) "
    "AS total  FROM fatpro a  WHERE a.nf = :i AND a.serie = :s ");

// `sistema` is written only on success. For example, 2022-03-01 to 2023-06-30 gives the old
// system, and 2023-12-01 to 2024-01-31 is refused.
TVerificacao ValidaPeriodo(const QDate& inicial, const QDate& final_, TVerSistema& sistema)
{
    // This is tested first, so a reversed period gets this message even when it also crosses the
    // dividing year.
    if (final_ < inicial)
        return {QStringLiteral("Data Inicial não pode ser maior que Data Final"), QStringLiteral("DTFinal")};
    // Two years on the same side are accepted, so 2022-11-01 to 2023-02-28 spans two years but
    // still reads the old system.
    if (inicial.year() <= kAnoDivisao && final_.year() <= kAnoDivisao) {
        sistema = TVerSistema::vsCaixa;
        return {};
    }
    if (inicial.year() > kAnoDivisao && final_.year() > kAnoDivisao) {
        sistema = TVerSistema::vsErpVortan;
        return {};
    }
    // Only a period that starts on or before kAnoDivisao and ends after it reaches this line.
    return {QStringLiteral("O ano do campo [Data Final] deve ser igual ao do campo [Data Inicial]"),
            QStringLiteral("DTFinal")};
}

TVerificacao ValidaCamposCliente(const QString& codigo, const QString& ano, TVerSistema& sistema)
{
    const QString obrigatorio = QStringLiteral("É obrigatório o preenchimento do campo [%1]");
    // The year is checked before the code, so when both fields are empty the year's message is the
    // one shown.
    if (!inteiroPositivo(ano))
        return {obrigatorio.arg(QStringLiteral("Ano")), QStringLiteral("EdAno")};
    if (!inteiroPositivo(codigo))
        return {obrigatorio.arg(QStringLiteral("Código Cliente")), QStringLiteral("EdCodcli")};
    // The year's text was validated above; a year after kAnoDivisao reads the ERP.
    sistema = ano.trimmed().toInt() > kAnoDivisao ? TVerSistema::vsErpVortan : TVerSistema::vsCaixa;
    return {};
}

// Sets money masks on the two lists' value columns and formats the real-number fields of
// instalments and items each time they open.
TFaturamento::TFaturamento(Tdme& modulo, Database& principal, int representante)
    : m_modulo(modulo), m_principal(principal), m_representante(representante)
{
    for (const char* campo : {"vldesconto", "vlnf"})
        lista.SetDisplayFormat(QString::fromLatin1(campo), kMascaraDinheiro);
    for (const char* campo : {"valor_mercadoria", "valor_nota", "desconto", "comissao", "percentual"})
        cliente.SetDisplayFormat(QString::fromLatin1(campo), kMascaraDinheiro);
    comissoes.AfterOpen = [](DataSet& ds) { FormataCamposReais(ds); };
    itens.AfterOpen = [](DataSet& ds) { FormataCamposReais(ds); };
    // Both moving the cursor and reloading the list refilter the instalments, so the instalment
    // grid follows the current invoice.
    QObject::connect(&lista, &DataSet::currentChanged, &lista, [this] { ConsultaComissaoNF(); });
    QObject::connect(&lista, &DataSet::reset, &lista, [this] { ConsultaComissaoNF(); });
}

bool TFaturamento::executa(TVerSistema sistema, TVerificacao& falha,
                           const std::function<void(Database& db, bool erp)>& comandos)
{
    // the selector rests at the ERP after every query, also after an error
    const auto repouso = qScopeGuard([this] { m_modulo.VerSistema = TVerSistema::vsErpVortan; });
    QString erro;
    if (!m_modulo.GaranteSistema(sistema, erro)) {
        // A connection failure carries no field to focus.
        falha = {erro, {}};
        return false;
    }
    // The flag is true only for the ERP, which each caller's lambda uses to pick the statement.
    comandos(m_modulo.ConExt, sistema == TVerSistema::vsErpVortan);
    return true;
}

bool TFaturamento::ConsultaFaturamento(const QDate& inicial, const QDate& final_, TVerificacao& falha)
{
    TVerSistema sistema = TVerSistema::vsErpVortan;
    falha = ValidaPeriodo(inicial, final_, sistema);
    if (!falha.ok())
        return false;
    // All statements of the period bind the same three named values.
    const SqlParams p{{QStringLiteral("i"), m_representante}, {QStringLiteral("di"), inicial},
                      {QStringLiteral("df"), final_}};
    return executa(sistema, falha, [&](Database& db, bool erp) {
        // Clears the single-invoice filter that ImprimeEspelhoNF may have left on the customer
        // list.
        cliente.SetFiltered(false);
        // The instalments open before the list, so when the list's signals fire,
        // ConsultaComissaoNF finds them active and filters them to the first invoice.
        comissoes.Abre(db, erp ? sqlComissoesErp : sqlComissoesCaixa, p);
        lista.Abre(db, erp ? sqlListaErp : sqlListaCaixa, p);
        total = db.scalar(erp ? sqlTotalErp : sqlTotalCaixa, p).toDouble();
        QHash<int, double> somas;
        // Each row is a month key and its sum.
        for (QSqlQuery q = db.query(erp ? sqlMesesErp : sqlMesesCaixa, p); q.next();)
            somas.insert(q.value(0).toInt(), q.value(1).toDouble());
        totalPorMes.clear();
        // Starting from the first of the initial month keeps the last month: 2024-01-15 to
        // 2024-03-10 yields January, February and March, and months missing from `somas` count 0.
        for (QDate mes(inicial.year(), inicial.month(), 1); mes <= final_; mes = mes.addMonths(1))
            totalPorMes.append({mes, somas.value(mes.year() * 100 + mes.month())});
    });
}

void TFaturamento::ConsultaComissaoNF()
{
    // Before the first period query the instalments are not open, so the list's signals do
    // nothing.
    if (!comissoes.Active())
        return;
    // RecNo below 0 means the list has no current row, for example when it is empty.
    const bool temNota = lista.Active() && lista.RecNo() >= 0;
    // Without a current invoice both values become -1.
    comissoes.SetFilter(QStringLiteral("(nf = %1) and (Serie = %2)")
                            .arg(temNota ? lista.FieldValue(QStringLiteral("NF")).toLongLong() : -1)
                            .arg(temNota ? lista.FieldValue(QStringLiteral("Serie")).toLongLong() : -1));
    comissoes.SetFiltered(true);
}

bool TFaturamento::ConsultaFaturamentoCliente(const QString& codigo, const QString& ano, TVerificacao& falha)
{
    // The code goes to the database as typed, before ValidaCamposCliente, so an empty code is
    // reported as not belonging to the representative's customers rather than as a required field.
    const SqlParams dono{{QStringLiteral("i"), codigo}, {QStringLiteral("r"), m_representante}};
    if (!m_principal.query(sqlDonoCliente, dono).next()) {
        falha = {QStringLiteral("Este cliente não pertence a sua base, impossível prosseguir!"),
                 QStringLiteral("EdCodcli")};
        return false;
    }
    TVerSistema sistema = TVerSistema::vsErpVortan;
    falha = ValidaCamposCliente(codigo, ano, sistema);
    if (!falha.ok())
        return false;
    // Both texts were validated above, so the trimmed conversions hold positive numbers here.
    const SqlParams p{{QStringLiteral("x"), codigo.trimmed().toLongLong()}, {QStringLiteral("d"), ano.trimmed().toInt()}};
    return executa(sistema, falha, [&](Database& db, bool erp) {
        cliente.SetFiltered(false);
        cliente.Abre(db, erp ? sqlClienteErp : sqlClienteCaixa, p);
        totalCliente = db.scalar(erp ? sqlClienteTotalErp : sqlClienteTotalCaixa, p).toDouble();
        // The source is recorded only after the statements ran, so a failed query keeps the
        // previous list's source for the mirror.
        m_fonteCliente = sistema;
    });
}

bool TFaturamento::ImprimeEspelhoNF(bool imprimirDesconto, const QString& logotipo, TRelatorioImpresso& relatorio,
                                   TVerificacao& falha)
{
    // The outputs are reset first, so a false result with an empty `falha` means there was nothing
    // to print.
    relatorio = TRelatorioImpresso();
    falha = {};
    if (!cliente.Active() || cliente.RecordCount() == 0 || cliente.RecNo() < 0)
        return false;
    const qlonglong nf = cliente.FieldValue(QStringLiteral("NF")).toLongLong();
    const qlonglong serie = cliente.FieldValue(QStringLiteral("SERIE")).toLongLong();
    // The filter stays on after return and narrows the list by number only; the next customer or
    // period query clears it.
    cliente.SetFilter(QStringLiteral("nf = %1").arg(nf));
    cliente.SetFiltered(true);
    // Items are read from the system the customer list came from, not from whatever the selector
    // currently holds.
    const bool leu = executa(m_fonteCliente, falha, [&](Database& db, bool erp) {
        itens.Abre(db, erp ? sqlItensErp : sqlItensCaixa, {{QStringLiteral("i"), nf}, {QStringLiteral("s"), serie}});
    });
    if (!leu)
        return false;

    // The fields are read from the current row of the now-filtered list.
    auto campo = [this](const char* nome) { return cliente.FieldValue(QString::fromLatin1(nome)); };
    relatorio.titulo = QStringLiteral("Espelho de NF");
    relatorio.logotipo = logotipo;
    // The "Desconto " label is printed even when the value is hidden.
    relatorio.cabecalho = {
        QStringLiteral("Data ") + TextoValor(campo("DATA")),
        QStringLiteral("NF ") + TextoValor(campo("NF")),
        QStringLiteral("CFOP ") + TextoValor(campo("CFO")),
        TextoValor(campo("CLIENTE")),
        QStringLiteral("Desconto ") + (imprimirDesconto ? TextoValor(campo("DESCONTO").toDouble(), kMascaraDuasCasas) : QString()),
        QStringLiteral("Valor NF ") + TextoValor(campo("VALOR_NOTA").toDouble(), kMascaraDuasCasas),
        TextoValor(campo("OBS")),
    };
    relatorio.adicionaColuna(QStringLiteral("codprod"), QStringLiteral("Código"), 1, Qt::AlignRight);
    relatorio.adicionaColuna(QStringLiteral("produto"), QStringLiteral("Produto"), 5).cresce = true;
    relatorio.adicionaColuna(QStringLiteral("Quantidade"), QStringLiteral("Quantidade"), 1.2, Qt::AlignRight,
                             kMascaraDuasCasas);
    relatorio.adicionaColuna(QStringLiteral("VlUnitario"), QStringLiteral("Unitário"), 1.2, Qt::AlignRight,
                             kMascaraDuasCasas);
    relatorio.adicionaColuna(QStringLiteral("total"), QStringLiteral("Total"), 1.2, Qt::AlignRight,
                             kMascaraDuasCasas);
    // Copies each item row as a map from field name to value, which adicionaLinha receives
    // together with the columns above.
    for (int r = 0; r < itens.RecordCount(); ++r) {
        QVariantMap linha;
        for (int f = 0; f < itens.FieldCount(); ++f)
            linha.insert(itens.Field(f).FieldName, itens.Value(r, f));
        relatorio.adicionaLinha(linha);
    }
    return true;
}

void TFaturamento::GeraExcelFaturamento(const QString& arquivo) const
{
    Planilha planilha;
    planilha.abre(arquivo);
    // Row 1 holds the headings; data rows start at row 2, and rows and columns count from 1.
    const QStringList titulos{"DATA", "NF", "SERIE", "CODIGO", "CLIENTE", "Tipo Documento", "Valor Nota", "Desconto"};
    for (int c = 0; c < titulos.size(); ++c)
        planilha.texto(1, c + 1, titulos[c], true);
    const QStringList textos{"DATA", "NF", "SERIE", "CODIGO", "NomeCliente", "TipoDocumento"};
    // An inactive list produces a sheet with headings only.
    for (int r = 0; lista.Active() && r < lista.RecordCount(); ++r) {
        for (int c = 0; c < textos.size(); ++c)
            planilha.texto(r + 2, c + 1, TextoValor(lista.Value(r, textos[c])));
        // Value and discount are written as numbers into columns 7 and 8, after the six text
        // columns.
        planilha.numero(r + 2, 7, lista.Value(r, QStringLiteral("VLNF")).toDouble());
        planilha.numero(r + 2, 8, lista.Value(r, QStringLiteral("VlDesconto")).toDouble());
    }
    planilha.ajustaLarguras();
    planilha.fecha();
}
