-- Every statement the client sends to the old system's database ("caixa"), with its
-- parameters bound to values of the demo data. The client only reads this database.
SET SESSION sql_mode=REPLACE(@@sql_mode,'ONLY_FULL_GROUP_BY','');

-- RetornaSQLFaturamento (list)
SELECT a.cod AS ID, a.DATA AS Data, a.NF, a.SERIE AS Serie, a.CODCLI AS Codigo, b.nome AS NomeCliente, a.tipocfo AS TipoDocumento, a.DESCONTO AS VlDesconto, a.VALORNOTA AS VlNF, 1 AS CalculaFaturamento, a.obsdestinatario AS OBS FROM fatcab a INNER JOIN cliente b ON b.codigo = a.codcli INNER JOIN forpag c ON c.codigo = a.dias WHERE a.Data BETWEEN '2023-01-01' AND '2023-12-31' AND a.codrep = 1 AND a.nf_cancelada <> 'S';

-- RetornaSQLFaturamento (total)
SELECT IFNULL(SUM(CASE WHEN a.tipocfo = 'E' THEN -a.valornota WHEN a.tipocfo = 'N' THEN 0 ELSE a.valornota END),0) AS Faturamento FROM fatcab a LEFT JOIN cliente b ON b.codigo = a.codcli LEFT JOIN transportadora c ON c.codigo = a.codtransp LEFT JOIN cfo d ON d.codigo = a.chavecfo WHERE a.data BETWEEN '2023-01-01' AND '2023-12-31' AND d.calcula_faturamento = 1 AND a.codrep = 1 AND a.nf_cancelada <> 'S';

-- ConsultaComissaoNF
SELECT a.nf, a.Serie, a.Parcela, a.Vencimento, a.ValorParcela,  a.ValorComissao, (a.ValorComissao * 100 / a.ValorParcela)AS Percentual, (CASE WHEN a.Status = 2 THEN  DATE_FORMAT(a.dataPagamento, '%d/%m/%Y') ELSE '' END) AS DataPagamento, (CASE WHEN a.Status = 2 THEN 'PAGO' ELSE 'À PAGAR' END) AS STATUS FROM Comissao a WHERE a.fk_Representante_id = 1 AND a.nf = 5101 AND a.Serie = 1;

-- RetornaSQLFaturamentoCliente (list)
 SELECT a.DATA, a.NF, a.SERIE, a.CODCLI AS CODIGO, b.nome AS CLIENTE,    a.ESTADO, a.CFO,a.tipocfo AS TIPO, a.CODREP, a.VALORMER AS VALOR_MERCADORIA,    a.VALORNOTA AS VALOR_NOTA, a.DESCONTO, a.COMREP AS COMISSAO, a.percom AS PERCENTUAL,    (CASE WHEN a.banco = 2  THEN 'BOLETO'          WHEN a.BANCO = 1 THEN 'CHEQUE' END)AS BANCO,    c.descri AS DIAS, a.obsdestinatario AS OBS  FROM fatcab a  INNER JOIN cliente b ON b.codigo = a.codcli  INNER JOIN forpag c ON c.codigo = a.dias  WHERE a.nf_cancelada <> 'S' and a.codcli = '1' AND YEAR(a.data)= '2023'  order by a.data ;

-- RetornaSQLFaturamentoCliente (total)
SELECT    IFNULL(SUM(CASE WHEN a.tipocfo = 'E' THEN - a.valornota                    WHEN a.tipocfo = 'N' THEN 0 ELSE a.valornota END),0) AS FATURAMENTO  FROM fatcab a  INNER JOIN cliente b ON b.codigo = a.codcli  INNER JOIN transportadora c ON c.codigo = a.codtransp  LEFT JOIN cfo d ON d.codigo = a.chavecfo  WHERE d.calcula_faturamento = 1 and a.nf_cancelada <> 'S' and a.codcli = '1' AND YEAR(a.data)= '2023' ;

-- RetornaSQLItensNF
 SELECT a.codprod, a.produto, a.unidade, a.quant as Quantidade, a.unit as VlUnitario, (a.unit * a.quant) AS total  FROM fatpro a  WHERE a.nf = 5170 AND a.serie = 1 ;

-- ConsultaComissoesCliente
 SELECT a.doc AS DOCUMENTO, a.codcli AS CODIGO, a.CLIENTE, a.parc AS PARCELA,  a.valornf AS VALOR_NF, a.porc AS PORCENTAGEM,  a.valorcom AS VALOR_COMISSAO, a.venc AS VENCIMENTO, a.lib_pag, a.codrep, a.codigo_empresa, a.Venc  FROM comi1 a  WHERE a.codrep = 1 and a.codcli = '6' order by a.venc, a.doc;

-- VerificaBoleto
SELECT a.id AS cod, a.codigo_empresa, a.NF, a.PARCELA, a.TIPO_BAIXA AS tipo_baixa, a.venc FROM boleto a WHERE a.codigo_empresa = 1 AND a.NF = 5126 AND a.PARCELA = 2 AND a.codrep = 1 AND a.codcli = 6;

-- RetornaSQLComissoesPagas (list)
 SELECT a.doc AS DOCUMENTO, a.codcli AS CODIGO, a.CLIENTE, a.parc AS PARCELA,  a.valornf AS VALOR_NF, a.porc AS PORCENTAGEM,  a.valorcom AS VALOR_COMISSAO, a.venc AS VENCIMENTO, a.datapag AS PAGAMENTO  FROM comipago a  WHERE a.codrep = 1 AND a.datapag BETWEEN '2023-11-01' and '2023-12-31'  ORDER BY a.doc ;

-- RetornaSQLComissoesPagas (total)
 SELECT sum(a.valorcom) AS TotalComissao  FROM comipago a  WHERE a.codrep = 1 AND a.datapag BETWEEN '2023-11-01' and '2023-12-31'  ORDER BY a.venc;

-- ConsultaComissoesPagasCliente (list)
 SELECT a.doc AS DOCUMENTO, a.codcli AS CODIGO, a.CLIENTE, a.parc AS PARCELA,  a.valornf AS VALOR_NF, a.porc AS PORCENTAGEM,  a.valorcom AS VALOR_COMISSAO, a.venc AS VENCIMENTO, a.datapag AS PAGAMENTO  FROM comipago a WHERE a.codrep = 1 AND a.codcli ='1'  ORDER BY a.datapag, a.doc;

-- ConsultaComissoesPagasCliente (total)
 SELECT sum(a.valorcom) AS TotalComissao  FROM comipago a  WHERE a.codrep = 1 AND a.codcli = '1'  ORDER BY a.venc;

-- RetornaSQLBoletos (list)
 SELECT a.DATA, a.venc AS VENCIMENTO, a.codcli AS CODIGO, b.nome AS CLIENTE,  a.NF, a.PARCELA, a.VALOR, a.TIPO_BAIXA FROM boleto a  INNER JOIN cliente b ON b.codigo = a.codcli  WHERE a.codrep = 1 AND a.venc < '2026-12-13' AND a.tipo_baixa = 'a' AND a.carteira IN('2','3') ;

-- RetornaSQLBoletos (total)
 SELECT sum(a.valor)as BOLETO FROM boleto a  INNER JOIN cliente b ON b.codigo = a.codcli  WHERE a.codrep = 1 AND a.venc < '2026-12-13' AND a.tipo_baixa = 'a' AND a.carteira IN('2','3') ;

-- RetornaSQLPedidosCarteira (list)
 SELECT (CASE WHEN a.codigo_travamento > 0 THEN 'T' ELSE a.consulta_credito END)  CONSULTA_CREDITO, a.PEDIDO, a.codcli AS CODIGO,b.nome AS CLIENTE,b.CIDADE, a.valornota AS VALOR_NOTA,  b.creditomaximo AS CREDITO_MAXIMO,  a.valbol AS VALOR_BOLETO, a.media_atrazo AS MEDIA_ATRAZO, a.codigo_travamento AS USUARIO_TROVOU,  a.obsPedidoTravado AS OBS  FROM pedcab a  INNER JOIN cliente b ON a.codcli = b.codigo  LEFT JOIN log_liberacao_pedido_trancado c ON c.pedido = a.pedido  WHERE a.codrep = 1  GROUP BY a.pedido  ORDER BY a.pedido;

-- RetornaSQLPedidosCarteira (total)
 SELECT SUM(a.valornota) AS total  FROM pedcab a  INNER JOIN cliente b ON a.codcli = b.codigo  WHERE a.codrep = 1  GROUP BY a.codrep  ORDER BY a.pedido;

-- RetornaSQLGrupos
SELECT CODIGO, PRODUTO FROM grupo_produtos a ORDER BY PRODUTO;

-- RetornaSQLCliente
 SELECT razao_social FROM cliente a  WHERE a.id = 1 AND a.codigo_representante = 1;

-- RetornaSQLItensVendidos (by customer)
 SELECT * FROM vVortanFaturamentoItens a  WHERE a.IdCliente = '1' AND  a.DATA BETWEEN '2023-01-01' and '2023-12-31'  AND a.IdGrupo = 3 and IdRep = 1;

-- RetornaSQLItensVendidos (all customers)
 SELECT * FROM vVortanFaturamentoItens a  WHERE  a.DATA BETWEEN '2023-01-01' and '2023-12-31'  AND a.IdGrupo = 3 and IdRep = 1;

-- ConsultaEstoqueBrindes
select * from vVortanSaldoEstoqueBrindes;

-- BitBtn14Click (open boletos)
select b.nome as CLIENTE, a.VENC AS VENCIMENTO,a.NF, a.PARCELA, (a.liquido - a.valor_recebido)as VALOR from boleto a 
join cliente b on b.codigo = a.codcli
where a.codcli = 6 and carteira in(2,3) and a.tipo_baixa = 'A' 
and a.codrep = 1;

-- Billing history (instalments of every listed old invoice)
SELECT a.nf, a.Serie, a.Parcela, a.Vencimento, a.ValorParcela,  a.ValorComissao, (a.ValorComissao * 100 / a.ValorParcela)AS Percentual, (CASE WHEN a.Status = 2 THEN  DATE_FORMAT(a.dataPagamento, '%d/%m/%Y') ELSE '' END) AS DataPagamento, (CASE WHEN a.Status = 2 THEN 'PAGO' ELSE 'À PAGAR' END) AS STATUS FROM Comissao a WHERE a.fk_Representante_id = 1 AND (a.nf, a.Serie) IN (SELECT NF, SERIE FROM fatcab WHERE DATA BETWEEN '2023-01-01' AND '2023-12-31' AND codrep = 1 AND nf_cancelada <> 'S');
SELECT IFNULL(SUM(CASE WHEN a.tipocfo = 'E' THEN -a.valornota WHEN a.tipocfo = 'N' THEN 0 ELSE a.valornota END), 0) AS Faturamento FROM fatcab a LEFT JOIN cliente b ON b.codigo = a.codcli LEFT JOIN transportadora c ON c.codigo = a.codtransp LEFT JOIN cfo d ON d.codigo = a.chavecfo WHERE a.data BETWEEN '2023-01-01' AND '2023-12-31' AND d.calcula_faturamento = 1 AND a.codrep = 1 AND a.nf_cancelada <> 'S';

-- Billing month by month (the chart of the period total)
SELECT YEAR(a.data) * 100 + MONTH(a.data) AS Mes, IFNULL(SUM(CASE WHEN a.tipocfo = 'E' THEN -a.valornota WHEN a.tipocfo = 'N' THEN 0 ELSE a.valornota END), 0) AS Faturamento FROM fatcab a LEFT JOIN cliente b ON b.codigo = a.codcli LEFT JOIN transportadora c ON c.codigo = a.codtransp LEFT JOIN cfo d ON d.codigo = a.chavecfo WHERE a.data BETWEEN '2023-01-01' AND '2023-12-31' AND d.calcula_faturamento = 1 AND a.codrep = 1 AND a.nf_cancelada <> 'S' GROUP BY Mes;
