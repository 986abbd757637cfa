/*
 * Seeds a test ERP database with gift products, representatives, gift projections, invoices and
 * pre-invoices, and opens two Database sessions on it for each test. The constructor runs the seed
 * SQL on erp first and only then gives erp's profile to db and outra, so both sessions see the
 * same seeded rows from the start. Tests use db for the code under test and outra as a separate
 * session that changes data behind it.
 */
#include "BrindesFixture.h"

#include <QAtomicInt>

const char* const kFixtureBrindes = R"SQL(
INSERT INTO Familias (ID, Familia) VALUES (9310, 'Brindes'), (1, 'Alimentos');
INSERT INTO GrupoProduto (Id, Grupo) VALUES (9, 'Brindes');
INSERT INTO TipoProduto (ID, Tipo) VALUES (1, 'Revenda'), (12, 'Brinde');
INSERT INTO Produto (ID, Produto, Unidade, fk_Familias_ID, fk_GrupoProduto_id, fk_TipoProduto_id, Ativo) VALUES
 (11, 'CANETA', 'UN', 9310, 9, 12, 1), (12, 'BONE', 'UN', 9310, 9, 12, 0), (13, 'CANECA', 'UN', 9310, 9, 12, 1),
 (14, 'ARROZ', 'CX', 1, 9, 1, 1), (15, 'SACOLA', 'UN', 9310, 9, 12, 1), (16, 'AVENTAL', 'UN', 1, 9, 12, 1);
INSERT INTO Filial (id, Nome, UF) VALUES (1, 'MATRIZ', 'SC');
INSERT INTO Pessoa (ID, Nome) VALUES (100, 'MERCADO');
INSERT INTO PessoaRepresentante (ID, nomerepresentante) VALUES (1, 'ANA'), (2, 'BRUNO');
INSERT INTO TipoDocumento (ID, Descricao, EntradaSaida, CfopExt) VALUES (5, 'Remessa de Brindes', 0, '5.949');
INSERT INTO StatusProjecaoBrinde (id, Status) VALUES (1, 'Pendente'), (2, 'Processado');
INSERT INTO PeridoLiberaBrinde (id, periodo) VALUES (1, 20271);
INSERT INTO ProjetaCompraBrindeRep (id, Periodo, fk_produto_id, Qt, fk_PessoaRepresentante_id, fk_StatusProjecaoBrinde_id) VALUES
 (1, 202612, 11, 6, 1, 1), (2, 202612, 11, 4, 1, 2), (3, 202612, 11, 100, 2, 1), (4, 202611, 11, 50, 1, 2),
 (5, 202612, 12, 5, 1, 2);
INSERT INTO Faturamento (ID, Data, NF, fk_PessoaCliente_id, fk_PessoaRepresentante_id, fk_TipoDocumento_id, NfCancelada) VALUES
 (1, '2026-12-03', 1, 100, 1, 5, 0), (2, '2026-12-20', 2, 100, 1, 5, 1), (3, '2026-11-10', 3, 100, 1, 5, 0),
 (4, '2026-12-05', 4, 100, 2, 5, 0), (5, '2026-12-07', 5, 100, 1, 5, 0);
INSERT INTO FaturamentoItens (fk_Faturamento_id, fk_Produto_id, Quantidade) VALUES
 (1, 11, 2.4), (5, 11, 1.6), (2, 11, 30), (3, 11, 7), (4, 11, 9), (1, 14, 50);
INSERT INTO PreFaturamento (id, Data, fk_PessoaCliente_id, fk_PessoaRepresentante_id) VALUES
 (1, '2026-12-10', 100, 1), (2, '2026-08-01', 100, 1), (3, '2026-12-10', 100, 2);
INSERT INTO PreFaturamentoItens (fk_PreFaturamento_id, fk_Produto_id, Quantidade) VALUES
 (1, 11, 5), (2, 11, 3), (2, 15, 3), (3, 11, 40), (1, 14, 9);
)SQL";

namespace {
// Each call returns a new name from one process-wide counter: brindes0, brindes1 and so on. The
// two sessions of one fixture, and those of later fixtures, therefore never share a connection
// name.
QString nomeConexao()
{
    static QAtomicInt n;
    return QStringLiteral("brindes%1").arg(n.fetchAndAddRelaxed(1));
}
}  // namespace

// erp is built first because the header declares it before db and outra, so it exists when the
// body seeds it.
BrindesFixture::BrindesFixture() : db(nomeConexao()), outra(nomeConexao())
{
    // The seed must run before the profiles are handed out, or the sessions would point at an
    // empty database.
    erp.run(kFixtureBrindes);
    db.setProfile(erp.profile());
    outra.setProfile(erp.profile());
}

BrindesFixture::~BrindesFixture() = default;
