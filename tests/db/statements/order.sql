-- Every statement the client sends to the order database, with literal parameter values that
-- fit the demo data. Runs on schema + demo and can run again: what it writes it deletes.
SET SESSION sql_mode=REPLACE(@@sql_mode,'ONLY_FULL_GROUP_BY','');

-- MyConnection1AfterConnect
SELECT @@sql_mode;

-- MyConnection1AfterConnect
SET SESSION sql_mode = (SELECT REPLACE(@@sql_mode, 'ONLY_FULL_GROUP_BY', ''));

-- ExcluiPedido
delete from troca where id_pedido = 900001;
-- ExcluiPedido
delete from brinde where id_pedido = 900001;
-- ExcluiPedido
delete from itens_pedido where id_pedido = 900001;
-- ExcluiPedido
delete from pedido where id = 900001;
-- ExcluiPedido
delete from troca where id_pedido = 900002;
-- ExcluiPedido
delete from brinde where id_pedido = 900002;
-- ExcluiPedido
delete from itens_pedido where id_pedido = 900002;
-- ExcluiPedido
delete from pedido where id = 900002;

-- cleanup
DELETE FROM cliente WHERE cnpj = '33592510000154';

-- Tdm.tbCliente
select * from cliente where id = 0;

-- Tdm.tbEstado
select * from uf order by sigla;

-- Tdm.tbPrazo
select codigo, descricao, juros, parcelas from prazo 
where ativo = 'S' order by parcelas, descricao;

-- Tdm.TbSubstituicao_tributaria2
select * from substituicao_tributaria2;

-- EfetuaLogin (the hash is checked by the server; the account cannot read senha)
select id, nome, login, email, fone, ativo, codigo_tabela, calcula_st, consulta_verba, android, lib_desconto, lib_pedido_bonificado, lib_venda_abaixo_tabela, vende_fracao, libera_id, calcula_verba, filial, FilialRJ, filialSPPrecoDiferente, filial_bahia, rep_atende_tambor, porc_salario_promotor, porc_comissao_subordinada, validaClienteEstadoTabelaPreco, PermiteIsentarCustoPromotor, PermiteFreteFobCliente, ManterPorcentagemFrete, Frete, ComissaoRepresentante, UFRep, PedidoMinimo, GeraTabelaZFM from representante where upper(email) = upper('ana.souza@vortan.com.br') and confere_senha(id, 'cbdbe4936ce8be63184d9f2e13fc249234371b9a') = 1;

-- VerificaVersao
select * from config;

-- RepresentanteTemTransportadora
select * From PessoaRepresentanteTransportadora where fk_pessoaRepresentante_id = 1;

-- RetRanking
SELECT COUNT(*) AS ativo FROM representante a WHERE a.ativo = 'S';

-- CarregaTabelasPrecos
SELECT * FROM tabela_RelRep a WHERE a.CODIGO_REP = 1 order by codigo_tabela;

-- CarregaPrecoProduto
select * from tabela where id = 1 and codigo_produto = 1001 and ativo = 1;

-- GeraTabela
select * from tabela where id = 1 and ativo = 1 order by SequenciaTabela;

-- AjusteICMSConsumidorFinalSC
select a.id as Codigo, a.cnpj, a.ConsumidorFinal, a.Estado from cliente a where id = 3;

-- RetDifal
SELECT d.Aliquota, c.UF FROM cliente a INNER JOIN municipio b ON b.ID = a.id_municipio INNER JOIN Estados c ON c.ID = b.fk_estado_id INNER JOIN IcmsEstados d ON d.fk_Estados_ID_Destino = c.ID AND d.fk_Estados_ID_Origem = c.id WHERE a.ID = 11;

-- RetAlFcp
SELECT d.Aliquota, c.UF FROM cliente a INNER JOIN municipio b ON b.codigo = a.id_municipio INNER JOIN Estados c ON c.id = b.fk_estado_id INNER JOIN AliquotaFCP d ON d.fk_Estado_id = c.id WHERE a.id = 11 GROUP BY a.id;

-- EstadoCliente
select estado from cliente where id = 1;

-- CondicaoEspecialTributacao
select * from ClienteCETributacao a where a.CodigoCliente = 8;

-- CustoFixoFilialRJ
select * from CustoFixoFilialRJ where id = 1;

-- RetFreteTransferenciaFilialRJ
select AlFrete from FreteTransferenciaFilialRJ where upper(Estado) = 'SP';

-- CalClienteAtacado
SELECT * FROM viewClientesAtacado a WHERE a.Codigo = 1;

-- RetAliquotaInternaDestino
SELECT a.Aliquota FROM IcmsEstados a INNER JOIN Estados b ON b.ID = a.fk_Estados_id_origem INNER JOIN Estados c ON c.ID = a.fk_Estados_id_destino WHERE b.Uf = 'RJ' AND c.Uf = 'RJ';

-- RetMVA
SELECT * FROM SubstituicaoTributariaClienteMT a WHERE a.fk_cliente_id = 10;

-- RetMVA
SELECT a.codigo, a.mva as iva, a.beneficio43sp, a.UF FROM substituicao_tributaria2 a LEFT JOIN Estados b ON b.UF = a.UF WHERE a.CODIGO = 1010 AND a.UF = 'SP' ;

-- ClienteSimples
SELECT a.id, a.tributacao FROM cliente a WHERE id = 5;

-- RetAliquotaInterestadual
select a.id, b.Uf AS ufOrigem, c.Uf AS ufDestino, a.Aliquota from IcmsEstados a inner join Estados b on b.ID = a.fk_Estados_ID_Origem inner join Estados c on c.ID = a.fk_Estados_ID_Destino where b.Uf = 'SC' AND c.Uf = 'RJ';

-- RetReducaoAliquotaIncentivo
select * from IncentivoAlIcmsStDestinatario where fk_produto_id = 1006 and Estado = 'SP' and ValidadeIncentivo > '2025-06-16' ;

-- ClienteConsumidorFinal
SELECT ConsumidorFinal FROM cliente a WHERE a.ID = 4;

-- TemBeneficio43sp
SELECT * FROM substituicao_tributaria2 a WHERE codigo = 1010 AND uf = 'SP' ;

-- RetValorIpi
SELECT a.codigo_produto, a.ipi FROM tabela a WHERE a.codigo_produto = 1030 LIMIT 0,1;

-- RetTipoCalculo
SELECT * FROM PessoaTransportadora WHERE id = 14;

-- CalFretePedido
SELECT * FROM TabelaPrecoTransportadoraPessoa a WHERE a.fk_Pessoa_id = 14 AND a.fk_PessoaTransportadora_id = 14;

-- CalFretePedido
select a.Id, a.TipoCalculoFreteModelo as TipoCalculo, c.id as IdTabela, c.Descricao, c.FreteMinimo, c.Gris, c.Porcentagem, c.ALIcms from PessoaTransportadora a inner join TabelaTransportadora c on c.fk_PessoaTransportadora_id = a.Id inner join MunicipiosTabelaTransportadora d on d.fk_TabelaTransportadora_id = c.id inner join municipio e on e.ID = d.fk_Municipio_id where a.Id = 1 and e.ID = 4205407 and d.ativo = 1;

-- GeraTabela
delete from TempTabela where IdRep = 1;

-- CarregaTempTabela
select * from TempTabela where IdRep = 1 order by id;

-- BitBtn1Click
select * from ClienteCETributacao where codigoCliente = 8;

-- GeraTabela
select * from tabela where id = 1 and ativo = 1 order by SequenciaTabela;

-- GeraTabela
SELECT * FROM substituicao_tributaria2 WHERE codigo = 1013 AND uf = 'SC';

-- GeraTabela
INSERT INTO TempTabela (id, IdRep, Codigo, Produto, classificacao_fiscal, Un, Quantidade, Estado, Custo, CustoTTD, CustoMedioIncGel, c1, c2, c3, c4, l1, l2, l3, l4, CustoFixo, Icms, Pis, Cofins, Ir, Csll, Frete, Ipi, tipo, UsaTTD, PorcCustoPromotor, PorcComissaoSubordinada, v1, v2, v3, v4, IvaSt) VALUES (900001, 1, 1001, 'BISCOITO CREAM CRACKER VORTAN 400G', '19059020', 'CX', 20, 'SC', 58.4, 58.4, 59.28, 3, 4, 5, 6, 6, 8, 10, 12, 9, 17, 1.65, 7.6, 1.2, 1.08, 2.5, 0, 1, 0, 2, 0.5, 0, 0, 0, 0, 0);

-- GeraTabela
INSERT INTO TempTabela (id, IdRep, Codigo, Produto, classificacao_fiscal, Un, Quantidade, Estado, Custo, CustoTTD, CustoMedioIncGel, c1, c2, c3, c4, l1, l2, l3, l4, CustoFixo, Icms, Pis, Cofins, Ir, Csll, Frete, Ipi, tipo, UsaTTD, PorcCustoPromotor, PorcComissaoSubordinada, v1, v2, v3, v4, IvaSt) VALUES (900002, 1, 1013, 'KETCHUP TRADICIONAL VORTAN 400G', '21032010', 'CX', 24, 'SC', 69.6, 69.6, 70.64, 3, 4, 5, 6, 6, 8, 10, 12, 9, 17, 1.65, 7.6, 1.2, 1.08, 2.5, 0, 3, 0, 2, 0.5, 0, 0, 0, 0, 44.09);

-- GeraTabela
select * from TempTabela where IdRep = 1 order by Produto;

-- GeraTabela
select * from uf where upper(sigla) = 'SC';

-- GeraTabela
SELECT a.id FROM cliente a INNER JOIN ClienteCETributacao b ON b.CodigoCliente = a.id WHERE a.codigo_representante = 1;

-- GeraTabela
SELECT * FROM cliente a WHERE a.codigo_representante = 1 AND a.tributacao = 1 LIMIT 0,1 ;

-- GeraTabela
SELECT * FROM cliente a WHERE a.codigo_representante = 1 AND a.tributacao = 2 LIMIT 0,1 ;

-- GeraTabela
update TempTabela set V1 = 112.4763, PorcStNormal = 0, PorcStSimples = 0 where idRep = 1 and id = 900001;

-- GeraTabela
update TempTabela set V4 = 156.0918, PorcStNormal = 17.8641, PorcStSimples = 17.8641 where idRep = 1 and id = 900002;

-- ExportaCSV
select codigo, produto, un, ivast, estado, quantidade, v1 as Valor1, v2 as Valor2, v3 as Valor3, v4 as Valor4, Ipi, PorcStNormal, PorcStSimples from TempTabela where IdRep = 1 order by id;

-- GeraTabela
delete from TempTabela where IdRep = 1;

-- FormCreate
SELECT * FROM tabela_RelRep a WHERE a.CODIGO_REP = 1 order by codigo_tabela;

-- CriaTabelaTemporaria
CREATE TEMPORARY TABLE IF NOT EXISTS temp_variacao ( codigo INT PRIMARY KEY, produto VARCHAR(50), precoAntigo double(12,2), precoNovo double(12,2), Variacao double(12,2)) ;

-- CriaTabelaTemporaria
delete from temp_variacao ;

-- CalculaVariacao
SELECT * FROM cliente a WHERE a.codigo_representante = 1 LIMIT 0,1 ;

-- CalculaVariacao
select * from temp_variacao;

-- CalculaVariacao
INSERT INTO temp_variacao (codigo, produto, precoAntigo, precoNovo, Variacao) VALUES (1001, 'BISCOITO CREAM CRACKER VORTAN 400G', 108.73, 112.48, 103.45);

-- CalculaVariacao
INSERT INTO temp_variacao (codigo, produto, precoAntigo, precoNovo, Variacao) VALUES (1002, 'BISCOITO MAIZENA VORTAN 400G', 117.86, 117.86, 100);

-- CalculaVariacao
INSERT INTO temp_variacao (codigo, produto, precoAntigo, precoNovo, Variacao) VALUES (1029, 'GELATINA SABOR MORANGO VORTAN 20G', 83.2, 0, NULL);

-- CalculaVariacao
select * from temp_variacao where variacao <> 100;

-- RunSearch
select * from temp_variacao where variacao <> 100
 and (produto LIKE '%BISCOITO%')
ORDER BY produto;

-- TitleClick
select * from temp_variacao where variacao <> 100
ORDER BY Variacao DESC;

-- EdConsultaExit
SELECT a.codigo_produto AS CODIGO, a.PRODUTO, a.UN FROM tabela a WHERE upper(a.produto) LIKE '%BISCOITO%'
AND a.id = 1 order by tipo, sequencia;

-- ConsultaClientesNovos
SELECT a.id as CODIGO, a.RAZAO_SOCIAL, a.nome_fantasia AS FANTASIA, a.CNPJ, a.INSCRICAO_ESTADUAL, a.ESTADO, b.nome AS MUNICIPIO, a.CEP, a.BAIRRO, a.ENDERECO, a.NUMERO, a.FONE, a.CELULAR, a.FAX, a.CONTATO, a.EMAIL, a.EMAIL_NFE, a.DATA_FUNDACAO, a.TRIBUTACAO FROM cliente a INNER JOIN municipio b ON b.codigo = a.id_municipio WHERE a.id > 100000 and a.codigo_representante = 1;

-- ImprimeClientes
SELECT a.id, a.razao_social, a.cnpj, a.inscricao_estadual, a.endereco, a.bairro, a.numero, b.nome AS CIDADE, c.sigla AS UF, a.email_nfe, a.fone, (CASE WHEN a.tributacao = 2 THEN 'Simples' ELSE 'Normal' END) AS Tributacao FROM cliente a INNER JOIN municipio b ON b.codigo = a.id_municipio INNER JOIN uf c ON c.id = b.id_uf WHERE a.codigo_representante = 1 AND a.id < 100000;

-- EdCnpjExit
select * from cliente where cnpj = '33592510000154';

-- ConsultaCNPJ
SELECT * FROM municipio a WHERE nome LIKE 'SAO JOSE';

-- ConsultaCNPJ
SELECT * FROM municipio a WHERE a.CODIGO = 4216602;

-- EdConsultaCidadeExit
SELECT b.sigla AS ESTADO, a.ID_UF, a.CODIGO, a.nome AS CIDADE FROM municipio a INNER JOIN uf b ON b.id = a.id_uf WHERE a.nome LIKE '%JOSE%' AND a.id_uf = 42;

-- GravaCliente
INSERT INTO cliente (id, razao_social, nome_fantasia, cnpj, inscricao_estadual, id_municipio, estado, cep, bairro, endereco, numero, fone, celular, fax, contato, email, email_nfe, data_fundacao, codigo_prazo, tributacao, codigo_representante, porc_desconto_boleto, ConsumidorFinal, tipo, obs, tipo_pagamento, senha_lojavirtual, status, codigo_tabela) VALUES (NULL, 'DISTRIBUIDORA KOERICH DE ALIMENTOS LTDA', 'KOERICH ALIMENTOS', '33592510000154', '258741369', 4216602, 'SC', '88101250', 'KOBRASOL', 'RUA ADHEMAR DA SILVA', '1020', '4832476100', '48991234560', NULL, 'PATRICIA KOERICH', 'compras@koerichalimentos.com.br', 'nfe@koerichalimentos.com.br', '2012-03-14', 28, '1', 1, 0, 0, NULL, NULL, NULL, NULL, NULL, NULL);

-- ConsultaClientesNovos
SELECT a.id as CODIGO, a.RAZAO_SOCIAL, a.nome_fantasia AS FANTASIA, a.CNPJ, a.INSCRICAO_ESTADUAL, a.ESTADO, b.nome AS MUNICIPIO, a.CEP, a.BAIRRO, a.ENDERECO, a.NUMERO, a.FONE, a.CELULAR, a.FAX, a.CONTATO, a.EMAIL, a.EMAIL_NFE, a.DATA_FUNDACAO, a.TRIBUTACAO FROM cliente a INNER JOIN municipio b ON b.codigo = a.id_municipio WHERE a.id > 100000 and a.codigo_representante = 1;

-- ExcluiCliente
delete from cliente where id = LAST_INSERT_ID();

-- ConsultaClientes
SELECT a.id, a.razao_social, b.nome, a.cnpj FROM cliente a
INNER JOIN municipio b ON b.codigo = a.id_municipio 
where upper(a.razao_social)like '%SUPER%' and a.codigo_representante = 1;

-- ConsultaFaturamentoCliente
SELECT * FROM cliente a WHERE a.id = 1 AND a.codigo_representante = 1 ;

-- LimpaPedidoDigitado
delete from temp_itens_pedido where id_representante = 1;

-- LimpaPedidoDigitado
delete from temp_brinde where id_rep = 1;

-- LimpaPedidoDigitado
delete from temp_troca where id_representante = 1;

-- CarregaTempItensPedido
select * from temp_itens_pedido where id_representante = 1;

-- AtualizaBonificadoPorBrindes
select * from temp_brinde where id_rep = 1 order by id;

-- CarregaTempTroca
select * from temp_troca where id_representante = 1;

-- CarregaCliente
SELECT a.id AS CODIGO, a.porcAcrescimo, a.RAZAO_SOCIAL, a.nome_fantasia AS FANTASIA, a.CNPJ, a.INSCRICAO_ESTADUAL, d.sigla AS estado, d.alic_icms, b.id as IdMunicipio, b.nome AS MUNICIPIO, a.CEP, a.BAIRRO, a.ENDERECO, a.NUMERO, a.FONE, a.CELULAR, a.FAX, a.CONTATO, a.EMAIL, a.EMAIL_NFE, a.DATA_FUNDACAO, c.codigo AS idprazo, tipo_pagamento, a.porc_desconto_boleto, d.sigla, a.tipo, a.tributacao, ifnull(a.porc_desc_frete,0)as porc_desc_frete , ifnull(a.val_min_ped_desc_frete,0) as val_min_ped_desc_frete, a.codigo_tabela, a.ConsumidorFinal FROM cliente a INNER JOIN municipio b ON b.codigo = a.id_municipio INNER JOIN prazo c ON c.codigo = a.codigo_prazo INNER JOIN uf d ON d.id = b.id_uf WHERE a.id = 2 AND a.codigo_representante = 1;

-- CarregaCliente
select * from cliente where id = 9;

-- VerificaClienteZFM
Select * from ClienteZFM where CodigoCliente = 7;

-- RetValidaClienteTabela
select * from tabela where id = 4;

-- ValidaEstadoTabela
SELECT c.sigla AS estado FROM cliente a INNER JOIN municipio b ON b.codigo = a.id_municipio INNER JOIN uf c ON c.id = b.id_uf where a.id = 6;

-- ValidaEstadoTabela
SELECT a.uf FROM tabela a WHERE a.id = 4 GROUP BY a.id;

-- RetTributacaoCliente
SELECT a.id, (CASE WHEN tributacao = 1 THEN 1 ELSE 2 END)AS tributacao FROM cliente a WHERE a.id = 2 ;

-- RetClienteCETributacao
SELECT * FROM ClienteCETributacao WHERE CodigoCliente = 8;

-- RetPorcAcrescimoCliente
select * from cliente where id = 13;

-- CarregaTransportadoras
SELECT b.id, b.Nome FROM PessoaRepresentanteTransportadora a INNER JOIN PessoaTransportadora b ON b.id = a.fk_PessoaTransportadora_id WHERE a.fk_PessoaRepresentante_id = 1 order by b.nome;

-- AbrirPrazos
select * from prazo where ativo = 'S' order by parcelas, descricao;

-- DbPrazoKeyPress
select * from prazo where upper(descricao)like '%30%' and ativo = 'S' order by parcelas, descricao;

-- RetPorcDescontoFrete
select * from cliente where id = 9;

-- ValidaPedidosFreteContaCliente
select * from pedido a where a.id_cliente = 14 and freteContaCliente <> 0 and status = 'G';

-- CarregaProduto
SELECT a.*, (SELECT b.codigo_produto FROM tabela b WHERE b.id = a.id AND b.sequencia > a.sequencia ORDER BY sequencia LIMIT 0,1) AS proximo FROM tabela a WHERE a.id = 1 AND a.codigo_produto = 1001;

-- CarregaPrecoProduto
select * from tabela where id = 1 and codigo_produto = 1001 and ativo = 1;

-- RetAlIcms
SELECT b.Aliquota FROM Estados a INNER JOIN IcmsEstados b ON b.fk_Estados_id_destino = a.id AND b.fk_Estados_id_origem = 42 WHERE upper(a.UF) = 'SC';

-- RetMvaProduto
select * from substituicao_tributaria2 where codigo = 1013 and uf = 'SC';

-- ValidaQuantidade
SELECT a.id, a.DATA, a.codpro, a.QUANT, a.UNIT, a.PORCOM FROM hist_venda a WHERE a.CODCLI = 1 AND a.CODPRO = 1001 ORDER BY a.id DESC LIMIT 0,1;

-- GravaItem
select * from tabela where cod = 11001;

-- InsereItemTemp
SELECT a.l1, a.l2, a.l3, a.l4, a.c1, a.c2, a.c3, a.c4 FROM tabela a WHERE a.codigo_produto = 1001 AND a.id = 1;

-- InsereItemTemp
INSERT INTO temp_itens_pedido (id, CODIGO, PRODUTO, UN, QUANTIDADE, VALOR, P_COMISSAO, VERBA, CUSTO, ICMS, PercRedBCIcms, ALIC_CREDITO_ICMS, p_DESC_PEDIDO, PIS, COFINS, IR, CSLL, FRETE, P_COMISSAO_SUBORDINADA, PROMOTOR, JUROS, P_DESC_BOLETO, LUCRO, P_LUCRO, ID_REPRESENTANTE, MARKUP, CUSTO_FIXO, Classificao_Fiscal, CODIGO_TABELA, CODIGO_ITEM_TABELA, LIBERTA_CALCULO_VERBA, FAMILIA, IPI, VLIPI, BONIFICADO, BasePisCofins, VLSubTributaria, UsaTTD) VALUES (900001, 1001, 'BISCOITO CREAM CRACKER VORTAN 400G', 'CX', 10, 112.9, 3, 0, 58.4, 17, 0, 0, 0, 1.65, 7.6, 1.2, 1.08, 2.5, 0.5, 2, 0.8, 0, 0, 6, 1, 0, 9, '19059020', 1, 1, 0, 'Biscoitos', 0, 0, '0', 937.07, 0, 0);

-- GravaItem
update temp_itens_pedido set verba = 13.548 where id = 900001;

-- GravaItem
SELECT a.codigo_produto FROM tabela a WHERE a.sequenciatabela = 2 AND a.id = 1;

-- InsereItemTemp
INSERT INTO temp_itens_pedido (id, CODIGO, PRODUTO, UN, QUANTIDADE, VALOR, P_COMISSAO, VERBA, CUSTO, ICMS, PercRedBCIcms, ALIC_CREDITO_ICMS, p_DESC_PEDIDO, PIS, COFINS, IR, CSLL, FRETE, P_COMISSAO_SUBORDINADA, PROMOTOR, JUROS, P_DESC_BOLETO, LUCRO, P_LUCRO, ID_REPRESENTANTE, MARKUP, CUSTO_FIXO, Classificao_Fiscal, CODIGO_TABELA, CODIGO_ITEM_TABELA, LIBERTA_CALCULO_VERBA, FAMILIA, IPI, VLIPI, BONIFICADO, BasePisCofins, VLSubTributaria, UsaTTD) VALUES (900002, 1006, 'MACARRAO ESPAGUETE COM OVOS VORTAN 500G', 'FD', 12, 91.8, 3, 0, 48, 17, 0, 0, 0, 1.65, 7.6, 1.2, 1.08, 2.5, 0.5, 2, 0.8, 0, 0, 6, 1, 0, 9, '19021100', 1, 1, 0, 'Massas', 0, 0, '0', 914.33, 0, 0);

-- GravaItem
update temp_itens_pedido set verba = 11.016 where id = 900002;

-- InsereItemTemp
INSERT INTO temp_itens_pedido (id, CODIGO, PRODUTO, UN, QUANTIDADE, VALOR, P_COMISSAO, VERBA, CUSTO, ICMS, PercRedBCIcms, ALIC_CREDITO_ICMS, p_DESC_PEDIDO, PIS, COFINS, IR, CSLL, FRETE, P_COMISSAO_SUBORDINADA, PROMOTOR, JUROS, P_DESC_BOLETO, LUCRO, P_LUCRO, ID_REPRESENTANTE, MARKUP, CUSTO_FIXO, Classificao_Fiscal, CODIGO_TABELA, CODIGO_ITEM_TABELA, LIBERTA_CALCULO_VERBA, FAMILIA, IPI, VLIPI, BONIFICADO, BasePisCofins, VLSubTributaria, UsaTTD) VALUES (900003, 1013, 'KETCHUP TRADICIONAL VORTAN 400G', 'CX', 4, 139.9, 3, 0, 69.6, 17, 0, 0, 0, 1.65, 7.6, 1.2, 1.08, 2.5, 0.5, 2, 0.8, 0, 0, 6, 1, 0, 9, '21032010', 1, 1, 0, 'Molhos e Condimentos', 0, 0, '0', 464.47, 41.95, 0);

-- GravaItem
update temp_itens_pedido set verba = 6.715 where id = 900003;

-- ItensTemp.marcaBonificado
update temp_itens_pedido set BONIFICADO = '0' where id = 900003;

-- InsereItemTemp
INSERT INTO temp_itens_pedido (id, CODIGO, PRODUTO, UN, QUANTIDADE, VALOR, P_COMISSAO, VERBA, CUSTO, ICMS, PercRedBCIcms, ALIC_CREDITO_ICMS, p_DESC_PEDIDO, PIS, COFINS, IR, CSLL, FRETE, P_COMISSAO_SUBORDINADA, PROMOTOR, JUROS, P_DESC_BOLETO, LUCRO, P_LUCRO, ID_REPRESENTANTE, MARKUP, CUSTO_FIXO, Classificao_Fiscal, CODIGO_TABELA, CODIGO_ITEM_TABELA, LIBERTA_CALCULO_VERBA, FAMILIA, IPI, VLIPI, BONIFICADO, BasePisCofins, VLSubTributaria, UsaTTD) VALUES (900004, 1025, 'FUBA MIMOSO VORTAN 1KG', 'FD', 2.5, 47.6, 3, 0, 27.5, 17, 0, 0, 0, 1.65, 7.6, 1.2, 1.08, 2.5, 0.5, 2, 0.8, 0, 0, 6, 1, 0, 9, '11022000', 1, 1, 0, 'Farinaceos', 0, 0, '0', 98.77, 0, 0);

-- BitBtn3Click
delete from temp_itens_pedido where id = 900004;

-- CarregaBrinde
select * from temp_brinde where id_rep = 1 and codigo_produto = 2001 order by id;

-- CarregaBrinde
SELECT * FROM tabela a WHERE a.ativo = 1 and a.codigo_produto = 2001 AND familia = 'brindes' AND id = 1;

-- InsereBrinde
INSERT INTO temp_brinde (id, id_rep, codigo_produto, produto, quantidade, valor, UsaTTD) VALUES (900001, 1, 2001, 'CANETA ESFEROGRAFICA VORTAN', 20, 2.31, 0);

-- InsereBrinde
INSERT INTO temp_brinde (id, id_rep, codigo_produto, produto, quantidade, valor, UsaTTD) VALUES (900002, 1, 2006, 'SACOLA ECOLOGICA VORTAN', 10, 5.74, 0);

-- ExcluiBrindeDigitado
DELETE FROM temp_brinde WHERE id = 900002;

-- CarregaProdutoTroca
SELECT a.* FROM tabela a WHERE a.codigo_produto = 1005 and a.codigo_produto between 1000 and 1999 AND a.id = 1;

-- InsereTroca
INSERT INTO temp_troca (id, codigo, produto, motivo, quantidade, id_representante) VALUES (900001, 1005, 'ROSQUINHA DE COCO VORTAN 300G', 1, 3, 1);

-- InsereTroca
INSERT INTO temp_troca (id, codigo, produto, motivo, quantidade, id_representante) VALUES (900002, 1003, 'BISCOITO RECHEADO CHOCOLATE VORTAN 140G', 2, 1, 1);

-- BitBtn8Click
DELETE FROM temp_troca WHERE id = 900002;

-- SomaItens
SELECT ifnull(sum(quantidade),0) AS quantidade, ifnull(sum(quantidade * valor),0) AS valor, ifnull(sum(verba),0) AS verba, ifnull(sum(custo),0) AS custo, ifnull(sum(icms),0) AS icms, ifnull(sum(pis),0) AS pis, ifnull(sum(cofins),0) AS cofins, ifnull(sum(ir),0) AS ir, ifnull(sum(csll),0) AS csll, ifnull(sum(frete),0) AS frete, ifnull(sum(VLSubTributaria),0) AS VLSubTributaria, ifnull(sum(vlipi),0) AS vlipi, ifnull(sum(desconto),0) AS desconto, ifnull(sum(p_desc_boleto),0) AS p_desc_boleto, ifnull(sum(promotor * (quantidade * valor) / 100),0) AS promotor, ifnull(sum(quantidade * valor * p_comissao / 100),0) AS comissao, ifnull(sum(p_lucro * quantidade * valor / 100),0) AS lucro, ifnull(sum(lucro) / sum(quantidade * valor) * 100,0) AS porc_lucro, ifnull(sum(juros * (quantidade * valor) / 100),0) AS juros, ifnull(sum((icms + pis + cofins + ir + csll) * (quantidade * valor) / 100),0) AS impostos FROM temp_itens_pedido WHERE id_representante = 1;

-- AplicaDescontoItens
update temp_itens_pedido set desconto = 8.1,BasePisCofins =  930.347,VLSubTributaria = 0, vlIpi = 0 where id = 900001;

-- AplicaDescontoItens
update temp_itens_pedido set desconto = 7.92,BasePisCofins =  907.7544,VLSubTributaria = 0, vlIpi = 0 where id = 900002;

-- AplicaDescontoItens
update temp_itens_pedido set desconto = 4,BasePisCofins =  461.148,VLSubTributaria = 41.6441, vlIpi = 0 where id = 900003;

-- AplicaDescontoItens
select ifnull(sum(desconto),0) as desconto from temp_itens_pedido where id_representante = 1;

-- RecalculaVerbaItens
update temp_itens_pedido set verba = 13.451 where id = 900001;

-- RecalculaVerbaItens
update temp_itens_pedido set verba = 10.922 where id = 900002;

-- RecalculaVerbaItens
update temp_itens_pedido set verba = 6.667 where id = 900003;

-- CalPesoVolume
SELECT a.CODIGO, SUM(a.QUANTIDADE * b.peso)AS Peso, SUM(a.QUANTIDADE * b.Volume)AS volume FROM temp_itens_pedido a 
INNER JOIN Produto b ON b.Codigo = a.CODIGO
WHERE a.ID_REPRESENTANTE = 1;

-- ValidaParcelasPagamento
select * from prazo where codigo = 21;

-- ValidaParcelasPagamento
select * from config;

-- GravaPedido
START TRANSACTION;

-- grava_Cab_pedido
INSERT INTO pedido (id, data_emissao, data_transmissao, data_capturaVortan, id_cliente, total, desconto, liquido, tipo_pagamento, codigo_prazo, verba, comissao, porcentagem_comissao, observacao, ObsCustoDescarga, codigo_pedido_fornecedor, calcula_st, bonificado, email_nfe, data_capturaM3, status, status_mult, mult_recebido, id_representante, i_doc, filial, isentacalverba, versao, EntregaDireta, IsentaCustoPromotorPedido, FreteContaCliente, PedidoZFM, PedidoCETributacao, xxx, Peso, VolumeM3, IdTransportadoraFob, TransportadoraFob, ManterPorcFrete, VlFreteFob, aaa) VALUES (900001, '2025-06-16', NULL, NULL, 2, 2790.2, 20.02, 2770.18, 2, 21, 31.04, 83.11, 3.0002, 'ENTREGAR ATE AS 16 HORAS', '', 'PC-77812', 0, 0, 'nfe@boavizinhanca.com.br', NULL, 'G', NULL, NULL, 1, 0, 0, NULL, NULL, 0, 0, 0, 0, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL);

-- Grava_itens_pedido
SELECT MAX(id) AS id FROM pedido a WHERE a.id_representante = 1;

-- Grava_itens_pedido
select * from temp_itens_pedido where id_representante = 1 order by codigo;

-- Grava_itens_pedido
insert into itens_pedido (id_pedido,codigo_produto, quantidade,valor,valor_desconto, porcentagem, p_comissao_subordinada, verba,custo,icms,alic_credito_icms, pis,cofins,ir,csll,frete,promotor,p_desc_boleto,lucro,p_lucro, desconto, custo_fixo, juros, codigo_item_tabela, tabela, bonificado, BasePisCofins, PercRedBCIcms, UsaTTD, classificacaoFiscal, ipi, vlIpi, VlSubTributaria ) values (900001,1001,10,112.9,112.09,3,0.5,13.451,58.4,17,0,1.65,7.6,1.2,1.08,2.5,2,0,0,6,8.1,9,0.8,1,1,0,930.347,0,0,19059020,0,0,0),(900001,1006,12,91.8,91.14,3,0.5,10.922,48,17,0,1.65,7.6,1.2,1.08,2.5,2,0,0,6,7.92,9,0.8,1,1,0,907.7544,0,0,19021100,0,0,0),(900001,1013,4,139.9,138.9,3,0.5,6.667,69.6,17,0,1.65,7.6,1.2,1.08,2.5,2,0,0,6,4,9,0.8,1,1,0,461.148,0,0,21032010,0,0,41.6441);

-- GravaTroca
INSERT INTO troca (id_pedido, codigo_produto, motivo_troca, quantidade) VALUES (900001, 1005, 1, 3);

-- GravaBrindes
INSERT INTO brinde (id_pedido, codigo_produto, quantidade, valor, UsaTTD) VALUES (900001, 2001, 20, 2.31, 0);

-- ValidaTotalPedido
SELECT a.liquido, SUM(b.quantidade * b.valor_desconto)AS somaitens FROM pedido a INNER JOIN itens_pedido b ON b.id_pedido = a.id WHERE a.id = 900001 ORDER BY a.id DESC;

-- LimpaPedidoDigitado
delete from temp_itens_pedido where id_representante = 1;

-- LimpaPedidoDigitado
delete from temp_brinde where id_rep = 1;

-- LimpaPedidoDigitado
delete from temp_troca where id_representante = 1;

-- GravaPedido
COMMIT;

-- CalculaTotaisPedidos
SELECT ifnull(SUM(liquido),0)AS total FROM pedido a WHERE a.id_representante = 1 AND STATUS = 'G';

-- CalculaTotaisPedidos
SELECT SUM(a.verba)AS verbaPedido FROM pedido a WHERE a.id_representante = 1 AND a.status = 'G';

-- CalculaTotaisPedidos
SELECT SUM(b.quantidade * b.valor * -1) AS verbaBrindes FROM pedido a INNER JOIN brinde b ON b.id_pedido = a.id WHERE a.id_representante = 1 AND a.status = 'G';

-- CalculaTotaisPedidos
SELECT IFNULL(SUM(a.verba),0)AS verba, (SELECT IFNULL(SUM(quantidade * valor),0) FROM brinde  WHERE id_pedido = a.id)AS brinde FROM pedido a WHERE a.id_representante = 1 and isentacalverba <> 1 AND a.status = 'E';

-- CalculaTotaisPedidos
SELECT a.id, (CASE WHEN MAX(e.id) IS NULL THEN '' ELSE 'B' END) AS Brindes, (CASE WHEN MAX(f.id) IS NULL THEN '' ELSE 'T' END) AS Trocas, b.id AS Codigo, b.razao_social AS Cliente, a.total AS Total, a.desconto AS Desconto, a.liquido AS Liquido, (CASE WHEN a.tipo_pagamento = 2 THEN 'Boleto' ELSE 'Cheque' END) AS Pagamento, c.codigo AS ID_Prazo, c.descricao AS Prazo, a.verba + IFNULL((SELECT SUM(x.quantidade * x.valor * -1) FROM brinde x WHERE x.id_pedido = a.id),0) AS Verba, a.comissao AS Comissao, a.porcentagem_comissao AS P_Comissao, a.observacao AS Observacao, a.codigo_pedido_fornecedor AS C_Pedido_Fornecedor, a.calcula_st AS Calcula_ST, a.email_nfe AS Email_Nfe, a.data_emissao AS Data_Emissao, a.status AS Status, a.isentacalverba AS IsentaVerba, d.tabela AS tabela, (CASE a.filial WHEN 1 THEN 'FilialSP' WHEN 4 THEN 'FilialRJ' ELSE 'Matriz' END) AS Filial, (CASE WHEN a.bonificado = 0 THEN 'Não' ELSE 'Sim' END) AS bonificado, (CASE WHEN a.i_doc = 0 THEN 'Não' ELSE 'Sim' END) AS I_doc, a.EntregaDireta, a.IsentaCustoPromotorPedido, a.FreteContaCliente, a.PedidoZFM, a.PedidoCETributacao, a.IdTransportadoraFob, g.Nome AS TransportadoraFob, a.VlFreteFob, a.ObsCustoDescarga AS obsCustoDescarga FROM pedido a INNER JOIN cliente b ON b.id = a.id_cliente INNER JOIN prazo c ON c.codigo = a.codigo_prazo INNER JOIN itens_pedido d ON d.id_pedido = a.id LEFT JOIN brinde e ON e.id_pedido = a.id LEFT JOIN troca f ON f.id_pedido = a.id LEFT JOIN PessoaTransportadora g ON g.id = a.IdTransportadoraFob WHERE a.id_representante = 1 AND a.status IN('G','E') GROUP BY a.id;

-- ListaPedidos.TextoClique: one line per gift
SELECT a.codigo_produto, b.produto, a.quantidade, a.valor FROM brinde a INNER JOIN tabela b ON b.codigo_produto = a.codigo_produto WHERE a.id_pedido = 900001 GROUP BY a.id ORDER BY a.id;

-- ListaPedidos.TextoClique: one line per exchange
SELECT a.codigo_produto AS CODIGO, b.PRODUTO, a.QUANTIDADE FROM troca a INNER JOIN tabela b ON b.codigo_produto = a.codigo_produto WHERE a.id_pedido = 900001 GROUP BY a.id ORDER BY a.id;

-- ConsultaPedidosImpressao
SELECT a.id, a.data_emissao AS DATA, a.id_cliente AS CODIGO, b.razao_social AS RAZAO_SOCIAL, a.TOTAL, a.desconto AS DESCONTO, a.LIQUIDO, a.codigo_prazo as IdPrazo FROM pedido a INNER JOIN cliente b ON b.id = a.id_cliente WHERE a.id_representante = 1 AND a.data_emissao BETWEEN '2025-05-01' and '2025-06-16';

-- ImprimePedido (header)
SELECT a.id, a.data_emissao AS DATA, b.razao_social AS RAZAO_SOCIAL, b.cnpj, c.descricao FROM pedido a INNER JOIN cliente b ON b.id = a.id_cliente LEFT JOIN prazo c ON c.codigo = a.codigo_prazo WHERE a.id = 900001 AND a.id_representante = 1;

-- ImprimePedido (items)
SELECT c.codigo_produto, MAX(d.produto) AS produto, SUM(c.quantidade) AS quantidade, SUM(c.quantidade * c.valor) / NULLIF(SUM(c.quantidade), 0) AS valor, SUM(c.quantidade * c.valor) AS totalItens, MAX(c.IPI) AS IPI, SUM(IFNULL(c.VlIpi, 0)) AS VlIpi, SUM(IFNULL(c.VlSubTributaria, 0)) AS VlSubTributaria, SUM(IFNULL(c.desconto, 0)) AS desconto, SUM((c.quantidade * c.valor) + IFNULL(c.VlIpi, 0) + IFNULL(c.VlSubTributaria, 0) - IFNULL(c.desconto, 0)) AS Liquido FROM itens_pedido c LEFT JOIN tabela d ON d.codigo_produto = c.codigo_produto AND d.id = c.tabela WHERE c.id_pedido = 900001 GROUP BY c.codigo_produto ORDER BY c.codigo_produto;

-- EditaPedido
SELECT a.id, a.status, a.id_cliente, (SELECT c.tabela FROM itens_pedido c WHERE c.id_pedido = a.id ORDER BY c.id LIMIT 1) AS tabela, a.codigo_prazo, a.email_nfe, a.observacao, a.codigo_pedido_fornecedor, a.desconto, a.tipo_pagamento, a.bonificado, a.i_doc, a.filial, a.EntregaDireta, a.FreteContaCliente, a.IsentaCustoPromotorPedido, a.IdTransportadoraFob, a.ObsCustoDescarga FROM pedido a WHERE a.id = 900001 AND a.id_representante = 1;

-- CarregaCabecalhoEdicao
select * from tabela where id = 1;

-- CarregaCabecalhoEdicao
select * from prazo where codigo = 21;

-- EditaPedido
START TRANSACTION;

-- EditaPedido
SELECT a.id, (SELECT COUNT(*) FROM itens_pedido c WHERE c.id_pedido = a.id) AS itens, (SELECT COUNT(*) FROM troca t WHERE t.id_pedido = a.id) AS trocas, (SELECT COUNT(*) FROM brinde b WHERE b.id_pedido = a.id) AS brindes FROM pedido a WHERE a.id = 900001 AND a.id_representante = 1 AND a.status = 'G' FOR UPDATE;

-- EditaPedido
delete from temp_itens_pedido where id_representante = 1;

-- EditaPedido
delete from temp_troca where id_representante = 1;

-- EditaPedido
delete from temp_brinde where id_rep = 1;

-- CarregaItensEdicao
insert into temp_itens_pedido (CODIGO, PRODUTO, UN, QUANTIDADE, VALOR, VERBA, CUSTO_FIXO, P_COMISSAO, P_COMISSAO_SUBORDINADA, CUSTO, ICMS, ALIC_CREDITO_ICMS, PIS, COFINS, IR, CSLL, FRETE, PROMOTOR, P_DESC_BOLETO, P_LUCRO, JUROS, LUCRO, ID_REPRESENTANTE, MARKUP, codigo_tabela, codigo_item_tabela, bonificado, BasePisCofins, PercRedBCIcms, UsaTTD, classificao_fiscal, IPI, Vlipi, VlSubTributaria, LIBERTA_CALCULO_VERBA, FAMILIA) select c.codigo_produto, d.produto, IFNULL(d.un, ''), IFNULL(c.quantidade, 0), IFNULL(c.valor, 0), IFNULL(c.verba, 0), IFNULL(c.custo_fixo, 0), IFNULL(c.porcentagem, 0), IFNULL(c.p_comissao_subordinada, 0), IFNULL(c.custo, 0), IFNULL(c.icms, 0), IFNULL(c.alic_credito_icms, 0), IFNULL(c.pis, 0), IFNULL(c.cofins, 0), IFNULL(c.ir, 0), IFNULL(c.csll, 0), IFNULL(c.frete, 0), IFNULL(c.promotor, 0), IFNULL(c.p_desc_boleto, 0), IFNULL(c.p_lucro, 0), 2.5, IFNULL(c.lucro, 0), a.id_representante, IFNULL(c.custo_fixo, 0) + IFNULL(c.icms, 0) + IFNULL(c.alic_credito_icms, 0) + IFNULL(c.pis, 0) + IFNULL(c.cofins, 0) + IFNULL(c.ir, 0) + IFNULL(c.csll, 0) + IFNULL(c.frete, 0) + IFNULL(c.promotor, 0) + IFNULL(c.p_desc_boleto, 0) + IFNULL(c.p_lucro, 0) + IFNULL(c.porcentagem, 0), c.tabela, c.codigo_item_tabela, c.bonificado, IFNULL(c.BasePisCofins, 0), IFNULL(c.PercRedBCIcms, 0), IFNULL(c.UsaTTD, 0), c.classificacaoFiscal, IFNULL(c.ipi, 0), IFNULL(c.vlIpi, 0), IFNULL(c.VlSubTributaria, 0), IFNULL(d.libera_calculo_verba, 0), d.familia from pedido a inner join itens_pedido c on c.id_pedido = a.id inner join tabela d on d.codigo_produto = c.codigo_produto and d.id = c.tabela where a.id = 900001 order by c.id;

-- CarregaTrocasEdicao
insert into temp_troca (codigo, produto, motivo, quantidade, id_representante) select a.codigo_produto, IFNULL((select b.produto from tabela b where b.codigo_produto = a.codigo_produto order by b.cod limit 1), ''), a.motivo_troca, IFNULL(a.quantidade, 0), 1 from troca a where a.id_pedido = 900001 order by a.id;

-- CarregaBrindesEdicao
insert into temp_brinde (id_rep, codigo_produto, produto, quantidade, valor, UsaTTD) select 1, a.codigo_produto, IFNULL((select b.produto from tabela b where b.codigo_produto = a.codigo_produto order by b.cod limit 1), ''), IFNULL(a.quantidade, 0), IFNULL(a.valor, 0), 0 from brinde a where a.id_pedido = 900001 order by a.id;

-- ExcluiPedido
delete from pedido where id = 900001 and id_representante = 1 and status = 'G';

-- ExcluiPedido
delete from troca where id_pedido = 900001;

-- ExcluiPedido
delete from brinde where id_pedido = 900001;

-- ExcluiPedido
delete from itens_pedido where id_pedido = 900001;

-- EditaPedido
COMMIT;

-- EditaPedido
select count(*) from pedido where id = 900001;

-- DuplicaPedido
START TRANSACTION;

-- DuplicaCabecalhoPedido
insert into pedido (id_cliente, total, desconto, liquido, tipo_pagamento, codigo_prazo, verba, comissao, porcentagem_comissao, observacao, codigo_pedido_fornecedor, calcula_st, bonificado, email_nfe, data_emissao, status, id_representante, i_doc, filial, isentacalverba, EntregaDireta, IsentaCustoPromotorPedido, FreteContaCliente, PedidoZFM, PedidoCETributacao, IdTransportadoraFob, TransportadoraFob, ManterPorcFrete, VlFreteFob, ObsCustoDescarga) select a.id_cliente, a.total, a.desconto, a.liquido, a.tipo_pagamento, a.codigo_prazo, a.verba, a.comissao, a.porcentagem_comissao, a.observacao, a.codigo_pedido_fornecedor, a.calcula_st, a.bonificado, a.email_nfe, a.data_emissao, 'G', a.id_representante, a.i_doc, a.filial, a.isentacalverba, a.EntregaDireta, a.IsentaCustoPromotorPedido, a.FreteContaCliente, a.PedidoZFM, a.PedidoCETributacao, a.IdTransportadoraFob, a.TransportadoraFob, a.ManterPorcFrete, a.VlFreteFob, a.ObsCustoDescarga from pedido a where a.id = 3 and a.id_representante = 1;

-- (the new id, as the client reads it from the insert)
SET @copia = LAST_INSERT_ID();

-- DuplicaItensPedido
insert into itens_pedido (id_pedido, codigo_produto, tabela, quantidade, valor, valor_desconto, porcentagem, p_comissao_subordinada, verba, custo, custo_fixo, icms, alic_credito_icms, pis, cofins, ir, csll, frete, promotor, desconto, p_desc_boleto, lucro, p_lucro, juros, codigo_item_tabela, bonificado, BasePisCofins, PercRedBCIcms, UsaTTD, classificacaoFiscal, ipi, vlIpi, VlSubTributaria) select @copia, a.codigo_produto, a.tabela, a.quantidade, a.valor, a.valor_desconto, a.porcentagem, a.p_comissao_subordinada, a.verba, a.custo, a.custo_fixo, a.icms, a.alic_credito_icms, a.pis, a.cofins, a.ir, a.csll, a.frete, a.promotor, a.desconto, a.p_desc_boleto, a.lucro, a.p_lucro, a.juros, a.codigo_item_tabela, IFNULL(a.bonificado, 0), a.BasePisCofins, a.PercRedBCIcms, a.UsaTTD, a.classificacaoFiscal, a.ipi, a.vlIpi, a.VlSubTributaria from itens_pedido a where a.id_pedido = 3 order by a.id;

-- DuplicaPedido
COMMIT;

-- ExcluiPedido
START TRANSACTION;

-- ExcluiPedido
delete from pedido where id = @copia and id_representante = 1 and status = 'G';

-- ExcluiPedido
delete from troca where id_pedido = @copia;

-- ExcluiPedido
delete from brinde where id_pedido = @copia;

-- ExcluiPedido
delete from itens_pedido where id_pedido = @copia;

-- ExcluiPedido
COMMIT;

-- Timer2Timer
select id from config;

-- TransmitePedidos
START TRANSACTION;

-- EnviarPedidos
update pedido set status = 'E', data_transmissao = '2025-06-16', versao = 'D 1.357' where id_representante = 1 and status = 'G' and id = 900002;

-- TransmitePedidos
COMMIT;

-- EnviarPedidos
update pedido set status = 'E', data_transmissao = '2025-06-16', versao = 'D 1.357' where id_representante = 3 and status = 'G';

-- ExcluiPedido
delete from troca where id_pedido = 900002;

-- ExcluiPedido
delete from brinde where id_pedido = 900002;

-- ExcluiPedido
delete from itens_pedido where id_pedido = 900002;

-- ExcluiPedido
delete from pedido where id = 900002;

-- LimpaPedidoDigitado
delete from temp_itens_pedido where id_representante = 1;

-- LimpaPedidoDigitado
delete from temp_brinde where id_rep = 1;

-- LimpaPedidoDigitado
delete from temp_troca where id_representante = 1;

-- LoadDefinitions
SELECT c.* FROM config_grid_usuarios c WHERE c.ID_USUARIO = 1 AND c.FORMULARIO = 'FormVariacaoTabelaPrecos' AND c.GRID = 'NDBGrid1';

-- StoreDefinitions
INSERT INTO config_grid_usuarios 
  (ID_USUARIO, FORMULARIO, GRID, DEFINICOES) 
VALUES 
  (2, 'FormVariacaoTabelaPrecos', 'NDBGrid1', '[Columns]\r\n0=codigo\r\n1=produto\r\n[codigo]\r\nTitle.Caption=Código\r\nVisible=1\r\nWidth=70\r\nIndex=0\r\n[produto]\r\nTitle.Caption=Produto\r\nVisible=1\r\nWidth=320\r\nIndex=1\r\n') ;

-- StoreDefinitions
UPDATE config_grid_usuarios SET   
  FORMULARIO = 'FormVariacaoTabelaPrecos',       
  GRID = 'NDBGrid1',                   
  DEFINICOES = '[Columns]\r\n0=produto\r\n1=codigo\r\n[codigo]\r\nTitle.Caption=Código\r\nVisible=1\r\nWidth=70\r\nIndex=1\r\n[produto]\r\nTitle.Caption=Produto\r\nVisible=1\r\nWidth=300\r\nIndex=0\r\n'        
WHERE                             
  (FORMULARIO = 'FormVariacaoTabelaPrecos')      
  AND (GRID = 'NDBGrid1')              
 AND (ID_USUARIO = 2) ;

-- DeleteGridConfigurations
delete from config_grid_usuarios where id = LAST_INSERT_ID();

-- StoreDefinitions
INSERT INTO config_grid_usuarios 
  (ID_PESSOA, FORMULARIO, GRID, DEFINICOES) 
VALUES 
  (15, 'FormVariacaoTabelaPrecos', 'NDBGrid1', '[Columns]\r\n0=codigo\r\n') ;

-- StoreDefinitions
UPDATE config_grid_usuarios SET   
  FORMULARIO = 'FormVariacaoTabelaPrecos',       
  GRID = 'NDBGrid1',                   
  DEFINICOES = '[Columns]\r\n0=codigo\r\n1=Variacao\r\n'        
WHERE                             
  (FORMULARIO = 'FormVariacaoTabelaPrecos')      
  AND (GRID = 'NDBGrid1')              
 AND (ID_PESSOA = 15) ;

-- DeleteGridConfigurations
select * from usuario where AdmGeral = 1 and id_usuario = 1;

-- DeleteGridConfigurations (a form without layouts, so the demo's rows stay)
delete from config_grid_usuarios where upper(FORMULARIO) LIKE '%FORMSEMLAYOUT%' AND grid = 'NDBGrid1';

-- the layout inserted above
delete from config_grid_usuarios where id = LAST_INSERT_ID();

-- ---------------------------------------------------------------- price list and price variation
-- GeraTabela: the list's MVA rows at once
SELECT a.CODIGO, a.UF, a.MVA FROM substituicao_tributaria2 a WHERE a.CODIGO IN (SELECT b.codigo_produto FROM tabela b WHERE b.id = 1 AND b.ativo = 1);

-- GeraTabela: the state and the customers at once
SELECT (SELECT COUNT(*) FROM uf WHERE upper(sigla) = 'SC') AS estados, (SELECT a.id FROM cliente a INNER JOIN ClienteCETributacao b ON b.CodigoCliente = a.id WHERE a.codigo_representante = 1 ORDER BY a.id LIMIT 1) AS zfm, (SELECT a.id FROM cliente a WHERE a.codigo_representante = 1 AND a.tributacao = 1 ORDER BY a.id LIMIT 1) AS normal, (SELECT a.id FROM cliente a WHERE a.codigo_representante = 1 AND a.tributacao = 2 ORDER BY a.id LIMIT 1) AS simples;

-- GeraTabela (row by row)
SELECT a.id FROM cliente a INNER JOIN ClienteCETributacao b ON b.CodigoCliente = a.id WHERE a.codigo_representante = 1 ORDER BY a.id;

-- GeraTabela (row by row)
SELECT * FROM cliente a WHERE a.codigo_representante = 1 AND a.tributacao = 2 ORDER BY a.id LIMIT 0,1 ;

-- GeraTabela: the rows in bulk
INSERT INTO TempTabela (IdRep, Codigo, Produto, classificacao_fiscal, Un, Quantidade, Estado, Custo, CustoTTD, CustoMedioIncGel, c1, c2, c3, c4, l1, l2, l3, l4, CustoFixo, Icms, Pis, Cofins, Ir, Csll, Frete, Ipi, tipo, UsaTTD, PorcCustoPromotor, PorcComissaoSubordinada, v1, v2, v3, v4, IvaSt) VALUES (1, 1001, 'BISCOITO CREAM CRACKER VORTAN 400G', '19059020', 'CX', 20, 'SC', 58.4, 58.4, 59.28, 3, 4, 5, 6, 6, 8, 10, 12, 9, 17, 1.65, 7.6, 1.2, 1.08, 2.5, 0, 1, 0, 2, 0.5, 0, 0, 0, 0, 0), (1, 1013, 'KETCHUP TRADICIONAL VORTAN 400G', '21032010', 'CX', 24, 'SC', 69.6, 69.6, 70.64, 3, 4, 5, 6, 6, 8, 10, 12, 9, 17, 1.65, 7.6, 1.2, 1.08, 2.5, 0, 3, 0, 2, 0.5, 0, 0, 0, 0, 44.090000000000003);

-- GeraTabela (row by row)
update TempTabela set V2 = 112.47630000000001, PorcStNormal = 0, PorcStSimples = 0 where idRep = 1 and id = LAST_INSERT_ID();

-- GeraTabela: the prices in bulk
INSERT INTO TempTabela (id, IdRep, v1, v2, v3, v4, PorcStNormal, PorcStSimples) VALUES (LAST_INSERT_ID(), 1, 112.4763, 120.5, 130.25, 140, 17.864100000000001, 17.8641) ON DUPLICATE KEY UPDATE v1 = VALUES(v1), v2 = VALUES(v2), v3 = VALUES(v3), v4 = VALUES(v4), PorcStNormal = VALUES(PorcStNormal), PorcStSimples = VALUES(PorcStSimples);

-- GeraTabela
delete from TempTabela where IdRep = 1;

-- CalculaVariacao
SELECT * FROM cliente a WHERE a.codigo_representante = 1 ORDER BY a.id LIMIT 0,1 ;

-- CalculaVariacao: the rows in bulk
INSERT INTO temp_variacao (codigo, produto, precoAntigo, precoNovo, Variacao) VALUES (901001, 'BISCOITO CREAM CRACKER VORTAN 400G', 108.73, 112.48, 103.45), (901029, 'GELATINA SABOR MORANGO VORTAN 20G', 83.2, 0, NULL);

-- CalculaVariacao
select * from temp_variacao where variacao <> 100 or variacao is null;

-- ComandoTabela (vortan-cli tabela)
select id, nome, login, email, fone, ativo, codigo_tabela, calcula_st, consulta_verba, android, lib_desconto, lib_pedido_bonificado, lib_venda_abaixo_tabela, vende_fracao, libera_id, calcula_verba, filial, FilialRJ, filialSPPrecoDiferente, filial_bahia, rep_atende_tambor, porc_salario_promotor, porc_comissao_subordinada, validaClienteEstadoTabelaPreco, PermiteIsentarCustoPromotor, PermiteFreteFobCliente, ManterPorcentagemFrete, Frete, ComissaoRepresentante, UFRep, PedidoMinimo, GeraTabelaZFM from representante where id = 1;

-- Screenshot (Vortan --screenshot)
select id, nome, login, email, fone, ativo, codigo_tabela, calcula_st, consulta_verba, android, lib_desconto, lib_pedido_bonificado, lib_venda_abaixo_tabela, vende_fracao, libera_id, calcula_verba, filial, FilialRJ, filialSPPrecoDiferente, filial_bahia, rep_atende_tambor, porc_salario_promotor, porc_comissao_subordinada, validaClienteEstadoTabelaPreco, PermiteIsentarCustoPromotor, PermiteFreteFobCliente, ManterPorcentagemFrete, Frete, ComissaoRepresentante, UFRep, PedidoMinimo, GeraTabelaZFM from representante where ativo <> 'N' order by id limit 1;

-- CriaTabelaTemporaria
delete from temp_variacao ;

-- TotaisPedido.AplicaDescontoItens: every item in one UPDATE
UPDATE temp_itens_pedido t JOIN (SELECT 900001 AS id, 8.1 + 0e0 AS desconto, 930.347 + 0e0 AS base, 0 + 0e0 AS st, 0 + 0e0 AS vlipi UNION ALL SELECT 900003, 4 + 0e0, 461.148 + 0e0, 41.6441 + 0e0, 0 + 0e0) v ON v.id = t.id SET t.DESCONTO = v.desconto, t.BasePisCofins = v.base, t.VLSubTributaria = v.st, t.VLIPI = v.vlipi;

-- TotaisPedido.RecalculaVerbaItens: every item in one UPDATE
UPDATE temp_itens_pedido t JOIN (SELECT 900001 AS id, 13.451 + 0e0 AS verba UNION ALL SELECT 900003, 6.667 + 0e0) v ON v.id = t.id SET t.VERBA = v.verba;

-- TotaisPedido.CalPesoVolume
SELECT SUM(a.QUANTIDADE * b.peso)AS Peso, SUM(a.QUANTIDADE * b.Volume)AS volume FROM temp_itens_pedido a 
INNER JOIN Produto b ON b.Codigo = a.CODIGO
WHERE a.ID_REPRESENTANTE = 1;

-- GravacaoPedido.grava_Cab_pedido
insert into pedido (id_cliente, total, desconto, liquido, tipo_pagamento, codigo_prazo, verba, comissao, porcentagem_comissao, observacao, codigo_pedido_fornecedor, calcula_st, bonificado, email_nfe, data_emissao, status, id_representante, i_doc, filial, EntregaDireta, IsentaCustoPromotorPedido, FreteContaCliente, PedidoZFM, PedidoCETributacao, IdTransportadoraFob, TransportadoraFob, ManterPorcFrete, VlFreteFob, ObsCustoDescarga) values (2, 2790.2, 20.02, 2770.18, 2, 21, 31.04, 83.11, 3.0002, 'ENTREGAR ATE AS 16 HORAS', 'PC-77812', 0, 0, 'nfe@boavizinhanca.com.br', '2025-06-16 00:00:00', 'G', 910001, 0, 0, 0, 0, 0, 0, 0, 0, NULL, 0, 0, '');

-- GravacaoPedido.Grava_itens_pedido: the items from the working table
insert into itens_pedido (id_pedido, codigo_produto, quantidade, valor, valor_desconto, porcentagem, p_comissao_subordinada, verba, custo, icms, alic_credito_icms, pis, cofins, ir, csll, frete, promotor, p_desc_boleto, lucro, p_lucro, desconto, custo_fixo, juros, codigo_item_tabela, tabela, bonificado, BasePisCofins, PercRedBCIcms, UsaTTD, classificacaoFiscal, ipi, vlIpi, VlSubTributaria) select LAST_INSERT_ID(), CODIGO, QUANTIDADE, VALOR, VALOR - DESCONTO / QUANTIDADE, P_COMISSAO, P_COMISSAO_SUBORDINADA, VERBA, CUSTO, ICMS, ALIC_CREDITO_ICMS, PIS, COFINS, IR, CSLL, FRETE, PROMOTOR, P_DESC_BOLETO, LUCRO, P_LUCRO, DESCONTO, CUSTO_FIXO, JUROS, CODIGO_ITEM_TABELA, CODIGO_TABELA, case when BONIFICADO in ('1', 'X') then 1 else 0 end, BasePisCofins, PercRedBCIcms, UsaTTD, Classificao_Fiscal, IPI, VLIPI, VLSubTributaria from temp_itens_pedido where ID_REPRESENTANTE = 910001 order by CODIGO;

-- GravacaoPedido.GravaTroca
insert into troca (id_pedido, codigo_produto, motivo_troca, quantidade) select 0, codigo, motivo, quantidade from temp_troca where id_representante = 910001 order by id;

-- GravacaoPedido.GravaBrindes
insert into brinde (id_pedido, codigo_produto, quantidade, valor, UsaTTD) select 0, codigo_produto, quantidade, valor, 0 from temp_brinde where id_rep = 910001 order by id;

-- GravacaoPedido: cleanup of the order written above
delete from pedido where id_representante = 910001;

-- BrindesTrocas.InsereBrinde
insert into temp_brinde (id_rep, codigo_produto, produto, quantidade, valor, UsaTTD) values (910001, 2001, 'CANETA ESFEROGRAFICA VORTAN', 2, 1.85, 0);

-- BrindesTrocas.ExcluiBrindeDigitado
delete from temp_brinde where id = 0;

-- BrindesTrocas.InsereTroca
insert into temp_troca (codigo, produto, motivo, quantidade, id_representante) values (1001, 'BISCOITO CREAM CRACKER VORTAN 400G', 2, 3, 910001);

-- BrindesTrocas.ExcluiTroca
delete from temp_troca where id = 0;

-- BrindesTrocas: cleanup
delete from temp_brinde where id_rep = 910001;
delete from temp_troca where id_representante = 910001;

-- SaldoVerba.CalculaTotaisPedidos: saved and transmitted orders with their gifts
SELECT IFNULL(SUM(CASE WHEN a.status = 'G' THEN a.liquido END), 0) AS total, IFNULL(SUM(CASE WHEN a.status = 'G' THEN a.verba END), 0) AS verbaPedido, IFNULL(SUM(CASE WHEN a.status = 'E' AND a.isentacalverba <> 1 THEN a.verba END), 0) AS verbaEnviada, (SELECT IFNULL(SUM(b.quantidade * b.valor), 0) FROM pedido p INNER JOIN brinde b ON b.id_pedido = p.id WHERE p.id_representante = 1 AND p.status = 'G') AS brindesPedido, (SELECT IFNULL(SUM(b.quantidade * b.valor), 0) FROM pedido p INNER JOIN brinde b ON b.id_pedido = p.id WHERE p.id_representante = 1 AND p.status = 'E' AND p.isentacalverba <> 1) AS brindesEnviados FROM pedido a WHERE a.id_representante = 1;
