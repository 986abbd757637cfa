/*
 * Defines the two SQL scripts of the post-sale fixture and builds that fixture. The ERP and
 * old-system test databases are filled from the scripts, then loadBackOfficeSettings runs for the
 * local host with a file in the temporary directory. Unlike FollowupTest, no order database or
 * connection profile is set up here.
 */
#include "FixturePosVenda.h"

// Worked details behind the header: open slips of 50.5 and 1000.25, NF 3 due on 2026-12-13 itself,
// and NF 4 paid in full with ValorRecebido 80. Pre-invoice 1 has status 99 and no user, 2 has
// status 1 by user 7, and 3 has no AnaliseCredito row. Items of product 11 fall in group 8 and
// those of product 12 in group 9. Verba's 999 row has Ativo 0. In the commission invoices, Liquido
// = Valor − IR, for example 500 − 7.5 = 492.5 and 400 − 6 = 394.
const char* const kFixtureErp = R"SQL(
INSERT INTO Filial (id, Nome, UF) VALUES (1, 'MATRIZ', 'SC');
INSERT INTO Municipio (id, Nome, UF) VALUES (1, 'JOINVILLE', 'SC');
INSERT INTO Pessoa (ID, Nome, fk_Municipio_id) VALUES (100, 'MERCADO A', 1), (101, 'PADARIA B', 1), (102, 'LOJA C', 1);
INSERT INTO PessoaRepresentante (ID, nomerepresentante) VALUES (1, 'ANA'), (2, 'BRUNO'), (3, 'CAIO');
INSERT INTO PessoaConfiguracao (fk_Pessoa_id, fk_PessoaRepresentante_id, LimiteCredito) VALUES
 (100, 1, 5000), (101, 1, 800), (102, 2, 0);
INSERT INTO PessoaObs (fk_Pessoa_id, Obs) VALUES (101, 'Limite estourado');
INSERT INTO StatusContasReceber (id, Status) VALUES (1, 'Aberto'), (2, 'Pago');
INSERT INTO ContasReceber (fk_Pessoa_id, fk_PessoaRepresentante_id, NF, Parcela, Data, Vencimento, Valor, ValorRecebido, DataRecebimento, fk_StatusContasReceber_id) VALUES
 (100, 1, 1, 1, '2026-11-10', '2026-12-10', 50.5, 0, NULL, 1),
 (101, 1, 2, 1, '2026-10-20', '2026-11-20', 1000.25, 0, NULL, 1),
 (100, 1, 3, 1, '2026-11-13', '2026-12-13', 30, 0, NULL, 1),
 (100, 1, 4, 1, '2026-11-01', '2026-12-01', 80, 80, '2026-12-05', 2),
 (102, 2, 5, 1, '2026-11-01', '2026-12-01', 99, 0, NULL, 1);
INSERT INTO StatusAnaliseCredito (id, Descricao) VALUES (1, 'Bloqueado'), (99, 'Liberado');
INSERT INTO PreFaturamento (id, Data, fk_PessoaCliente_id, fk_PessoaRepresentante_id, VlNF) VALUES
 (1, '2026-12-10', 100, 1, 100), (2, '2026-12-11', 101, 1, 250), (3, '2026-12-12', 100, 1, 40), (4, '2026-12-12', 102, 2, 77);
INSERT INTO AnaliseCredito (fk_PreFaturamento_id, fk_StatusAnaliseCredito_id, fk_Usuario_id, Data) VALUES
 (1, 99, NULL, '2026-12-10'), (2, 1, 7, '2026-12-11'), (4, 1, 7, '2026-12-12');
INSERT INTO Familias (ID, Familia) VALUES (1, 'Alimentos');
INSERT INTO TipoProduto (ID, Tipo) VALUES (1, 'Revenda');
INSERT INTO GrupoProduto (Id, Grupo) VALUES (8, 'MASSAS'), (9, 'BISCOITOS');
INSERT INTO Produto (ID, Produto, fk_Familias_ID, fk_GrupoProduto_id) VALUES (11, 'ESPAGUETE', 1, 8), (12, 'BOLACHA', 1, 9);
INSERT INTO TipoDocumento (ID, Descricao, EntradaSaida, CfopExt) VALUES (1, 'Venda', 0, '5.101'), (2, 'Devolucao', 1, '1.202');
INSERT INTO Faturamento (ID, Data, NF, fk_PessoaCliente_id, fk_PessoaRepresentante_id, fk_TipoDocumento_id, NfCancelada) VALUES
 (1, '2026-12-01', 1, 100, 1, 1, 0), (2, '2026-12-13', 2, 101, 1, 1, 0), (3, '2026-12-05', 3, 100, 1, 2, 0),
 (4, '2026-12-02', 4, 100, 1, 1, 1), (5, '2026-12-03', 5, 102, 2, 1, 0), (6, '2026-11-30', 6, 100, 1, 1, 0);
INSERT INTO FaturamentoItens (fk_Faturamento_id, fk_Produto_id, Quantidade, VlUnitario) VALUES
 (1, 11, 10, 4.5), (1, 12, 5, 2), (2, 11, 3, 4.5), (3, 11, 2, 4.5), (4, 11, 100, 4.5), (5, 11, 7, 4.5), (6, 11, 1, 4.5);
INSERT INTO Verba (fk_PessoaRepresentante_id, Data, NF, fk_Pessoa_id, Valor, Obs, Ativo) VALUES
 (1, '2026-11-30', NULL, NULL, 100, 'Credito mensal', 1), (1, '2026-12-01', 1, 100, 50, 'Venda acima', 1),
 (1, '2026-12-13', 2, 101, -20, 'Desconto', 1), (1, '2026-12-20', NULL, NULL, 30, 'Agendado', 1),
 (1, '2027-01-05', NULL, NULL, 5, 'Janeiro', 1), (1, '2026-12-05', 9, 100, 999, 'Estornado', 0),
 (2, '2026-12-02', NULL, NULL, 7, 'Outro', 1);
INSERT INTO ComissaoPagamento (id, Data, fk_Representante_id, Valor) VALUES (1, '2026-11-30', 1, 500), (2, '2026-11-30', 2, 100);
INSERT INTO TipoStatusNFComissao (id, Descricao) VALUES (1, 'Pendente'), (2, 'Publicada'), (3, 'Cancelada');
INSERT INTO ComissaoPagamentoNota (id, fk_ComissaoPagamento_id, fk_PessoaRepresentante_id, Representante, NomeArquivo, Documento, fk_TipoStatusNFComissao_id, Valor, IR, Liquido, NF) VALUES
 (1, 1, 1, 'ANA', NULL, NULL, 1, 500, 7.5, 492.5, '171'), (2, 1, 1, 'ANA', 'nf170.pdf', 'abc', 2, 400, 6, 394, '170'),
 (3, 1, 1, 'ANA', NULL, NULL, 3, 10, 0, 10, '169'), (4, 2, 2, 'BRUNO', NULL, NULL, 1, 100, 0, 100, '55');
)SQL";

// In the old-system rows, boleto's 70 is in carteira '2' and its 40 in carteira '1', both with
// TIPO_BAIXA 'A', while the 60 has 'B'. Order 900 has codigo_travamento 5 and two release-log
// rows; 901 has 0 and consulta_credito 'N'.
const char* const kFixtureLegado = R"SQL(
INSERT INTO cliente (id, codigo, nome, razao_social, codigo_representante, CIDADE, creditomaximo) VALUES
 (1, 501, 'MERCADO VELHO', 'MERCADO VELHO LTDA', 1, 'BLUMENAU', 5000);
INSERT INTO boleto (DATA, venc, codcli, codrep, NF, PARCELA, VALOR, liquido, TIPO_BAIXA, carteira) VALUES
 ('2023-04-01', '2023-05-01', 501, 1, 10, 1, 70, 70, 'A', '2'), ('2023-04-01', '2023-05-01', 501, 1, 11, 1, 40, 40, 'A', '1'),
 ('2023-04-01', '2023-05-01', 501, 1, 12, 1, 60, 60, 'B', '3');
INSERT INTO pedcab (PEDIDO, DATA, codcli, codrep, valornota, codigo_travamento, consulta_credito, obsPedidoTravado) VALUES
 (900, '2023-06-01', 501, 1, 300, 5, 'S', 'Aguardando'), (901, '2023-06-02', 501, 1, 200, 0, 'N', NULL);
INSERT INTO log_liberacao_pedido_trancado (pedido, data, usuario) VALUES (900, '2023-06-01 10:00', 'X'), (900, '2023-06-02 10:00', 'Y');
)SQL";

// All members, dir included, are constructed before this body runs, so configura can already use
// the temporary directory.
PosVendaTest::PosVendaTest()
{
    erp.run(kFixtureErp);
    legado.run(kFixtureLegado);
    configura(QStringLiteral("127.0.0.1"));
}

// Uses the same file name as FollowupTest, but each fixture has its own QTemporaryDir, so the two
// fixtures never share the file.
void PosVendaTest::configura(const QString& host)
{
    loadBackOfficeSettings(dir.filePath(QStringLiteral("vortan.ini")), erp, legado, host);
}
