-- Every statement the client sends to the ERP database ("vortan"), with its parameters
-- bound to values of the demo data. Writes are repeatable: the file may run twice.
SET SESSION sql_mode=REPLACE(@@sql_mode,'ONLY_FULL_GROUP_BY','');

-- RetClientePositivados
SELECT a.fk_PessoaCliente_id FROM Faturamento a WHERE YEAR(a.Data) = 2026 AND a.fk_PessoaRepresentante_id = 1 GROUP BY a.fk_PessoaCliente_id;

-- RetClientePositivados
SELECT * FROM Faturamento a INNER JOIN FaturamentoItens b ON b.fk_Faturamento_id = a.id WHERE a.fk_PessoaRepresentante_id = 1 AND year(a.Data) = 2026 AND b.fk_Produto_id IN (1494, 1495, 1496) GROUP BY a.fk_PessoaCliente_id;

-- RetQuantidadeVendida
SELECT c.EntradaSaida,  SUM(CASE WHEN c.EntradaSaida = 1 THEN -b.Quantidade ELSE b.quantidade END) AS Quantidade FROM Faturamento a INNER JOIN FaturamentoItens b ON b.fk_Faturamento_id = a.ID INNER JOIN TipoDocumento c ON c.ID = a.fk_TipoDocumento_id WHERE a.NfCancelada = 0 AND a.fk_PessoaRepresentante_id = 1 AND b.fk_Produto_id IN (1494, 1495, 1496);

-- RetRanking
SELECT a.id, a.nomerepresentante, SUM(CASE WHEN d.EntradaSaida = 1 THEN -c.Quantidade ELSE c.Quantidade END) AS Quantidade FROM PessoaRepresentante a LEFT JOIN Faturamento b ON b.fk_PessoaRepresentante_id = a.ID LEFT JOIN FaturamentoItens c ON c.fk_Faturamento_id = b.ID AND c.fk_Produto_id IN  (1494, 1495, 1496)LEFT JOIN TipoDocumento d ON d.ID = b.fk_TipoDocumento_id WHERE a.Ativo = 1 AND YEAR(b.Data) = 2026 GROUP BY a.ID ORDER BY quantidade DESC, nomerepresentante;

-- tbClientesRedFrete
 SELECT c.ID AS Codigo, c.Nome, IFNULL(d.PorcAcrescimo,0) AS Porc, d.PorcAcrescimo,
       IFNULL(e.Desconto,0) AS Desconto FROM PessoaRepresentante a
      INNER JOIN PessoaConfiguracao b ON b.fk_PessoaRepresentante_id = a.ID
      INNER JOIN Pessoa c ON c.ID = b.fk_Pessoa_id
      LEFT JOIN PessoaAcrescimoTabela d ON d.fk_Pessoa_id = c.ID
      LEFT JOIN PessoaDescontoFrete e ON e.fk_Pessoa_id = c.ID
      WHERE a.ID = 1
       HAVING PorcAcrescimo > 0 OR desconto > 0;

-- NDBLVersaoAntiga / NDBLVersaoNova (ReloadListQuery)
SELECT id, descricao FROM TabelaVersao
ORDER BY id DESC
LIMIT 0,2;

-- NDBLVersaoAntiga (KeyPress incremental search)
SELECT id, descricao FROM TabelaVersao
WHERE Upper(descricao) like '%2026%'
ORDER BY id DESC
LIMIT 0,2;

-- NDBLVersaoAntiga (KeyValueIsValid)
SELECT id, descricao FROM TabelaVersao WHERE id = 12;

-- CalculaVariacao
SELECT a.*, c.produto, d.ClassificacaoFiscal, b.UsaTTD01 FROM TabelaItens a INNER JOIN TabelaPreco b ON b.id = a.fk_TabelaPreco_ID INNER JOIN Produto c ON c.ID = a.fk_Produto_ID LEFT JOIN ClassificacaoFiscal d ON d.ID = c.fk_ClassificacaoFiscal_ID WHERE a.fk_TabelaPreco_ID = 1 AND a.fk_TabelaVersao = 12 AND a.L1 > 0 order by c.produto;

-- CalculaVariacao
SELECT a.*, d.ClassificacaoFiscal, b.UsaTTD01 FROM TabelaItens a INNER JOIN TabelaPreco b ON b.id = a.fk_TabelaPreco_ID INNER JOIN Produto c ON c.ID = a.fk_Produto_ID LEFT JOIN ClassificacaoFiscal d ON d.ID = c.fk_ClassificacaoFiscal_ID WHERE a.fk_TabelaPreco_ID = 1 AND a.fk_TabelaVersao = 13 AND a.L1 > 0  and a.fk_produto_id = 1001;

-- CalculaTotaisPedidos
SELECT ifnull(SUM(valor),0) AS valor FROM Verba a WHERE a.fk_PessoaRepresentante_id =  1
AND a.Ativo = 1;

-- CalculaTotaisPedidos
SELECT IFNULL(SUM(vlverba),0)AS vendaextra FROM PreFaturamento a WHERE a.fk_PessoaRepresentante_id = 1;

-- RetornaSQLFaturamento (list)
SELECT a.ID, a.Data, a.NF, a.Serie, a.IdCliente AS Codigo, a.NomeCliente, a.TipoDocumento, a.VlDesconto, a.VLNF, a.CalculaFaturamento, ObsDadosAdicionais as OBS, StatusEntrega FROM viewRelFaturamento a WHERE a.Data BETWEEN '2026-09-01' and '2026-12-13' AND a.IdRepresentante = 1  AND nfcancelada = 0 ;

-- RetornaSQLFaturamento (total)
 SELECT IFNULL(SUM(a.VLNF),0) AS Faturamento FROM viewRelFaturamento a  WHERE a.Data BETWEEN '2026-09-01' AND '2026-12-13' AND a.IdRepresentante = 1  AND a.calculaFaturamento = 1 and nfcancelada = 0 ;

-- ConsultaComissaoNF
SELECT a.nf, a.Serie, a.Parcela, a.Vencimento, a.ValorParcela,  a.ValorComissao, (a.ValorComissao * 100 / a.ValorParcela)AS Percentual, (CASE WHEN a.Status = 2 THEN  DATE_FORMAT(a.dataPagamento, '%d/%m/%Y') ELSE '' END) AS DataPagamento, (CASE WHEN a.Status = 2 THEN 'PAGO' ELSE 'À PAGAR' END) AS STATUS FROM Comissao a WHERE a.fk_Representante_id = 1 AND a.nf = 10226 AND a.Serie = 1;

-- RetornaSQLFaturamentoCliente (list)
SELECT a.Data, a.NF, a.Serie, a.fk_PessoaCliente_id AS Codigo, a.Cliente, a.EstadoCli AS Estado, a.TipDocCfopExt AS CFO, (CASE WHEN a.TipDocEntSai = 1 THEN 'E' WHEN a.TipDocEntSai = 2 THEN 'S' END) AS Tipo, a.fk_PessoaRepresentante_id AS CodRep, a.VlProdutos AS Valor_Mercadoria, a.VlNF AS Valor_Nota, a.VlDesconto AS Desconto, SUM(b.ValorComissao) AS Comissao, AVG(b.Aliquota) AS Percentual, a.TipoPagamento AS Banco, a.Prazo AS Dias, a.ObsPedido AS Obs, a.TipoFrete FROM viewFaturamento a LEFT JOIN Comissao b ON b.fk_Faturamento_id = a.ID WHERE a.NfCancelada = 0 AND a.fk_PessoaCliente_id = '3' AND YEAR(a.Data) = '2026' GROUP BY a.NF, a.Serie;

-- RetornaSQLFaturamentoCliente (total)
SELECT IFNULL(SUM(CASE WHEN a.TipDocEntSai = 1 THEN -a.VlNF WHEN a.TipDocEntSai = 2 THEN a.VlNF ELSE 0 END),0) AS Faturamento FROM viewFaturamento a WHERE a.NfCancelada = 0 AND a.fk_PessoaCliente_id = '3' AND YEAR(a.Data) = '2026';

-- RetornaSQLItensNF
 SELECT b.idProduto AS codprod, b.Produto, b.Unidade, b.Quantidade, b.VlUnitario, (b.VlUnitario * b.Quantidade) AS total  FROM Faturamento a  INNER JOIN viewFaturamentoItensNFE b ON b.IDFaturamento = a.ID  WHERE a.NF = 10226 AND a.Serie = 1 ;

-- ConsultaComissoes
 update Comissao set Liberada = 0  where fk_representante_id = 1;

-- ConsultaComissoes
SELECT * FROM ViewComissaoUnificada a WHERE CodigoRepresentante = 1 AND a.Liberada = 0 AND a.Vencimento <= '2026-12-13';

-- VerificaLiberacao (already paid)
SELECT * FROM ComissaoPagamentoItens a WHERE a.nf = 10225 AND a.Serie = 1 AND a.Parcela = 2 AND a.fk_Pessoa_id = 9 AND a.fk_Representante_id = 1;

-- VerificaLiberacao (cancelled)
SELECT a.id, a.nf, a.Serie, a.NfCancelada FROM viewFaturamento a  WHERE a.nf = 10236  AND a.Serie = 1  AND a.fk_PessoaCliente_id = 4  AND a.fk_PessoaRepresentante_id = 1;

-- VerificaLiberacao (returned invoice)
SELECT a.id, a.nf, a.Serie, a.fk_PessoaRepresentante_id, a.fk_PessoaCliente_id, b.RefNFDevolucao FROM Faturamento a INNER JOIN Faturamento b ON b.RefNFDevolucao = a.nf WHERE a.nf = 10221 AND a.Serie = 1 AND a.fk_PessoaRepresentante_id = 1 AND a.fk_PessoaCliente_id = 3;

-- VerificaLiberacao (entry document)
SELECT b.EntradaSaida FROM Faturamento a INNER JOIN TipoDocumento b ON b.ID = a.fk_TipoDocumento_id WHERE a.nf = 10230 AND a.Serie = 1 AND a.fk_PessoaRepresentante_id = 1 AND a.fk_PessoaCliente_id = 3;

-- VerificaLiberacao (paid by the customer)
SELECT a.IdPessoa, a.nf, a.Serie, a.Parcela, a.IdStatus, a.STATUS FROM viewContasAReceber a where a.idPessoa = 1 and a.nf = 10229 and a.serie = 1 and a.parcela = 2 and a.idstatus = 2 ;

-- ConsultaComissoes
update Comissao set liberada = 1 where id = 502;

-- ConsultaComissoes (forecast)
SELECT SUM(a.ValorComissao)AS Comissao FROM ViewComissaoUnificada a WHERE CodigoRepresentante = 1 AND a.Vencimento <= '2026-12-13' ;

-- ConsultaComissoes (released)
SELECT SUM(a.ValorComissao)AS Comissao FROM ViewComissaoUnificada a WHERE CodigoRepresentante = 1 AND a.Vencimento <= '2026-12-13' and liberada = 1;

-- ConsultaComissoes
SELECT * FROM ViewComissaoUnificada a WHERE CodigoRepresentante = 1 AND a.Vencimento <= '2026-12-13' order by a.nf;

-- ConsultaComissoesCliente
 SELECT a.id, a.NF AS DOCUMENTO, b.fk_PessoaCliente_id AS CODIGO, c.Nome AS CLIENTE, a.Parcela AS PARCELA,  a.ValorParcela AS VALOR_NF, a.Aliquota AS PORCENTAGEM,  a.ValorComissao AS VALOR_COMISSAO, a.Vencimento AS VENCIMENTO, a.Liberada AS lib_pag,  a.fk_Representante_id AS codrep, a.fk_Filial_id AS codigo_empresa  FROM Comissao a  LEFT JOIN Faturamento b ON a.fk_Faturamento_id = b.ID  LEFT JOIN Pessoa c ON b.fk_PessoaCliente_id = c.ID  WHERE a.fk_Representante_id = 1 AND ((b.fk_PessoaCliente_id = '4') OR (a.PessoaIdSisAntigo = '4'))  and a.status in(0,1)  ORDER BY a.Vencimento, a.NF ;

-- VerificaBoleto
 SELECT a.id AS cod, a.IdFilial AS codigo_empresa, a.NF, a.Parcela, a.STATUS AS tipo_baixa, a.Vencimento AS venc  FROM viewContasAReceber a  WHERE a.IdFilial = 1	AND a.NF = 10229 AND a.Parcela = 2	AND a.IdRepresentante = 1  AND a.IdPessoa = 1;

-- VerificaBoleto (return)
select a.nf, a.serie,a.RefNFDevolucao from Faturamento a where a.RefNFDevolucao = 10221 and a.serie = 1;

-- VerificaBoleto (cancelled)
select a.nf, a.serie from Faturamento a where a.nf = 10236 and a.serie = 1 and a.nfcancelada = 1;

-- ConsultaComissoesCliente
 update Comissao set Liberada = 1 where Id = 502;

-- ConsultaComissoesCliente
 update Comissao set Liberada = 0 where Id = 512;

-- ConsultaComissoesCliente (forecast)
SELECT SUM(a.ValorComissao) AS COMISSAO  FROM Comissao a  LEFT JOIN Faturamento b ON a.fk_Faturamento_id = b.ID  WHERE a.fk_Representante_id = 1  AND ((b.fk_PessoaCliente_id = '4')  OR (a.PessoaIdSisAntigo = '4')) AND a.Status <> 2 ;

-- ConsultaComissoesCliente (released)
SELECT SUM(a.ValorComissao) AS COMISSAO  FROM Comissao a  LEFT JOIN Faturamento b ON a.fk_Faturamento_id = b.ID  WHERE a.fk_Representante_id = 1  AND ((b.fk_PessoaCliente_id = '4')  OR (a.PessoaIdSisAntigo = '4')) AND a.Status <> 2 and a.liberada = 1 ;

-- RetornaSQLComissoesPagas (list)
SELECT b.NF AS Documento, b.fk_Pessoa_id AS Codigo, c.Nome as Cliente, b.Parcela, b.ValorParcela AS Valor_NF, b.Aliquota AS Porcentagem, b.ValorComissao AS VALOR_COMISSAO, b.Vencimento, b.DataPagamento AS PAGAMENTO FROM ComissaoPagamento a INNER JOIN ComissaoPagamentoItens b ON b.fk_ComissaoPagamento_id = a.id LEFT JOIN Pessoa c ON c.ID = b.fk_Pessoa_id WHERE a.Data BETWEEN '2026-11-01' and '2026-12-13' AND a.fk_Representante_id = 1 order by b.nf ;

-- RetornaSQLComissoesPagas (total)
 SELECT SUM(b.ValorComissao) AS TotalComissao FROM ComissaoPagamento a INNER JOIN ComissaoPagamentoItens b ON b.fk_ComissaoPagamento_id = a.id LEFT JOIN Pessoa c ON c.ID = b.fk_Pessoa_id WHERE a.Data BETWEEN '2026-11-01' and '2026-12-13' AND a.fk_Representante_id = 1 GROUP BY a.fk_Representante_id ;

-- ConsultaComissoesPagasCliente (list)
 SELECT  a.NF AS DOCUMENTO,   (CASE WHEN a.DocSisAntigo IS NULL THEN b.fk_PessoaCliente_id        WHEN a.DocSisAntigo IS NOT NULL THEN a.PessoaIdSisAntigo END) AS CODIGO,   (CASE WHEN a.DocSisAntigo IS NULL THEN c.Nome        WHEN a.DocSisAntigo IS NOT NULL THEN a.PessoaSisAntigo END) AS CLIENTE,   a.Parcela AS PARCELA,  a.ValorParcela AS VALOR_NF, a.Aliquota AS PORCENTAGEM,  a.ValorComissao AS VALOR_COMISSAO, a.Vencimento AS VENCIMENTO, a.DataPagamento AS PAGAMENTO  FROM Comissao a  LEFT JOIN Faturamento b ON a.fk_Faturamento_id = b.ID  LEFT JOIN Pessoa c ON b.fk_PessoaCliente_id = c.ID  WHERE a.fk_Representante_id = 1 AND ((b.fk_PessoaCliente_id = '1') OR (a.PessoaIdSisAntigo = '1')) AND a.Status = 2  ORDER BY a.DataPagamento, a.NF ;

-- ConsultaComissoesPagasCliente (total)
 SELECT SUM(a.ValorComissao) AS TotalComissao  FROM Comissao a  LEFT JOIN Faturamento b ON a.fk_Faturamento_id = b.ID  WHERE a.fk_Representante_id = 1 AND ((b.fk_PessoaCliente_id = '1') or (a.PessoaIdSisAntigo = '1')) AND a.Status = 2  ORDER BY a.Vencimento ;

-- edConsultanfExit
SELECT a.DataPagamento, a.nf, a.Parcela, a.Serie, a.ValorParcela, a.Aliquota, a.ValorComissao FROM ComissaoPagamentoItens a WHERE a.NF = '10226' AND a.fk_Representante_id = 1;

-- RetornaSQLBoletos (list)
 SELECT a.Data, a.Vencimento, a.IdPessoa AS CODIGO, a.Nome AS CLIENTE,  a.NF, a.Parcela, a.Valor FROM viewContasAReceber a  WHERE a.IdRepresentante = 1 AND a.Vencimento < '2026-12-13' AND a.IdStatus = 1  ORDER BY a.Vencimento ;

-- RetornaSQLBoletos (total)
 SELECT SUM(a.Valor) AS Boleto FROM viewContasAReceber a  WHERE a.IdRepresentante = 1 AND a.Vencimento < '2026-12-13' AND a.IdStatus = 1 ;

-- RetornaSQLPedidosCarteira (list)
SELECT (CASE WHEN a.IDAnalise <> 99 THEN 'T' ELSE 'S' END) AS CONSULTA_CREDITO, a.id AS PEDIDO, a.fk_PessoaCliente_id AS CODIGO, a.Nome AS CLIENTE, a.Municipio AS CIDADE, a.VlNF AS VALOR_NOTA, a.LimiteCredito AS CREDITO_MAXIMO, a.VlBoletosAbertos AS VALOR_BOLETO, a.MediaAtrazo AS MEDIA_ATRAZO, a.fk_Usuario_Id AS USUARIO_TROVOU, b.Obs FROM viewAnaliseCredito a LEFT JOIN PessoaObs b ON b.fk_Pessoa_id = a.fk_PessoaCliente_id WHERE a.fk_PessoaRepresentante_id = 1 ORDER BY a.id;

-- RetornaSQLPedidosCarteira (total)
 SELECT SUM(a.VlNF) AS total  FROM viewPreFaturamento a  WHERE a.fk_PessoaRepresentante_id = 1  GROUP BY a.fk_PessoaRepresentante_id  ORDER BY a.id;

-- RetornaSQLGrupos
 SELECT Id AS CODIGO, Grupo AS PRODUTO FROM GrupoProduto a ORDER BY Grupo;

-- RetornaSQLCliente
 SELECT b.Nome AS razao_social FROM PessoaConfiguracao a  INNER JOIN Pessoa b ON a.fk_Pessoa_id = b.ID  WHERE b.ID = 3 AND a.fk_PessoaRepresentante_id = 1;

-- RetornaSQLItensVendidos (by customer)
 SELECT * FROM viewSisRepFaturamentoItens a  WHERE a.IdCliente = '3' AND  a.DATA BETWEEN '2026-01-01' and '2026-12-13'  AND a.IdGrupo = 8 and IdRep = 1;

-- RetornaSQLItensVendidos (all customers)
 SELECT * FROM viewSisRepFaturamentoItens a  WHERE  a.DATA BETWEEN '2026-01-01' and '2026-12-13'  AND a.IdGrupo = 8 and IdRep = 1;

-- ConsultaVerbas (period balance)
 SELECT IFNULL(SUM(a.Valor),0) AS valor  FROM Verba a  WHERE a.fk_PessoaRepresentante_id = 1  and a.ativo = 1 and a.data between '2026-12-01' and '2026-12-31' ;

-- ConsultaVerbas (balance up to today)
 SELECT IFNULL(SUM(a.Valor),0) AS valor  FROM Verba a  WHERE a.fk_PessoaRepresentante_id = 1  and a.ativo = 1 and a.data <= '2026-12-13' ;

-- ConsultaVerbas (balance with scheduled movements)
 SELECT IFNULL(SUM(a.Valor),0) AS valor  FROM Verba a  WHERE a.fk_PessoaRepresentante_id = 1  and a.ativo = 1 ;

-- ConsultaVerbas (movements)
SELECT a.Data, a.NF, a.fk_Pessoa_id AS Codigo, b.Nome AS cliente, a.Valor, a.Obs FROM Verba a LEFT JOIN Pessoa b ON b.ID = a.fk_Pessoa_id WHERE a.fk_PessoaRepresentante_id = 1 AND a.Data BETWEEN '2026-12-01' AND '2026-12-31' AND a.ativo = 1 ORDER BY a.Data, a.NF;

-- ConsultaNFComissaoPendente
select * from ComissaoPagamentoNota where fk_PessoaRepresentante_id = 1 and fk_TipoStatusNFComissao_id  in(1,2);

-- PublicaNFComissao
UPDATE ComissaoPagamentoNota a SET a.NOMEARQUIVO = NULL, a.DOCUMENTO = NULL WHERE a.id = 23;

-- PublicaNFComissao (posting the edited row)
UPDATE ComissaoPagamentoNota SET NomeArquivo = 'NF_000172_ANA_SOUZA.pdf', Documento = X'255044462D312E340A25204E6F74612066697363616C206465207365727669636F20303030313732202D20414E4120534F555A410A312030206F626A203C3C202F54797065202F436174616C6F67203E3E20656E646F626A0A747261696C6572203C3C202F526F6F74203120302052203E3E0A2525454F460A', fk_TipoStatusNFComissao_id = 2 WHERE id = 23;

-- ConsultaBrindesGravados
select * from ViewProjetaCompraBrindeRep where CodigoRep = 1 and Periodo = 20271;

-- ConsultaProdutoBrinde (by code)
SELECT a.ID, a.Produto, a.ID_Tipo FROM viewCadastroProduto a WHERE id_tipo = 12 AND a.Ativo = 'Sim' and a.id = 2003;

-- ConsultaProdutoBrinde (by name; also the gifts of the per-gift balance)
SELECT a.ID, a.Produto, a.ID_Tipo FROM viewCadastroProduto a WHERE id_tipo = 12 AND a.Ativo = 'Sim' and upper(produto) like '%CAM%';

-- GravarBrindes (in a transaction; the open period checked by the insert)
START TRANSACTION;
INSERT INTO ProjetaCompraBrindeRep (Periodo, fk_produto_id, Qt, fk_PessoaRepresentante_id) SELECT 20271, 2006, 6, 1 FROM (SELECT periodo FROM PeridoLiberaBrinde ORDER BY id LIMIT 1) l WHERE l.periodo = 20271;
ROLLBACK;

-- ExcluiBrinde
delete from ProjetaCompraBrindeRep where id = 11 AND fk_PessoaRepresentante_id = 1 AND fk_StatusProjecaoBrinde_id = 1;

-- ConsultaBrindesRealizados (all active gifts' sums)
SELECT a.ID, IFNULL(p.qt, 0) AS qt, IFNULL(v.quantidade, 0) AS venda, IFNULL(c.quantidade, 0) AS carteira FROM viewCadastroProduto a LEFT JOIN (SELECT fk_produto_id, SUM(qt) AS qt FROM ProjetaCompraBrindeRep WHERE Periodo = 202612 AND fk_PessoaRepresentante_id = 1 GROUP BY fk_produto_id) p ON p.fk_produto_id = a.ID LEFT JOIN (SELECT idProduto, SUM(quantidade) AS quantidade FROM ViewCalProjetaCompraBrindeRep WHERE IdRep = 1 AND DATA = 202612 GROUP BY idProduto) v ON v.idProduto = a.ID LEFT JOIN (SELECT fk_produto_id, SUM(quantidade) AS quantidade FROM ViewProdutoCarteira WHERE fk_pessoaRepresentante_id = 1 GROUP BY fk_produto_id) c ON c.fk_produto_id = a.ID WHERE a.id_tipo = 12 AND a.Ativo = 'Sim';

-- ConsultaBrindesRealizados (rewrite and balance in one transaction)
START TRANSACTION;
delete from CalculaProjetaCompraBrindeRep where fk_pessoaRepresentante_id = 1;
INSERT INTO CalculaProjetaCompraBrindeRep (Periodo, fk_produto_id, Qt, Venda, Carteira, Saldo, fk_pessoaRepresentante_id) VALUES (202612, 2003, 10, 4, 8, -2, 1), (202612, 2006, 0, 0, 0, 0, 1);
select Periodo, fk_pessoaRepresentante_id AS IdRep, nomerepresentante AS Represetante, fk_produto_id AS Codigo, Produto, QT, Carteira, Venda,  Saldo FROM ViewCalculaProjetaCompraBrindeRep where periodo = 202612 and fk_pessoaRepresentante_id = 1 and (qt > 0 or venda > 0 or carteira > 0) ;
ROLLBACK;

-- ConsultaBrindesRealizados (per-gift reference: projected, used, in open orders)
SELECT  SUM(qt) AS qt FROM ProjetaCompraBrindeRep a WHERE a.Periodo = 202612 AND a.fk_produto_id = 2003 AND a.fk_PessoaRepresentante_id = 1;
SELECT SUM(quantidade)AS quantidade FROM ViewCalProjetaCompraBrindeRep a WHERE a.IdRep = 1 and a.idProduto = 2003 and DATA = 202612;
select sum(quantidade)as quantidade from ViewProdutoCarteira where fk_produto_id = 2003 and fk_pessoaRepresentante_id = 1;

-- ConsultaEstoqueBrindes
SELECT a.ID AS Codigo, a.Produto, IFNULL(b.Quantidade, 0) - IFNULL(c.Quantidade, 0) AS SaldoEstoque FROM Produto a LEFT JOIN (SELECT fk_Produto_id, SUM(Quantidade) AS Quantidade FROM EstoqueSaldo WHERE fk_Filial_id = 1 AND fk_Almoxarifado_id IN (1, 12) GROUP BY fk_Produto_id) b ON b.fk_Produto_id = a.ID LEFT JOIN (SELECT fk_Produto_id, SUM(Quantidade) AS Quantidade FROM PreFaturamentoItens GROUP BY fk_Produto_id) c ON c.fk_Produto_id = a.ID WHERE a.fk_Familias_ID = 9310 AND a.Ativo = 1 ORDER BY a.Produto;

-- Billing history, commissions to receive, commissions paid ------------------------------

-- ConsultaFaturamento (instalments of every listed invoice)
SELECT a.nf, a.Serie, a.Parcela, a.Vencimento, a.ValorParcela,  a.ValorComissao, (a.ValorComissao * 100 / a.ValorParcela)AS Percentual, (CASE WHEN a.Status = 2 THEN  DATE_FORMAT(a.dataPagamento, '%d/%m/%Y') ELSE '' END) AS DataPagamento, (CASE WHEN a.Status = 2 THEN 'PAGO' ELSE 'À PAGAR' END) AS STATUS FROM Comissao a WHERE a.fk_Representante_id = 1 AND (a.nf, a.Serie) IN (SELECT NF, Serie FROM viewRelFaturamento WHERE Data BETWEEN '2026-01-01' AND '2026-12-31' AND IdRepresentante = 1 AND nfcancelada = 0);

-- ConsultaComissoes (clear, facts of every instalment, release, totals, list in one transaction)
START TRANSACTION;
 update Comissao set Liberada = 0  where fk_representante_id = 1;
SELECT a.id, a.NFDevolucao, (SELECT COUNT(*) FROM ComissaoPagamentoItens p WHERE p.nf = a.NF AND p.Serie = a.Serie AND p.Parcela = a.Parcela AND p.fk_Pessoa_id = a.IdPessoa AND p.fk_Representante_id = a.CodigoRepresentante) AS Pagas, (SELECT f.NfCancelada FROM viewFaturamento f WHERE f.nf = a.NF AND f.Serie = a.Serie AND f.fk_PessoaCliente_id = a.IdPessoa AND f.fk_PessoaRepresentante_id = a.CodigoRepresentante LIMIT 1) AS Cancelada, (SELECT COUNT(*) FROM Faturamento f INNER JOIN Faturamento d ON d.RefNFDevolucao = f.nf WHERE f.nf = a.NF AND f.Serie = a.Serie AND f.fk_PessoaRepresentante_id = a.CodigoRepresentante AND f.fk_PessoaCliente_id = a.IdPessoa) AS Devolucoes, (SELECT t.EntradaSaida FROM Faturamento f INNER JOIN TipoDocumento t ON t.ID = f.fk_TipoDocumento_id WHERE f.nf = a.NF AND f.Serie = a.Serie AND f.fk_PessoaRepresentante_id = a.CodigoRepresentante AND f.fk_PessoaCliente_id = a.IdPessoa LIMIT 1) AS EntradaSaida, (SELECT COUNT(*) FROM viewContasAReceber r WHERE r.IdPessoa = a.IdPessoa AND r.nf = a.NF AND r.Serie = a.Serie AND r.Parcela = a.Parcela AND r.IdStatus = 2) AS Recebidas FROM ViewComissaoUnificada a WHERE CodigoRepresentante = 1 AND a.Liberada = 0 AND a.Vencimento <= '2026-12-13';
update Comissao set liberada = 1 where fk_representante_id = 1 AND id IN (1,2);
SELECT SUM(a.ValorComissao) AS Comissao, SUM(CASE WHEN a.liberada = 1 THEN a.ValorComissao END) AS Liberada FROM ViewComissaoUnificada a WHERE CodigoRepresentante = 1 AND a.Vencimento <= '2026-12-13';
SELECT * FROM ViewComissaoUnificada a WHERE CodigoRepresentante = 1 AND a.Vencimento <= '2026-12-13' order by a.nf;
ROLLBACK;

-- ConsultaComissoesCliente (receivable facts, flags, totals, list in one transaction)
START TRANSACTION;
SELECT a.id, (SELECT COUNT(*) FROM viewContasAReceber r WHERE r.IdFilial = a.fk_Filial_id AND r.NF = a.NF AND r.Parcela = a.Parcela AND r.IdRepresentante = a.fk_Representante_id AND r.IdPessoa = 1001) AS Receber, (SELECT MAX(r.STATUS) FROM viewContasAReceber r WHERE r.IdFilial = a.fk_Filial_id AND r.NF = a.NF AND r.Parcela = a.Parcela AND r.IdRepresentante = a.fk_Representante_id AND r.IdPessoa = 1001) AS tipo_baixa, (SELECT COUNT(*) FROM Faturamento d WHERE d.RefNFDevolucao = a.NF AND d.Serie = a.Serie) AS Devolucoes, (SELECT COUNT(*) FROM Faturamento f WHERE f.NF = a.NF AND f.Serie = a.Serie AND f.NfCancelada = 1) AS Canceladas FROM Comissao a  LEFT JOIN Faturamento b ON a.fk_Faturamento_id = b.ID WHERE a.fk_Representante_id = 1 AND ((b.fk_PessoaCliente_id = 1001) OR (a.PessoaIdSisAntigo = 1001)) and a.status in(0,1)  ORDER BY a.Vencimento, a.NF ;
update Comissao set Liberada = CASE WHEN Id IN (1) THEN 1 ELSE 0 END where fk_representante_id = 1 AND Id IN (1,2);
SELECT SUM(a.ValorComissao) AS COMISSAO, SUM(CASE WHEN a.liberada = 1 THEN a.ValorComissao END) AS LIBERADA FROM Comissao a  LEFT JOIN Faturamento b ON a.fk_Faturamento_id = b.ID WHERE a.fk_Representante_id = 1 AND ((b.fk_PessoaCliente_id = 1001) OR (a.PessoaIdSisAntigo = 1001)) AND a.Status <> 2 ;
ROLLBACK;

-- Overdue slips, portfolio, items sold, allowance and commission invoice screens

-- ConsultaVerbas (the three balances in one statement)
SELECT IFNULL(SUM(CASE WHEN a.data BETWEEN '2026-12-01' AND '2026-12-31' THEN a.Valor END), 0) AS periodo, IFNULL(SUM(CASE WHEN a.data <= '2026-12-13' THEN a.Valor END), 0) AS hoje, IFNULL(SUM(a.Valor), 0) AS agendados FROM Verba a WHERE a.fk_PessoaRepresentante_id = 1 AND a.ativo = 1;

-- ConsultaNFComissaoPendente (the size of the stored PDF, not its bytes)
select a.id, a.fk_ComissaoPagamento_id, a.fk_PessoaRepresentante_id, a.Representante, a.NomeArquivo, LENGTH(a.Documento) AS Documento, a.fk_TipoStatusNFComissao_id, a.Valor, a.IR, a.Liquido, a.NF from ComissaoPagamentoNota a where a.fk_PessoaRepresentante_id = 1 and a.fk_TipoStatusNFComissao_id  in(1,2);

-- PublicaNFComissao (only a pending row of this representative)
START TRANSACTION;
UPDATE ComissaoPagamentoNota SET NomeArquivo = 'NF_000172_ANA_SOUZA.pdf', Documento = X'255044462D312E340A2525454F460A', fk_TipoStatusNFComissao_id = 2 WHERE id = 76 AND fk_PessoaRepresentante_id = 1 AND fk_TipoStatusNFComissao_id = 1;
ROLLBACK;

-- Billing month by month (the chart of the period total)
SELECT YEAR(a.Data) * 100 + MONTH(a.Data) AS Mes, IFNULL(SUM(a.VLNF),0) AS Faturamento FROM viewRelFaturamento a  WHERE a.Data BETWEEN '2026-09-01' AND '2026-12-13' AND a.IdRepresentante = 1  AND a.calculaFaturamento = 1 and nfcancelada = 0 GROUP BY Mes;

-- CalculaVariacao: every row of the new version at once
SELECT a.*, d.ClassificacaoFiscal, b.UsaTTD01 FROM TabelaItens a INNER JOIN TabelaPreco b ON b.id = a.fk_TabelaPreco_ID INNER JOIN Produto c ON c.ID = a.fk_Produto_ID LEFT JOIN ClassificacaoFiscal d ON d.ID = c.fk_ClassificacaoFiscal_ID WHERE a.fk_TabelaPreco_ID = 1 AND a.fk_TabelaVersao = 13 AND a.L1 > 0;

-- SaldoVerba.CalculaTotaisPedidos: back-office allowance and pre-billed extras at once
SELECT (SELECT IFNULL(SUM(valor), 0) FROM Verba a WHERE a.fk_PessoaRepresentante_id = 1 AND a.Ativo = 1) + (SELECT IFNULL(SUM(vlverba), 0) FROM PreFaturamento a WHERE a.fk_PessoaRepresentante_id = 1) AS saldo;

-- The gift balance's chart: projected and used per month and active gift, twelve months to the chosen one
SELECT s.Periodo, s.produto, SUM(s.qt) AS qt, SUM(s.venda) AS venda FROM (SELECT Periodo, fk_produto_id AS produto, SUM(qt) AS qt, 0 AS venda FROM ProjetaCompraBrindeRep WHERE fk_PessoaRepresentante_id = 1 AND Periodo IN (20262, 20263, 20264, 20265, 20266, 20267, 20268, 20269, 202610, 202611, 202612, 20271) GROUP BY Periodo, fk_produto_id UNION ALL SELECT DATA, idProduto, 0, SUM(quantidade) FROM ViewCalProjetaCompraBrindeRep WHERE IdRep = 1 AND DATA IN (20262, 20263, 20264, 20265, 20266, 20267, 20268, 20269, 202610, 202611, 202612, 20271) GROUP BY DATA, idProduto) s INNER JOIN viewCadastroProduto a ON a.ID = s.produto WHERE a.id_tipo = 12 AND a.Ativo = 'Sim' GROUP BY s.Periodo, s.produto;
