-- Head-office-sized data of the order database ("zovodozavu_"), generated on the server and
-- appended to the demo's rows (run after db/demo/order.sql, in the same database). The caller sets
-- @escala first (1 = head office: 500 representatives, 50,000 customers, 3,000 products in 30 price
-- lists, 200,000 saved orders with 3,000,000 items). Every row follows the demo's value domains;
-- dates run up to today. db/scale/erp.sql derives the same representatives, customers and products
-- from the same formulas, so both databases agree on their ids.
ALTER TABLE itens_pedido AUTO_INCREMENT = 1000001;
ALTER TABLE brinde AUTO_INCREMENT = 1000001;
ALTER TABLE troca AUTO_INCREMENT = 1000001;
ALTER TABLE hist_venda AUTO_INCREMENT = 1000001;

-- Municipalities and states numbered from 0, so that a formula can pick one.
CREATE TEMPORARY TABLE escala_municipio (n INT PRIMARY KEY, id INT, uf CHAR(2), uf_id INT, alic_icms DOUBLE)
SELECT ROW_NUMBER() OVER (ORDER BY m.ID) - 1 AS n, m.ID AS id, u.sigla AS uf, u.id AS uf_id, u.alic_icms
  FROM municipio m INNER JOIN uf u ON u.id = m.id_uf;
SET @municipios = (SELECT COUNT(*) FROM escala_municipio);
CREATE TEMPORARY TABLE escala_uf (n INT PRIMARY KEY, uf CHAR(2), alic_icms DOUBLE)
SELECT ROW_NUMBER() OVER (ORDER BY id) - 1 AS n, sigla AS uf, alic_icms FROM uf;
SET @estados = (SELECT COUNT(*) FROM escala_uf);

-- ---------------------------------------------------------------- representatives

-- Same password as the demo's accounts: the hash is copied from representative 1.
INSERT INTO representante (id, nome, login, senha, email, fone, ativo, codigo_tabela, calcula_st, consulta_verba,
    android, lib_desconto, lib_pedido_bonificado, lib_venda_abaixo_tabela, vende_fracao, libera_id, calcula_verba,
    filial, FilialRJ, filialSPPrecoDiferente, filial_bahia, rep_atende_tambor, porc_salario_promotor,
    porc_comissao_subordinada, validaClienteEstadoTabelaPreco, PermiteIsentarCustoPromotor, PermiteFreteFobCliente,
    ManterPorcentagemFrete, Frete, ComissaoRepresentante, UFRep, PedidoMinimo, GeraTabelaZFM)
SELECT s.seq, CONCAT('REPRESENTANTE ', s.seq), CONCAT('rep', LPAD(s.seq, 4, '0')),
       (SELECT senha FROM representante WHERE id = 1),
       CONCAT('rep', LPAD(s.seq, 4, '0'), '@vortan.com.br'), CONCAT('4899900', LPAD(s.seq, 4, '0')),
       IF(s.seq MOD 50 = 0, 'N', 'S'), 1 + s.seq MOD @listas, 'S', 'S', 'N',
       IF(s.seq MOD 2 = 0, 'S', 'N'), IF(s.seq MOD 3 = 0, 'S', 'N'), 'N', IF(s.seq MOD 4 = 0, 'S', 'N'), 'N',
       IF(s.seq MOD 2 = 1, 'S', 'N'), 'N', 'N', 0, 'N', 'N', 1.5 + s.seq MOD 2, 0, s.seq MOD 2, s.seq MOD 2,
       s.seq MOD 2, 0, 2.5 + s.seq MOD 3, 3 + s.seq MOD 3, u.uf, 300 + 50 * (s.seq MOD 5), 0
  FROM seq_1_to_10000 s INNER JOIN escala_uf u ON u.n = s.seq MOD @estados
 WHERE s.seq BETWEEN 4 AND @reps;

-- ---------------------------------------------------------------- customers

-- Customer k (1..@clientes) has id 1000 + k, or 200000 + k for every tenth one (registered by a
-- representative); it belongs to representative 1 + k mod @reps and lives in municipality k mod @municipios.
INSERT INTO cliente (id, razao_social, nome_fantasia, cnpj, inscricao_estadual, id_municipio, estado, cep, bairro,
    endereco, numero, fone, celular, contato, email, email_nfe, data_fundacao, tributacao, codigo_representante,
    codigo_prazo, tipo, tipo_pagamento, porc_desconto_boleto, status, exportado_mult, porc_desc_frete,
    val_min_ped_desc_frete, PorcAcrescimo, ConsumidorFinal)
SELECT IF(s.seq MOD 10 = 0, 200000, 1000) + s.seq,
       CONCAT(ELT(1 + s.seq MOD 5, 'SUPERMERCADO ', 'MERCEARIA ', 'ATACADO ', 'EMPORIO ', 'PADARIA '), s.seq, ' LTDA'),
       CONCAT('CLIENTE ', s.seq), CONCAT('9', LPAD(s.seq, 7, '0'), '0001', LPAD(s.seq MOD 97, 2, '0')),
       LPAD(s.seq, 9, '7'), m.id, m.uf, LPAD(s.seq, 8, '8'), 'CENTRO', CONCAT('RUA ', s.seq MOD 300), s.seq MOD 2000,
       CONCAT('4830', LPAD(s.seq, 6, '0')), CONCAT('4899', LPAD(s.seq, 7, '0')), 'COMPRAS',
       CONCAT('compras', s.seq, '@cliente.com.br'), CONCAT('nfe', s.seq, '@cliente.com.br'),
       '2005-01-01' + INTERVAL s.seq MOD 5000 DAY, IF(s.seq MOD 3 = 0, '2', '1'), 1 + s.seq MOD @reps,
       ELT(1 + s.seq MOD 5, 21, 28, 30, 35, 45), IF(s.seq MOD 7 = 0, 'A', NULL), '2', 0, 'A', 1, 0, 0, 0,
       s.seq MOD 25 = 0
  FROM seq_1_to_200000 s INNER JOIN escala_municipio m ON m.n = s.seq MOD @municipios
 WHERE s.seq <= @clientes;

INSERT INTO ClienteCETributacao (CodigoCliente, AlIcms, AlPis, AlCofins, AlIpi)
SELECT 1000 + seq, 12, 0.65, 3, 0 FROM seq_1_to_200000 WHERE seq <= @clientes AND seq MOD 200 = 1;
INSERT INTO ClienteZFM (CodigoCliente, IsencaoICMS, IsencaoIPI, IsencaoPis, IsencaoCofins)
SELECT c.id, 1, 1, 1, 1 FROM cliente c WHERE c.id > 1000 AND c.id < 100000 AND c.estado = 'AM' AND c.id MOD 4 = 1;
INSERT INTO SubstituicaoTributariaClienteMT (fk_cliente_id, fk_tipoAtividadeEconomica)
SELECT c.id, 1 + c.id MOD 2 FROM cliente c WHERE c.id > 1000 AND c.estado = 'MT' AND c.id MOD 3 = 0;
INSERT INTO ClienteAtacadoMargem (fk_cliente_id, CustoFixo, PedidoMinimo, MargemFrete, MargemComissao, MargemPromotor)
SELECT c.id, 7.5, 2500, 2, 2.5, 1 FROM cliente c WHERE c.id > 1000 AND c.tipo = 'A' AND c.id MOD 5 = 0;

-- ---------------------------------------------------------------- products and price lists

INSERT INTO Produto (Codigo, Descricao, un, peso, Volume)
SELECT codigo, descricao, un, peso, ROUND(peso / 300, 4) FROM escala_produto;

-- Lists 1-6 are the demo's (they get the new products); 7-30 are new, each for one state.
CREATE TEMPORARY TABLE escala_lista (id INT PRIMARY KEY, uf CHAR(2), alic_icms DOUBLE)
SELECT s.seq AS id, IF(s.seq <= 6, ELT(s.seq, 'SC', 'PR', 'SP', 'RJ', 'GO', 'MT'), u.uf) AS uf, 0 AS alic_icms
  FROM seq_1_to_30 s INNER JOIN escala_uf u ON u.n = s.seq MOD @estados;
UPDATE escala_lista l INNER JOIN uf u ON u.sigla = l.uf SET l.alic_icms = IF(u.sigla = 'SC', 17, u.alic_icms);

INSERT INTO tabela (id, codigo_produto, produto, classificacao_fiscal, un, c1, c2, c3, c4, l1, l2, l3, l4,
    custofixo, pis, cofins, ir, csll, verba, frete, icms, alic_credito_icms, ipi, custo, CustoTTD01,
    CustoMedioIncGel, tipo, tipo_site, submenu, sequencia, sequenciaTabela, quantidade, imprime, familia,
    vende_fracao, iva_st, estado, grupo_produtos, libera_calculo_verba, uf, LiberaVendaAbaixoTabela, UsaTTD, versao,
    ValidaCliente, TravaPreco, ProdutoIsentaCustoPromotor, ativo)
SELECT l.id, p.codigo, p.descricao, p.ncm, p.un,
       IF(p.brinde, 0, 3), IF(p.brinde, 0, 4), IF(p.brinde, 0, 5), IF(p.brinde, 0, 6),
       IF(p.brinde, 0, 6), IF(p.brinde, 0, 8), IF(p.brinde, 0, 10), IF(p.brinde, 0, 12),
       9, 1.65, 7.6, 1.2, 1.08, 0, 2.5 + l.id MOD 5, l.alic_icms, 0, 0, p.custo, p.custo, ROUND(p.custo * 1.015, 2),
       p.grupo, 1, p.grupo, 100 + p.i, 100 + p.i, 12, 1, p.familia, 0, 0, l.uf, p.familia, 0, l.uf, 0, 0, 13, 0, 0,
       p.brinde, p.i MOD 97 <> 0
  FROM escala_lista l CROSS JOIN escala_produto p;

-- Each representative sells from three lists; his own (codigo_tabela) is the first.
INSERT IGNORE INTO tabela_RelRep (CODIGO_REP, CODIGO_TABELA, DESCRICAO)
SELECT r.id, l.id, CONCAT(l.uf, ' - TABELA ', l.id, ' ', YEAR(CURDATE()))
  FROM representante r INNER JOIN seq_0_to_2 k
 INNER JOIN escala_lista l ON l.id = 1 + (r.codigo_tabela - 1 + 7 * k.seq) MOD @listas
 WHERE r.id > 3;

-- MVA of every third product and state.
INSERT INTO substituicao_tributaria2 (CODIGO, UF, ALIQUOTA, MVA, IVAAtacadistaMT, Beneficio43sp)
SELECT p.codigo, u.uf, IF(u.uf = 'SC', 17, 18), 30 + (p.i + u.n) MOD 20, IF(u.uf = 'MT', 15, NULL),
       u.uf = 'SP' AND p.i MOD 10 = 0
  FROM escala_produto p INNER JOIN escala_uf u ON (p.i + u.n) MOD 3 = 0
 WHERE NOT p.brinde;

INSERT INTO IncentivoAlIcmsStDestinatario (fk_produto_id, Estado, ValidadeIncentivo, ReducaoAliquota)
SELECT codigo, 'SP', CURDATE() + INTERVAL 1 YEAR, 6 FROM escala_produto WHERE NOT brinde AND i MOD 50 = 0;

-- ---------------------------------------------------------------- orders

-- Order k (1..@pedidos) is representative 1 + k mod @reps's, for one of his customers, issued up to
-- two years ago in step with k; the newest fiftieth is saved ("G"), the rest transmitted ("E").
SET @p0 = (SELECT GREATEST(IFNULL(MAX(id), 0), @id0) FROM pedido);
INSERT INTO pedido (id, data_emissao, data_transmissao, data_capturaVortan, id_cliente, total, desconto, liquido,
    tipo_pagamento, codigo_prazo, verba, comissao, porcentagem_comissao, observacao, codigo_pedido_fornecedor,
    calcula_st, bonificado, email_nfe, status, id_representante, i_doc, filial, isentacalverba, versao, EntregaDireta,
    IsentaCustoPromotorPedido, FreteContaCliente, PedidoZFM, PedidoCETributacao, IdTransportadoraFob, ManterPorcFrete,
    VlFreteFob)
SELECT @p0 + o.k, o.emissao, IF(o.g, NULL, DATE(o.emissao) + INTERVAL 1 DAY),
       IF(o.g, NULL, DATE(o.emissao) + INTERVAL 2 DAY), IF(o.c MOD 10 = 0, 200000, 1000) + o.c, 0, 0, 0, 2,
       ELT(1 + o.c MOD 5, 21, 28, 30, 35, 45), 0, 0, 3, IF(o.k MOD 4 = 0, 'ENTREGAR PELA MANHA', NULL),
       IF(o.k MOD 3 = 0, CONCAT('PC-', o.k), NULL), 0, 0, CONCAT('nfe', o.c, '@cliente.com.br'),
       IF(o.g, 'G', 'E'), o.r, 0, 0, 0, IF(o.g, NULL, 'D 1.357'), 0, 0, 0, 0, 0, 0, 0, 0
  FROM (SELECT seq AS k, 1 + seq MOD @reps AS r, seq MOD @reps + @reps * (1 + (seq DIV @reps) MOD @porRep) AS c,
               CURDATE() - INTERVAL ((@pedidos - seq) * 730 DIV @pedidos) DAY AS emissao,
               seq > @pedidos - @pedidos DIV 50 AS g
          FROM seq_1_to_1000000 WHERE seq <= @pedidos) o;

-- Fifteen items per order from the representative's own list, level 1 to 4.
INSERT INTO itens_pedido (id_pedido, codigo_produto, tabela, codigo_item_tabela, quantidade, valor, valor_desconto,
    porcentagem, p_comissao_subordinada, verba, custo, custo_fixo, icms, alic_credito_icms, pis, cofins, ir, csll,
    frete, promotor, desconto, p_desc_boleto, lucro, p_lucro, juros, bonificado, BasePisCofins, PercRedBCIcms, UsaTTD,
    classificacaoFiscal, ipi, vlIpi, VlSubTributaria)
SELECT p.id, pr.codigo, r.codigo_tabela, 1 + (p.id + s.seq) MOD 4, 1 + (p.id + s.seq) MOD 20,
       ROUND(pr.custo * 1.9, 2), ROUND(pr.custo * 1.9, 2), 3 + (p.id + s.seq) MOD 4, 0.5,
       ROUND(pr.custo * 1.9 * (1 + (p.id + s.seq) MOD 20) * 0.012, 2), pr.custo, 9, 17, 0, 1.65, 7.6, 1.2, 1.08,
       2.5, 2, 0, 0, 0, 6 + 2 * ((p.id + s.seq) MOD 4), 1, 0,
       ROUND(pr.custo * 1.9 * (1 + (p.id + s.seq) MOD 20) * 0.83, 2), 0, 0, CAST(pr.ncm AS UNSIGNED), 0, 0, 0
  FROM pedido p INNER JOIN representante r ON r.id = p.id_representante
 INNER JOIN seq_1_to_15 s
 INNER JOIN escala_produto pr ON pr.i = 1 + (p.id * 7 + s.seq * 13) MOD @venda
 WHERE p.id > @p0;

UPDATE pedido p INNER JOIN (SELECT id_pedido, SUM(quantidade * valor) AS total, SUM(verba) AS verba,
                                   SUM(quantidade * valor * porcentagem / 100) AS comissao
                              FROM itens_pedido WHERE id_pedido > @p0 GROUP BY id_pedido) i ON i.id_pedido = p.id
   SET p.total = ROUND(i.total, 2), p.liquido = ROUND(i.total, 2), p.verba = i.verba, p.comissao = ROUND(i.comissao, 2),
       p.porcentagem_comissao = ROUND(i.comissao * 100 / i.total, 4);

-- A gift on every fifth order, an exchange (codes 1000-1999 only) on every tenth.
INSERT INTO brinde (id_pedido, codigo_produto, quantidade, valor, UsaTTD)
SELECT p.id, pr.codigo, 1 + p.id MOD 10, pr.custo, 0
  FROM pedido p INNER JOIN escala_produto pr ON pr.i = @venda + 1 + p.id MOD @brindes
 WHERE p.id > @p0 AND p.id MOD 5 = 0;
INSERT INTO troca (id_pedido, codigo_produto, motivo_troca, quantidade)
SELECT p.id, pr.codigo, 1 + p.id MOD 3, 1 + p.id MOD 4
  FROM pedido p INNER JOIN escala_produto pr ON pr.i = 1 + p.id MOD LEAST(@venda, 499)
 WHERE p.id > @p0 AND p.id MOD 10 = 3;

-- The last sale of a product to a customer: the first item of every transmitted order.
INSERT INTO hist_venda (DATA, CODCLI, CODPRO, QUANT, UNIT, PORCOM)
SELECT DATE(p.data_emissao), p.id_cliente, i.codigo_produto, i.quantidade, i.valor, i.porcentagem
  FROM pedido p INNER JOIN itens_pedido i ON i.id_pedido = p.id
 WHERE p.id > @p0 AND p.status = 'E' AND i.codigo_produto = (SELECT pr.codigo FROM escala_produto pr
                                                              WHERE pr.i = 1 + (p.id * 7 + 13) MOD @venda);

DROP TEMPORARY TABLE escala_municipio, escala_uf, escala_produto, escala_lista;
