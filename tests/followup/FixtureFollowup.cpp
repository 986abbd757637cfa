/*
 * Builds the shared data for the follow-up tests. Three test databases, ERP, old system and
 * orders, are filled from SQL scripts; the main connection is pointed at the order database;
 * loadBackOfficeSettings is run with a file in the fixture's temporary directory for the local
 * host; and the module's external connection gets the ERP profile. Every Database created here
 * takes its name from one process-wide counter, so no two share a connection name. liberada reads
 * a commission flag through a connection of its own, apart from those the code under test uses.
 */
#include "FixtureFollowup.h"


#include <QAtomicInt>

namespace {
// In the ERP rows, commissions 1 to 8 point at invoices 20 to 27 with NF = 19 + Id and
// ValorComissao = 10 × Id. Return documents 30 to 33 refer back through RefNFDevolucao to NF 23
// once, to 24 twice and to the cancelled 22. In ContasReceber, NF 26's first instalment appears
// twice, which is what makes commission 7 received twice.
const char* const kErp = R"SQL(
INSERT INTO Filial (id, Nome, UF) VALUES (1, 'MATRIZ', 'SC');
INSERT INTO Pessoa (ID, Nome) VALUES (100, 'MERCADO'), (101, 'PADARIA');
INSERT INTO PessoaRepresentante (ID, nomerepresentante) VALUES (1, 'ANA'), (2, 'BRUNO');
INSERT INTO TipoDocumento (ID, Descricao, EntradaSaida, CfopExt, CalculaFaturamento) VALUES
 (1, 'Venda', 2, '5.101', 1), (2, 'Devolucao', 1, '1.202', 1), (3, 'Bonificacao', 2, '5.910', 0);
INSERT INTO StatusContasReceber (id, Status) VALUES (1, 'Aberto'), (2, 'Recebido');
INSERT INTO Faturamento (ID, Data, NF, fk_PessoaCliente_id, fk_PessoaRepresentante_id, fk_TipoDocumento_id,
 NfCancelada, RefNFDevolucao, VlNF, VlDesconto, ObsDadosAdicionais) VALUES
 (1, '2024-03-05', 10, 100, 1, 1, 0, NULL, 1000, 5, 'ENTREGAR CEDO'), (2, '2024-03-06', 11, 100, 1, 3, 0, NULL, 200, 0, NULL),
 (3, '2024-03-07', 12, 100, 1, 1, 1, NULL, 500, 0, NULL), (4, '2024-03-08', 13, 100, 1, 2, 0, 10, 300, 0, NULL),
 (5, '2024-03-09', 14, 101, 2, 1, 0, NULL, 999, 0, NULL),
 (20, '2024-01-05', 20, 100, 1, 1, 0, NULL, 100, 0, NULL), (21, '2024-01-05', 21, 100, 1, 2, 0, 99, 100, 0, NULL),
 (22, '2024-01-05', 22, 100, 1, 1, 1, NULL, 100, 0, NULL), (23, '2024-01-05', 23, 100, 1, 1, 0, NULL, 100, 0, NULL),
 (24, '2024-01-05', 24, 100, 1, 1, 0, NULL, 100, 0, NULL), (25, '2024-01-05', 25, 100, 1, 1, 0, NULL, 100, 0, NULL),
 (26, '2024-01-05', 26, 100, 1, 1, 0, NULL, 100, 0, NULL), (27, '2024-01-05', 27, 100, 1, 1, 0, NULL, 100, 0, NULL),
 (30, '2024-01-20', 30, 100, 1, 2, 0, 23, 10, 0, NULL), (31, '2024-01-20', 31, 100, 1, 2, 0, 24, 10, 0, NULL),
 (32, '2024-01-21', 32, 100, 1, 2, 0, 24, 10, 0, NULL), (33, '2024-01-21', 33, 100, 1, 2, 0, 22, 10, 0, NULL);
INSERT INTO Comissao (Id, fk_Faturamento_id, fk_Representante_id, NF, Parcela, Vencimento, ValorParcela, Aliquota,
 ValorComissao, Status, DataPagamento, Liberada, DocSisAntigo, PessoaIdSisAntigo, PessoaSisAntigo) VALUES
 (1, 20, 1, 20, 1, '2024-02-10', 100, 10, 10, 0, NULL, 1, NULL, NULL, NULL),
 (2, 21, 1, 21, 1, '2024-02-10', 100, 20, 20, 0, NULL, 0, NULL, NULL, NULL),
 (3, 22, 1, 22, 1, '2024-02-10', 100, 30, 30, 0, NULL, 1, NULL, NULL, NULL),
 (4, 23, 1, 23, 1, '2024-02-10', 100, 40, 40, 0, NULL, 0, NULL, NULL, NULL),
 (5, 24, 1, 24, 1, '2024-02-10', 100, 50, 50, 0, NULL, 0, NULL, NULL, NULL),
 (6, 25, 1, 25, 1, '2024-02-10', 100, 60, 60, 0, NULL, 0, NULL, NULL, NULL),
 (7, 26, 1, 26, 1, '2024-02-10', 100, 70, 70, 0, NULL, 0, NULL, NULL, NULL),
 (8, 27, 1, 27, 1, '2024-02-10', 100, 80, 80, 0, NULL, 0, NULL, NULL, NULL),
 (9, 25, 1, 25, 2, '2024-03-10', 100, 90, 90, 0, NULL, 1, NULL, NULL, NULL),
 (10, 5, 2, 14, 1, '2024-02-10', 100, 5, 5, 0, NULL, 1, NULL, NULL, NULL),
 (11, 20, 1, 20, 2, '2024-03-10', 100, 10, 11, 2, '2024-02-15', 1, NULL, NULL, NULL),
 (12, NULL, 1, 5, 1, '2023-10-10', 100, 10, 12, 2, '2023-11-15', 1, 5, 100, 'MERCADO ANTIGO');
INSERT INTO ComissaoPagamento (id, Data, fk_Representante_id) VALUES (1, '2024-02-15', 1), (2, '2024-02-16', 2);
INSERT INTO ComissaoPagamentoItens (fk_ComissaoPagamento_id, NF, Parcela, fk_Pessoa_id, ValorParcela, Aliquota,
 ValorComissao, Vencimento, DataPagamento, fk_Representante_id) VALUES
 (1, 20, 1, 100, 100, 10, 10, '2024-02-10', '2024-02-15', 1), (1, 40, 1, 100, 200, 5, 7.5, '2023-11-10', '2024-01-01', 1),
 (2, 14, 1, 101, 100, 5, 5, '2024-02-10', '2024-02-16', 2);
INSERT INTO ContasReceber (fk_Pessoa_id, fk_PessoaRepresentante_id, NF, Parcela, Data, Vencimento, Valor,
 fk_StatusContasReceber_id) VALUES
 (100, 1, 25, 1, '2024-01-05', '2024-02-10', 100, 2), (100, 1, 25, 2, '2024-01-05', '2024-03-10', 100, 2),
 (100, 1, 26, 1, '2024-01-05', '2024-02-10', 50, 2), (100, 1, 26, 1, '2024-01-05', '2024-02-10', 50, 2),
 (100, 1, 27, 1, '2024-01-05', '2024-02-10', 100, 1), (100, 1, 23, 1, '2024-01-05', '2024-02-10', 100, 1),
 (100, 1, 22, 1, '2024-01-05', '2024-02-10', 100, 1), (101, 2, 14, 1, '2024-03-09', '2024-02-10', 100, 2);
)SQL";

// In the old-system rows, fatcab marks invoices with tipocfo 'S', 'E' or 'N', and nf_cancelada 'S'
// on NF 503. Only NF 500 has a fatpro item and a comi1 instalment, while comipago's paid
// instalment belongs to document 400, which has no fatcab row.
const char* const kLegado = R"SQL(
INSERT INTO cliente (id, codigo, nome, razao_social, codigo_representante) VALUES (100, 100, 'MERCADO', 'MERCADO LTDA', 1);
INSERT INTO forpag (codigo, descri) VALUES (1, '30 DIAS');
INSERT INTO cfo (codigo, cfo, descricao, tipocfo, calcula_faturamento) VALUES
 (1, '5.101', 'Venda', 'S', 1), (2, '1.202', 'Devolucao', 'E', 1), (3, '5.910', 'Bonificacao', 'N', 1);
INSERT INTO transportadora (codigo, nome) VALUES (1, 'PROPRIA');
INSERT INTO fatcab (DATA, NF, CODCLI, codrep, chavecfo, CFO, tipocfo, dias, codtransp, VALORMER, DESCONTO, VALORNOTA,
 obsdestinatario, nf_cancelada) VALUES
 ('2022-05-10', 500, 100, 1, 1, '5.101', 'S', 1, 1, 100, 4, 100, 'OBS ANTIGA', 'N'),
 ('2023-06-10', 501, 100, 1, 2, '1.202', 'E', 1, 1, 30, 0, 30, NULL, 'N'),
 ('2023-07-10', 502, 100, 1, 3, '5.910', 'N', 1, 1, 50, 0, 50, NULL, 'N'),
 ('2023-08-10', 503, 100, 1, 1, '5.101', 'S', 1, 1, 1000, 0, 1000, NULL, 'S');
INSERT INTO fatpro (nf, codprod, produto, quant, unit) VALUES (500, 7, 'ARROZ ANTIGO', 4, 25);
INSERT INTO comi1 (doc, codcli, CLIENTE, parc, valornf, porc, valorcom, venc, codrep) VALUES
 (500, 100, 'MERCADO', 1, 100, 5, 5, '2022-06-10', 1);
INSERT INTO comipago (doc, codcli, CLIENTE, parc, valornf, porc, valorcom, venc, datapag, codrep) VALUES
 (400, 100, 'MERCADO', 1, 100, 4, 4, '2022-01-10', '2022-02-01', 1);
)SQL";

// The function-local static counter is shared by all callers. fetchAndAddRelaxed returns the value
// before the increment, so the first call yields "followup0" and the next "followup1", and no two
// calls get the same number, even across threads.
QString nomeConexao()
{
    static QAtomicInt n;
    return QStringLiteral("followup%1").arg(n.fetchAndAddRelaxed(1));
}
}  // namespace

// principal must be named in the initializer list because members are built before the body runs.
// By then pedidos and dir already exist, since they are constructed in declaration order.
FollowupTest::FollowupTest() : principal(nomeConexao())
{
    erp.run(kErp);
    legado.run(kLegado);
    // The order database holds only the two customers and their representatives, 100 with 1 and
    // 101 with 2.
    pedidos.run("INSERT INTO cliente (id, codigo_representante) VALUES (100, 1), (101, 2);");
    principal.setProfile(pedidos.profile());
    configura("127.0.0.1");
    modulo.ConExt.setProfile(erp.profile());
}

FollowupTest::~FollowupTest() = default;

void FollowupTest::configura(const QString& host)
{
    // The same file name in the fixture's own temporary directory is used on every call, so a test
    // can call configura again with a host where nothing listens.
    loadBackOfficeSettings(dir.filePath("vortan.ini"), erp, legado, host);
}

// Opens a fresh connection with a new name on the ERP profile, so the flag is read independently
// of the connections the code under test holds.
int FollowupTest::liberada(int id)
{
    Database db(nomeConexao());
    db.setProfile(erp.profile());
    return db.scalar("SELECT Liberada FROM Comissao WHERE Id = :id", {{"id", id}}).toInt();
}
