-- Head-office-sized data of the ERP database ("vortan"), generated on the server and appended to
-- the demo's rows (run after db/demo/erp.sql and db/scale/common.sql, in the same session): the
-- representatives, customers and products of db/scale/order.sql under the same ids, 500,000 invoices
-- over three years with their items, instalments and commissions (1,000,000 rows at @escala = 1), the
-- commission payments and their invoices, the allowance, the portfolio and two years of gift projections.
ALTER TABLE FaturamentoItens AUTO_INCREMENT = 1000001;
ALTER TABLE ContasReceber AUTO_INCREMENT = 1000001;
ALTER TABLE Comissao AUTO_INCREMENT = 1000001;
ALTER TABLE ComissaoPagamento AUTO_INCREMENT = 1000001;
ALTER TABLE ComissaoPagamentoItens AUTO_INCREMENT = 1000001;
ALTER TABLE ComissaoPagamentoNota AUTO_INCREMENT = 1000001;
ALTER TABLE Verba AUTO_INCREMENT = 1000001;
ALTER TABLE PreFaturamentoItens AUTO_INCREMENT = 1000001;
ALTER TABLE ProjetaCompraBrindeRep AUTO_INCREMENT = 1000001;

-- Municipalities numbered as db/scale/order.sql numbers them (by IBGE code), states by their IBGE code.
CREATE TEMPORARY TABLE escala_municipio (n INT PRIMARY KEY, id INT, uf CHAR(2))
SELECT ROW_NUMBER() OVER (ORDER BY id) - 1 AS n, id, UF AS uf FROM Municipio;
SET @municipios = (SELECT COUNT(*) FROM escala_municipio);
CREATE TEMPORARY TABLE escala_uf (n INT PRIMARY KEY, uf CHAR(2))
SELECT ROW_NUMBER() OVER (ORDER BY MIN(id)) - 1 AS n, UF AS uf FROM Municipio GROUP BY UF;
SET @estados = (SELECT COUNT(*) FROM escala_uf);

-- Customer k as an invoice or order names it: its id, representative and state.
CREATE TEMPORARY TABLE escala_cliente (k INT PRIMARY KEY, id INT, rep INT, uf CHAR(2))
SELECT s.seq AS k, IF(s.seq MOD 10 = 0, 200000, 1000) + s.seq AS id, 1 + s.seq MOD @reps AS rep, m.uf
  FROM seq_1_to_200000 s INNER JOIN escala_municipio m ON m.n = s.seq MOD @municipios
 WHERE s.seq <= @clientes;

-- ---------------------------------------------------------------- people

INSERT INTO PessoaRepresentante (ID, nomerepresentante, Email, UF, fk_Filial_id, Ativo)
SELECT s.seq, CONCAT('REPRESENTANTE ', s.seq), CONCAT('rep', LPAD(s.seq, 4, '0'), '@vortan.com.br'), u.uf, 1,
       s.seq MOD 50 <> 0
  FROM seq_1_to_10000 s INNER JOIN escala_uf u ON u.n = s.seq MOD @estados
 WHERE s.seq BETWEEN 4 AND @reps;

INSERT INTO Pessoa (ID, Nome, Fantasia, CNPJCPF, InscricaoEstadual, fk_Municipio_id, Endereco, Ativo)
SELECT c.id, CONCAT(ELT(1 + c.k MOD 5, 'SUPERMERCADO ', 'MERCEARIA ', 'ATACADO ', 'EMPORIO ', 'PADARIA '), c.k, ' LTDA'),
       CONCAT('CLIENTE ', c.k), CONCAT('9', LPAD(c.k, 7, '0'), '0001', LPAD(c.k MOD 97, 2, '0')), LPAD(c.k, 9, '7'),
       m.id, CONCAT('RUA ', c.k MOD 300, ', ', c.k MOD 2000), 1
  FROM escala_cliente c INNER JOIN escala_municipio m ON m.n = c.k MOD @municipios;
INSERT INTO PessoaConfiguracao (fk_Pessoa_id, fk_PessoaRepresentante_id, fk_TipoTributacao_id, ConsumidorFinal,
    BloquearPagamentoST, LimiteCredito)
SELECT id, rep, IF(k MOD 3 = 0, 2, 1), k MOD 25 = 0, 0, 5000 * (1 + k MOD 15) FROM escala_cliente;
INSERT INTO PessoaObs (fk_Pessoa_id, Obs)
SELECT id, 'Pedidos acima do limite de crédito. Liberar somente com aprovação da gerência.'
  FROM escala_cliente WHERE k MOD 40 = 0;
INSERT INTO PessoaAcrescimoTabela (fk_Pessoa_id, PorcAcrescimo) SELECT id, 2 FROM escala_cliente WHERE k MOD 300 = 0;
INSERT INTO PessoaDescontoFrete (fk_Pessoa_id, Desconto) SELECT id, 3 FROM escala_cliente WHERE k MOD 300 = 150;

-- ---------------------------------------------------------------- products and price lists

INSERT INTO Produto (ID, Produto, Unidade, fk_Familias_ID, fk_GrupoProduto_id, fk_TipoProduto_id,
    fk_ClassificacaoFiscal_ID, Peso, Ativo)
SELECT p.codigo, p.descricao, p.un, IF(p.brinde, 9310, 9300 + p.grupo), p.grupo, IF(p.brinde, 12, 1),
       (SELECT MIN(c.ID) FROM ClassificacaoFiscal c WHERE c.ClassificacaoFiscal = CAST(p.ncm AS UNSIGNED)), p.peso,
       p.i MOD 97 <> 0
  FROM escala_produto p;

INSERT INTO TabelaPreco (id, Descricao, Estado, UsaTTD01)
SELECT s.seq, CONCAT('Tabela ', u.uf, ' ', s.seq), u.uf, 0
  FROM seq_7_to_30 s INNER JOIN escala_uf u ON u.n = s.seq MOD @estados;

-- Versions 12 and 13 of every list; version 13 three percent dearer.
INSERT INTO TabelaItens (fk_TabelaPreco_ID, fk_TabelaVersao, fk_Produto_ID, C1, C2, C3, C4, L1, L2, L3, L4, custo,
    custoTTD01, custofixo, icms, Pis, cofins, ipi, ir, csll, Frete)
SELECT t.id, v.id, p.codigo, IF(p.brinde, 0, 3), IF(p.brinde, 0, 4), IF(p.brinde, 0, 5), IF(p.brinde, 0, 6),
       IF(p.brinde, 0, 6), IF(p.brinde, 0, 8), IF(p.brinde, 0, 10), IF(p.brinde, 0, 12),
       ROUND(p.custo * IF(v.id = 13, 1, 0.97), 4), ROUND(p.custo * IF(v.id = 13, 1, 0.97), 4), 9,
       IF(t.Estado = 'SC', 17, 12), 1.65, 7.6, 0, 1.2, 1.08, 2.5 + t.id MOD 5
  FROM TabelaPreco t INNER JOIN TabelaVersao v ON v.id IN (12, 13) CROSS JOIN escala_produto p;

INSERT INTO EstoqueSaldo (fk_Filial_id, fk_Almoxarifado_id, fk_Produto_id, Quantidade)
SELECT 1, 12, codigo, 100 * (1 + i MOD 20) FROM escala_produto WHERE brinde;

-- ---------------------------------------------------------------- invoices

-- Invoice k (1..@faturas) is representative 1 + k mod @reps's, for one of his customers, issued up to
-- three years ago in step with k: every 40th a return of his invoice before it, every 60th a bonus,
-- every 97th cancelled; sales within Santa Catarina are type 1, the others interstate (2).
SET @f0 = (SELECT GREATEST(IFNULL(MAX(ID), 0), @id0) FROM Faturamento);
SET @nf0 = (SELECT GREATEST(IFNULL(MAX(NF), 0), @id0) FROM Faturamento);
INSERT INTO Faturamento (ID, fk_Filial_id, Data, NF, Serie, fk_PessoaCliente_id, fk_PessoaRepresentante_id,
    fk_TipoDocumento_id, fk_CondicaoPagamento_id, fk_TipoPagamento_id, TipoFrete, NfCancelada, RefNFDevolucao,
    VlProdutos, VlDesconto, VlNF, ObsDadosAdicionais, ObsPedido, StatusEntrega)
SELECT @f0 + f.k, 1, f.emissao, @nf0 + f.k, 1, c.id, c.rep,
       CASE WHEN f.k MOD 40 = 0 AND f.k > @reps THEN 3 WHEN f.k MOD 60 = 1 THEN 4 WHEN c.uf = 'SC' THEN 1 ELSE 2 END,
       30, 1, 'CIF', f.k MOD 97 = 0, IF(f.k MOD 40 = 0 AND f.k > @reps, @nf0 + f.k - @reps, NULL), 0, 0, 0,
       CONCAT('Pedido Forca de Vendas ', f.k, ' - Representante ', c.rep), NULL,
       IF(f.emissao > CURDATE() - INTERVAL 5 DAY, 'Em transporte', 'Entregue')
  FROM (SELECT seq AS k, seq MOD @reps + @reps * (1 + (seq DIV @reps) MOD @porRep) AS c,
               CURDATE() - INTERVAL ((@faturas - seq) * 1095 DIV @faturas) DAY AS emissao
          FROM seq_1_to_2000000 WHERE seq <= @faturas) f
 INNER JOIN escala_cliente c ON c.k = f.c;

-- Four sale items per invoice, and a gift on every fifth.
INSERT INTO FaturamentoItens (fk_Faturamento_id, fk_Produto_id, Quantidade, VlUnitario, VlDesconto)
SELECT f.ID, p.codigo, IF(p.brinde, 1 + f.ID MOD 5, 1 + (f.ID + s.seq) MOD 30), ROUND(p.custo * IF(p.brinde, 1, 1.9), 2), 0
  FROM Faturamento f INNER JOIN seq_1_to_5 s
 INNER JOIN escala_produto p
    ON p.i = IF(s.seq = 5, @venda + 1 + f.ID MOD @brindes, 1 + (f.ID * 11 + s.seq * 17) MOD @venda)
 WHERE f.ID > @f0 AND (s.seq < 5 OR f.ID MOD 5 = 0);

UPDATE Faturamento f INNER JOIN (SELECT fk_Faturamento_id, SUM(Quantidade * VlUnitario) AS valor FROM FaturamentoItens
                                  WHERE fk_Faturamento_id > @f0 GROUP BY fk_Faturamento_id) i ON i.fk_Faturamento_id = f.ID
   SET f.VlProdutos = ROUND(i.valor, 2), f.VlNF = ROUND(i.valor, 2);

-- Two instalments per valid sale, 30 and 60 days; paid a few days after falling due, but one
-- invoice in twenty is left open (overdue once due).
INSERT INTO ContasReceber (fk_Filial_id, fk_Faturamento_id, fk_Pessoa_id, fk_PessoaRepresentante_id, NF, Serie,
    Parcela, Data, Vencimento, Valor, ValorRecebido, DataRecebimento, fk_StatusContasReceber_id)
SELECT 1, f.ID, f.fk_PessoaCliente_id, f.fk_PessoaRepresentante_id, f.NF, 1, s.seq, f.Data,
       f.Data + INTERVAL 30 * s.seq DAY, ROUND(f.VlNF / 2, 2), IF(f.pago, ROUND(f.VlNF / 2, 2), 0),
       IF(f.pago, f.Data + INTERVAL 30 * s.seq + f.ID MOD 5 DAY, NULL), IF(f.pago, 2, 1)
  FROM (SELECT a.*, s.seq AS parcela,
               a.Data + INTERVAL 30 * s.seq + a.ID MOD 5 DAY < CURDATE() AND a.ID MOD 20 <> 0 AS pago
          FROM Faturamento a INNER JOIN seq_1_to_2 s
         WHERE a.ID > @f0 AND a.fk_TipoDocumento_id IN (1, 2) AND a.NfCancelada = 0) f
 INNER JOIN seq_1_to_2 s ON s.seq = f.parcela;

-- One commission per instalment; paid on the 10th of the month after the customer paid, when that
-- month is over.
INSERT INTO Comissao (fk_Faturamento_id, fk_Filial_id, fk_Representante_id, NF, Serie, Parcela, Vencimento,
    ValorParcela, Aliquota, ValorComissao, Status, DataPagamento, Liberada)
SELECT c.fk_Faturamento_id, 1, c.fk_PessoaRepresentante_id, c.NF, 1, c.Parcela, c.Vencimento, c.Valor,
       3 + c.fk_PessoaRepresentante_id MOD 3, ROUND(c.Valor * (3 + c.fk_PessoaRepresentante_id MOD 3) / 100, 2),
       IF(c.paga, 2, 0), IF(c.paga, LAST_DAY(c.DataRecebimento) + INTERVAL 10 DAY, NULL), 0
  FROM (SELECT a.*, a.fk_StatusContasReceber_id = 2
                    AND LAST_DAY(a.DataRecebimento) + INTERVAL 10 DAY <= CURDATE() AS paga
          FROM ContasReceber a WHERE a.fk_Faturamento_id > @f0) c;

-- A payment batch per representative and payment day, with the instalments it paid and the
-- representative's commission invoice: published, except for the last two months' (pending).
SET @cp0 = (SELECT GREATEST(IFNULL(MAX(id), 0), @id0) FROM ComissaoPagamento);
INSERT INTO ComissaoPagamento (Data, fk_Representante_id, Valor, Obs)
SELECT DataPagamento, fk_Representante_id, ROUND(SUM(ValorComissao), 2),
       CONCAT('Pagamento de comissões ', DATE_FORMAT(DataPagamento, '%m/%Y'))
  FROM Comissao WHERE fk_Faturamento_id > @f0 AND Status = 2
 GROUP BY fk_Representante_id, DataPagamento ORDER BY DataPagamento, fk_Representante_id;
INSERT INTO ComissaoPagamentoItens (fk_ComissaoPagamento_id, fk_Comissao_id, NF, Serie, Parcela, fk_Pessoa_id,
    ValorParcela, Aliquota, ValorComissao, Vencimento, DataPagamento, fk_Representante_id)
SELECT p.id, c.Id, c.NF, c.Serie, c.Parcela, f.fk_PessoaCliente_id, c.ValorParcela, c.Aliquota, c.ValorComissao,
       c.Vencimento, c.DataPagamento, c.fk_Representante_id
  FROM Comissao c STRAIGHT_JOIN Faturamento f ON f.ID = c.fk_Faturamento_id
 STRAIGHT_JOIN ComissaoPagamento p ON p.fk_Representante_id = c.fk_Representante_id AND p.Data = c.DataPagamento
 WHERE c.fk_Faturamento_id > @f0 AND c.Status = 2 AND p.id > @cp0;
INSERT INTO ComissaoPagamentoNota (fk_ComissaoPagamento_id, fk_PessoaRepresentante_id, Representante, NomeArquivo,
    Documento, fk_TipoStatusNFComissao_id, Valor, IR, Liquido, NF)
SELECT p.id, p.fk_Representante_id, r.nomerepresentante,
       IF(p.Data < CURDATE() - INTERVAL 2 MONTH, CONCAT('NF_', LPAD(p.id, 6, '0'), '_REP_', p.fk_Representante_id, '.pdf'), NULL),
       NULL, IF(p.Data < CURDATE() - INTERVAL 2 MONTH, 2, 1), p.Valor, ROUND(p.Valor * 0.015, 2),
       p.Valor - ROUND(p.Valor * 0.015, 2), IF(p.Data < CURDATE() - INTERVAL 2 MONTH, LPAD(p.id, 6, '0'), NULL)
  FROM ComissaoPagamento p INNER JOIN PessoaRepresentante r ON r.ID = p.fk_Representante_id
 WHERE p.id > @cp0;

-- ---------------------------------------------------------------- allowance

-- A monthly credit per new representative over three years and a year ahead (scheduled), and the
-- allowance spent on every other invoice.
INSERT INTO Verba (fk_PessoaRepresentante_id, Data, NF, fk_Pessoa_id, Valor, Obs, Ativo)
SELECT r.ID, CURDATE() - INTERVAL DAYOFMONTH(CURDATE()) - 1 DAY + INTERVAL (CAST(m.seq AS SIGNED) - 35) MONTH, NULL, NULL,
       200 + 50 * (r.ID MOD 4), 'Crédito mensal de verba', 1
  FROM PessoaRepresentante r INNER JOIN seq_0_to_47 m
 WHERE r.ID > 3;
INSERT INTO Verba (fk_PessoaRepresentante_id, Data, NF, fk_Pessoa_id, Valor, Obs, Ativo)
SELECT fk_PessoaRepresentante_id, Data, NF, fk_PessoaCliente_id, -ROUND(VlNF * 0.01, 2),
       CONCAT('Verba utilizada na NF ', NF), ID MOD 50 <> 0
  FROM Faturamento WHERE ID > @f0 AND ID MOD 2 = 0 AND fk_TipoDocumento_id IN (1, 2);

-- ---------------------------------------------------------------- portfolio

-- Ten orders per representative taken over by head office in the last days, not invoiced yet;
-- four in five analysed by credit control (most released).
SET @pf0 = (SELECT GREATEST(IFNULL(MAX(id), 0), @id0) FROM PreFaturamento);
INSERT INTO PreFaturamento (id, Data, fk_Filial_id, fk_PessoaCliente_id, fk_PessoaRepresentante_id,
    IdPedidoForcaVendas, fk_CondicaoPagamento_id, VlProdutos, VlDesconto, VlNF, vlverba)
SELECT @pf0 + o.k, CURDATE() - INTERVAL o.k MOD 10 DAY, 1, c.id, c.rep, 900000 + o.k, 30, 0, 0, 0,
       ROUND((CAST(o.k MOD 7 AS SIGNED) - 3) * 10.5, 2)
  FROM (SELECT seq AS k, seq MOD @reps + @reps * (1 + (seq DIV @reps) MOD @porRep) AS c
          FROM seq_1_to_100000 WHERE seq <= 10 * @reps) o
 INNER JOIN escala_cliente c ON c.k = o.c;
INSERT INTO PreFaturamentoItens (fk_PreFaturamento_id, fk_Produto_id, Quantidade, VlUnitario)
SELECT f.id, p.codigo, IF(p.brinde, 2, 1 + (f.id + s.seq) MOD 30), ROUND(p.custo * IF(p.brinde, 1, 1.9), 2)
  FROM PreFaturamento f INNER JOIN seq_1_to_4 s
 INNER JOIN escala_produto p ON p.i = IF(s.seq = 4 AND f.id MOD 3 = 0, @venda + 1 + f.id MOD @brindes,
                                         1 + (f.id * 11 + s.seq * 17) MOD @venda)
 WHERE f.id > @pf0;
UPDATE PreFaturamento f INNER JOIN (SELECT fk_PreFaturamento_id, SUM(Quantidade * VlUnitario) AS valor
                                      FROM PreFaturamentoItens WHERE fk_PreFaturamento_id > @pf0
                                     GROUP BY fk_PreFaturamento_id) i ON i.fk_PreFaturamento_id = f.id
   SET f.VlProdutos = ROUND(i.valor, 2), f.VlNF = ROUND(i.valor, 2);
INSERT INTO AnaliseCredito (fk_PreFaturamento_id, fk_StatusAnaliseCredito_id, fk_Usuario_id, Data)
SELECT id, IF(id MOD 6 = 0, 1 + id MOD 3, 99), 1 + id MOD 2, Data FROM PreFaturamento WHERE id > @pf0 AND id MOD 5 <> 0;

-- ---------------------------------------------------------------- gift projections

-- Five gifts a month per representative, from a year back to eleven months ahead; past months
-- processed by head office, the coming ones pending.
INSERT INTO ProjetaCompraBrindeRep (Periodo, fk_produto_id, Qt, fk_PessoaRepresentante_id, fk_StatusProjecaoBrinde_id)
SELECT CAST(CONCAT(YEAR(m.mes), MONTH(m.mes)) AS UNSIGNED), p.codigo, 5 * (1 + (r.ID + g.seq) MOD 10), r.ID,
       IF(m.mes < CURDATE() - INTERVAL DAYOFMONTH(CURDATE()) - 1 DAY, 2, 1)
  FROM PessoaRepresentante r
 INNER JOIN (SELECT CURDATE() - INTERVAL DAYOFMONTH(CURDATE()) - 1 DAY + INTERVAL (CAST(seq AS SIGNED) - 12) MONTH AS mes
               FROM seq_0_to_23) m
 INNER JOIN seq_1_to_5 g
 INNER JOIN escala_produto p ON p.i = @venda + 1 + (r.ID + g.seq) MOD @brindes
 WHERE r.ID > 3 AND g.seq <= @brindes;

DROP TEMPORARY TABLE escala_municipio, escala_uf, escala_cliente, escala_produto;
